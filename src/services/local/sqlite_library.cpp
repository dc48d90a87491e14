#include "services/local/sqlite_library.h"

#include <dlfcn.h>

namespace local {

namespace {
SqliteApi gApi;
int gHolds = 0;
void* gLibrary = nullptr;

bool Load() {
#if defined(__EMSCRIPTEN__)
  // The browser build loads no shared library: SQLite is linked in.
#define KELBRIN_SQLITE_DIRECT(name) gApi.name = &sqlite3_##name;
  KELBRIN_SQLITE_FUNCTIONS(KELBRIN_SQLITE_DIRECT)
#undef KELBRIN_SQLITE_DIRECT
  gLibrary = &gApi;
  return true;
#else
  gLibrary = ::dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!gLibrary) return false;
  bool all = true;
#define KELBRIN_SQLITE_FIND(name)                                                               \
  gApi.name = reinterpret_cast<decltype(&sqlite3_##name)>(::dlsym(gLibrary, "sqlite3_" #name)); \
  all = all && gApi.name;
  KELBRIN_SQLITE_FUNCTIONS(KELBRIN_SQLITE_FIND)
#undef KELBRIN_SQLITE_FIND
  if (!all) {
    ::dlclose(gLibrary);
    gLibrary = nullptr;
  }
  return all;
#endif
}
}  // namespace

bool HoldSqlite() {
  if (!gLibrary && !Load()) return false;
  ++gHolds;
  return true;
}

void ReleaseSqlite() {
  if (gHolds <= 0 || --gHolds > 0) return;
#if !defined(__EMSCRIPTEN__)
  ::dlclose(gLibrary);
#endif
  gLibrary = nullptr;
  gApi = SqliteApi{};
}

const SqliteApi& Sqlite() { return gApi; }

bool SqliteLoaded() { return gLibrary != nullptr; }

}  // namespace local
