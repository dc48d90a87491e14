// Playing a pyramid on a hand-laid board: picking and removing cards, the stock and waste, hints,
// the board buttons, multi-touch and drag.
#include "common/timing.h"
#include "services/service_ids.h"
#include "services/social_wrap.h"
#include "support/board_fixture.h"

namespace {

using Define::SoundEffect;

TEST_F(PlayFixture, KingGoesWithOneTapFromRowSevenStockAndWaste) {
  Arrange({"s_13", "d_13", "c_1"});
  TapCard("h_13");
  EXPECT_TRUE(Removed("h_13"));
  EXPECT_EQ(pm->Board().Score, 5);
  ASSERT_EQ(pm->Board().Historys.size(), 1u);
  EXPECT_EQ(pm->Board().Historys[0].Action, Define::Action::Remove);
  EXPECT_EQ(*pm->Board().Historys[0].BackupID1, "h_13");
  EXPECT_FALSE(pm->Board().Historys[0].BackupID2.has_value());
  Settle();
  // The stock's King: the next stock card comes up without a draw.
  TapCard("s_13");
  EXPECT_TRUE(Removed("s_13"));
  EXPECT_EQ(pm->Board().DeckOpenCardID, "d_13");
  Settle();
  EXPECT_FALSE(C("d_13")->IsBack());
  // The waste's King: draw it, then tap it on the waste.
  pm->DrawCard();
  Settle();
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "d_13");
  TapCard("d_13");
  EXPECT_TRUE(Removed("d_13"));
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  EXPECT_EQ(pm->Board().Score, 15);
}

// A picked card grows a little while it is held and goes back to its size when let go, each time.
TEST_F(PlayFixture, APickedCardGrowsWhileHeld) {
  Arrange();
  Card* c = C("s_12");
  auto scale = [&] { return c->gameObject->transform.localScale.x; };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    c->SelectAnimate(true);
    Wait(0.3);
    EXPECT_FLOAT_EQ(scale(), 1.06f);
    c->SelectAnimate(false);
    Wait(0.3);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
  }
}

TEST_F(PlayFixture, SelectingDeselectingAndPairing) {
  Arrange();
  int cancels = Played(SoundEffect::Cancel), selects = Played(SoundEffect::Select);
  TapCard("s_12");
  EXPECT_EQ(Selected(), "s_12");
  EXPECT_TRUE(C("s_12")->Part("CardSelectLine")->activeSelf());
  EXPECT_EQ(Played(SoundEffect::Select), selects + 1);
  TapCard("s_12");  // again: deselected with the cancel sound
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(C("s_12")->Part("CardSelectLine")->activeSelf());
  EXPECT_EQ(Played(SoundEffect::Cancel), cancels + 1);
  // The selected card is drawn above the board and restored afterwards.
  int before = C("s_12")->PartRenderer("CardImage")->sortingOrder;
  TapCard("s_12");
  EXPECT_GT(C("s_12")->PartRenderer("CardImage")->sortingOrder, 4000);
  TapCard("c_11");  // Queen then Jack: the selection moves
  EXPECT_EQ(Selected(), "c_11");
  EXPECT_EQ(C("s_12")->PartRenderer("CardImage")->sortingOrder, before);
  EXPECT_FALSE(Removed("s_12"));
  TapCard("s_12");
  TapCard("h_1");  // Queen then Ace: both go, the Ace (tapped last) first in the history
  EXPECT_TRUE(Removed("s_12"));
  EXPECT_TRUE(Removed("h_1"));
  EXPECT_EQ(Selected(), "");
  ASSERT_EQ(pm->Board().Historys.size(), 1u);
  EXPECT_EQ(*pm->Board().Historys[0].BackupID1, "h_1");
  EXPECT_EQ(*pm->Board().Historys[0].BackupID2, "s_12");
  EXPECT_EQ(pm->Board().Historys[0].Score, 5);
  EXPECT_EQ(pm->Board().Historys[0].GUID.size(), 32u);
  EXPECT_EQ(pm->Board().Historys[0].GUID.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(PlayFixture, ExposureNeedsBothCoveringCardsGone) {
  Arrange();
  EXPECT_FALSE(pm->IsCanSelect(C("s_6")));  // covered by s_12 and h_1
  TapCard("s_6");
  EXPECT_EQ(Selected(), "");
  pm->SelectCard(C("h_13"));  // King at 7_1 gone: d_7 (6_1) still has s_12 on it
  Settle();
  EXPECT_FALSE(pm->IsCanSelect(C("d_7")));
  pm->SelectCard(C("s_12"));
  pm->SelectCard(C("h_1"));
  Settle();
  EXPECT_TRUE(pm->IsCanSelect(C("d_7")));
  EXPECT_TRUE(pm->IsCanSelect(C("s_6")));
  EXPECT_FALSE(pm->IsCanSelect(C("h_6")));  // c_11 still covers it
  // Refused taps change nothing and make no sound.
  int sounds = Played(SoundEffect::Select) + Played(SoundEffect::Cancel);
  EXPECT_FALSE(pm->SelectCard(C("h_6")));
  EXPECT_FALSE(pm->SelectCard(C("c_1")));  // deep in the stock
  EXPECT_EQ(Played(SoundEffect::Select) + Played(SoundEffect::Cancel), sounds);
}

TEST_F(PlayFixture, StockTopPairsWithWasteTopAndWasteRevealsTheCardBeneath) {
  Arrange({"c_4", "d_1", "s_1", "d_4"});
  pm->DrawCard();  // waste: c_4; stock top d_1
  Settle();
  pm->DrawCard();  // waste: d_1 over c_4; stock top s_1
  Settle();
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "d_1");
  EXPECT_EQ(pm->Board().DeckOpenCardID, "s_1");
  // The waste's Ace with a pyramid Queen: the card beneath becomes the waste's top.
  pm->SelectCard(C("d_1"));
  pm->SelectCard(C("d_12"));
  EXPECT_TRUE(Removed("d_1"));
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "c_4");
  Settle();
  // Again with the next stock card drawn onto it.
  pm->DrawCard();
  Settle();
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "s_1");
  EXPECT_EQ(pm->Board().DeckOpenCardID, "d_4");
  pm->SelectCard(C("s_1"));
  pm->SelectCard(C("s_12"));
  Settle();
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "c_4");
  // Only a pair of the two open cards counts for that achievement.
  EXPECT_FALSE(Earned(ServiceIds::achievement_hardships));
}

TEST_F(PlayFixture, StockTopWithWasteTopMakeAPair) {
  Arrange({"c_2", "s_11"});
  pm->DrawCard();
  Settle();
  ASSERT_EQ(pm->Board().AltDeckOpenCardID, "c_2");
  ASSERT_EQ(pm->Board().DeckOpenCardID, "s_11");
  auto hint = pm->Board().SearchHintIds();
  // The pyramid's Queen-Ace pair comes first in the search; the open cards make a pair too.
  EXPECT_EQ(hint, (std::vector<std::string>{"h_13"}));
  TapCard("c_2");
  TapCard("s_11");
  EXPECT_TRUE(Removed("c_2"));
  EXPECT_TRUE(Removed("s_11"));
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  EXPECT_TRUE(Earned(ServiceIds::achievement_hardships));
}

TEST_F(PlayFixture, RowBonusAndClearingThePyramid) {
  // Row 7 emptied by its last two cards together scores its bonus once.
  Arrange();
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards)
    if (lc.YIndex == 7 && id != "s_12" && id != "h_1") lc.IsRemoved = true;
  pm->SelectCard(C("s_12"));
  pm->SelectCard(C("h_1"));
  EXPECT_EQ(pm->Board().Score, 55);
  EXPECT_EQ(pm->Board().Historys.back().Score, 55);
  Settle();
  // The last card of the pyramid (the apex) with stock and waste still full: the next deal follows.
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards)
    if (id != "s_10") lc.IsRemoved = true;
  BoardRig::Of(*pm).DeckOpenCardID = "d_3";
  BoardRig::Of(*pm).DeckCards.at("d_3").DeckIndex = 1;
  BoardRig::Of(*pm).LayoutCards["s_3"] =
      LayoutCard(0, 7, 8, Define::DisplaySurface::Front);  // not on the board
  BoardRig::Of(*pm).LayoutCards.at("s_3").IsRemoved = true;
  pm->SelectCard(C("d_3"));
  pm->SelectCard(C("s_10"));
  EXPECT_EQ(pm->Pyramids, 1);
  EXPECT_FALSE(pm->IsWillShowInterstitial);
  RunUntil(
      [&] {
        return pm->Board().Historys.empty() && pm->Board().LayoutCards.size() == 28 &&
               PyramidManager::MovingCount() == 0;
      },
      4000);
  EXPECT_EQ(pm->Board().DeckCards.size(), 24u);
  EXPECT_EQ(pm->Pyramids, 1);
  EXPECT_EQ(pm->pyramidsText->text, "1");
  // No undo and no hint in that deal: both pyramid bonuses came on top of the removals.
  EXPECT_EQ(pm->Board().Score, 55 + 1005 + 1000 + 500);
  for (const char* a : {ServiceIds::achievement_first_step, ServiceIds::achievement_first_pyramid,
                        ServiceIds::achievement_seize_the_day, ServiceIds::achievement_independence_day})
    EXPECT_TRUE(Earned(a)) << a;
}

TEST_F(PlayFixture, TwentyFourDrawsThenReDeck) {
  Arrange();
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
  }
  EXPECT_EQ(pm->Board().DeckOpenCardID, "");
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, pm->Board().DeckCards.At(23).first);
  EXPECT_EQ(pm->Board().DrawCountDeal, 24);
  EXPECT_EQ(pm->underDeckMark->sprite->name, "DeckRefresh_w");
  pm->DrawCard();  // re-deck
  EXPECT_EQ(pm->Board().Draws, 1);
  EXPECT_EQ(pm->Board().DeckOpenCardID, pm->Board().DeckCards.At(0).first);
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "");
  EXPECT_EQ(pm->Board().Historys.back().Action, Define::Action::ReDeck);
  Settle();
  EXPECT_EQ(pm->drawsText->text, "1 / 2");
  for (auto& [id, dc] : pm->Board().DeckCards) {
    EXPECT_FALSE(dc.IsTrashed);
    EXPECT_EQ(dc.Area, Define::CardArea::Deck);
    EXPECT_EQ(C(id)->IsBack(), id != pm->Board().DeckOpenCardID) << id;
    EXPECT_EQ(C(id)->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, dc.DeckIndex * -10);
  }
}

TEST_F(PlayFixture, DrawLooksUnavailableOnlyWhenItCanNeitherDrawNorReDeck) {
  Arrange();
  auto alpha = [&] {
    return eng::FindChild(pm->DrawButton.Get(), "Icon")->GetComponent<eng::Image>()->color.a;
  };
  auto labelAlpha = [&] {
    return eng::FindChild(pm->DrawButton.Get(), "Label")->GetComponent<eng::Text>()->color.a;
  };
  Frames(1);
  EXPECT_EQ(alpha(), 1.0f) << "a stock to draw from";
  BoardRig::Of(*pm).Draws = 1;
  BoardRig::Of(*pm).DeelRefresh = 0;  // no Deal button comes in: the Draw button stays
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
  }
  EXPECT_EQ(alpha(), 1.0f) << "the waste can still be turned over";
  pm->DrawCard();  // the re-deck
  Settle();
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
  }
  ASSERT_TRUE(pm->Board().DeckOpenCardID.empty());
  ASSERT_EQ(pm->Board().Draws, 0);
  EXPECT_LT(alpha(), 0.5f);
  EXPECT_LT(labelAlpha(), 0.5f);
  // An undo brings a card back to the stock, and the button its look.
  pm->Undo(false);
  Settle();
  EXPECT_EQ(alpha(), 1.0f);
  EXPECT_EQ(labelAlpha(), 1.0f);
}

TEST_F(PlayFixture, DealButtonWhenDrawingIsExhaustedAndEndButtonWhenNothingIsLeft) {
  Arrange();
  BoardRig::Of(*pm).Draws = 0;
  for (int i = 0; i < 24; ++i) {
    pm->DrawCard();
    Settle();
  }
  auto* deal = engine->scene().FindWithTag("DealButton");
  ASSERT_NE(deal, nullptr);
  EXPECT_TRUE(deal->activeSelf());
  EXPECT_EQ(deal->transform.position(), pm->DealButtonPosition);
  EXPECT_LT(pm->DrawButton->transform.position().y, 0);  // below the screen
  // A refused draw: the cancel sound, and the third in a row shows a hint.
  int cancels = Played(SoundEffect::Cancel);
  pm->DrawCard();
  pm->DrawCard();
  EXPECT_EQ(pm->HintCount, 0);
  pm->DrawCard();
  EXPECT_EQ(Played(SoundEffect::Cancel), cancels + 3);
  EXPECT_EQ(pm->HintCount, 1);
  EXPECT_EQ(pm->CantDrawCount, 0);
  EXPECT_EQ(std::count(Analytics::Events().begin(), Analytics::Events().end(), "CantDraw"), 3);
  // Dealing again keeps the score and gives a fresh pyramid; the Draw button comes back.
  int score = pm->Board().Score;
  pm->DealCard();
  EXPECT_EQ(pm->Board().DeelRefresh, 1);
  RunUntil(
      [&] {
        return pm->Board().Historys.empty() && pm->Board().Draws == 2 && PyramidManager::MovingCount() == 0 &&
               MySceneManager::ObjectMovingCount() == 0;
      },
      4000);
  EXPECT_FALSE(deal->activeSelf());
  EXPECT_EQ(pm->DrawButton->transform.position(), pm->DrawButtonPosition);
  EXPECT_EQ(pm->Board().Score, score);
  EXPECT_EQ(pm->deelRefreshText->text, "1 / 2");
  // No re-deal left, nothing to draw and no move: the End button slides in instead.
  ArrangeBoard(Order(
      {"s_10", "h_10", "c_10", "d_10", "s_9", "h_9", "c_9", "d_9", "s_8", "h_8", "c_8", "d_8", "s_7", "h_7",
       "c_7",  "d_7",  "s_6",  "h_6",  "c_6", "d_6", "s_5", "h_5", "c_5", "d_5", "s_4", "h_4", "c_4", "d_4"},
      {"s_2"}));
  BoardRig::Of(*pm).DeelRefresh = 0;
  BoardRig::Of(*pm).Draws = 0;
  for (auto& [id, dc] : BoardRig::Of(*pm).DeckCards)
    if (id != "s_2") dc.IsRemoved = true;
  pm->DrawCard();
  Settle();
  auto* end = engine->scene().FindWithTag("EndButton");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(end->activeSelf());
  EXPECT_EQ(end->transform.position(), pm->EndButtonPosition);
  EXPECT_EQ(pm->underDeckMark->sprite->name, "DeelRefresh_w_Donot");
}

TEST_F(PlayFixture, TheEndButtonFinishesTheGameAndANewOneStartsClean) {
  Arrange();
  BoardRig::Of(*pm).Score = 120;
  BoardRig::Of(*pm).UndoCountDeal = 2;
  BoardRig::Of(*pm).DrawCountDeal = 3;
  pm->End();
  RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Result; });
  EXPECT_FALSE(pm->IsCanStart);
  ASSERT_NE(engine->scene().Find("ResultCanvas(Clone)"), nullptr);
  EXPECT_EQ(pm->UndoCount, 2);
  EXPECT_EQ(pm->DrawCount, 3);
  // The finished game is written as finished at once: the next start deals anew.
  std::shared_ptr<SaveData> onDisk;
  SaveManager::Load(onDisk, Define::SaveDiv::State);
  ASSERT_TRUE(onDisk);
  EXPECT_FALSE(onDisk->IsPlaying);
  Settle();
  Press("ResultNewGameButton");
  RunUntil(
      [&] {
        return pm->IsCanStart && pm->Board().Historys.empty() && PyramidManager::MovingCount() == 0 &&
               pm->Board().LayoutCards.size() == 28 && !pm->Board().LayoutCards.At(0).second.IsRemoved;
      },
      4000);
  Settle();
  EXPECT_EQ(engine->scene().Find("ResultCanvas(Clone)"), nullptr);
  EXPECT_EQ(pm->Board().Score, 0);
  EXPECT_EQ(pm->UndoCount, 0);
  EXPECT_EQ(pm->DrawCount, 0);
  EXPECT_TRUE(pm->IsWillShowInterstitial);  // before 180 s the interstitial flag stays set
  EXPECT_EQ(UIController::GetSceneDiv(), Define::UIScene::Board);
  EXPECT_NE(std::find(Analytics::Events().begin(), Analytics::Events().end(), "ResultNewGame"),
            Analytics::Events().end());
  RunUntil([&] { return pm->SaveQue == 0; });
  SaveManager::Load(onDisk, Define::SaveDiv::State);
  EXPECT_TRUE(onDisk->IsPlaying);
}

TEST_F(PlayFixture, HintSearchOrderAndButtonFallbacks) {
  Arrange();
  pm->Hint();
  ASSERT_EQ(pm->HintTargets.size(), 1u);  // the King at 7_1 comes first
  EXPECT_EQ(pm->HintTargets[0].Get(), C("h_13")->Part("CardLine"));
  EXPECT_TRUE(C("h_13")->PartRenderer("CardLine")->enabled);
  EXPECT_TRUE(pm->IsUseHintInCombo);
  EXPECT_EQ(pm->HintCount, 1);
  EXPECT_EQ(pm->Board().HintCountDeal, 1);
  // A King after a pair in the search order: the pair wins.
  std::vector<std::string> p = kPyramid;
  std::swap(p[21], p[27]);  // King to 7_7, c_5 to 7_1
  ArrangeBoard(Order(p));
  EXPECT_EQ(pm->Board().SearchHintIds(), (std::vector<std::string>{"s_12", "h_1"}));
  pm->Hint();
  EXPECT_EQ(pm->HintTargets.size(), 2u);
  // Tapping a card takes the marks away.
  TapCard("c_11");
  EXPECT_FALSE(C("s_12")->PartRenderer("CardLine")->enabled);
  EXPECT_TRUE(pm->HintTargets.empty());
  // No move at all: the Draw button is outlined.
  for (auto& [id, lc] : BoardRig::Of(*pm).LayoutCards)
    lc.IsRemoved = lc.YIndex == 7 && id != "c_5" && id != "h_5";
  BoardRig::Of(*pm).DeckOpenCardID = "s_2";
  pm->CancelSelected();
  pm->Hint();
  ASSERT_EQ(pm->HintTargets.size(), 1u);
  EXPECT_EQ(pm->HintTargets[0].Get(), pm->DrawButton->transform.Find("ButtonLine")->gameObject());
  // Busy: nothing, and not counted.
  int count = pm->HintCount;
  PyramidManager::MovingCount() = 1;
  pm->Hint();
  PyramidManager::MovingCount() = 0;
  EXPECT_EQ(pm->HintCount, count);
  // The Deal or End button showing takes the outline.
  pm->EndButton->SetActive(true);
  pm->Hint();
  EXPECT_EQ(pm->HintTargets[0].Get(), pm->EndButton->transform.Find("ButtonLine")->gameObject());
  pm->EndButton->SetActive(false);
  pm->DealButton->SetActive(true);
  pm->Hint();
  EXPECT_EQ(pm->HintTargets[0].Get(), pm->DealButton->transform.Find("ButtonLine")->gameObject());
}

TEST_F(PlayFixture, ButtonPressProtocolAndGuards) {
  Arrange();
  // Released off the button: nothing, and the lock is free again.
  engine->InjectTouch(0, eng::TouchPhase::Began, ButtonPoint("DrawButton"));
  Frames(1);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::Draw);
  engine->InjectTouch(0, eng::TouchPhase::Moved, {540, 1000});
  Frames(1);
  engine->InjectTouch(0, eng::TouchPhase::Ended, {540, 1000});
  Frames(1);
  EXPECT_EQ(pm->Board().DrawCountDeal, 0);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  Press("DrawButton");
  EXPECT_EQ(pm->Board().DrawCountDeal, 1);
  Settle();
  // Refused while a card is dragged and on another screen.
  Card::IsCommonDragging() = true;
  Press("DrawButton");
  Card::IsCommonDragging() = false;
  UIController::SetSceneDiv(Define::UIScene::Result);
  Press("HintButton");
  Press("DrawButton");
  UIController::SetSceneDiv(Define::UIScene::Board);
  EXPECT_EQ(pm->Board().DrawCountDeal, 1);
  EXPECT_EQ(pm->HintCount, 0);
  Press("HintButton");
  EXPECT_EQ(pm->HintCount, 1);
  // Keys go through the same guards.
  engine->InjectKey('d');
  Frames(1);
  EXPECT_EQ(pm->Board().DrawCountDeal, 2);
  Settle();
  engine->InjectKey('h');
  Frames(1);
  EXPECT_EQ(pm->HintCount, 2);
}

TEST_F(PlayFixture, TwoFingersInOneFrameAndAThirdVoidsTheFrame) {
  Arrange();
  engine->InjectTouch(0, eng::TouchPhase::Began, CardPoint("s_12"));
  engine->InjectTouch(1, eng::TouchPhase::Began, CardPoint("h_1"));
  Frames(1);
  EXPECT_TRUE(Removed("s_12"));
  EXPECT_TRUE(Removed("h_1"));
  EXPECT_EQ(*pm->Board().Historys.back().BackupID1, "h_1");  // finger 0 first, finger 1 completes the pair
  engine->InjectTouch(0, eng::TouchPhase::Ended, CardPoint("s_12"));
  engine->InjectTouch(1, eng::TouchPhase::Ended, CardPoint("h_1"));
  Frames(1);
  Settle();
  engine->InjectTouch(0, eng::TouchPhase::Began, CardPoint("d_12"));
  engine->InjectTouch(1, eng::TouchPhase::Began, CardPoint("h_13"));
  engine->InjectTouch(2, eng::TouchPhase::Began, {540, 1000});
  Frames(1);
  EXPECT_FALSE(Removed("h_13"));
  EXPECT_EQ(Selected(), "");
  // A finger that stays down delivers nothing more.
  engine->InjectTouch(2, eng::TouchPhase::Ended, {540, 1000});
  engine->InjectTouch(1, eng::TouchPhase::Ended, CardPoint("h_13"));
  Frames(3);
  EXPECT_FALSE(Removed("h_13"));
}

TEST_F(PlayFixture, AResizeLaysTheBoardOutAgainOnceStill) {
  Arrange();
  pm->DrawCard();
  Settle();
  pm->SelectCard(C("h_13"));
  std::string waste = pm->Board().AltDeckOpenCardID;
  struct Size {
    int w, h;
  } sizes[] = {{1440, 1920}, {1080, 2520}, {240, 320}, {3000, 400}, {1080, 1920}};
  for (auto sz : sizes) {
    SCOPED_TRACE(testing::Message() << sz.w << "x" << sz.h);
    engine->SetScreenSize(sz.w, sz.h);
    Settle();
    Frames(2);
    eng::Vec2 p = pm->CardLocationInfo.at("LAYOUT_7_2");
    EXPECT_NEAR(C("s_12")->gameObject->transform.position().x, p.x, 1e-4);
    EXPECT_NEAR(C("s_12")->gameObject->transform.position().y, p.y, 1e-4);
    EXPECT_NEAR(C(waste)->gameObject->transform.position().x, pm->CardLocationInfo.at("ALTDECK").x, 1e-4);
    EXPECT_NEAR(C(pm->Board().DeckOpenCardID)->gameObject->transform.position().x,
                pm->CardLocationInfo.at("DECK").x, 1e-4);
    EXPECT_FLOAT_EQ(C("h_13")->gameObject->transform.position().y, -7);  // removed cards stay below
    EXPECT_NEAR(C("s_12")->PartRenderer("CardImage")->sprite->size.x, pm->CardSize.x, 1e-6);
    EXPECT_EQ(pm->DrawButton->transform.position(), pm->DrawButtonPosition);
    // Still playable: the hinted pair is taken by touch at the new size.
    auto hint = pm->Board().SearchHintIds();
    ASSERT_FALSE(hint.empty());
  }
  Frames(1);
  TapCard("s_12");
  TapCard("h_1");
  EXPECT_TRUE(Removed("h_1"));
}

class DragFixture : public PlayFixture {
 protected:
  // Presses `from`, moves the finger to `to` in steps, and releases it there.
  void DragTo(const std::string& from, eng::Vec2 to) {
    eng::Vec2 a = CardPoint(from);
    engine->InjectTouch(0, eng::TouchPhase::Began, a);
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      engine->InjectTouch(0, eng::TouchPhase::Moved, a + (to - a) * (i / 8.0f));
      Frames(1);
    }
    engine->InjectTouch(0, eng::TouchPhase::Ended, to);
    Frames(1);
  }
};

TEST_F(DragFixture, DropOnAPartnerRemovesBoth) {
  Arrange();
  eng::Vec2 target = CardPoint("h_1");
  eng::Vec2 a = CardPoint("s_12");
  engine->InjectTouch(0, eng::TouchPhase::Began, a);
  Frames(1);
  for (int i = 1; i <= 8; ++i) {
    engine->InjectTouch(0, eng::TouchPhase::Moved, a + (target - a) * (i / 8.0f));
    Frames(1);
  }
  EXPECT_TRUE(Card::IsCommonDragging());
  EXPECT_EQ(C("s_12")->OtherSelectCardOnDrag, C("h_1"));
  EXPECT_TRUE(C("h_1")->Part("CardSelectLine")->activeSelf());
  engine->InjectTouch(0, eng::TouchPhase::Ended, target);
  Frames(2);
  EXPECT_TRUE(Removed("s_12"));
  EXPECT_TRUE(Removed("h_1"));
  EXPECT_EQ(*pm->Board().Historys.back().BackupID1, "h_1");  // the partner completes the pair
  EXPECT_FALSE(Card::IsCommonDragging());
}

TEST_F(DragFixture, DropElsewhereCarriesTheCardBackAndDeselects) {
  Arrange();
  eng::Vec3 home = C("s_12")->gameObject->transform.position();
  int cancels = Played(SoundEffect::Cancel);
  DragTo("s_12", {540, 1500});  // empty table above the pyramid
  EXPECT_GT(PyramidManager::MovingCount(), 0);
  Settle();
  EXPECT_EQ(C("s_12")->gameObject->transform.position(), home);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(Played(SoundEffect::Cancel), cancels + 1);
  EXPECT_FALSE(Removed("s_12"));
  EXPECT_FALSE(Card::IsCommonDragging());
  // A drop on a card that does not make 13 carries back too.
  DragTo("s_12", CardPoint("c_5"));
  Settle();
  EXPECT_EQ(C("s_12")->gameObject->transform.position(), home);
  EXPECT_FALSE(Removed("c_5"));
}

TEST_F(DragFixture, DragInsideTheCardLeavesItInPlaceAndSelected) {
  Arrange();
  eng::Vec3 home = C("s_12")->gameObject->transform.position();
  eng::Vec2 p = CardPoint("s_12");
  DragTo("s_12", {p.x + 12, p.y - 10});
  Settle();
  EXPECT_EQ(C("s_12")->gameObject->transform.position(), home);
  EXPECT_EQ(Selected(), "s_12");
  // A card that may not be picked cannot be dragged; nor can the selected card once pressed again.
  eng::Vec3 covered = C("s_6")->gameObject->transform.position();
  DragTo("s_6", {540, 1500});
  Settle();
  EXPECT_EQ(C("s_6")->gameObject->transform.position(), covered);
  DragTo("s_12", {540, 1500});  // pressing the selected card deselects it: no drag
  Settle();
  EXPECT_EQ(C("s_12")->gameObject->transform.position(), home);
  EXPECT_EQ(Selected(), "");
}

}  // namespace

// A stopped sequence gives back every count it holds: input is taken again and the frame rate falls
// back to rest.
TEST_F(PlayFixture, StoppedSequencesReleaseTheirCounters) {
  ASSERT_EQ(PyramidManager::MovingCount(), 0);
  ASSERT_EQ(MySceneManager::ObjectMovingCount(), 0);
  // The end of a game, stopped while it waits for a banner to go before the game-over step.
  eng::GameObject* banner = engine->scene().Create("Banner");
  banner->tag = "Animate";
  auto end = eng::StartSequence(pm->EndCroutine());
  Frames(2);
  EXPECT_GT(PyramidManager::MovingCount(), 0);
  end.Stop();
  Frames(1);
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  engine->scene().Destroy(banner);
  Frames(2);
  EXPECT_EQ(engine->scene().Find("ResultCanvas(Clone)"), nullptr);
  // A card's slide and the draw that holds input meanwhile, stopped half-way.
  Card* c = C(pm->Board().DeckOpenCardID);
  auto slide = eng::StartSequence(
      pm->MoveObject(c->gameObject, pm->Location("ALTDECK", 0), Timing::kMove, 0, true, true, 0, nullptr));
  auto draw = eng::StartSequence(pm->DrawMove(c->ID));
  Frames(3);
  EXPECT_GT(MySceneManager::ObjectMovingCount(), 0);
  EXPECT_EQ(eng::Application::targetFrameRate(), Define::TargetMaxFPS);
  EXPECT_GT(PyramidManager::MovingCount(), 0);
  slide.Stop();
  draw.Stop();
  // The draw's own slide runs out by itself.
  Frames(30);
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
  EXPECT_EQ(eng::Application::targetFrameRate(), Define::TargetLowFPS);
  // A counter pop stopped half-way leaves the text at its own size, and the next pop runs in full.
  eng::Text* score = pm->scoreText;
  ASSERT_NE(score, nullptr);
  int size = score->fontSize;
  auto pop = eng::StartSequence(pm->TextSetAnimate(score, "7"));
  Frames(2);
  pop.Stop();
  EXPECT_EQ(score->fontSize, size);
  EXPECT_TRUE(PyramidManager::fontSizeBackups().empty());
  eng::StartSequence(pm->TextSetAnimate(score, "8"));
  EXPECT_EQ(score->fontSize, size * 2 - 1);
  // The game-over step stopped while its result panel slides in.
  Settle();
  auto over = eng::StartSequence(pm->GameOver());
  RunUntil([&] { return engine->scene().Find("ResultCanvas(Clone)") != nullptr; });
  Frames(2);
  EXPECT_GT(PyramidManager::MovingCount(), 0);
  EXPECT_GT(MySceneManager::ObjectMovingCount(), 0);
  over.Stop();
  Frames(1);
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
}
