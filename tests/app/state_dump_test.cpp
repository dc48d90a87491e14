// The state dump is valid JSON whatever the restored record held.
#include "app/state_dump.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>
#include <tuple>

#include "savefmt/utf8.h"
#include "services/service_ids.h"
#include "support/board_fixture.h"

namespace {

// A strict JSON reader that only answers whether the whole text is one valid value.
class JsonCheck {
 public:
  explicit JsonCheck(std::string_view t) : t_(t) {}
  bool Valid() {
    if (!IsValidUtf8(t_) || !Value()) return false;
    Space();
    return i_ == t_.size();
  }

 private:
  void Space() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\t' || t_[i_] == '\r')) ++i_;
  }
  bool Eat(char c) {
    Space();
    if (i_ < t_.size() && t_[i_] == c) return ++i_, true;
    return false;
  }
  bool Word(std::string_view w) {
    if (t_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }
  bool Digits() {
    size_t s = i_;
    while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
    return i_ > s;
  }
  bool Number() {
    if (i_ < t_.size() && t_[i_] == '-') ++i_;
    if (i_ < t_.size() && t_[i_] == '0')
      ++i_;
    else if (!Digits())
      return false;
    if (i_ < t_.size() && t_[i_] == '.' && (++i_, !Digits())) return false;
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      if (i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-')) ++i_;
      if (!Digits()) return false;
    }
    return true;
  }
  bool String() {
    if (!Eat('"')) return false;
    while (i_ < t_.size()) {
      unsigned char c = static_cast<unsigned char>(t_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (i_ >= t_.size()) return false;
      char e = t_[i_++];
      if (e == 'u') {
        for (int k = 0; k < 4; ++k, ++i_)
          if (i_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[i_]))) return false;
      } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  template <class F>
  bool List(char close, F item) {
    if (Eat(close)) return true;
    do {
      if (!item()) return false;
    } while (Eat(','));
    return Eat(close);
  }
  bool Value() {
    Space();
    if (i_ >= t_.size()) return false;
    switch (t_[i_]) {
      case '{':
        ++i_;
        return List('}', [&] { return String() && Eat(':') && Value(); });
      case '[':
        ++i_;
        return List(']', [&] { return Value(); });
      case '"':
        return String();
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }
  std::string_view t_;
  size_t i_ = 0;
};

TEST(JsonCheck, TellsValidFromInvalid) {
  for (const char* ok : {"{}", "[1,-0.5,2e3,\"a\\u00e9\",true,null]", "{\"a\":{\"b\":[]}}"})
    EXPECT_TRUE(JsonCheck(ok).Valid()) << ok;
  for (const char* bad :
       {"{\"a\":-inf}", "[nan]", "[1,]", "\"\x01\"", "\"\xff\"", "{\"a\" 1}", "01", "[1] x"})
    EXPECT_FALSE(JsonCheck(bad).Valid()) << bad;
}

class DumpFixture : public PlayFixture {};

TEST_F(DumpFixture, ARecordWithBadTextAndNumbersGivesValidJson) {
  Arrange();
  pm->SaveNewData();
  pm->SaveAllGameState();
  auto rec = std::make_shared<SaveData>(*pm->OnMemorySaveData);
  rec->ScoreGUID = std::string(
                       "ab\xff\xc0\x80"
                       "c\x01\"q\\") +
                   std::string(1, '\0') + "\xe2\x82";
  rec->LayoutCards.at("s_10").PosiZ = -INFINITY;
  rec->LayoutCards.at("h_10").PosiZ = NAN;
  HistorySave h;
  h.Action = Define::Action::ReDeck;
  h.GUID = "\xed\xa0\x80\x7f";
  rec->Historys.push_back(h);
  Restart(rec);
  std::string j = DumpState(*pm);
  EXPECT_TRUE(JsonCheck(j).Valid()) << j;
  // Each byte that is not UTF-8 stands as U+FFFD, the rest as written.
  const auto parsed = nlohmann::json::parse(j);
  EXPECT_EQ(parsed["ScoreGUID"], std::string("ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                             "c\x01\"q\\") +
                                     std::string(1, '\0') + "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_NE(j.find("\"ScoreGUID\":\"ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                   "c\\u0001\\\"q\\\\\\u0000\xEF\xBF\xBD\xEF\xBF\xBD\""),
            std::string::npos)
      << j;
  EXPECT_EQ(parsed["Historys"].back()["GUID"], "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\x7f");
  EXPECT_EQ(parsed["LayoutCards"][0]["ID"], "s_10");
  EXPECT_TRUE(parsed["LayoutCards"][0]["z"].is_null());
  EXPECT_TRUE(parsed["LayoutCards"][1]["z"].is_null());
  EXPECT_EQ(j.find("inf"), std::string::npos);
  EXPECT_EQ(j.find("nan"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(DumpFixture, TextsListWhatThePlayerReadsWithFontAndSize) {
  menu->OnMemorySettingState->Language = Define::Language::Japanese;
  Press("MenuButton");
  RunUntil([] { return UIController::GetSceneDiv() == Define::UIScene::Menu; });
  std::string j = DumpState(*pm);
  EXPECT_TRUE(JsonCheck(j).Valid());
  EXPECT_NE(j.find("{\"Path\":\"MenuCanvas/MenuPanel/Root/Settings/Text\",\"Text\":\"設定\",\"Font\":\"Noto "
                   "Sans CJK JP\",\"Size\":62,\"ScreenSize\":62,"),
            std::string::npos)
      << j;
  // Texts of hidden panels are not read.
  EXPECT_EQ(j.find("MenuPanel/MyScore/"), std::string::npos);
}

}  // namespace

namespace {

std::vector<std::string> Keys(const nlohmann::ordered_json& o) {
  std::vector<std::string> k;
  for (auto it = o.begin(); it != o.end(); ++it) k.push_back(it.key());
  return k;
}

// Scripts and tests read the fields by name and in this order; positions are written to four decimals.
TEST_F(DumpFixture, FieldsInTheirOrderAndPositionsToFourDecimals) {
  Arrange();
  const auto d = nlohmann::ordered_json::parse(DumpState(*pm));
  const std::vector<std::string> top = {"Score",
                                        "Pyramids",
                                        "Draws",
                                        "DeelRefresh",
                                        "StockCount",
                                        "DeckOpenCardID",
                                        "AltDeckOpenCardID",
                                        "MovingCount",
                                        "ObjectMovingCount",
                                        "ComboCount",
                                        "MaxComboCount",
                                        "ComboCountGame",
                                        "DrawCountDeal",
                                        "DrawCount",
                                        "CantDrawCount",
                                        "UndoCountDeal",
                                        "UndoCount",
                                        "HintCountDeal",
                                        "HintCount",
                                        "Continues",
                                        "Coin",
                                        "ScoreGUID",
                                        "SelectedCard",
                                        "IsStartEnd",
                                        "IsCanStart",
                                        "IsSaveStart",
                                        "IsShowDialog",
                                        "IsWillShowInterstitial",
                                        "SceneDiv",
                                        "ActionDiv",
                                        "IsLoadEnd",
                                        "IsCanGetDailyBounus",
                                        "IsUseHintInCombo",
                                        "SaveQue",
                                        "StateWrites",
                                        "UnshownBonus",
                                        "ShownScore",
                                        "TargetFrameRate",
                                        "Time",
                                        "BoardTip",
                                        "Focus",
                                        "KeyHelp",
                                        "LayoutCards",
                                        "DeckCards",
                                        "Historys",
                                        "ComboCountsDeal",
                                        "ExScoreHistorys",
                                        "ScoreState",
                                        "SettingState",
                                        "Achievements",
                                        "Leaderboards",
                                        "DealCode",
                                        "DailyDate",
                                        "Winnable",
                                        "WinnableBadge",
                                        "Texts",
                                        "AnalyticsEvents",
                                        "Moves",
                                        "ElapsedSeconds"};
  EXPECT_EQ(Keys(d), top);
  const std::vector<std::string> card = {"ID",           "Surface", "Area", "IsRemoved", "Sort",
                                         "SortingOrder", "IsBack",  "x",    "y",         "z"};
  auto layout = card, deck = card;
  layout.insert(layout.end(), {"YIndex", "XIndex"});
  deck.insert(deck.end(), {"DeckIndex", "IsTrashed"});
  ASSERT_EQ(d["LayoutCards"].size(), 28u);
  ASSERT_EQ(d["DeckCards"].size(), 24u);
  EXPECT_EQ(Keys(d["LayoutCards"][0]), layout);
  EXPECT_EQ(Keys(d["DeckCards"][0]), deck);
  for (const auto& c : d["LayoutCards"]) {
    const eng::Vec3 p = (*pm->Cards.Find(c["ID"].get<std::string>()))->gameObject->transform.position();
    const float want[] = {p.x, p.y, p.z};
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(c[axes[i]].is_number_float()) << c;
      const double got = c[axes[i]].get<double>();
      EXPECT_NEAR(got, want[i], 0.5e-4 + 1e-9) << c;
      EXPECT_NEAR(got * 1e4, std::round(got * 1e4), 1e-6) << c;
    }
  }
}

}  // namespace

namespace {

// The service's entries carry their names and descriptions in the settings' language.
TEST_F(DumpFixture, TheCatalogueInTheSettingsLanguage) {
  auto entry = [](const nlohmann::ordered_json& list, const std::string& id) {
    for (const auto& e : list)
      if (e["id"] == id) return e;
    return nlohmann::ordered_json();
  };
  for (auto [lang, name, about, board] :
       {std::tuple{Define::Language::English, "Beginner", "Reach a best score of 1,000.", "High Score"},
        std::tuple{Define::Language::Russian, "Новичок", "Набрать рекорд в 1000 очков.", "Лучший счёт"}}) {
    menu->OnMemorySettingState->Language = lang;
    Frames(1);
    const auto d = nlohmann::ordered_json::parse(DumpState(*pm));
    const auto a = entry(d["Achievements"], ServiceIds::achievement_beginner);
    EXPECT_EQ(a["name"], name);
    EXPECT_EQ(a["description"], about);
    const auto b = entry(d["Leaderboards"], ServiceIds::leaderboard_high_score);
    EXPECT_EQ(b["name"], board);
    EXPECT_FALSE(b["description"].get<std::string>().empty());
  }
  const auto d = nlohmann::ordered_json::parse(DumpState(*pm));
  EXPECT_EQ(Keys(d["Achievements"][0]),
            (std::vector<std::string>{"id", "name", "description", "unlocked", "visible", "steps"}));
  EXPECT_EQ(Keys(d["Leaderboards"][0]), (std::vector<std::string>{"id", "name", "description", "best"}));
}

}  // namespace
