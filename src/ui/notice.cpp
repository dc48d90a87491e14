#include "ui/notice.h"

#include "common/timing.h"
#include "ui/captions.h"
#include "ui/ui_builder.h"

namespace ui {

void ShowNotice(const std::string& key, const std::string& arg) {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* canvas = s.Find(kNoticeCanvas);
  if (!canvas) {
    canvas = s.Create(kNoticeCanvas);
    canvas->AddComponent<eng::Canvas>()->order = 9;  // over the menu, the result and the keys list
    canvas->AddComponent<eng::RectTransform>();
  }
  if (auto* old = eng::FindChild(canvas, "Notice")) s.DestroyImmediate(old);
  auto* notice = ImageElement(s, canvas, "Notice", "", {0, -620}, {1000, 170});
  if (auto* img = notice->GetComponent<eng::Image>()) {
    img->color = eng::Color{0.15f, 0.2f, 0.22f, 0.92f};
    img->raycastTarget = false;
  }
  auto* text = TextElement(s, notice, "Text", "", {0, 0}, {960, 150}, 28, eng::Color{1, 1, 1, 1});
  if (auto* img = text->GetComponent<eng::Image>()) img->raycastTarget = false;
  Localize(text, key, false, {arg});
  if (auto* e = eng::Engine::Current()) e->LayoutCanvases();  // a new canvas takes the screen's place
  s.Destroy(notice, Timing::kLinkNotice);
}

}  // namespace ui
