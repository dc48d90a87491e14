// The result screen: panel, figure rows, continue block and the bottom buttons.
#include "ui/result_view.h"

#include <algorithm>

#include "art/art.h"
#include "common/timing.h"
#include "ui/captions.h"
#include "ui/ripple.h"
#include "ui/ui_builder.h"

namespace ui {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;

constexpr float kPanelW = 920, kPanelH = 1320;
constexpr float kRowW = 790, kRowH = 170;
constexpr float kButtonW = 370, kButtonH = 130;
constexpr Color kInk = Color::RGB(0x263238);
constexpr Color kTealInk = Color::RGB(0x00695C);
constexpr Color kMuted = Color::RGB(0x78909C);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPrimary = Color::RGB(0x26A69A);

GameObject* Row(Scene& s, GameObject* panel, const char* name, const char* key, float y) {
  GameObject* row = Element(s, panel, name, {0.5f, 0.5f}, {0, y}, {kRowW, kRowH});
  ImageElement(s, row, "Plate", "ResultRow", {0, 0}, {kRowW, kRowH})
      ->GetComponent<eng::Image>()
      ->raycastTarget = false;
  Localize(TextElement(s, row, "Label", "", {-235, 0}, {300, 60}, 40, kTealInk), key, true);
  TextElement(s, row, "Text", "0", {95, 20}, {380, 96}, 78, kInk);
  Localize(TextElement(s, row, "TopText", "", {95, -50}, {380, 44}, 30, kMuted), "C_BEST", true, {"0"});
  GameObject* mark = ImageElement(s, row, "New", "NewBadge", {325, 0}, {136, 136});
  mark->GetComponent<eng::Image>()->raycastTarget = false;
  // A little narrower than the rosette's inner ring: a longer word shrinks to stay inside it.
  Localize(TextElement(s, mark, "Label", "", {0, 0}, {78, 50}, 30, kWhite), "C_NEW", true);
  mark->SetActive(false);
  return row;
}

// A plate button's label sits beside its icon. A single long word that would be drawn much smaller
// there than its neighbours goes under a smaller icon instead, with the button's whole width.
class PlateLayout : public eng::Behaviour {
 public:
  GameObject* icon = nullptr;
  GameObject* label = nullptr;
  void Update() override;

 private:
  int laidOut_ = -1;  // the language laid out for
  void Place(bool stacked);
};

void Move(GameObject* go, eng::Vec2 pos, eng::Vec2 size) {
  auto* rt = go->GetComponent<eng::RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  go->transform.localPosition = {pos.x, pos.y, go->transform.localPosition.z};
}

void PlateLayout::Place(bool stacked) {
  if (stacked) {
    Move(icon, {0, 24}, {52, 52});
    Move(label, {0, -32}, {kButtonW - 40, 50});
  } else {
    Move(icon, {-122, 0}, {68, 68});
    Move(label, {36, 0}, {230, 80});
  }
}

void PlateLayout::Update() {
  auto* c = label ? label->GetComponent<Caption>() : nullptr;
  auto* t = label ? label->GetComponent<eng::Text>() : nullptr;
  const Define::Language l = CaptionLanguage();
  if (!c || !t || !icon || static_cast<int>(l) == laidOut_) return;
  laidOut_ = static_cast<int>(l);
  Place(false);
  ApplyCaption(*c, l);
  if (static_cast<float>(t->fontSize) >= 0.85f * static_cast<float>(CaptionSize(l, c->size))) return;
  Place(true);
  ApplyCaption(*c, l);
}

// On a window wider than tall the panel would be drawn small, filling two thirds of the height: it is
// made larger there, up to 1.3 times, while it keeps a margin above and below.
class PanelFit : public eng::Behaviour {
 public:
  GameObject* panel = nullptr;
  void Update() override {
    auto* e = eng::Engine::Current();
    if (!e || !panel) return;
    const float scale = std::max(1e-3f, e->CanvasScale());
    const float w = static_cast<float>(e->screenWidth()) / scale,
                h = static_cast<float>(e->screenHeight()) / scale;
    const float fit = std::clamp(std::min((h - 160) / kPanelH, (w - 160) / kPanelW), 1.0f, 1.3f);
    if (panel->transform.localScale.x != fit) panel->transform.localScale = {fit, fit, 1};
  }
};

// A plate button: its "ButtonWaku" (what a press aims at), an icon on the left and a label: the caption
// of `key`, or `label` as it is without one.
GameObject* PlateButton(Scene& s, GameObject* parent, const char* name, eng::Vec2 pos, const char* icon,
                        const char* key, bool primary, const char* label = "") {
  GameObject* b = Element(s, parent, name, {0.5f, 0.5f}, pos, {kButtonW, kButtonH});
  b->AddComponent<eng::Button>();
  auto* plate = ImageElement(s, b, "ButtonWaku", "ButtonWaku", {0, 0}, {kButtonW, kButtonH});
  if (primary) plate->GetComponent<eng::Image>()->color = kPrimary;
  auto* ripple = plate->AddComponent<UIRipple>();
  ripple->Speed = Timing::kRippleSpeed;
  ripple->StartColor = ripple->EndColor = kButtonRippleColor;
  const bool coin = std::string(icon) == "Coin";
  auto* ic = ImageElement(s, b, "Icon", icon, {-122, 0}, {coin ? 76.0f : 68.0f, coin ? 76.0f : 68.0f});
  ic->GetComponent<eng::Image>()->raycastTarget = false;
  if (!coin) ic->GetComponent<eng::Image>()->color = primary ? kWhite : kTealInk;
  // The label's room ends short of the icon; a long one takes two lines.
  auto* text = TextElement(s, b, "Label", label, {36, 0}, {230, 80}, 40, primary ? kWhite : kTealInk);
  if (key) {
    Localize(text, key, true);
    AllowTwoLines(text);
    if (!coin) {
      auto* layout = b->AddComponent<PlateLayout>();
      layout->icon = ic;
      layout->label = text;
    }
  }
  return b;
}

GameObject* Build(Scene& s, eng::Transform* parent) {
  GameObject* canvas = s.Create("ResultCanvas", parent);
  canvas->AddComponent<eng::Canvas>()->order = 5;
  canvas->AddComponent<eng::RectTransform>();
  ImageElement(s, canvas, "Dim", "", {0, 0}, kScreenCover)->GetComponent<eng::Image>()->color = {0, 0, 0,
                                                                                                 0.4f};

  GameObject* bg = ImageElement(s, canvas, "ResultBackground", "ResultPanel", {0, 0}, {kPanelW, kPanelH});
  const float margin = std::min(kPanelW, kPanelH) * art::kDialogShadow;
  const float band = kPanelH * art::kResultHeader - margin;
  Localize(TextElement(s, bg, "Title", "", {0, kPanelH / 2 - margin - band / 2}, {700, 90}, 60, kWhite),
           "C_RESULT", true);
  Row(s, bg, "Score", "C_SCORE", 408);
  Row(s, bg, "Combos", "M_021", 230);
  Row(s, bg, "Pyramids", "M_022", 52);

  GameObject* bar = Element(s, bg, "ResultBottomBar", {0.5f, 0.5f}, {0, -300}, {kRowW, 560});
  GameObject* cont = Element(s, bar, "Continue", {0.5f, 0.5f}, {0, 150}, {kRowW, 300});
  Localize(TextElement(s, cont, "Text", "", {0, 90}, {600, 60}, 42, kTealInk), "C_CONTINUE", true);
  PlateButton(s, cont, "ContinueButton", {-205, -10}, "Video_w", "C_FREE", false);
  GameObject* coinBtn = PlateButton(s, cont, "ContinueCoinButton", {205, -10}, "Coin", nullptr, false, "10");
  eng::FindChild(coinBtn, "Label")->tag = "ResultCoinNumText";
  Localize(TextElement(s, cont, "ContinueSubText", "", {-205, -100}, {370, 44}, 30, kMuted), "C_WATCH_VIDEO");
  Localize(TextElement(s, cont, "ContinueCoinSubText", "", {205, -100}, {370, 44}, 30, kMuted),
           "C_PAY_COINS");

  GameObject* owned = Element(s, bar, "ResultCoin", {0.5f, 0.5f}, {0, -30}, {400, 70});
  ImageElement(s, owned, "CoinIcon", "Coin", {-50, 0}, {56, 56})->GetComponent<eng::Image>()->raycastTarget =
      false;
  TextElement(s, owned, "ResultCoinText", "0", {30, 0}, {120, 60}, 42, kInk)->tag = "ResultCoinText";

  // A deal of the day's date and records, between the coins and the buttons; empty for another game.
  TextElement(s, bar, "DailyText", "", {0, -100}, {820, 36}, 24, kTealInk);
  PlateButton(s, bar, "ResultNewGameButton", {-205, -180}, "NewGame_w", "C_NEW_GAME", true);
  PlateButton(s, bar, "ShareButton", {205, -180}, "Share_w", "C_SHARE", false);
  // The pyramid's deal code, small at the foot of the panel; empty when it is not known.
  TextElement(s, bg, "DealCodeText", "", {0, -kPanelH / 2 + margin + 34}, {700, 40}, 26, kMuted);
  canvas->AddComponent<PanelFit>()->panel = bg;
  return canvas;
}

}  // namespace

eng::Template ResultCanvasTemplate() { return {"ResultCanvas", &Build}; }

eng::Text* TextAt(eng::GameObject* root, const char* path) {
  if (!root) return nullptr;
  eng::Transform* t = root->transform.Find(path);
  return t ? t->gameObject()->GetComponent<eng::Text>() : nullptr;
}

void SetTextAt(eng::GameObject* root, const char* path, const std::string& s) {
  if (auto* t = TextAt(root, path)) t->text = s;
}

eng::Button* ButtonAt(eng::GameObject* root, const char* path) {
  if (!root) return nullptr;
  eng::Transform* t = root->transform.Find(path);
  return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
}

void SetResultRow(eng::GameObject* background, const char* row, int value, int best) {
  if (!background) return;
  eng::Transform* r = background->transform.Find(row);
  if (!r) return;
  SetTextAt(r->gameObject(), "Text", std::to_string(value));
  if (eng::Transform* top = r->Find("TopText")) SetCaptionArgs(top->gameObject(), {std::to_string(best)});
}

}  // namespace ui
