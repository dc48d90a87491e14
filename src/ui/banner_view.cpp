// Banners: make, slide, burst; the score and combo banners; the counter pop.
#include "ui/banner_view.h"

#include <algorithm>

#include "common/timing.h"
#include "engine/guard.h"
#include "motion/motion.h"
#include "motion/scene_manager.h"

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

eng::Color BannerView::LineColor(int yIndex) {
  if (yIndex <= 3) return {0.8980392f, 0.22352941f, 0.20784314f, 1};
  if (yIndex <= 5) return {0.95686275f, 0.31764707f, 0.11764706f, 1};
  return {0.9372549f, 0.42352942f, 0, 1};
}

eng::Color BannerView::ComboColor(int count) {
  if (count >= 5) return {0.8980392f, 0.22352941f, 0.20784314f, 1};
  if (count >= 3) return {0.95686275f, 0.31764707f, 0.11764706f, 1};
  return {0.9372549f, 0.42352942f, 0, 1};
}

Sequence BannerView::LineScore(const eng::Template& t, float y, int yIndex, int score,
                               std::function<void(Vec3)> afterIn) const {
  eng::GameObject* go = Make(t, false);
  if (!go) co_return;
  SetChildText(go, "Text", "+" + std::to_string(score));
  SetChildColor(go, "BarWaku", LineColor(yIndex));
  eng::Vec2 rest = ToScreen({0, y, 0});
  co_await Slide(go, {rest.x, rest.y, 0}, Timing::kLineBannerHold, true, std::move(afterIn));
}

Sequence BannerView::BonusScore(const eng::Template& t, float y, int score, const std::string& spriteKey,
                                int count, std::function<void(Vec3)> afterIn) const {
  eng::GameObject* go = Make(t, false);
  if (!go) co_return;
  SetChildSprite(go, "Image", spriteKey);
  SetChildText(go, "Text", "+" + std::to_string(score));
  SetChildText(go, "ImageAddText", "x " + std::to_string(count));
  eng::Vec2 rest = ToScreen({0, y, 0});
  co_await Slide(go, {rest.x, rest.y, 0}, Timing::kBonusBannerHold, true, std::move(afterIn));
}

Sequence BannerView::IconTextLine(const eng::Template& t, float y, int score, const std::string& spriteKey,
                                  std::function<void(Vec3)> afterIn) const {
  eng::GameObject* go = Make(t, false);
  if (!go) co_return;
  if (spriteKey.empty()) {
    if (auto* img = eng::FindChild(go, "Image")) img->SetActive(false);
  } else {
    SetChildSprite(go, "Image", spriteKey);
  }
  SetChildText(go, "Text", "+" + std::to_string(score));
  eng::Vec2 rest = ToScreen({0, y, 0});
  co_await Slide(go, {rest.x, rest.y, 0}, Timing::kBonusBannerHold, true, std::move(afterIn));
}

namespace {
motion::MoveDef SlideTo(Vec3 to, const std::function<float(float)>* curve) {
  motion::MoveDef d;
  d.endPosition = to;
  d.time = Timing::kMove;
  if (curve) d.curve = *curve;
  return d;
}
}  // namespace

Sequence BannerView::Combo(const eng::Template& t, float y, int count, float hold,
                           std::function<void(Vec3)> burst, float* barHeight) const {
  eng::GameObject* go = Make(t, true);
  eng::ObjectRef ref(go);
  float w = 0, barH = 0;
  if (go) {
    SetChildText(go, "ImageAddText", "x " + std::to_string(count));
    if (auto* bar = eng::FindChild(go, "BarWaku")) {
      if (auto* img = bar->GetComponent<eng::Image>()) img->color = ComboColor(count);
      w = motion::GetRectObjectWidth(bar);
      barH = motion::GetRectObjectHeight(bar);
    }
  }
  if (barHeight) *barHeight = barH;
  Vec3 rest{LeftEdge() + w / 2, ToScreen({0, y, 0}).y, 0};
  Vec3 start{rest.x * (1 - 2.05f), rest.y, 0};
  if (go) go->transform.SetPosition(start);
  if (burst) burst(start);
  if (!go) co_return;
  co_await motion::MoveObject(go, SlideTo(rest, curve));
  co_await eng::Seconds(hold);
  if (ref) co_await motion::MoveObject(ref.Get(), SlideTo(start, curve));
  if (ref) eng::CurrentScene().Destroy(ref.Get());
}

Sequence BannerView::ComboScore(const eng::Template& t, float y, int bonus, eng::Color col, float adjustY,
                                float hold) const {
  eng::GameObject* go = Make(t, true);
  if (!go) co_return;
  eng::ObjectRef ref(go);
  float w = 0;
  SetChildText(go, "Text", "+" + std::to_string(bonus));
  if (auto* bar = eng::FindChild(go, "BarWaku")) {
    if (auto* img = bar->GetComponent<eng::Image>()) img->color = col;
    w = motion::GetRectObjectWidth(bar);
  }
  Vec3 rest{LeftEdge() + w / 2, ToScreen({0, y, 0}).y + adjustY, 0};
  Vec3 start{rest.x * (1 - 2.05f), rest.y, 0};
  go->transform.SetPosition(start);
  co_await motion::MoveObject(go, SlideTo(rest, curve));
  co_await eng::Seconds(hold);
  if (ref) co_await motion::MoveObject(ref.Get(), SlideTo(start, curve));
  if (ref) eng::CurrentScene().Destroy(ref.Get());
}

Sequence BannerView::Pop(eng::Text* text, std::string newText, std::map<eng::ObjectRef, int>& backups) {
  if (!text) co_return;
  MySceneManager::ObjectMove moving;
  eng::ObjectRef ref(text->gameObject);
  if (auto it = backups.find(ref); it != backups.end()) {
    // A pop already runs on this text: restart its size from the top, the running one finishes it.
    text->text = std::move(newText);
    text->fontSize = it->second * 2;
    moving.Release(true);
    co_return;
  }
  text->text = std::move(newText);
  int normal = text->fontSize;
  backups[ref] = normal;
  // The text gets its own size back and the backup goes when the pop ends, also when it is stopped.
  eng::ScopeExit restore([ref, text, normal, &backups] {
    if (ref) text->fontSize = normal;
    backups.erase(ref);
  });
  text->fontSize = normal * 2;
  for (;;) {
    if (!ref) break;
    text->fontSize -= 1;
    if (text->fontSize <= normal) break;
    co_await eng::NextFrame();
  }
}
