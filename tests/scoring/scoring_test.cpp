// Scores, row and pyramid bonuses, combos and undo, with the clock driving the timed windows.
#include "support/board_fixture.h"

namespace {

using Define::SoundEffect;

TEST(RowBonus, CalcRemoveScoreCases) {
  BoardState b;
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= y; ++x)
      b.LayoutCards[LayoutKey(y, x)] = LayoutCard(0, x, y, Define::DisplaySurface::Front);
  auto at = [&](int y, int x) { return &b.LayoutCards.at(LayoutKey(y, x)); };
  auto clearRowBut = [&](int y, std::initializer_list<int> keep) {
    for (int x = 1; x <= y; ++x) at(y, x)->IsRemoved = std::find(keep.begin(), keep.end(), x) == keep.end();
  };
  EXPECT_EQ(b.CalcRemoveScore(at(7, 1), nullptr), 0);  // row still full
  EXPECT_EQ(b.CalcRemoveScore(nullptr, nullptr), 0);
  clearRowBut(7, {3});
  EXPECT_EQ(b.CalcRemoveScore(at(7, 3), nullptr), 50);  // last card of row 7
  EXPECT_EQ(b.CalcRemoveScore(nullptr, at(7, 3)), 50);  // the pyramid card paired with the stock
  clearRowBut(7, {3, 6});
  EXPECT_EQ(b.CalcRemoveScore(at(7, 3), at(7, 6)), 50);  // the last two together: once
  EXPECT_EQ(b.CalcRemoveScore(at(7, 3), nullptr), 0);
  clearRowBut(6, {2});
  clearRowBut(7, {5});
  EXPECT_EQ(b.CalcRemoveScore(at(6, 2), at(7, 5)), 75);  // two rows emptied: the first card's row
  EXPECT_EQ(b.CalcRemoveScore(at(7, 5), at(6, 2)), 50);
  for (int y = 2; y <= 7; ++y) clearRowBut(y, {});
  EXPECT_EQ(b.CalcRemoveScore(at(1, 1), nullptr), 1000);  // the peak
  EXPECT_EQ(BoardState::RowBonus(0), 0);
  EXPECT_EQ(BoardState::RowBonus(8), 0);
}

// The bonus table is the chain rule's (tests/rules/combo_chain_test.cpp).
TEST(ComboTables, Colours) {
  EXPECT_EQ(PyramidManager::GetComboColor(2), (eng::Color{0.9372549f, 0.42352942f, 0, 1}));
  EXPECT_EQ(PyramidManager::GetComboColor(4), (eng::Color{0.95686275f, 0.31764707f, 0.11764706f, 1}));
  EXPECT_EQ(PyramidManager::GetComboColor(9), (eng::Color{0.8980392f, 0.22352941f, 0.20784314f, 1}));
  EXPECT_EQ(PyramidManager::GetLineColor(1), PyramidManager::GetComboColor(5));
  EXPECT_EQ(PyramidManager::GetLineColor(5), PyramidManager::GetComboColor(3));
  EXPECT_EQ(PyramidManager::GetLineColor(7), PyramidManager::GetComboColor(2));
}

class ScoreFixture : public PlayFixture {
 protected:
  void Pair(const char* a, const char* b) {
    pm->SelectCard(C(a));
    pm->SelectCard(C(b));
  }
  std::string ComboText() {
    for (auto* go : engine->scene().objects()) {
      if (go->name == "Combo(Clone)")
        return go->transform.Find("ImageAddText")->gameObject()->GetComponent<eng::Text>()->text;
    }
    return "";
  }
};

TEST_F(ScoreFixture, TwoRemovalsASecondApartMakeAComboOfTwo) {
  Arrange();
  pm->SelectCard(C("h_13"));
  EXPECT_EQ(pm->Board().ComboCount, 1);
  Wait(1.0);
  Pair("s_12", "h_1");
  EXPECT_EQ(pm->Board().ComboCount, 2);
  EXPECT_EQ(ComboText(), "x 2");
  EXPECT_EQ(pm->Board().Score, 10);
  Wait(1.9);
  EXPECT_EQ(pm->Board().Score, 10);  // the chain is still open
  Wait(0.25);
  EXPECT_EQ(pm->Board().Score, 20);  // about 2 s after the second removal
  EXPECT_EQ(pm->Board().ComboCount, 0);
  EXPECT_EQ(pm->Board().ComboCountsDeal, std::vector<int>{2});
  EXPECT_EQ(pm->Board().MaxComboCount, 2);
  EXPECT_EQ(Banners("ComboScore"), 1);
  EXPECT_EQ(pm->Board().ExScoreHistorys.at(pm->Board().Historys.back().GUID + "_C"), 10);
  Settle();
  RunUntil([&] { return Banners("Combo") == 0 && Banners("ComboScore") == 0; });
}

TEST_F(ScoreFixture, ALoneRemovalEarnsNoCombo) {
  Arrange();
  pm->SelectCard(C("h_13"));
  Wait(2.1);
  EXPECT_EQ(pm->Board().ComboCount, 1);
  Wait(0.2);
  EXPECT_EQ(pm->Board().ComboCount, 0);
  Wait(2);
  EXPECT_EQ(pm->Board().Score, 5);
  EXPECT_TRUE(pm->Board().ComboCountsDeal.empty());
  EXPECT_TRUE(pm->Board().ExScoreHistorys.empty());
  EXPECT_EQ(Banners("Combo"), 0);
}

TEST_F(ScoreFixture, AChainOfSixteenPays16500) {
  Arrange();
  for (int i = 0; i < 16; ++i) {
    BoardRig::Of(*pm).Historys.push_back(
        History(Define::Action::Remove, 5, std::string("s_1"), nullptr, std::nullopt, nullptr));
    eng::StartSequence(pm->SetCombo(2, pm->Board().Historys.back().GUID));
    if (i >= 6) {
      EXPECT_GE(Banners("Buwa"), 1) << i;  // long chains burst as each banner comes in
    }
    Wait(0.5);
  }
  EXPECT_EQ(pm->Board().ComboCount, 16);
  Wait(2.5);
  EXPECT_EQ(pm->Board().Score, 16500);
  EXPECT_EQ(pm->Board().ComboCountsDeal, std::vector<int>{16});
}

TEST_F(ScoreFixture, AHintDuringAChainFreezesIt) {
  Arrange();
  int r1 = Played(SoundEffect::Remove_1), r2 = Played(SoundEffect::Remove_2);
  pm->SelectCard(C("h_13"));
  pm->Hint();
  Wait(0.5);
  Pair("s_12", "h_1");
  EXPECT_EQ(pm->Board().ComboCount, 1);
  EXPECT_EQ(Played(SoundEffect::Remove_1), r1 + 2);
  EXPECT_EQ(Played(SoundEffect::Remove_2), r2);
  Wait(2.5);
  EXPECT_EQ(pm->Board().ComboCount, 0);
  EXPECT_TRUE(pm->Board().ComboCountsDeal.empty());
  // Once the hint's 2.2 s are over, chains start normally again.
  Pair("d_7", "s_6");
  EXPECT_EQ(pm->Board().ComboCount, 1);
}

TEST_F(ScoreFixture, RemovalSoundFollowsTheChainLength) {
  Arrange();
  BoardRig::Of(*pm).ComboCount = 4;
  int r5 = Played(SoundEffect::Remove_5), r8 = Played(SoundEffect::Remove_8);
  pm->SelectCard(C("h_13"));
  EXPECT_EQ(Played(SoundEffect::Remove_5), r5 + 1);
  Settle();
  BoardRig::Of(*pm).ComboCount = 9;
  Pair("s_12", "h_1");
  EXPECT_EQ(Played(SoundEffect::Remove_8), r8 + 1);
}

TEST_F(ScoreFixture, RowBannersAndThePeak) {
  Arrange();
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards)
    if (lc.YIndex == 7 && id != "s_12" && id != "h_1") lc.IsRemoved = true;
  int lineClears = Played(SoundEffect::LineClear);
  Pair("s_12", "h_1");
  EXPECT_EQ(pm->Board().Score, 55);
  EXPECT_EQ(Banners("LineClear"), 2);  // one per card of the emptied row
  EXPECT_EQ(Played(SoundEffect::LineClear), lineClears + 1);
  RunUntil([&] { return engine->scene().FindGameObjectsWithTag("Animate").empty(); });
  // The peak alone left is worth 1005, with a burst behind its banner.
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards) lc.IsRemoved = lc.YIndex != 1;
  BoardRig::Of(*pm).LayoutCards.at("s_10").IsRemoved = false;
  BoardRig::Of(*pm).DeckOpenCardID = "s_3";
  BoardRig::Of(*pm).DeckCards.at("s_3").DeckIndex = 1;
  Pair("s_3", "s_10");
  EXPECT_EQ(pm->ShownScore(), 55 + 1005);  // the clear's bonuses show with their banners
  EXPECT_EQ(pm->Board().Score, 55 + 1005 + 1000 + 500);
  Wait(0.3);
  EXPECT_EQ(Banners("Buwa"), 1);
}

TEST_F(ScoreFixture, PyramidBonusesComeAfterTheOtherBannersAndOnlyWithoutUndoOrHint) {
  Arrange();
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards) lc.IsRemoved = id != "s_10";
  BoardRig::Of(*pm).UndoCountDeal = 1;  // an undo in this deal: no 1000
  BoardRig::Of(*pm).DeckOpenCardID = "s_3";
  BoardRig::Of(*pm).DeckCards.at("s_3").DeckIndex = 1;
  Pair("s_3", "s_10");
  // The bonus counts at once (a restart from here keeps it) and shows with its banner.
  EXPECT_EQ(pm->Board().Score, 1505);
  EXPECT_EQ(pm->ShownScore(), 1005);
  EXPECT_EQ(pm->scoreText->text, "1005");
  EXPECT_EQ(Banners("LineClear"), 1);
  EXPECT_EQ(Banners("BonusSocre"), 0);  // waits for the row banner
  RunUntil([&] { return Banners("BonusSocre") == 1; });
  EXPECT_EQ(Banners("LineClear"), 0);
  EXPECT_EQ(pm->ShownScore(), 1505);
  EXPECT_TRUE(pm->Board().LayoutCards.at("s_10").IsRemoved);  // the next deal waits for the banner
  RunUntil(
      [&] {
        return pm->Board().Historys.empty() && pm->Board().LayoutCards.size() == 28 &&
               !pm->Board().LayoutCards.At(0).second.IsRemoved;
      },
      4000);
  EXPECT_EQ(pm->Board().Score, 1505);
}

TEST_F(ScoreFixture, UndoOfARowClearingRemovalThatEndedAChain) {
  Arrange();
  BoardRig::Of(*pm).MaxComboCount =
      2;  // an earlier deal's equal record is forgotten once this deal's chain is undone
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards)
    if (lc.YIndex == 7 && id != "s_12" && id != "h_1" && id != "h_13") lc.IsRemoved = true;
  pm->SelectCard(C("h_13"));
  Wait(0.5);
  Pair("s_12", "h_1");  // empties row 7 and makes a chain of 2
  EXPECT_EQ(pm->Board().Score, 5 + 55);
  Wait(2.3);
  EXPECT_EQ(pm->Board().Score, 5 + 55 + 10);
  EXPECT_EQ(pm->Board().MaxComboCount, 2);
  Settle();
  RunUntil([&] { return engine->scene().FindGameObjectsWithTag("Animate").empty(); });
  auto list = pm->Undo(false);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(pm->Board().Score, 5);
  EXPECT_TRUE(pm->Board().ComboCountsDeal.empty());
  EXPECT_EQ(pm->Board().MaxComboCount, 0);
  EXPECT_TRUE(pm->Board().ExScoreHistorys.empty());
  EXPECT_EQ(pm->Board().UndoCountDeal, 1);
  EXPECT_EQ(pm->scoreText->text, "5");
  Settle();
  EXPECT_FALSE(Removed("s_12"));
  EXPECT_FALSE(Removed("h_1"));
  eng::Vec2 home = pm->CardLocationInfo.at("LAYOUT_7_2");
  EXPECT_FLOAT_EQ(C("s_12")->gameObject->transform.position().x, home.x);
  EXPECT_FLOAT_EQ(C("s_12")->gameObject->transform.position().y, home.y);
  EXPECT_EQ(C("s_12")->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, 720);
  EXPECT_EQ(C("s_12")->rigid()->gravityScale, 0);
}

TEST_F(ScoreFixture, TwoPopsOnOneCounterEndAtTheNormalSize) {
  Arrange();
  int normal = pm->scoreText->fontSize;
  eng::StartSequence(pm->TextSetAnimate(pm->scoreText, "5"));
  Frames(5);
  eng::StartSequence(pm->TextSetAnimate(pm->scoreText, "10"));
  EXPECT_EQ(pm->scoreText->fontSize, normal * 2);
  Frames(normal * 3);
  EXPECT_EQ(pm->scoreText->fontSize, normal);
  EXPECT_EQ(pm->scoreText->text, "10");
  EXPECT_TRUE(PyramidManager::fontSizeBackups().empty());
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
}

}  // namespace
