// SQLite, loaded when the local store opens and let go when it closes: a start that does not touch the
// store (and the resting board after a report) keeps none of its code resident.
#pragma once
#include <sqlite3.h>

namespace local {

// clang-format off
#define KELBRIN_SQLITE_FUNCTIONS(X)                                                                  \
  X(open_v2) X(close) X(errcode) X(prepare_v2) X(finalize) X(reset) X(clear_bindings) X(step)        \
  X(bind_text) X(bind_int64) X(column_int64) X(column_text) X(column_type) X(exec) X(busy_timeout)   \
  X(get_autocommit) X(file_control) X(db_config) X(backup_init) X(backup_step) X(backup_finish)
// clang-format on

struct SqliteApi {
#define KELBRIN_SQLITE_POINTER(name) decltype(&sqlite3_##name) name = nullptr;
  KELBRIN_SQLITE_FUNCTIONS(KELBRIN_SQLITE_POINTER)
#undef KELBRIN_SQLITE_POINTER
};

// Each Hold loads the library (once, while any is held); false when it or a function is missing.
bool HoldSqlite();
void ReleaseSqlite();
// The functions; callable between a successful HoldSqlite and its ReleaseSqlite.
const SqliteApi& Sqlite();
// Whether the library is loaded now (tests).
bool SqliteLoaded();

}  // namespace local
