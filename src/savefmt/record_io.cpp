// Record layout writer and reader.
#include "savefmt/record_io.h"

#include <bit>
#include <cstring>

namespace {
uint32_t LoadLE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
}  // namespace

// Writer

void RecordWriter::Reserve(size_t bytes) { buf_.reserve(bytes); }

void RecordWriter::String(const std::string& s) {
  Int(static_cast<int32_t>(s.size()));
  buf_.insert(buf_.end(), s.begin(), s.end());
}

void RecordWriter::BeginRecord(int lastIndex) {
  open_.push_back({buf_.size(), lastIndex});
  // Header and table; unused indices keep their 0 entry.
  buf_.resize(buf_.size() + 8 + 4 * static_cast<size_t>(lastIndex + 1), 0);
}

void RecordWriter::EndRecord() {
  Open o = open_.back();
  open_.pop_back();
  PutAt(o.start, static_cast<int32_t>(buf_.size() - o.start));
  PutAt(o.start + 4, o.lastIndex);
}

// Reader

RecordReader::RecordReader(std::span<const uint8_t> bytes) : data_(bytes), limit_(bytes.size()) {}

bool RecordReader::Take(size_t n, const uint8_t** p) {
  if (failed_ || n > limit_ - pos_) {
    failed_ = true;
    return false;
  }
  *p = data_.data() + pos_;
  pos_ += n;
  return true;
}

int32_t RecordReader::Int() {
  const uint8_t* p;
  if (!Take(4, &p)) return 0;
  return static_cast<int32_t>(LoadLE(p));
}

float RecordReader::Float() { return std::bit_cast<float>(static_cast<uint32_t>(Int())); }

bool RecordReader::Bool() {
  const uint8_t* p;
  if (!Take(1, &p)) return false;
  return *p != 0;
}

std::string RecordReader::String() {
  int32_t n = Int();
  if (failed_ || n == -1) return {};
  const uint8_t* p;
  if (n < -1 || !Take(static_cast<size_t>(n), &p)) {
    failed_ = true;
    return {};
  }
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

int32_t RecordReader::Count() {
  int32_t n = Int();
  if (failed_ || n == -1) return 0;
  // Every element takes at least one byte, so a count above the bytes left cannot be whole.
  if (n < -1 || n > MaxCount || static_cast<size_t>(n) > Remaining()) {
    failed_ = true;
    return 0;
  }
  return n;
}

bool RecordReader::NextIsNull() {
  if (failed_ || limit_ - pos_ < 4) return false;
  return static_cast<int32_t>(LoadLE(data_.data() + pos_)) == -1;
}

bool RecordReader::BeginRecord() {
  size_t start = pos_;
  int32_t size = Int();
  if (failed_ || size == -1) return false;
  int32_t last = Int();
  if (failed_) return false;
  if (size < 8 || static_cast<size_t>(size) > limit_ - start || last < -1) {
    failed_ = true;
    return false;
  }
  uint64_t headerEnd = 8 + 4 * (static_cast<uint64_t>(last) + 1);
  if (headerEnd > static_cast<uint64_t>(size)) {
    failed_ = true;
    return false;
  }
  open_.push_back(
      {start, start + static_cast<size_t>(size), start + static_cast<size_t>(headerEnd), last, limit_});
  limit_ = start + static_cast<size_t>(size);
  pos_ = open_.back().headerEnd;
  return true;
}

void RecordReader::EndRecord() {
  if (open_.empty()) return;
  Open o = open_.back();
  open_.pop_back();
  pos_ = o.end;
  limit_ = o.outerLimit;
}

bool RecordReader::Property(int index) {
  if (failed_ || open_.empty()) return false;
  const Open& o = open_.back();
  if (index < 0 || index > o.lastIndex) return false;
  int32_t at = static_cast<int32_t>(LoadLE(data_.data() + o.start + 8 + 4 * static_cast<size_t>(index)));
  if (at == 0) return false;
  // A value starts after the table and inside its record.
  if (at < 0 || static_cast<size_t>(at) < o.headerEnd - o.start ||
      static_cast<size_t>(at) >= o.end - o.start) {
    failed_ = true;
    return false;
  }
  pos_ = o.start + static_cast<size_t>(at);
  limit_ = o.end;
  return true;
}
