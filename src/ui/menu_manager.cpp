// The menu: opening and closing levels, the settings toggles, language and colour choice, the records,
// the how-to texts, and the rows that leave the game (mail, store).
#include "ui/menu_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/timing.h"
#include "rules/daily_deal.h"
#include "rules/deal_code.h"
#include "savefmt/daily_file.h"
#include "services/android_util.h"
#include "services/app_context.h"
#include "services/dialog.h"
#include "ui/captions.h"
#include "ui/messages.h"
#include "ui/notice.h"
#include "ui/ui_controller.h"

using Define::MenuAction;
using Define::MenuDiv;

namespace {

constexpr float kRootDrag = 15;
constexpr float kBoardDrag = 5;
constexpr float kScrimAlpha = 0.55f;  // the board beside the open menu

void Show(eng::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

eng::AudioSource* Player(eng::GameObject* holder, int index) { return eng::AudioSourceAt(holder, index); }

struct TextRule {
  MenuDiv div;
  const char* key;
  bool regular;  // section header; otherwise a row of weight "Medium"
};
constexpr TextRule kTextRules[] = {
    {MenuDiv::Score, "M_001", true},
    {MenuDiv::MyScore, "M_002", false},
    {MenuDiv::Achievements, "M_003", false},
    {MenuDiv::Leaderbord, "M_004", false},
    {MenuDiv::Settings, "M_005", true},
    {MenuDiv::BGM, "M_006", false},
    {MenuDiv::SoundEffect, "M_007", false},
    {MenuDiv::Language, "M_008", false},
    {MenuDiv::About, "M_009", true},
    {MenuDiv::HowTo, "M_010", false},
    {MenuDiv::Info, "M_012", false},
    {MenuDiv::Contact, "M_013", false},
    {MenuDiv::Review, "M_011", false},
    {MenuDiv::Score_Best, "M_014", true},
    {MenuDiv::Score_BestScore, "M_015", false},
    {MenuDiv::Score_BestCombo, "M_016", false},
    {MenuDiv::Score_BestPyramids, "M_017", false},
    {MenuDiv::Score_Total, "M_018", true},
    {MenuDiv::Score_TotalGame, "M_019", false},
    {MenuDiv::Score_TotalScore, "M_020", false},
    {MenuDiv::Score_TotalCombo, "M_021", false},
    {MenuDiv::Score_TotalPyramids, "M_022", false},
    {MenuDiv::Score_TotalContinue, "M_023", false},
    {MenuDiv::Score_TotalDraw, "M_024", false},
    {MenuDiv::Score_TotalHint, "M_025", false},
    {MenuDiv::Score_TotalUndo, "M_026", false},
    {MenuDiv::OnlyWifi, "M_027", false},
    {MenuDiv::LayoutType, "M_028", false},
    {MenuDiv::BackColor, "M_029", false},
    {MenuDiv::Extras, "P_001", false},
    {MenuDiv::FourColour, "P_002", false},
    {MenuDiv::LeftHanded, "P_003", false},
    {MenuDiv::WinnableNotice, "P_004", false},
    {MenuDiv::WinnableOnly, "P_005", false},
    {MenuDiv::SolverHint, "P_006", false},
    {MenuDiv::PlayDeal, "P_007", false},
    {MenuDiv::CardFaces, "P_FACES", false},
    {MenuDiv::CardBack, "P_BACK", false},
    {MenuDiv::DailyDeal, "P_DAILY", false},
    {MenuDiv::TimeMoves, "P_TIME_MOVES", false},
};

// The deal code's panel: its prompt, the refusal and the button.
constexpr const char* kDealPromptKey = "P_008";
constexpr const char* kDealErrorKey = "P_009";
constexpr const char* kDealCodeKey = "P_010";
constexpr const char* kDealPlayKey = "P_011";
constexpr const char* kDealPasteKey = "N_PASTE";

bool IsExtraAction(MenuAction a) {
  return a == MenuAction::FourColour || a == MenuAction::WinnableNotice || a == MenuAction::WinnableOnly ||
         a == MenuAction::SolverHint || a == MenuAction::TimeMoves;
}

const TextRule* RuleFor(MenuDiv div) {
  for (const TextRule& r : kTextRules)
    if (r.div == div) return &r;
  return nullptr;
}

Menu* MenuAbove(eng::GameObject* go) { return go ? go->GetComponentInParent<Menu>() : nullptr; }

Define::Language Lang(int v) { return static_cast<Define::Language>(v); }

eng::GameObject* FirstTagged(const char* tag) {
  for (eng::GameObject* go : eng::CurrentScene().objects())
    if (go->tag == tag) return go;
  return nullptr;
}

// Every object with the tag, those in hidden panels included (a panel is filled before it shows).
std::vector<eng::GameObject*> AllTagged(const char* tag) {
  std::vector<eng::GameObject*> out;
  for (eng::GameObject* go : eng::CurrentScene().objects())
    if (go->tag == tag) out.push_back(go);
  return out;
}

// The smallest on-screen size a row's label is shrunk to on one line before it takes two.
constexpr float kLeastReadablePx = 16;

// Text is drawn at a whole pixel size, which on a small screen can be larger than the scaled size: the
// width a line may fill on the reference canvas, narrowed by as much.
float DrawnWidth(float width, int fontSize) {
  auto* e = eng::Engine::Current();
  const float px = static_cast<float>(fontSize) * (e ? e->CanvasScale() : 1);
  const float drawn = std::max(1.0f, std::round(px));
  return drawn > px ? width * px / drawn : width;
}

// A label longer than its box is drawn smaller to fit it, down to 0.8 of its size while that still draws
// at 16 px on the screen (0.85 where it would not: a 1280x720 window); one longer still breaks at a space
// onto two lines at 0.85 of it (a row has the height for two in the Latin face), and only a word longer
// than the box is drawn smaller.
Messages::FittedLabel FitLabel(const std::string& text, eng::FontFace face, const eng::GameObject* go,
                               int size) {
  auto* rt = go->GetComponent<eng::RectTransform>();
  const float box = rt ? rt->sizeDelta.x : 0;
  // Each size is checked as drawn: its whole pixel size may be a little larger than the scaled one.
  auto fits = [&](int s) { return Messages::DrawnTextWidth(text, face, s) <= DrawnWidth(box, s); };
  if (box <= 0 || fits(size)) return {text, size};
  auto* e = eng::Engine::Current();
  const float scale = e ? e->CanvasScale() : 1;
  const float shrink = static_cast<float>(size) * 0.8f * scale >= kLeastReadablePx ? 0.8f : 0.85f;
  const int least = static_cast<int>(size * shrink + 0.5f), twoLines = static_cast<int>(size * 0.85f + 0.5f);
  int one = static_cast<int>(size * DrawnWidth(box, size) / Messages::DrawnTextWidth(text, face, size));
  while (one >= least && !fits(one)) --one;
  if (one >= least) return {text, one};
  return Messages::FitLabel(text, face, DrawnWidth(box, twoLines), twoLines, true, 1.0f);
}

// The top of the box a hung text was made with.
struct HungText : eng::Component {
  float top = 0;
};

// A text is drawn centred on its box: puts the box's centre where its lines, as tall as they are drawn,
// start at the top of the box it was made with.
void HangFromTop(eng::GameObject* go, eng::RectTransform* rt) {
  auto* t = go->GetComponent<eng::Text>();
  auto* e = eng::Engine::Current();
  if (!t) return;
  float top = rt->anchoredPosition.y + rt->sizeDelta.y / 2;
  if (auto* hung = go->GetComponent<HungText>())
    top = hung->top;
  else
    go->AddComponent<HungText>()->top = top;
  float h = 0;
  if (auto box = e ? e->DrawnText(go) : std::nullopt; box && box->rect.h > 0)
    h = box->rect.h / std::max(1e-3f, e->CanvasScale());
  else
    h = static_cast<float>(1 + std::count(t->text.begin(), t->text.end(), '\n')) * 1.27f * t->fontSize;
  rt->anchoredPosition.y = top - h / 2;
  go->transform.localPosition.y = rt->anchoredPosition.y;
}

}  // namespace

// ---- Toggles ----

void MenuToggle::ShowState() {
  eng::GameObject* bg = eng::FindChild(gameObject, "Background");
  eng::GameObject* mark = bg ? eng::FindChild(bg, "Checkmark") : nullptr;
  if (auto* img = bg ? bg->GetComponent<eng::Image>() : nullptr) img->enabled = !isOn;
  if (auto* img = mark ? mark->GetComponent<eng::Image>() : nullptr) img->enabled = isOn;
}

void MenuToggle::SetIsOn(bool on, bool notify) {
  bool changed = on != isOn;
  isOn = on;
  ShowState();
  if (changed && notify && onValueChanged) onValueChanged();
}

// ---- Opening and closing ----

void MenuManager::Start() {
  auto& s = eng::CurrentScene();
  SEManager = s.Find("SEManager");
  BGMManager = s.Find("BGMManager");
  Show(MenuCanvas, true);
  Show(Root, false);
  Show(TopBar, false);
  for (auto* p : {MyScore, Language, Application, HowTo, BackColor, Extras, PlayDeal}) Show(p, false);
  IsInit = false;
  MenuHistory.clear();
  IsStartEnd = true;
}

float MenuManager::OffscreenX() const {
  auto* rt = MenuPanel ? MenuPanel->GetComponent<eng::RectTransform>() : nullptr;
  float w = rt ? rt->sizeDelta.x : eng::kReferenceWidth;
  auto* e = eng::Engine::Current();
  float scale = e ? e->CanvasScale() : 1;
  float screen = e && scale > 0 ? e->screenWidth() / scale : eng::kReferenceWidth;
  return -(screen + w) / 2;
}

bool MenuManager::WideHowTo() const {
  auto* e = eng::Engine::Current();
  if (!e || MenuHistory.empty() || MenuHistory.back() != MenuAction::HowTo) return false;
  const float scale = std::max(1e-3f, e->CanvasScale());
  return static_cast<float>(e->screenWidth()) / scale >= 1.2f * kWideHowToW &&
         e->screenWidth() > e->screenHeight();
}

namespace {

void Place(eng::GameObject* go, eng::Vec2 pos, eng::Vec2 size) {
  auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  go->transform.localPosition.x = pos.x;
  go->transform.localPosition.y = pos.y;
}

// The how-to page on the menu's column (the picture over its captions) or on a wide page (the picture
// beside them). Its text's box hangs from under them.
void LayOutHowTo(bool wide) {
  constexpr float top = eng::kReferenceHeight / 2 - 160;  // under the top bar
  const char* subs[] = {"MenuTextHowToSub1", "MenuTextHowToSub2", "MenuTextHowToSub3"};
  float textTop = 0, textW = 0;
  if (wide) {
    constexpr float w = MenuManager::kWideHowToW - 100, picW = 700, picH = picW * 440 / 900;
    const float picY = top - 30 - picH / 2;
    Place(FirstTagged("HowToImage"), {-w / 2 + picW / 2, picY}, {picW, picH});
    for (int i = 0; i < 3; ++i)
      Place(FirstTagged(subs[i]), {-w / 2 + picW + 50 + (w - picW - 50) / 2, picY + 75 - i * 75.0f},
            {w - picW - 50, 64});
    textTop = top - 30 - picH - 30;
    textW = w;
  } else {
    Place(FirstTagged("HowToImage"), {0, top - 260}, {900, 440});
    for (int i = 0; i < 3; ++i) Place(FirstTagged(subs[i]), {-150, top - 520 - i * 52.0f}, {600, 52});
    textTop = top - 680;
    textW = 1000;
  }
  if (eng::GameObject* text = FirstTagged("MenuTextHowTo")) {
    const float h = textTop + eng::kReferenceHeight / 2;
    Place(text, {0, textTop - h / 2}, {textW, h});
    if (auto* hung = text->GetComponent<HungText>()) hung->top = textTop;
  }
}

}  // namespace

void MenuManager::FitToScreen() {
  auto* e = eng::Engine::Current();
  auto* rt = MenuPanel ? MenuPanel->GetComponent<eng::RectTransform>() : nullptr;
  if (!e || !rt) return;
  const float scale = std::max(1e-3f, e->CanvasScale());
  const float h = std::max(eng::kReferenceHeight, static_cast<float>(e->screenHeight()) / scale);
  rt->sizeDelta.y = h;
  const bool wide = WideHowTo();
  const float w = wide ? kWideHowToW : eng::kReferenceWidth;
  rt->sizeDelta.x = w;
  if (auto* brt = TopBar ? TopBar->GetComponent<eng::RectTransform>() : nullptr) brt->sizeDelta.x = w;
  if (auto* back = TopBar ? eng::FindChild(TopBar, "BackButton") : nullptr)
    Place(back, {-w / 2 + 80, 0}, back->GetComponent<eng::RectTransform>()->sizeDelta);
  if (HowTo) LayOutHowTo(wide);
  // The panels are laid out on the reference height from their top down.
  const float lift = (h - eng::kReferenceHeight) / 2;
  for (auto* p : {Root, MyScore, Language, Application, HowTo, BackColor, Extras, PlayDeal})
    if (auto* prt = p ? p->GetComponent<eng::RectTransform>() : nullptr) prt->anchoredPosition.y = lift;
  if (auto* brt = TopBar ? TopBar->GetComponent<eng::RectTransform>() : nullptr)
    brt->anchoredPosition.y = h / 2 - brt->sizeDelta.y / 2;
  // A closed panel stays off a window that grew wider.
  if (!shown_) {
    MenuPanel->transform.localPosition.x = std::min(MenuPanel->transform.localPosition.x, OffscreenX());
    rt->anchoredPosition.x = MenuPanel->transform.localPosition.x;
  }
  e->LayoutCanvases();
  // The how-to text is broken for the size it is drawn at.
  if (!MenuHistory.empty() && MenuHistory.back() == MenuAction::HowTo) LoadHowTo();
}

bool MenuManager::IsMenuOpen() const {
  return shown_ && !sliding_ && UIController::GetSceneDiv() == Define::UIScene::Menu;
}

void MenuManager::CloseAll() {
  // Only a settled menu closes (a slide on its way ends where it is going).
  if (!shown_ || sliding_) return;
  UIController::SetSceneDiv(Define::UIScene::None);
  if (OnRootClosing) OnRootClosing();
  while (!MenuHistory.empty()) {
    Show(PanelOf(MenuHistory.back()), false);
    MenuHistory.pop_back();
  }
  Show(Root, true);
  SetTextInput(false);
  caretBlink_.Stop();
  dailyWatch_.Stop();
  StartSequence(CloseRoot());
}

void MenuManager::OpenMenu(Menu* menu, std::function<void()> callBack) {
  UIController::SetSceneDiv(Define::UIScene::None);
  if (!menu) {
    StartSequence(OpenRoot(std::move(callBack)));
    return;
  }
  OpenPanel(menu, callBack);
}

eng::Sequence MenuManager::Slide(float fromX, float toX) {
  if (!MenuPanel) co_return;
  sliding_ = true;
  float t = 0;
  for (;;) {
    float k = Timing::kMenuSlide > 0 ? std::min(1.0f, t / Timing::kMenuSlide) : 1;
    float u = 1 - k;
    float x = fromX + (toX - fromX) * (1 - u * u * u);
    MenuPanel->transform.localPosition.x = x;
    if (auto* rt = MenuPanel->GetComponent<eng::RectTransform>()) rt->anchoredPosition.x = x;
    ShowScrim(x);
    if (k >= 1) break;
    co_await eng::NextFrame();
    t += eng::Time::deltaTime();
  }
  sliding_ = false;
}

void MenuManager::ShowScrim(float panelX) {
  auto* img = Scrim ? Scrim->GetComponent<eng::Image>() : nullptr;
  if (!img) return;
  const float off = OffscreenX();
  const float k = off < 0 ? std::clamp(1 - panelX / off, 0.0f, 1.0f) : 1;
  img->color.a = kScrimAlpha * k;
}

eng::Sequence MenuManager::OpenRoot(std::function<void()> callBack) {
  shown_ = true;
  rootMove_.emplace(60);
  Show(MenuCanvas, true);
  Show(Scrim, true);
  ShowScrim(OffscreenX());
  Show(Root, true);
  Show(TopBar, true);
  if (!IsInit) {
    LoadMenu();
    IsInit = true;
  }
  SetLocalize(tmpLang);
  PlaySE(Define::SoundEffect::MenuOpen);
  if (auto* e = eng::Engine::Current()) e->dragThreshold = kRootDrag;
  co_await Slide(OffscreenX(), 0);
  UIController::SetSceneDiv(Define::UIScene::Menu);
  if (callBack) callBack();
  if (auto* e = eng::Engine::Current()) e->UnloadUnusedAssets();
}

void MenuManager::OpenPanel(Menu* menu, const std::function<void()>& callBack) {
  const MenuAction action = menu->ActionDiv;
  auto done = [callBack] {
    if (callBack) callBack();
    UIController::SetSceneDiv(Define::UIScene::Menu);
  };
  eng::GameObject* panel = nullptr;
  switch (action) {
    case MenuAction::MyScore:
      LoadScore();
      break;
    case MenuAction::Achievements:
    case MenuAction::Leaderbord: {
      auto& show = action == MenuAction::Achievements ? ShowAchievements : ShowLearderbords;
      UIController::SetSceneDiv(Define::UIScene::Menu);
      if (show)
        show(callBack);
      else if (callBack)
        callBack();
      return;
    }
    case MenuAction::HowTo:
      break;
    case MenuAction::Extras:
      ShowDailyRecords();
      dailyWatch_.Stop();
      dailyWatch_ = StartSequence(WatchDailyDate());
      break;
    case MenuAction::Info:
      if (auto* t = FirstTagged("VerText"))
        if (auto* text = t->GetComponent<eng::Text>()) text->text = std::string("Ver ") + Define::AppVersion;
      if (auto* i = FirstTagged("IconImage"))
        if (auto* img = i->GetComponent<eng::Image>())
          img->sprite = eng::MakeSprite("kelbrinicon", {200, 200});
      break;
    case MenuAction::PlayDeal:
      DealCodeEntry.clear();
      DealKeysOnButton = false;
      if (DealCodeError) DealCodeError->text.clear();
      RestartCaret();
      SetTextInput(true);
      break;
    case MenuAction::Contact:
      Mail();
      done();
      return;
    case MenuAction::Review:
      Review();
      done();
      return;
    default:
      break;
  }
  panel = PanelOf(action);
  if (panel) {
    Show(panel, true);
    Show(Root, false);
    for (MenuAction open : MenuHistory) Show(PanelOf(open), false);
  }
  MenuHistory.push_back(action);
  if (action == MenuAction::HowTo) FitToScreen();  // lays the page out and fills it
  if (action == MenuAction::PlayDeal) {
    caretBlink_.Stop();
    caretBlink_ = StartSequence(BlinkCaret());
  }
  SetLocalize(tmpLang);
  done();
  if (auto* e = eng::Engine::Current()) e->UnloadUnusedAssets();
}

eng::GameObject* MenuManager::PanelOf(MenuAction action) const {
  switch (action) {
    case MenuAction::MyScore:
      return MyScore;
    case MenuAction::Language:
      return Language;
    case MenuAction::HowTo:
      return HowTo;
    case MenuAction::Info:
      return Application;
    case MenuAction::BackColor:
      return BackColor;
    case MenuAction::Extras:
      return Extras;
    case MenuAction::PlayDeal:
      return PlayDeal;
    default:
      return nullptr;
  }
}

eng::GameObject* MenuManager::ShownPanel() const {
  for (auto it = MenuHistory.rbegin(); it != MenuHistory.rend(); ++it)
    if (eng::GameObject* p = PanelOf(*it)) return p;
  return Root;
}

void MenuManager::CloseMenu() {
  // The back key reaches here on any screen: only an open, settled menu closes.
  if (!IsMenuOpen()) return;
  UIController::SetSceneDiv(Define::UIScene::None);
  if (MenuHistory.empty()) {
    if (OnRootClosing) OnRootClosing();
    StartSequence(CloseRoot());
    return;
  }
  MenuAction last = MenuHistory.back();
  MenuHistory.pop_back();
  if (last == MenuAction::Extras) dailyWatch_.Stop();
  // The pictures of the panel going away are let go.
  const char* picture = last == MenuAction::HowTo  ? "HowToImage"
                        : last == MenuAction::Info ? "IconImage"
                                                   : nullptr;
  if (auto* i = picture ? FirstTagged(picture) : nullptr)
    if (auto* img = i->GetComponent<eng::Image>()) img->sprite = {};
  if (last == MenuAction::PlayDeal) {
    SetTextInput(false);
    caretBlink_.Stop();
  }
  if (last == MenuAction::HowTo) FitToScreen();
  if (eng::GameObject* panel = PanelOf(last)) {
    Show(panel, false);
    eng::GameObject* below = MenuHistory.empty() ? nullptr : PanelOf(MenuHistory.back());
    Show(below ? below : Root, true);
  }
  SetLocalize(tmpLang);
  UIController::SetSceneDiv(Define::UIScene::Menu);
  if (auto* e = eng::Engine::Current()) e->UnloadUnusedAssets();
}

eng::Sequence MenuManager::CloseRoot() {
  PlaySE(Define::SoundEffect::MenuClose);
  co_await Slide(0, OffscreenX());
  Show(Root, false);
  Show(TopBar, false);
  Show(Scrim, false);
  shown_ = false;
  UIController::SetSceneDiv(Define::UIScene::Board);
  if (auto* e = eng::Engine::Current()) e->dragThreshold = kBoardDrag;
  rootMove_.reset();
  if (auto* e = eng::Engine::Current()) e->UnloadUnusedAssets();
}

void MenuManager::PlaySE(Define::SoundEffect se) {
  if (OnMemorySettingState && !OnMemorySettingState->IsPlaySoundEffect) return;
  if (auto* a = Player(SEManager, static_cast<int>(se))) a->PlayOneShot();
}

// ---- Settings ----

void MenuManager::LoadMenu() {
  if (!OnMemorySettingState) return;
  const SettingState& s = *OnMemorySettingState;
  if (BGMControl) BGMControl->SetIsOn(s.IsPlayBGM, true);
  if (SoundEffectControl) SoundEffectControl->SetIsOn(s.IsPlaySoundEffect, true);
  if (LayoutTypeControl) LayoutTypeControl->SetIsOn(s.LayoutType == Define::LayoutType::Bottom, true);
  if (OnlyWifiControl) OnlyWifiControl->SetIsOn(s.IsVideoAdLoadOnlyWifi, true);
  if (LeftHandedControl) LeftHandedControl->SetIsOn(s.RightLeftLayoutType == 1, true);
  const ExtraSettings& x = AppContext::Current().extras;
  if (FourColourControl) FourColourControl->SetIsOn(x.fourColour, true);
  if (WinnableNoticeControl) WinnableNoticeControl->SetIsOn(x.winnableNotice, true);
  if (WinnableOnlyControl) WinnableOnlyControl->SetIsOn(x.winnableOnly, true);
  if (SolverHintControl) SolverHintControl->SetIsOn(x.solverHint, true);
  if (TimeMovesControl) TimeMovesControl->SetIsOn(x.timeMoves, true);
  ShowCardChoices();
  SetLanguage(static_cast<int>(s.Language));
  SetBackColor(s.BackColor);
}

void MenuManager::Save() {
  if (IsInit) SaveSetting();
}

void MenuManager::SaveSetting() {
  if (!OnMemorySettingState) return;
  SettingState& s = *OnMemorySettingState;
  if (BGMControl) s.IsPlayBGM = BGMControl->isOn;
  if (SoundEffectControl) s.IsPlaySoundEffect = SoundEffectControl->isOn;
  if (LayoutTypeControl)
    s.LayoutType = LayoutTypeControl->isOn ? Define::LayoutType::Bottom : Define::LayoutType::Normal;
  if (OnlyWifiControl) s.IsVideoAdLoadOnlyWifi = OnlyWifiControl->isOn;
  if (LeftHandedControl) s.RightLeftLayoutType = LeftHandedControl->isOn ? 1 : 0;
  s.Language = Lang(tmpLang);
  s.BackColor = tmpBackCol;
  if (SaveSettingFile) SaveSettingFile(s);
}

void MenuManager::OnSettingToggleChange(MenuToggle* toggle, MenuAction action) {
  if (!toggle) return;
  toggle->ShowState();
  if (!IsInit) return;
  if (IsExtraAction(action))
    SaveExtras();
  else
    Save();
  switch (action) {
    case MenuAction::LayoutType:
      if (OnLayoutChanged) OnLayoutChanged();
      break;
    case MenuAction::LeftHanded:
      if (OnHandChanged) OnHandChanged();
      break;
    case MenuAction::FourColour:
      if (OnFourColourChanged) OnFourColourChanged();
      break;
    case MenuAction::BGM:
      if (toggle->isOn) {
        if (auto* a = Player(BGMManager, 0)) a->Play();
      } else {
        for (int i = 0; auto* a = Player(BGMManager, i); ++i) a->Stop();
      }
      break;
    default:
      break;
  }
}

void MenuManager::SaveExtras() {
  ExtraSettings& x = AppContext::Current().extras;
  if (FourColourControl) x.fourColour = FourColourControl->isOn;
  if (WinnableNoticeControl) x.winnableNotice = WinnableNoticeControl->isOn;
  if (WinnableOnlyControl) x.winnableOnly = WinnableOnlyControl->isOn;
  if (SolverHintControl) x.solverHint = SolverHintControl->isOn;
  if (TimeMovesControl) x.timeMoves = TimeMovesControl->isOn;
  if (SaveExtraFile) SaveExtraFile(x);
}

void MenuManager::NextCardChoice(MenuAction action) {
  if (!IsInit) return;
  ExtraSettings& x = AppContext::Current().extras;
  if (action == MenuAction::CardFaces)
    x.faceStyle = (x.faceStyle + 1) % ExtraSettings::kFaceStyles;
  else if (action == MenuAction::CardBack)
    x.cardBack = (x.cardBack + 1) % ExtraSettings::kCardBacks;
  else
    return;
  ShowCardChoices();
  SaveExtras();
  if (OnCardArtChanged) OnCardArtChanged();
}

void MenuManager::ShowCardChoices() {
  const ExtraSettings& x = AppContext::Current().extras;
  const Define::Language l = Lang(tmpLang);
  const std::pair<eng::Text*, std::string> rows[] = {
      {CardFacesValue, "P_FACE_" + std::to_string(x.faceStyle)},
      {CardBackValue, "P_BACK_" + std::to_string(x.cardBack)}};
  for (const auto& [text, key] : rows) {
    if (!text) continue;
    text->text = Messages::GetLoacalizeMessage(l, key);
    text->face = Messages::GetLoacalizeFont(l);
    text->fontSize = MenuTextSize(Messages::MediumFontSize(l));
  }
  ShowDailyRecords();
}

void MenuManager::ShowDailyRecords() {
  if (!DailyDealValue) return;
  const Define::Language l = Lang(tmpLang);
  dailyShown_ = Today();
  const rules::DailyShown d =
      rules::ShowDaily(DailyFile::Load(AppContext::Current().saves.filePath).records, dailyShown_);
  DailyDealValue->text =
      ui::FillArgs(Messages::GetLoacalizeMessage(l, "P_DAILY_STATS"),
                   {std::to_string(d.best), std::to_string(d.streak), std::to_string(d.days)});
  DailyDealValue->face = Messages::GetLoacalizeFont(l);
  Messages::FittedLabel fit = FitLabel(DailyDealValue->text, DailyDealValue->face, DailyDealValue->gameObject,
                                       MenuTextSize(Messages::MediumFontSize(l)));
  DailyDealValue->text = std::move(fit.text);
  DailyDealValue->fontSize = fit.size;
}

rules::CivilDate MenuManager::Today() const {
  const rules::LocalTime t = LocalNow ? LocalNow() : rules::LocalNow();
  return {t.year, t.month, t.day};
}

eng::Sequence MenuManager::WatchDailyDate() {
  for (;;) {
    const rules::LocalTime now = LocalNow ? LocalNow() : rules::LocalNow();
    const long long toMidnight = 24 * 3600 - (now.hour * 3600 + now.minute * 60 + now.second);
    co_await eng::Seconds(static_cast<double>(std::clamp(toMidnight, 1LL, 60LL)) + 0.05);
    if (!(Today() == dailyShown_)) ShowDailyRecords();
  }
}

void MenuManager::PlayDaily() {
  if (!IsInit || !OnPlayDaily) return;
  OnPlayDaily(rules::FormatDailyDate(Today()), [this] { CloseAll(); });
}

// ---- The deal code's entry ----

bool MenuManager::IsDealEntryOpen() const {
  return !MenuHistory.empty() && MenuHistory.back() == MenuAction::PlayDeal;
}

void MenuManager::SetTextInput(bool on) {
  if (auto* e = eng::Engine::Current()) e->platform()->SetTextInput(on);
}

void MenuManager::ClearDealError() {
  if (DealCodeError) DealCodeError->text.clear();
}

void MenuManager::TypeDealCode(const std::string& utf8) {
  // The player is mending the code: the last verdict on it no longer holds.
  if (!utf8.empty()) ClearDealError();
  for (unsigned char c : utf8) {
    if (DealCodeEntry.size() >= kMaxDealCodeEntry) break;
    if (std::isalnum(c) && c < 128)
      DealCodeEntry += static_cast<char>(std::toupper(c));
    else if (c == '-' || c == ' ')
      DealCodeEntry += static_cast<char>(c);
  }
  RestartCaret();
}

void MenuManager::EraseDealCode() {
  ClearDealError();
  if (!DealCodeEntry.empty()) DealCodeEntry.pop_back();
  RestartCaret();
}

void MenuManager::PasteDealCode() {
  auto* e = eng::Engine::Current();
  if (!e) return;
  // A pasted code often comes with the line around it: only its first line, trimmed, is taken.
  std::string text = e->platform()->GetClipboard();
  text = text.substr(0, std::min(text.find_first_of("\r\n"), size_t{256}));
  TypeDealCode(text);
}

bool MenuManager::ConfirmDealCode() {
  const Define::Language l = Lang(tmpLang);
  std::optional<uint64_t> seed = rules::DecodeDealCode(DealCodeEntry);
  if (DealCodeError) DealCodeError->text = seed ? "" : Messages::GetLoacalizeMessage(l, kDealErrorKey);
  if (!seed) {
    PlaySE(Define::SoundEffect::Cancel);
    return false;
  }
  if (OnPlayDeal) OnPlayDeal(*seed, [this] { CloseAll(); });
  return true;
}

bool MenuManager::CaretShown() const {
  const double k = std::floor((eng::Time::time() - caretSince_) / Timing::kCaretBlink + 1e-6);
  return std::fmod(k, 2.0) == 0;
}

void MenuManager::ShowDealEntry() {
  if (!DealCodeField) return;
  DealCodeField->text = DealCodeEntry + (CaretShown() ? "|" : "");
  // A long entry gets smaller letters so that it stays in its box: measured with the caret, so the size
  // holds while it blinks, and with room for a line of W, which the estimate takes as an average capital.
  auto* rt = DealCodeField->gameObject->GetComponent<eng::RectTransform>();
  const float room = (rt ? rt->sizeDelta.x : 640) / 1.5f;
  int size = kDealFieldFontSize;
  while (size > 16 && Messages::TextWidth(DealCodeEntry + "|", size) > room) size -= 2;
  DealCodeField->fontSize = size;
}

void MenuManager::RestartCaret() {
  caretSince_ = eng::Time::time();
  ShowDealEntry();
}

eng::Sequence MenuManager::BlinkCaret() {
  // Wakes at each turn of the caret while the panel shows (the field is left aligned, so the code
  // does not move when the caret goes).
  while (IsDealEntryOpen()) {
    ShowDealEntry();
    const double t = eng::Time::time() - caretSince_;
    const double next = (std::floor(t / Timing::kCaretBlink + 1e-6) + 1) * Timing::kCaretBlink - t;
    co_await eng::Seconds(std::max(next, 0.01));
  }
}

void MenuManager::ShowDealCodeInfo() {
  if (!DealCodeInfo) return;
  std::optional<uint64_t> seed = CurrentDealSeed ? CurrentDealSeed() : std::nullopt;
  DealCodeInfo->text =
      seed ? Messages::GetLoacalizeMessage(Lang(tmpLang), kDealCodeKey) + ": " + rules::EncodeDealCode(*seed)
           : "";
}

void MenuManager::Update() {
  if (!IsDealEntryOpen() || UIController::GetSceneDiv() != Define::UIScene::Menu) return;
  if (UIController::ActionDiv() != Define::GUIAction::None) return;
  if (NativeDialog* d = NativeDialog::Instance(); d && d->IsOpen()) return;
  auto* e = eng::Engine::Current();
  if (!e) return;
  std::string typed = e->textInput();
  // A Space that presses the focused button types nothing.
  if (DealKeysOnButton) std::erase(typed, ' ');
  if (!typed.empty()) TypeDealCode(typed);
  for (int key : e->keysPressed()) {
    if (key == eng::kKeyBackspace)
      EraseDealCode();
    else if (key == eng::kKeyPaste)
      PasteDealCode();
    else if (key == eng::kKeyEnter && !DealKeysOnButton && ConfirmDealCode())
      break;
  }
}

void MenuManager::SetLanguage(int lang) {
  if (lang < 0 || lang >= static_cast<int>(LanguageImages.size())) return;
  for (auto* m : LanguageImages) Show(m, false);
  Show(LanguageImages[static_cast<size_t>(lang)], true);
  tmpLang = lang;
  SetLocalize(lang);
}

void MenuManager::SetBackColor(int col) {
  if (col < 0 || col >= static_cast<int>(BackColorImages.size())) return;
  for (auto* m : BackColorImages) {
    Show(m, false);
    eng::GameObject* swatch = m && m->transform.parent() ? m->transform.parent()->gameObject() : nullptr;
    auto* item = swatch ? swatch->GetComponent<BackColorItem>() : nullptr;
    if (auto* img = swatch ? swatch->GetComponent<eng::Image>() : nullptr; img && item) {
      Define::RGB c = Define::GetBackColor(item->Div);
      img->color = {c.r, c.g, c.b, 1};
    }
  }
  Show(BackColorImages[static_cast<size_t>(col)], true);
  bool changed = tmpBackCol != col;
  tmpBackCol = col;
  if (changed && IsInit && OnBackColorChanged) OnBackColorChanged(col);
}

// ---- Texts ----

std::string MenuManager::GetMenuTitle(int lang, MenuAction div) {
  const char* key = nullptr;
  switch (div) {
    case MenuAction::MyScore:
      key = "M_002";
      break;
    case MenuAction::Language:
      key = "M_008";
      break;
    case MenuAction::HowTo:
      key = "M_010";
      break;
    case MenuAction::Info:
      key = "M_012";
      break;
    case MenuAction::BackColor:
      key = "M_029";
      break;
    case MenuAction::Extras:
      key = "P_001";
      break;
    case MenuAction::PlayDeal:
      key = "P_007";
      break;
    default:
      return "";
  }
  return Messages::GetLoacalizeMessage(Lang(lang), key);
}

void MenuManager::SetLocalize(int lang) {
  const Define::Language l = Lang(lang);
  const eng::FontFace face = Messages::GetLoacalizeFont(l);
  ui::SetCaptionLanguage(l);  // the board, the result screen and the rest follow at once
  for (eng::GameObject* go : AllTagged("MenuText")) {
    auto* text = go->GetComponent<eng::Text>();
    if (!text) continue;
    Menu* menu = MenuAbove(go);
    const TextRule* rule = RuleFor(menu ? menu->MenuDiv : MenuDiv::None);
    text->text = rule ? Messages::GetLoacalizeMessage(l, rule->key) : "";
    // Section headers read in capitals in every language (the tables leave a few in normal case).
    if (rule && rule->regular) text->text = ui::UpperCase(text->text);
    text->face = face;
    if (rule) {
      Messages::FittedLabel fit =
          FitLabel(text->text, face, go,
                   MenuTextSize(rule->regular ? Messages::RegularFontSize(l) : Messages::MediumFontSize(l)));
      text->text = std::move(fit.text);
      text->fontSize = fit.size;
    }
  }
  // The deal code's panel: its prompt and button follow the language; the code itself is Latin.
  for (auto [tag, key] :
       {std::pair{"MenuTextDealPrompt", kDealPromptKey}, std::pair{"MenuTextDealPlay", kDealPlayKey},
        std::pair{"MenuTextDealPaste", kDealPasteKey}})
    for (eng::GameObject* go : AllTagged(tag))
      if (auto* text = go->GetComponent<eng::Text>()) {
        // Fitted to its box like the rows' labels ("Einfügen" on the paste button).
        Messages::FittedLabel fit = FitLabel(Messages::GetLoacalizeMessage(l, key), face, go,
                                             MenuTextSize(Messages::RegularFontSize(l)));
        text->text = std::move(fit.text);
        text->face = face;
        text->fontSize = fit.size;
      }
  ShowCardChoices();
  if (DealCodeError) {
    if (!DealCodeError->text.empty()) DealCodeError->text = Messages::GetLoacalizeMessage(l, kDealErrorKey);
    DealCodeError->face = face;
    DealCodeError->fontSize = MenuTextSize(Messages::MediumFontSize(l));
  }
  if (DealCodeInfo) {
    DealCodeInfo->face = face;
    ShowDealCodeInfo();
  }
  if (MenuTitle) {
    MenuTitle->text = GetMenuTitle(lang, MenuHistory.empty() ? MenuAction::None : MenuHistory.back());
    MenuTitle->face = face;
    MenuTitle->fontSize = MenuTextSize(Messages::TitleFontSize(l));
  }
}

std::optional<std::string> MenuManager::ScoreText(const ScoreState& s, MenuDiv div) {
  auto total = [&s](int GameScore::*field) { return std::to_string(s.Total ? (*s.Total).*field : 0); };
  switch (div) {
    case MenuDiv::Score_BestScore:
      return std::to_string(s.ScoreTops.empty() ? 0 : s.ScoreTops.front().Score);
    case MenuDiv::Score_BestCombo:
      return std::to_string(s.MaxCombosTops.empty() ? 0 : s.MaxCombosTops.front().MaxCombos);
    case MenuDiv::Score_BestPyramids:
      return std::to_string(s.PyramidsTops.empty() ? 0 : s.PyramidsTops.front().Pyramids);
    case MenuDiv::Score_TotalGame:
      return std::to_string(s.GameCount);
    case MenuDiv::Score_TotalScore:
      return total(&GameScore::Score);
    case MenuDiv::Score_TotalCombo:
      return total(&GameScore::Combos);
    case MenuDiv::Score_TotalPyramids:
      return total(&GameScore::Pyramids);
    case MenuDiv::Score_TotalContinue:
      return total(&GameScore::Continues);
    case MenuDiv::Score_TotalDraw:
      return total(&GameScore::DrawCount);
    case MenuDiv::Score_TotalHint:
      return total(&GameScore::Hints);
    case MenuDiv::Score_TotalUndo:
      return total(&GameScore::Undos);
    default:
      return std::nullopt;
  }
}

void MenuManager::LoadScore() {
  std::shared_ptr<ScoreState> score;
  if (LoadScoreFile) LoadScoreFile(score);
  if (!score) score = std::make_shared<ScoreState>(true);
  for (eng::GameObject* go : AllTagged("MenuTextScore")) {
    auto* text = go->GetComponent<eng::Text>();
    Menu* menu = MenuAbove(go);
    if (!text || !menu) continue;
    if (auto v = ScoreText(*score, menu->MenuDiv)) text->text = *v;
  }
}

void MenuManager::LoadHowTo() {
  const Define::Language l =
      OnMemorySettingState ? OnMemorySettingState->Language : Define::Language::English;
  if (auto* i = FirstTagged("HowToImage"))
    if (auto* img = i->GetComponent<eng::Image>()) {
      auto* rt = i->GetComponent<eng::RectTransform>();
      img->sprite = eng::MakeSprite("HowTo", rt ? rt->sizeDelta : eng::Vec2{900, 440});
    }
  std::string s1, s2, s3;
  std::string main = Messages::GetHowToText(l, s1, s2, s3);
  const std::pair<const char*, const std::string*> texts[] = {{"MenuTextHowTo", &main},
                                                              {"MenuTextHowToSub1", &s1},
                                                              {"MenuTextHowToSub2", &s2},
                                                              {"MenuTextHowToSub3", &s3}};
  for (auto& [tag, str] : texts)
    for (eng::GameObject* go : AllTagged(tag))
      if (auto* t = go->GetComponent<eng::Text>()) {
        t->face = Messages::GetLoacalizeFont(l);
        t->fontSize = static_cast<int>(
            Messages::HowToFontSize(l) * kHowToTextScale * (WideHowTo() ? kWideHowToTextScale : 1.0f) + 0.5f);
        auto* rt = go->GetComponent<eng::RectTransform>();
        t->text =
            rt ? Messages::WrapToWidth(*str, DrawnWidth(rt->sizeDelta.x, t->fontSize), t->fontSize) : *str;
        if (rt && str == &main) HangFromTop(go, rt);
      }
}

// ---- Leaving the game ----

std::string MenuManager::EscapeDataString(const std::string& s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string MenuManager::MailURI(const std::string& address, const std::string& product,
                                 const std::string& version, const std::string& language,
                                 const std::string& device, const std::string& os) {
  std::string body = "\n\n\n\n ---- Environment Info ----\n";
  body += "App      : " + product + "\n";
  body += "Ver      : " + version + "\n";
  body += "Language : " + language + "\n";
  body += "Device   : " + device + "\n";
  body += "OS       : " + os + "\n";
  return "mailto:" + address + "?subject=" + EscapeDataString(product) + "&body=" + EscapeDataString(body);
}

namespace {

// Opens `url`; when nothing takes it, `shown` goes to the clipboard and a notice of `key` shows it.
void OpenOrShow(const std::string& url, const std::string& shown, const char* key) {
  auto* e = eng::Engine::Current();
  if (!e || !e->platform()) return;
  if (e->platform()->OpenURL(url)) return;
  e->platform()->SetClipboard(shown);
  ui::ShowNotice(key, shown);
}

}  // namespace

void MenuManager::Mail() {
  auto* e = eng::Engine::Current();
  if (!e || !e->platform()) return;
  eng::Platform* p = e->platform();
  OpenOrShow(MailURI(Define::SupportMail, Define::ProductName, Define::AppVersion, p->SystemLanguage(),
                     p->DeviceName(), p->OperatingSystem()),
             Define::SupportMail, "D_MAIL_FAILED");
}

std::string MenuManager::ReviewURL() {
  return AndroidUtil::Bridge() ? Define::StoreURLAndroid : Define::ProjectURL;
}

void MenuManager::Review() {
  const std::string url = ReviewURL();
  OpenOrShow(url, url, "D_LINK_FAILED");
}
