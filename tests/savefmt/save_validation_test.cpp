// Decoded records that would break a restore, the statistics lists, and settings out of range.
#include "savefmt/save_validation.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "savefmt/sample_records.h"

namespace {

// Renames an entry's key (and its ID) in place, keeping table order.
OrderedMap<std::string, CardStateSave> Rekeyed(const OrderedMap<std::string, CardStateSave>& t, size_t index,
                                               const std::string& key, bool setID = true) {
  // The table is rebuilt entry by entry, so the renamed entry is inserted at the same turn as
  // before. A key already held by another entry of this table would leave one entry fewer, since
  // both writes land in the same slot; pass a key the table lacks, so that a count check cannot be
  // what rejects the record.
  OrderedMap<std::string, CardStateSave> out;
  for (size_t i = 0; i < t.size(); ++i) {
    CardStateSave s = t.At(i).second;
    std::string k = t.At(i).first;
    if (i == index) {
      k = key;
      // Key and ID move together, otherwise a case about a bad key would also break the rule that
      // the two agree.
      if (setID) s.ID = key;
    }
    out[k] = s;
  }
  return out;
}

// Copies the table without the entry at the given position; the entries behind it move up by one.
// An index past the end gives a full copy.
OrderedMap<std::string, CardStateSave> Without(const OrderedMap<std::string, CardStateSave>& t,
                                               size_t index) {
  OrderedMap<std::string, CardStateSave> out;
  for (size_t i = 0; i < t.size(); ++i)
    if (i != index) out[t.At(i).first] = t.At(i).second;
  return out;
}

TEST(SaveValidation, GameInProgress) {
  struct Case {
    const char* name;
    std::function<void(SaveData&)> change;
    bool valid;
  };
  const Case cases[] = {
      {"as written", [](SaveData&) {}, true},
      {"new record, not in play", [](SaveData& d) { d = SaveData(); }, true},
      {"not in play with a broken table",
       [](SaveData& d) {
         d.IsPlaying = false;
         d.LayoutCards.clear();
       },
       true},
      {"in play with empty tables",
       [](SaveData& d) {
         d = SaveData();
         d.IsPlaying = true;
       },
       false},
      {"27 pyramid cards", [](SaveData& d) { d.LayoutCards = Without(d.LayoutCards, 5); }, false},
      {"23 stock cards", [](SaveData& d) { d.DeckCards = Without(d.DeckCards, 20); }, false},
      {"key outside the 52", [](SaveData& d) { d.DeckCards = Rekeyed(d.DeckCards, 10, "s_14"); }, false},
      {"joker key", [](SaveData& d) { d.LayoutCards = Rekeyed(d.LayoutCards, 0, "j_1"); }, false},
      {"ID differs from key",
       [](SaveData& d) { d.DeckCards.at(d.DeckCards.At(4).first).ID = d.DeckCards.At(5).first; }, false},
      {"null ID", [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(4).first).ID.reset(); }, false},
      {"card in both tables",
       [](SaveData& d) { d.DeckCards = Rekeyed(d.DeckCards, 23, d.LayoutCards.At(0).first); }, false},
      {"row 0", [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(0).first).YIndex = 0; }, false},
      {"row 8", [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(27).first).YIndex = 8; }, false},
      {"place past its row", [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(1).first).XIndex = 3; },
       false},
      {"two cards on one place", [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(2).first).XIndex = 1; },
       false},
      {"surface out of range",
       [](SaveData& d) { d.DeckCards.at(d.DeckCards.At(0).first).Surface = Define::DisplaySurface(2); },
       false},
      {"pyramid card far down the depth axis",
       [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(3).first).PosiZ = 1e30f; }, false},
      {"stock card far to the left",
       [](SaveData& d) { d.DeckCards.at(d.DeckCards.At(3).first).PosiX = -5e4f; }, false},
      {"history state far up", [](SaveData& d) { d.Historys[0].BackupState1->PosiY = 1e9f; }, false},
      {"area out of range",
       [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(0).first).Area = Define::CardArea(-1); }, false},
      {"history names an unknown card", [](SaveData& d) { d.Historys[0].BackupID1 = "h_0"; }, false},
      {"history card without its state", [](SaveData& d) { d.Historys[0].BackupState2.reset(); }, false},
      {"history state without a card",
       [](SaveData& d) { d.Historys[1].BackupState1 = d.LayoutCards.At(0).second; }, false},
      {"history state of another card",
       [](SaveData& d) { d.Historys[2].BackupState1->ID = d.LayoutCards.At(0).first; }, false},
      {"history action out of range", [](SaveData& d) { d.Historys[1].Action = Define::Action(3); }, false},
      {"history GUID twice", [](SaveData& d) { d.Historys[2].GUID = d.Historys[0].GUID; }, false},
      {"no history with two pyramid cards gone", [](SaveData& d) { d.Historys.clear(); }, false},
      {"no history, nothing removed",
       [](SaveData& d) {
         d.Historys.clear();
         for (auto& [id, s] : d.LayoutCards) s.IsRemoved = false;
       },
       true},
      {"a pyramid card removed without its move",
       [](SaveData& d) { d.LayoutCards.at(d.LayoutCards.At(25).first).IsRemoved = true; }, false},
      {"a pyramid card removed by two moves",
       [](SaveData& d) {
         HistorySave again = d.Historys[0];
         again.GUID = "cccccccccccccccccccccccccccccccc";
         again.BackupID2.reset();
         again.BackupState2.reset();
         d.Historys.insert(d.Historys.begin() + 1, again);
         d.LayoutCards.at(d.LayoutCards.At(25).first).IsRemoved = true;
       },
       false},
      {"history draws in another order than the piles show",
       [](SaveData& d) { std::swap(d.Historys[2], d.Historys[3]); }, false},
      {"a drawn card used up with its draw still to take back",
       [](SaveData& d) {
         for (auto& [id, s] : d.DeckCards) s.IsRemoved = true;
         d.DeckOpenCardID = "";
         d.AltDeckOpenCardID = "";
       },
       false},
      {"stock open card is a pyramid card", [](SaveData& d) { d.DeckOpenCardID = d.LayoutCards.At(3).first; },
       false},
      {"waste top card unknown", [](SaveData& d) { d.AltDeckOpenCardID = "c_99"; }, false},
      {"no open cards while both piles hold cards",
       [](SaveData& d) {
         d.DeckOpenCardID = "";
         d.AltDeckOpenCardID.reset();
       },
       false},
      {"stock and waste used up, open cards empty",
       [](SaveData& d) {
         for (auto& [id, s] : d.DeckCards) s.IsRemoved = true;
         for (auto& [id, s] : d.LayoutCards) s.IsRemoved = false;
         d.Historys.clear();
         d.DeckOpenCardID = "";
         d.AltDeckOpenCardID = "";
       },
       true},
      {"stock and waste used up, open cards null",
       [](SaveData& d) {
         for (auto& [id, s] : d.DeckCards) s.IsRemoved = true;
         for (auto& [id, s] : d.LayoutCards) s.IsRemoved = false;
         d.Historys.clear();
         d.DeckOpenCardID.reset();
         d.AltDeckOpenCardID.reset();
       },
       true},
  };
  for (const Case& c : cases) {
    SaveData d = sample::DealtGame();
    c.change(d);
    EXPECT_EQ(ValidateSaveData(d), c.valid) << c.name;
  }
}

TEST(SaveValidation, StatisticsTopLists) {
  struct Case {
    const char* name;
    std::function<void(ScoreState&)> change;
    bool valid;
  };
  auto eleven = [](int start) {
    std::vector<GameScore> list;
    for (int i = 0; i < 11; ++i)
      list.push_back(sample::Game("g" + std::to_string(i), start - i, 11 - i, 11 - i));
    return list;
  };
  const Case cases[] = {
      {"as written", [](ScoreState&) {}, true},
      {"empty record", [](ScoreState& s) { s = ScoreState(); }, true},
      {"eleven entries", [&](ScoreState& s) { s.ScoreTops = eleven(100); }, true},
      {"twelve entries",
       [&](ScoreState& s) {
         s.ScoreTops = eleven(100);
         s.ScoreTops.push_back(sample::Game("g11", 0, 0, 0));
       },
       false},
      {"equal scores", [](ScoreState& s) { s.ScoreTops[1].Score = s.ScoreTops[0].Score; }, true},
      {"scores rising", [](ScoreState& s) { s.ScoreTops[1].Score = s.ScoreTops[0].Score + 1; }, false},
      {"combos rising", [](ScoreState& s) { std::swap(s.MaxCombosTops[0], s.MaxCombosTops[1]); }, false},
      {"pyramids rising", [](ScoreState& s) { std::swap(s.PyramidsTops[0], s.PyramidsTops[1]); }, false},
      {"negative total score", [](ScoreState& s) { s.Total->Score = -7; }, false},
      {"negative best at the end of its list", [](ScoreState& s) { s.ScoreTops[1].Score = -7; }, false},
      {"negative undos of the last game", [](ScoreState& s) { s.Last->Undos = -1; }, false},
      {"negative draws in a combo entry", [](ScoreState& s) { s.MaxCombosTops[1].DrawCount = -40; }, false},
      {"negative game count", [](ScoreState& s) { s.GameCount = -1; }, false},
      {"best score above the total", [](ScoreState& s) { s.Total->Score = 899; }, false},
      {"longest combo above the total", [](ScoreState& s) { s.Total->MaxCombos = 5; }, false},
      {"most pyramids above the total", [](ScoreState& s) { s.Total->Pyramids = 1; }, false},
      {"a continued game's fall in what was added", [](ScoreState& s) { s.LastAdded->Score = -50; }, true},
      {"totals at the cap",
       [](ScoreState& s) {
         s.Total->Score = s.Total->MaxCombos = s.Total->Pyramids = INT_MAX;
         s.ScoreTops[0].Score = INT_MAX;
       },
       true},
      {"no totals", [](ScoreState& s) { s.Total.reset(); }, true},
  };
  for (const Case& c : cases) {
    ScoreState s = sample::Statistics();
    c.change(s);
    EXPECT_EQ(ValidateScoreState(s), c.valid) << c.name;
  }
}

TEST(SaveValidation, SettingsOutOfRangeTakeFirstStartValues) {
  struct Case {
    const char* name;
    // Plain integers, so that a row can hold values no enumerator has.
    int language, layout, color;
    bool changed;
    Define::Language wantLanguage;
    Define::LayoutType wantLayout;
    int wantColor;
  };
  using L = Define::Language;
  using T = Define::LayoutType;
  // The accepted ranges are 0 to 10 for language, 0 to 1 for layout and 0 to 11 for colour. A bad
  // field is replaced alone: language 11 becomes German while layout 1 and colour 5 stay.
  const Case cases[] = {
      {"all in range", 10, 1, 11, false, L::Russian, T::Bottom, 11},
      {"lowest values", 0, 0, 0, false, L::English, T::Normal, 0},
      {"language 11", 11, 1, 5, true, L::German, T::Bottom, 5},
      {"language -1", -1, 0, 5, true, L::German, T::Normal, 5},
      {"colour 12", 3, 0, 12, true, L::French, T::Normal, 0},
      {"colour -1", 3, 0, -1, true, L::French, T::Normal, 0},
      {"layout 2", 3, 2, 4, true, L::French, T::Normal, 4},
  };
  for (const Case& c : cases) {
    SettingState s = sample::Settings();
    s.Language = static_cast<L>(c.language);
    s.LayoutType = static_cast<T>(c.layout);
    s.BackColor = c.color;
    // The record is corrected in place and the result tells whether anything changed. German is
    // neither the sample's language nor value 0, so finding it shows that the passed language was
    // used.
    EXPECT_EQ(SanitizeSettingState(s, L::German), c.changed) << c.name;
    EXPECT_EQ(s.Language, c.wantLanguage) << c.name;
    EXPECT_EQ(s.LayoutType, c.wantLayout) << c.name;
    EXPECT_EQ(s.BackColor, c.wantColor) << c.name;
    EXPECT_EQ(s.Coin, 45) << c.name;  // other fields untouched
  }
}

// The rotation is written 0 and the left-handed flag 0 or 1: anything else goes back to 0.
TEST(SaveValidation, SettingsRotationAndHandKeptToWhatIsWritten) {
  struct Case {
    int rotate, hand;
    bool changed;
    int wantRotate, wantHand;
  };
  const Case cases[] = {
      {0, 0, false, 0, 0}, {0, 1, false, 0, 1}, {7, 1, true, 0, 1},
      {0, 9, true, 0, 0},  {0, -1, true, 0, 0}, {INT_MIN, INT_MAX, true, 0, 0},
  };
  for (const Case& c : cases) {
    SettingState s = sample::Settings();
    s.ScreenRotate = c.rotate;
    s.RightLeftLayoutType = c.hand;
    EXPECT_EQ(SanitizeSettingState(s), c.changed) << c.rotate << " " << c.hand;
    EXPECT_EQ(s.ScreenRotate, c.wantRotate);
    EXPECT_EQ(s.RightLeftLayoutType, c.wantHand);
    EXPECT_EQ(s.Coin, 45);
  }
}

// The boot count and the coins are added to in play: kept where adding cannot overflow.
TEST(SaveValidation, SettingsCountsKeptInRange) {
  struct Case {
    int boots, coins;
    bool changed;
    int wantBoots, wantCoins;
  };
  const int max = SaveLimits::kMaxCount;
  // Both ends, 0 and the maximum, are kept as they are. Beyond them a count goes to the nearer
  // end: INT_MAX becomes the maximum, -3 and INT_MIN become 0.
  const Case cases[] = {
      {12, 45, false, 12, 45},
      {0, max, false, 0, max},
      {INT_MAX, 45, true, max, 45},
      {-3, INT_MIN, true, 0, 0},
  };
  for (const Case& c : cases) {
    SettingState s = sample::Settings();
    s.BootCount = c.boots;
    s.Coin = c.coins;
    // The sample's other settings are in range, so the result depends on the two counts alone.
    EXPECT_EQ(SanitizeSettingState(s), c.changed) << c.boots << " " << c.coins;
    EXPECT_EQ(s.BootCount, c.wantBoots);
    EXPECT_EQ(s.Coin, c.wantCoins);
  }
}

}  // namespace
