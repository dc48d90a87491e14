// Signed-out game-services stand-in.
#include "services/social_wrap.h"

namespace {
std::vector<std::string>& Store() {
  static std::vector<std::string> v;
  return v;
}
}  // namespace

void SocialWrap::UnlockAchievement(const std::string& id) { Store().push_back(id); }
const std::vector<std::string>& SocialWrap::Unlocked() { return Store(); }
void SocialWrap::Clear() { Store().clear(); }
