// The game-services wrapper.
#include "services/social_wrap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr int kMaxSends = 3;
constexpr double kShowStep = 0.1;
constexpr int kEarlyCallbackSteps = 40, kGiveUpSteps = 200;
constexpr size_t kSentKept = 512;  // the test log keeps the newest only
}  // namespace

void SocialWrap::Init(GameServiceSdk* sdk) { State().sdk = sdk; }

void SocialWrap::Awake() {
  IsAuthenticatEnd() = false;
  IsAuthenticatSucces() = false;
  IsShowing() = false;
}

void SocialWrap::Update() {
  if (!State().sdk) return;
  State().sdk->Pump();
  if (State().sdk->AnswersWaiting()) eng::Time::WakeAt(eng::Time::time());
}

void SocialWrap::Clear() {
  State().sent.clear();
  Achievements().reset();
  IsShowing() = false;
}

void SocialWrap::Login() {
  if (!State().sdk) return;
  IsAuthenticatEnd() = false;
  State().sdk->Authenticate([](bool ok) {
    if (!ok) return;
    IsAuthenticatEnd() = true;
    IsAuthenticatSucces() = true;
  });
}

void SocialWrap::LoadAchevements() {
  Achievements().emplace();
  if (!IsLogin()) return;
  State().sdk->LoadAchievements([](bool ok, std::vector<ServiceAchievement> list) {
    if (!ok) return;
    if (!Achievements()) Achievements().emplace();
    for (auto& a : list) (*Achievements())[a.id] = {a.completed, !a.hidden};
  });
}

bool SocialWrap::CheckIsAchevementUnlock(const std::string& id) {
  if (!Achievements() || Achievements()->empty()) return false;
  auto it = Achievements()->find(id);
  return it != Achievements()->end() && it->second[0];
}

bool SocialWrap::CheckIsAchevementShow(const std::string& id) {
  if (!Achievements() || Achievements()->empty()) return true;
  auto it = Achievements()->find(id);
  return it == Achievements()->end() || it->second[1];
}

// One send; another only after this one reported failure, three at most. (Sending again while an earlier
// send has not answered yet would count an increment several times.)
void SocialWrap::Send(std::function<void(GameServiceSdk::Done)> report, std::string what, int attempt) {
  if (!State().sdk) return;
  if (State().sent.size() >= kSentKept) State().sent.erase(State().sent.begin());
  State().sent.push_back(what);
  auto again = report;
  report([again, what, attempt](bool ok) {
    if (!ok && attempt + 1 < kMaxSends && IsLogin()) Send(again, what, attempt + 1);
  });
}

void SocialWrap::SetAchievementUnlock(const std::string& id) {
  if (!IsLogin() || CheckIsAchevementUnlock(id)) return;
  Send([id](GameServiceSdk::Done d) { State().sdk->ReportProgress(id, 100, std::move(d)); }, "unlock " + id,
       0);
}

void SocialWrap::SetAchievementIncrement(const std::string& id, float value) {
  if (!IsLogin() || CheckIsAchevementUnlock(id)) return;
  if (!std::isfinite(value)) return;
  int steps = static_cast<int>(std::clamp<double>(std::trunc(value), INT32_MIN, INT32_MAX));
  Send([id, steps](GameServiceSdk::Done d) { State().sdk->Increment(id, steps, std::move(d)); },
       "increment " + id + " " + std::to_string(steps), 0);
}

void SocialWrap::SetAchievementShow(const std::string& id) {
  if (!IsLogin() || CheckIsAchevementShow(id)) return;
  Send([id](GameServiceSdk::Done d) { State().sdk->ReportProgress(id, 0, std::move(d)); }, "show " + id, 0);
}

void SocialWrap::SetLeaderboardValue(const std::string& id, float value) {
  if (!IsLogin() || !std::isfinite(value)) return;
  int64_t score = static_cast<int64_t>(std::clamp<double>(std::trunc(value), -9.2e18, 9.2e18));
  Send([id, score](GameServiceSdk::Done d) { State().sdk->ReportScore(id, score, std::move(d)); },
       "score " + id + " " + std::to_string(score), 0);
}

void SocialWrap::ShowAchievements(std::function<void()> callBack) {
  // A request already waiting: this one is dropped, but its caller is not left waiting for it.
  if (IsShowing()) {
    if (callBack) callBack();
    return;
  }
  eng::StartSequence(ShowSequence(true, std::move(callBack)));
}

void SocialWrap::ShowLearderbords(std::function<void()> callBack) {
  if (IsShowing()) {
    if (callBack) callBack();
    return;
  }
  eng::StartSequence(ShowSequence(false, std::move(callBack)));
}

eng::Sequence SocialWrap::ShowSequence(bool achievements, std::function<void()> callBack) {
  IsShowing() = true;
  // Released whatever ends the request, a stop included.
  eng::ScopeExit done([] { IsShowing() = false; });
  if (!IsLogin()) Login();
  bool calledBack = false;
  for (int steps = 0; !IsLogin();) {
    co_await eng::Seconds(kShowStep);
    ++steps;
    if (steps == kEarlyCallbackSteps && callBack && !calledBack) {
      calledBack = true;
      callBack();
    }
    if (steps >= kGiveUpSteps) break;
  }
  if (IsLogin()) {
    if (achievements)
      State().sdk->ShowAchievementsUI();
    else
      State().sdk->ShowLeaderboardsUI();
  }
  done.Release();
  if (callBack && !calledBack) callBack();
}
