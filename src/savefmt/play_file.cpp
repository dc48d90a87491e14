// The moves and time file.
#include "savefmt/play_file.h"

#include <span>
#include <sstream>
#include <vector>

#include "savefmt/file_store.h"

namespace {
constexpr const char* kFile = "/Play";
constexpr size_t kMaxBytes = 256;

// A plain decimal count of at most `digits` digits.
bool ParseCount(const std::string& v, size_t digits, int64_t* out) {
  if (v.empty() || v.size() > digits) return false;
  int64_t n = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  *out = n;
  return true;
}

bool IsId(const std::string& v) {
  if (v.empty() || v.size() > 64) return false;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
      return false;
  return true;
}
}  // namespace

std::optional<PlayFile> PlayFile::Parse(const std::string& text) {
  PlayFile f;
  bool id = false, moves = false, time = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, eq), v = line.substr(eq + 1);
    int64_t n = 0;
    if (key == "GameId" && !id && IsId(v)) {
      f.gameId = v;
      id = true;
    } else if (key == "Moves" && !moves && ParseCount(v, 9, &n)) {
      f.moves = static_cast<int>(n);
      moves = true;
    } else if (key == "Milliseconds" && !time && ParseCount(v, 13, &n) && n <= kMaxMilliseconds) {
      f.milliseconds = n;
      time = true;
    } else {
      return std::nullopt;
    }
  }
  if (!id || !moves || !time) return std::nullopt;
  return f;
}

std::string PlayFile::Format() const {
  return "GameId=" + gameId + "\nMoves=" + std::to_string(moves) +
         "\nMilliseconds=" + std::to_string(milliseconds) + "\n";
}

std::string PlayFile::PathIn(const std::string& folder) { return folder + kFile; }

PlayFile PlayFile::Load(const std::string& folder) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(PathIn(folder), bytes) != ReadResult::Ok || bytes.size() > kMaxBytes) return {};
  return Parse(std::string(bytes.begin(), bytes.end())).value_or(PlayFile{});
}

bool PlayFile::Save(const std::string& folder) const {
  const std::string text = Format();
  return ReplaceFile(PathIn(folder),
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                     /*flushData=*/false);
}
