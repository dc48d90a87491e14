// The parts the board scene gives the game manager (the result flow, the game's audio) start their
// sequences on it: they stop with it, while the parts they belong to are still there (a sanitizer
// build sees a sequence's end touching a part already gone).
#include "support/board_fixture.h"

namespace {

class BoardPartsFixture : public BoardFixture {};

TEST_F(BoardPartsFixture, TheirSequencesEndWithTheGameManager) {
  Build();
  StartAndDeal();
  pm->PlayBGM(Define::BGM::Bord);
  pm->StopBGM();  // a fade runs on the game's audio
  pm->StartSequence(pm->GameOver());
  Frames(2);
  ASSERT_GT(PyramidManager::MovingCount, 0) << "the end of the game is still under way";
  engine.reset();
  EXPECT_EQ(PyramidManager::MovingCount, 0);
}

}  // namespace
