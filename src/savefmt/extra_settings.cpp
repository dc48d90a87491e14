// The extra settings' file.
#include "savefmt/extra_settings.h"

#include <sstream>
#include <vector>

#include "savefmt/file_store.h"

namespace {
constexpr const char* kFile = "/Extras";
constexpr size_t kMaxBytes = 4096;
}  // namespace

ExtraSettings ExtraSettings::Parse(const std::string& text) {
  ExtraSettings s;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (value.size() != 1 || value[0] < '0' || value[0] > '9') continue;
    const int n = value[0] - '0';
    if (key == "FaceStyle" && n < kFaceStyles) s.faceStyle = n;
    if (key == "CardBack" && n < kCardBacks) s.cardBack = n;
    if (n > 1) continue;
    bool on = n == 1;
    if (key == "WinnableNotice") s.winnableNotice = on;
    if (key == "WinnableOnly") s.winnableOnly = on;
    if (key == "SolverHint") s.solverHint = on;
    if (key == "FourColour") s.fourColour = on;
    if (key == "TimeMoves") s.timeMoves = on;
  }
  return s;
}

std::string ExtraSettings::Format() const {
  auto b = [](bool v) { return v ? "1" : "0"; };
  return std::string("WinnableNotice=") + b(winnableNotice) + "\nWinnableOnly=" + b(winnableOnly) +
         "\nSolverHint=" + b(solverHint) + "\nFourColour=" + b(fourColour) +
         "\nFaceStyle=" + std::to_string(faceStyle) + "\nCardBack=" + std::to_string(cardBack) +
         "\nTimeMoves=" + b(timeMoves) + "\n";
}

ExtraSettings ExtraSettings::Load(const std::string& folder) {
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(folder + kFile, bytes) != ReadResult::Ok || bytes.size() > kMaxBytes) return {};
  return Parse(std::string(bytes.begin(), bytes.end()));
}

bool ExtraSettings::Save(const std::string& folder) const {
  std::string text = Format();
  return ReplaceFileDurably(
      folder + kFile, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
