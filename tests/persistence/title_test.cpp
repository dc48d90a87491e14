// The title over the board: first start, the hand-over of a saved game, the cover's fade and the
// slide away.
#include "persistence/title.h"

#include <ctime>

#include "scenes/title_scene.h"
#include "support/board_fixture.h"

namespace {

class TitleFixture : public BoardFixture {
 protected:
  void BuildWithTitle() {
    Build();
    title = scenes::BuildTitleScene(*engine, Define::Language::German);
  }
  eng::Image* Cover() { return engine->scene().Find("DummyPanel")->GetComponent<eng::Image>(); }
  eng::Transform* Panel() { return &engine->scene().Find("TitlePanel")->transform; }
  // A game played a little and saved, then the program "restarted" with the title.
  std::string SaveAGameAndRestart(bool isPlaying) {
    Build();
    StartAndDeal();
    pm->DrawCard();
    Settle();
    pm->OnMemorySaveData->IsPlaying = isPlaying;
    pm->WriteStateFile();
    std::string guid = pm->ScoreGUID;
    engine.reset();
    BuildWithTitle();
    return guid;
  }
  Title* title = nullptr;
};

TEST_F(TitleFixture, FirstStartWritesTheSettingsAndDealsANewGame) {
  BuildWithTitle();
  EXPECT_FALSE(pm->IsCanStart);
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::None);
  RunUntil([&] { return pm->IsCanStart; }, 400);
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
  ASSERT_NE(menu->OnMemorySettingState, nullptr);
  std::shared_ptr<SettingState> onDisk;
  ASSERT_TRUE(SaveManager::Load(onDisk, Define::SaveDiv::Setting));
  ASSERT_NE(onDisk, nullptr);
  EXPECT_EQ(onDisk->BootCount, 1);
  EXPECT_EQ(onDisk->Language, Define::Language::German);
  // The daily bonus is due at once: its time lies two days back.
  std::time_t back = std::time(nullptr) - 2 * 24 * 3600;
  std::tm local{};
  localtime_r(&back, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y%m%d", &local);
  ASSERT_TRUE(onDisk->DailyBounusGetTime.has_value());
  EXPECT_EQ(onDisk->DailyBounusGetTime->substr(0, 8), day);
  EXPECT_FALSE(pm->IsSaveStart);
  EXPECT_TRUE(pm->IsCanGetDailyBounus) << "checked at the hand-over, and due at the first start";
  // A new game is dealt, and the title is gone.
  RunUntil([&] { return pm->Board().DeckCards.size() == 24 && PyramidManager::MovingCount() == 0; }, 400);
  Frames(20);
  EXPECT_EQ(engine->scene().Find("TitleCanvas"), nullptr);
  EXPECT_EQ(engine->scene().Find("Title"), nullptr);
  auto bg = Define::GetBackColor(0);
  EXPECT_FLOAT_EQ(engine->mainCamera->backgroundColor.g, bg.g);
  EXPECT_FLOAT_EQ(engine->mainCamera->backgroundColor.a, 1);
}

TEST_F(TitleFixture, ASecondStartCountsItself) {
  BuildWithTitle();
  RunUntil([&] { return pm->IsCanStart; }, 400);
  engine.reset();
  BuildWithTitle();
  RunUntil([&] { return pm->IsCanStart; }, 400);
  EXPECT_EQ(menu->OnMemorySettingState->BootCount, 2);
}

// A game in progress is restored before the title moves; a finished one gives a new deal.
TEST_F(TitleFixture, AGameInProgressIsRestoredBeforeTheTitleLeaves) {
  for (bool isPlaying : {true, false}) {
    SCOPED_TRACE(isPlaying);
    std::string saved = SaveAGameAndRestart(isPlaying);
    float homeX = Panel()->position().x;
    bool movedBeforeLoad = false;
    RunUntil(
        [&] {
          if (isPlaying && !pm->IsLoadEnd && Panel()->position().x != homeX) movedBeforeLoad = true;
          return pm->IsCanStart;
        },
        400);
    EXPECT_EQ(pm->IsLoadEnd, isPlaying);
    EXPECT_FALSE(movedBeforeLoad);
    RunUntil([&] { return PyramidManager::MovingCount() == 0 && pm->Board().DeckCards.size() == 24; }, 400);
    EXPECT_EQ(pm->ScoreGUID == saved, isPlaying);
  }
}

TEST_F(TitleFixture, TheCoverFadesInAboutASecondAndTheTitleSlidesToTheMirrorSide) {
  BuildWithTitle();
  EXPECT_FLOAT_EQ(Cover()->color.a, 1);
  EXPECT_NEAR(Panel()->position().x, 540, 0.01f);
  // Frames of 1/45 s: half a second in, about half the cover is left; it is gone after about a second.
  Frames(23);
  EXPECT_NEAR(Cover()->color.a, 0.5f, 0.05f);
  int frames = 23;
  while (title->isFading && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 45, 2);
  EXPECT_FALSE(Cover()->enabled);
  EXPECT_EQ(engine->scene().Find("BackgroundPanel"), nullptr);
  RunUntil([&] { return pm->IsCanStart; }, 400);
  EXPECT_NEAR(Panel()->position().x, -545.4f, 0.01f);
}

TEST_F(TitleFixture, AClearCoverEndsItsFadeInTheFirstFrame) {
  BuildWithTitle();
  Cover()->color.a = 0;
  Frames(1);
  EXPECT_FALSE(title->isFading);
  EXPECT_FALSE(Cover()->enabled);
}

}  // namespace
