// The menu manager: owns the in-memory settings record for the run, and runs the menu that slides over
// the board (records, game-service screens, settings toggles, language and colour panels, about rows).
// The scene builds the objects and sets the fields and hooks; the manager shows, fills and saves.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/define.h"
#include "common/setting_state.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "motion/scene_manager.h"
#include "rules/daily_bonus.h"
#include "rules/daily_deal.h"
#include "savefmt/extra_settings.h"
#include "savefmt/save_records.h"

// On a menu row: what its texts show and what a tap does.
class Menu : public eng::Component {
 public:
  Define::MenuDiv MenuDiv = Define::MenuDiv::None;
  Define::MenuAction ActionDiv = Define::MenuAction::None;
};

// On each choice of the language panel and each swatch of the colour panel.
class LanguageItem : public eng::Component {
 public:
  Define::Language Div = Define::Language::English;
};
class BackColorItem : public eng::Component {
 public:
  int Div = 0;
};

// A settings switch: its children "Background" (shown off) and "Checkmark" (shown on).
class MenuToggle : public eng::Component {
 public:
  bool isOn = false;
  std::function<void()> onValueChanged;
  // Sets the state and its picture; runs onValueChanged when the state changed and `notify`.
  void SetIsOn(bool on, bool notify);
  void ShowState();
};

class MenuManager : public eng::Behaviour {
 public:
  std::shared_ptr<SettingState> OnMemorySettingState;  // null until the settings are loaded

  // Set in the scene.
  eng::GameObject* MenuCanvas = nullptr;
  eng::GameObject* MenuPanel = nullptr;  // what slides: the top bar and every panel
  eng::GameObject* TopBar = nullptr;
  eng::GameObject* Scrim = nullptr;  // under the panel, over the board: shown with the menu
  eng::GameObject* Root = nullptr;
  eng::GameObject* MyScore = nullptr;
  eng::GameObject* Language = nullptr;
  eng::GameObject* Application = nullptr;
  eng::GameObject* HowTo = nullptr;
  eng::GameObject* BackColor = nullptr;
  eng::GameObject* Extras = nullptr;    // the game options: card colours, hand, the solver's helpers
  eng::GameObject* PlayDeal = nullptr;  // the deal code's entry
  eng::Text* MenuTitle = nullptr;
  MenuToggle* BGMControl = nullptr;
  MenuToggle* SoundEffectControl = nullptr;
  MenuToggle* LayoutTypeControl = nullptr;
  MenuToggle* OnlyWifiControl = nullptr;
  MenuToggle* FourColourControl = nullptr;
  MenuToggle* LeftHandedControl = nullptr;
  MenuToggle* WinnableNoticeControl = nullptr;
  MenuToggle* WinnableOnlyControl = nullptr;
  MenuToggle* SolverHintControl = nullptr;
  MenuToggle* TimeMovesControl = nullptr;         // the moves and the time under the score
  eng::Text* CardFacesValue = nullptr;            // the face style's name on its row
  eng::Text* CardBackValue = nullptr;             // the card back's name on its row
  eng::Text* DailyDealValue = nullptr;            // the deal of the day's records on its row
  eng::GameObject* DealCodeBox = nullptr;         // the field's box, where the keyboard focus marks it
  eng::Text* DealCodeField = nullptr;             // the code as typed, and the caret
  eng::Text* DealCodeError = nullptr;             // why the last code was refused
  eng::Text* DealCodeInfo = nullptr;              // the application panel's line with the current deal code
  std::vector<eng::GameObject*> LanguageImages;   // selection marks, Define::Language order
  std::vector<eng::GameObject*> BackColorImages;  // selection marks, Define::BackColor order

  // Hooks set with the scene (the game manager and the save files live above this layer).
  std::function<void()> OnLayoutChanged;                            // re-lay the board
  std::function<void(int)> OnBackColorChanged;                      // recolour the table
  std::function<bool(const SettingState&)> SaveSettingFile;         // write "Setting"
  std::function<bool(std::shared_ptr<ScoreState>&)> LoadScoreFile;  // read "Score"
  std::function<void(std::function<void()>)> ShowAchievements, ShowLearderbords;
  std::function<bool(const ExtraSettings&)> SaveExtraFile;  // write "Extras"
  std::function<void()> OnFourColourChanged;                // draw the card faces again
  std::function<void()> OnCardArtChanged;                   // draw the faces and backs in the new style
  std::function<void()> OnHandChanged;                      // mirror the stock and the waste, or not
  std::function<void()> OnRootClosing;                      // the menu closes: the board shows again
  // A valid deal code was confirmed: ask for a new game of that deal; `close` closes the menu (on yes).
  std::function<void(uint64_t seed, std::function<void()> close)> OnPlayDeal;
  // The deal of the day's row was tapped: ask for a new game of `date`'s deal ("YYYY-MM-DD").
  std::function<void(const std::string& date, std::function<void()> close)> OnPlayDaily;
  std::function<std::optional<uint64_t>()> CurrentDealSeed;  // the pyramid on the board's seed, if known

  // Found at start.
  eng::GameObject* SEManager = nullptr;
  eng::GameObject* BGMManager = nullptr;

  // Runtime.
  std::vector<Define::MenuAction> MenuHistory;  // sub-panels open above the root
  // The sub-panel a menu action opens, or null for an action that opens none.
  eng::GameObject* PanelOf(Define::MenuAction action) const;
  // The panel on top: the last sub-panel opened, or the root.
  eng::GameObject* ShownPanel() const;
  int tmpLang = 0;
  int tmpBackCol = 0;
  bool IsInit = false;
  bool IsStartEnd = false;

  void Start() override;

  // `menu` absent opens the root menu; `callBack` runs once the opening is done.
  void OpenMenu(Menu* menu, std::function<void()> callBack);
  // Closes one level; does nothing unless the menu is open and settled.
  void CloseMenu();
  // The root menu shows (open, not sliding).
  bool IsMenuOpen() const;
  // Closes every level down to the board.
  void CloseAll();
  // The panel as tall as the screen, its top bar at the top and the panels' rows under it (a screen
  // taller than the reference grows at the bottom); run on start, on a resize and as the how-to opens
  // and closes.
  void FitToScreen();
  // In a window wider than tall the how-to page is wider than the menu's column (kWideHowToW), its
  // picture beside its captions and its text kWideHowToTextScale larger, as large as the rows' text.
  bool WideHowTo() const;
  static constexpr float kWideHowToW = 1700;
  static constexpr float kWideHowToTextScale = 1.3f;

  void SetLanguage(int lang);
  void SetLanguage(LanguageItem* item) {
    if (item) SetLanguage(static_cast<int>(item->Div));
  }
  void SetBackColor(int col);
  void SetBackColor(BackColorItem* item) {
    if (item) SetBackColor(item->Div);
  }
  void Save();
  void LoadMenu();
  void SaveSetting();
  // A toggle changed: save, then apply what the row needs.
  void OnSettingToggleChange(MenuToggle* toggle, Define::MenuAction action);
  void SaveExtras();
  // The card faces' or the card back's row was tapped: the next choice, stored and drawn at once.
  void NextCardChoice(Define::MenuAction action);
  // The choices' names on their rows, in the menu's language.
  void ShowCardChoices();
  // The deal of the day's row: today's best, the streak and the days played, from the "Daily" file.
  void ShowDailyRecords();
  // The local time the deal of the day's row and its deal go by (tests set another clock).
  std::function<rules::LocalTime()> LocalNow = &rules::LocalNow;
  rules::CivilDate Today() const;
  // Today's deal of the day, asked through OnPlayDaily.
  void PlayDaily();

  // The deal code's entry (while its panel shows, typing, Backspace, Ctrl+V and Enter reach it).
  std::string DealCodeEntry;
  // The keyboard focus rests on one of the deal panel's buttons (the focus ring says so): Enter and Space
  // are that button's then, not the field's; the rest of the typing still goes to the field.
  bool DealKeysOnButton = false;
  // The caret after the typed code blinks (Timing::kCaretBlink); an edit shows it again at once.
  bool CaretShown() const;
  // The menu's font sizes (Messages' medium, regular, title) are on the interface's reference, a screen
  // of 1080 / kMenuTextScale canvas units: on the 1080-wide canvas they are this much larger, so that a
  // row reads at 16 px or more on a 540x960 window and in a 1280x720 one (canvas at 0.375). The how-to's
  // longer text takes a smaller step so that it stays on its page.
  static constexpr float kMenuTextScale = 2.2f;
  static constexpr float kHowToTextScale = 1.6f;
  static int MenuTextSize(int size) { return static_cast<int>(size * kMenuTextScale + 0.5f); }
  static constexpr size_t kMaxDealCodeEntry = 24;
  static constexpr int kDealFieldFontSize = 48;  // the typed code's letters, smaller when it is long
  // Takes the letters, digits, dashes and spaces of `utf8` (letters upper-cased); the rest is dropped.
  void TypeDealCode(const std::string& utf8);
  void EraseDealCode();
  void PasteDealCode();
  // A valid code goes to OnPlayDeal; another shows the error and changes nothing. True when valid.
  bool ConfirmDealCode();
  bool IsDealEntryOpen() const;
  void Update() override;

  void SetLocalize(int lang);
  static std::string GetMenuTitle(int lang, Define::MenuAction div);
  void LoadScore();
  void LoadHowTo();

  // The value a records row shows for `div`; nullopt for a row that is not a figure.
  static std::optional<std::string> ScoreText(const ScoreState& score, Define::MenuDiv div);
  // The contact mail's URI for the given environment.
  static std::string MailURI(const std::string& address, const std::string& product,
                             const std::string& version, const std::string& language,
                             const std::string& device, const std::string& os);
  static std::string EscapeDataString(const std::string& s);

  // Opens a mail to the support address; when no mail program takes it, the address goes to the
  // clipboard and a notice shows it.
  void Mail();
  // Opens ReviewURL; when nothing takes it, the address goes to the clipboard and a notice shows it.
  void Review();
  // Where Review goes: the store's page on a phone, the project's page on a desktop.
  static std::string ReviewURL();

 private:
  // The "not a valid code" line goes once the entry is changed.
  void ClearDealError();
  eng::Sequence OpenRoot(std::function<void()> callBack);
  eng::Sequence CloseRoot();
  eng::Sequence Slide(float fromX, float toX);
  void OpenPanel(Menu* menu, const std::function<void()>& callBack);
  void ShowDealEntry();
  void RestartCaret();
  eng::Sequence BlinkCaret();
  void SetTextInput(bool on);
  void ShowDealCodeInfo();
  void PlaySE(Define::SoundEffect se);
  float OffscreenX() const;
  // The scrim's shade for the panel at `panelX` (clear off the screen, full when open).
  void ShowScrim(float panelX);

  std::optional<MySceneManager::ObjectMove> rootMove_;  // held while the root menu is open
  bool shown_ = false;                                  // the root menu is up (or on its way)
  bool sliding_ = false;
  double caretSince_ = 0;  // when the caret last came on
  eng::SequenceHandle caretBlink_;
  // While the game options show: the deal of the day's row shown again once the local date has changed
  // (waking at midnight, and at least once a minute should the clock be set or the device sleep).
  eng::Sequence WatchDailyDate();
  eng::SequenceHandle dailyWatch_;
  rules::CivilDate dailyShown_;
};
