// Running the game binary headless from tests, and reading its state dump: top-level fields, array
// sections and counts, without a JSON library (the dump's layout is our own and flat enough).
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scenario {

// The game built beside the test binary (KELBRIN_BIN names another), wherever the test is run from.
inline std::string Bin() {
  if (const char* b = std::getenv("KELBRIN_BIN"); b && *b) return b;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("./kelbrin") : (self.parent_path() / "kelbrin").string();
}

inline std::filesystem::path TempDir(const std::string& name) {
  std::filesystem::path d = std::filesystem::temp_directory_path() /
                            ("kelbrin_scenario_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

// Runs the game on `dataDir`, a folder of the test's own: never the player's. The pref-path fallback
// points inside it too, so nothing a run writes can land in the player's folders.
inline int RunGame(const std::filesystem::path& dataDir, const std::string& args) {
  std::string d = dataDir.string();
  std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME='" + d + "/xdg' '" +
                    Bin() + "' --data-dir '" + d + "' " + args;
  return std::system(cmd.c_str());
}

inline std::string Read(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The value of a top-level scalar field of the dump, as text.
inline std::string Field(const std::string& json, const std::string& key) {
  std::string k = "\"" + key + "\":";
  auto a = json.find(k);
  if (a == std::string::npos) return "<missing>";
  a += k.size();
  size_t b = a;
  if (json[a] == '"')
    b = json.find('"', a + 1) + 1;
  else
    while (b < json.size() && json[b] != ',' && json[b] != '}' && json[b] != ']') ++b;
  return json.substr(a, b - a);
}

inline std::string Section(const std::string& json, const std::string& key) {
  auto a = json.find("\"" + key + "\":[");
  if (a == std::string::npos) return "";
  auto b = json.find(']', a);
  return json.substr(a, b - a);
}

inline int Count(const std::string& s, const std::string& needle) {
  int n = 0;
  for (size_t p = s.find(needle); p != std::string::npos; p = s.find(needle, p + 1)) ++n;
  return n;
}

}  // namespace scenario
