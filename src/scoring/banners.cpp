// Score banners sliding across the board, the burst behind them and the counter pop.
#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"

using eng::Sequence;
using eng::Vec3;

namespace {
void SetChildText(eng::GameObject* go, const char* name, const std::string& s) {
  if (auto* c = eng::FindChild(go, name))
    if (auto* t = c->GetComponent<eng::Text>()) t->text = s;
}
void SetChildColor(eng::GameObject* go, const char* name, eng::Color col) {
  if (auto* c = eng::FindChild(go, name))
    if (auto* img = c->GetComponent<eng::Image>()) img->color = col;
}
}  // namespace

eng::Color PyramidManager::GetLineColor(int yIndex) {
  if (yIndex <= 3) return {0.8980392f, 0.22352941f, 0.20784314f, 1};
  if (yIndex <= 5) return {0.95686275f, 0.31764707f, 0.11764706f, 1};
  return {0.9372549f, 0.42352942f, 0, 1};
}

eng::GameObject* PyramidManager::MakeBanner(const eng::Template& t, bool onTop) {
  if (!mainCanvasGo || !t) return nullptr;
  eng::GameObject* go = eng::CurrentScene().Instantiate(t, &mainCanvasGo->transform);
  if (!go) return nullptr;
  if (auto* rt = go->GetComponent<eng::RectTransform>()) rt->autoLayout = false;
  if (onTop)
    go->transform.SetAsLastSibling();
  else
    go->transform.SetAsFirstSibling();
  return go;
}

// Slides a banner in from the left to `rest`, runs `afterIn`, holds, and leaves to the right (or back
// to the left), then destroys it.
Sequence PyramidManager::SlideBanner(eng::ObjectRef banner, Vec3 rest, float hold, bool leaveRight,
                                     std::function<void(Vec3)> afterIn) {
  eng::GameObject* go = banner.Get();
  if (!go) co_return;
  Vec3 start{rest.x - 2.05f * rest.x, rest.y, go->transform.position().z};
  go->transform.SetPosition(start);
  co_await MoveObject(go, {rest.x, rest.y, start.z}, Timing::kMove, 0, true, false, 0, nullptr);
  if (afterIn) afterIn(rest);
  co_await eng::Seconds(hold);
  if (!(go = banner.Get())) co_return;
  float x = go->transform.position().x;
  Vec3 out = leaveRight ? Vec3{x + 2.05f * x, rest.y, start.z} : start;
  co_await MoveObject(go, out, Timing::kMove, 0, true, false, 0, nullptr);
  if ((go = banner.Get())) eng::CurrentScene().Destroy(go);
}

Sequence PyramidManager::SetLineScore(float y, int yIndex, int lineSocre) {
  eng::GameObject* go = MakeBanner(LineClear, false);
  if (!go) co_return;
  SetChildText(go, "Text", "+" + std::to_string(lineSocre));
  SetChildColor(go, "BarWaku", GetLineColor(yIndex));
  eng::Vec2 rest = WorldToScreenPoint({0, y, 0});
  co_await SlideBanner(go, {rest.x, rest.y, 0}, Timing::kLineBannerHold, true, [this, yIndex](Vec3 at) {
    if (yIndex == 1) eng::StartSequence(SetBuwa(at, Timing::kBurst));
  });
}

Sequence PyramidManager::SetBonusScore(float y, int bonusSocre, std::string spriteKey, int count) {
  eng::GameObject* go = MakeBanner(BonusSocre, false);
  Score = Score + bonusSocre;
  eng::StartSequence(TextSetAnimate(scoreText, std::to_string(Score)));
  if (!go) co_return;
  if (auto* img = eng::FindChild(go, "Image"))
    if (auto* i = img->GetComponent<eng::Image>()) i->sprite = eng::MakeSprite(spriteKey, img->GetComponent<eng::RectTransform>()->sizeDelta);
  SetChildText(go, "Text", "+" + std::to_string(bonusSocre));
  SetChildText(go, "ImageAddText", "x " + std::to_string(count));
  eng::Vec2 rest = WorldToScreenPoint({0, y, 0});
  co_await SlideBanner(go, {rest.x, rest.y, 0}, Timing::kBonusBannerHold, true, [this](Vec3 at) {
    PlaySoundEffect(Define::SoundEffect::Bounus);
    eng::StartSequence(SetBuwa(at, Timing::kBurst));
  });
}

Sequence PyramidManager::SetCommonIconTextLine(float y, int lineSocre, std::string spriteKey) {
  eng::GameObject* go = MakeBanner(CommonIconTextLine, false);
  if (!go) co_return;
  if (auto* img = eng::FindChild(go, "Image")) {
    if (spriteKey.empty())
      img->SetActive(false);
    else if (auto* i = img->GetComponent<eng::Image>())
      i->sprite = eng::MakeSprite(spriteKey, img->GetComponent<eng::RectTransform>()->sizeDelta);
  }
  SetChildText(go, "Text", "+" + std::to_string(lineSocre));
  eng::Vec2 rest = WorldToScreenPoint({0, y, 0});
  co_await SlideBanner(go, {rest.x, rest.y, 0}, Timing::kBonusBannerHold, true,
                       [this](Vec3) { PlaySoundEffect(Define::SoundEffect::Bounus); });
}

Sequence PyramidManager::SetBuwa(Vec3 position, float time) {
  eng::GameObject* go = MakeBanner(Buwa, true);
  if (!go) co_return;
  eng::ObjectRef ref(go);
  go->transform.SetPosition(position);
  eng::GameObject* imgGo = go->GetComponent<eng::Image>() ? go : eng::FindChild(go, "Image");
  auto* img = imgGo ? imgGo->GetComponent<eng::Image>() : nullptr;
  float s0 = std::max(GetRectObjectWidth(imgGo), GetRectObjectHeight(imgGo));
  eng::Vec2 tr = mainCamera ? WorldToScreenPoint(mainCamera->ViewportToWorldPoint({1, 1, 0})) : eng::Vec2{1080, 1920};
  float s1 = std::max(tr.x, tr.y);
  float k = s0 > 0 ? 2.5f * s1 / s0 : 1;
  eng::Color from = img ? img->color : eng::Color{1, 1, 1, 1};
  eng::Color to{from.r, from.g, from.b, 0};
  Vec3 base = go->transform.localScale;
  double t0 = eng::Time::time;
  for (;;) {
    if (!(go = ref.Get())) co_return;
    float t = static_cast<float>(eng::Time::time - t0);
    if (t > time) {
      eng::CurrentScene().Destroy(go);
      co_return;
    }
    float r = time > 0 ? t / time : 1;
    float sc = 1 + (k - 1) * r;
    go->transform.localScale = {base.x * sc, base.y * sc, base.z};
    if (img)
      img->color = {from.r + (to.r - from.r) * r, from.g + (to.g - from.g) * r, from.b + (to.b - from.b) * r,
                    from.a + (to.a - from.a) * r};
    co_await eng::NextFrame();
  }
}

Sequence PyramidManager::TextSetAnimate(eng::Text* text, std::string newText) {
  if (!text) co_return;
  MySceneManager::ObjectMove moving;
  eng::ObjectRef ref(text->gameObject);
  if (auto it = fontSizeBackups.find(ref); it != fontSizeBackups.end()) {
    // A pop already runs on this text: restart its size from the top, the running one finishes it.
    text->text = std::move(newText);
    text->fontSize = it->second * 2;
    moving.Release(true);
    co_return;
  }
  text->text = std::move(newText);
  int normal = text->fontSize;
  fontSizeBackups[ref] = normal;
  // The text gets its own size back and the backup goes when the pop ends, also when it is stopped.
  eng::ScopeExit restore([ref, text, normal] {
    if (ref) text->fontSize = normal;
    fontSizeBackups.erase(ref);
  });
  text->fontSize = normal * 2;
  for (;;) {
    if (!ref) break;
    text->fontSize -= 1;
    if (text->fontSize <= normal) break;
    co_await eng::NextFrame();
  }
}
