// The parts the board scene gives the game manager (the result flow, the game's audio) start their
// sequences on it, so they stop with it: nothing of a part runs on for a manager that is gone.
#include "support/board_fixture.h"

namespace {

class BoardPartsFixture : public BoardFixture {
 protected:
  eng::AudioSource* BoardMusic() {
    for (auto& c : pm->BGMManager->components())
      if (auto* a = dynamic_cast<eng::AudioSource*>(c.get())) return a;
    return nullptr;
  }
};

TEST_F(BoardPartsFixture, TheirSequencesEndWithTheGameManager) {
  Build();
  StartAndDeal();
  eng::AudioSource* music = BoardMusic();
  ASSERT_NE(music, nullptr);
  pm->PlayBGM(Define::BGM::Bord);
  pm->StopBGM();  // the game's audio fades the music out
  Frames(2);
  pm->StartSequence(pm->GameOver());  // the result flow's, up to its wait for the end of the frame
  ASSERT_GT(PyramidManager::MovingCount(), 0);
  const float lowered = music->volume;
  ASSERT_LT(lowered, 1.0f);
  engine->scene().DestroyImmediate(pm->gameObject);
  pm = nullptr;
  Frames(30);
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  EXPECT_EQ(engine->scene().Find("ResultCanvas(Clone)"), nullptr);
  EXPECT_TRUE(music->isPlaying) << "the fade stopped where it was";
  EXPECT_FLOAT_EQ(music->volume, lowered);
}

}  // namespace
