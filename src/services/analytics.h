// The analytics sink: events are logged by name only. Desktop keeps them in memory (the state dump
// shows them) and prints them to stderr when KELBRIN_ANALYTICS=stderr.
#pragma once
#include <string>
#include <vector>

class Analytics {
 public:
  static void LogEvent(const std::string& name);
  static const std::vector<std::string>& Events();
  static void Clear();
};
