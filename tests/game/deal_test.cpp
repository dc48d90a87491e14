// Game start, the deal and the game manager's per-frame rules on a real board scene.
#include <algorithm>
#include <set>

#include "rules/board_geometry.h"
#include "rules/shuffle.h"
#include "support/board_fixture.h"

namespace {

using Define::CardMark;

TEST_F(BoardFixture, MakeCardsOrderAndDummyCard) {
  Build();
  Frames(1);  // Start: positions, cards, dummy card
  ASSERT_EQ(pm->Cards.size(), 52u);
  EXPECT_EQ(pm->Cards.At(0).first, "s_1");
  EXPECT_EQ(pm->Cards.At(1).first, "h_1");
  EXPECT_EQ(pm->Cards.At(3).first, "d_1");
  EXPECT_EQ(pm->Cards.At(4).first, "s_2");
  EXPECT_EQ(pm->Cards.At(51).first, "d_13");
  Card* c = pm->Cards.at("h_12");
  EXPECT_EQ(c->Number, 12);
  EXPECT_EQ(c->Mark, CardMark::Hart);
  EXPECT_EQ(c->gameObject->name, "h_12");
  EXPECT_EQ(c->PartRenderer("CardImage")->sprite->name, "h_12");
  EXPECT_NEAR(c->collider()->size.x, pm->CardSize.x, 1e-6);
  eng::GameObject* dummy = engine->scene().Find("DummyCard");
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(
      dummy->transform.Find("CardImage")->gameObject()->GetComponent<eng::SpriteRenderer>()->sortingOrder,
      3999);
  EXPECT_FLOAT_EQ(dummy->transform.position().z, -1);
  size_t before = engine->scene().objects().size();
  pm->SetDummyCard();
  EXPECT_EQ(engine->scene().objects().size(), before);
  // The dummy stands until the deal, which destroys it.
  StartAndDeal();
  EXPECT_EQ(engine->scene().Find("DummyCard"), nullptr);
}

TEST_F(BoardFixture, DealAssignsShuffleOrderToPyramidThenStock) {
  Build();
  SeedShuffleRandom(7);
  StartAndDeal();
  ASSERT_EQ(pm->Board().LayoutCards.size(), 28u);
  ASSERT_EQ(pm->Board().DeckCards.size(), 24u);
  std::vector<int> keys;
  std::set<std::string> ids;
  int i = 0;
  for (auto& [id, lc] : pm->Board().LayoutCards) {
    keys.push_back(lc.Sort);
    ids.insert(id);
    // Apex first, each row from the left.
    int row = 1, pos = i;
    while (pos >= row) pos -= row++;
    EXPECT_EQ(lc.YIndex, row);
    EXPECT_EQ(lc.XIndex, pos + 1);
    EXPECT_FALSE(lc.IsRemoved);
    EXPECT_EQ(lc.Area, Define::CardArea::Layout);
    ++i;
  }
  int j = 1;
  for (auto& [id, dc] : pm->Board().DeckCards) {
    keys.push_back(dc.Sort);
    ids.insert(id);
    EXPECT_EQ(dc.DeckIndex, j++);
    EXPECT_FALSE(dc.IsTrashed);
  }
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_EQ(std::set<int>(keys.begin(), keys.end()).size(), 52u);
  EXPECT_EQ(ids.size(), 52u);
  // The 29th card is the stock's open card, face up; the rest of the stock is face down.
  EXPECT_EQ(pm->Board().DeckOpenCardID, pm->Board().DeckCards.At(0).first);
  EXPECT_TRUE(pm->Board().AltDeckOpenCardID.empty());
  EXPECT_FALSE(pm->Cards.at(pm->Board().DeckOpenCardID)->IsBack());
  EXPECT_TRUE(pm->Cards.at(pm->Board().DeckCards.At(1).first)->IsBack());
  for (auto& [id, lc] : pm->Board().LayoutCards) {
    Card* c = pm->Cards.at(id);
    EXPECT_FALSE(c->IsBack()) << id;
    eng::Vec2 p = pm->CardLocationInfo.at(LayoutKey(lc.YIndex, lc.XIndex));
    EXPECT_NEAR(c->gameObject->transform.position().x, p.x, 1e-5);
    EXPECT_NEAR(c->gameObject->transform.position().y, p.y, 1e-5);
    EXPECT_EQ(c->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder,
              lc.YIndex * 100 + lc.XIndex * 10);
  }
  for (auto& [id, dc] : pm->Board().DeckCards) {
    Card* c = pm->Cards.at(id);
    EXPECT_NEAR(c->gameObject->transform.position().z, dc.DeckIndex * 0.001f, 1e-6);
    EXPECT_EQ(c->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, dc.DeckIndex * -10);
  }
  EXPECT_EQ(pm->Board().Draws, 2);
  EXPECT_EQ(pm->Board().DeelRefresh, 2);
  EXPECT_EQ(pm->drawsText->text, "2 / 2");
  EXPECT_EQ(pm->deelRefreshText->text, "2 / 2");
  EXPECT_EQ(pm->scoreText->text, "0");
  EXPECT_EQ(pm->ScoreGUID.size(), 32u);
}

TEST(Shuffle, KeysDistinctAndDealsIndependent) {
  std::vector<std::string> ids;
  for (int i = 0; i < 52; ++i) ids.push_back(std::to_string(i));
  std::mt19937 rng(1);
  auto a = Shuffle::Keys(ids, rng);
  auto b = Shuffle::Keys(ids, rng);
  std::set<int> ka, kb;
  for (auto& [k, id] : a) {
    EXPECT_GE(k, 0);
    EXPECT_LE(k, 9999);
    ka.insert(k);
  }
  for (auto& [k, id] : b) kb.insert(k);
  EXPECT_EQ(ka.size(), 52u);
  EXPECT_EQ(kb.size(), 52u);
  std::vector<std::string> oa, ob;
  for (auto& p : a) oa.push_back(p.second);
  for (auto& p : b) ob.push_back(p.second);
  EXPECT_NE(oa, ob);
  // A generator that repeats itself must still give distinct keys.
  std::mt19937 same(5);
  std::vector<std::string> many(2000, "x");
  auto c = Shuffle::Keys(many, same);
  std::set<int> kc;
  for (auto& p : c) kc.insert(p.first);
  EXPECT_EQ(kc.size(), 2000u);
}

TEST_F(BoardFixture, GameStartWaitsForSettingsAndGoAhead) {
  Build();
  Frames(20);
  EXPECT_TRUE(pm->IsStartEnd);
  EXPECT_TRUE(pm->Board().LayoutCards.empty());
  LoadSettings();
  Frames(20);
  EXPECT_TRUE(pm->Board().LayoutCards.empty());  // no go-ahead yet
  pm->IsCanStart = true;
  RunUntil([&] { return pm->Board().LayoutCards.size() == 28; });
}

// Left-handed: the stock, the waste, the counters under them swap sides; the Draw button stays between.
TEST_F(BoardFixture, LeftHandedLayoutMirrorsTheStockAndTheWaste) {
  Build();
  auto s = std::make_shared<SettingState>();
  s->RightLeftLayoutType = 1;
  menu->OnMemorySettingState = s;
  pm->IsCanStart = true;
  UIController::SetSceneDiv(Define::UIScene::Board);
  RunUntil([&] { return pm->Board().DeckCards.size() == 24 && PyramidManager::MovingCount() == 0; });
  eng::Vec2 deck = pm->CardLocationInfo.at("DECK"), alt = pm->CardLocationInfo.at("ALTDECK");
  EXPECT_GT(deck.x, alt.x);
  EXPECT_NEAR(deck.x, pm->CardLocationInfo.at("LAYOUT_4_4").x, 1e-5);
  Card* open = pm->Cards.at(pm->Board().DeckOpenCardID);
  EXPECT_NEAR(open->gameObject->transform.position().x, deck.x, 1e-4);
  auto screenX = [&](const char* name) { return engine->scene().Find(name)->transform.position().x; };
  EXPECT_GT(screenX("DrawsCounter"), screenX("DeelRefreshCounter")) << "the re-deck counter under the stock";
  float draw = screenX("DrawButton");
  EXPECT_LT(draw, screenX("DrawsCounter"));
  EXPECT_GT(draw, screenX("DeelRefreshCounter"));
  // A settings record from before knows nothing of the field: it reads as 0, not mirrored.
  EXPECT_EQ(SettingState{}.RightLeftLayoutType, 0);
}

TEST_F(BoardFixture, FirstStartWithBottomLayout) {
  Build();
  StartAndDeal(Define::LayoutType::Bottom);
  eng::Vec3 bl = engine->mainCamera->ViewportToWorldPoint({0, 0, 0});
  eng::Vec3 tr = engine->mainCamera->ViewportToWorldPoint({1, 1, 0});
  LocationTable bottom;
  BoardGeometry::Fill(bottom, bl.x, bl.y, tr.x, tr.y, true);
  Card* apex = pm->Cards.at(pm->Board().LayoutCards.At(0).first);
  EXPECT_NEAR(apex->gameObject->transform.position().y, bottom.at("LAYOUT_1_1").y, 1e-5);
}

TEST_F(BoardFixture, LayoutSwitchMovesOnlyPyramidCardsOnTheBoard) {
  Build();
  StartAndDeal();
  auto& removed = BoardRig::Of(*pm).LayoutCards.at(pm->Board().LayoutCards.At(27).first);
  removed.IsRemoved = true;
  Card* removedCard = pm->Cards.at(pm->Board().LayoutCards.At(27).first);
  removedCard->gameObject->transform.SetPosition({0, -7, 0});
  eng::Vec3 stock = pm->Cards.at(pm->Board().DeckOpenCardID)->gameObject->transform.position();
  menu->OnMemorySettingState->LayoutType = Define::LayoutType::Bottom;
  pm->ReSetCardLocationInfo();
  Card* apex = pm->Cards.at(pm->Board().LayoutCards.At(0).first);
  EXPECT_NEAR(apex->gameObject->transform.position().y, pm->CardLocationInfo.at("LAYOUT_1_1").y, 1e-5);
  EXPECT_FLOAT_EQ(removedCard->gameObject->transform.position().y, -7);
  EXPECT_EQ(pm->Cards.at(pm->Board().DeckOpenCardID)->gameObject->transform.position(), stock);
}

TEST_F(BoardFixture, UndoButtonsFollowHistoryAndCombo) {
  Build();
  StartAndDeal();
  auto* undo = engine->scene().Find("UndoButton")->GetComponent<eng::Button>();
  auto* all = engine->scene().Find("AllUndoButton")->GetComponent<eng::Button>();
  Frames(1);
  EXPECT_FALSE(undo->interactable);
  BoardRig::Of(*pm).Historys.push_back(
      History(Define::Action::Draw, 0, std::string("s_1"), nullptr, std::nullopt, nullptr));
  BoardRig::Of(*pm).ComboCount = 2;
  Frames(1);
  EXPECT_FALSE(undo->interactable);
  EXPECT_FALSE(all->interactable);
  BoardRig::Of(*pm).ComboCount = 1;
  Frames(1);
  EXPECT_TRUE(undo->interactable);
  EXPECT_TRUE(all->interactable);
}

TEST_F(BoardFixture, BackKeyShowsQuitDialogOnceWithinASecond) {
  Build();
  StartAndDeal();
  engine->InjectBackKey();
  Frames(1);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], "Quit game?");
  EXPECT_EQ(dialog.labels, (std::vector<std::string>{"OK", "Cancel", "Close"}));
  EXPECT_TRUE(pm->IsShowDialog);
  engine->InjectBackKey();
  Frames(1);
  EXPECT_EQ(dialog.shown.size(), 1u);
  EXPECT_TRUE(dialog.IsOpen());
  // After the guard the back key closes the open dialog; the next one asks again.
  RunUntil([&] { return !pm->IsShowDialog; });
  engine->InjectBackKey();
  Frames(1);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_FALSE(engine->quitRequested);
  engine->InjectBackKey();
  Frames(1);
  ASSERT_EQ(dialog.shown.size(), 2u);
  // Confirming ends the program once the quit screen has slid in.
  dialog.Answer(true);
  RunUntil([&] { return engine->quitRequested; }, 60);
  EXPECT_TRUE(engine->quitRequested);
}

TEST_F(BoardFixture, NewGameRefusedWhileMovingAndConfirmedAfter) {
  Build();
  StartAndDeal();
  PyramidManager::MovingCount() = 1;
  pm->NewGameTrigger();
  EXPECT_TRUE(dialog.shown.empty());
  PyramidManager::MovingCount() = 0;
  // An abandoned deal's counters never reach the new game's totals.
  BoardRig::Of(*pm).UndoCountDeal = 3;
  BoardRig::Of(*pm).DrawCountDeal = 4;
  BoardRig::Of(*pm).ComboCountsDeal = {2, 3};
  std::string firstTop = pm->Board().DeckOpenCardID;
  std::string firstGuid = pm->ScoreGUID;
  pm->NewGameTrigger();
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], "Start a new game?");
  dialog.Answer(true);
  EXPECT_TRUE(pm->IsWillShowInterstitial);
  EXPECT_GT(PyramidManager::MovingCount(), 0);
  RunUntil([&] { return PyramidManager::MovingCount() == 0 && MySceneManager::ObjectMovingCount() == 0; });
  EXPECT_EQ(pm->UndoCount, 0);
  EXPECT_EQ(pm->DrawCount, 0);
  EXPECT_EQ(pm->ComboCountGame, 0);
  EXPECT_NE(pm->ScoreGUID, firstGuid);
  EXPECT_EQ(pm->Board().LayoutCards.size(), 28u);
  // Less than 180 s since start: no interstitial, the flag stays for the next game.
  EXPECT_TRUE(pm->IsWillShowInterstitial);
  EXPECT_EQ(Analytics::Events(), std::vector<std::string>{"NewGameOwn"});
}

TEST_F(BoardFixture, NewGameDialogCancelledDoesNothing) {
  Build();
  StartAndDeal();
  std::string guid = pm->ScoreGUID;
  pm->NewGameTrigger();
  dialog.Answer(false);
  Frames(5);
  EXPECT_EQ(pm->ScoreGUID, guid);
  EXPECT_FALSE(pm->IsWillShowInterstitial);
  EXPECT_TRUE(Analytics::Events().empty());
}

}  // namespace
