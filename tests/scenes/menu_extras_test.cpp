// The game options panel (its switches and what each applies) and the deal code's entry.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "art/art.h"
#include "common/contrast.h"
#include "game/play_clock.h"
#include "rules/daily_bonus.h"
#include "rules/deal_code.h"
#include "savefmt/daily_file.h"
#include "savefmt/extra_settings.h"
#include "services/app_context.h"
#include "support/board_fixture.h"
#include "ui/messages.h"

namespace {

using Define::UIScene;

// A logic platform with a clipboard and a record of the text entry's state.
class EntryPlatform : public eng::NullPlatform {
 public:
  EntryPlatform() : NullPlatform(1080, 1920) {}
  std::string GetClipboard() override { return clipboard; }
  void SetTextInput(bool on) override { textInput = on; }
  std::string clipboard;
  bool textInput = false;
};

class MenuExtrasFixture : public BoardFixture {
 protected:
  void SetUp() override {
    AppContext::Current().extras = ExtraSettings{};
    platform = &entry;
    Build();
    // Every picture the engine has drawn from the generator, by name.
    engine->SetPictureGenerator([this](const std::string& name, int, int) {
      drawn.push_back(name);
      return eng::Bitmap{};
    });
    StartAndDeal();
  }
  void TearDown() override {
    AppContext::Current().extras = ExtraSettings{};
    art::SetFourColourSuits(false);
    art::SetFaceStyle(0);
    art::SetCardBack(0);
    BoardFixture::TearDown();
  }
  void OpenRoot() {
    Press("MenuButton");
    RunUntil([] { return UIController::GetSceneDiv() == UIScene::Menu; });
  }
  void TapObject(const char* name) {
    eng::GameObject* go = engine->scene().Find(name);
    ASSERT_TRUE(go) << name << " is not showing";
    Tap(go->transform.position().xy());
    Frames(2);
  }
  void OpenExtras() {
    OpenRoot();
    TapObject("ExtrasRow");
  }
  void OpenDealEntry() {
    OpenExtras();
    TapObject("PlayDealRow");
  }
  std::shared_ptr<SettingState> SavedSettings() {
    std::shared_ptr<SettingState> s;
    SaveManager::Load(s, Define::SaveDiv::Setting);
    return s;
  }
  // A new start on the same folder: the extras and the settings read back from disk, as the app does.
  void RestartFromDisk() {
    std::shared_ptr<SettingState> saved = SavedSettings();
    NativeDialog::SetInstance(nullptr);
    engine.reset();
    Build();
    AppContext::Current().extras = ExtraSettings::Load(dataDir_);
    menu->OnMemorySettingState = saved ? saved : std::make_shared<SettingState>();
    pm->IsCanStart = true;
    UIController::SetSceneDiv(UIScene::Board);
    RunUntil([&] { return pm->Board().DeckCards.size() == 24 && PyramidManager::MovingCount() == 0; });
    Settle();
  }
  void Type(const std::string& text) {
    engine->InjectText(text);
    Frames(1);
  }
  void Key(int key) {
    engine->InjectKey(key);
    Frames(1);
  }
  std::vector<std::string> PyramidIds() const {
    std::vector<std::string> ids;
    for (auto& [id, lc] : pm->Board().LayoutCards) ids.push_back(id);
    return ids;
  }
  eng::Vec3 StockTop() const {
    for (auto& [id, dc] : pm->Board().DeckCards)
      if (!dc.IsTrashed) return pm->Cards.at(id)->gameObject->transform.position();
    return {};
  }
  EntryPlatform entry;
  std::vector<std::string> drawn;
};

struct ExtraSwitch {
  const char* row;
  bool ExtraSettings::*field;
};
constexpr ExtraSwitch kExtraSwitches[] = {
    {"FourColourRow", &ExtraSettings::fourColour},     {"WinnableNoticeRow", &ExtraSettings::winnableNotice},
    {"WinnableOnlyRow", &ExtraSettings::winnableOnly}, {"SolverHintRow", &ExtraSettings::solverHint},
    {"TimeMovesRow", &ExtraSettings::timeMoves},
};

TEST_F(MenuExtrasFixture, EachExtraSwitchIsStoredAtOnceAndShowsOnAfterARestart) {
  OpenExtras();
  for (const auto& sw : kExtraSwitches) {
    TapObject(sw.row);
    EXPECT_TRUE(AppContext::Current().extras.*sw.field) << sw.row;
    EXPECT_TRUE(ExtraSettings::Load(dataDir_).*sw.field) << sw.row << " is written to Extras";
  }
  // Turning one off writes only that one off.
  TapObject("WinnableOnlyRow");
  EXPECT_FALSE(ExtraSettings::Load(dataDir_).winnableOnly);
  EXPECT_TRUE(ExtraSettings::Load(dataDir_).solverHint);

  RestartFromDisk();
  EXPECT_FALSE(AppContext::Current().extras.winnableOnly);
  OpenExtras();
  EXPECT_TRUE(menu->FourColourControl->isOn);
  EXPECT_TRUE(menu->WinnableNoticeControl->isOn);
  EXPECT_FALSE(menu->WinnableOnlyControl->isOn);
  EXPECT_TRUE(menu->SolverHintControl->isOn);
}

TEST_F(MenuExtrasFixture, AnExtrasFileWithoutTheKeysShowsEverySwitchOff) {
  // An older file: only keys this build does not know, and no Setting file at all.
  ASSERT_TRUE(SaveManager::FilePath() == dataDir_);
  FILE* f = std::fopen((dataDir_ + "/Extras").c_str(), "wb");
  ASSERT_TRUE(f);
  std::fputs("SomethingElse=1\n", f);
  std::fclose(f);
  RestartFromDisk();
  OpenExtras();
  for (MenuToggle* t : {menu->FourColourControl, menu->LeftHandedControl, menu->WinnableNoticeControl,
                        menu->WinnableOnlyControl, menu->SolverHintControl, menu->TimeMovesControl})
    EXPECT_FALSE(t->isOn);
}

TEST_F(MenuExtrasFixture, LeftHandedMirrorsTheStockAtOnceAndAgainAfterARestart) {
  Settle();
  const eng::Vec3 right = StockTop();
  OpenExtras();
  TapObject("LeftHandedRow");
  ASSERT_TRUE(SavedSettings());
  EXPECT_EQ(SavedSettings()->RightLeftLayoutType, 1);
  Frames(3);
  EXPECT_FLOAT_EQ(StockTop().x, -right.x) << "the stock went to the other side";
  EXPECT_FLOAT_EQ(StockTop().y, right.y);

  RestartFromDisk();
  EXPECT_FLOAT_EQ(StockTop().x, -right.x) << "a new start lays the board out left-handed";
  OpenExtras();
  EXPECT_TRUE(menu->LeftHandedControl->isOn);
  TapObject("LeftHandedRow");
  EXPECT_EQ(SavedSettings()->RightLeftLayoutType, 0);
  Frames(3);
  EXPECT_FLOAT_EQ(StockTop().x, right.x);
}

TEST_F(MenuExtrasFixture, FourColourDrawsTheCardFacesAgainInTheNewColours) {
  ASSERT_FALSE(drawn.empty());
  drawn.clear();
  engine->Render(true);
  EXPECT_TRUE(drawn.empty()) << "pictures are cached";

  // A club's face: its pixels change colour when the switch goes on.
  auto clubFace = [] { return art::CardFace(5, 2, 72, 100).pixels; };
  const auto twoColour = clubFace();
  OpenExtras();
  drawn.clear();
  TapObject("FourColourRow");
  EXPECT_NE(clubFace(), twoColour);
  engine->InjectBackKey();
  Frames(2);
  engine->InjectBackKey();
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  const auto& ids = pm->Cards;
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const std::string& n) { return ids.Contains(n); }))
      << "the card faces are drawn again";
  OpenExtras();
  TapObject("FourColourRow");
  EXPECT_EQ(clubFace(), twoColour);
}

TEST_F(MenuExtrasFixture, CardFacesAndBackStepThroughTheirChoicesAndRedrawTheCards) {
  const std::string english[] = {"Large", "Classic", "Blue", "Red", "Green"};
  auto shown = [this] { return std::pair{menu->CardFacesValue->text, menu->CardBackValue->text}; };
  auto redrawnFaces = [this] {
    const auto& ids = pm->Cards;
    return std::any_of(drawn.begin(), drawn.end(), [&](const std::string& n) { return ids.Contains(n); });
  };
  auto redrawnBack = [this] { return std::find(drawn.begin(), drawn.end(), "CardBack") != drawn.end(); };
  const auto largeKing = art::CardFace(13, 1, 72, 100).pixels;
  OpenExtras();
  EXPECT_EQ(shown(), std::pair(english[0], english[2]));

  drawn.clear();
  TapObject("CardFacesRow");
  EXPECT_EQ(AppContext::Current().extras.faceStyle, 1);
  EXPECT_EQ(ExtraSettings::Load(dataDir_).faceStyle, 1) << "written at once";
  EXPECT_EQ(shown().first, english[1]);
  EXPECT_NE(art::CardFace(13, 1, 72, 100).pixels, largeKing) << "faces are drawn in the new style";
  EXPECT_TRUE(redrawnFaces());

  // The back goes round its three choices.
  std::set<std::vector<uint32_t>> backs;
  for (int back : {1, 2, 0, 1}) {
    TapObject("CardBackRow");
    EXPECT_EQ(ExtraSettings::Load(dataDir_).cardBack, back);
    EXPECT_EQ(shown().second, english[2 + back]);
    backs.insert(art::Draw("CardBack", 72, 100).pixels);
  }
  EXPECT_EQ(backs.size(), 3u);
  // The next deal's cards fly in with the new back: drawn again, not taken from before.
  engine->InjectBackKey();
  Frames(2);
  engine->InjectBackKey();
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  drawn.clear();
  pm->NewGameTrigger();
  Wait(0.6);
  dialog.Answer(true);
  Wait(3);
  EXPECT_TRUE(redrawnBack());
  OpenExtras();

  // In another language the choices follow; after a restart they are still chosen.
  menu->SetLanguage(static_cast<int>(Define::Language::German));
  EXPECT_EQ(shown(), std::pair(std::string("Klassisch"), std::string("Rot")));
  menu->SetLanguage(static_cast<int>(Define::Language::English));
  RestartFromDisk();
  OpenExtras();
  EXPECT_EQ(shown(), std::pair(english[1], english[3]));
  EXPECT_EQ(AppContext::Current().extras.cardBack, 1);
  TapObject("CardFacesRow");
  EXPECT_EQ(ExtraSettings::Load(dataDir_).faceStyle, 0);
  EXPECT_EQ(art::CardFace(13, 1, 72, 100).pixels, largeKing);
}

// The moves and the time under the score: nothing of them while the switch is off (its default); on,
// the line shows the board's counts in the table's ink and the time ticks once a second while the board
// is shown and the window has focus.
TEST_F(MenuExtrasFixture, TimeAndMovesShowUnderTheScoreOnlyWhileTheirSwitchIsOn) {
  auto* clock = engine->scene().Find("PlayClock")->GetComponent<PlayClock>();
  eng::GameObject* top = engine->scene().Find("TopBar");
  eng::GameObject* line = eng::FindChild(top, "MovesTimeText");
  eng::GameObject* score = eng::FindChild(top, "ScoreText");
  auto height = [](eng::GameObject* go) {
    return go->GetComponent<eng::RectTransform>()->anchoredPosition.y;
  };
  const float home = height(score);
  auto closeMenu = [&] {
    engine->InjectBackKey();
    Frames(2);
    engine->InjectBackKey();
    RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  };
  auto shown = [&] {
    return "Moves " + std::to_string(pm->Moves) + " · " +
           PlayClock::FormatTime(static_cast<int64_t>(pm->ElapsedSeconds));
  };
  ASSERT_FALSE(AppContext::Current().extras.timeMoves);
  pm->DrawCard();
  Settle();
  Wait(2);
  EXPECT_FALSE(line->activeSelf());
  EXPECT_FALSE(clock->ticking()) << "no wake-up asked for while the switch is off";
  EXPECT_EQ(height(score), home);

  OpenExtras();
  TapObject("TimeMovesRow");
  EXPECT_TRUE(ExtraSettings::Load(dataDir_).timeMoves);
  closeMenu();
  Frames(1);
  ASSERT_TRUE(line->activeInHierarchy());
  EXPECT_EQ(line->GetComponent<eng::Text>()->text, shown());
  EXPECT_EQ(height(score), home + PlayClock::kRaise) << "the score makes room for the line";
  EXPECT_TRUE(clock->ticking());
  // Each second shows, from the frame the wake-up brings.
  for (int i = 0; i < 3; ++i) {
    Wait(1);
    EXPECT_EQ(line->GetComponent<eng::Text>()->text, shown()) << i;
  }
  pm->DrawCard();
  Frames(1);
  EXPECT_EQ(line->GetComponent<eng::Text>()->text, shown()) << "a move shows at once";
  EXPECT_NE(shown().find("Moves 2"), std::string::npos);
  // On a light table the line takes the dark ink as the score does.
  engine->mainCamera->backgroundColor = {1, 0.93f, 0.55f, 1};
  Frames(2);
  const eng::Color ink = line->GetComponent<eng::Text>()->color;
  EXPECT_EQ(ink.r, 0);
  EXPECT_EQ(ink.r, eng::FindChild(top, "ScoreLabel")->GetComponent<eng::Text>()->color.r);

  // The window away: the clock stands and nothing wakes for it; back, it runs again.
  Settle();
  engine->InjectFocus(false);
  Frames(2);
  const std::string away = line->GetComponent<eng::Text>()->text;
  Wait(3);
  EXPECT_FALSE(clock->ticking());
  EXPECT_EQ(line->GetComponent<eng::Text>()->text, away);
  engine->InjectFocus(true);
  Frames(2);
  EXPECT_TRUE(clock->ticking());

  // Off again: the line goes, the score comes back down and nothing is waiting.
  OpenExtras();
  TapObject("TimeMovesRow");
  closeMenu();
  Frames(1);
  EXPECT_FALSE(line->activeSelf());
  EXPECT_EQ(height(score), home);
  EXPECT_FALSE(clock->ticking());
  EXPECT_FALSE(ExtraSettings::Load(dataDir_).timeMoves);
}

// The deal of the day's row in an open game options panel: past local midnight it shows the new day's
// records (no best yet, the streak still held) and deals the new day's deal; a clock set days ahead
// shows within a minute.
TEST_F(MenuExtrasFixture, TheDailyRowFollowsTheLocalDateWhileThePanelShows) {
  DailyFile daily;
  daily.records = {"2027-01-03", 500, 4, 2};
  ASSERT_TRUE(daily.Save(dataDir_));
  rules::LocalTime base{2027, 1, 3, 23, 59, 57};
  double t0 = Now();
  menu->LocalNow = [&] { return rules::AddSeconds(base, static_cast<long long>(std::floor(Now() - t0))); };
  OpenExtras();
  ASSERT_TRUE(menu->DailyDealValue);
  EXPECT_EQ(menu->DailyDealValue->text, "Best 500 · Streak 2 · Days 4");
  Wait(2);
  EXPECT_EQ(menu->DailyDealValue->text, "Best 500 · Streak 2 · Days 4") << "still the 3rd";
  Wait(2);
  EXPECT_EQ(menu->DailyDealValue->text, "Best 0 · Streak 2 · Days 4") << "the 4th";

  // The clock set to two days later in the middle of the day: the streak has ended.
  base = {2027, 1, 6, 10, 0, 0};
  t0 = Now();
  Wait(61);
  EXPECT_EQ(menu->DailyDealValue->text, "Best 0 · Streak 0 · Days 4");
  // Its deal is the date's the row shows.
  TapObject("DailyDealRow");
  dialog.Answer(true);
  RunUntil([&] { return pm->DailyDate == "2027-01-06"; }, 4000);
}

TEST_F(MenuExtrasFixture, TheDealEntryTakesTypingPasteAndBackspaceOnlyWhileItShows) {
  Type("ab3q");
  OpenDealEntry();
  EXPECT_TRUE(entry.textInput) << "text entry is on while the panel shows";
  EXPECT_EQ(menu->DealCodeEntry, "") << "typing before the panel opened does not reach it";
  EXPECT_EQ(menu->DealCodeField->text, "|");

  Type("ab3q-é3n\x01s");
  EXPECT_EQ(menu->DealCodeEntry, "AB3Q-3NS") << "upper-cased; other characters dropped";
  EXPECT_EQ(menu->DealCodeField->text, "AB3Q-3NS|");
  Key(eng::kKeyBackspace);
  Key(eng::kKeyBackspace);
  EXPECT_EQ(menu->DealCodeEntry, "AB3Q-3");
  entry.clipboard = " zz\r\nnot this line";
  Key(eng::kKeyPaste);
  EXPECT_EQ(menu->DealCodeEntry, "AB3Q-3 ZZ");
  for (int i = 0; i < 20; ++i) Key(eng::kKeyBackspace);
  EXPECT_EQ(menu->DealCodeEntry, "") << "backspace on an empty field does nothing";
  Type(std::string(100, 'k'));
  EXPECT_EQ(menu->DealCodeEntry.size(), MenuManager::kMaxDealCodeEntry);

  // Back on the options panel, typing goes nowhere and text entry is off; the entry starts empty again.
  Press("BackButton");
  Frames(2);
  EXPECT_FALSE(entry.textInput);
  EXPECT_TRUE(menu->Extras->activeSelf()) << "the panel under it shows again";
  EXPECT_FALSE(menu->Root->activeSelf());
  TapObject("PlayDealRow");
  EXPECT_EQ(menu->DealCodeEntry, "");
}

TEST_F(MenuExtrasFixture, ABadCodeShowsTheErrorAndChangesNothing) {
  Settle();
  const auto before = PyramidIds();
  const auto seed = pm->DealSeed;
  OpenDealEntry();
  const std::string good = rules::EncodeDealCode(12345);
  std::string wrongCheck = good;
  wrongCheck.back() = wrongCheck.back() == 'A' ? 'B' : 'A';
  for (const std::string& bad : {std::string(), std::string("K7QF"), wrongCheck, std::string("OOOO-IIII")}) {
    Press("BackButton");
    Frames(2);
    TapObject("PlayDealRow");
    Type(bad);
    Key(eng::kKeyEnter);
    EXPECT_EQ(menu->DealCodeError->text, Messages::GetLoacalizeMessage(Define::Language::English, "P_009"))
        << bad;
    EXPECT_TRUE(dialog.shown.empty()) << bad << ": no question";
  }
  Frames(5);
  EXPECT_EQ(PyramidIds(), before);
  EXPECT_EQ(pm->DealSeed, seed);
  EXPECT_TRUE(menu->PlayDeal->activeSelf()) << "the panel stays for another try";

  // Mending the code takes the error away: a letter, a Backspace or a paste.
  struct Mend {
    const char* what;
    std::function<void()> act;
  };
  for (const Mend& m : {Mend{"typing", [&] { Type("q"); }},
                        Mend{"backspace", [&] { Key(eng::kKeyBackspace); }}, Mend{"paste", [&] {
                                                                                    entry.clipboard = "A";
                                                                                    Key(eng::kKeyPaste);
                                                                                  }}}) {
    Key(eng::kKeyEnter);
    ASSERT_FALSE(menu->DealCodeError->text.empty()) << m.what;
    m.act();
    EXPECT_EQ(menu->DealCodeError->text, "") << m.what;
  }
}

TEST_F(MenuExtrasFixture, AGoodCodeAsksAndDealsThePyramidThatDashDashDealDeals) {
  const uint64_t seed = 0x2A5F1C3;
  // What --deal deals: the first game of a start with the seed requested.
  NativeDialog::SetInstance(nullptr);
  engine.reset();
  Build();
  pm->RequestedDealSeed = seed;
  StartAndDeal();
  Settle();
  const auto dealt = PyramidIds();
  ASSERT_EQ(pm->DealSeed, seed);

  engine.reset();
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  Build();
  StartAndDeal();
  Settle();
  ASSERT_NE(PyramidIds(), dealt);
  OpenDealEntry();
  // Lower case, a space for the dash.
  std::string code = rules::EncodeDealCode(seed);
  for (char& c : code) c = c == '-' ? ' ' : static_cast<char>(std::tolower(c));
  Type(code);
  Key(eng::kKeyEnter);
  EXPECT_EQ(menu->DealCodeError->text, "");
  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0], Messages::GetLoacalizeMessage(Define::Language::English, "Q_003"));

  // No: nothing changes, the panel stays.
  dialog.Answer(false);
  Frames(5);
  EXPECT_NE(PyramidIds(), dealt);
  EXPECT_TRUE(menu->PlayDeal->activeSelf());

  Wait(1.2);  // the question's guard
  Key(eng::kKeyEnter);
  ASSERT_EQ(dialog.shown.size(), 2u);
  dialog.Answer(true);
  RunUntil([] { return UIController::GetSceneDiv() == UIScene::Board; });
  EXPECT_TRUE(menu->MenuHistory.empty());
  EXPECT_FALSE(menu->PlayDeal->activeSelf());
  EXPECT_FALSE(entry.textInput);
  RunUntil([&] { return pm->DealSeed == seed && PyramidManager::MovingCount() == 0; }, 4000);
  Settle();
  EXPECT_EQ(PyramidIds(), dealt);
  ASSERT_TRUE(OnDisk());

  // The application panel names the code of the pyramid on the board.
  OpenRoot();
  TapObject("InfoRow");
  EXPECT_EQ(menu->DealCodeInfo->text, "Deal code: " + rules::EncodeDealCode(seed));
  pm->DealSeed.reset();
  Press("BackButton");
  Frames(2);
  TapObject("InfoRow");
  EXPECT_EQ(menu->DealCodeInfo->text, "") << "none when the code is not known";
}

}  // namespace
