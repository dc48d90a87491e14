// The saved record as a function of the board and the layout table: the poses cards rest in, the record
// kept from move to move, the next deal written ahead, and the bytes the game has always written.
#include "savefmt/resting_record.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/board_rules.h"
#include "rules/deal_code.h"
#include "savefmt/sample_board.h"
#include "savefmt/save_codec.h"

namespace {

// Three pyramid cards (one removed) and seven stock cards: three on the stock, one removed, three on
// the waste.
BoardState SmallBoard() {
  BoardState b;
  auto layout = [&](const char* id, int y, int x, bool removed) {
    LayoutCard l(0, x, y, Define::DisplaySurface::Front);
    l.IsRemoved = removed;
    b.LayoutCards[id] = l;
  };
  layout("s_1", 7, 1, false);
  layout("h_2", 7, 2, true);
  layout("c_3", 1, 1, false);
  auto deck = [&](const char* id, int index, bool trashed, bool removed) {
    DeckCard d(0, index, Define::DisplaySurface::Back);
    d.IsTrashed = trashed;
    d.IsRemoved = removed;
    d.Area = trashed ? Define::CardArea::AltDeck : Define::CardArea::Deck;
    b.DeckCards[id] = d;
  };
  deck("d_4", 1, false, false);
  deck("s_5", 2, false, false);
  deck("h_6", 3, false, false);
  deck("c_7", 4, false, true);
  deck("d_8", 5, true, false);
  deck("s_9", 6, true, false);
  deck("h_10", 7, true, false);
  return b;
}

TEST(RestingPoses, EachCardRestsByItsRecordAndItsPile) {
  const BoardState b = SmallBoard();
  const LocationTable places = sample::PortraitPlaces();
  const RestingPoses poses(b, places);
  auto at = [&](const char* key) { return places.at(key); };
  auto before = [&](const char* id) -> std::shared_ptr<CardState> {
    if (const LayoutCard* l = b.LayoutCards.Find(id)) {
      auto s = std::make_shared<LayoutCard>(*l);
      s->IsRemoved = false;
      return s;
    }
    auto s = std::make_shared<DeckCard>(b.DeckCards.at(id));
    s->IsTrashed = false;  // drawn since: no longer on the stock
    s->Area = Define::CardArea::Deck;
    return s;
  };
  auto bare = [](bool removed) {
    auto s = std::make_shared<CardState>(Define::DisplaySurface::Front, Define::CardArea::Layout, 3);
    s->IsRemoved = removed;
    return s;
  };
  struct Case {
    const char* name;
    std::string id;
    std::shared_ptr<CardState> state;  // null: the card's own record
    float x, y, z;
    int order;
    bool shadow;
  };
  const Case cases[] = {
      {"pyramid card in place", "s_1", nullptr, at("LAYOUT_7_1").x, at("LAYOUT_7_1").y, 0, 710, true},
      {"removed pyramid card", "h_2", nullptr, at("LAYOUT_7_2").x, -7, -0.01f, 720, false},
      {"apex, third in the table", "c_3", nullptr, at("LAYOUT_1_1").x, at("LAYOUT_1_1").y, -0.02f, 110, true},
      {"stock top", "d_4", nullptr, at("DECK").x, at("DECK").y, 0.001f, -10, true},
      {"stock middle", "s_5", nullptr, at("DECK").x, at("DECK").y, 0.002f, -20, false},
      {"stock bottom", "h_6", nullptr, at("DECK").x, at("DECK").y, 0.003f, -30, true},
      {"removed stock card", "c_7", nullptr, at("DECK").x, -7, 0.004f, -40, false},
      {"first laid on the waste", "d_8", nullptr, at("ALTDECK").x, at("ALTDECK").y, -0.005f, 0, true},
      {"waste middle", "s_9", nullptr, at("ALTDECK").x, at("ALTDECK").y, -0.006f, 1, false},
      {"waste top", "h_10", nullptr, at("ALTDECK").x, at("ALTDECK").y, -0.007f, 2, true},
      {"pyramid card before its removal", "h_2", before("h_2"), at("LAYOUT_7_2").x, at("LAYOUT_7_2").y,
       -0.01f, 720, true},
      {"waste card before its draw: not in the stock now", "s_9", before("s_9"), at("DECK").x, at("DECK").y,
       0.006f, -60, false},
      {"a bare state rests at the origin", "s_1", bare(false), 0, 0, 0, 0, false},
      {"a bare removed state below the screen", "s_1", bare(true), 0, -7, 0, 0, false},
      {"not a card: past the table's end", "joker", before("s_1"), at("LAYOUT_7_1").x, at("LAYOUT_7_1").y,
       -0.03f, 710, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CardState* st = c.state.get();
    if (!st) {
      if (const LayoutCard* l = b.LayoutCards.Find(c.id)) st = l;
      if (const DeckCard* d = b.DeckCards.Find(c.id)) st = d;
    }
    ASSERT_NE(st, nullptr);
    RestingPose p = poses.Of(c.id, *st);
    EXPECT_FLOAT_EQ(p.position.x, c.x);
    EXPECT_FLOAT_EQ(p.position.y, c.y);
    EXPECT_FLOAT_EQ(p.position.z, c.z);
    EXPECT_EQ(p.order, c.order);
    EXPECT_EQ(p.shadow, c.shadow);
    // The entry carries the pose, its two sprite orders and the state.
    CardStateSave save;
    FillCardSave(save, poses, c.id, *st);
    EXPECT_EQ(save.ID, c.id);
    EXPECT_EQ(save.SortingOrder, c.order);
    EXPECT_EQ(save.CardImageSortingOrder, c.order);
    EXPECT_EQ(save.CardShadowSortingOrder, c.order - 2);
    EXPECT_EQ(save.CardShadowEnabled, c.shadow);
    EXPECT_EQ(save.IsRemoved, st->IsRemoved);
    EXPECT_EQ(save.Area, st->Area);
  }
  // A table without the places: every card at x = y = 0, removed ones still below the screen.
  const LocationTable none;
  const RestingPoses bareTable(b, none);
  RestingPose p = bareTable.Of("h_2", b.LayoutCards.at("h_2"));
  EXPECT_EQ(p.position, (eng::Vec3{0, -7, -0.01f}));
  p = bareTable.Of("d_8", b.DeckCards.at("d_8"));
  EXPECT_EQ(p.position.xy(), (eng::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(p.position.z, -0.005f);
}

// Everything the record says of the board reads back as that board, and its counters are the game's.
TEST(RestingRecord, HoldsTheBoardAndTheGameTotals) {
  const BoardState b = sample::PlayedBoard();
  ASSERT_FALSE(b.Historys.empty());
  GameTotals t;
  t.Continues = 2;
  t.ScoreGUID = "guid";
  t.Pyramids = 3;
  t.HintCountDeal = 4;
  t.UndoCount = 5;
  t.HintCount = 6;
  t.ComboCountGame = 7;
  t.DrawCount = 8;
  const SaveData r = RestingRecord(b, sample::PortraitPlaces(), t);
  EXPECT_TRUE(r.IsPlaying);
  EXPECT_EQ(r.Continues, 2);
  EXPECT_EQ(r.ScoreGUID, "guid");
  EXPECT_EQ(r.Pyramids, 3);
  EXPECT_EQ(r.HintCountDeal, 4);
  EXPECT_EQ(r.UndoCount, 5);
  EXPECT_EQ(r.HintCount, 6);
  EXPECT_EQ(r.ComboCountGame, 7);
  EXPECT_EQ(r.DrawCount, 8);
  for (auto& [key, save] : r.DeckCards) EXPECT_EQ(save.ID, key);
  for (auto& [key, save] : r.LayoutCards) EXPECT_EQ(save.ID, key);

  const BoardState back = BoardFromRecord(r);
  EXPECT_EQ(back.Score, b.Score);
  EXPECT_EQ(back.Draws, b.Draws);
  EXPECT_EQ(back.DeelRefresh, b.DeelRefresh);
  EXPECT_EQ(back.UndoCountDeal, b.UndoCountDeal);
  EXPECT_EQ(back.DrawCountDeal, b.DrawCountDeal);
  EXPECT_EQ(back.MaxComboCount, b.MaxComboCount);
  EXPECT_EQ(back.DeckOpenCardID, b.DeckOpenCardID);
  EXPECT_EQ(back.AltDeckOpenCardID, b.AltDeckOpenCardID);
  EXPECT_EQ(back.ComboCountsDeal, b.ComboCountsDeal);
  EXPECT_EQ(back.ExScoreHistorys.size(), b.ExScoreHistorys.size());
  ASSERT_EQ(back.DeckCards.size(), b.DeckCards.size());
  for (size_t i = 0; i < b.DeckCards.size(); ++i) {
    auto& [k, d] = b.DeckCards.At(i);
    auto& [k2, d2] = back.DeckCards.At(i);
    EXPECT_EQ(k2, k);
    EXPECT_EQ(d2.DeckIndex, d.DeckIndex);
    EXPECT_EQ(d2.IsTrashed, d.IsTrashed);
    EXPECT_EQ(d2.IsRemoved, d.IsRemoved);
    EXPECT_EQ(d2.Area, d.Area);
  }
  ASSERT_EQ(back.LayoutCards.size(), b.LayoutCards.size());
  for (size_t i = 0; i < b.LayoutCards.size(); ++i) {
    auto& [k, l] = b.LayoutCards.At(i);
    auto& [k2, l2] = back.LayoutCards.At(i);
    EXPECT_EQ(k2, k);
    EXPECT_EQ(l2.XIndex, l.XIndex);
    EXPECT_EQ(l2.YIndex, l.YIndex);
    EXPECT_EQ(l2.IsRemoved, l.IsRemoved);
  }
  ASSERT_EQ(back.Historys.size(), b.Historys.size());
  for (size_t i = 0; i < b.Historys.size(); ++i) {
    EXPECT_EQ(back.Historys[i].GUID, b.Historys[i].GUID);
    EXPECT_EQ(back.Historys[i].Action, b.Historys[i].Action);
    EXPECT_EQ(back.Historys[i].BackupID1, b.Historys[i].BackupID1);
    EXPECT_EQ(back.Historys[i].BackupID2, b.Historys[i].BackupID2);
  }
  // A record made from the board read back holds the same cards (the history's states lose their kind
  // on the way, so their poses are not compared).
  SaveData again = RestingRecord(back, sample::PortraitPlaces(), t);
  again.Historys = r.Historys;
  EXPECT_EQ(EncodeSaveData(again), EncodeSaveData(r));
}

// The record kept from move to move is brought up to date in place: whatever it held before, it ends
// as the one made afresh, IsPlaying and IsStartContinue left as they were.
TEST(RestingRecord, AKeptRecordEndsAsTheOneMadeAfresh) {
  const LocationTable places = sample::PortraitPlaces();
  const BoardState now = sample::PlayedBoard(40);
  BoardState repeated = now;
  if (!repeated.Historys.empty()) repeated.Historys.push_back(repeated.Historys.front());
  struct Case {
    const char* name;
    SaveData before;
  };
  std::vector<Case> cases = {
      {"empty", SaveData{}},
      {"the same deal a few moves earlier", RestingRecord(sample::PlayedBoard(12), places)},
      {"another deal", RestingRecord(sample::PlayedBoard(0), places, {}, rules::DealOrderFromSeed(9))},
      {"the same board", RestingRecord(now, places)},
      {"a history with a GUID twice", RestingRecord(repeated, places)},
  };
  RestingRecordMaker maker;
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before.IsPlaying = false;
    c.before.IsStartContinue = true;
    maker.Fill(c.before, now, places, {});
    SaveData fresh = RestingRecord(now, places);
    fresh.IsPlaying = false;
    fresh.IsStartContinue = true;
    EXPECT_EQ(EncodeSaveData(c.before), EncodeSaveData(fresh));
  }
  // A history holding one entry twice is written once.
  EXPECT_EQ(RestingRecord(repeated, places).Historys.size(), now.Historys.size());
}

// A deal decided but not laid out is written as it will stand: the next pyramid's cards and counters,
// the game's totals with the pyramid before added.
TEST(RestingRecord, TheNextDealIsWrittenAhead) {
  const LocationTable places = sample::PortraitPlaces();
  BoardState b = sample::PlayedBoard(40);
  b.DrawCountDeal = 9;
  GameTotals t;
  t.HintCountDeal = 4;
  t.UndoCount = 10;
  t.ComboCountGame = 20;
  t.DrawCount = 30;
  const DealOrder next = rules::DealOrderFromSeed(8);
  const SaveData r = RestingRecord(b, places, t, next);

  BoardState laid = b;
  rules::ResetDeal(laid);
  rules::Deal(laid, next);
  GameTotals after = t;
  after.HintCountDeal = 0;
  after.UndoCount = 10 + b.UndoCountDeal;
  after.ComboCountGame = 20 + 2 + 3;  // the deal's chains
  after.DrawCount = 30 + 9;
  EXPECT_EQ(EncodeSaveData(r), EncodeSaveData(RestingRecord(laid, places, after)));
  EXPECT_TRUE(r.Historys.empty());
  EXPECT_EQ(r.Score, b.Score);
  EXPECT_EQ(r.MaxComboCount, b.MaxComboCount);
  EXPECT_EQ(r.DeelRefresh, b.DeelRefresh);
  EXPECT_EQ(r.Draws, Define::MaxDraws);
}

// The bytes of the State file for boards along a seeded game, with and without a next deal: any change
// here changes what every player's game writes.
TEST(RestingRecord, TheBytesWrittenStayTheSame) {
  struct Case {
    int moves;
    bool next;
    uint64_t hash;
  };
  // At 90 moves the pyramid is cleared: its board's score holds the clear bonuses the removal rule adds.
  const Case cases[] = {
      {0, false, 0x0fdc796af0250babull},  {0, true, 0x8abd049b610429f3ull},
      {12, false, 0x6f1bd4339d3422adull}, {12, true, 0xcd8d31c5ff104831ull},
      {40, false, 0x8891eee6c608db61ull}, {40, true, 0x9330127b035c0c6full},
      {90, false, 0x71da416f789b0587ull}, {90, true, 0x9f910b4413a15e39ull},
  };
  GameTotals t;
  t.Continues = 1;
  t.ScoreGUID = "0123456789abcdef0123456789abcdef";
  t.Pyramids = 2;
  t.HintCountDeal = 3;
  t.UndoCount = 4;
  t.HintCount = 5;
  t.ComboCountGame = 6;
  t.DrawCount = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.moves << " moves, next deal " << c.next);
    SaveData r = RestingRecord(sample::PlayedBoard(c.moves), sample::PortraitPlaces(), t,
                               c.next ? rules::DealOrderFromSeed(8) : DealOrder{});
    EXPECT_EQ(sample::Fnv(EncodeSaveData(r)), c.hash) << std::hex << sample::Fnv(EncodeSaveData(r));
  }
}

}  // namespace
