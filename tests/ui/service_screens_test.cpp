// The achievements and leaderboards screens opened through the wrapper's show requests on a board:
// what each row shows for a small prepared store, scrolling to both ends by keys, wheel and drag, and
// closing by the Back button and the back key, which gives the board its input and frees the button lock.
#include "app/service_screens.h"

#include <climits>
#include <optional>
#include <set>
#include <stdexcept>

#include "services/local/catalog.h"
#include "services/service_ids.h"
#include "support/board_fixture.h"
#include "ui/messages.h"
#include "ui/service_screens.h"

namespace {

using Define::GUIAction;
using Define::UIScene;

class ServiceScreensFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
    LocalGameService& s = *service_;
    s.ReportProgress(ServiceIds::achievement_beginner, 100, nullptr);
    s.Increment(ServiceIds::achievement_total_draw_200, 37, nullptr);
    s.Increment(ServiceIds::achievement_total_pyramid_5, 5, nullptr);
    s.ReportScore(ServiceIds::leaderboard_high_score, 800, nullptr);
    s.ReportScore(ServiceIds::leaderboard_high_score, 1200, nullptr);
    s.ReportScore(ServiceIds::leaderboard_max_combo, 4, nullptr);
    for (int i = 1; i <= 12; ++i) s.ReportScore(ServiceIds::leaderboard_total_score, i * 1000, nullptr);
    for (int i = 0; i < 3; ++i) s.Pump();
    app::ConnectServiceScreens(s);
  }

  // As the menu will: the press holds the button lock until the request ends.
  void Show(bool achievements) {
    UIController::ActionDiv() = GUIAction::Menu;
    auto release = [] { UIController::ActionDiv() = GUIAction::None; };
    if (achievements)
      SocialWrap::ShowAchievements(release);
    else
      SocialWrap::ShowLearderbords(release);
    Frames(2);
  }
  eng::GameObject* Screen(bool achievements) {
    return engine->scene().Find(achievements ? "AchievementsCanvas(Clone)" : "LeaderboardsCanvas(Clone)");
  }
  eng::GameObject* Content(bool achievements) {
    return eng::FindChild(Screen(achievements), "ServicePanel/Viewport/Content");
  }
  eng::GameObject* Entry(bool achievements, const std::string& id) {
    return eng::FindChild(Content(achievements), id);
  }
  static std::optional<std::string> Text(eng::GameObject* root, const std::string& path) {
    eng::GameObject* go = eng::FindChild(root, path);
    if (!go || !go->GetComponent<eng::Text>()) return std::nullopt;
    return go->GetComponent<eng::Text>()->text;
  }
  static std::string Sprite(eng::GameObject* root, const std::string& path) {
    eng::GameObject* go = eng::FindChild(root, path);
    auto* img = go ? go->GetComponent<eng::Image>() : nullptr;
    return img && img->sprite ? img->sprite->name : "";
  }
  const LocalGameService::AchievementRow& Stored(const std::string& id) {
    rows_ = service_->AchievementRows();
    for (auto& r : rows_)
      if (r.state.id == id) return r;
    throw std::runtime_error("no such achievement " + id);
  }
  void Touch(eng::TouchPhase phase, eng::Vec2 at) {
    engine->InjectTouch(0, phase, at);
    Frames(1);
  }
  eng::Vec2 ScreenPoint(eng::GameObject* go) {
    eng::Vec3 p = go->transform.position();
    return {p.x, p.y};
  }
  std::vector<LocalGameService::AchievementRow> rows_;
};

TEST_F(ServiceScreensFixture, TheAchievementsScreenShowsAll64WithTheirStates) {
  Show(true);
  ASSERT_NE(Screen(true), nullptr);
  EXPECT_EQ(Content(true)->transform.childCount(), 64);
  EXPECT_EQ(UIController::ActionDiv(), GUIAction::None);  // the request has ended
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Menu);  // the board takes no input meanwhile
  EXPECT_EQ(Text(Screen(true), "ServicePanel/Header/Subtitle"), "2 of 64 unlocked");

  struct Case {
    const char* id;
    std::string title, status, badge;
    std::optional<std::string> count;  // incremental ones: the figures beside the bar
    bool fill;
  };
  const std::string unlocked = ui::FormatDate(Stored(ServiceIds::achievement_beginner).unlockedAt);
  ASSERT_FALSE(unlocked.empty());
  const Case cases[] = {
      {ServiceIds::achievement_beginner, "Beginner", unlocked, "Badge_Star", std::nullopt, false},
      {ServiceIds::achievement_first_draw, "First Draw", "Locked", "BadgeLocked_Draw", std::nullopt, false},
      {ServiceIds::achievement_total_draw_200, "Total Draw 200", "Locked", "BadgeLocked_Draw", "37 / 200",
       true},
      {ServiceIds::achievement_total_pyramid_5, "Total Pyramid 5", unlocked, "Badge_Pyramid", "5 / 5", true},
      {ServiceIds::achievement_total_undo_50, "Total Undo 50", "Locked", "BadgeLocked_Undo", "0 / 50", false},
      {ServiceIds::achievement_master, "?", "Hidden", "BadgeHidden", std::nullopt, false},
      {ServiceIds::achievement_giza, "?", "Hidden", "BadgeHidden", std::nullopt,
       false},  // hidden and incremental
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    eng::GameObject* row = Entry(true, c.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row, "Title"), c.title);
    EXPECT_EQ(Text(row, "Status"), c.status);
    EXPECT_EQ(Sprite(row, "Badge"), c.badge);
    EXPECT_EQ(Text(row, "Count"), c.count);
    EXPECT_EQ(eng::FindChild(row, "Progress") != nullptr, c.count.has_value());
    EXPECT_EQ(eng::FindChild(row, "Progress/Fill") != nullptr, c.fill);
    if (c.title == "?")
      EXPECT_EQ(Text(row, "Description"), "");
    else
      EXPECT_EQ(Text(row, "Description"), Stored(c.id).description);
  }
  // The bar's fill is as long as the steps made.
  auto width = [&](const std::string& path) {
    return eng::FindChild(Entry(true, ServiceIds::achievement_total_draw_200), path)
        ->GetComponent<eng::RectTransform>()
        ->sizeDelta.x;
  };
  EXPECT_NEAR(width("Progress/Fill") / width("Progress"), 37.0 / 200, 1e-3);
}

TEST_F(ServiceScreensFixture, TheLeaderboardsScreenShowsThe9BoardsWithTheirBestAndTopTen) {
  Show(false);
  ASSERT_NE(Screen(false), nullptr);
  EXPECT_EQ(Content(false)->transform.childCount(), 9);
  eng::GameObject* high = Entry(false, ServiceIds::leaderboard_high_score);
  ASSERT_NE(high, nullptr);
  EXPECT_EQ(Text(high, "Title"), "High Score");
  EXPECT_EQ(Text(high, "Best"), "1,200");
  EXPECT_EQ(Text(high, "Score1/Score"), "1,200");
  EXPECT_EQ(Text(high, "Score2/Score"), "800");
  EXPECT_EQ(eng::FindChild(high, "Score3"), nullptr);
  int64_t at = 0;
  for (auto& b : service_->BoardRows())
    if (b.id == ServiceIds::leaderboard_high_score) at = b.top.at(0).second;
  EXPECT_EQ(Text(high, "Score1/Date"), ui::FormatDate(at));

  eng::GameObject* total = Entry(false, ServiceIds::leaderboard_total_score);
  EXPECT_EQ(Text(total, "Best"), "12,000");
  EXPECT_EQ(Text(total, "Score1/Score"), "12,000");
  EXPECT_EQ(Text(total, "Score10/Score"), "3,000");
  EXPECT_EQ(eng::FindChild(total, "Score11"), nullptr);

  eng::GameObject* none = Entry(false, ServiceIds::leaderboard_total_undo_count);
  EXPECT_EQ(Text(none, "Best"), "-");
  EXPECT_NE(eng::FindChild(none, "Empty"), nullptr);
  EXPECT_EQ(eng::FindChild(none, "Score1"), nullptr);
}

TEST_F(ServiceScreensFixture, ScrollingMovesTheListAndStopsAtBothEnds) {
  for (bool achievements : {true, false}) {
    SCOPED_TRACE(achievements ? "achievements" : "leaderboards");
    Show(achievements);
    ui::ServiceScreen* sc = ui::OpenServiceScreen();
    ASSERT_NE(sc, nullptr);
    const float max = sc->MaxScroll();
    ASSERT_GT(max, sc->ViewHeight() * 0.9f);
    eng::GameObject* content = Content(achievements);
    const float top = content->transform.localPosition.y;
    auto key = [&](int k) {
      engine->InjectKey(k);
      Frames(1);
      return sc->Scroll();
    };
    EXPECT_EQ(key(eng::kKeyUp), 0);
    EXPECT_EQ(key(eng::kKeyWheelUp), 0);
    const float step = key(eng::kKeyDown);
    EXPECT_GT(step, 0);
    EXPECT_FLOAT_EQ(content->transform.localPosition.y - top, step);
    EXPECT_GT(key(eng::kKeyWheelDown), step);
    EXPECT_EQ(key(eng::kKeyHome), 0);
    EXPECT_NEAR(key(eng::kKeyPageDown), sc->ViewHeight() * 0.9f, 1e-3);
    EXPECT_EQ(key(eng::kKeyPageUp), 0);
    EXPECT_EQ(key(eng::kKeyEnd), max);
    EXPECT_EQ(key(eng::kKeyDown), max);
    EXPECT_EQ(key(eng::kKeyPageDown), max);
    // Only rows in view are drawn: at the end the first is out and the last is in.
    EXPECT_FALSE(content->transform.GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(content->transform.GetChild(content->transform.childCount() - 1)->gameObject()->activeSelf());
    EXPECT_EQ(key(eng::kKeyHome), 0);
    EXPECT_TRUE(content->transform.GetChild(0)->gameObject()->activeSelf());

    // A finger drags the list up, and flung far down it stops at the top.
    eng::GameObject* view = eng::FindChild(Screen(achievements), "ServicePanel/Viewport");
    const eng::Vec2 mid = ScreenPoint(view);
    Touch(eng::TouchPhase::Began, mid);
    Touch(eng::TouchPhase::Moved, {mid.x, mid.y + 150});
    Touch(eng::TouchPhase::Moved, {mid.x, mid.y + 300});
    Touch(eng::TouchPhase::Ended, {mid.x, mid.y + 300});
    EXPECT_GE(sc->Scroll(), 300);  // one reference pixel per screen pixel at 1080 x 1920
    Frames(120);
    const float flung = sc->Scroll();
    EXPECT_GT(flung, 300);  // the fling carried it on
    Frames(10);
    EXPECT_EQ(sc->Scroll(), flung);  // and came to rest
    Touch(eng::TouchPhase::Began, mid);
    Touch(eng::TouchPhase::Moved, {mid.x, mid.y - 900});
    Touch(eng::TouchPhase::Ended, {mid.x, mid.y - 900});
    Frames(60);
    EXPECT_EQ(sc->Scroll(), 0);
    // A drag that starts on the back button's band does not scroll.
    eng::GameObject* footer = eng::FindChild(Screen(achievements), "ServicePanel/Footer");
    const eng::Vec2 low = ScreenPoint(footer) + eng::Vec2{400, 0};
    Touch(eng::TouchPhase::Began, low);
    Touch(eng::TouchPhase::Moved, {low.x, low.y + 400});
    Touch(eng::TouchPhase::Ended, {low.x, low.y + 400});
    EXPECT_EQ(sc->Scroll(), 0);
    EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);  // nothing holds the frame rate up at rest
    ui::CloseServiceScreen();
    Frames(1);
  }
}

TEST_F(ServiceScreensFixture, BackButtonAndBackKeyCloseTheScreenAndGiveTheBoardBack) {
  for (bool achievements : {true, false})
    for (bool byKey : {false, true}) {
      SCOPED_TRACE(std::string(achievements ? "achievements" : "leaderboards") +
                   (byKey ? " back key" : " button"));
      Show(achievements);
      ASSERT_NE(Screen(achievements), nullptr);
      UIController::ActionDiv() = GUIAction::Menu;  // a lock still held is freed by closing
      if (byKey) {
        engine->InjectBackKey();
        Frames(1);
      } else {
        eng::GameObject* waku =
            eng::FindChild(Screen(achievements), "ServicePanel/Footer/ServiceScreenBackButton/ButtonWaku");
        ASSERT_NE(waku, nullptr);
        Touch(eng::TouchPhase::Began, ScreenPoint(waku));
        Touch(eng::TouchPhase::Ended, ScreenPoint(waku));
      }
      Frames(1);
      EXPECT_EQ(Screen(achievements), nullptr);
      EXPECT_EQ(ui::OpenServiceScreen(), nullptr);
      EXPECT_EQ(UIController::ActionDiv(), GUIAction::None);
      EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Board);
      EXPECT_TRUE(dialog.shown.empty());  // the back key closed the screen, it did not ask to quit
    }
  // With no screen open the back key asks to quit again.
  Wait(1.1);
  engine->InjectBackKey();
  Frames(1);
  EXPECT_EQ(dialog.shown.size(), 1u);
}

TEST_F(ServiceScreensFixture, OpeningOneScreenOverTheOtherReplacesItAndStillGivesTheBoardBack) {
  Show(true);
  Show(false);
  EXPECT_EQ(Screen(true), nullptr);
  ASSERT_NE(Screen(false), nullptr);
  EXPECT_TRUE(ui::CloseServiceScreen());
  EXPECT_FALSE(ui::CloseServiceScreen());
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Board);
}

TEST(ServiceScreenFormat, NumbersAndDates) {
  const std::pair<int64_t, const char*> numbers[] = {{0, "0"},
                                                     {999, "999"},
                                                     {1000, "1,000"},
                                                     {-1234567, "-1,234,567"},
                                                     {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (auto [n, s] : numbers) EXPECT_EQ(ui::FormatNumber(n), s);
  // The middle of a day, whatever the time zone.
  EXPECT_NE(ui::FormatDate(1798113600).find("2026"), std::string::npos);
  EXPECT_NE(ui::FormatDate(1798113600).find("Dec"), std::string::npos);
}

}  // namespace

namespace {
// Long how-to lines are broken to fit their box: at spaces, or between characters in scripts without.
TEST(WrapToWidth, BreaksLongLinesAndKeepsShortOnes) {
  struct Case {
    std::string in;
    float width;
    std::string out;
  } cases[] = {
      {"short line\r\nnext", 1000, "short line\r\nnext"},
      {"aaaa bbbb cccc dddd", 60, "aaaa bbbb\ncccc dddd"},  // 6 em a line at size 10
      {"\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86\xe3\x81\x88", 20,
       "\xe3\x81\x82\xe3\x81\x84\n\xe3\x81\x86\xe3\x81\x88"},
      {"", 10, ""},
  };
  for (auto& c : cases) EXPECT_EQ(Messages::WrapToWidth(c.in, c.width, 10), c.out) << c.in;
}
}  // namespace

namespace {

// Digits of a text, separators dropped: a translation keeps the English figures.
std::string Figures(const std::string& s) {
  std::string d;
  for (char c : s)
    if (c >= '0' && c <= '9') d += c;
  return d;
}

struct CatalogEntry {
  std::string id, title, description;
};

std::vector<CatalogEntry> CatalogEntries() {
  std::vector<CatalogEntry> all;
  for (const auto& a : local::Achievements()) all.push_back({a.id, a.title, a.description});
  for (const auto& b : local::Leaderboards()) all.push_back({b.id, b.title, ""});
  return all;
}

}  // namespace

TEST(ServiceCatalog, EveryEntryHasANameAndDescriptionInEveryLanguage) {
  const auto entries = CatalogEntries();
  ASSERT_EQ(entries.size(), 64u + 9u);
  for (int l = 0; l < Messages::kLanguageCount; ++l) {
    const auto lang = static_cast<Define::Language>(l);
    std::set<std::string> names, abouts;
    for (const auto& e : entries) {
      SCOPED_TRACE(e.id + " in " + std::to_string(l));
      const std::string about = Messages::CatalogDescriptionKey(e.id);
      ASSERT_TRUE(Messages::HasText(e.id));
      ASSERT_TRUE(Messages::HasText(about));
      const std::string name = Messages::GetLoacalizeMessage(lang, e.id);
      const std::string text = Messages::GetLoacalizeMessage(lang, about);
      EXPECT_FALSE(name.empty());
      EXPECT_FALSE(text.empty());
      // No two entries share a name or a description (a row copied and not changed).
      EXPECT_TRUE(names.insert(name).second) << name;
      EXPECT_TRUE(abouts.insert(text).second) << text;
      EXPECT_EQ(Figures(name), Figures(Messages::GetLoacalizeMessage(Define::Language::English, e.id)));
      EXPECT_EQ(Figures(text), Figures(Messages::GetLoacalizeMessage(Define::Language::English, about)));
    }
  }
  // The English is what the service registers.
  for (const auto& e : entries) {
    EXPECT_EQ(Messages::GetLoacalizeMessage(Define::Language::English, e.id), e.title);
    if (!e.description.empty()) {
      EXPECT_EQ(
          Messages::GetLoacalizeMessage(Define::Language::English, Messages::CatalogDescriptionKey(e.id)),
          e.description);
    }
  }
}

TEST_F(ServiceScreensFixture, TheScreensShowTheCatalogueInTheCaptionsLanguage) {
  menu->OnMemorySettingState->Language = Define::Language::German;
  Frames(1);
  Show(true);
  eng::GameObject* beginner = Entry(true, ServiceIds::achievement_beginner);
  ASSERT_NE(beginner, nullptr);
  EXPECT_EQ(Text(beginner, "Title"), "Anfänger");
  EXPECT_EQ(Text(beginner, "Description"), "Einen Rekord von 1.000 Punkten erreichen.");
  EXPECT_EQ(Text(Entry(true, ServiceIds::achievement_master), "Title"), "?");  // hidden stays hidden
  EXPECT_EQ(Text(Entry(true, ServiceIds::achievement_master), "Description"), "");
  // A language chosen while the screen is open reaches it, with its script's face.
  menu->OnMemorySettingState->Language = Define::Language::Japanese;
  Frames(1);
  EXPECT_EQ(Text(beginner, "Title"), "初心者");
  EXPECT_EQ(eng::FindChild(beginner, "Title")->GetComponent<eng::Text>()->face,
            Messages::GetLoacalizeFont(Define::Language::Japanese));
  EXPECT_EQ(Text(Entry(true, ServiceIds::achievement_master), "Title"), "?");

  Show(false);
  EXPECT_EQ(Text(Entry(false, ServiceIds::leaderboard_high_score), "Title"), "ハイスコア");
}
