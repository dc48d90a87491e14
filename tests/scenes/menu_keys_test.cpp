// The menu played by keys alone: the focus ring over each panel's rows, Enter and Space as a tap, the
// back key closing one level, the deal code's field keeping its typing, its paste button and caret, and
// the service screens' back button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/timing.h"
#include "engine/input.h"
#include "game/key_focus.h"
#include "rules/deal_code.h"
#include "savefmt/extra_settings.h"
#include "services/app_context.h"
#include "support/board_fixture.h"
#include "ui/messages.h"
#include "ui/service_screens.h"

namespace {

using Define::UIScene;

// A logic platform with a clipboard and a record of the text entry's state.
class KeysPlatform : public eng::NullPlatform {
 public:
  KeysPlatform() : NullPlatform(1080, 1920) {}
  std::string GetClipboard() override { return clipboard; }
  void SetTextInput(bool on) override { textInput = on; }
  std::string clipboard;
  bool textInput = false;
};

class MenuKeysFixture : public BoardFixture {
 protected:
  void SetUp() override {
    AppContext::Current().extras = ExtraSettings{};
    platform = &keys;
    Build();
    StartAndDeal();
    Settle();
  }
  void TearDown() override {
    AppContext::Current().extras = ExtraSettings{};
    BoardFixture::TearDown();
  }
  KeyFocus* Ring() { return engine->scene().Find("KeyFocus")->GetComponent<KeyFocus>(); }
  std::string Focus() { return Ring()->FocusName(); }
  void Key(int k) {
    engine->InjectKey(k);
    Frames(1);
  }
  // A key as the window delivers it while text entry is on: the key and its character.
  void TypeKey(char c) {
    engine->InjectKey(c);
    engine->InjectText(std::string(1, c));
    Frames(1);
  }
  void Back() {
    engine->InjectBackKey();
    Frames(2);
  }
  // Opens the menu from the board by keys: Tab to the menu button, Enter, and the slide.
  void OpenByKeys() {
    for (int i = 0; i < 8 && Focus() != "MenuButton"; ++i) Key(eng::kKeyTab);
    ASSERT_EQ(Focus(), "MenuButton");
    Key(eng::kKeyEnter);
    RunUntil([&] { return menu->IsMenuOpen(); });
    Frames(1);
  }
  static eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
  // Steers the ring to `name` with the arrow keys, the way a player would.
  void SteerTo(const std::string& name) {
    if (Focus().empty()) Key(eng::kKeyDown);  // shows the ring
    for (int i = 0; i < 30 && Focus() != name; ++i) {
      eng::Vec2 from{}, to{};
      for (const auto& t : Ring()->Targets()) {
        if (t.go->name == Focus()) from = Centre(t.rect);
        if (t.go->name == name) to = Centre(t.rect);
      }
      eng::Vec2 d = to - from;
      if (std::fabs(d.x) > std::fabs(d.y))
        Key(d.x > 0 ? eng::kKeyRight : eng::kKeyLeft);
      else
        Key(d.y > 0 ? eng::kKeyUp : eng::kKeyDown);
    }
    ASSERT_EQ(Focus(), name);
  }
  // Enter on `row`, and the frames a tap's opening takes.
  void EnterOn(const std::string& row) {
    SteerTo(row);
    Key(eng::kKeyEnter);
    Frames(2);
  }
  void OpenDealEntryByKeys() {
    OpenByKeys();
    EnterOn("ExtrasRow");
    EnterOn("PlayDealRow");
    ASSERT_TRUE(menu->IsDealEntryOpen());
  }
  std::vector<std::string> Walk(int key) {
    std::vector<std::string> seen{Focus()};
    for (int i = 0; i < 30; ++i) {
      Key(key);
      if (Focus() == seen.back()) break;
      seen.push_back(Focus());
    }
    return seen;
  }
  std::shared_ptr<SettingState> SavedSettings() {
    std::shared_ptr<SettingState> s;
    SaveManager::Load(s, Define::SaveDiv::Setting);
    return s;
  }
  void TapObject(const char* name) {
    eng::GameObject* go = engine->scene().Find(name);
    ASSERT_TRUE(go) << name;
    Tap(go->transform.position().xy());
    Frames(2);
  }
  KeysPlatform keys;
};

const std::vector<std::string> kRootRows = {
    "MyScoreRow",    "AchievementsRow", "LeaderbordRow", "BGMRow",       "SoundEffectRow",
    "LayoutTypeRow", "OnlyWifiRow",     "LanguageRow",   "BackColorRow", "ExtrasRow",
    "HowToRow",      "InfoRow",         "ContactRow",    "ReviewRow"};
const std::vector<std::string> kExtrasRows = {
    "FourColourRow",     "CardFacesRow",    "CardBackRow",   "TimeMovesRow", "LeftHandedRow",
    "WinnableNoticeRow", "WinnableOnlyRow", "SolverHintRow", "PlayDealRow",  "DailyDealRow"};

TEST_F(MenuKeysFixture, TheRingGoesOverEveryRootRowAndEveryGameOptionRow) {
  // Opened by a tap, the menu shows no ring until a navigation key.
  Press("MenuButton");
  RunUntil([&] { return menu->IsMenuOpen(); });
  Frames(1);
  EXPECT_EQ(Focus(), "");
  EXPECT_FALSE(engine->scene().Find("FocusRing"));
  Key(eng::kKeyDown);
  EXPECT_EQ(Focus(), "MyScoreRow") << "the first key shows the panel's first row";
  EXPECT_TRUE(engine->scene().Find("FocusRing"));
  EXPECT_EQ(Walk(eng::kKeyDown), kRootRows);
  // Back up to the top, and above it the back button.
  std::vector<std::string> up = Walk(eng::kKeyUp);
  EXPECT_EQ(up.back(), "BackButton");
  EXPECT_EQ(std::vector<std::string>(up.rbegin() + 1, up.rend()), kRootRows);
  // Tab goes round the rows and the back button in reading order; Shift+Tab the other way.
  std::vector<std::string> tabbed;
  for (size_t i = 0; i <= kRootRows.size(); ++i) {
    Key(eng::kKeyTab);
    tabbed.push_back(Focus());
  }
  std::vector<std::string> round = kRootRows;
  round.push_back("BackButton");
  EXPECT_EQ(tabbed, round);
  Key(eng::kKeyBackTab);
  EXPECT_EQ(Focus(), "ReviewRow");
  // The game options panel: Enter opens it with the ring on its first row.
  EnterOn("ExtrasRow");
  EXPECT_TRUE(menu->Extras->activeSelf());
  EXPECT_EQ(Focus(), "FourColourRow");
  EXPECT_EQ(Walk(eng::kKeyDown), kExtrasRows);
  // A tap hides the ring; the next key shows it where it was.
  TapObject("MenuTopBar");
  EXPECT_EQ(Focus(), "");
  EXPECT_FALSE(engine->scene().Find("FocusRing"));
  Key(eng::kKeyUp);
  EXPECT_EQ(Focus(), "DailyDealRow");
}

TEST_F(MenuKeysFixture, EnterOnASwitchFlipsAndSavesItAsATapDoes) {
  struct Switch {
    const char* row;
    bool extras;  // on the game options panel
    MenuToggle* MenuManager::*toggle;
    std::function<bool()> saved;  // what the file on disk holds
  };
  auto setting = [this](bool SettingState::*f) {
    return [this, f] { return SavedSettings() && (*SavedSettings()).*f; };
  };
  auto extra = [this](bool ExtraSettings::*f) {
    return [this, f] { return ExtraSettings::Load(dataDir_).*f; };
  };
  const Switch switches[] = {
      {"BGMRow", false, &MenuManager::BGMControl, setting(&SettingState::IsPlayBGM)},
      {"SoundEffectRow", false, &MenuManager::SoundEffectControl, setting(&SettingState::IsPlaySoundEffect)},
      {"LayoutTypeRow", false, &MenuManager::LayoutTypeControl,
       [this] { return SavedSettings() && SavedSettings()->LayoutType == Define::LayoutType::Bottom; }},
      {"OnlyWifiRow", false, &MenuManager::OnlyWifiControl, setting(&SettingState::IsVideoAdLoadOnlyWifi)},
      {"FourColourRow", true, &MenuManager::FourColourControl, extra(&ExtraSettings::fourColour)},
      {"LeftHandedRow", true, &MenuManager::LeftHandedControl,
       [this] { return SavedSettings() && SavedSettings()->RightLeftLayoutType == 1; }},
      {"WinnableNoticeRow", true, &MenuManager::WinnableNoticeControl, extra(&ExtraSettings::winnableNotice)},
      {"WinnableOnlyRow", true, &MenuManager::WinnableOnlyControl, extra(&ExtraSettings::winnableOnly)},
      {"SolverHintRow", true, &MenuManager::SolverHintControl, extra(&ExtraSettings::solverHint)},
  };
  OpenByKeys();
  for (const Switch& sw : switches) {
    SCOPED_TRACE(sw.row);
    if (sw.extras && !menu->Extras->activeSelf()) EnterOn("ExtrasRow");
    SteerTo(sw.row);
    MenuToggle* toggle = menu->*sw.toggle;
    const bool was = toggle->isOn;
    Key(eng::kKeyEnter);
    EXPECT_EQ(toggle->isOn, !was);
    EXPECT_EQ(sw.saved(), !was) << "written at once";
    Key(eng::kKeySpace);
    EXPECT_EQ(toggle->isOn, was) << "Space flips it back";
    EXPECT_EQ(sw.saved(), was);
    // The tap it stands for does the same.
    TapObject(sw.row);
    EXPECT_EQ(toggle->isOn, !was);
    EXPECT_EQ(sw.saved(), !was);
    Key(eng::kKeyUp);  // the tap hid the ring: a key shows it again, on the row
    EXPECT_EQ(Focus(), sw.row);
  }
}

TEST_F(MenuKeysFixture, EnterOpensTheLanguageAndColourListsAndAppliesAChoiceAndBackClosesEachLevel) {
  OpenByKeys();
  EnterOn("LanguageRow");
  EXPECT_TRUE(menu->Language->activeSelf());
  EXPECT_FALSE(menu->Root->activeSelf());
  EXPECT_EQ(Focus(), "Language_English");
  EnterOn("Language_Japanese");
  EXPECT_EQ(menu->tmpLang, static_cast<int>(Define::Language::Japanese));
  ASSERT_TRUE(SavedSettings());
  EXPECT_EQ(SavedSettings()->Language, Define::Language::Japanese);
  EXPECT_EQ(menu->MenuTitle->text, Messages::GetLoacalizeMessage(Define::Language::Japanese, "M_008"));
  // Back closes the list; the ring is on the row that opened it.
  Back();
  EXPECT_TRUE(menu->Root->activeSelf());
  EXPECT_EQ(Focus(), "LanguageRow");
  // The colour swatches stand in a grid: the arrows go both ways.
  EnterOn("BackColorRow");
  EXPECT_EQ(Focus(), "BackColor_C00");
  Key(eng::kKeyRight);
  EXPECT_EQ(Focus(), "BackColor_C01");
  Key(eng::kKeyDown);
  EXPECT_EQ(Focus(), "BackColor_C05");
  Key(eng::kKeyEnter);
  EXPECT_EQ(menu->tmpBackCol, 5);
  EXPECT_EQ(SavedSettings()->BackColor, 5);
  Back();
  EXPECT_EQ(Focus(), "BackColorRow");
  // Enter on the back button closes a level as the back key does.
  EnterOn("HowToRow");
  EXPECT_EQ(Focus(), "BackButton") << "a panel with nothing else to press";
  Key(eng::kKeyEnter);
  Frames(2);
  EXPECT_TRUE(menu->Root->activeSelf());
  EXPECT_EQ(Focus(), "HowToRow");
  // The last level: the menu slides away and the ring is back on the menu button.
  Back();
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  Frames(1);
  EXPECT_EQ(Focus(), "MenuButton");
  EXPECT_TRUE(menu->MenuHistory.empty());
}

TEST_F(MenuKeysFixture, TypingInTheDealCodeFieldIsNeverTakenByTheRing) {
  OpenDealEntryByKeys();
  EXPECT_EQ(Focus(), "DealCodeBox") << "the panel opens on its field";
  EXPECT_TRUE(keys.textInput);
  // Letters that are keys elsewhere (d, h, u, n), digits, a space, the dash, Backspace.
  for (char c : std::string("dhun 7-q")) TypeKey(c);
  EXPECT_EQ(menu->DealCodeEntry, "DHUN 7-Q");
  Key(eng::kKeyBackspace);
  EXPECT_EQ(menu->DealCodeEntry, "DHUN 7-");
  EXPECT_EQ(pm->Board().DrawCountDeal, 0);
  EXPECT_TRUE(pm->Board().Historys.empty());
  EXPECT_EQ(pm->SelectedCard, nullptr);
  EXPECT_TRUE(dialog.shown.empty()) << "no new game asked";
  EXPECT_EQ(Focus(), "DealCodeBox");
  // Enter in the field is the field's: the code is refused, the ring stays.
  Key(eng::kKeyEnter);
  EXPECT_EQ(menu->DealCodeError->text, Messages::GetLoacalizeMessage(Define::Language::English, "P_009"));
  EXPECT_EQ(Focus(), "DealCodeBox");
  // Tab leaves the field for the paste button, Down for the play button, Up for the back button.
  Key(eng::kKeyTab);
  EXPECT_EQ(Focus(), "DealCodePasteButton");
  Key(eng::kKeyBackTab);
  EXPECT_EQ(Focus(), "DealCodeBox");
  Key(eng::kKeyDown);
  EXPECT_EQ(Focus(), "DealCodeOkButton");
  // Typing goes to the field all the same, and the ring follows it there.
  TypeKey('x');
  EXPECT_EQ(menu->DealCodeEntry, "DHUN 7-X");
  EXPECT_EQ(Focus(), "DealCodeBox");
  // On the play button Space presses it and types nothing.
  menu->DealCodeError->text.clear();
  Key(eng::kKeyDown);
  TypeKey(' ');
  EXPECT_EQ(menu->DealCodeEntry, "DHUN 7-X");
  EXPECT_FALSE(menu->DealCodeError->text.empty()) << "the button tried the code";
  // A valid code through the play button asks for the new game.
  for (int i = 0; i < 10; ++i) Key(eng::kKeyBackspace);
  const std::string code = rules::EncodeDealCode(4242);
  for (char c : code) TypeKey(c);
  Key(eng::kKeyDown);
  ASSERT_EQ(Focus(), "DealCodeOkButton");
  Key(eng::kKeyEnter);
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], Messages::GetLoacalizeMessage(Define::Language::English, "Q_003"));
  dialog.Answer(false);
  Wait(Timing::kBackKeyGuard + 0.1);  // the question's guard
  // The back button, by Up from the field: Enter closes the panel and the ring goes back to its row.
  Key(eng::kKeyUp);
  Key(eng::kKeyUp);
  EXPECT_EQ(Focus(), "BackButton");
  Key(eng::kKeyEnter);
  Frames(2);
  EXPECT_FALSE(menu->IsDealEntryOpen());
  EXPECT_FALSE(keys.textInput);
  EXPECT_EQ(Focus(), "PlayDealRow");
  EXPECT_EQ(dialog.shown.size(), 1u) << "Enter on the back button is not the field's, whatever it holds";
}

TEST_F(MenuKeysFixture, ThePasteButtonPastesTheClipboardByTapOrByKey) {
  OpenDealEntryByKeys();
  const std::string code = rules::EncodeDealCode(777);
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  keys.clipboard = lower + "\nthe rest of the message";
  TapObject("DealCodePasteButton");
  EXPECT_EQ(menu->DealCodeEntry, code) << "the first line, upper-cased";
  EXPECT_EQ(Focus(), "") << "a tap hides the ring";
  // By key: Tab to the button, Enter.
  for (int i = 0; i < 20; ++i) Key(eng::kKeyBackspace);
  Key(eng::kKeyTab);
  Key(eng::kKeyTab);
  ASSERT_EQ(Focus(), "DealCodePasteButton");
  Key(eng::kKeyEnter);
  EXPECT_EQ(menu->DealCodeEntry, code);
  EXPECT_EQ(menu->DealCodeField->text, code + "|");
  // An empty clipboard pastes nothing; the label is in the menu's language.
  keys.clipboard.clear();
  Key(eng::kKeyEnter);
  EXPECT_EQ(menu->DealCodeEntry, code);
  EXPECT_EQ(menu->DealCodeField->fontSize, MenuManager::kDealFieldFontSize);
  // A long line fills the field with smaller letters that stay in its box, beside the button.
  keys.clipboard = std::string(40, 'W');
  Key(eng::kKeyEnter);
  ASSERT_EQ(menu->DealCodeEntry.size(), MenuManager::kMaxDealCodeEntry);
  EXPECT_LT(menu->DealCodeField->fontSize, MenuManager::kDealFieldFontSize);
  EXPECT_GE(menu->DealCodeField->fontSize, 24) << "still readable";
  eng::GameObject* label = engine->scene().FindWithTag("MenuTextDealPaste");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetComponent<eng::Text>()->text, "Paste");
  menu->SetLanguage(static_cast<int>(Define::Language::Korean));
  EXPECT_EQ(label->GetComponent<eng::Text>()->text,
            Messages::GetLoacalizeMessage(Define::Language::Korean, "N_PASTE"));
}

TEST_F(MenuKeysFixture, TheCaretBlinksAndAnEditShowsItAtOnce) {
  OpenDealEntryByKeys();
  const std::string& shown = menu->DealCodeField->text;
  EXPECT_EQ(shown, "|");
  Wait(Timing::kCaretBlink + 0.05);
  EXPECT_EQ(shown, "");
  Wait(Timing::kCaretBlink);
  EXPECT_EQ(shown, "|");
  Wait(Timing::kCaretBlink);
  ASSERT_EQ(shown, "");
  TypeKey('k');
  EXPECT_EQ(shown, "K|") << "typing shows the caret";
  Wait(Timing::kCaretBlink + 0.05);
  EXPECT_EQ(shown, "K");
  // Closed, the panel's caret stops; opened again it starts on.
  Back();
  EXPECT_FALSE(menu->IsDealEntryOpen());
  Wait(2);
  EXPECT_EQ(shown, "K");
  Key(eng::kKeyEnter);  // the ring is back on "Play a deal"
  Frames(2);
  EXPECT_EQ(shown, "|");
}

TEST_F(MenuKeysFixture, TheServiceScreensBackButtonTakesEnterAndTheArrowsStillScroll) {
  std::vector<ui::AchievementEntry> rows;
  for (int i = 0; i < 40; ++i) rows.push_back({"a" + std::to_string(i), "Title", "Text"});
  menu->ShowAchievements = [rows](std::function<void()>) { ui::OpenAchievementsScreen(rows); };
  menu->ShowLearderbords = [](std::function<void()>) { ui::OpenLeaderboardsScreen({}); };
  OpenByKeys();
  EnterOn("AchievementsRow");
  ui::ServiceScreen* sc = ui::OpenServiceScreen();
  ASSERT_TRUE(sc);
  EXPECT_EQ(Focus(), "ServiceScreenBackButton") << "its only button";
  Key(eng::kKeyDown);
  EXPECT_GT(sc->Scroll(), 0) << "the arrows scroll the list";
  EXPECT_EQ(Focus(), "ServiceScreenBackButton");
  Key(eng::kKeyEnter);
  Frames(1);
  EXPECT_FALSE(ui::OpenServiceScreen());
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Menu);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  EXPECT_EQ(Focus(), "AchievementsRow");
  // The back key closes the other.
  EnterOn("LeaderbordRow");
  ASSERT_TRUE(ui::OpenServiceScreen());
  Back();
  EXPECT_FALSE(ui::OpenServiceScreen());
  EXPECT_TRUE(menu->IsMenuOpen()) << "the menu under it stays";
  EXPECT_EQ(Focus(), "LeaderbordRow");
}

TEST_F(MenuKeysFixture, SpammedKeysInTheMenuLeaveItWorking) {
  keys.clipboard = "K7QF";
  OpenByKeys();
  const int spam[] = {eng::kKeyDown, eng::kKeyEnter, eng::kKeySpace,     eng::kKeyTab,
                      eng::kKeyUp,   eng::kKeyRight, eng::kKeyEnter,     eng::kKeyBackTab,
                      eng::kKeyLeft, eng::kKeyPaste, eng::kKeyBackspace, 'a',
                      eng::kKeyDown, eng::kKeyDown,  eng::kKeyEnter};
  for (int frame = 0; frame < 300; ++frame) {
    for (int k : spam) engine->InjectKey(k);
    if (frame % 7 == 0) engine->InjectText("q ");
    if (frame % 45 == 0) engine->InjectBackKey();
    if (dialog.IsOpen()) dialog.Answer(false);
    Frames(1);
  }
  // Whatever it opened, the back key brings the board back, and the ring still works there.
  for (int i = 0; i < 10 && UIController::GetSceneDiv() != UIScene::Board; ++i) {
    if (dialog.IsOpen()) dialog.Answer(false);
    if (ui::OpenServiceScreen() || UIController::GetSceneDiv() == UIScene::Menu) engine->InjectBackKey();
    Wait(1);
  }
  Settle();
  EXPECT_EQ(UIController::GetSceneDiv(), UIScene::Board);
  EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  EXPECT_FALSE(keys.textInput);
  Key(eng::kKeyTab);
  EXPECT_NE(Focus(), "");
}

}  // namespace
