// Score banners: what each one shows and when; the slides and the burst are the banner view's.
// Also the counter pop.
#include <algorithm>

#include "common/timing.h"
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"
#include "ui/banner_view.h"

using eng::Sequence;
using eng::Vec3;

namespace {
void SetChildText(eng::GameObject* go, const char* name, const std::string& s) {
  BannerView::SetChildText(go, name, s);
}
void SetChildColor(eng::GameObject* go, const char* name, eng::Color col) {
  BannerView::SetChildColor(go, name, col);
}
}  // namespace

eng::Color PyramidManager::GetLineColor(int yIndex) {
  if (yIndex <= 3) return {0.8980392f, 0.22352941f, 0.20784314f, 1};
  if (yIndex <= 5) return {0.95686275f, 0.31764707f, 0.11764706f, 1};
  return {0.9372549f, 0.42352942f, 0, 1};
}

eng::GameObject* PyramidManager::MakeBanner(const eng::Template& t, bool onTop) {
  return banners.Make(t, onTop);
}

Sequence PyramidManager::SlideBanner(eng::ObjectRef banner, Vec3 rest, float hold, bool leaveRight,
                                     std::function<void(Vec3)> afterIn) {
  return banners.Slide(banner, rest, hold, leaveRight, std::move(afterIn));
}

Sequence PyramidManager::SetLineScore(float y, int yIndex, int lineSocre) {
  eng::GameObject* go = MakeBanner(LineClear, false);
  if (!go) co_return;
  SetChildText(go, "Text", "+" + std::to_string(lineSocre));
  SetChildColor(go, "BarWaku", GetLineColor(yIndex));
  eng::Vec2 rest = WorldToScreenPoint({0, y, 0});
  co_await SlideBanner(go, {rest.x, rest.y, 0}, Timing::kLineBannerHold, true, [this, yIndex](Vec3 at) {
    if (yIndex == 1) StartSequence(SetBuwa(at, Timing::kBurst));
  });
}

Sequence PyramidManager::SetBonusScore(float y, int bonusSocre, std::string spriteKey, int count) {
  eng::GameObject* go = MakeBanner(BonusSocre, false);
  // The bonus is in Score since the pyramid was cleared; its banner brings it into the score text.
  UnshownBonus = std::max(0, UnshownBonus - bonusSocre);
  StartSequence(TextSetAnimate(scoreText, std::to_string(ShownScore())));
  if (!go) co_return;
  BannerView::SetChildSprite(go, "Image", spriteKey);
  SetChildText(go, "Text", "+" + std::to_string(bonusSocre));
  SetChildText(go, "ImageAddText", "x " + std::to_string(count));
  eng::Vec2 rest = WorldToScreenPoint({0, y, 0});
  co_await SlideBanner(go, {rest.x, rest.y, 0}, Timing::kBonusBannerHold, true, [this](Vec3 at) {
    PlaySoundEffect(Define::SoundEffect::Bounus);
    StartSequence(SetBuwa(at, Timing::kBurst));
  });
}

Sequence PyramidManager::SetCommonIconTextLine(float y, int lineSocre, std::string spriteKey) {
  eng::GameObject* go = MakeBanner(CommonIconTextLine, false);
  if (!go) co_return;
  if (spriteKey.empty()) {
    if (auto* img = eng::FindChild(go, "Image")) img->SetActive(false);
  } else {
    BannerView::SetChildSprite(go, "Image", spriteKey);
  }
  SetChildText(go, "Text", "+" + std::to_string(lineSocre));
  eng::Vec2 rest = WorldToScreenPoint({0, y, 0});
  co_await SlideBanner(go, {rest.x, rest.y, 0}, Timing::kBonusBannerHold, true,
                       [this](Vec3) { PlaySoundEffect(Define::SoundEffect::Bounus); });
}

Sequence PyramidManager::SetBuwa(Vec3 position, float time) { return banners.Burst(Buwa, position, time); }

Sequence PyramidManager::TextSetAnimate(eng::Text* text, std::string newText) {
  if (!text) co_return;
  MySceneManager::ObjectMove moving;
  eng::ObjectRef ref(text->gameObject);
  if (auto it = fontSizeBackups().find(ref); it != fontSizeBackups().end()) {
    // A pop already runs on this text: restart its size from the top, the running one finishes it.
    text->text = std::move(newText);
    text->fontSize = it->second * 2;
    moving.Release(true);
    co_return;
  }
  text->text = std::move(newText);
  int normal = text->fontSize;
  fontSizeBackups()[ref] = normal;
  // The text gets its own size back and the backup goes when the pop ends, also when it is stopped.
  eng::ScopeExit restore([ref, text, normal] {
    if (ref) text->fontSize = normal;
    fontSizeBackups().erase(ref);
  });
  text->fontSize = normal * 2;
  for (;;) {
    if (!ref) break;
    text->fontSize -= 1;
    if (text->fontSize <= normal) break;
    co_await eng::NextFrame();
  }
}
