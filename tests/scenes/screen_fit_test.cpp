// The screens over the board on windows of every shape: each menu row on the screen and taken by a tap
// where it is drawn, the board dimmed beside a landscape menu (a tap there closes it), the result's
// buttons on the screen, the dialog's texts inside their boxes in every language.
#include <cmath>
#include <string>
#include <vector>

#include "support/board_fixture.h"
#include "ui/dialog_view.h"
#include "ui/messages.h"
#include "ui/service_screens.h"

namespace {

using Define::MenuAction;
using Define::UIScene;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1920, 1080}, {1366, 768}, {1280, 720},  {2560, 1080}, {1080, 1920},
                           {720, 1280},  {540, 960},  {1080, 2400}, {800, 800}};

std::string Name(Size s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

class ScreenFitFixture : public BoardFixture {
 protected:
  void Start(Size s) {
    Build(s.w, s.h);
    StartAndDeal();
    W = static_cast<float>(s.w);
    H = static_cast<float>(s.h);
  }
  void OpenRoot() {
    Press("MenuButton");
    RunUntil([] { return UIController::GetSceneDiv() == UIScene::Menu; });
  }
  static eng::Rect RectOf(eng::GameObject* go) {
    return go->GetComponent<eng::RectTransform>()->ScreenRect();
  }
  static eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
  bool Inside(const eng::Rect& r) const {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= W + 0.5f && r.y + r.h <= H + 0.5f;
  }
  // The button a tap at `p` presses: the topmost target's own, or its nearest parent's.
  eng::GameObject* ButtonAt(eng::Vec2 p) {
    auto hits = engine->RaycastUI(p);
    for (eng::GameObject* go = hits.empty() ? nullptr : hits.front(); go;
         go = go->transform.parent() ? go->transform.parent()->gameObject() : nullptr)
      if (go->GetComponent<eng::Button>()) return go;
    return nullptr;
  }
  // The rows of a panel (with a Menu or a colour swatch), top to bottom.
  std::vector<eng::GameObject*> Rows(eng::GameObject* panel) {
    std::vector<eng::GameObject*> out;
    for (eng::GameObject* go : engine->scene().objects()) {
      if (!go->activeInHierarchy() || !(go->GetComponent<Menu>() || go->GetComponent<BackColorItem>()))
        continue;
      for (eng::Transform* t = go->transform.parent(); t; t = t->parent())
        if (t->gameObject() == panel) {
          out.push_back(go);
          break;
        }
    }
    return out;
  }
  // Every row (or part) of the panel showing lies on the screen; each that takes a tap takes it where it is
  // drawn.
  void CheckRows(eng::GameObject* panel, const char* what) {
    SCOPED_TRACE(what);
    std::vector<eng::GameObject*> rows = Rows(panel);
    // A panel without rows (how to play, the application's information): its pictures and texts.
    if (rows.empty())
      for (eng::Transform* t : panel->transform.children()) rows.push_back(t->gameObject());
    EXPECT_FALSE(rows.empty());
    for (eng::GameObject* row : rows) {
      eng::Rect r = RectOf(row);
      EXPECT_TRUE(Inside(r)) << row->name << " at " << r.x << "," << r.y << " " << r.w << "x" << r.h;
      if (row->GetComponent<eng::Button>()) {
        EXPECT_EQ(ButtonAt(Centre(r)), row) << row->name;
      }
    }
  }
  // Opens a sub-panel by tapping its row where it is drawn.
  void TapRow(const char* name, MenuAction action) {
    eng::GameObject* row = engine->scene().Find(name);
    ASSERT_TRUE(row) << name;
    Tap(Centre(RectOf(row)));
    Frames(2);
    ASSERT_FALSE(menu->MenuHistory.empty()) << name;
    EXPECT_EQ(menu->MenuHistory.back(), action);
  }
  void Back() {
    Tap(Centre(RectOf(engine->scene().Find("BackButton"))));
    Frames(2);
  }
  float W = 0, H = 0;
};

TEST_F(ScreenFitFixture, EveryMenuRowIsOnScreenAndTakesATapWhereItIsDrawn) {
  const std::pair<const char*, MenuAction> panels[] = {
      {"MyScoreRow", MenuAction::MyScore},     {"LanguageRow", MenuAction::Language},
      {"BackColorRow", MenuAction::BackColor}, {"ExtrasRow", MenuAction::Extras},
      {"HowToRow", MenuAction::HowTo},         {"InfoRow", MenuAction::Info}};
  for (Size s : kSizes) {
    SCOPED_TRACE(Name(s));
    Start(s);
    OpenRoot();
    // The panel fills the screen's height, its bar at the top.
    eng::Rect panel = RectOf(menu->MenuPanel);
    EXPECT_LE(panel.y, 0.5f);
    EXPECT_GE(panel.y + panel.h, H - 0.5f);
    EXPECT_NEAR(RectOf(menu->TopBar).y + RectOf(menu->TopBar).h, H, 1);
    EXPECT_TRUE(Inside(RectOf(engine->scene().Find("BackButton"))));
    CheckRows(menu->Root, "root");
    eng::GameObject* last = engine->scene().Find("ReviewRow");
    EXPECT_TRUE(Inside(RectOf(last)));
    EXPECT_EQ(ButtonAt(Centre(RectOf(last))), last);
    for (auto [row, action] : panels) {
      TapRow(row, action);
      CheckRows(menu->PanelOf(action), row);
      if (action == MenuAction::Extras) {
        TapRow("PlayDealRow", MenuAction::PlayDeal);
        eng::GameObject* ok = engine->scene().Find("DealCodeOkButton");
        EXPECT_TRUE(Inside(RectOf(ok)));
        EXPECT_EQ(ButtonAt(Centre(RectOf(ok))), ok);
        Back();
      }
      Back();
      EXPECT_TRUE(menu->MenuHistory.empty()) << row;
    }
    TearDown();
    dataDir_.clear();
  }
}

TEST_F(ScreenFitFixture, BesideALandscapeMenuTheBoardIsDimmedAndATapThereClosesItLeavingTheBoardUsable) {
  Start({1920, 1080});
  ArrangeBoard(Order(kPyramid, {"s_13", "d_2"}));
  eng::GameObject* scrim = engine->scene().Find("MenuScrim");
  EXPECT_EQ(scrim, nullptr) << "no scrim while the menu is closed";
  OpenRoot();
  scrim = engine->scene().Find("MenuScrim");
  ASSERT_TRUE(scrim);
  EXPECT_GT(scrim->GetComponent<eng::Image>()->color.a, 0.3f);
  eng::Rect cover = RectOf(scrim);
  EXPECT_TRUE(cover.x <= 0 && cover.y <= 0 && cover.x + cover.w >= W && cover.y + cover.h >= H);
  // The column is centred and narrower than the screen.
  eng::Rect panel = RectOf(menu->MenuPanel);
  EXPECT_NEAR(panel.x + panel.w / 2, W / 2, 1);
  EXPECT_LT(panel.w, W / 2);

  // The draw button shows beside the column: a tap on it only closes the menu.
  const size_t moves = pm->Board().Historys.size();
  eng::Vec2 draw = ButtonPoint("DrawButton");
  ASSERT_FALSE(panel.Contains(draw));
  Tap(draw);
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  Settle();
  EXPECT_EQ(pm->Board().Historys.size(), moves) << "the tap that closed the menu drew nothing";
  EXPECT_FALSE(menu->Root->activeSelf());
  EXPECT_EQ(engine->scene().Find("MenuScrim"), nullptr);
  EXPECT_LE(RectOf(menu->MenuPanel).x + RectOf(menu->MenuPanel).w, 0.5f) << "slid off the screen";

  // The board takes taps again.
  TapCard("h_13");
  EXPECT_TRUE(pm->Board().LayoutCards.Find("h_13")->IsRemoved);
  Settle();
  Press("DrawButton");
  Settle();
  EXPECT_GT(pm->Board().Historys.size(), moves + 1);

  // A sub-panel closes with the menu too.
  OpenRoot();
  TapRow("LanguageRow", MenuAction::Language);
  Tap({W - 40, H / 2});
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  EXPECT_TRUE(menu->MenuHistory.empty());
  EXPECT_FALSE(menu->Language->activeSelf());
}

TEST_F(ScreenFitFixture, AClosedMenuStaysOffAWindowThatGrewWider) {
  Start({1080, 1920});
  OpenRoot();
  engine->InjectBackKey();
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  engine->SetScreenSize(2560, 1080);
  Frames(1);
  eng::Rect panel = RectOf(menu->MenuPanel);
  EXPECT_LE(panel.x + panel.w, 0.5f);
  // And opens centred, as tall as the new screen.
  W = 2560;
  H = 1080;
  OpenRoot();
  panel = RectOf(menu->MenuPanel);
  EXPECT_NEAR(panel.x + panel.w / 2, W / 2, 1);
  EXPECT_NEAR(panel.h, H, 1);
  CheckRows(menu->Root, "root after the resize");
}

// Text is drawn at a whole pixel size: on a small screen a line may come out wider than on the canvas.
TEST_F(ScreenFitFixture, TheHowToTextStaysInsideItsBoxAtThePixelSizeItIsDrawnAtThroughResizes) {
  Start({1080, 1920});
  menu->OnMemorySettingState->Language = Define::Language::Japanese;
  OpenRoot();
  TapRow("HowToRow", MenuAction::HowTo);
  eng::GameObject* go = engine->scene().FindWithTag("MenuTextHowTo");
  ASSERT_TRUE(go);
  auto* text = go->GetComponent<eng::Text>();
  for (Size s : kSizes) {
    SCOPED_TRACE(Name(s));
    engine->SetScreenSize(s.w, s.h);
    Frames(1);
    const float box = go->GetComponent<eng::RectTransform>()->sizeDelta.x;
    const float scale = engine->CanvasScale();
    const float drawn = std::round(static_cast<float>(text->fontSize) * scale) / scale;
    EXPECT_LE(Messages::TextWidth(text->text, text->fontSize) * drawn / static_cast<float>(text->fontSize),
              box);
  }
}

TEST_F(ScreenFitFixture, TheAchievementsScreenShrinksToAWindowThatBecameShorter) {
  Start({1080, 2400});
  std::vector<ui::AchievementEntry> entries(30);
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = {"a" + std::to_string(i), "Title", "Text"};
  ui::OpenAchievementsScreen(entries);
  Frames(1);
  for (Size s : {Size{1920, 1080}, Size{1280, 720}, Size{1080, 2400}}) {
    SCOPED_TRACE(Name(s));
    engine->SetScreenSize(s.w, s.h);
    W = static_cast<float>(s.w);
    H = static_cast<float>(s.h);
    Frames(1);
    EXPECT_TRUE(Inside(RectOf(engine->scene().Find("ServicePanel"))));
    eng::GameObject* back = engine->scene().Find("ServiceScreenBackButton");
    EXPECT_TRUE(Inside(RectOf(back)));
    EXPECT_EQ(ButtonAt(Centre(RectOf(back))), back);
  }
  Tap(Centre(RectOf(engine->scene().Find("ServiceScreenBackButton"))));
  Frames(1);
  EXPECT_EQ(ui::OpenServiceScreen(), nullptr);
}

TEST_F(ScreenFitFixture, TheResultScreensButtonsAndPanelAreOnScreenAndItsDimCoversIt) {
  for (Size s : kSizes) {
    SCOPED_TRACE(Name(s));
    Start(s);
    ArrangeBoard(Order(kPyramid));
    pm->End();
    RunUntil([] { return UIController::GetSceneDiv() == UIScene::Result; }, 4000);
    Settle();
    eng::GameObject* screen = engine->scene().Find("ResultCanvas(Clone)");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(Inside(RectOf(eng::FindChild(screen, "ResultBackground"))));
    eng::Rect dim = RectOf(eng::FindChild(screen, "Dim"));
    EXPECT_TRUE(dim.x <= 0 && dim.y <= 0 && dim.x + dim.w >= W && dim.y + dim.h >= H);
    int buttons = 0;
    for (eng::GameObject* go : engine->scene().objects()) {
      if (!go->GetComponent<eng::Button>() || !go->activeInHierarchy()) continue;
      bool under = false;
      for (eng::Transform* t = go->transform.parent(); t && !under; t = t->parent())
        under = t->gameObject() == screen;
      if (!under) continue;
      ++buttons;
      EXPECT_TRUE(Inside(RectOf(go))) << go->name;
      EXPECT_EQ(ButtonAt(Centre(RectOf(go))), go) << go->name;
    }
    EXPECT_GE(buttons, 4);
    TearDown();
    dataDir_.clear();
  }
}

TEST_F(ScreenFitFixture, TheDialogsTextsAreInTheLanguagesFaceAndInsideTheirBoxes) {
  Start({1280, 720});
  ui::DialogView* view = nullptr;
  for (eng::GameObject* go : engine->scene().objects())
    if (go->name == "DialogCanvas") view = go->GetComponent<ui::DialogView>();
  ASSERT_TRUE(view);
  for (int i = 0; i < Define::LanguageCount; ++i) {
    const auto lang = static_cast<Define::Language>(i);
    SCOPED_TRACE(i);
    menu->OnMemorySettingState->Language = lang;
    view->SetLabels(Messages::GetLoacalizeMessage(lang, "A_001_1"),
                    Messages::GetLoacalizeMessage(lang, "A_001_2"), "");
    for (const char* key : {"Q_001", "Q_002", "Q_003", "Q_004", "Q_005"}) {
      view->ShowDialog(Messages::GetLoacalizeMessage(lang, key), [](bool) {});
      for (eng::Text* t : {view->message, view->yesLabel, view->noLabel}) {
        EXPECT_EQ(t->face, Messages::GetLoacalizeFont(lang)) << key;
        const float box = t->gameObject->GetComponent<eng::RectTransform>()->sizeDelta.x;
        EXPECT_LE(Messages::TextWidth(t->text, t->fontSize), box) << key << ": " << t->text;
      }
      EXPECT_LE(std::count(view->message->text.begin(), view->message->text.end(), '\n'), 2) << key;
      view->Answer(false);
    }
  }
}

}  // namespace
