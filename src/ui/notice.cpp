#include "ui/notice.h"

#include <algorithm>

#include "common/timing.h"
#include "ui/captions.h"
#include "ui/messages.h"
#include "ui/ui_builder.h"

namespace ui {

namespace {
constexpr int kFontSize = 48;
}  // namespace

void ShowNotice(const std::string& key, const std::string& arg) {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* canvas = s.Find(kNoticeCanvas);
  if (!canvas) {
    canvas = s.Create(kNoticeCanvas);
    canvas->AddComponent<eng::Canvas>()->order = 9;  // over the menu, the result and the keys list
    canvas->AddComponent<eng::RectTransform>();
  }
  if (auto* old = eng::FindChild(canvas, "Notice")) s.DestroyImmediate(old);
  // As large as the menu's rows, broken onto as many lines as it needs inside the plate, which grows
  // with them (an address, a sentence in a long-worded language).
  constexpr float kWidth = 1000, kRoom = 920, kPad = 44;
  auto* notice = ImageElement(s, canvas, "Notice", "", {0, -600}, {kWidth, 170});
  if (auto* img = notice->GetComponent<eng::Image>()) {
    img->color = eng::Color{0.15f, 0.2f, 0.22f, 0.94f};
    img->raycastTarget = false;
  }
  auto* go = TextElement(s, notice, "Text", "", {0, 0}, {kRoom, 120}, kFontSize, eng::Color{1, 1, 1, 1});
  if (auto* img = go->GetComponent<eng::Image>()) img->raycastTarget = false;
  if (eng::Text* t = Localize(go, key, false, {arg})) {
    t->text = Messages::WrapToWidth(t->text, kRoom, t->fontSize);
    const float lines = static_cast<float>(std::count(t->text.begin(), t->text.end(), '\n') + 1);
    const float h = lines * static_cast<float>(t->fontSize) * 1.3f;
    go->GetComponent<eng::RectTransform>()->sizeDelta.y = h;
    notice->GetComponent<eng::RectTransform>()->sizeDelta.y = h + kPad;
  }
  if (auto* e = eng::Engine::Current()) e->LayoutCanvases();  // a new canvas takes the screen's place
  s.Destroy(notice, Timing::kLinkNotice);
}

}  // namespace ui
