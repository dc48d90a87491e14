// The moves and time line under the score.
#include "game/play_clock.h"

#include <cmath>
#include <cstdio>

#include "game/pyramid_manager.h"
#include "services/app_context.h"
#include "ui/captions.h"

namespace {
void SetHeight(eng::GameObject* go, float y) {
  if (auto* rt = go->GetComponent<eng::RectTransform>()) rt->anchoredPosition.y = y;
  go->transform.localPosition.y = y;
}
}  // namespace

std::string PlayClock::FormatTime(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
  char buf[32];
  if (h > 0)
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
  else
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(m), static_cast<long long>(s));
  return buf;
}

void PlayClock::Start() {
  for (eng::GameObject* go : raised) {
    auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    homes_.push_back(rt ? rt->anchoredPosition.y : 0);
  }
  if (line) line->SetActive(false);
}

void PlayClock::Show(bool on) {
  shown_ = on;
  if (line) line->SetActive(on);
  for (size_t i = 0; i < raised.size() && i < homes_.size(); ++i)
    if (raised[i]) SetHeight(raised[i], homes_[i] + (on ? kRaise : 0));
  moves_ = -1;
  seconds_ = -1;
  if (!on) wake_.Stop();
}

void PlayClock::Refresh() {
  const auto seconds = static_cast<int64_t>(std::floor(pm->ElapsedSeconds));
  if (pm->Moves == moves_ && seconds == seconds_) return;
  moves_ = pm->Moves;
  seconds_ = seconds;
  ui::SetCaptionArgs(line, {std::to_string(moves_), FormatTime(seconds_)});
}

// Sequences resume after the frame's updates: the time here has this frame's share.
eng::Sequence PlayClock::Ticking() {
  while (shown_ && pm->ClockRunning()) {
    const double elapsed = pm->ElapsedSeconds;
    co_await eng::Seconds(std::max(0.02, std::floor(elapsed) + 1 - elapsed + 0.01));
    Refresh();
  }
}

void PlayClock::Update() {
  const bool on = AppContext::Current().extras.timeMoves;
  if (on != shown_) Show(on);
  if (!on || !pm) return;
  Refresh();
  // The frame that shows the next second comes a little after the clock has reached it; none while the
  // clock stands (a focus, a menu or a start brings frames of its own when it runs again).
  if (wake_.IsDone() && pm->ClockRunning()) wake_ = StartSequence(Ticking());
}
