// Undo of single moves and of a whole deal: the records and the cards both go back.
#include <cstdio>

#include "support/board_fixture.h"

namespace {

using Define::SoundEffect;

class UndoFixture : public PlayFixture {
 protected:
  void Pair(const char* a, const char* b) {
    pm->SelectCard(C(a));
    pm->SelectCard(C(b));
  }
};

TEST_F(UndoFixture, UndoOfStockRemovalDrawAndReDeck) {
  Arrange({"c_2", "s_11", "d_2"});
  // The stock's second card cannot be reached before a draw.
  Pair("c_2", "s_11");
  EXPECT_FALSE(Removed("s_11"));
  pm->CancelSelected();
  pm->DrawCard();  // waste c_2, stock top s_11
  Settle();
  EXPECT_EQ(pm->Board().DrawCountDeal, 1);
  // A removal that used the stock's open card: undone, the card comes back as the open card and the
  // one that came up goes face down again.
  Pair("s_11", "c_2");
  Settle();
  EXPECT_EQ(pm->Board().DeckOpenCardID, "d_2");
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  RunUntil([&] {
    return engine->scene().FindGameObjectsWithTag("Animate").empty() && pm->Board().ComboCount == 0;
  });
  pm->Undo(false);
  Settle();
  EXPECT_EQ(pm->Board().DeckOpenCardID, "s_11");
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "c_2");
  EXPECT_TRUE(C("d_2")->IsBack());
  EXPECT_FALSE(C("s_11")->IsBack());
  EXPECT_FALSE(Removed("s_11"));
  EXPECT_FALSE(Removed("c_2"));
  // The draw: back on the stock, the draw count falls and the re-decks left stay.
  pm->Undo(false);
  Settle();
  EXPECT_EQ(pm->Board().DrawCountDeal, 0);
  EXPECT_EQ(pm->Board().Draws, 2);
  EXPECT_EQ(pm->Board().DeckOpenCardID, "c_2");
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  EXPECT_FALSE(pm->Board().DeckCards.at("c_2").IsTrashed);
  eng::Vec2 deck = pm->CardLocationInfo.at("DECK");
  EXPECT_FLOAT_EQ(C("c_2")->gameObject->transform.position().x, deck.x);
  EXPECT_TRUE(C("s_11")->IsBack());
  // A re-deck: every card goes back to the waste face up and one re-deck is given back.
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
  }
  pm->DrawCard();
  Settle();
  EXPECT_EQ(pm->Board().Draws, 1);
  pm->Undo(false);
  Settle();
  EXPECT_EQ(pm->Board().Draws, 2);
  EXPECT_EQ(pm->drawsText->text, "2 / 2");
  EXPECT_EQ(pm->Board().DeckOpenCardID, "");
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, pm->Board().DeckCards.At(23).first);
  for (auto& [id, dc] : pm->Board().DeckCards) {
    EXPECT_TRUE(dc.IsTrashed) << id;
    EXPECT_FALSE(C(id)->IsBack()) << id;
  }
}

TEST_F(UndoFixture, AllUndoTakesBackTheDealWithOneSoundAndOneSave) {
  Arrange();
  pm->DrawCard();
  Settle();
  pm->DrawCard();
  Settle();
  pm->SelectCard(C("h_13"));
  Settle();
  RunUntil([&] {
    return pm->Board().ComboCount == 0 && engine->scene().FindGameObjectsWithTag("Animate").empty();
  });
  Wait(1);
  ASSERT_EQ(pm->Board().Historys.size(), 3u);
  int redecks = Played(SoundEffect::ReDeck), cancels = Played(SoundEffect::Cancel), writes = pm->StateWrites;
  pm->AllUndo();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], "Undo all?");
  dialog.Answer(true);
  Settle();
  Wait(1);
  EXPECT_TRUE(pm->Board().Historys.empty());
  EXPECT_EQ(pm->Board().UndoCountDeal, 3);
  EXPECT_EQ(pm->Board().Score, 0);
  EXPECT_EQ(pm->Board().DrawCountDeal, 0);
  EXPECT_EQ(pm->Board().DeckOpenCardID, pm->Board().DeckCards.At(0).first);
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  EXPECT_FALSE(Removed("h_13"));
  EXPECT_EQ(Played(SoundEffect::ReDeck), redecks + 1);
  EXPECT_EQ(Played(SoundEffect::Cancel), cancels);
  EXPECT_EQ(pm->StateWrites, writes + 1);
  // Refused while busy, and cancelling the dialog changes nothing.
  pm->DrawCard();
  Settle();
  Wait(1.1);
  pm->AllUndo();
  dialog.Answer(false);
  Wait(0.5);
  EXPECT_EQ(pm->Board().Historys.size(), 1u);
}

// Where every card rests and which face it shows, with the score and the counters, to compare a board
// redone with the board its moves first made.
std::string Look(PyramidManager* pm) {
  const BoardState& b = pm->Board();
  std::string s = std::to_string(b.Score) + "|" + std::to_string(b.Draws) + "|" +
                  std::to_string(b.DrawCountDeal) + "|" + std::to_string(b.Historys.size()) + "|" +
                  b.DeckOpenCardID + "|" + b.AltDeckOpenCardID + "|" + pm->scoreText->text + "|" +
                  pm->drawsText->text + "|";
  for (auto& [id, c] : pm->Cards) {
    bool removed = false;
    if (auto* l = b.LayoutCards.Find(id)) removed = l->IsRemoved;
    if (auto* d = b.DeckCards.Find(id)) removed = d->IsRemoved;
    s += id + (c->IsBack() ? "b" : "f");
    if (removed) {
      s += "x ";  // fallen off the board: where it lies does not matter
      continue;
    }
    eng::Vec3 p = c->gameObject->transform.position();
    char xy[48];
    std::snprintf(xy, sizeof xy, "@%.2f,%.2f ", p.x, p.y);
    s += xy;
  }
  return s;
}

class RedoFixture : public UndoFixture {
 protected:
  void Rest() {
    Settle();
    RunUntil([&] {
      return pm->Board().ComboCount == 0 && engine->scene().FindGameObjectsWithTag("Animate").empty();
    });
    Wait(1);
  }
  bool RedoShown() { return pm->redoButton->GetComponent<eng::Button>()->interactable; }
};

// Undo then redo, one step at a time, gives back each board as the moves made it; a new move ends
// what could be redone.
TEST_F(RedoFixture, RedoAfterUndoPutsEachMoveBackAndANewMoveClearsIt) {
  Arrange({"c_2", "s_11", "d_2"});
  std::vector<std::string> made{Look(pm)};
  pm->DrawCard();  // c_2 to the waste, s_11 open
  Rest();
  made.push_back(Look(pm));
  pm->SelectCard(C("h_13"));  // a King from the pyramid
  Rest();
  made.push_back(Look(pm));
  Pair("s_11", "c_2");  // the stock's top with the waste's
  Rest();
  made.push_back(Look(pm));
  EXPECT_FALSE(RedoShown());
  EXPECT_FALSE(pm->Redo()) << "nothing undone";

  for (size_t i = made.size() - 1; i-- > 0;) {
    pm->Undo(false);
    Rest();
    EXPECT_EQ(Look(pm), made[i]) << "undone to " << i;
    EXPECT_TRUE(RedoShown());
  }
  const int undos = pm->Board().UndoCountDeal;
  int writes = pm->StateWrites;
  for (size_t i = 1; i < made.size(); ++i) {
    ASSERT_TRUE(pm->Redo()) << i;
    if (i == 1) {  // the draw holds input while its card slides, as a draw does
      Frames(1);
      EXPECT_FALSE(pm->Redo()) << "refused while the cards move";
    }
    Rest();
    EXPECT_EQ(Look(pm), made[i]) << "redone to " << i;
  }
  EXPECT_GT(pm->StateWrites, writes) << "each redo is saved";
  EXPECT_EQ(pm->Board().UndoCountDeal, undos);
  EXPECT_FALSE(RedoShown());
  EXPECT_FALSE(pm->Redo());

  // Undo twice, make a new move: nothing is left to redo.
  pm->Undo(false);
  Rest();
  pm->Undo(false);
  Rest();
  EXPECT_EQ(pm->RedoCount(), 2u);
  pm->DrawCard();
  Rest();
  EXPECT_EQ(pm->RedoCount(), 0u);
  EXPECT_FALSE(RedoShown());
  EXPECT_FALSE(pm->Redo());
}

// Undo All is redone step by step, a re-deck and the draws before it included.
TEST_F(RedoFixture, UndoAllIsRedoneStepByStepAcrossAReDeck) {
  Arrange();
  std::vector<std::string> made{Look(pm)};
  pm->SelectCard(C("h_13"));
  Rest();
  made.push_back(Look(pm));
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
    made.push_back(Look(pm));
  }
  pm->DrawCard();  // the re-deck
  Rest();
  EXPECT_EQ(pm->Board().Draws, Define::MaxDraws - 1);
  made.push_back(Look(pm));
  pm->AllUndo();
  dialog.Answer(true);
  Rest();
  EXPECT_EQ(Look(pm), made.front());
  EXPECT_EQ(pm->RedoCount(), made.size() - 1);
  for (size_t i = 1; i < made.size(); ++i) {
    ASSERT_TRUE(pm->Redo()) << i;
    Settle();
    if (i + 1 == made.size()) Rest();
    EXPECT_EQ(Look(pm), made[i]) << "redone to " << i;
  }
  EXPECT_EQ(pm->drawsText->text, "1 / 2");
  for (auto& [id, dc] : pm->Board().DeckCards)
    EXPECT_EQ(C(id)->IsBack(), id != pm->Board().DeckOpenCardID) << id;
}

// A chain of removals locks redo as it locks undo; a new deal starts with nothing to redo.
TEST_F(RedoFixture, RedoWaitsForAChainAndANewDealForgetsIt) {
  Arrange();
  pm->DrawCard();
  Rest();
  pm->Undo(false);
  Rest();
  ASSERT_TRUE(RedoShown());
  pm->SelectCard(C("h_13"));  // a new move: forgets the draw
  EXPECT_EQ(pm->RedoCount(), 0u);
  Rest();
  pm->Undo(false);
  Rest();
  ASSERT_EQ(pm->RedoCount(), 1u);
  BoardRig::Of(*pm).ComboCount = 2;  // a chain running
  EXPECT_FALSE(pm->CanRedo());
  EXPECT_FALSE(pm->Redo());
  BoardRig::Of(*pm).ComboCount = 0;
  pm->NewGameTrigger();
  dialog.Answer(true);
  Rest();
  EXPECT_EQ(pm->RedoCount(), 0u);
}

// The game counts its moves through undo and redo, and its time only while the board is shown and the
// window has focus; a new game starts both again.
TEST_F(RedoFixture, MovesAndTimeThroughUndoRedoFocusAndANewGame) {
  Arrange();
  const int moves = pm->Moves;
  pm->DrawCard();
  Rest();
  pm->SelectCard(C("h_13"));
  Rest();
  EXPECT_EQ(pm->Moves, moves + 2);
  pm->Undo(false);
  Rest();
  EXPECT_EQ(pm->Moves, moves + 1);
  pm->Redo();
  Rest();
  EXPECT_EQ(pm->Moves, moves + 2);
  pm->AllUndo();
  dialog.Answer(true);
  Rest();
  EXPECT_EQ(pm->Moves, moves);
  pm->Redo();
  Rest();
  EXPECT_EQ(pm->Moves, moves + 1);

  double t = pm->ElapsedSeconds;
  Wait(2);
  EXPECT_NEAR(pm->ElapsedSeconds, t + 2, 0.15);
  engine->InjectFocus(false);
  Frames(1);
  t = pm->ElapsedSeconds;
  Wait(3);
  EXPECT_NEAR(pm->ElapsedSeconds, t, 0.11) << "stopped while the window is away";
  engine->InjectFocus(true);
  Frames(1);
  t = pm->ElapsedSeconds;
  Wait(1);
  EXPECT_NEAR(pm->ElapsedSeconds, t + 1, 0.15);
  // A board at rest: the frame loop sleeps a second and more between frames, and each is counted whole.
  t = pm->ElapsedSeconds;
  clock_->step = 1'300'000'000;
  Frames(3);
  clock_->step = 22'222'222;
  EXPECT_NEAR(pm->ElapsedSeconds, t + 3.9, 0.01);
  // A frame two hours after the last, the window never said to be away: a stopped page, not play.
  t = pm->ElapsedSeconds;
  clock_->ns += 7200'000'000'000;
  Frames(1);
  EXPECT_LE(pm->ElapsedSeconds, t + 60.1);

  pm->NewGameTrigger();
  dialog.Answer(true);
  Rest();
  EXPECT_EQ(pm->Moves, 0);
  EXPECT_LT(pm->ElapsedSeconds, 6) << "a new game starts its clock again";
}

}  // namespace
