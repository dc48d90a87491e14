// When the game is written and what: a move is on disk as it will stand, whatever still moves on
// screen, and the file never holds a board the game could not go on from.
#include "savefmt/save_codec.h"
#include "support/board_fixture.h"

namespace {

class SaveTimingFixture : public PlayFixture {
 protected:
  // Leaving the game (focus lost) at once, as a player switching apps would.
  std::shared_ptr<SaveData> LeaveNow() {
    engine->InjectFocus(false);
    Frames(1);
    return OnDisk();
  }
  static int RemovedIn(const OrderedMap<std::string, CardStateSave>& t) {
    int n = 0;
    for (auto& [id, c] : t) n += c.IsRemoved;
    return n;
  }
  // Only the apex (s_10) is left, with s_3 open on the stock: the pair clears the pyramid.
  void OneCardLeft() {
    Arrange({"s_3"});
    for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards) lc.IsRemoved = id != "s_10";
  }
};

TEST_F(SaveTimingFixture, AMoveIsOnDiskWhenTheGameIsLeftRightAfterIt) {
  Arrange();
  Wait(1);
  pm->SelectCard(C("h_13"));  // the King falls for three seconds; its combo window runs 2.2 s
  Frames(1);
  auto r = LeaveNow();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->LayoutCards.at("h_13").IsRemoved);
  EXPECT_EQ(r->Score, 5);
  // Quick moves each reach the disk within the debounce, however long the chain runs.
  pm->SelectCard(C("s_12"));
  pm->SelectCard(C("h_1"));
  Wait(0.3);
  pm->DrawCard();
  Wait(0.55);
  r = OnDisk();
  EXPECT_TRUE(r->LayoutCards.at("s_12").IsRemoved);
  EXPECT_EQ(r->AltDeckOpenCardID.value_or(""), pm->Board().AltDeckOpenCardID);
  EXPECT_EQ(r->DrawCountDeal, 1);
}

// The record describes where the cards will lie, not where they are in flight: a re-deck whose cards
// are still flying back writes the stock with its open card on top.
TEST_F(SaveTimingFixture, ARecordTakenDuringAReDeckHasTheOpenCardOnTopOfTheStock) {
  Arrange();
  Wait(1);
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Wait(0.25);
  }
  pm->DrawCard();  // the re-deck; its cards fly for a while
  Frames(2);
  auto r = LeaveNow();
  ASSERT_TRUE(r);
  const std::string open = r->DeckOpenCardID.value_or("");
  ASSERT_FALSE(open.empty());
  for (auto& [id, c] : r->DeckCards) {
    EXPECT_FALSE(c.IsTrashed) << id;
    if (id != open) {
      EXPECT_LT(c.SortingOrder, r->DeckCards.at(open).SortingOrder) << id;
    }
  }
  EXPECT_EQ(r->Draws, Define::MaxDraws - 1);
}

// A cleared pyramid is written as the next deal with the clear's bonuses in, never as an empty pyramid;
// going on from that record counts the clear once.
TEST_F(SaveTimingFixture, AClearedPyramidIsWrittenAsTheNextDeal) {
  OneCardLeft();
  Wait(1);
  int score0 = pm->Board().Score;
  pm->SelectCard(C("s_3"));
  pm->SelectCard(C("s_10"));
  Frames(1);
  auto r = LeaveNow();
  ASSERT_TRUE(r && r->IsPlaying);
  EXPECT_EQ(RemovedIn(r->LayoutCards), 0) << "a fresh pyramid";
  EXPECT_EQ(RemovedIn(r->DeckCards), 0);
  EXPECT_EQ(r->Pyramids, 1);
  EXPECT_EQ(r->Score, score0 + 5 + 1000 + 1000 + 500) << "removal, peak row, no undo, no hint";
  EXPECT_TRUE(r->Historys.empty());
  EXPECT_EQ(r->DeelRefresh, Define::MaxDeelRefresh);
  // The live game then deals exactly that pyramid, and the count stays one.
  RunUntil(
      [&] {
        return pm->Board().Historys.empty() && !pm->Board().LayoutCards.At(0).second.IsRemoved &&
               PyramidManager::MovingCount() == 0;
      },
      4000);
  EXPECT_EQ(pm->Pyramids, 1);
  EXPECT_EQ(pm->Board().Score, r->Score);
  EXPECT_EQ(pm->ShownScore(), pm->Board().Score);
  ASSERT_EQ(pm->Board().LayoutCards.size(), r->LayoutCards.size());
  for (auto& [id, lc] : pm->Board().LayoutCards) {
    ASSERT_TRUE(r->LayoutCards.Contains(id)) << id;
    EXPECT_EQ(r->LayoutCards.at(id).YIndex, lc.YIndex) << id;
    EXPECT_EQ(r->LayoutCards.at(id).XIndex, lc.XIndex) << id;
  }
  EXPECT_EQ(r->DeckOpenCardID.value_or(""), pm->Board().DeckOpenCardID);
}

TEST_F(SaveTimingFixture, AReDealIsWrittenWhenItIsAskedFor) {
  Arrange();
  Wait(1);
  pm->DealCard();
  Frames(1);
  auto r = LeaveNow();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->DeelRefresh, Define::MaxDeelRefresh - 1);
  EXPECT_EQ(RemovedIn(r->LayoutCards), 0);
  RunUntil([&] { return !pm->Board().LayoutCards.empty() && PyramidManager::MovingCount() == 0; }, 4000);
  EXPECT_EQ(r->DeckOpenCardID.value_or(""), pm->Board().DeckOpenCardID);
}

// A King, then New Game within moments: the file holds the new game, whole, and nothing of the old one
// arrives later.
TEST_F(SaveTimingFixture, NothingOfAnAbandonedGameLandsInTheNewOne) {
  Arrange();
  Wait(1);
  pm->SelectCard(C("h_13"));
  Wait(0.6);
  pm->NewGameTrigger();
  Wait(0.6);
  dialog.Answer(true);
  for (int i = 1; i <= 12; ++i) {
    Wait(0.2);
    auto r = OnDisk();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->LayoutCards.size(), 28u) << "a whole board at every moment";
    EXPECT_EQ(r->DeckCards.size(), 24u);
    if (i * 0.2 >= 0.6) {  // from 0.6 s on: the new game
      EXPECT_EQ(r->Score, 0) << i;
      EXPECT_EQ(RemovedIn(r->LayoutCards), 0) << i;
    }
  }
  EXPECT_EQ(OnDisk()->ScoreGUID.value_or(""), pm->ScoreGUID);
}

// Undo-all across a re-deck: every card ends with the face its record gives it.
TEST_F(SaveTimingFixture, UndoAllAcrossAReDeckLeavesTheStockFaceDown) {
  Arrange();
  Wait(1);
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Wait(0.2);
  }
  pm->DrawCard();
  Wait(1.5);
  pm->AllUndo();
  Wait(0.3);
  dialog.Answer(true);
  Wait(3);
  for (auto& [id, dc] : pm->Board().DeckCards)
    EXPECT_EQ(C(id)->IsBack(), id != pm->Board().DeckOpenCardID) << id;
  EXPECT_TRUE(pm->Board().AltDeckOpenCardID.empty());
}

// A removed card takes no touches while it falls: the card the player sees under it gets them.
TEST_F(SaveTimingFixture, AFallingCardTakesNoTouches) {
  Arrange();
  Wait(1);
  pm->SelectCard(C("h_13"));
  Frames(3);
  EXPECT_FALSE(C("h_13")->collider()->enabled);
  auto* hit = engine->PointQuery(CardPoint("h_13"));
  EXPECT_TRUE(!hit || hit->gameObject->name != "h_13");
  // Taken back, it takes touches again.
  Wait(2.5);
  pm->Undo(false);
  Wait(1);
  EXPECT_TRUE(C("h_13")->collider()->enabled);
}

// Keys press a board button only when a finger could: not under a dialog.
TEST_F(SaveTimingFixture, KeysDoNothingUnderADialog) {
  Arrange();
  Wait(1);
  pm->NewGameTrigger();
  ASSERT_TRUE(dialog.IsOpen());
  int draws = pm->Board().DrawCountDeal, hints = pm->HintCount;
  for (int key : {'d', 'h', 'u', 'n'}) {
    engine->InjectKey(key);
    Frames(1);
  }
  EXPECT_EQ(pm->Board().DrawCountDeal, draws);
  EXPECT_EQ(pm->HintCount, hints);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  dialog.Answer(false);
  engine->InjectKey('d');
  Frames(1);
  EXPECT_EQ(pm->Board().DrawCountDeal, draws + 1);
}

// A draw still moving when a new game is confirmed leaves nothing held: the new game takes input.
TEST_F(SaveTimingFixture, ANewGameConfirmedDuringADrawTakesInput) {
  Arrange();
  Wait(1);
  pm->NewGameTrigger();
  Wait(1.5);
  pm->DrawCard();  // refused: the dialog holds the board
  dialog.Answer(true);
  RunUntil([&] { return PyramidManager::MovingCount() == 0 && pm->Board().LayoutCards.size() == 28; }, 4000);
  Wait(1);
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  int draws = pm->Board().DrawCountDeal;
  pm->DrawCard();
  EXPECT_EQ(pm->Board().DrawCountDeal, draws + 1);
}

}  // namespace
