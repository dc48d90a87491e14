// The save-file record layout: exact bytes, null and empty values, older and newer files, damaged input.
#include "savefmt/record_io.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "savefmt/sample_records.h"
#include "savefmt/save_codec.h"

namespace {

using Bytes = std::vector<uint8_t>;

int32_t IntAt(const Bytes& b, size_t at) {
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                              static_cast<uint32_t>(b[at + 3]) << 24);
}
void PutInt(Bytes& b, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
// Where property `index` of the record starting at `record` begins.
size_t PropertyAt(const Bytes& b, size_t record, int index) {
  return record + static_cast<size_t>(IntAt(b, record + 8 + 4 * index));
}

// A record of nullable values, to see null and empty apart at the byte level.
struct Nullables {
  std::optional<std::string> Text;
  std::optional<std::vector<int>> List;
  std::optional<OrderedMap<std::string, int>> Map;
};
constexpr auto RecordFields(std::type_identity<Nullables>) {
  return FieldTable<Nullables>(2, Prop{0, &Nullables::Text}, Prop{1, &Nullables::List},
                               Prop{2, &Nullables::Map});
}

// The checks every field table passes when it is compiled, shown against the faults a table can have.
struct Pair {
  int A = 0;
  int B = 0;
};
static_assert(IndicesInOrder(FieldTable<Pair>(1, Prop{0, &Pair::A}, Prop{1, &Pair::B})));
static_assert(IndicesInOrder(FieldTable<Pair>(2, Unused{0}, Prop{1, &Pair::A}, Prop{2, &Pair::B})));
static_assert(IndicesInOrder(FieldTable<Pair>(-1)));
static_assert(!IndicesInOrder(FieldTable<Pair>(1, Prop{0, &Pair::A}, Prop{0, &Pair::B})));  // index twice
static_assert(!IndicesInOrder(FieldTable<Pair>(2, Prop{0, &Pair::A}, Prop{2, &Pair::B})));  // index missing
static_assert(!IndicesInOrder(FieldTable<Pair>(1, Prop{1, &Pair::B}, Prop{0, &Pair::A})));  // out of order
static_assert(!IndicesInOrder(FieldTable<Pair>(2, Prop{0, &Pair::A},
                                               Prop{1, &Pair::B})));  // lastIndex too big
static_assert(!IndicesInOrder(FieldTable<Pair>(0, Prop{0, &Pair::A}, Prop{1, &Pair::B})));  // entry past it
static_assert(!IndicesInOrder(FieldTable<Pair>(-2)));
static_assert(MembersOnce(FieldTable<Pair>(2, Prop{0, &Pair::A}, Unused{1}, Prop{2, &Pair::B})));
static_assert(MembersOnce(FieldTable<Pair>(1, Unused{0}, Unused{1})));
static_assert(!MembersOnce(FieldTable<Pair>(1, Prop{0, &Pair::A}, Prop{1, &Pair::A})));

TEST(RecordLayout, GameScoreWorkedExample) {
  GameScore g("abc");
  g.Score = 1234;
  const Bytes expected = {
      0x53, 0, 0, 0, 0x08, 0,    0, 0,  // byteSize 83, lastIndex 8
      0x2c, 0, 0, 0, 0x33, 0,    0, 0, 0x37, 0, 0, 0, 0x3b, 0, 0, 0, 0x3f, 0, 0, 0,                 // table
      0x43, 0, 0, 0, 0x47, 0,    0, 0, 0x4b, 0, 0, 0, 0x4f, 0, 0, 0, 0x03, 0, 0, 0, 'a', 'b', 'c',  // GUID
      0,    0, 0, 0, 0xd2, 0x04, 0, 0,  // Continues, Score
      0,    0, 0, 0, 0,    0,    0, 0, 0,    0, 0, 0, 0,    0, 0, 0, 0,    0, 0, 0, 0,   0,   0,   0};
  EXPECT_EQ(EncodeTopRecord(g), expected);
  auto back = DecodeTopRecord<GameScore>(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GUID, "abc");
  EXPECT_EQ(back->Score, 1234);
}

// Each record's header size follows from its last index; the first property starts right after it.
TEST(RecordLayout, HeadersOfEveryRecord) {
  struct Case {
    const char* name;
    Bytes bytes;
    int lastIndex;
    int firstProperty;
  };
  const Case cases[] = {
      {"SaveData", EncodeSaveData(SaveData{}), 22, 0},
      {"CardStateSave", EncodeTopRecord(CardStateSave{}), 15, 0},
      {"HistorySave", EncodeTopRecord(HistorySave{}), 7, 1},
      {"ScoreState", EncodeScoreState(ScoreState{}), 6, 0},
      {"GameScore", EncodeTopRecord(GameScore{}), 8, 0},
      {"SettingState", EncodeSettingState(SettingState{}), 11, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.bytes.size(), 8u);
    EXPECT_EQ(IntAt(c.bytes, 0), static_cast<int32_t>(c.bytes.size()));
    EXPECT_EQ(IntAt(c.bytes, 4), c.lastIndex);
    EXPECT_EQ(IntAt(c.bytes, 8 + 4 * c.firstProperty), 8 + 4 * (c.lastIndex + 1));
    if (c.firstProperty == 1) {
      EXPECT_EQ(IntAt(c.bytes, 8), 0);  // unused index 0 stays absent
    }
    // Every written property has an entry, in ascending order.
    for (int i = c.firstProperty + 1; i <= c.lastIndex; ++i)
      EXPECT_GT(IntAt(c.bytes, 8 + 4 * i), IntAt(c.bytes, 4 + 4 * i));
  }
}

TEST(RecordLayout, NullAndEmptyValuesStayApart) {
  struct Case {
    const char* name;
    Nullables value;
    int32_t firstInts[3];  // the int each property starts with
  };
  OrderedMap<std::string, int> oneEntry;
  oneEntry["k"] = 1;
  const Case cases[] = {
      {"null", {std::nullopt, std::nullopt, std::nullopt}, {-1, -1, -1}},
      {"empty", {std::string(), std::vector<int>(), OrderedMap<std::string, int>()}, {0, 0, 0}},
      {"filled", {std::string("xy"), std::vector<int>{4, 5, 6}, oneEntry}, {2, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = EncodeTopRecord(c.value);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IntAt(b, PropertyAt(b, 0, i)), c.firstInts[i]);
    auto back = DecodeTopRecord<Nullables>(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text, c.value.Text);
    EXPECT_EQ(back->List, c.value.List);
    ASSERT_EQ(back->Map.has_value(), c.value.Map.has_value());
    EXPECT_EQ(EncodeTopRecord(*back), b);
  }
  // Null and empty are 4 bytes each.
  EXPECT_EQ(EncodeTopRecord(cases[0].value).size(), 20u + 12u);
  EXPECT_EQ(EncodeTopRecord(cases[1].value).size(), 20u + 12u);
}

TEST(RecordLayout, HistoryWithoutSecondCard) {
  HistorySave h;
  h.Action = Define::Action::Draw;
  h.BackupID1 = "s_1";
  h.BackupState1 = sample::CardSave("s_1", Define::CardArea::Deck, 3);
  h.GUID = "0123456789abcdef0123456789abcdef";
  h.Score = 0;
  Bytes b = EncodeTopRecord(h);
  size_t id2 = PropertyAt(b, 0, 4), state2 = PropertyAt(b, 0, 5), guid = PropertyAt(b, 0, 6);
  EXPECT_EQ(IntAt(b, id2), -1);
  EXPECT_EQ(IntAt(b, state2), -1);
  EXPECT_EQ(state2 - id2, 4u);
  EXPECT_EQ(guid - state2, 4u);
  // The first state is a whole nested record whose offsets count from its own start.
  size_t state1 = PropertyAt(b, 0, 3);
  EXPECT_EQ(IntAt(b, state1 + 4), 15);
  EXPECT_EQ(IntAt(b, PropertyAt(b, state1, 0)), 3);  // "s_1"
  auto back = DecodeTopRecord<HistorySave>(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Action, Define::Action::Draw);
  EXPECT_EQ(back->BackupID1, "s_1");
  ASSERT_TRUE(back->BackupState1);
  EXPECT_EQ(back->BackupState1->Sort, 3);
  EXPECT_FALSE(back->BackupID2);
  EXPECT_FALSE(back->BackupState2);
}

// Writes a record by hand: the layout as a file holds it, independent of the field tables.
template <class R>
void ExpectLayout(const char* name, const R& value, int lastIndex,
                  const std::function<void(RecordWriter&)>& properties) {
  SCOPED_TRACE(name);
  RecordWriter w;
  w.BeginRecord(lastIndex);
  properties(w);
  w.EndRecord();
  EXPECT_EQ(EncodeTopRecord(value), w.Bytes());
  auto back = DecodeTopRecord<R>(w.Bytes());
  ASSERT_TRUE(back);
  EXPECT_EQ(EncodeTopRecord(*back), w.Bytes());
}

// Every record's table against its layout written out index by index. No member keeps its default and
// neighbours differ, so a member left out of a table, under another index or of another type shows.
TEST(RecordLayout, EveryTableMatchesTheLayoutByHand) {
  CardStateSave c;
  c.ID = "h_7";
  c.Surface = Define::DisplaySurface::Back;
  c.Area = Define::CardArea::Layout;
  c.IsRemoved = true;
  c.Sort = 4;
  c.PosiX = 1.5f;
  c.PosiY = -2.25f;
  c.PosiZ = 0.125f;
  c.SortingOrder = 5;
  c.CardImageSortingOrder = 6;
  c.CardShadowSortingOrder = 7;
  c.CardShadowEnabled = false;
  c.DeckIndex = 8;
  c.IsTrashed = true;
  c.XIndex = 9;
  c.YIndex = 10;
  ExpectLayout("CardStateSave", c, 15, [&](RecordWriter& w) {
    w.Field(0, c.ID);
    w.Field(1, c.Surface);
    w.Field(2, c.Area);
    w.Field(3, c.IsRemoved);
    w.Field(4, c.Sort);
    w.Field(5, c.PosiX);
    w.Field(6, c.PosiY);
    w.Field(7, c.PosiZ);
    w.Field(8, c.SortingOrder);
    w.Field(9, c.CardImageSortingOrder);
    w.Field(10, c.CardShadowSortingOrder);
    w.Field(11, c.CardShadowEnabled);
    w.Field(12, c.DeckIndex);
    w.Field(13, c.IsTrashed);
    w.Field(14, c.XIndex);
    w.Field(15, c.YIndex);
  });

  CardStateSave c2 = c;
  c2.ID = "d_1";
  c2.Sort = 40;
  HistorySave h;
  h.Action = Define::Action::ReDeck;
  h.BackupID1 = c.ID;
  h.BackupState1 = c;
  h.BackupID2 = "";
  h.BackupState2 = c2;
  h.GUID = "hguid";
  h.Score = 25;
  ExpectLayout("HistorySave", h, 7, [&](RecordWriter& w) {
    w.Field(1, h.Action);
    w.Field(2, h.BackupID1);
    w.Field(3, h.BackupState1);
    w.Field(4, h.BackupID2);
    w.Field(5, h.BackupState2);
    w.Field(6, h.GUID);
    w.Field(7, h.Score);
  });

  SaveData d;
  d.IsPlaying = true;
  d.Score = 101;
  d.ScoreGUID = "sguid";
  d.Continues = 102;
  d.Draws = 103;
  d.Pyramids = 104;
  d.DeelRefresh = 105;
  d.UndoCountDeal = 106;
  d.HintCountDeal = 107;
  d.MaxComboCount = 108;
  d.DeckOpenCardID = "d_1";
  d.AltDeckOpenCardID = "a_2";
  d.DeckCards["d_1"] = c2;
  d.LayoutCards["h_7"] = c;
  d.LayoutCards["d_1"] = c2;
  d.Historys = {h, HistorySave{}};
  d.ExScoreHistorys["x_C"] = 109;
  d.ComboCountsDeal = {110, 111};
  d.DrawCountDeal = 112;
  d.IsStartContinue = false;
  d.UndoCount = 113;
  d.HintCount = 114;
  d.ComboCountGame = 115;
  d.DrawCount = 116;
  ExpectLayout("SaveData", d, 22, [&](RecordWriter& w) {
    w.Field(0, d.IsPlaying);
    w.Field(1, d.Score);
    w.Field(2, d.ScoreGUID);
    w.Field(3, d.Continues);
    w.Field(4, d.Draws);
    w.Field(5, d.Pyramids);
    w.Field(6, d.DeelRefresh);
    w.Field(7, d.UndoCountDeal);
    w.Field(8, d.HintCountDeal);
    w.Field(9, d.MaxComboCount);
    w.Field(10, d.DeckOpenCardID);
    w.Field(11, d.AltDeckOpenCardID);
    w.Field(12, d.DeckCards);
    w.Field(13, d.LayoutCards);
    w.Field(14, d.Historys);
    w.Field(15, d.ExScoreHistorys);
    w.Field(16, d.ComboCountsDeal);
    w.Field(17, d.DrawCountDeal);
    w.Field(18, d.IsStartContinue);
    w.Field(19, d.UndoCount);
    w.Field(20, d.HintCount);
    w.Field(21, d.ComboCountGame);
    w.Field(22, d.DrawCount);
  });

  auto game = [](const std::string& guid, int base) {
    GameScore g(guid);
    g.Continues = base + 1;
    g.Score = base + 2;
    g.MaxCombos = base + 3;
    g.Pyramids = base + 4;
    g.Undos = base + 5;
    g.Hints = base + 6;
    g.Combos = base + 7;
    g.DrawCount = base + 8;
    return g;
  };
  const GameScore g = game("g1", 10);
  ExpectLayout("GameScore", g, 8, [&](RecordWriter& w) {
    w.Field(0, g.GUID);
    w.Field(1, g.Continues);
    w.Field(2, g.Score);
    w.Field(3, g.MaxCombos);
    w.Field(4, g.Pyramids);
    w.Field(5, g.Undos);
    w.Field(6, g.Hints);
    w.Field(7, g.Combos);
    w.Field(8, g.DrawCount);
  });

  ScoreState s;
  s.Total = game("total", 20);
  s.Last = game("last", 30);
  s.ScoreTops = {g, game("g2", 40)};
  s.MaxCombosTops = {game("g3", 50)};
  s.PyramidsTops = {game("g4", 60), g, game("g5", 70)};
  s.GameCount = 5;
  s.LastAdded = game("lastadded", 80);
  ExpectLayout("ScoreState", s, 6, [&](RecordWriter& w) {
    w.Field(0, s.Total);
    w.Field(1, s.Last);
    w.Field(2, s.ScoreTops);
    w.Field(3, s.MaxCombosTops);
    w.Field(4, s.PyramidsTops);
    w.Field(5, s.GameCount);
    w.Field(6, s.LastAdded);
  });

  SettingState t;
  t.BootCount = 12;
  t.IsPlayBGM = false;
  t.IsPlaySoundEffect = true;
  t.Language = Define::Language::Korean;
  t.Coin = 45;
  t.ScreenRotate = 3;
  t.LayoutType = Define::LayoutType::Bottom;
  t.RightLeftLayoutType = 4;
  t.DailyBounusGetTime = "20240229235959";
  t.IsReviewOK = false;
  t.IsVideoAdLoadOnlyWifi = true;
  t.BackColor = 11;
  ExpectLayout("SettingState", t, 11, [&](RecordWriter& w) {
    w.Field(0, t.BootCount);
    w.Field(1, t.IsPlayBGM);
    w.Field(2, t.IsPlaySoundEffect);
    w.Field(3, t.Language);
    w.Field(4, t.Coin);
    w.Field(5, t.ScreenRotate);
    w.Field(6, t.LayoutType);
    w.Field(7, t.RightLeftLayoutType);
    w.Field(8, t.DailyBounusGetTime);
    w.Field(9, t.IsReviewOK);
    w.Field(10, t.IsVideoAdLoadOnlyWifi);
    w.Field(11, t.BackColor);
  });
}

TEST(RecordLayout, FullRecordsRoundTrip) {
  const SaveData game = sample::DealtGame();
  auto g = DecodeSaveData(EncodeSaveData(game));
  ASSERT_TRUE(g);
  EXPECT_EQ(EncodeSaveData(*g), EncodeSaveData(game));
  EXPECT_EQ(g->Historys.size(), 4u);
  EXPECT_FLOAT_EQ(g->LayoutCards.At(3).second.PosiX, game.LayoutCards.At(3).second.PosiX);
  EXPECT_EQ(g->DeckOpenCardID, game.DeckOpenCardID);

  auto s = DecodeScoreState(EncodeScoreState(sample::Statistics()));
  ASSERT_TRUE(s);
  EXPECT_EQ(EncodeScoreState(*s), EncodeScoreState(sample::Statistics()));
  EXPECT_EQ(s->Total->GUID, "22222222222222222222222222222222");
  EXPECT_EQ(s->ScoreTops[0].Score, 900);

  auto t = DecodeSettingState(EncodeSettingState(sample::Settings()));
  ASSERT_TRUE(t);
  EXPECT_EQ(EncodeSettingState(*t), EncodeSettingState(sample::Settings()));
  EXPECT_EQ(t->Language, Define::Language::Japanese);
  EXPECT_EQ(t->BackColor, 11);
  EXPECT_FALSE(t->IsPlayBGM);
}

TEST(RecordLayout, MapsAndListsKeepWrittenOrder) {
  SaveData d = sample::DealtGame();
  auto back = DecodeSaveData(EncodeSaveData(d));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->LayoutCards.size(), 28u);
  for (size_t i = 0; i < 28; ++i) EXPECT_EQ(back->LayoutCards.At(i).first, d.LayoutCards.At(i).first);
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(back->DeckCards.At(i).first, d.DeckCards.At(i).first);
  EXPECT_EQ(back->ExScoreHistorys.At(0).first, "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz_C");
  EXPECT_EQ(back->ExScoreHistorys.At(1).second, 10);
  EXPECT_EQ(back->ComboCountsDeal, (std::vector<int>{3, 2, 5}));
  EXPECT_EQ(back->Historys[1].GUID, "cccccccccccccccccccccccccccccccc");
  EXPECT_EQ(back->Historys[3].GUID, "dddddddddddddddddddddddddddddddd");
}

TEST(RecordLayout, Utf8TextCountsBytes) {
  SaveData d;
  const std::string text = "\xC3\x84pfel \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x82\xA1";  // "Äpfel 日本 🂡"
  d.ScoreGUID = text;
  Bytes b = EncodeSaveData(d);
  EXPECT_EQ(IntAt(b, PropertyAt(b, 0, 2)), static_cast<int32_t>(text.size()));
  auto back = DecodeSaveData(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ScoreGUID, text);
}

// A file from before the later properties existed: a smaller lastIndex.
TEST(RecordLayout, OlderFileReadsZeroDefaults) {
  RecordWriter w;
  w.BeginRecord(2);
  w.Field(0, true);
  w.Field(1, 77);
  w.Field(2, std::string("guid"));
  w.EndRecord();
  auto d = DecodeSaveData(w.Bytes());
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->IsPlaying);
  EXPECT_EQ(d->Score, 77);
  EXPECT_EQ(d->ScoreGUID, "guid");
  EXPECT_EQ(d->DrawCount, 0);
  EXPECT_FALSE(d->DeckOpenCardID);
  EXPECT_TRUE(d->LayoutCards.empty());
  EXPECT_TRUE(d->Historys.empty());
  EXPECT_TRUE(d->ExScoreHistorys.empty());

  // Absent settings read as 0 and false, not as the first-start values.
  RecordWriter s;
  s.BeginRecord(0);
  s.Field(0, 5);
  s.EndRecord();
  auto st = DecodeSettingState(s.Bytes());
  ASSERT_TRUE(st);
  EXPECT_EQ(st->BootCount, 5);
  EXPECT_FALSE(st->IsPlayBGM);
  EXPECT_FALSE(st->IsPlaySoundEffect);
  EXPECT_FALSE(st->DailyBounusGetTime);
}

TEST(RecordLayout, ZeroTableEntryIsAbsent) {
  Bytes b = EncodeSaveData(sample::DealtGame());
  PutInt(b, 8 + 4 * 1, 0);   // Score
  PutInt(b, 8 + 4 * 13, 0);  // LayoutCards
  auto d = DecodeSaveData(b);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Score, 0);
  EXPECT_TRUE(d->LayoutCards.empty());
  EXPECT_EQ(d->DeckCards.size(), 24u);
}

// A file from a later version: more indices, values this build does not know.
TEST(RecordLayout, UnknownHigherIndicesIgnored) {
  const SaveData d = sample::DealtGame();
  RecordWriter w;
  w.BeginRecord(25);
  // The known properties as the game writes them, then three new ones.
  w.Field(0, d.IsPlaying);
  w.Field(1, d.Score);
  w.Field(2, d.ScoreGUID);
  w.Field(3, d.Continues);
  w.Field(4, d.Draws);
  w.Field(5, d.Pyramids);
  w.Field(6, d.DeelRefresh);
  w.Field(7, d.UndoCountDeal);
  w.Field(8, d.HintCountDeal);
  w.Field(9, d.MaxComboCount);
  w.Field(10, d.DeckOpenCardID);
  w.Field(11, d.AltDeckOpenCardID);
  w.Field(12, d.DeckCards);
  w.Field(13, d.LayoutCards);
  w.Field(14, d.Historys);
  w.Field(15, d.ExScoreHistorys);
  w.Field(16, d.ComboCountsDeal);
  w.Field(17, d.DrawCountDeal);
  w.Field(18, d.IsStartContinue);
  w.Field(19, d.UndoCount);
  w.Field(20, d.HintCount);
  w.Field(21, d.ComboCountGame);
  w.Field(22, d.DrawCount);
  w.Field(23, std::string("from the future"));
  w.Field(24, GameScore("nested"));
  w.Field(25, std::vector<int>{1, 2, 3});
  w.EndRecord();
  auto back = DecodeSaveData(w.Bytes());
  ASSERT_TRUE(back);
  EXPECT_EQ(EncodeSaveData(*back), EncodeSaveData(d));
}

// Every prefix of a real record, and the record with one byte more, is refused as a whole.
TEST(RecordDamage, TruncationAtEveryOffsetFails) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {{"SaveData", EncodeSaveData(sample::DealtGame())},
                        {"ScoreState", EncodeScoreState(sample::Statistics())},
                        {"SettingState", EncodeSettingState(sample::Settings())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (size_t n = 0; n < c.bytes.size(); ++n) {
      std::span<const uint8_t> prefix(c.bytes.data(), n);
      bool decoded = DecodeSaveData(prefix) || DecodeScoreState(prefix) || DecodeSettingState(prefix);
      EXPECT_FALSE(decoded) << "prefix of " << n << " bytes";
    }
    Bytes longer = c.bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodeSaveData(longer) || DecodeScoreState(longer) || DecodeSettingState(longer));
  }
}

TEST(RecordDamage, BadCountsLengthsAndHeadersFail) {
  const Bytes good = EncodeSaveData(sample::DealtGame());
  const size_t historys = PropertyAt(good, 0, 14);
  const size_t guid = PropertyAt(good, 0, 2);
  const size_t deck = PropertyAt(good, 0, 12);
  const size_t firstCard = deck + 8 + static_cast<size_t>(IntAt(good, deck + 4));  // after count and key
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  const Case cases[] = {
      {"list count one above the limit", [&](Bytes& b) { PutInt(b, historys, RecordReader::MaxCount + 1); }},
      {"list count at the limit, no data", [&](Bytes& b) { PutInt(b, historys, RecordReader::MaxCount); }},
      {"list count most negative", [&](Bytes& b) { PutInt(b, historys, INT32_MIN); }},
      {"list count -2", [&](Bytes& b) { PutInt(b, historys, -2); }},
      {"map count above the limit", [&](Bytes& b) { PutInt(b, deck, 0x7fffffff); }},
      {"string longer than the record", [&](Bytes& b) { PutInt(b, guid, 1 << 20); }},
      {"string length -5", [&](Bytes& b) { PutInt(b, guid, -5); }},
      {"byteSize larger than the file", [&](Bytes& b) { PutInt(b, 0, static_cast<int32_t>(b.size()) + 1); }},
      {"byteSize smaller than the header", [&](Bytes& b) { PutInt(b, 0, 4); }},
      {"lastIndex huge", [&](Bytes& b) { PutInt(b, 4, 0x7fffffff); }},
      {"lastIndex -2", [&](Bytes& b) { PutInt(b, 4, -2); }},
      {"offset past the record", [&](Bytes& b) { PutInt(b, 8 + 4 * 3, static_cast<int32_t>(b.size())); }},
      {"offset into the header", [&](Bytes& b) { PutInt(b, 8 + 4 * 3, 8); }},
      {"negative offset", [&](Bytes& b) { PutInt(b, 8 + 4 * 3, -4); }},
      {"nested record larger than its map", [&](Bytes& b) { PutInt(b, firstCard, 1 << 24); }},
      {"nested record smaller than its header", [&](Bytes& b) { PutInt(b, firstCard, 12); }},
      {"null nested card record", [&](Bytes& b) { PutInt(b, firstCard, -1); }},
      {"null map key", [&](Bytes& b) { PutInt(b, deck + 4, -1); }},
      {"top-level null record",
       [&](Bytes& b) {
         b = {0xff, 0xff, 0xff, 0xff};
       }},
      {"empty file", [&](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = good;
    c.damage(b);
    EXPECT_FALSE(DecodeSaveData(b));
  }
}

TEST(RecordDamage, RepeatedMapKeyFails) {
  OrderedMap<std::string, int> map;
  map["a_"] = 1;
  map["b_"] = 2;
  SaveData d;
  d.ExScoreHistorys = map;
  Bytes b = EncodeSaveData(d);
  size_t at = PropertyAt(b, 0, 15);
  b[at + 4 + 4] = 'b';  // first key "a_" becomes "b_"
  EXPECT_FALSE(DecodeSaveData(b));
  b[at + 4 + 4] = 'c';
  EXPECT_TRUE(DecodeSaveData(b));
}

TEST(RecordDamage, NullEntryInTopListFails) {
  ScoreState s(true);
  s.ScoreTops = {GameScore("x")};
  Bytes b = EncodeScoreState(s);
  size_t list = PropertyAt(b, 0, 2);
  // Replace the one entry by a null record: shift the rest down.
  int32_t entrySize = IntAt(b, list + 4);
  Bytes damaged(b.begin(), b.begin() + static_cast<long>(list + 4));
  damaged.insert(damaged.end(), {0xff, 0xff, 0xff, 0xff});
  damaged.insert(damaged.end(), b.begin() + static_cast<long>(list + 4 + entrySize), b.end());
  for (int i = 3; i <= 6; ++i) PutInt(damaged, 8 + 4 * i, IntAt(damaged, 8 + 4 * i) - entrySize + 4);
  PutInt(damaged, 0, static_cast<int32_t>(damaged.size()));
  EXPECT_FALSE(DecodeScoreState(damaged));
  // The same surgery with the entry kept reads back.
  EXPECT_TRUE(DecodeScoreState(b));
}

}  // namespace
