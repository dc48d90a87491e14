// The analytics sink: events are logged by name only. Desktop keeps the most recent kKept in memory (the
// state dump shows them) and prints every one to stderr when KELBRIN_ANALYTICS=stderr.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class Analytics {
 public:
  static constexpr size_t kKept = 256;
  static void LogEvent(const std::string& name);
  // The most recent events, oldest first.
  static const std::vector<std::string>& Events();
  static void Clear();
};
