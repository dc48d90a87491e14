// Board scene content.
#include "scenes/board_scene.h"

#include <cmath>

#include "art/art.h"
#include "art/sounds.h"
#include "audio/game_audio.h"
#include "common/contrast.h"
#include "common/timing.h"
#include "game/key_focus.h"
#include "game/multi_touch_manager.h"
#include "game/play_clock.h"
#include "game/pyramid_manager.h"
#include "game/winnable_badge.h"
#include "persistence/save_keeper.h"
#include "persistence/save_manager.h"
#include "rules/board_geometry.h"
#include "scenes/effects.h"
#include "scenes/menu_scene.h"
#include "scenes/title_scene.h"
#include "scoring/result_flow.h"
#include "services/ad_manager.h"
#include "services/app_context.h"
#include "services/social_wrap.h"
#include "ui/board_tips.h"
#include "ui/captions.h"
#include "ui/dialog_view.h"
#include "ui/menu_manager.h"
#include "ui/result_view.h"
#include "ui/ripple.h"
#include "ui/ui_builder.h"
#include "ui/ui_controller.h"

using eng::GameObject;
using eng::Scene;
using eng::Vec2;

namespace scenes {

float MovingCurve(float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  float u = 1 - t;
  return 1 - u * u * u;  // ease-out cubic
}

namespace {

constexpr int kSelectLineOrder = 5000;
constexpr eng::Color kBarColor{0, 0, 0, 0.28f};
constexpr eng::Color kBarEdge{1, 1, 1, 0.16f};
constexpr Vec2 kStockCounterSize{104, 60};  // canvas units

GameObject* SpritePart(Scene& s, GameObject* parent, const char* name, const char* sprite, bool active) {
  GameObject* go = s.Create(name, &parent->transform);
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::MakeSprite(sprite, {0.75f, 1.06f});
  go->SetActive(active);
  return go;
}

eng::Template CardTemplate() {
  return {"card", [](Scene& s, eng::Transform* parent) {
            GameObject* go = s.Create("card", parent);
            go->AddComponent<eng::SpriteRenderer>();  // body: carries the drawing order
            SpritePart(s, go, "CardShadow", "CardShadow", true);
            SpritePart(s, go, "CardImage", "", true);
            SpritePart(s, go, "CardBackImage", "CardBack", false);
            // The selection outline is drawn above every board card.
            SpritePart(s, go, "CardSelectLine", "CardSelectLine", false)
                ->GetComponent<eng::SpriteRenderer>()
                ->sortingOrder = kSelectLineOrder;
            SpritePart(s, go, "CardLine", "CardLine", false);
            go->AddComponent<eng::BoxCollider2D>();
            auto* rb = go->AddComponent<eng::Rigidbody2D>();
            rb->gravityScale = 0;
            go->AddComponent<eng::Animator>();
            go->AddComponent<eng::Rendered>();
            go->AddComponent<Card>();
            return go;
          }};
}

eng::Template DummyTemplate() {
  return {"DummyCard", [](Scene& s, eng::Transform* parent) {
            GameObject* go = s.Create("DummyCard", parent);
            SpritePart(s, go, "CardImage", "DummyCard", true);
            return go;
          }};
}

// A plate's own ripple host.
void ButtonRipple(GameObject* plate) {
  auto* r = plate->AddComponent<UIRipple>();
  r->Speed = Timing::kRippleSpeed;
  r->StartColor = r->EndColor = ui::kButtonRippleColor;
}

// A bar's ripple host, its ripples sized for a bar as wide as the reference screen (the bar itself is
// far wider than any window).
void BarRipple(GameObject* bar, float height) {
  auto* r = bar->AddComponent<UIRipple>();
  r->Speed = Timing::kRippleSpeed;
  r->AutomaticMaxSize = false;
  r->MaxSize = UIRipple::InterfaceMaxSize({eng::kReferenceWidth, height}, {1, 1, 1});
  r->StartColor = r->EndColor = ui::kBarRippleColor;
}

GameObject* BoardButton(Scene& s, GameObject* parent, const char* name, const char* tag, const char* icon,
                        const char* key) {
  GameObject* b = ui::Element(s, parent, name, {0.5f, 0.5f}, {0, 0}, {250, 124});
  b->tag = tag;
  b->AddComponent<eng::Button>();
  b->GetComponent<eng::RectTransform>()->autoLayout = false;
  ButtonRipple(ui::ImageElement(s, b, "ButtonWaku", "ButtonWaku", {0, 0}, {250, 124}));
  auto* line = ui::ImageElement(s, b, "ButtonLine", "ButtonLine", {0, 0},
                                {250 * art::kHaloScale, 124 * art::kHaloScale});
  line->GetComponent<eng::Image>()->raycastTarget = false;
  line->SetActive(false);
  auto* ic = ui::ImageElement(s, b, "Icon", icon, {-70, 0}, {64, 64});
  ic->GetComponent<eng::Image>()->color = eng::Color::RGB(0x00695C);
  ic->GetComponent<eng::Image>()->raycastTarget = false;
  ui::Localize(ui::TextElement(s, b, "Label", "", {26, 0}, {150, 80}, 46, eng::Color::RGB(0x00695C)), key);
  return b;
}

// The bottom bar's five buttons share its middle 1080 units.
constexpr float kBarButtonWidth = 216;

GameObject* BarButton(Scene& s, GameObject* bar, const char* name, const char* icon, const char* key,
                      float x) {
  GameObject* b = ui::Element(s, bar, name, {0.5f, 0.5f}, {x, 0}, {kBarButtonWidth, 180});
  b->AddComponent<eng::Button>();
  auto* hit = ui::ImageElement(s, b, "ButtonWaku", "", {0, 0}, {kBarButtonWidth, 180});
  hit->GetComponent<eng::Image>()->color = {1, 1, 1, 0};  // invisible hit area
  auto* ic = ui::ImageElement(s, b, "Icon", icon, {0, 22}, {84, 84});
  ic->GetComponent<eng::Image>()->raycastTarget = false;
  // A long label takes two lines, between the icon and the bar's foot.
  GameObject* label =
      ui::TextElement(s, b, "Label", "", {0, -52}, {kBarButtonWidth, 50}, 32, {1, 1, 1, 0.92f});
  ui::Localize(label, key);
  ui::AllowTwoLines(label);
  return b;
}

// The board's texts and icons on the table (the bars' and the counters') take the ink that reads on the
// table's colour: white on the darker ones, dark on the light ones. Follows the camera's background.
class TableInk : public eng::Behaviour {
 public:
  eng::Camera* camera = nullptr;
  std::vector<eng::Graphic*> inked;
  void Update() override {
    if (!camera) return;
    const eng::Color bg = camera->backgroundColor;
    if (applied_ && bg.r == last_.r && bg.g == last_.g && bg.b == last_.b) return;
    applied_ = true;
    last_ = bg;
    const Define::RGB ink = contrast::BoardInk({bg.r, bg.g, bg.b});
    for (eng::Graphic* g : inked) g->color = {ink.r, ink.g, ink.b, g->color.a};
  }

 private:
  bool applied_ = false;
  eng::Color last_;
};

}  // namespace

PyramidManager* BuildBoardScene(eng::Engine& e) {
  Scene& s = e.scene();
  GameObject* cam = s.Create("Main Camera");
  cam->transform.localPosition = {0, 0, -10};
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 5;
  auto bg = Define::GetBackColor(0);
  camera->backgroundColor = {bg.r, bg.g, bg.b, 1};
  e.mainCamera = camera;
  camera->pixelWidth = e.screenWidth();
  camera->pixelHeight = e.screenHeight();

  // Players in Define::BGM and Define::SoundEffect order, each with its clip (art/sounds.h).
  GameObject* bgm = s.Create("BGMManager");
  for (const char* clip : {"BGM_Bord", "BGM_Result"}) {
    auto* a = bgm->AddComponent<eng::AudioSource>();
    a->clip = clip;
    a->loop = true;
  }
  GameObject* se = s.Create("SEManager");
  for (int i = 0; i < Define::SoundEffectCount; ++i)
    se->AddComponent<eng::AudioSource>()->clip = art::SoundNames()[static_cast<size_t>(i)];

  GameObject* mark = s.Create("UnderDeckMark");
  auto* msr = mark->AddComponent<eng::SpriteRenderer>();
  msr->sprite =
      eng::MakeSprite("DeckRefresh_w", {0.42f, 0.42f});  // sized to the cards when they are laid out
  msr->sortingOrder = -1000;

  // UI. The captions' language comes first: every caption made below reads it.
  auto* captions = s.Create("Captions")->AddComponent<ui::CaptionBook>();
  GameObject* canvas = s.Create("UICanvas");
  canvas->AddComponent<eng::Canvas>();
  canvas->AddComponent<eng::RectTransform>();

  // Wide enough for a window ten times wider than tall.
  constexpr float kBarWidth = 20000;
  // Bars are plain translucent fills with a faint edge line facing the board: cheap to draw every frame.
  GameObject* top = ui::ImageElement(s, canvas, "TopBar", "", {0, -80}, {kBarWidth, 160});
  top->GetComponent<eng::RectTransform>()->anchor = {0.5f, 1};
  top->GetComponent<eng::Image>()->color = kBarColor;
  ui::ImageElement(s, top, "Edge", "", {0, -79.5f}, {kBarWidth, 1.5f})->GetComponent<eng::Image>()->color =
      kBarEdge;
  BarRipple(top, 160);
  {
    GameObject* menu = ui::Element(s, top, "MenuButton", {0.5f, 0.5f}, {-460, 0}, {130, 130});
    menu->AddComponent<eng::Button>();
    auto* ic = ui::ImageElement(s, menu, "ButtonWaku", "Menu_w", {0, 0}, {84, 84});
    (void)ic;
    ui::Localize(ui::TextElement(s, top, "ScoreLabel", "", {-150, 38}, {300, 40}, 28, {1, 1, 1, 0.92f}),
                 "C_SCORE", true);
    ui::TextElement(s, top, "ScoreText", "0", {-150, -18}, {300, 70}, 60, {1, 1, 1, 1})->tag = "ScoreText";
    ui::Localize(ui::TextElement(s, top, "PyramidsLabel", "", {140, 38}, {260, 40}, 28, {1, 1, 1, 0.92f}),
                 "M_022", true);
    ui::TextElement(s, top, "PyramidsText", "0", {140, -18}, {260, 70}, 60, {1, 1, 1, 1})->tag =
        "PyramidsText";
    // The moves and the time under the score, while the game options show them (game/play_clock.h).
    GameObject* movesTime =
        ui::TextElement(s, top, "MovesTimeText", "", {-150, -57}, {340, 38}, 30, {1, 1, 1, 0.92f});
    ui::Localize(movesTime, "C_MOVES_TIME", false, {"0", PlayClock::FormatTime(0)});
    movesTime->SetActive(false);
    auto* coin = ui::ImageElement(s, top, "CoinIcon", "Coin", {305, 0}, {64, 64});
    coin->GetComponent<eng::Image>()->raycastTarget = false;
    auto* ct = ui::TextElement(s, top, "CoinText", "0", {382, 0}, {100, 70}, 48, {1, 1, 1, 1});
    ct->tag = "CoinText";
    // The coin button: a video offer (ButtonIcon1) or, once a day, the bonus (ButtonIcon2 on red).
    GameObject* cb = ui::Element(s, top, "CoinButton", {0.5f, 0.5f}, {476, 0}, {100, 100});
    cb->tag = "CoinButton";
    cb->AddComponent<eng::Button>();
    ButtonRipple(ui::ImageElement(s, cb, "ButtonWaku", "ButtonWaku", {0, 0}, {96, 96}));
    auto* i1 = ui::ImageElement(s, cb, "ButtonIcon1", "Video_w", {0, 0}, {64, 64});
    i1->GetComponent<eng::Image>()->color = eng::Color::RGB(0x00695C);
    i1->GetComponent<eng::Image>()->raycastTarget = false;
    auto* i2 = ui::ImageElement(s, cb, "ButtonIcon2", "Gift_w", {0, 0}, {64, 64});
    i2->GetComponent<eng::Image>()->raycastTarget = false;
    i2->SetActive(false);
  }

  GameObject* bottom = ui::ImageElement(s, canvas, "BottomBar", "", {0, 95}, {kBarWidth, 190});
  bottom->GetComponent<eng::RectTransform>()->anchor = {0.5f, 0};
  bottom->GetComponent<eng::Image>()->color = kBarColor;
  ui::ImageElement(s, bottom, "Edge", "", {0, 94.5f}, {kBarWidth, 1.5f})->GetComponent<eng::Image>()->color =
      kBarEdge;
  BarRipple(bottom, 190);
  BarButton(s, bottom, "UndoButton", "Undo_w", "C_UNDO", -2 * kBarButtonWidth);
  BarButton(s, bottom, "AllUndoButton", "AllUndo_w", "C_UNDO_ALL", -kBarButtonWidth);
  BarButton(s, bottom, "RedoButton", "Redo_w", "C_REDO", 0);
  BarButton(s, bottom, "HintButton", "Hint_w", "C_HINT", kBarButtonWidth);
  BarButton(s, bottom, "NewGameButton", "NewGame_w", "C_NEW_GAME", 2 * kBarButtonWidth);

  GameObject* draw = BoardButton(s, canvas, "DrawButton", "DrawButton", "Draw_w", "C_DRAW");
  GameObject* deal = BoardButton(s, canvas, "DealButton", "DealButton", "Deal_w", "C_DEAL");
  GameObject* end = BoardButton(s, canvas, "EndButton", "EndButton", "End_w", "C_END");
  deal->SetActive(false);
  end->SetActive(false);

  for (auto [name, tag, icon] : {std::tuple{"DrawsCounter", "DrawsText", "DeckRefresh_w"},
                                 std::tuple{"DeelRefreshCounter", "DeelRefreshText", "DeelRefresh_w"}}) {
    GameObject* holder = ui::Element(s, canvas, name, {0.5f, 0.5f}, {0, 0}, {220, 56});
    holder->GetComponent<eng::RectTransform>()->autoLayout = false;
    // A dark plate as the bars have, so that the ink reads on every table colour.
    auto* plate = ui::ImageElement(s, holder, "Plate", "Pill", {0, 0}, {220, 56});
    plate->GetComponent<eng::Image>()->color = {0, 0, 0, contrast::kPlateAlpha};
    plate->GetComponent<eng::Image>()->raycastTarget = false;
    auto* ic = ui::ImageElement(s, holder, "Icon", icon, {-62, 0}, {44, 44});
    ic->GetComponent<eng::Image>()->raycastTarget = false;
    ui::TextElement(s, holder, tag, "2 / 2", {22, 0}, {130, 56}, 38, {1, 1, 1, 0.95f})->tag = tag;
  }

  // The "still winnable?" badge, centred under the stock counters; hidden until the notice is on.
  GameObject* badge = ui::Element(s, canvas, "WinnableBadge", {0.5f, 0.5f}, {0, 0}, {300, 56});
  badge->GetComponent<eng::RectTransform>()->autoLayout = false;
  auto* badgeView = badge->AddComponent<WinnableBadge>();
  {
    GameObject* plate = ui::ImageElement(s, badge, "BadgePlate", "BadgePlate", {0, 0}, {300, 56});
    plate->GetComponent<eng::Image>()->raycastTarget = false;
    auto* ic = ui::ImageElement(s, plate, "BadgeIcon", "Winnable_w", {-113, 0}, {38, 38});
    ic->GetComponent<eng::Image>()->raycastTarget = false;
    auto* label = ui::TextElement(s, plate, "BadgeLabel", "", {18, 0}, {216, 50}, 28, {1, 1, 1, 0.92f});
    auto* dots = ui::ImageElement(s, badge, "ThinkingDots", "ThinkingDots", {0, 0}, {66, 18});
    dots->GetComponent<eng::Image>()->raycastTarget = false;
    plate->SetActive(false);
    dots->SetActive(false);
    badgeView->plate = plate;
    badgeView->icon = ic;
    badgeView->label = label;
    badgeView->dots = dots;
  }
  // The cards left in the stock, on its outer side (placed with the other controls).
  {
    GameObject* holder = ui::Element(s, canvas, "StockCounter", {0.5f, 0.5f}, {0, 0}, kStockCounterSize);
    holder->GetComponent<eng::RectTransform>()->autoLayout = false;
    auto* plate = ui::ImageElement(s, holder, "Plate", "Pill", {0, 0}, kStockCounterSize);
    plate->GetComponent<eng::Image>()->color = {0, 0, 0, 0.3f};
    plate->GetComponent<eng::Image>()->raycastTarget = false;
    ui::TextElement(s, holder, "StockCountText", "", {0, 0}, kStockCounterSize, 38, {1, 1, 1, 0.95f})->tag =
        "StockCountText";
  }

  ui::DialogView* dialog = ui::BuildDialog(s);

  // Managers.
  GameObject* uic = s.Create("UIController");
  uic->AddComponent<UIController>();
  s.Create("MultiTouchManager")->AddComponent<MultiTouchManager>();
  GameObject* mm = s.Create("MenuManager");
  auto* menuManager = mm->AddComponent<MenuManager>();
  s.Create("Social")->AddComponent<SocialWrap>();
  s.Create("AdManager")->AddComponent<AdManager>();
  // The ad manager reads the Wi-Fi-only setting from whichever menu manager the running scene has.
  AdManager::MenuSettings() = []() -> const SettingState* {
    eng::Engine* engine = eng::Engine::Current();
    eng::GameObject* go = engine ? engine->scene().Find("MenuManager") : nullptr;
    auto* m = go ? go->GetComponent<MenuManager>() : nullptr;
    return m ? m->OnMemorySettingState.get() : nullptr;
  };
  BuildMenu(s, nullptr, menuManager);
  menuManager->SaveSettingFile = [](const SettingState& st) {
    return SaveManager::Save(st, Define::SaveDiv::Setting);
  };
  menuManager->LoadScoreFile = [](std::shared_ptr<ScoreState>& sc) {
    return SaveManager::Load(sc, Define::SaveDiv::Score);
  };
  menuManager->ShowAchievements = [](std::function<void()> cb) {
    SocialWrap::ShowAchievements(std::move(cb));
  };
  menuManager->ShowLearderbords = [](std::function<void()> cb) {
    SocialWrap::ShowLearderbords(std::move(cb));
  };
  menuManager->SaveExtraFile = [](const ExtraSettings& x) { return x.Save(SaveManager::FilePath()); };
  // Every picture with card faces in it is drawn again in the chosen colours.
  menuManager->OnFourColourChanged = [&e] {
    art::SetFourColourSuits(AppContext::Current().extras.fourColour);
    e.ReloadPictures([](const std::string&) { return true; });
  };
  menuManager->OnCardArtChanged = [&e] {
    const ExtraSettings& x = AppContext::Current().extras;
    art::SetFaceStyle(x.faceStyle);
    art::SetCardBack(x.cardBack);
    e.ReloadPictures([](const std::string&) { return true; });
  };
  {
    auto* ink = canvas->AddComponent<TableInk>();
    ink->camera = camera;
    for (const char* path :
         {"TopBar/ScoreLabel", "TopBar/ScoreText", "TopBar/PyramidsLabel", "TopBar/PyramidsText",
          "TopBar/MovesTimeText", "TopBar/CoinText", "TopBar/MenuButton/ButtonWaku",
          "BottomBar/UndoButton/Label", "BottomBar/AllUndoButton/Label", "BottomBar/HintButton/Label",
          "BottomBar/NewGameButton/Label", "DrawsCounter/DrawsText", "DrawsCounter/Icon",
          "DeelRefreshCounter/DeelRefreshText", "DeelRefreshCounter/Icon", "StockCounter/StockCountText"}) {
      GameObject* go = canvas;
      std::string rest = path;
      while (go && !rest.empty()) {
        const size_t slash = rest.find('/');
        go = eng::FindChild(go, rest.substr(0, slash));
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      }
      if (auto* g = go ? go->GetComponent<eng::Text>() : nullptr)
        ink->inked.push_back(g);
      else if (auto* im = go ? go->GetComponent<eng::Image>() : nullptr)
        ink->inked.push_back(im);
    }
  }
  menuManager->OnBackColorChanged = [camera](int col) {
    auto c = Define::GetBackColor(col);
    camera->backgroundColor = {c.r, c.g, c.b, 1};
  };

  e.LayoutCanvases();
  menuManager->FitToScreen();
  PlaceBoardControls(e);

  GameObject* pmGo = s.Create("PyramidManager");
  // Fields set up with the scene come first; Awake finds the rest by name and tag.
  auto* pm = pmGo->AddComponent<PyramidManager>();
  SaveKeeper::Attach(*pm);
  ResultFlow::Attach(*pm);
  GameAudio::Attach(*pm);
  pm->menuManager = menuManager;
  pm->card = CardTemplate();
  pm->DummyCard = DummyTemplate();
  SetEffectTemplates(*pm);
  pm->MovingCurve = &MovingCurve;
  pm->DrawButton = draw;
  pm->DealButton = deal;
  pm->EndButton = end;
  pm->ResultCanvas = ui::ResultCanvasTemplate();
  pm->PlaceControls = [&e] { PlaceBoardControls(e); };
  badgeView->pm = pm;
  // After the manager: its frame's time is counted before the line shows it.
  {
    auto* clock = s.Create("PlayClock")->AddComponent<PlayClock>();
    clock->pm = pm;
    clock->line = eng::FindChild(top, "MovesTimeText");
    for (const char* name : {"ScoreLabel", "ScoreText", "PyramidsLabel", "PyramidsText"})
      clock->raised.push_back(eng::FindChild(top, name));
  }
  pm->QuetCanvas = QuetCanvasTemplate();
  e.onResize.push_back([pm] { pm->OnScreenResized(); });
  e.onResize.push_back([menuManager] { menuManager->FitToScreen(); });

  auto* ctl = uic->GetComponent<UIController>();
  ctl->BindBoardButton(draw, Define::GUIAction::Draw, [pm] { pm->DrawCard(); });
  ctl->BindBoardButton(deal, Define::GUIAction::Deal, [pm] { pm->DealCard(); });
  ctl->BindBoardButton(end, Define::GUIAction::End, [pm] { pm->End(); });
  const auto onBottom = UIController::OnBar(bottom);
  ctl->BindBoardButton(
      s.Find("UndoButton"), Define::GUIAction::Undo, [pm] { pm->Undo(false); }, onBottom);
  ctl->BindBoardButton(
      s.Find("AllUndoButton"), Define::GUIAction::AllUndo, [pm] { pm->AllUndo(); }, onBottom);
  ctl->BindBoardButton(
      s.Find("RedoButton"), Define::GUIAction::Redo, [pm] { pm->Redo(); }, onBottom);
  ctl->BindBoardButton(
      s.Find("HintButton"), Define::GUIAction::Hint, [pm] { pm->Hint(); }, onBottom);
  ctl->BindBoardButton(
      s.Find("NewGameButton"), Define::GUIAction::NewGame, [pm] { pm->NewGameTrigger(); }, onBottom);
  ctl->menuManager = menuManager;
  menuManager->OnRootClosing = [ctl] { ctl->OnMenuRootClosing(); };
  menuManager->OnLayoutChanged = [pm] { pm->ReSetCardLocationInfo(); };
  menuManager->OnHandChanged = [pm] { pm->OnScreenResized(); };
  menuManager->OnPlayDeal = [pm](uint64_t seed, std::function<void()> close) {
    pm->PlayDealTrigger(seed, std::move(close));
  };
  menuManager->OnPlayDaily = [pm](const std::string& date, std::function<void()> close) {
    pm->DailyDealTrigger(date, std::move(close));
  };
  menuManager->CurrentDealSeed = [pm] { return pm->DealSeed; };
  // The menu opens only when nothing is moving; its back button closes one level.
  ctl->BindBoardButton(
      s.Find("MenuButton"), Define::GUIAction::Menu,
      [ctl] {
        if (!PyramidManager::IsMoving()) ctl->OnMenuButtonClick();
      },
      UIController::OnBar(top));
  ctl->BindButton(
      FindChild(menuManager->TopBar, "BackButton"), Define::GUIAction::Menu, Define::UIScene::Menu,
      [ctl] { ctl->OnMenuBackClick(); }, UIController::OnBar(menuManager->TopBar));
  ctl->BindBoardButton(s.FindWithTag("CoinButton"), Define::GUIAction::GetCoin, [pm] { pm->GetCoin(); });

  captions->language = [menuManager] {
    auto& st = menuManager->OnMemorySettingState;
    return st ? st->Language : Define::Language::English;
  };
  auto* tips = s.Create("BoardTips")->AddComponent<BoardTips>();
  tips->language = [menuManager] {
    auto& st = menuManager->OnMemorySettingState;
    return st ? st->Language : Define::Language::English;
  };
  dialog->language = tips->language;
  // The counters' captions go below them, clear of the cards.
  constexpr auto kBelow = BoardTips::Side::Below;
  tips->Add(s.Find("StockCounter"), "B_STOCK", nullptr, false, kBelow);
  tips->Add(s.Find("DrawsCounter"), "B_REDECKS", nullptr, false, kBelow);
  tips->Add(s.Find("DeelRefreshCounter"), "B_REDEALS", nullptr, false, kBelow);
  for (const char* undo : {"UndoButton", "AllUndoButton", "RedoButton"})
    tips->Add(
        s.Find(undo), "B_UNDO_LOCKED", [pm] { return pm->IsUndoLockedByCombo(); }, true);
  // After the game manager, so that the back key that closes the keys list does nothing else.
  auto* keys = s.Create("KeyFocus")->AddComponent<KeyFocus>();
  keys->pm = pm;
  keys->controller = ctl;
  return pm;
}

void PlaceBoardControls(eng::Engine& e) {
  if (!e.mainCamera) return;
  Scene& s = e.scene();
  eng::Camera* cam = e.mainCamera;
  eng::Vec3 bl = cam->ViewportToWorldPoint({0, 0, 0}), tr = cam->ViewportToWorldPoint({1, 1, 0});
  LocationTable t;
  bool mirrored = false;
  if (auto* mm = s.Find("MenuManager"))
    if (auto* menu = mm->GetComponent<MenuManager>(); menu && menu->OnMemorySettingState)
      mirrored = menu->OnMemorySettingState->RightLeftLayoutType == 1;
  BoardGeometry::Fill(t, bl.x, bl.y, tr.x, tr.y, false, mirrored);
  Vec2 card = BoardGeometry::CardSize(t);
  Vec2 deck = t.at("DECK"), alt = t.at("ALTDECK");
  float scale = e.CanvasScale();
  // The button sits between the stock and the waste, scaled down when the gap is narrow.
  float gapPx = (std::fabs(alt.x - deck.x) - card.x) * cam->PixelsPerUnit();
  float btnScale = std::min(1.0f, gapPx * 0.92f / (250 * scale));
  eng::Vec3 mid = cam->WorldToScreenPoint({(deck.x + alt.x) / 2, deck.y, 0});
  float below = deck.y - card.y / 2 - 0.2f;
  if (BoardGeometry::Landscape(bl.x, bl.y, tr.x, tr.y)) {
    // The piles are apart, beside the pyramid: the button goes under the stock's counter.
    float widthPx = card.x * 1.6f * cam->PixelsPerUnit();
    btnScale = std::min(1.0f, widthPx / (250 * scale));
    mid = cam->WorldToScreenPoint({deck.x, below - 0.6f, 0});
    // Wider than the pile: kept inside the screen's edge.
    float room = std::min(mid.x, static_cast<float>(e.screenWidth()) - mid.x) - 24 * scale;
    btnScale = std::min(btnScale, std::max(0.2f, room / (125 * scale)));
  }
  for (const char* name : {"DrawButton", "DealButton", "EndButton"}) {
    GameObject* b = nullptr;
    for (auto* go : s.objects())
      if (go->name == name) b = go;
    if (!b) continue;
    b->transform.SetPosition({mid.x, mid.y, 0});
    b->transform.localScale = {btnScale, btnScale, 1};
  }
  auto place = [&](const char* name, float x) {
    GameObject* go = s.Find(name);
    if (!go) return;
    eng::Vec3 p = cam->WorldToScreenPoint({x, below, 0});
    go->transform.SetPosition({p.x, p.y, 0});
  };
  place("DrawsCounter", deck.x);
  place("DeelRefreshCounter", alt.x);
  // The badge: centred between the stock and the waste, a row under their counters (the same place in
  // the low and the left-handed layouts, which move neither the stock's row nor the bottom bar).
  // In landscape the piles stand beside the pyramid: the badge goes under the waste's counter.
  place("WinnableBadge", BoardGeometry::Landscape(bl.x, bl.y, tr.x, tr.y) ? alt.x : (deck.x + alt.x) / 2);
  if (GameObject* badge = s.Find("WinnableBadge")) {
    eng::Vec3 p = badge->transform.position();
    badge->transform.SetPosition({p.x, p.y - 82 * scale, 0});
  }
  // The stock's count beside it on the side away from Draw, kept inside the screen.
  GameObject* count = nullptr;
  for (auto* go : s.objects())
    if (go->name == "StockCounter") count = go;
  if (count) {
    float ppu = cam->PixelsPerUnit();
    float half = ppu > 0 ? kStockCounterSize.x * 0.5f * scale / ppu : 0;
    float gap = card.x * 0.08f;
    float x = mirrored ? deck.x + card.x / 2 + gap + half : deck.x - card.x / 2 - gap - half;
    float edge = gap / 2 + half;
    x = mirrored ? std::min(x, tr.x - edge) : std::max(x, bl.x + edge);
    eng::Vec3 p = cam->WorldToScreenPoint({x, deck.y + card.y * 0.5f - (ppu > 0 ? 40 * scale / ppu : 0), 0});
    count->transform.SetPosition({p.x, p.y, 0});
  }
}

}  // namespace scenes
