// The score banners and the counter pop as the game shows them: the banner view draws them; the game
// adds their sounds and bursts.
#include <algorithm>

#include "common/timing.h"
#include "game/pyramid_manager.h"

using eng::Sequence;
using eng::Vec3;

eng::Color PyramidManager::GetLineColor(int yIndex) { return BannerView::LineColor(yIndex); }

eng::GameObject* PyramidManager::MakeBanner(const eng::Template& t, bool onTop) {
  return banners.Make(t, onTop);
}

Sequence PyramidManager::SlideBanner(eng::ObjectRef banner, Vec3 rest, float hold, bool leaveRight,
                                     std::function<void(Vec3)> afterIn) {
  return banners.Slide(banner, rest, hold, leaveRight, std::move(afterIn));
}

Sequence PyramidManager::SetLineScore(float y, int yIndex, int lineSocre) {
  return banners.LineScore(LineClear, y, yIndex, lineSocre, [this, yIndex](Vec3 at) {
    if (yIndex == 1) StartSequence(SetBuwa(at, Timing::kBurst));
  });
}

Sequence PyramidManager::SetBonusScore(float y, int bonusSocre, std::string spriteKey, int count) {
  // The bonus is in board_.Score since the pyramid was cleared; its banner brings it into the score text.
  UnshownBonus = std::max(0, UnshownBonus - bonusSocre);
  StartSequence(TextSetAnimate(scoreText, std::to_string(ShownScore())));
  co_await banners.BonusScore(BonusSocre, y, bonusSocre, spriteKey, count, [this](Vec3 at) {
    PlaySoundEffect(Define::SoundEffect::Bounus);
    StartSequence(SetBuwa(at, Timing::kBurst));
  });
}

Sequence PyramidManager::SetCommonIconTextLine(float y, int lineSocre, std::string spriteKey) {
  return banners.IconTextLine(CommonIconTextLine, y, lineSocre, spriteKey,
                              [this](Vec3) { PlaySoundEffect(Define::SoundEffect::Bounus); });
}

Sequence PyramidManager::SetBuwa(Vec3 position, float time) { return banners.Burst(Buwa, position, time); }

Sequence PyramidManager::TextSetAnimate(eng::Text* text, std::string newText) {
  return BannerView::Pop(text, std::move(newText), fontSizeBackups());
}
