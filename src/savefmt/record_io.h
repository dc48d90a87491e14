// The byte-level writer and reader of the save-file record layout: little-endian values, records with a
// size, a last index and a table of property offsets. Stateless helpers; each call owns its buffer.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "common/ordered_map.h"

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the save layout stores 32-bit ints and floats");

// A record type R takes part through one field table, found by argument-dependent lookup:
//   constexpr auto RecordFields(std::type_identity<R>) {
//     return FieldTable<R>(lastIndex, Prop{0, &R::A}, Unused{1}, Prop{2, &R::B}, ...);
//   }
// The writer and the reader both walk that table, so a property is named once. The table lists every
// index 0..lastIndex once, in order; a member appears at most once (both checked when it is compiled).

// Property `index` is held by `member`.
template <class R, class T>
struct Prop {
  int index;
  T R::*member;
};
template <class R, class T>
Prop(int, T R::*) -> Prop<R, T>;

// An index no property holds: written as absent, skipped when read.
struct Unused {
  int index;
};

template <class R, class... E>
struct RecordTable {
  int lastIndex;
  std::tuple<E...> entries;
};

namespace record_detail {
template <class R, class E>
inline constexpr bool IsEntryOf = std::is_same_v<E, Unused>;
template <class R, class T>
inline constexpr bool IsEntryOf<R, Prop<R, T>> = true;

template <class A, class B>
constexpr bool SameMember(const A& a, const B& b) {
  if constexpr (std::is_same_v<A, B> && !std::is_same_v<A, Unused>) {
    return a.member == b.member;
  } else {
    return false;
  }
}
}  // namespace record_detail

template <class R, class... E>
constexpr RecordTable<R, E...> FieldTable(int lastIndex, E... entries) {
  static_assert((record_detail::IsEntryOf<R, E> && ...),
                "a table entry is a Prop of its own record or Unused");
  return {lastIndex, std::tuple<E...>(entries...)};
}

// Entry k has index k, and there is one entry for each index 0..lastIndex.
template <class R, class... E>
constexpr bool IndicesInOrder(const RecordTable<R, E...>& t) {
  if (t.lastIndex < -1 || static_cast<int>(sizeof...(E)) != t.lastIndex + 1) return false;
  return std::apply(
      [](const auto&... e) {
        int next = 0;
        return ((e.index == next++) && ...);
      },
      t.entries);
}

// No member is stored under two indices.
template <class R, class... E>
constexpr bool MembersOnce(const RecordTable<R, E...>& t) {
  return std::apply(
      [](const auto&... e) {
        auto uses = [&](const auto& x) { return (0 + ... + (record_detail::SameMember(x, e) ? 1 : 0)); };
        return ((std::is_same_v<std::decay_t<decltype(e)>, Unused> || uses(e) == 1) && ...);
      },
      t.entries);
}

// Calls f(index, member) for each property of the table, in index order.
template <class R, class... E, class F>
constexpr void ForEachProp(const RecordTable<R, E...>& t, F&& f) {
  std::apply(
      [&](const auto&... e) {
        (
            [&](const auto& x) {
              if constexpr (!std::is_same_v<std::decay_t<decltype(x)>, Unused>) f(x.index, x.member);
            }(e),
            ...);
      },
      t.entries);
}

// The checked table of record type R.
template <class R>
struct FieldsOf {
  static constexpr auto table = RecordFields(std::type_identity<R>{});
  static_assert(IndicesInOrder(table), "the field table must list each index 0..lastIndex once, in order");
  static_assert(MembersOnce(table), "a member appears twice in the field table");
};

class RecordWriter {
 public:
  // Opens a record with property indices 0..lastIndex at the end of the buffer.
  void BeginRecord(int lastIndex);
  // Stores the current end of the buffer as the start of property `index` of the open record.
  void Property(int index) {
    const Open& o = open_.back();
    PutAt(o.start + 8 + 4 * static_cast<size_t>(index), static_cast<int32_t>(buf_.size() - o.start));
  }
  // Closes the innermost record: fills in its byteSize and lastIndex.
  void EndRecord();

  void Int(int32_t v) {
    size_t at = buf_.size();
    buf_.resize(at + 4);
    PutAt(at, v);
  }
  void Float(float v) { Int(static_cast<int32_t>(std::bit_cast<uint32_t>(v))); }
  void Bool(bool v) { buf_.push_back(v ? 1 : 0); }
  void Null() { Int(-1); }
  void String(const std::string& s);

  template <class T>
  void Field(int index, const T& v) {
    Property(index);
    Value(v);
  }

  template <class T>
  void Value(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      Bool(v);
    } else if constexpr (std::is_same_v<T, int>) {
      Int(v);
    } else if constexpr (std::is_same_v<T, float>) {
      Float(v);
    } else if constexpr (std::is_enum_v<T>) {
      Int(static_cast<int32_t>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
      String(v);
    } else {
      Record(v);
    }
  }
  // A whole record from its field table: header, table of offsets, then the properties in index order.
  template <class R>
  void Record(const R& r) {
    constexpr const auto& table = FieldsOf<R>::table;
    BeginRecord(table.lastIndex);
    ForEachProp(table, [&](int index, auto member) { Field(index, r.*member); });
    EndRecord();
  }
  template <class T>
  void Value(const std::optional<T>& v) {
    if (v) {
      Value(*v);
    } else {
      Null();
    }
  }
  template <class T>
  void Value(const std::vector<T>& list) {
    Int(static_cast<int32_t>(list.size()));
    for (const T& e : list) Value(e);
  }
  template <class K, class V>
  void Value(const OrderedMap<K, V>& map) {
    Int(static_cast<int32_t>(map.size()));
    for (const auto& [k, v] : map) {
      Value(k);
      Value(v);
    }
  }

  void Reserve(size_t bytes);
  const std::vector<uint8_t>& Bytes() const { return buf_; }
  std::vector<uint8_t> Take() { return std::move(buf_); }

 private:
  // Little-endian, as the layout stores every integer.
  void PutAt(size_t at, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(buf_.data() + at, &u, 4);
    } else {
      for (int i = 0; i < 4; ++i) buf_[at + i] = static_cast<uint8_t>(u >> (8 * i));
    }
  }
  struct Open {
    size_t start;
    int lastIndex;
  };
  std::vector<uint8_t> buf_;
  std::vector<Open> open_;
};

// Reads one buffer. Any fault (a length past the end of its record, a count above MaxCount, a bad
// header) marks the reader failed; from then on every read gives zero values and Failed() stays true,
// so a decoder can run to its end and check once.
class RecordReader {
 public:
  static constexpr int32_t MaxCount = 64 * 1024 * 1024;

  explicit RecordReader(std::span<const uint8_t> bytes);

  bool Failed() const { return failed_; }
  void Fail() { failed_ = true; }
  // Bytes from the cursor to the end of the innermost open record (or of the buffer).
  size_t Remaining() const { return failed_ ? 0 : limit_ - pos_; }
  size_t Position() const { return pos_; }

  int32_t Int();
  float Float();
  bool Bool();
  std::string String();  // a null string reads as empty; use Value(optional) to keep null apart
  // A list or map count: -1 (null) or 0..MaxCount, and no more than the bytes left; else the read fails.
  int32_t Count();
  // True, without moving, when the next int is -1: a null string, list, map or record.
  bool NextIsNull();

  // Opens the record at the cursor. False for a null record (the cursor steps over its 4 bytes) or on a
  // fault. After a true result read the properties with Field() and close with EndRecord(), which moves
  // the cursor to the record's end.
  bool BeginRecord();
  void EndRecord();
  // Moves the cursor to property `index` of the open record; false when it is absent (index above the
  // record's lastIndex, or a 0 table entry).
  bool Property(int index);

  // Reads property `index` into v, or gives v its zero value (0, false, enum 0, null, empty) when absent.
  template <class T>
  void Field(int index, T& v) {
    if (Property(index)) {
      Value(v);
    } else {
      v = T{};
    }
  }

  template <class T>
  void Value(T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      v = Bool();
    } else if constexpr (std::is_same_v<T, int>) {
      v = Int();
    } else if constexpr (std::is_same_v<T, float>) {
      v = Float();
    } else if constexpr (std::is_enum_v<T>) {
      v = static_cast<T>(Int());
    } else if constexpr (std::is_same_v<T, std::string>) {
      v = String();
    } else {
      // A record where one must be: null is a fault.
      v = T{};
      if (!BeginRecord()) {
        Fail();
        return;
      }
      Properties(v);
      EndRecord();
    }
  }
  // Reads the properties of an opened record from its field table.
  template <class R>
  void Properties(R& r) {
    ForEachProp(FieldsOf<R>::table, [&](int index, auto member) { Field(index, r.*member); });
  }
  template <class T>
  void Value(std::optional<T>& v) {
    v.reset();
    if (NextIsNull()) {
      Int();
      return;
    }
    T inner{};
    Value(inner);
    if (!failed_) v = std::move(inner);
  }
  // A null list or map reads as empty.
  template <class T>
  void Value(std::vector<T>& list) {
    list.clear();
    int32_t n = Count();
    for (int32_t i = 0; i < n && !failed_; ++i) {
      T e{};
      Value(e);
      list.push_back(std::move(e));
    }
  }
  // Pairs are added in file order; a repeated or null key is a fault.
  template <class K, class V>
  void Value(OrderedMap<K, V>& map) {
    map.clear();
    int32_t n = Count();
    for (int32_t i = 0; i < n && !failed_; ++i) {
      if constexpr (std::is_same_v<K, std::string>) {
        if (NextIsNull()) {
          Fail();
          return;
        }
      }
      K k{};
      Value(k);
      V v{};
      Value(v);
      if (failed_) return;
      if (map.Contains(k)) {
        Fail();
        return;
      }
      map[k] = std::move(v);
    }
  }

 private:
  bool Take(size_t n, const uint8_t** p);
  struct Open {
    size_t start;
    size_t end;
    size_t headerEnd;
    int32_t lastIndex;
    size_t outerLimit;
  };
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
  size_t limit_;
  bool failed_ = false;
  std::vector<Open> open_;
};

// Encodes a top-level record: exactly its byteSize bytes.
template <class R>
std::vector<uint8_t> EncodeTopRecord(const R& record) {
  // Room for what the last record of the kind took: the buffer grows once, if at all.
  static thread_local size_t lastSize = 0;
  RecordWriter w;
  w.Reserve(lastSize + lastSize / 8);
  w.Value(record);
  lastSize = w.Bytes().size();
  return w.Take();
}

// Decodes a buffer that holds exactly one non-null top-level record and nothing after it.
template <class R>
std::optional<R> DecodeTopRecord(std::span<const uint8_t> bytes) {
  RecordReader r(bytes);
  if (!r.BeginRecord()) return std::nullopt;
  R record{};
  r.Properties(record);
  r.EndRecord();
  if (r.Failed() || r.Position() != bytes.size()) return std::nullopt;
  return record;
}
