// Counter arithmetic that stops at the int range instead of overflowing: counters loaded from a file
// grow in play. Plain functions.
#pragma once
#include <algorithm>
#include <climits>

inline int SatAdd(int a, long long b) {
  return static_cast<int>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
}
inline void SatAddTo(int& a, long long b) { a = SatAdd(a, b); }
