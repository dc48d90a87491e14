// Undo of single moves and of a whole deal: the records and the cards both go back.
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

}  // namespace
