// Signed-out game-services stand-in.
#include "services/social_wrap.h"

#include <algorithm>

namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> v;
  return v;
}
}  // namespace

// An achievement is unlocked once: the list holds each identifier once, so it stays as short as the
// achievement table however many games are played.
void SocialWrap::UnlockAchievement(const std::string& id) {
  auto& v = Store();
  if (std::find(v.begin(), v.end(), id) == v.end()) v.push_back(id);
}
const std::vector<std::string>& SocialWrap::Unlocked() { return Store(); }
void SocialWrap::Clear() { Store().clear(); }
