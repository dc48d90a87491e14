// The daily records' file.
#include "savefmt/daily_file.h"

#include <span>
#include <sstream>
#include <vector>

#include "savefmt/file_store.h"

namespace {
constexpr const char* kFile = "/Daily";
constexpr size_t kMaxBytes = 1024;

bool ParseCount(const std::string& v, int* out) {
  if (v.empty() || v.size() > 9) return false;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *out = n;
  return true;
}

bool IsId(const std::string& v) {
  if (v.size() > 64) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
      return false;
  return true;
}
}  // namespace

std::optional<DailyFile> DailyFile::Parse(const std::string& text) {
  DailyFile f;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    std::string key = line.substr(0, eq), v = line.substr(eq + 1);
    bool ok = false;
    auto date = [&](std::string* out) {
      *out = v;
      return v.empty() || rules::ParseDailyDate(v).has_value();
    };
    if (key == "Last")
      ok = date(&f.records.last);
    else if (key == "Best")
      ok = ParseCount(v, &f.records.best);
    else if (key == "Days")
      ok = ParseCount(v, &f.records.days);
    else if (key == "Streak")
      ok = ParseCount(v, &f.records.streak);
    else if (key == "Game")
      ok = date(&f.gameDate);
    else if (key == "GameId")
      ok = IsId(v) && (f.gameId = v, true);
    if (!ok) return std::nullopt;
  }
  const rules::DailyRecords& r = f.records;
  // Records no play makes: a streak longer than the days, days without a last day or the other way.
  if (r.streak > r.days || (r.days > 0) != !r.last.empty() || (r.days > 0 && r.streak == 0))
    return std::nullopt;
  return f;
}

std::string DailyFile::Format() const {
  return "Last=" + records.last + "\nBest=" + std::to_string(records.best) +
         "\nDays=" + std::to_string(records.days) + "\nStreak=" + std::to_string(records.streak) +
         "\nGame=" + gameDate + "\nGameId=" + gameId + "\n";
}

DailyFile DailyFile::Load(const std::string& folder) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(folder + kFile, bytes) != ReadResult::Ok || bytes.size() > kMaxBytes) return {};
  return Parse(std::string(bytes.begin(), bytes.end())).value_or(DailyFile{});
}

bool DailyFile::Save(const std::string& folder) const {
  std::string text = Format();
  return ReplaceFileDurably(
      folder + kFile, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
