// Banners: make, slide, burst.
#include "ui/banner_view.h"

#include <algorithm>

#include "common/timing.h"
#include "motion/motion.h"

using eng::Sequence;
using eng::Vec3;

void BannerView::SetChildText(eng::GameObject* go, const char* name, const std::string& s) {
  if (auto* c = eng::FindChild(go, name))
    if (auto* t = c->GetComponent<eng::Text>()) t->text = s;
}

void BannerView::SetChildColor(eng::GameObject* go, const char* name, eng::Color col) {
  if (auto* c = eng::FindChild(go, name))
    if (auto* img = c->GetComponent<eng::Image>()) img->color = col;
}

void BannerView::SetChildSprite(eng::GameObject* go, const char* name, const std::string& spriteKey) {
  if (auto* c = eng::FindChild(go, name))
    if (auto* i = c->GetComponent<eng::Image>())
      if (auto* rt = c->GetComponent<eng::RectTransform>())
        i->sprite = eng::MakeSprite(spriteKey, rt->sizeDelta);
}

eng::Vec2 BannerView::ToScreen(Vec3 w) const {
  return camera ? camera->WorldToScreenPoint(w).xy() : eng::Vec2{};
}

float BannerView::LeftEdge() const {
  return camera ? ToScreen(camera->ViewportToWorldPoint({0, 0, 0})).x : 0;
}

eng::GameObject* BannerView::Make(const eng::Template& t, bool onTop) const {
  if (!canvas || !t) return nullptr;
  eng::GameObject* go = eng::CurrentScene().Instantiate(t, &canvas->transform);
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<eng::RectTransform>()) rt->autoLayout = false;
  if (onTop)
    go->transform.SetAsLastSibling();
  else
    go->transform.SetAsFirstSibling();
  return go;
}

Sequence BannerView::Slide(eng::ObjectRef banner, Vec3 rest, float hold, bool leaveRight,
                           std::function<void(Vec3)> afterIn) const {
  eng::GameObject* go = banner.Get();
  if (!go) co_return;
  auto slide = [this](eng::GameObject* g, Vec3 to) {
    motion::MoveDef d;
    d.endPosition = to;
    d.time = Timing::kMove;
    if (curve) d.curve = *curve;
    return motion::MoveObject(g, std::move(d));
  };
  Vec3 start{rest.x - 2.05f * rest.x, rest.y, go->transform.position().z};
  go->transform.SetPosition(start);
  co_await slide(go, {rest.x, rest.y, start.z});
  if (afterIn) afterIn(rest);
  co_await eng::Seconds(hold);
  if (!(go = banner.Get())) co_return;
  float x = go->transform.position().x;
  Vec3 out = leaveRight ? Vec3{x + 2.05f * x, rest.y, start.z} : start;
  co_await slide(go, out);
  if ((go = banner.Get())) eng::CurrentScene().Destroy(go);
}

Sequence BannerView::Burst(const eng::Template& t, Vec3 position, float time) const {
  eng::GameObject* go = Make(t, true);
  if (!go) co_return;
  eng::ObjectRef ref(go);
  go->transform.SetPosition(position);
  eng::GameObject* imgGo = go->GetComponent<eng::Image>() ? go : eng::FindChild(go, "Image");
  auto* img = imgGo ? imgGo->GetComponent<eng::Image>() : nullptr;
  float s0 = std::max(motion::GetRectObjectWidth(imgGo), motion::GetRectObjectHeight(imgGo));
  eng::Vec2 tr = camera ? ToScreen(camera->ViewportToWorldPoint({1, 1, 0})) : eng::Vec2{1080, 1920};
  float s1 = std::max(tr.x, tr.y);
  float k = s0 > 0 ? 2.5f * s1 / s0 : 1;
  eng::Color from = img ? img->color : eng::Color{1, 1, 1, 1};
  eng::Color to{from.r, from.g, from.b, 0};
  Vec3 base = go->transform.localScale;
  double t0 = eng::Time::time();
  for (;;) {
    if (!(go = ref.Get())) co_return;
    float t1 = static_cast<float>(eng::Time::time() - t0);
    if (t1 > time) {
      eng::CurrentScene().Destroy(go);
      co_return;
    }
    float r = time > 0 ? t1 / time : 1;
    float sc = 1 + (k - 1) * r;
    go->transform.localScale = {base.x * sc, base.y * sc, base.z};
    if (img)
      img->color = {from.r + (to.r - from.r) * r, from.g + (to.g - from.g) * r, from.b + (to.b - from.b) * r,
                    from.a + (to.a - from.a) * r};
    co_await eng::NextFrame();
  }
}
