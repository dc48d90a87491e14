#include <gtest/gtest.h>

#include "support/board_fixture.h"
#include "ui/messages.h"

namespace {

using Define::MenuAction;
using Define::UIScene;

class MenuFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
    SaveManager::SetFileWriter([this](const std::string& path, std::span<const uint8_t> bytes) {
      if (path.size() >= 7 && path.compare(path.size() - 7, 7, "Setting") == 0) ++settingWrites;
      FILE* f = std::fopen(path.c_str(), "wb");
      if (!f) return false;
      bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      return std::fclose(f) == 0 && ok;
    });
  }
  void TearDown() override {
    SaveManager::SetFileWriter({});
    BoardFixture::TearDown();
  }
  void OpenRoot() {
    Press("MenuButton");
    RunUntil([] { return UIController::GetSceneDiv() == UIScene::Menu; });
  }
  // Any object by name, hidden ones included.
  eng::GameObject* Named(const char* name) {
    for (auto* go : engine->scene().objects())
      if (go->name == name) return go;
    return nullptr;
  }
  eng::Text* TextOf(const char* row) {
    eng::GameObject* go = Named(row);
    eng::GameObject* t = go ? FindChild(go, "Text") : nullptr;
    return t ? t->GetComponent<eng::Text>() : nullptr;
  }
  // Taps a menu object by name at its centre.
  void TapObject(const char* name) {
    eng::GameObject* go = engine->scene().Find(name);
    ASSERT_TRUE(go) << name;
    Tap(go->transform.position().xy());
    Frames(2);
  }
  std::shared_ptr<SettingState> SavedSettings() {
    std::shared_ptr<SettingState> s;
    SaveManager::Load(s, Define::SaveDiv::Setting);
    return s;
  }
  eng::AudioSource* Bgm(int i) {
    int k = 0;
    for (auto& c : engine->scene().Find("BGMManager")->components())
      if (auto* a = dynamic_cast<eng::AudioSource*>(c.get())) {
        if (k == i) return a;
        ++k;
      }
    return nullptr;
  }
  int settingWrites = 0;
};

TEST_F(MenuFixture, FirstOpeningShowsTheSettingsWithoutSavingOrApplyingThenChangesApplyAtOnce) {
  menu->OnMemorySettingState->IsPlayBGM = false;
  menu->OnMemorySettingState->IsVideoAdLoadOnlyWifi = true;
  menu->OnMemorySettingState->LayoutType = Define::LayoutType::Bottom;
  for (int i = 0; Bgm(i); ++i) Bgm(i)->Stop();
  const int openSounds = Played(Define::SoundEffect::MenuOpen);
  OpenRoot();
  EXPECT_FALSE(menu->BGMControl->isOn);
  EXPECT_TRUE(menu->SoundEffectControl->isOn);
  EXPECT_TRUE(menu->LayoutTypeControl->isOn);
  EXPECT_TRUE(menu->OnlyWifiControl->isOn);
  EXPECT_EQ(settingWrites, 0) << "loading the controls saves nothing";
  EXPECT_FALSE(Bgm(0)->isPlaying) << "nor starts the music";
  EXPECT_EQ(Played(Define::SoundEffect::MenuOpen), openSounds + 1);
  EXPECT_EQ(engine->dragThreshold, 15);
  EXPECT_GE(MySceneManager::ObjectMovingCount(), 1)
      << "the open menu holds the frame rate (a button ripple may too)";

  TapObject("BGMRow");
  EXPECT_TRUE(menu->BGMControl->isOn);
  EXPECT_TRUE(Bgm(0)->isPlaying) << "music on starts the first source";
  EXPECT_EQ(settingWrites, 1);
  ASSERT_TRUE(SavedSettings());
  EXPECT_TRUE(SavedSettings()->IsPlayBGM);

  Bgm(1)->Play();
  TapObject("BGMRow");
  EXPECT_FALSE(Bgm(0)->isPlaying) << "music off stops every source at once";
  EXPECT_FALSE(Bgm(1)->isPlaying);
  EXPECT_FALSE(SavedSettings()->IsPlayBGM);

  // The switch's picture follows its state.
  auto* bg = FindChild(engine->scene().Find("BGMRowToggle"), "Background");
  EXPECT_TRUE(bg->GetComponent<eng::Image>()->enabled);
  EXPECT_FALSE(FindChild(bg, "Checkmark")->GetComponent<eng::Image>()->enabled);
}

TEST_F(MenuFixture, LowLayoutReLaysTheBoardAndIsStoredAsBottomOrNormal) {
  OpenRoot();
  auto firstCard = [&] {
    for (auto& [id, lc] : pm->Board().LayoutCards)
      if (lc.YIndex == 1) return pm->Cards.at(id)->gameObject->transform.position();
    return eng::Vec3{};
  };
  const eng::Vec3 before = firstCard();
  TapObject("LayoutTypeRow");
  EXPECT_EQ(SavedSettings()->LayoutType, Define::LayoutType::Bottom);
  EXPECT_NE(firstCard().y, before.y) << "the apex moved down to the low layout";
  TapObject("LayoutTypeRow");
  EXPECT_EQ(SavedSettings()->LayoutType, Define::LayoutType::Normal);
  EXPECT_FLOAT_EQ(firstCard().y, before.y);
}

TEST_F(MenuFixture, SubPanelsCloseToTheRootAndTheRootToTheBoard) {
  OpenRoot();
  TapObject("BackColorRow");
  EXPECT_EQ(menu->MenuHistory, std::vector<MenuAction>{MenuAction::BackColor});
  EXPECT_TRUE(menu->BackColor->activeSelf());
  EXPECT_FALSE(menu->Root->activeSelf());
  EXPECT_EQ(menu->MenuTitle->text, "Background Color");

  // A colour recolours the table and is saved; marks follow.
  TapObject("BackColor_C03");
  auto c = Define::GetBackColor(3);
  EXPECT_FLOAT_EQ(engine->mainCamera->backgroundColor.b, c.b);
  EXPECT_EQ(SavedSettings()->BackColor, 3);
  EXPECT_TRUE(menu->BackColorImages[3]->activeSelf());
  EXPECT_FALSE(menu->BackColorImages[0]->activeSelf());
  menu->SetBackColor(12);  // out of the table: ignored
  menu->SetBackColor(-1);
  EXPECT_EQ(menu->tmpBackCol, 3);

  Press("BackButton");
  Frames(2);
  EXPECT_TRUE(menu->MenuHistory.empty());
  EXPECT_TRUE(menu->Root->activeSelf());
  EXPECT_FALSE(menu->BackColor->activeSelf());
  EXPECT_EQ(menu->MenuTitle->text, "") << "the root menu has no title";
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Menu);

  const int closeSounds = Played(Define::SoundEffect::MenuClose);
  engine->InjectBackKey();
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  EXPECT_EQ(Played(Define::SoundEffect::MenuClose), closeSounds + 1);
  EXPECT_FALSE(menu->Root->activeSelf());
  EXPECT_EQ(engine->dragThreshold, 5);
  Settle();
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);

  // Reopened, the chosen swatch is still marked.
  OpenRoot();
  TapObject("BackColorRow");
  EXPECT_TRUE(menu->BackColorImages[3]->activeSelf());
}

TEST_F(MenuFixture, TheBackKeyLeavesAClosedMenuAlone) {
  // A sequence holds the screen (game over, a coin reward, a continue): the back key must not close
  // a menu that is not there.
  UIController::SetSceneDiv(UIScene::None);
  const int closeSounds = Played(Define::SoundEffect::MenuClose);
  const int moving = MySceneManager::ObjectMovingCount();
  engine->InjectBackKey();
  Frames(3);
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::None);
  EXPECT_EQ(Played(Define::SoundEffect::MenuClose), closeSounds);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), moving);
}

TEST_F(MenuFixture, LanguageChoiceRelocalizesAtOnceAndIsSaved) {
  OpenRoot();
  TapObject("LanguageRow");
  EXPECT_EQ(menu->MenuTitle->text, "Language");
  TapObject("Language_Japanese");
  ASSERT_TRUE(SavedSettings());
  EXPECT_EQ(SavedSettings()->Language, Define::Language::Japanese);
  EXPECT_EQ(menu->MenuTitle->text, "言語");
  EXPECT_EQ(menu->MenuTitle->face, eng::kFontJapanese);
  // The Japanese sizes, on the menu's scale.
  EXPECT_EQ(menu->MenuTitle->fontSize, MenuManager::MenuTextSize(26));
  eng::Text* row = TextOf("BGMRow");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text, "BGM");
  EXPECT_EQ(row->fontSize, MenuManager::MenuTextSize(20));
  eng::Text* header = TextOf("About");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text, "KELBRINについて");
  EXPECT_EQ(header->fontSize, MenuManager::MenuTextSize(28));
  menu->SetLanguage(11);  // out of range: ignored
  EXPECT_EQ(menu->tmpLang, static_cast<int>(Define::Language::Japanese));
  TapObject("Language_Korean");
  EXPECT_EQ(header->text, "소개");
  EXPECT_EQ(header->face, eng::kFontKorean);
}

TEST_F(MenuFixture, RecordsShowZerosWithoutStatisticsAndTheStoredFigures) {
  OpenRoot();
  TapObject("MyScoreRow");
  EXPECT_EQ(menu->MenuTitle->text, "My Record");
  for (auto* go : engine->scene().FindGameObjectsWithTag("MenuTextScore"))
    EXPECT_EQ(go->GetComponent<eng::Text>()->text, "0") << go->transform.parent()->gameObject()->name;
  Press("BackButton");
  Frames(2);

  ScoreState s(true);
  GameScore g("g1");
  g.Score = 1234;
  g.MaxCombos = 7;
  g.Pyramids = 2;
  g.Hints = 3;
  g.Undos = 4;
  g.DrawCount = 25;
  g.Continues = 1;
  g.Combos = 9;
  s.AddGameScore(g);
  ASSERT_TRUE(SaveManager::Save(s, Define::SaveDiv::Score));
  TapObject("MyScoreRow");
  auto value = [&](const char* row) {
    return FindChild(engine->scene().Find(row), "Value")->GetComponent<eng::Text>()->text;
  };
  const std::pair<const char*, const char*> expected[] = {
      {"BestScore", "1234"},  {"BestCombo", "7"},  {"BestPyramids", "2"},  {"TotalGame", "1"},
      {"TotalScore", "1234"}, {"TotalCombo", "9"}, {"TotalPyramids", "2"}, {"TotalContinue", "1"},
      {"TotalDraw", "25"},    {"TotalHint", "3"},  {"TotalUndo", "4"}};
  for (auto& [row, text] : expected) EXPECT_EQ(value(row), text) << row;
}

TEST_F(MenuFixture, ServiceRowsFreeTheActionLockWhenTheirScreenIsDone) {
  OpenRoot();
  bool shown = false;
  menu->ShowAchievements = [&](std::function<void()> cb) {
    shown = true;
    EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::Menu) << "held while the screen is up";
    cb();
  };
  TapObject("AchievementsRow");
  EXPECT_TRUE(shown);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Menu);
  EXPECT_TRUE(menu->MenuHistory.empty());
}

TEST(MenuMail, TheUriOfAKnownEnvironment) {
  EXPECT_EQ(
      MenuManager::MailURI("help@example.com", "Kelbrin Pyramid", "0.1.0", "Japanese", "Desktop",
                           "Linux 6.1"),
      "mailto:help@example.com?subject=Kelbrin%20Pyramid&body=%0A%0A%0A%0A%20----%20Environment%20Info%20----"
      "%0AApp%20%20%20%20%20%20%3A%20Kelbrin%20Pyramid%0AVer%20%20%20%20%20%20%3A%200.1.0%0ALanguage%20%3A%20"
      "Japanese%0ADevice%20%20%20%3A%20Desktop%0AOS%20%20%20%20%20%20%20%3A%20Linux%206.1%0A");
  EXPECT_EQ(MenuManager::EscapeDataString("a-b_c.d~e/é"), "a-b_c.d~e%2F%C3%A9");
}

}  // namespace
