// In-memory analytics sink.
#include "services/analytics.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/app_context.h"

namespace {
std::vector<std::string>& Store() { return AppContext::Current().analyticsEvents; }
}  // namespace

void Analytics::LogEvent(const std::string& name) {
  auto& v = Store();
  if (v.size() >= kKept) v.erase(v.begin());
  v.push_back(name);
  const char* e = std::getenv("KELBRIN_ANALYTICS");
  if (e && std::strcmp(e, "stderr") == 0) std::fprintf(stderr, "analytics: %s\n", name.c_str());
}

const std::vector<std::string>& Analytics::Events() { return Store(); }
void Analytics::Clear() { Store().clear(); }
