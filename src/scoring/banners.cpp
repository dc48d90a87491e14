// Score banners, the counter pop and the combo step.
#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"

using eng::Sequence;

Sequence PyramidManager::TextSetAnimate(eng::Text* text, std::string newText) {
  if (!text) co_return;
  text->text = std::move(newText);
  co_return;
}

Sequence PyramidManager::SetCombo(float, std::string) { co_return; }

Sequence PyramidManager::SetLineScore(float, int, int) { co_return; }

Sequence PyramidManager::SetBonusScore(float, int bonusSocre, std::string, int) {
  Score = Score + bonusSocre;
  eng::StartSequence(TextSetAnimate(scoreText, std::to_string(Score)));
  co_return;
}
