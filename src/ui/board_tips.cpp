// The board's captions: which target is under the mouse or a finger, how long, and the plate.
#include "ui/board_tips.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/timing.h"
#include "services/dialog.h"
#include "ui/ad_overlay.h"
#include "ui/messages.h"
#include "ui/service_screens.h"
#include "ui/ui_builder.h"
#include "ui/ui_controller.h"

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr float kPadX = 28, kPadY = 16;  // canvas units around the text
constexpr float kGap = 14;               // between the target and the plate
constexpr float kSlop = 24;              // screen pixels a held finger may wander
}  // namespace

void BoardTips::Add(eng::GameObject* target, std::string key, std::function<bool()> applies, bool onTap,
                    Side side) {
  if (target) targets_.push_back({target, std::move(key), std::move(applies), onTap, side});
}

bool BoardTips::BoardHasInput() const {
  if (UIController::SceneDiv() != Define::UIScene::Board || UIController::IsCardDragging()) return false;
  if (NativeDialog* d = NativeDialog::Instance(); d && d->IsOpen()) return false;
  if (ui::OpenServiceScreen()) return false;
  return !ui::AdOverlayShown(eng::CurrentScene());
}

bool BoardTips::Applies(int i) const {
  const Target& t = targets_[static_cast<size_t>(i)];
  eng::GameObject* go = t.object.Get();
  return go && go->activeInHierarchy() && (!t.applies || t.applies());
}

int BoardTips::TargetAt(eng::Vec2 p) const {
  for (size_t i = 0; i < targets_.size(); ++i) {
    if (!Applies(static_cast<int>(i))) continue;
    auto* rt = targets_[i].object->GetComponent<eng::RectTransform>();
    if (rt && rt->ScreenRect().Contains(p)) return static_cast<int>(i);
  }
  return -1;
}

void BoardTips::Update() {
  eng::Engine* e = eng::Engine::Current();
  const double now = eng::Time::time();
  if (!BoardHasInput()) {
    Hide();
    presses_.clear();
    hovered_ = -1;
    return;
  }
  for (const eng::Touch& t : e->touches()) {
    if (t.phase == eng::TouchPhase::Began) {
      int i = TargetAt(t.position);
      presses_[t.fingerId] = {i, t.position, now, false};
      if (i >= 0 && targets_[static_cast<size_t>(i)].onTap) Show(i, now + Timing::kTipTap);
      continue;
    }
    auto it = presses_.find(t.fingerId);
    if (it == presses_.end()) continue;
    Press& p = it->second;
    if (std::hypot(t.position.x - p.start.x, t.position.y - p.start.y) > kSlop) p.target = -1;
    if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      if (p.shown && shown_ == p.target) hideAt_ = std::min(hideAt_, now + Timing::kTipLinger);
      presses_.erase(it);
    } else if (p.target >= 0 && !p.shown && now - p.since >= Timing::kTipPress) {
      p.shown = true;
      Show(p.target, kNever);
    }
  }
  // The mouse: a caption once it rests on a target, gone when it leaves.
  int h = e->hovering() && presses_.empty() ? TargetAt(e->hoverPosition()) : -1;
  if (h != hovered_) {
    if (shown_ >= 0 && shownByHover_) Hide();
    hovered_ = h;
    hoverSince_ = now;
  }
  if (hovered_ >= 0 && shown_ != hovered_ && now - hoverSince_ >= Timing::kTipHover - 1e-6) {
    Show(hovered_, kNever);
    shownByHover_ = true;
  }
  // A caption that no longer applies (the combo ended) or whose time is up goes.
  if (shown_ >= 0 && (!Applies(shown_) || now >= hideAt_)) Hide();
  // Frames keep coming while a caption is due or timed: the idle loop would sleep through it.
  auto waiting = [this] {
    return (hovered_ >= 0 && shown_ != hovered_) || (shown_ >= 0 && hideAt_ < kNever) || !presses_.empty();
  };
  if (waiting() && awake_.IsDone())
    awake_ = StartSequence(
        [](std::function<bool()> w) -> eng::Sequence { co_await eng::Until([w] { return !w(); }); }(waiting));
}

void BoardTips::Show(int i, double until) {
  const Target& t = targets_[static_cast<size_t>(i)];
  eng::GameObject* target = t.object.Get();
  if (!target) return;
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* canvas = s.Find("UICanvas");
  if (!canvas) return;
  if (!plate_) {
    eng::GameObject* p = ui::ImageElement(s, canvas, "BoardTip", "Pill", {0, 0}, {100, 60});
    p->GetComponent<eng::RectTransform>()->autoLayout = false;
    p->GetComponent<eng::Image>()->color = {0.07f, 0.16f, 0.15f, 0.94f};
    p->GetComponent<eng::Image>()->raycastTarget = false;
    ui::TextElement(s, p, "BoardTipText", "", {0, 0}, {100, 60}, kFontSize, {1, 1, 1, 1});
    plate_ = p;
  }
  eng::GameObject* plate = plate_.Get();
  Define::Language lang = language ? language() : Define::Language::English;
  std::string text = Messages::WrapToWidth(Messages::GetLoacalizeMessage(lang, t.key), kMaxWidth, kFontSize);
  int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  eng::Vec2 size{std::min(kMaxWidth, Messages::TextWidth(text, kFontSize)) + 2 * kPadX,
                 static_cast<float>(lines) * kFontSize * 1.3f + 2 * kPadY};
  plate->GetComponent<eng::RectTransform>()->sizeDelta = size;
  if (auto* tt = plate->transform.Find("BoardTipText")) {
    tt->gameObject()->GetComponent<eng::RectTransform>()->sizeDelta = size;
    auto* tx = tt->gameObject()->GetComponent<eng::Text>();
    tx->text = text;
    tx->face = Messages::GetLoacalizeFont(lang);
  }
  // Beside the target, kept inside the screen.
  eng::Engine* e = eng::Engine::Current();
  float scale = e->CanvasScale();
  eng::Rect r = target->GetComponent<eng::RectTransform>()->ScreenRect();
  float halfW = size.x * scale / 2, halfH = size.y * scale / 2, margin = 12 * scale;
  float x = std::clamp(r.x + r.w / 2, halfW + margin,
                       std::max(halfW + margin, static_cast<float>(e->screenWidth()) - halfW - margin));
  float y = t.side == Side::Above ? r.y + r.h + kGap * scale + halfH : r.y - kGap * scale - halfH;
  y = std::clamp(y, halfH + margin,
                 std::max(halfH + margin, static_cast<float>(e->screenHeight()) - halfH - margin));
  plate->transform.SetPosition({x, y, 0});
  plate->SetActive(true);
  shown_ = i;
  shownByHover_ = false;
  hideAt_ = until;
  StartSequence(Changed());
}

void BoardTips::Hide() {
  if (shown_ < 0) return;
  shown_ = -1;
  shownByHover_ = false;
  if (eng::GameObject* p = plate_.Get()) p->SetActive(false);
  StartSequence(Changed());
}
