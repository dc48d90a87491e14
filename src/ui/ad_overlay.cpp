// The house ads' overlay.
#include "ui/ad_overlay.h"

#include "services/app_context.h"
#include "ui/captions.h"
#include "ui/messages.h"
#include "ui/ui_builder.h"

namespace ui {

namespace {
constexpr const char* kName = "AdBackgroundCanvas(Clone)";
constexpr eng::Vec2 kCard{1080, 1920};

// On each overlay's canvas: counts the overlays that exist (in the app context).
struct OverlayMark : eng::Component {
  OverlayMark() : count(&AppContext::Current().ui.adOverlays) { ++*count; }
  ~OverlayMark() override { --*count; }
  int* count;
};

// Breaks the words into lines of at most `width` characters (a longer word keeps its own line).
std::string Wrap(const std::string& text, size_t width) {
  std::string out, line, word;
  auto flush = [&] {
    if (word.empty()) return;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += (out.empty() ? "" : "\n") + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    word.clear();
  };
  for (char ch : text) {
    if (ch == ' ' || ch == '\n')
      flush();
    else
      word += ch;
  }
  flush();
  if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
  return out;
}
}  // namespace

eng::GameObject* ShowAdOverlay(eng::Scene& s, const AdCard& card, bool rewarded,
                               std::function<void()> onClose) {
  HideAdOverlay(s);
  eng::GameObject* canvas = s.Create(kName);
  canvas->AddComponent<OverlayMark>();
  canvas->AddComponent<eng::Canvas>()->order = 50;  // above the dialog and the result screen
  canvas->AddComponent<eng::RectTransform>();
  // The backdrop catches every touch so nothing under the card reacts.
  auto* dim = ImageElement(s, canvas, "AdBackground", "", {0, 0}, kScreenCover);
  dim->GetComponent<eng::Image>()->color = {0.02f, 0.05f, 0.05f, 1};
  ImageElement(s, canvas, "AdCard", card.sprite, {0, 0}, kCard)->GetComponent<eng::Image>()->raycastTarget =
      false;
  const eng::Color ink = eng::Color::RGB(0x263238);
  eng::GameObject* title =
      TextElement(s, canvas, "AdTitleText", card.title, {0, -60}, {860, 120}, 64, eng::Color::RGB(0x00695C));
  if (!card.titleKey.empty()) Localize(title, card.titleKey);
  eng::GameObject* body =
      TextElement(s, canvas, "AdBodyText", Wrap(card.body, 30), {0, -300}, {840, 360}, 44, ink);
  if (!card.bodyKey.empty()) {
    auto* t = body->GetComponent<eng::Text>();
    StyleForLanguage(t, 44);
    const std::string text = CaptionText(card.bodyKey, card.bodyArgs);
    // English keeps its lines of thirty characters; the others break at the card's width.
    t->text = CaptionLanguage() == Define::Language::English ? Wrap(text, 30)
                                                             : Messages::WrapToWidth(text, 840, t->fontSize);
  }
  if (rewarded) {
    eng::GameObject* t =
        TextElement(s, canvas, "AdCountdownText", "", {0, -640}, {840, 90}, 48, eng::Color::RGB(0xB7860B));
    t->tag = "AdCountdownText";
    StyleForLanguage(t->GetComponent<eng::Text>(), 48);
  }
  eng::GameObject* close = Element(s, canvas, "AdCloseButton", {0.5f, 0.5f}, {420, 860}, {130, 130});
  close->AddComponent<eng::Button>()->onClick.push_back(std::move(onClose));
  ImageElement(s, close, "ButtonWaku", "ButtonWaku", {0, 0}, {110, 110})->GetComponent<eng::Image>()->color =
      {1, 1, 1, 0.9f};
  TextElement(s, close, "Label", "X", {0, 0}, {100, 100}, 56, ink);
  if (eng::Engine* e = eng::Engine::Current()) e->LayoutCanvases();
  return canvas;
}

void SetAdCountdown(eng::Scene& s, const std::string& text) {
  eng::GameObject* canvas = s.Find(kName);
  if (!canvas) return;
  if (eng::Transform* t = canvas->transform.Find("AdCountdownText"))
    if (auto* label = t->gameObject()->GetComponent<eng::Text>()) label->text = text;
}

bool AdOverlayShown(eng::Scene& s) { return AppContext::Current().ui.adOverlays > 0 && s.Find(kName); }

void HideAdOverlay(eng::Scene& s) {
  if (eng::GameObject* canvas = s.Find(kName)) s.Destroy(canvas);
}

}  // namespace ui
