// The winnable badge: what it shows and when it asks the watch.
#include "game/winnable_badge.h"

#include "game/pyramid_manager.h"
#include "savefmt/extra_settings.h"
#include "services/app_context.h"
#include "ui/menu_manager.h"
#include "ui/messages.h"

namespace {

struct Hash {
  uint64_t h = 1469598103934665603ULL;  // FNV-1a
  void Byte(uint8_t b) {
    h ^= b;
    h *= 1099511628211ULL;
  }
  void Int(int v) {
    for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(static_cast<unsigned>(v) >> (8 * i)));
  }
  void Str(const std::string& s) {
    for (char c : s) Byte(static_cast<uint8_t>(c));
    Byte(0);
  }
};

}  // namespace

uint64_t WinnableBadge::Fingerprint(const BoardState& b) {
  Hash h;
  for (const auto& [id, c] : b.LayoutCards) {
    h.Str(id);
    h.Int(c.IsRemoved);
    h.Int(c.YIndex * 8 + c.XIndex);
  }
  for (const auto& [id, c] : b.DeckCards) {
    h.Str(id);
    h.Int(c.IsRemoved * 2 + c.IsTrashed);
    h.Int(c.DeckIndex);
    h.Int(static_cast<int>(c.Area));
  }
  h.Str(b.DeckOpenCardID);
  h.Str(b.AltDeckOpenCardID);
  h.Int(b.Draws);
  h.Int(b.DeelRefresh);
  return h.h;
}

WinnableBadge::~WinnableBadge() {
  if (Instance() == this) AppContext::Current().game.winnableBadge = nullptr;
}

void WinnableBadge::Awake() { AppContext::Current().game.winnableBadge = this; }

// The parts are set after the component is added: hidden here, before the first frame draws.
void WinnableBadge::Start() { Show(State::Off); }

WinnableBadge* WinnableBadge::Instance() { return AppContext::Current().game.winnableBadge; }

const char* WinnableBadge::Name(State s) {
  switch (s) {
    case State::Thinking:
      return "thinking";
    case State::Winnable:
      return "winnable";
    case State::Lost:
      return "lost";
    case State::Unknown:
      return "unknown";
    case State::Off:
    default:
      return "off";
  }
}

bool WinnableBadge::WaitForSearch(std::chrono::milliseconds timeout) {
  return !watch_ || watch_->WaitIdle(timeout);
}

void WinnableBadge::Update() {
  if (!pm) return;
  if (!AppContext::Current().extras.winnableNotice) {
    if (state_ != State::Off) {
      if (watch_) watch_->Cancel();  // raises the flag; the idle worker waits for a next board
      submitted_ = false;
      Show(State::Off);
    }
    return;
  }
  const uint64_t key = Fingerprint(pm->Board());
  if (!submitted_ || key != key_) {
    if (!watch_) watch_ = std::make_unique<WinnableWatch>(solveForTests(), wakeFrameLoop());
    ticket_ = watch_->Submit(pm->Board());
    key_ = key;
    submitted_ = true;
    Show(State::Thinking);
  } else if (state_ == State::Thinking) {
    if (auto v = watch_->Take(ticket_))
      Show(*v == rules::SolveVerdict::Winnable      ? State::Winnable
           : *v == rules::SolveVerdict::NotWinnable ? State::Lost
                                                    : State::Unknown);
  }
  // A language chosen in the menu shows at once.
  if ((state_ == State::Winnable || state_ == State::Lost) && pm->SettingsLoaded() &&
      pm->menuManager->OnMemorySettingState->Language != shownLanguage_)
    Show(state_);
}

// A board at rest draws only when stirred; a few frames of sequence stir it, so the new look is drawn.
eng::Sequence WinnableBadge::Redraw() {
  co_await eng::NextFrame{};
  co_await eng::NextFrame{};
}

void WinnableBadge::Show(State s) {
  if (s != state_ && started) StartSequence(Redraw());
  state_ = s;
  // Thinking keeps the plate, its mark and text giving way to the dots: a quick search between two
  // verdicts changes only what the plate holds for a frame, not where the badge is.
  const bool verdict = s == State::Winnable || s == State::Lost;
  if (plate) plate->SetActive(verdict || s == State::Thinking);
  if (icon) icon->SetActive(verdict);
  if (label) label->SetActive(verdict);
  if (dots) dots->SetActive(s == State::Thinking);
  if (!verdict) return;
  Define::Language lang = Define::Language::English;
  if (pm && pm->SettingsLoaded()) lang = pm->menuManager->OnMemorySettingState->Language;
  shownLanguage_ = lang;
  if (icon)
    if (auto* img = icon->GetComponent<eng::Image>())
      img->sprite = eng::MakeSprite(s == State::Winnable ? "Winnable_w" : "NotWinnable_w",
                                    img->sprite ? img->sprite->size : eng::Vec2{40, 40});
  if (label)
    if (auto* t = label->GetComponent<eng::Text>()) {
      t->text = Messages::GetLoacalizeMessage(lang, s == State::Winnable ? "S_WINNABLE" : "S_NOT_WINNABLE");
      t->face = Messages::GetLoacalizeFont(lang);
      t->color = s == State::Winnable ? eng::Color{1, 1, 1, 0.92f} : eng::Color::RGB(0xFFE6C4);
    }
}
