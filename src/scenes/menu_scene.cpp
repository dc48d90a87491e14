// The menu's object tree. Rows carry a Menu component (what their texts show, what a tap does); texts
// tagged "MenuText" are filled by MenuManager::SetLocalize, figures tagged "MenuTextScore" by LoadScore.
#include "scenes/menu_scene.h"

#include <cstdio>

#include "common/timing.h"
#include "services/android_util.h"
#include "ui/captions.h"
#include "ui/menu_manager.h"
#include "ui/messages.h"
#include "ui/notice.h"
#include "ui/ripple.h"
#include "ui/ui_builder.h"
#include "ui/ui_controller.h"

using Define::MenuAction;
using Define::MenuDiv;
using eng::GameObject;
using eng::Scene;

namespace scenes {

namespace {

constexpr float kPanelW = 1080, kPanelH = 1920;
constexpr float kBarH = 160;
constexpr float kRowW = 1000, kRowH = 96, kRowStep = 104, kHeaderStep = 92;
// A row's label box: from the row's left margin to 25 units short of a switch's left edge.
constexpr float kLabelW = kRowW - 230, kLabelX = -kRowW / 2 + 40 + kLabelW / 2;
constexpr eng::Color kPaper = eng::Color::RGB(0xF4F1E8);
constexpr eng::Color kInk = eng::Color::RGB(0x263238);
constexpr eng::Color kTealInk = eng::Color::RGB(0x00695C);
constexpr eng::Color kTeal = eng::Color::RGB(0x00897B);

// The menu takes a tap only while it shows and no other action is in progress.
bool MenuFree() {
  return UIController::GetSceneDiv() == Define::UIScene::Menu &&
         UIController::ActionDiv() == Define::GUIAction::None && !UIController::IsCardDragging();
}

void NoRaycast(GameObject* go) {
  if (auto* g = go->GetComponent<eng::Image>()) g->raycastTarget = false;
}

GameObject* LabelText(Scene& s, GameObject* row, const char* name, float x, float w, eng::Color color,
                      const char* tag, eng::Text::Align align = eng::Text::Align::Left) {
  GameObject* t = ui::TextElement(s, row, name, "", {x, 0}, {w, 70}, MenuManager::MenuTextSize(22), color);
  t->GetComponent<eng::Text>()->align = align;
  t->GetComponent<eng::Text>()->lineByLine = true;  // a long label takes two lines in its row
  if (tag) t->tag = tag;
  return t;
}

// A panel's list: rows laid out from the top down.
struct List {
  Scene& s;
  GameObject* panel;
  float y = kPanelH / 2 - kBarH - 40;

  GameObject* Header(const char* name, MenuDiv div) {
    y -= kHeaderStep / 2;
    GameObject* row = ui::Element(s, panel, name, {0.5f, 0.5f}, {0, y}, {kRowW, kHeaderStep});
    row->AddComponent<Menu>()->MenuDiv = div;
    // Raised a little off the rule below it.
    LabelText(s, row, "Text", -10, kRowW - 40, kTealInk, "MenuText")
        ->GetComponent<eng::RectTransform>()
        ->anchoredPosition.y = 6;
    ui::ImageElement(s, row, "Rule", "", {0, -kHeaderStep / 2 + 14}, {kRowW - 20, 3})
        ->GetComponent<eng::Image>()
        ->color = {kTeal.r, kTeal.g, kTeal.b, 0.5f};
    y -= kHeaderStep / 2;
    return row;
  }

  // A row taller than the others (`height`) has room for a second line.
  GameObject* Row(const char* name, MenuDiv div, MenuAction action, float height = kRowH) {
    const float step = kRowStep - kRowH + height;
    y -= step / 2;
    GameObject* row = ui::Element(s, panel, name, {0.5f, 0.5f}, {0, y}, {kRowW, height});
    auto* m = row->AddComponent<Menu>();
    m->MenuDiv = div;
    m->ActionDiv = action;
    ui::ImageElement(s, row, "ButtonWaku", "ResultRow", {0, 0}, {kRowW, height});
    // The label may reach to a little short of the switch.
    LabelText(s, row, "Text", kLabelX, kLabelW, kInk, "MenuText");
    y -= step / 2;
    return row;
  }
};

// A row that opens a panel or a screen when tapped.
GameObject* ActionRow(List& l, MenuManager* mm, const char* name, MenuDiv div, MenuAction action) {
  GameObject* row = l.Row(name, div, action);
  auto* m = row->GetComponent<Menu>();
  row->AddComponent<eng::Button>()->onClick.push_back([mm, m] {
    if (!MenuFree()) return;
    UIController::ActionDiv() = Define::GUIAction::Menu;
    mm->OpenMenu(m, [] { UIController::ActionDiv() = Define::GUIAction::None; });
  });
  return row;
}

MenuToggle* ToggleRow(List& l, MenuManager* mm, const char* name, MenuDiv div, MenuAction action) {
  GameObject* row = l.Row(name, div, action);
  GameObject* tg = ui::Element(l.s, row, std::string(name) + "Toggle", {0.5f, 0.5f}, {400, 0}, {130, 66});
  auto* toggle = tg->AddComponent<MenuToggle>();
  GameObject* bg = ui::ImageElement(l.s, tg, "Background", "SwitchOff", {0, 0}, {130, 66});
  ui::ImageElement(l.s, bg, "Checkmark", "SwitchOn", {0, 0}, {130, 66});
  toggle->ShowState();
  toggle->onValueChanged = [mm, toggle, action] { mm->OnSettingToggleChange(toggle, action); };
  // The whole row flips the switch.
  row->AddComponent<eng::Button>()->onClick.push_back([toggle] {
    if (MenuFree()) toggle->SetIsOn(!toggle->isOn, true);
  });
  return toggle;
}

// A row that steps through its choices when tapped, the current one named on its right.
eng::Text* ChoiceRow(List& l, MenuManager* mm, const char* name, MenuDiv div, MenuAction action) {
  GameObject* row = l.Row(name, div, action);
  GameObject* value = LabelText(l.s, row, "Value", 330, 300, kTealInk, nullptr, eng::Text::Align::Right);
  row->AddComponent<eng::Button>()->onClick.push_back([mm, action] {
    if (MenuFree()) mm->NextCardChoice(action);
  });
  return value->GetComponent<eng::Text>();
}

// On a computer a tap on the Wi-Fi-only row also says what the switch does there (a cable counts as
// Wi-Fi; only a mobile modem holds the videos back), in the notice over the menu: a line under the label
// would be too small to read in the row's height.
void WifiDesktopNote(GameObject* row) {
  if (!row) return;
  if (auto* b = row->GetComponent<eng::Button>())
    b->onClick.push_back([] {
      if (MenuFree()) ui::ShowNotice("D_WIFI_DESKTOP", "");
    });
}

// The deal of the day: its label, and under it today's records as wide as the row; a tap asks for a new
// game of today's deal.
eng::Text* DailyRow(List& l, MenuManager* mm) {
  constexpr float kHeight = 156;
  GameObject* row = l.Row("DailyDealRow", MenuDiv::DailyDeal, MenuAction::DailyDeal, kHeight);
  GameObject* label = eng::FindChild(row, "Text");
  label->GetComponent<eng::RectTransform>()->anchoredPosition.y = 31;
  label->transform.localPosition.y = 31;
  GameObject* value = LabelText(l.s, row, "Value", 0, kRowW - 80, kTealInk, nullptr, eng::Text::Align::Left);
  value->GetComponent<eng::RectTransform>()->anchoredPosition.y = -36;
  value->transform.localPosition.y = -36;
  row->AddComponent<eng::Button>()->onClick.push_back([mm] {
    if (MenuFree()) mm->PlayDaily();
  });
  return value->GetComponent<eng::Text>();
}

GameObject* Panel(Scene& s, GameObject* parent, const char* name) {
  return ui::Element(s, parent, name, {0.5f, 0.5f}, {0, 0}, {kPanelW, kPanelH});
}

void BuildRoot(Scene& s, GameObject* root, MenuManager* mm) {
  List l{s, root};
  l.y += 16;  // seventeen rows: the last ends just above the panel's bottom
  l.Header("Data", MenuDiv::Score);
  ActionRow(l, mm, "MyScoreRow", MenuDiv::MyScore, MenuAction::MyScore);
  ActionRow(l, mm, "AchievementsRow", MenuDiv::Achievements, MenuAction::Achievements);
  ActionRow(l, mm, "LeaderbordRow", MenuDiv::Leaderbord, MenuAction::Leaderbord);
  l.Header("Settings", MenuDiv::Settings);
  mm->BGMControl = ToggleRow(l, mm, "BGMRow", MenuDiv::BGM, MenuAction::BGM);
  mm->SoundEffectControl = ToggleRow(l, mm, "SoundEffectRow", MenuDiv::SoundEffect, MenuAction::SoundEffect);
  mm->LayoutTypeControl = ToggleRow(l, mm, "LayoutTypeRow", MenuDiv::LayoutType, MenuAction::LayoutType);
  mm->OnlyWifiControl = ToggleRow(l, mm, "OnlyWifiRow", MenuDiv::OnlyWifi, MenuAction::OnlyWifi);
  if (!AndroidUtil::Bridge()) WifiDesktopNote(eng::FindChild(root, "OnlyWifiRow"));
  ActionRow(l, mm, "LanguageRow", MenuDiv::Language, MenuAction::Language);
  ActionRow(l, mm, "BackColorRow", MenuDiv::BackColor, MenuAction::BackColor);
  ActionRow(l, mm, "ExtrasRow", MenuDiv::Extras, MenuAction::Extras);
  l.Header("About", MenuDiv::About);
  ActionRow(l, mm, "HowToRow", MenuDiv::HowTo, MenuAction::HowTo);
  ActionRow(l, mm, "InfoRow", MenuDiv::Info, MenuAction::Info);
  ActionRow(l, mm, "ContactRow", MenuDiv::Contact, MenuAction::Contact);
  ActionRow(l, mm, "ReviewRow", MenuDiv::Review, MenuAction::Review);
}

// The game options: the cards' colours, faces and back, the moves and time under the score, the hand,
// the solver's helpers, a deal by its code and the deal of the day.
void BuildExtras(Scene& s, GameObject* panel, MenuManager* mm) {
  List l{s, panel};
  mm->FourColourControl = ToggleRow(l, mm, "FourColourRow", MenuDiv::FourColour, MenuAction::FourColour);
  mm->CardFacesValue = ChoiceRow(l, mm, "CardFacesRow", MenuDiv::CardFaces, MenuAction::CardFaces);
  mm->CardBackValue = ChoiceRow(l, mm, "CardBackRow", MenuDiv::CardBack, MenuAction::CardBack);
  mm->TimeMovesControl = ToggleRow(l, mm, "TimeMovesRow", MenuDiv::TimeMoves, MenuAction::TimeMoves);
  mm->LeftHandedControl = ToggleRow(l, mm, "LeftHandedRow", MenuDiv::LeftHanded, MenuAction::LeftHanded);
  mm->WinnableNoticeControl =
      ToggleRow(l, mm, "WinnableNoticeRow", MenuDiv::WinnableNotice, MenuAction::WinnableNotice);
  mm->WinnableOnlyControl =
      ToggleRow(l, mm, "WinnableOnlyRow", MenuDiv::WinnableOnly, MenuAction::WinnableOnly);
  mm->SolverHintControl = ToggleRow(l, mm, "SolverHintRow", MenuDiv::SolverHint, MenuAction::SolverHint);
  ActionRow(l, mm, "PlayDealRow", MenuDiv::PlayDeal, MenuAction::PlayDeal);
  mm->DailyDealValue = DailyRow(l, mm);
}

// The deal code's entry: a prompt, the field with its paste button, the refusal and the button that
// plays the deal.
void BuildPlayDeal(Scene& s, GameObject* panel, MenuManager* mm) {
  const float top = kPanelH / 2 - kBarH;
  GameObject* prompt = ui::TextElement(s, panel, "DealCodePrompt", "", {0, top - 110}, {kRowW, 70}, 22, kInk);
  prompt->tag = "MenuTextDealPrompt";
  // The field, left aligned so that the blinking caret moves nothing, and beside it the paste button
  // for screens without a keyboard.
  constexpr float kBoxW = 700, kBoxH = 130, kPasteW = 270, kGap = 30;
  const float boxX = -(kPasteW + kGap) / 2, pasteX = (kBoxW + kGap) / 2;
  GameObject* box = ui::ImageElement(s, panel, "DealCodeBox", "ResultRow", {boxX, top - 230}, {kBoxW, kBoxH});
  NoRaycast(box);
  mm->DealCodeBox = box;
  GameObject* field = ui::TextElement(s, box, "DealCodeField", "|", {0, 0}, {kBoxW - 60, 100},
                                      MenuManager::kDealFieldFontSize, kInk);
  mm->DealCodeField = field->GetComponent<eng::Text>();
  mm->DealCodeField->align = eng::Text::Align::Left;
  GameObject* paste =
      ui::Element(s, panel, "DealCodePasteButton", {0.5f, 0.5f}, {pasteX, top - 230}, {kPasteW, kBoxH});
  ui::ImageElement(s, paste, "ButtonWaku", "ButtonWaku", {0, 0}, {kPasteW, kBoxH - 10})
      ->GetComponent<eng::Image>()
      ->color = kTealInk;
  ui::TextElement(s, paste, "Label", "", {0, 0}, {kPasteW - 30, 80}, 22, {1, 1, 1, 1})->tag =
      "MenuTextDealPaste";
  paste->AddComponent<eng::Button>()->onClick.push_back([mm] {
    if (MenuFree()) mm->PasteDealCode();
  });
  GameObject* error = ui::TextElement(s, panel, "DealCodeError", "", {0, top - 340}, {kRowW, 60}, 22,
                                      eng::Color::RGB(0xC62828));
  mm->DealCodeError = error->GetComponent<eng::Text>();
  GameObject* ok = ui::Element(s, panel, "DealCodeOkButton", {0.5f, 0.5f}, {0, top - 470}, {420, 120});
  ui::ImageElement(s, ok, "ButtonWaku", "ButtonWaku", {0, 0}, {420, 120})->GetComponent<eng::Image>()->color =
      kTeal;
  ui::TextElement(s, ok, "Label", "", {0, 0}, {380, 80}, 22, {1, 1, 1, 1})->tag = "MenuTextDealPlay";
  ok->AddComponent<eng::Button>()->onClick.push_back([mm] {
    if (MenuFree()) mm->ConfirmDealCode();
  });
}

void BuildRecords(Scene& s, GameObject* panel) {
  List l{s, panel};
  auto figure = [&](const char* name, MenuDiv div) {
    GameObject* row = l.Row(name, div, MenuAction::None);
    LabelText(s, row, "Value", 330, 300, kTealInk, "MenuTextScore", eng::Text::Align::Right)
        ->GetComponent<eng::Text>()
        ->text = "0";
  };
  l.Header("Best", MenuDiv::Score_Best);
  figure("BestScore", MenuDiv::Score_BestScore);
  figure("BestCombo", MenuDiv::Score_BestCombo);
  figure("BestPyramids", MenuDiv::Score_BestPyramids);
  l.Header("Total", MenuDiv::Score_Total);
  figure("TotalGame", MenuDiv::Score_TotalGame);
  figure("TotalScore", MenuDiv::Score_TotalScore);
  figure("TotalCombo", MenuDiv::Score_TotalCombo);
  figure("TotalPyramids", MenuDiv::Score_TotalPyramids);
  figure("TotalContinue", MenuDiv::Score_TotalContinue);
  figure("TotalDraw", MenuDiv::Score_TotalDraw);
  figure("TotalHint", MenuDiv::Score_TotalHint);
  figure("TotalUndo", MenuDiv::Score_TotalUndo);
}

void BuildLanguages(Scene& s, GameObject* panel, MenuManager* mm) {
  static constexpr const char* kNames[Define::LanguageCount] = {
      "English",  "Español",  "Deutsch", "Français", "Italiano", "Português",
      "简体中文", "繁體中文", "日本語",  "한국어",   "Русский"};
  static constexpr const char* kObjects[Define::LanguageCount] = {"Language_English",
                                                                  "Language_Spanish",
                                                                  "Language_German",
                                                                  "Language_French",
                                                                  "Language_Italian",
                                                                  "Language_Portuguese",
                                                                  "Language_SimplifiedChinese",
                                                                  "Language_TraditionalChinese",
                                                                  "Language_Japanese",
                                                                  "Language_Korean",
                                                                  "Language_Russian"};
  List l{s, panel};
  for (int i = 0; i < Define::LanguageCount; ++i) {
    const auto lang = static_cast<Define::Language>(i);
    GameObject* row = l.Row(kObjects[i], MenuDiv::None, MenuAction::None);
    // Each choice is written in its own language and script.
    GameObject* label = FindChild(row, "Text");
    label->tag = "Untagged";
    auto* t = label->GetComponent<eng::Text>();
    t->text = kNames[i];
    t->face = Messages::GetLoacalizeFont(lang);
    t->fontSize = MenuManager::MenuTextSize(Messages::MediumFontSize(lang));
    GameObject* mark = ui::ImageElement(s, row, "Check", "Check_w", {420, 0}, {64, 64});
    mark->GetComponent<eng::Image>()->color = kTeal;
    NoRaycast(mark);
    mm->LanguageImages.push_back(mark);
    auto* item = row->AddComponent<LanguageItem>();
    item->Div = lang;
    row->AddComponent<eng::Button>()->onClick.push_back([mm, item] {
      if (!MenuFree()) return;
      mm->SetLanguage(item);
      mm->Save();
    });
  }
}

void BuildColours(Scene& s, GameObject* panel, MenuManager* mm) {
  constexpr float kSide = 200, kGap = 40;
  const float top = kPanelH / 2 - kBarH - 60 - kSide / 2;
  for (int i = 0; i < Define::BackColorCount; ++i) {
    int col = i % 4, line = i / 4;
    char name[16];
    std::snprintf(name, sizeof name, "BackColor_C%02d", i);
    eng::Vec2 pos{(col - 1.5f) * (kSide + kGap), top - line * (kSide + kGap)};
    GameObject* sw = ui::ImageElement(s, panel, name, "RankDisc", pos, {kSide, kSide});
    auto* item = sw->AddComponent<BackColorItem>();
    item->Div = i;
    Define::RGB c = Define::GetBackColor(i);
    sw->GetComponent<eng::Image>()->color = {c.r, c.g, c.b, 1};
    GameObject* mark = ui::ImageElement(s, sw, "Check", "Check_w", {0, 0}, {110, 110});
    NoRaycast(mark);
    mark->SetActive(false);
    mm->BackColorImages.push_back(mark);
    sw->AddComponent<eng::Button>()->onClick.push_back([mm, item] {
      if (!MenuFree()) return;
      mm->SetBackColor(item);
      mm->Save();
    });
  }
}

void BuildHowTo(Scene& s, GameObject* panel) {
  const float top = kPanelH / 2 - kBarH;
  GameObject* img = ui::ImageElement(s, panel, "HowToImage", "", {0, top - 260}, {900, 440});
  img->tag = "HowToImage";
  img->GetComponent<eng::Image>()->color = {1, 1, 1, 1};
  const char* subs[] = {"MenuTextHowToSub1", "MenuTextHowToSub2", "MenuTextHowToSub3"};
  for (int i = 0; i < 3; ++i)
    ui::TextElement(s, panel, subs[i], "", {-150, top - 520 - i * 52.0f}, {600, 52}, 35, kTealInk)->tag =
        subs[i];
  for (const char* sub : subs)
    for (auto* go : s.objects())
      if (go->name == sub) go->GetComponent<eng::Text>()->align = eng::Text::Align::Left;
  // Its lines hang from the top of its box (MenuManager::LoadHowTo places it for their height).
  GameObject* text = ui::TextElement(s, panel, "HowToText", "", {0, top - 1220}, {1000, 1080}, 35, kInk);
  text->tag = "MenuTextHowTo";
  text->GetComponent<eng::Text>()->align = eng::Text::Align::Left;
}

void BuildApplication(Scene& s, GameObject* panel, MenuManager* mm) {
  const float top = kPanelH / 2 - kBarH;
  GameObject* icon = ui::ImageElement(s, panel, "IconImage", "", {0, top - 240}, {450, 320});
  icon->tag = "IconImage";
  ui::TextElement(s, panel, "ProductText", Define::ProductName, {0, top - 430}, {900, 70}, 44, kInk);
  ui::TextElement(s, panel, "VerText", "", {0, top - 500}, {900, 60}, 32, kTealInk)->tag = "VerText";
  mm->DealCodeInfo = ui::TextElement(s, panel, "DealCodeText", "", {0, top - 570}, {900, 60}, 28, kTealInk)
                         ->GetComponent<eng::Text>();
}

}  // namespace

void BuildMenu(Scene& s, GameObject* uiParent, MenuManager* mm) {
  GameObject* canvas = s.Create("MenuCanvas", uiParent ? &uiParent->transform : nullptr);
  canvas->AddComponent<eng::Canvas>()->order = 4;
  canvas->AddComponent<eng::RectTransform>();
  // Beside the column (a landscape window) the board is dimmed, and a tap there closes the menu.
  GameObject* scrim = ui::ImageElement(s, canvas, "MenuScrim", "", {0, 0}, ui::kScreenCover);
  scrim->GetComponent<eng::Image>()->color = {0, 0, 0, 0};
  scrim->AddComponent<eng::Button>()->onClick.push_back([mm] {
    if (MenuFree()) mm->CloseAll();
  });
  scrim->SetActive(false);
  mm->Scrim = scrim;
  GameObject* panel = ui::ImageElement(s, canvas, "MenuPanel", "", {0, 0}, {kPanelW, kPanelH});
  panel->GetComponent<eng::Image>()->color = kPaper;
  panel->GetComponent<eng::RectTransform>()->autoLayout = false;
  mm->MenuCanvas = canvas;
  mm->MenuPanel = panel;

  mm->Root = Panel(s, panel, "Root");
  BuildRoot(s, mm->Root, mm);
  mm->MyScore = Panel(s, panel, "MyScore");
  BuildRecords(s, mm->MyScore);
  mm->Language = Panel(s, panel, "Language");
  BuildLanguages(s, mm->Language, mm);
  mm->BackColor = Panel(s, panel, "BackColor");
  BuildColours(s, mm->BackColor, mm);
  mm->HowTo = Panel(s, panel, "HowTo");
  BuildHowTo(s, mm->HowTo);
  mm->Application = Panel(s, panel, "Application");
  BuildApplication(s, mm->Application, mm);
  mm->Extras = Panel(s, panel, "Extras");
  BuildExtras(s, mm->Extras, mm);
  mm->PlayDeal = Panel(s, panel, "PlayDeal");
  BuildPlayDeal(s, mm->PlayDeal, mm);

  GameObject* bar =
      ui::ImageElement(s, panel, "MenuTopBar", "", {0, kPanelH / 2 - kBarH / 2}, {kPanelW, kBarH});
  bar->GetComponent<eng::Image>()->color = kTeal;
  mm->TopBar = bar;
  // The bar's ripples: the back button's, and the menu button's, which come along when the menu opens.
  auto* ripple = bar->AddComponent<UIRipple>();
  ripple->Speed = Timing::kRippleSpeed;
  ripple->StartColor = ripple->EndColor = ui::kMenuBarRippleColor;
  // The back button takes the press protocol (bound with the board's buttons).
  GameObject* back = ui::Element(s, bar, "BackButton", {0.5f, 0.5f}, {-460, 0}, {130, 130});
  ui::ImageElement(s, back, "ButtonWaku", "Back_w", {0, 0}, {84, 84});
  back->AddComponent<eng::Button>();
  GameObject* title = ui::TextElement(s, bar, "MenuTitle", "", {0, 0}, {760, 90}, 28, {1, 1, 1, 1});
  mm->MenuTitle = title->GetComponent<eng::Text>();
  // Off the screen until the menu opens.
  panel->transform.localPosition.x = -4 * kPanelW;
}

}  // namespace scenes
