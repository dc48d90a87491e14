// Saving the live game and restoring it at the next start.
#include <climits>
#include <cmath>

#include "savefmt/file_store.h"
#include "savefmt/play_file.h"
#include "savefmt/save_codec.h"
#include "savefmt/save_validation.h"
#include "support/board_fixture.h"

namespace {

class SaveFixture : public PlayFixture {
 protected:
  void SettleAll() {
    Settle();
    RunUntil(
        [&] {
          return engine->scene().FindGameObjectsWithTag("Animate").empty() && pm->Board().ComboCount == 0 &&
                 pm->SaveQue == 0;
        },
        4000);
  }
};

// Moves close together give one write, and no move waits more than half a second for it.
TEST_F(SaveFixture, DebounceWritesOnceHalfASecondAfterTheFirstRequest) {
  Arrange();
  Wait(1);
  int w0 = pm->StateWrites;
  double t0 = Now();
  pm->SaveFlush();
  Wait(0.3);
  pm->SaveFlush();  // joins the pending write
  RunUntil([&] { return pm->StateWrites > w0; });
  EXPECT_EQ(pm->StateWrites, w0 + 1);
  EXPECT_NEAR(Now() - t0, 0.5, 0.03);
  // Requests every 0.4 s, as a quick player makes them: each is on disk within half a second.
  for (int i = 0; i < 6; ++i) {
    int before = pm->StateWrites;
    double asked = Now();
    pm->SaveFlush();
    RunUntil([&] { return pm->StateWrites > before; });
    EXPECT_LE(Now() - asked, 0.5 + 0.03) << i;
    Wait(0.4 - (Now() - asked) > 0 ? 0.4 - (Now() - asked) : 0);
  }
  EXPECT_EQ(pm->SaveQue, 0);
}

TEST_F(SaveFixture, TheSavedRecordMatchesTheBoard) {
  Arrange();
  pm->SelectCard(C("h_13"));
  SettleAll();
  pm->DrawCard();
  SettleAll();
  pm->SelectCard(C("s_12"));  // selected at save time: saved with its orders on the table
  pm->SaveAllGameState();
  pm->WriteStateFile();
  auto r = OnDisk();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->IsPlaying);
  EXPECT_EQ(r->Score, 5);
  EXPECT_EQ(r->DeckOpenCardID, pm->Board().DeckOpenCardID);
  EXPECT_EQ(r->AltDeckOpenCardID, pm->Board().AltDeckOpenCardID);
  ASSERT_EQ(r->LayoutCards.size(), 28u);
  ASSERT_EQ(r->DeckCards.size(), 24u);
  const CardStateSave& q = r->LayoutCards.at("s_12");
  EXPECT_EQ(q.CardImageSortingOrder, 720);
  EXPECT_EQ(q.CardShadowSortingOrder, 718);
  EXPECT_EQ(q.XIndex, 2);
  EXPECT_EQ(q.YIndex, 7);
  EXPECT_TRUE(r->LayoutCards.at("h_13").IsRemoved);
  ASSERT_EQ(r->Historys.size(), 2u);
  EXPECT_EQ(r->Historys[0].GUID, pm->Board().Historys[0].GUID);
  EXPECT_EQ(r->Historys[1].Action, Define::Action::Draw);
  EXPECT_FALSE(r->Historys[1].BackupID2.has_value());
  EXPECT_FALSE(r->Historys[1].BackupState2.has_value());
  // Two entries with one identity are written once.
  BoardRig::Of(*pm).Historys.push_back(BoardRig::Of(*pm).Historys.back());
  pm->SaveAllGameState();
  EXPECT_EQ(pm->OnMemorySaveData->Historys.size(), 2u);
}

// The record is kept from move to move and only brought up to date: it stays the one made afresh
// through removals, draws, re-decks, undos and new pyramids.
TEST_F(SaveFixture, TheKeptRecordIsTheOneMadeAfresh) {
  auto fresh = [&] {
    auto kept = pm->OnMemorySaveData;
    auto made = std::make_shared<SaveData>(*kept);
    made->DeckCards = {};
    made->LayoutCards = {};
    made->Historys.clear();
    pm->OnMemorySaveData = made;
    pm->SaveAllGameState();
    pm->OnMemorySaveData = kept;
    return EncodeSaveData(*made);
  };
  int undos = 0, newTables = 0;
  auto keys = [&] {
    std::string k;
    for (auto& [id, rec] : pm->Board().DeckCards) k += id;
    return k;
  };
  std::string lastKeys = keys();
  for (int step = 0; step < 300 && !pm->Board().IsGameOverState(); ++step) {
    SCOPED_TRACE(step);
    if (step % 9 == 8 && !pm->Board().Historys.empty()) {
      pm->Undo(false);
      ++undos;
    } else if (auto hint = pm->SearchHint(); !hint.empty()) {
      for (Card* c : hint) pm->SelectCard(c);
    } else if (pm->DealButton && pm->DealButton->activeSelf()) {
      pm->DealCard();
    } else {
      pm->DrawCard();
    }
    SettleAll();
    pm->SaveAllGameState();
    ASSERT_EQ(EncodeSaveData(*pm->OnMemorySaveData), fresh());
    if (keys() != lastKeys) ++newTables, lastKeys = keys();
  }
  EXPECT_GT(undos, 3);
  EXPECT_GT(newTables, 0);
  // A cleared pyramid schedules the next deal, written at once: tables of the same sizes, their cards in
  // other places.
  pm->ScheduleNextDeal();
  pm->SaveAllGameState();
  EXPECT_EQ(EncodeSaveData(*pm->OnMemorySaveData), fresh());
}

TEST_F(SaveFixture, RestoreLaysTheSavedDealOutAgain) {
  Arrange({"c_2", "s_11", "d_2", "d_3"});
  pm->SelectCard(C("h_13"));  // a removed pyramid card
  SettleAll();
  pm->DrawCard();  // c_2 to the waste
  SettleAll();
  pm->DrawCard();  // s_11 to the waste, d_2 open
  SettleAll();
  pm->SelectCard(C("d_2"));  // a removed stock card (open card paired with a pyramid Jack)
  pm->SelectCard(C("c_11"));
  SettleAll();
  ASSERT_EQ(pm->Board().DeckOpenCardID, "d_3");
  auto before = pm->Board().Historys;
  int score = pm->Board().Score;
  auto rec = OnDisk();
  ASSERT_TRUE(rec);
  Restart(rec);
  EXPECT_EQ(pm->Board().Score, score);
  EXPECT_EQ(pm->scoreText->text, std::to_string(score));
  EXPECT_EQ(pm->Board().DeckOpenCardID, "d_3");
  EXPECT_EQ(pm->Board().AltDeckOpenCardID, "s_11");
  ASSERT_EQ(pm->Board().Historys.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(pm->Board().Historys[i].GUID, before[i].GUID);
  eng::Vec2 deck = pm->CardLocationInfo.at("DECK"), alt = pm->CardLocationInfo.at("ALTDECK");
  auto pos = [&](const char* id) { return C(id)->gameObject->transform.position(); };
  // Removed cards rest below the table, face up: a pyramid card at its column, a stock card at the stock.
  EXPECT_FLOAT_EQ(pos("h_13").x, pm->CardLocationInfo.at("LAYOUT_7_1").x);
  EXPECT_FLOAT_EQ(pos("h_13").y, -7);
  EXPECT_FALSE(C("h_13")->IsBack());
  EXPECT_FLOAT_EQ(pos("d_2").x, deck.x);
  EXPECT_FLOAT_EQ(pos("d_2").y, -7);
  EXPECT_FALSE(C("d_2")->IsBack());
  // The stock lies face down but for its open card; the waste face up.
  for (auto& [id, dc] : pm->Board().DeckCards) {
    if (dc.IsRemoved) continue;
    eng::Vec3 p = pos(id.c_str());
    if (dc.IsTrashed) {
      EXPECT_FLOAT_EQ(p.x, alt.x) << id;
      EXPECT_FALSE(C(id)->IsBack()) << id;
    } else {
      EXPECT_FLOAT_EQ(p.x, deck.x) << id;
      EXPECT_NEAR(p.z, dc.DeckIndex * 0.001f, 1e-6) << id;
      EXPECT_EQ(C(id)->IsBack(), id != "d_3") << id;
      if (id != "d_3") {
        EXPECT_NEAR(C(id)->gameObject->transform.rotation().EulerAngles().y, 180, 1e-3) << id;
      }
    }
  }
  EXPECT_EQ(engine->scene().Find("DummyCard"), nullptr);
  // The next start picks the game up where it was: undo takes back the last move.
  pm->Undo(false);
  Settle();
  EXPECT_EQ(pm->Board().DeckOpenCardID, "d_2");
  EXPECT_FALSE(pm->Board().DeckCards.at("d_2").IsRemoved);
  EXPECT_FALSE(pm->Board().LayoutCards.at("c_11").IsRemoved);
  EXPECT_TRUE(C("d_3")->IsBack());
}

TEST_F(SaveFixture, RestoreUsesThePresentLayoutAndFindsTheComboBonus) {
  Arrange();
  pm->SelectCard(C("h_13"));
  Wait(0.5);
  pm->SelectCard(C("s_12"));
  pm->SelectCard(C("h_1"));
  SettleAll();
  ASSERT_EQ(pm->Board().Score, 20);
  std::string last = pm->Board().Historys.back().GUID;
  ASSERT_TRUE(pm->Board().ExScoreHistorys.Contains(last + "_C"));
  auto rec = OnDisk();
  ASSERT_TRUE(rec);
  // Saved under the Bottom placement, restored under Normal.
  for (auto& [id, s] : rec->LayoutCards) s.PosiY += 3;
  Restart(rec, Define::LayoutType::Normal);
  EXPECT_FLOAT_EQ(C("s_10")->gameObject->transform.position().y, pm->CardLocationInfo.at("LAYOUT_1_1").y);
  pm->Undo(false);
  EXPECT_EQ(pm->Board().Score, 5);
  EXPECT_TRUE(pm->Board().ComboCountsDeal.empty());
  EXPECT_FALSE(pm->Board().ExScoreHistorys.Contains(last + "_C"));
}

TEST_F(SaveFixture, ARestoredGameWithNoMoveLeftShowsTheEndButton) {
  ArrangeBoard(Order(
      {"s_10", "h_10", "c_10", "d_10", "s_9", "h_9", "c_9", "d_9", "s_8", "h_8", "c_8", "d_8", "s_7", "h_7",
       "c_7",  "d_7",  "s_6",  "h_6",  "c_6", "d_6", "s_5", "h_5", "c_5", "d_5", "s_4", "h_4", "c_4", "d_4"},
      {"s_2"}));
  // No re-deal, no re-deck, an empty stock and waste, and no pair among the exposed cards.
  BoardRig::Of(*pm).DeelRefresh = 0;
  BoardRig::Of(*pm).Draws = 0;
  for (auto& [id, dc] : BoardRig::Of(*pm).DeckCards) dc.IsRemoved = true;
  BoardRig::Of(*pm).DeckOpenCardID.clear();
  pm->SaveNewData();
  pm->SaveAllGameState();
  pm->WriteStateFile();
  Restart(OnDisk());
  RunUntil([&] { return pm->EndButton->activeSelf() && PyramidManager::MovingCount() == 0; });
  EXPECT_EQ(pm->EndButton->transform.position(), pm->EndButtonPosition);
}

TEST_F(SaveFixture, FocusLossWritesAPendingSaveAndNothingElse) {
  Arrange();
  Wait(1);
  int w0 = pm->StateWrites;
  engine->InjectFocus(false);
  Frames(1);
  EXPECT_EQ(pm->StateWrites, w0);  // nothing pending: nothing written
  pm->SelectCard(C("h_13"));
  SettleAll();
  int w1 = pm->StateWrites;
  pm->SaveFlush();
  Wait(0.2);
  engine->InjectFocus(false);
  Frames(1);
  EXPECT_EQ(pm->StateWrites, w1 + 1);
  EXPECT_EQ(pm->SaveQue, 0);
  Wait(0.5);
  EXPECT_EQ(pm->StateWrites, w1 + 1);  // the debounce finds nothing left
  EXPECT_TRUE(OnDisk()->LayoutCards.at("h_13").IsRemoved);
}

// The moves and the time go to "Play" with each write of the record, and the time alone when the window
// loses focus; a restored game takes them back only from a file that names it.
TEST_F(SaveFixture, ARestoredGameKeepsItsMovesAndTimeFromThePlayFileThatNamesIt) {
  Arrange();
  pm->SelectCard(C("h_13"));
  SettleAll();
  pm->DrawCard();
  SettleAll();
  pm->Undo(false);
  SettleAll();
  ASSERT_EQ(pm->Moves, 1);
  PlayFile f = PlayFile::Load(dataDir_);
  EXPECT_EQ(f.gameId, pm->ScoreGUID);
  EXPECT_EQ(f.moves, 1) << "written with the undo's record";
  Wait(1.5);
  engine->InjectFocus(false);
  Frames(1);
  const int writes = pm->StateWrites;
  f = PlayFile::Load(dataDir_);
  EXPECT_EQ(f.moves, 1);
  EXPECT_EQ(f.milliseconds, static_cast<int64_t>(pm->ElapsedSeconds * 1000)) << "the time at the focus loss";
  EXPECT_EQ(pm->StateWrites, writes) << "the record itself is not written again";
  // Back, a while on the board, then the menu: the clock stops and its time is kept.
  engine->InjectFocus(true);
  Frames(1);
  Wait(1);
  Press("MenuButton");
  RunUntil([] { return UIController::GetSceneDiv() == Define::UIScene::Menu; });
  Frames(1);
  EXPECT_GT(pm->ElapsedSeconds * 1000, static_cast<double>(f.milliseconds) + 900);
  f = PlayFile::Load(dataDir_);
  EXPECT_EQ(f.milliseconds, static_cast<int64_t>(pm->ElapsedSeconds * 1000)) << "the time as the menu opened";
  EXPECT_EQ(pm->StateWrites, writes);
  const double elapsed = pm->ElapsedSeconds;
  auto rec = OnDisk();
  ASSERT_TRUE(rec);

  Restart(rec);
  EXPECT_EQ(pm->Moves, 1);
  EXPECT_GE(pm->ElapsedSeconds, static_cast<double>(f.milliseconds) / 1000);
  EXPECT_LT(pm->ElapsedSeconds, elapsed + 1) << "only the frames since the restore added";
  // A restart starts with nothing to redo: an undo after it takes the move back as before.
  pm->Undo(false);
  SettleAll();
  EXPECT_EQ(pm->Moves, 0);
  EXPECT_EQ(PlayFile::Load(dataDir_).moves, 0);
  const int score = pm->Board().Score;

  // Another game's file, and damaged ones: the game is restored all the same, counted from nothing.
  PlayFile other = f;
  other.gameId = "another0game";
  other.moves = 50;
  const std::string texts[] = {other.Format(), "GameId=" + pm->ScoreGUID + "\nMoves=-1\nMilliseconds=5\n",
                               std::string(300, 'x'), ""};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    FILE* out = std::fopen((dataDir_ + "/Play").c_str(), "wb");
    ASSERT_TRUE(out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    Restart(OnDisk());
    EXPECT_EQ(pm->Board().Score, score);
    EXPECT_EQ(pm->Moves, 0);
    EXPECT_LT(pm->ElapsedSeconds, 1);
  }
  // Counting goes on from there and is written for this game again.
  pm->DrawCard();
  SettleAll();
  EXPECT_EQ(PlayFile::Load(dataDir_).gameId, pm->ScoreGUID);
  EXPECT_EQ(PlayFile::Load(dataDir_).moves, 1);
}

TEST_F(SaveFixture, ADamagedRecordIsNotRestored) {
  Arrange();
  pm->SaveNewData();
  pm->SaveAllGameState();
  struct Case {
    const char* what;
    std::function<void(SaveData&)> damage;
  } cases[] = {
      {"unknown card",
       [](SaveData& r) {
         r.DeckCards.Erase(r.DeckCards.At(0).first);
         r.DeckCards["x_99"] = {};
       }},
      {"short stock", [](SaveData& r) { r.DeckCards.Erase(r.DeckCards.At(3).first); }},
      {"history names no card",
       [](SaveData& r) {
         HistorySave h;
         h.Action = Define::Action::Draw;
         h.BackupID1 = "q_3";
         h.BackupState1 = CardStateSave{};
         h.GUID = "0123456789abcdef0123456789abcdef";
         r.Historys.push_back(h);
       }},
      {"open card not in the stock", [](SaveData& r) { r.DeckOpenCardID = "s_10"; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SaveData bad = *pm->OnMemorySaveData;
    c.damage(bad);
    SaveManager::Save(bad, Define::SaveDiv::State);
    Analytics::Clear();
    std::shared_ptr<SaveData> r = std::make_shared<SaveData>();
    EXPECT_FALSE(SaveManager::Load(r, Define::SaveDiv::State));
    EXPECT_FALSE(r->IsPlaying);  // the caller's fresh record stands: a new game is dealt
    EXPECT_EQ(std::count(Analytics::Events().begin(), Analytics::Events().end(), "SvLoadException"), 2);
  }
}

// A record the game wrote, changed in one way that breaks what the rules rely on: the main copy is
// refused and the second copy restored; with both copies changed the game starts anew.
TEST_F(SaveFixture, ARecordThatBreaksTheRulesFallsBackToTheSecondCopyThenANewGame) {
  Arrange({"c_2", "s_11", "d_2", "d_3"});
  pm->SelectCard(C("h_13"));  // a removed pyramid card
  SettleAll();
  pm->DrawCard();  // c_2 to the waste
  SettleAll();
  pm->DrawCard();  // s_11 to the waste top, d_2 open
  SettleAll();
  pm->SelectCard(C("d_2"));  // a removed stock card, with the pyramid Jack c_11
  pm->SelectCard(C("c_11"));
  SettleAll();
  auto written = OnDisk();
  ASSERT_TRUE(written);
  const SaveData real = *written;
  ASSERT_TRUE(ValidateSaveData(real));
  ASSERT_EQ(real.DeckOpenCardID, "d_3");
  ASSERT_EQ(real.AltDeckOpenCardID, "s_11");
  ASSERT_EQ(real.Historys.size(), 4u);

  using A = Define::CardArea;
  auto deck = [](SaveData& r, const char* id) -> CardStateSave& { return r.DeckCards.at(id); };
  auto nth = [](SaveData& r, size_t i) -> CardStateSave& { return r.DeckCards.at(r.DeckCards.At(i).first); };
  auto removal = [](const char* id) {
    HistorySave h;
    h.Action = Define::Action::Remove;
    h.BackupID1 = id;
    h.BackupState1 = CardStateSave{};
    h.BackupState1->ID = id;
    h.BackupState1->Area = A::Layout;
    h.GUID = "fedcba9876543210fedcba9876543210";
    h.Score = 5;
    return h;
  };
  struct Case {
    const char* what;
    std::function<void(SaveData&)> change;
  };
  const Case cases[] = {
      {"score at INT_MAX", [](SaveData& r) { r.Score = INT_MAX; }},
      {"score negative", [](SaveData& r) { r.Score = -1; }},
      {"re-decks -1", [](SaveData& r) { r.Draws = -1; }},
      {"re-decks 3", [](SaveData& r) { r.Draws = 3; }},
      {"re-deals -1", [](SaveData& r) { r.DeelRefresh = -1; }},
      {"re-deals 3", [](SaveData& r) { r.DeelRefresh = 3; }},
      {"deal's draws at INT_MAX", [](SaveData& r) { r.DrawCountDeal = INT_MAX; }},
      {"game's draws negative", [](SaveData& r) { r.DrawCount = -5; }},
      {"undos at INT_MAX", [](SaveData& r) { r.UndoCount = INT_MAX; }},
      {"hints at INT_MAX", [](SaveData& r) { r.HintCountDeal = INT_MAX; }},
      {"continues negative", [](SaveData& r) { r.Continues = -1; }},
      {"pyramids at INT_MAX", [](SaveData& r) { r.Pyramids = INT_MAX; }},
      {"combos of the game at INT_MAX", [](SaveData& r) { r.ComboCountGame = INT_MAX; }},
      {"a chain at INT_MAX", [](SaveData& r) { r.ComboCountsDeal.push_back(INT_MAX); }},
      {"a chain bonus at INT_MAX",
       [&](SaveData& r) { r.ExScoreHistorys[*real.Historys[0].GUID + "_C"] = INT_MAX; }},
      {"a removal scoring INT_MAX", [](SaveData& r) { r.Historys[0].Score = INT_MAX; }},
      {"a draw scoring", [](SaveData& r) { r.Historys[1].Score = 5; }},
      {"stock open card is a waste card", [](SaveData& r) { r.DeckOpenCardID = "c_2"; }},
      {"stock open card is removed", [](SaveData& r) { r.DeckOpenCardID = "d_2"; }},
      {"stock open card not the first left",
       [&](SaveData& r) { r.DeckOpenCardID = r.DeckCards.At(10).first; }},
      {"no stock open card", [](SaveData& r) { r.DeckOpenCardID = ""; }},
      {"waste top beneath another", [](SaveData& r) { r.AltDeckOpenCardID = "c_2"; }},
      {"waste top is a stock card", [](SaveData& r) { r.AltDeckOpenCardID = "d_3"; }},
      {"waste top null", [](SaveData& r) { r.AltDeckOpenCardID.reset(); }},
      {"a removed card under one in place", [](SaveData& r) { r.LayoutCards.at("d_7").IsRemoved = true; }},
      {"a stock card off its pile", [&](SaveData& r) { deck(r, "d_3").Area = A::AltDeck; }},
      {"a waste card off its pile", [&](SaveData& r) { deck(r, "s_11").Area = A::Deck; }},
      {"a pyramid card in the stock's area", [](SaveData& r) { r.LayoutCards.at("s_10").Area = A::Deck; }},
      {"a position at -inf", [](SaveData& r) { r.LayoutCards.at("s_10").PosiZ = -INFINITY; }},
      {"a position NaN", [&](SaveData& r) { deck(r, "d_3").PosiX = NAN; }},
      {"stock index twice", [&](SaveData& r) { deck(r, "d_3").DeckIndex = deck(r, "d_2").DeckIndex; }},
      {"stock index 0", [&](SaveData& r) { nth(r, 0).DeckIndex = 0; }},
      {"stock index 25", [&](SaveData& r) { nth(r, 23).DeckIndex = 25; }},
      {"stock indices out of table order",
       [&](SaveData& r) { std::swap(nth(r, 5).DeckIndex, nth(r, 6).DeckIndex); }},
      {"history GUID not UTF-8",
       [](SaveData& r) {
         r.Historys[0].GUID =
             "0123\xff"
             "4567";
       }},
      {"game GUID overlong UTF-8", [](SaveData& r) { r.ScoreGUID = "ab\xc0\x80"; }},
      {"game GUID a lone surrogate", [](SaveData& r) { r.ScoreGUID = "\xed\xa0\x80"; }},
      {"chain key cut mid-character", [](SaveData& r) { r.ExScoreHistorys["\xe2\x82"] = 10; }},
      {"a re-deck that was never spent",
       [](SaveData& r) {
         HistorySave h;
         h.Action = Define::Action::ReDeck;
         h.GUID = "11112222333344445555666677778888";
         r.Historys.push_back(h);
       }},
      {"a removal of a card in place", [&](SaveData& r) { r.Historys.push_back(removal("s_10")); }},
      {"a draw of a pyramid card",
       [](SaveData& r) {
         r.Historys[1].BackupID1 = "s_10";
         r.Historys[1].BackupState1->ID = "s_10";
       }},
      {"draws taken back in another order than made",
       [](SaveData& r) { std::swap(r.Historys[1], r.Historys[2]); }},
      {"a removal taken back into a covered place",
       [](SaveData& r) {
         r.Historys[0].BackupID1 = "s_10";
         r.Historys[0].BackupState1->ID = "s_10";
       }},
      {"a draw naming two cards",
       [](SaveData& r) {
         r.Historys[1].BackupID2 = "d_3";
         r.Historys[1].BackupState2 = r.Historys[1].BackupState1;
         r.Historys[1].BackupState2->ID = "d_3";
       }},
  };

  auto writeMain = [](const SaveData& r) {
    ASSERT_TRUE(ReplaceFileDurably(SaveManager::FileFullPath(Define::SaveDiv::State), EncodeSaveData(r)));
  };
  auto load = [] {
    auto r = std::make_shared<SaveData>();
    bool ok = SaveManager::Load(r, Define::SaveDiv::State);
    return std::make_pair(ok, r);
  };
  ASSERT_TRUE(SaveManager::Save(real, Define::SaveDiv::State));
  {
    auto [ok, r] = load();
    ASSERT_TRUE(ok && r);
    EXPECT_EQ(EncodeSaveData(*r), EncodeSaveData(real));  // the game's own record is taken as it is
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveData bad = real;
    c.change(bad);
    EXPECT_FALSE(ValidateSaveData(bad));
    ASSERT_TRUE(SaveManager::Save(real, Define::SaveDiv::State));
    writeMain(bad);
    Analytics::Clear();
    auto [ok, r] = load();
    ASSERT_TRUE(ok && r);
    EXPECT_EQ(EncodeSaveData(*r), EncodeSaveData(real));
    EXPECT_EQ(std::count(Analytics::Events().begin(), Analytics::Events().end(), "SvLoadException"), 1);

    ASSERT_TRUE(SaveManager::Save(bad, Define::SaveDiv::State));
    Analytics::Clear();
    auto [ok2, fresh] = load();
    EXPECT_FALSE(ok2);
    EXPECT_FALSE(fresh->IsPlaying);  // the caller's fresh record stands: a new game is dealt
    EXPECT_EQ(std::count(Analytics::Events().begin(), Analytics::Events().end(), "SvLoadException"), 2);
  }
}

}  // namespace
