// The game's captions outside the menu: the key each object shows in every language and its script's
// font, English kept as it was, a language chosen in the menu reaching the board and the result screen
// at once, and the house ads' cards.
#include "ui/captions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "app/house_cards.h"
#include "support/board_fixture.h"
#include "ui/messages.h"
#include "ui/service_screens.h"

namespace {

using L = Define::Language;

std::string Key(L l, const char* key, bool upper) {
  std::string s = Messages::GetLoacalizeMessage(l, key);
  return upper ? ui::UpperCase(s) : s;
}

TEST(Captions, CapitalsAndArguments) {
  const std::pair<const char*, const char*> kUpper[] = {
      {"Score", "SCORE"},
      {"Résultat", "RÉSULTAT"},
      {"Grátis", "GRÁTIS"},
      {"Mit Münzen", "MIT MÜNZEN"},
      {"Продолжить", "ПРОДОЛЖИТЬ"},
      {"всё ёж", "ВСЁ ЁЖ"},
      {"łódź", "ŁÓDŹ"},
      {"ÿ", "Ÿ"},
      {"スコア 12", "スコア 12"},
      {"\xC3", "\xC3"},
      {"a\x80z", "A\x80Z"},
      {"", ""},
  };
  for (auto [in, out] : kUpper) EXPECT_EQ(ui::UpperCase(in), out) << in;
  EXPECT_EQ(ui::FillArgs("Best {}", {"7"}), "Best 7");
  EXPECT_EQ(ui::FillArgs("{1} of {0}", {"a", "b"}), "b of a");
  EXPECT_EQ(ui::FillArgs("{} and {}", {"x"}), "x and ");
  EXPECT_EQ(ui::FillArgs("{9}{", {}), "{");
}

// Each translation of every table fills the same arguments as the English text, so no figure goes
// missing.
TEST(Captions, EveryTranslationKeepsTheArgumentsOfTheEnglish) {
  // The placeholders "{}" and "{0}".."{9}" of a text.
  auto placeholders = [](const std::string& s) {
    std::multiset<std::string> out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '{') continue;
      size_t end = i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])) ? i + 2 : i + 1;
      if (end < s.size() && s[end] == '}') out.insert(s.substr(i, end - i + 1));
    }
    return out;
  };
  int keys = 0;
  for (int k = 0; k < Messages::KeyCount(); ++k) {
    const std::string key = Messages::KeyAt(k);
    if (key == "C_DATE") continue;  // a date picks its own fields
    ++keys;
    auto args = [&](L l) { return placeholders(Messages::GetLoacalizeMessage(l, key)); };
    for (int lang = 1; lang < Messages::kLanguageCount; ++lang)
      EXPECT_EQ(args(static_cast<L>(lang)), args(L::English)) << key << " " << lang;
  }
  EXPECT_GT(keys, 100);
}

class CaptionsBoard : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
  }
  eng::Text* At(const std::string& path) {
    auto slash = path.find('/');
    eng::GameObject* root = engine->scene().Find(path.substr(0, slash));
    eng::GameObject* go = root ? eng::FindChild(root, path.substr(slash + 1)) : nullptr;
    return go ? go->GetComponent<eng::Text>() : nullptr;
  }
  void SetLanguage(L l) {
    menu->OnMemorySettingState->Language = l;
    Frames(1);
  }
  struct Row {
    const char* path;
    const char* key;
    bool upper;
  };
  // Every object shows its key's text in `l`, in the font of that script.
  void ExpectRows(std::initializer_list<Row> rows, L l) {
    for (const Row& r : rows) {
      eng::Text* t = At(r.path);
      ASSERT_TRUE(t) << r.path;
      EXPECT_EQ(t->text, Key(l, r.key, r.upper)) << r.path << " in " << static_cast<int>(l);
      EXPECT_EQ(t->face, Messages::GetLoacalizeFont(l)) << r.path;
    }
  }
  static constexpr std::initializer_list<Row> kBoard = {
      {"UICanvas/TopBar/ScoreLabel", "C_SCORE", true},
      {"UICanvas/TopBar/PyramidsLabel", "M_022", true},
      {"UICanvas/BottomBar/UndoButton/Label", "C_UNDO", false},
      {"UICanvas/BottomBar/AllUndoButton/Label", "C_UNDO_ALL", false},
      {"UICanvas/BottomBar/HintButton/Label", "C_HINT", false},
      {"UICanvas/BottomBar/NewGameButton/Label", "C_NEW_GAME", false},
      {"UICanvas/DrawButton/Label", "C_DRAW", false},
      {"UICanvas/DealButton/Label", "C_DEAL", false},
      {"UICanvas/EndButton/Label", "C_END", false},
  };
};

TEST_F(CaptionsBoard, TheBoardKeepsItsEnglishAndShowsEachLanguageInItsScript) {
  const std::pair<const char*, const char*> kEnglish[] = {
      {"UICanvas/TopBar/ScoreLabel", "SCORE"},
      {"UICanvas/TopBar/PyramidsLabel", "PYRAMIDS"},
      {"UICanvas/BottomBar/UndoButton/Label", "Undo"},
      {"UICanvas/BottomBar/AllUndoButton/Label", "Undo All"},
      {"UICanvas/BottomBar/HintButton/Label", "Hint"},
      {"UICanvas/BottomBar/NewGameButton/Label", "New Game"},
      {"UICanvas/DrawButton/Label", "Draw"},
      {"UICanvas/DealButton/Label", "Deal"},
      {"UICanvas/EndButton/Label", "End"},
  };
  for (auto [path, text] : kEnglish) {
    ASSERT_TRUE(At(path)) << path;
    EXPECT_EQ(At(path)->text, text);
  }
  EXPECT_EQ(At("UICanvas/BottomBar/AllUndoButton/Label")->fontSize, 32) << "English keeps its size";
  for (L l : {L::German, L::Russian, L::Japanese, L::Korean, L::TraditionalChinese, L::Italian}) {
    SetLanguage(l);
    ExpectRows(kBoard, l);
  }
  SetLanguage(L::Japanese);
  EXPECT_EQ(At("UICanvas/TopBar/ScoreLabel")->fontSize, 25) << "other scripts a step smaller (28 for 32)";
  // A word wider than its button shrinks to the room the English has.
  eng::Text* deal = At("UICanvas/DealButton/Label");
  EXPECT_LE(Messages::TextWidth(deal->text, deal->fontSize), 150.0f);
  EXPECT_LT(deal->fontSize, 40);
  SetLanguage(L::English);
  for (auto [path, text] : kEnglish) EXPECT_EQ(At(path)->text, text);
}

TEST_F(CaptionsBoard, ALanguageChosenInTheMenuReachesTheBoardAtOnce) {
  Press("MenuButton");
  RunUntil([] { return UIController::GetSceneDiv() == Define::UIScene::Menu; });
  menu->SetLanguage(static_cast<int>(L::Russian));  // as the language row's tap, before any frame
  ExpectRows(kBoard, L::Russian);
  EXPECT_EQ(At("UICanvas/BottomBar/UndoButton/Label")->text, "Отменить");
  // The menu's section headers read in capitals, whatever case the table has.
  EXPECT_EQ(At("MenuCanvas/MenuPanel/Root/Data/Text")->text, "ДАННЫЕ");
  EXPECT_EQ(At("MenuCanvas/MenuPanel/Root/Settings/Text")->text, "НАСТРОЙКИ");
  // The settings follow on the tap's save; the board stays as it is.
  menu->Save();
  Frames(2);
  ExpectRows(kBoard, L::Russian);
  menu->SetLanguage(static_cast<int>(L::English));
  EXPECT_EQ(At("UICanvas/BottomBar/UndoButton/Label")->text, "Undo");
}

TEST_F(CaptionsBoard, TheResultScreenAndTheComboBannerFollowTheLanguage) {
  SetLanguage(L::German);
  BoardRig::Of(*pm).Score = 120;
  pm->End();
  RunUntil([&] { return UIController::GetSceneDiv() == Define::UIScene::Result; }, 4000);
  const std::initializer_list<Row> kResult = {
      {"ResultCanvas(Clone)/ResultBackground/Title", "C_RESULT", true},
      {"ResultCanvas(Clone)/ResultBackground/Score/Label", "C_SCORE", true},
      {"ResultCanvas(Clone)/ResultBackground/Combos/Label", "M_021", true},
      {"ResultCanvas(Clone)/ResultBackground/Pyramids/Label", "M_022", true},
      {"ResultCanvas(Clone)/ResultBackground/Score/New/Label", "C_NEW", true},
      {"ResultCanvas(Clone)/ResultBackground/ResultBottomBar/Continue/Text", "C_CONTINUE", true},
      {"ResultCanvas(Clone)/ResultBackground/ResultBottomBar/Continue/ContinueButton/Label", "C_FREE", true},
      {"ResultCanvas(Clone)/ResultBackground/ResultBottomBar/Continue/ContinueSubText", "C_WATCH_VIDEO",
       false},
      {"ResultCanvas(Clone)/ResultBackground/ResultBottomBar/Continue/ContinueCoinSubText", "C_PAY_COINS",
       false},
      {"ResultCanvas(Clone)/ResultBackground/ResultBottomBar/ResultNewGameButton/Label", "C_NEW_GAME", true},
      {"ResultCanvas(Clone)/ResultBackground/ResultBottomBar/ShareButton/Label", "C_SHARE", true},
  };
  ExpectRows(kResult, L::German);
  EXPECT_EQ(At("ResultCanvas(Clone)/ResultBackground/Score/TopText")->text, "REKORD 0");
  EXPECT_EQ(At("ResultCanvas(Clone)/ResultBackground/DealCodeText")->text.rfind("PARTIE ", 0), 0u);
  // While it shows, a change re-reads every caption, arguments kept.
  SetLanguage(L::Japanese);
  ExpectRows(kResult, L::Japanese);
  EXPECT_EQ(At("ResultCanvas(Clone)/ResultBackground/Score/TopText")->text, "ベスト 0");
  SetLanguage(L::English);
  EXPECT_EQ(At("ResultCanvas(Clone)/ResultBackground/Score/TopText")->text, "BEST 0");
  EXPECT_EQ(At("ResultCanvas(Clone)/ResultBackground/Title")->text, "RESULT");
  EXPECT_EQ(At("ResultCanvas(Clone)/ResultBackground/DealCodeText")->text.rfind("DEAL ", 0), 0u);

  eng::GameObject* combo = engine->scene().Instantiate(pm->Combo, nullptr);
  ASSERT_TRUE(combo);
  EXPECT_EQ(eng::FindChild(combo, "Label")->GetComponent<eng::Text>()->text, "COMBO");
  SetLanguage(L::Russian);
  EXPECT_EQ(eng::FindChild(combo, "Label")->GetComponent<eng::Text>()->text, "КОМБО");
}

TEST_F(CaptionsBoard, HouseAdCardsInTheLanguageAndItsScript) {
  struct Case {
    L language;
    HouseCard card;
    const char* titleKey;
    const char* bodyKey;
  };
  const Case kCases[] = {
      {L::Russian, HouseCard::Tip, "C_AD_TIP", "C_AD_TIP_BODY"},
      {L::Japanese, HouseCard::HowTo, "M_010", "C_AD_HOWTO"},
      {L::German, HouseCard::Record, "C_AD_RECORD", "C_AD_RECORD_NONE"},
      {L::SimplifiedChinese, HouseCard::Tip, "C_AD_TIP", "C_AD_TIP_BODY"},
  };
  for (const Case& c : kCases) {
    SetLanguage(c.language);
    ui::ShowAdOverlay(engine->scene(), HouseCardText(c.card), true, [] {});
    eng::Text* title = At("AdBackgroundCanvas(Clone)/AdTitleText");
    eng::Text* body = At("AdBackgroundCanvas(Clone)/AdBodyText");
    ASSERT_TRUE(title && body);
    EXPECT_EQ(title->text, Key(c.language, c.titleKey, false));
    EXPECT_EQ(title->face, Messages::GetLoacalizeFont(c.language));
    EXPECT_EQ(body->face, Messages::GetLoacalizeFont(c.language));
    // The body is the key's text broken into lines no wider than the card.
    std::string joined = body->text;
    for (auto& ch : joined)
      if (ch == '\n') ch = ' ';
    const std::string whole = Key(c.language, c.bodyKey, false);
    std::string squeezed, wanted;
    for (char ch : joined)
      if (ch != ' ') squeezed += ch;
    for (char ch : whole)
      if (ch != ' ') wanted += ch;
    EXPECT_EQ(squeezed, wanted) << static_cast<int>(c.language);
    EXPECT_LE(Messages::TextWidth(body->text, body->fontSize), 840.0f);
    ui::HideAdOverlay(engine->scene());
    Frames(1);
  }
  // English as before.
  SetLanguage(L::English);
  ui::ShowAdOverlay(engine->scene(), HouseCardText(HouseCard::HowTo), true, [] {});
  EXPECT_EQ(At("AdBackgroundCanvas(Clone)/AdTitleText")->text, "How to play");
  EXPECT_EQ(At("AdBackgroundCanvas(Clone)/AdBodyText")->text,
            "Take two open cards that add\nup to 13, or a King alone.\nClear the pyramid to deal the\nnext.");
}

TEST_F(CaptionsBoard, TheServiceScreensLabelsAndDatesInTheLanguage) {
  const int64_t at = 1798113600;
  const std::vector<std::string> date = ui::DateArgs(at);
  ASSERT_EQ(date.size(), 6u);
  struct Case {
    L language;
    std::string date;
  };
  const Case kCases[] = {
      {L::English, date[0] + " " + date[3] + " " + date[2]},
      {L::German, date[5] + "." + date[1] + "." + date[2]},
      {L::Japanese, date[2] + "年" + date[4] + "月" + date[0] + "日"},
      {L::Russian, date[5] + "." + date[1] + "." + date[2]},
  };
  for (const Case& c : kCases) {
    SetLanguage(c.language);
    ui::OpenLeaderboardsScreen({{"board_a", "High Score", 40, {{40, at}}}, {"board_b", "Combos", {}, {}}});
    const std::string panel = "LeaderboardsCanvas(Clone)/ServicePanel/";
    ExpectRows(
        {{"LeaderboardsCanvas(Clone)/ServicePanel/Header/Title", "M_004", true},
         {"LeaderboardsCanvas(Clone)/ServicePanel/Header/Subtitle", "C_BOARDS_SUBTITLE", false},
         {"LeaderboardsCanvas(Clone)/ServicePanel/Footer/ServiceScreenBackButton/Label", "C_BACK", true},
         {"LeaderboardsCanvas(Clone)/ServicePanel/Viewport/Content/board_a/Caption", "C_YOUR_BEST", true},
         {"LeaderboardsCanvas(Clone)/ServicePanel/Viewport/Content/board_b/Empty", "C_NO_SCORES", false}},
        c.language);
    eng::Text* d = At(panel + "Viewport/Content/board_a/Score1/Date");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->text, c.date);
    EXPECT_EQ(d->face, Messages::GetLoacalizeFont(c.language));
    EXPECT_EQ(At(panel + "Viewport/Content/board_a/Title")->text, "High Score") << "the service's own name";
    ui::CloseServiceScreen();
    Wait(1);
  }
  EXPECT_EQ(ui::FormatDate(at), kCases[0].date);
}

}  // namespace
