// Keyboard focus on the board and the keys list.
#include "game/key_focus.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/input.h"
#include "game/pyramid_manager.h"
#include "services/dialog.h"
#include "ui/ad_overlay.h"
#include "ui/menu_manager.h"
#include "ui/service_screens.h"
#include "ui/ui_builder.h"
#include "ui/ui_controller.h"

namespace {

eng::Vec2 Centre(const eng::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

bool OnScreen(const eng::Rect& r, const eng::Engine& e) {
  eng::Vec2 c = Centre(r);
  return c.x >= 0 && c.y >= 0 && c.x < static_cast<float>(e.screenWidth()) &&
         c.y < static_cast<float>(e.screenHeight());
}

// Where a button is drawn: its plate, or for the bar's buttons (whose plate is an invisible hit area)
// the icon and caption inside it.
eng::Rect ButtonRect(eng::GameObject* b) {
  auto* waku = eng::FindChild(b, "ButtonWaku");
  auto* rt = (waku ? waku : b)->GetComponent<eng::RectTransform>();
  if (!rt) return {};
  eng::Rect r = rt->ScreenRect();
  auto* img = waku ? waku->GetComponent<eng::Image>() : nullptr;
  if (img && !img->sprite && img->color.a == 0) {
    const float sx = 0.1f * r.w, sy = 0.06f * r.h;
    r = {r.x + sx, r.y + sy, r.w - 2 * sx, r.h - 2 * sy};
  }
  return r;
}

// The first object named `name` under `go`, depth first.
eng::GameObject* Descendant(eng::GameObject* go, const char* name) {
  if (!go) return nullptr;
  for (eng::Transform* t : go->transform.children()) {
    if (t->gameObject()->name == name) return t->gameObject();
    if (eng::GameObject* d = Descendant(t->gameObject(), name)) return d;
  }
  return nullptr;
}

// Every active object with a button under `go`, in the order of the tree.
void ButtonsUnder(eng::GameObject* go, std::vector<eng::GameObject*>& out) {
  for (eng::Transform* t : go->transform.children()) {
    eng::GameObject* c = t->gameObject();
    if (!c->activeSelf()) continue;
    if (c->GetComponent<eng::Button>()) out.push_back(c);
    ButtonsUnder(c, out);
  }
}

// Reading order: top to bottom, then left to right.
void SortReadingOrder(std::vector<KeyFocus::Target>& targets) {
  std::stable_sort(targets.begin(), targets.end(), [](const KeyFocus::Target& a, const KeyFocus::Target& b) {
    eng::Vec2 ca = Centre(a.rect), cb = Centre(b.rect);
    if (std::fabs(ca.y - cb.y) > 0.25f * std::min(a.rect.h, b.rect.h)) return ca.y > cb.y;
    return ca.x < cb.x;
  });
}

constexpr const char* kAdCanvas = "AdBackgroundCanvas(Clone)";

}  // namespace

void KeyFocus::Awake() {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* canvas = s.Create("KeyFocusCanvas");
  // Over everything it can mark (the house ad's overlay is the highest); hidden while the keys list
  // shows.
  canvas->AddComponent<eng::Canvas>()->order = 51;
  canvas->AddComponent<eng::RectTransform>();
  eng::GameObject* ring = ui::ImageElement(s, canvas, "FocusRing", "", {0, 0}, {10, 10});
  ring->GetComponent<eng::RectTransform>()->autoLayout = false;
  ring->GetComponent<eng::Image>()->raycastTarget = false;
  ring->SetActive(false);
  ring_ = eng::ObjectRef(ring);
  help_.Build(s);
  if (auto* e = eng::Engine::Current()) e->LayoutCanvases();
}

void KeyFocus::OnDestroy() {
  // The next board scene counts its frames afresh.
  UIController::KeyOverlayOpen() = false;
  UIController::KeyOverlayClosedFrame() = UINT64_MAX;
}

MenuManager* KeyFocus::Menu() const { return controller ? controller->menuManager : nullptr; }

KeyFocus::Layer KeyFocus::CurrentLayer() const {
  if (!pm) return Layer::None;
  if (ui::AdOverlayShown(eng::CurrentScene())) return Layer::Ad;
  if (ui::OpenServiceScreen()) return Layer::Service;
  if (NativeDialog* d = NativeDialog::Instance(); d && d->IsOpen()) {
    eng::GameObject* view = eng::CurrentScene().Find("DialogCanvas");
    return view && view->activeInHierarchy() ? Layer::Dialog : Layer::None;
  }
  if (MenuManager* mm = Menu(); mm && mm->IsMenuOpen()) return Layer::Menu;
  switch (UIController::GetSceneDiv()) {
    case Define::UIScene::Board:
      return Layer::Board;
    case Define::UIScene::Result:
      return Layer::Result;
    default:
      return Layer::None;
  }
}

std::vector<KeyFocus::Target> KeyFocus::Targets() const {
  std::vector<Target> out;
  auto* e = eng::Engine::Current();
  const Layer layer = CurrentLayer();
  if (!pm || !e || !e->mainCamera || layer == Layer::None) return out;
  auto addButton = [&](eng::GameObject* b) {
    auto* btn = b ? b->GetComponent<eng::Button>() : nullptr;
    if (!btn || !btn->interactable || !btn->enabled || !b->activeInHierarchy()) return;
    Target t{b, ButtonRect(b), true};
    if (OnScreen(t.rect, *e)) out.push_back(t);
  };
  if (layer == Layer::Dialog) {
    eng::GameObject* view = eng::CurrentScene().Find("DialogCanvas");
    for (const char* name : {"DialogCancelButton", "DialogOKButton"}) addButton(eng::FindChild(view, name));
    return out;
  }
  if (layer == Layer::Ad) {
    addButton(Descendant(eng::CurrentScene().Find(kAdCanvas), "AdCloseButton"));
    return out;
  }
  if (layer == Layer::Service) {
    if (ui::ServiceScreen* sc = ui::OpenServiceScreen())
      addButton(Descendant(sc->gameObject, "ServiceScreenBackButton"));
    return out;
  }
  if (layer == Layer::Menu) {
    MenuManager* mm = Menu();
    eng::GameObject* panel = mm->ShownPanel();
    addButton(Descendant(mm->TopBar, "BackButton"));
    if (eng::GameObject* box = mm->DealCodeBox;
        box && panel == mm->PlayDeal && mm->IsDealEntryOpen() && box->activeInHierarchy())
      if (auto* rt = box->GetComponent<eng::RectTransform>()) {
        Target t{box, rt->ScreenRect(), false, true};
        if (OnScreen(t.rect, *e)) out.push_back(t);
      }
    std::vector<eng::GameObject*> rows;
    if (panel && panel->activeInHierarchy()) ButtonsUnder(panel, rows);
    for (eng::GameObject* b : rows) addButton(b);
    return out;
  }
  if (layer == Layer::Board)
    for (const auto& [id, c] : pm->Cards) {
      if (!c || !c->gameObject->activeInHierarchy() || !pm->IsCanSelect(c)) continue;
      eng::Vec3 p = c->gameObject->transform.position();
      eng::Vec3 a =
          e->mainCamera->WorldToScreenPoint({p.x - pm->CardSize.x / 2, p.y - pm->CardSize.y / 2, p.z});
      eng::Vec3 b =
          e->mainCamera->WorldToScreenPoint({p.x + pm->CardSize.x / 2, p.y + pm->CardSize.y / 2, p.z});
      Target t{c->gameObject,
               {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
               false};
      if (OnScreen(t.rect, *e)) out.push_back(t);
    }
  if (controller)
    for (eng::GameObject* b :
         controller->BoundButtons(layer == Layer::Board ? Define::UIScene::Board : Define::UIScene::Result))
      addButton(b);
  return out;
}

std::string KeyFocus::FocusName() const {
  eng::GameObject* go = focus_.Get();
  return shown_ && go ? go->name : std::string();
}

const KeyFocus::Target* KeyFocus::Focused(const std::vector<Target>& targets) const {
  eng::GameObject* go = focus_.Get();
  for (const Target& t : targets)
    if (go && t.go == go) return &t;
  return nullptr;
}

void KeyFocus::Focus(const Target& t) {
  focus_ = eng::ObjectRef(t.go);
  lastCentre_ = Centre(t.rect);
  shown_ = true;
  onButton_ = t.button;
}

int KeyFocus::Nearest(const std::vector<Target>& targets, eng::Vec2 from, eng::Vec2 dir) {
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < targets.size(); ++i) {
    eng::Vec2 d = Centre(targets[i].rect) - from;
    float along = d.x * dir.x + d.y * dir.y;
    float side = std::fabs(d.x * dir.y - d.y * dir.x);
    if (along < 1) continue;  // behind, level with, or the focused one itself
    float score = along + kSideWeight * side;
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

std::string KeyFocus::Context() const {
  switch (CurrentLayer()) {
    case Layer::Board:
      return "Board";
    case Layer::Dialog:
      return "Dialog";
    case Layer::Result:
      return "Result";
    case Layer::Service:
      return "Service";
    case Layer::Ad:
      return "Ad";
    case Layer::Menu: {
      eng::GameObject* panel = Menu()->ShownPanel();
      return std::string("Menu/") + (panel ? panel->name : "");
    }
    case Layer::None:
      break;
  }
  return "";
}

void KeyFocus::SyncContext() {
  std::string now = Context();
  if (now == context_) return;
  // A question or an ad starts afresh each time: a kept OK button would answer the next one unread.
  if (!context_.empty() && context_ != "Dialog" && context_ != "Ad" && focus_.Get()) kept_[context_] = focus_;
  context_ = now;
  auto it = kept_.find(now);
  focus_ = it != kept_.end() ? it->second : eng::ObjectRef();
}

const KeyFocus::Target* KeyFocus::Default(const std::vector<Target>& targets) const {
  if (targets.empty()) return nullptr;
  if (CurrentLayer() == Layer::Menu) {
    // The panel's first row (its back button only when it has nothing else).
    std::vector<Target> sorted = targets;
    SortReadingOrder(sorted);
    eng::GameObject* first = sorted.front().go;
    for (const Target& t : sorted)
      if (t.go->name != "BackButton") {
        first = t.go;
        break;
      }
    for (const Target& t : targets)
      if (t.go == first) return &t;
  }
  if (CurrentLayer() == Layer::Result) {
    // A continue when one is offered, else a new game: never Share, which an Enter would press unread.
    for (const char* name : {"ContinueButton", "ContinueCoinButton", "ResultNewGameButton"})
      for (const Target& t : targets)
        if (t.go->name == name) return &t;
  }
  // The one nearest where the focus last was, or the middle of the screen at first.
  auto* e = eng::Engine::Current();
  eng::Vec2 from =
      lastCentre_.x >= 0 ? lastCentre_ : eng::Vec2{e->screenWidth() / 2.0f, e->screenHeight() / 2.0f};
  auto dist = [&](const Target& t) {
    eng::Vec2 d = Centre(t.rect) - from;
    return d.x * d.x + d.y * d.y;
  };
  return &*std::min_element(targets.begin(), targets.end(),
                            [&](const Target& a, const Target& b) { return dist(a) < dist(b); });
}

void KeyFocus::Reveal(const std::vector<Target>& targets) {
  if (targets.empty()) return;
  if (const Target* t = Focused(targets)) return Focus(*t);
  if (const Target* t = Default(targets)) Focus(*t);
}

void KeyFocus::Move(eng::Vec2 dir) {
  auto targets = Targets();
  const Target* cur = shown_ ? Focused(targets) : nullptr;
  if (!cur) return Reveal(targets);  // the first key shows where the focus is
  int i = Nearest(targets, Centre(cur->rect), dir);
  if (i >= 0) Focus(targets[static_cast<size_t>(i)]);
}

void KeyFocus::Cycle(int step) {
  auto all = Targets();
  const Layer layer = CurrentLayer();
  // On the board Tab skips the cards; elsewhere everything is a button (or the deal code's field).
  std::vector<Target> buttons;
  for (const Target& t : all)
    if (t.button || layer != Layer::Board) buttons.push_back(t);
  if (buttons.empty()) return;
  if (layer == Layer::Menu && (!shown_ || !Focused(all))) return Reveal(all);  // the panel's first row
  SortReadingOrder(buttons);
  const int n = static_cast<int>(buttons.size());
  int at = -1;
  if (shown_)
    for (int i = 0; i < n; ++i)
      if (buttons[static_cast<size_t>(i)].go == focus_.Get()) at = i;
  int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
  Focus(buttons[static_cast<size_t>(next)]);
}

void KeyFocus::Activate() {
  auto targets = Targets();
  const Target* t = shown_ ? Focused(targets) : nullptr;
  if (!t) return Reveal(targets);  // nothing pressed that the player cannot see
  if (t->field) return;            // Enter in the field is the menu's (it confirms the code)
  if (t->button) {
    // A bound button through its press protocol; the dialog's, whose only handler is the click, as a
    // released tap calls it.
    if (controller && controller->PressBoundByKey(t->go)) return;
    if (auto* btn = t->go->GetComponent<eng::Button>(); btn && btn->interactable && btn->enabled) {
      auto handlers = btn->onClick;
      for (auto& f : handlers) f();
    }
    return;
  }
  // A tap on the card: a touch that lands on an interface element is the interface's.
  auto* e = eng::Engine::Current();
  Card* c = t->go->GetComponent<Card>();
  if (!c || UIController::IsCardDragging() || !e->RaycastUI(Centre(t->rect)).empty()) return;
  c->OnPointerDown(0);
  c->OnPointerUp({});
}

void KeyFocus::OpenHelp() {
  if (!pm) return;
  help_.Show(pm->SavedLanguage());
  UIController::KeyOverlayOpen() = help_.IsOpen();
}

void KeyFocus::CloseHelp() {
  help_.Hide();
  UIController::KeyOverlayOpen() = false;
  if (auto* e = eng::Engine::Current()) UIController::KeyOverlayClosedFrame() = e->frame();
}

bool KeyFocus::FieldTakesKeys() const {
  MenuManager* mm = Menu();
  if (!mm || !mm->IsDealEntryOpen() || CurrentLayer() != Layer::Menu) return false;
  if (!shown_) return true;
  auto targets = Targets();
  const Target* t = Focused(targets);
  return !t || t->field;
}

void KeyFocus::FollowTyping() {
  MenuManager* mm = Menu();
  auto* e = eng::Engine::Current();
  if (!shown_ || !mm || !mm->IsDealEntryOpen() || CurrentLayer() != Layer::Menu) return;
  // Characters, Backspace or a paste went to the field: the ring goes back to it.
  bool typed = e->textInput().find_first_not_of(' ') != std::string::npos;
  for (int key : e->keysPressed()) typed = typed || key == eng::kKeyBackspace || key == eng::kKeyPaste;
  if (!typed) return;
  for (const Target& t : Targets())
    if (t.field) Focus(t);
}

void KeyFocus::SyncDealKeys() {
  if (MenuManager* mm = Menu()) mm->DealKeysOnButton = mm->IsDealEntryOpen() && !FieldTakesKeys();
}

void KeyFocus::Update() {
  auto* e = eng::Engine::Current();
  bool tapped = false;
  for (const eng::Touch& t : e->touches()) tapped = tapped || t.phase == eng::TouchPhase::Began;
  if (help_.IsOpen()) {
    // Any key, the back key or a tap closes the list and does nothing else.
    if (tapped || !e->keysPressed().empty() || e->backKeyPressed()) CloseHelp();
    PlaceRing();
    return;
  }
  if (tapped) shown_ = false;  // a finger or the mouse is playing: the ring goes away
  SyncContext();
  FollowTyping();
  for (int key : e->keysPressed()) {
    SyncContext();  // a key before may have opened or closed something
    const Layer layer = CurrentLayer();
    if (layer == Layer::None) break;
    switch (key) {
      case eng::kKeyUp:
      case eng::kKeyDown:
      case eng::kKeyLeft:
      case eng::kKeyRight: {
        if (layer == Layer::Service) break;  // the list scrolls
        const bool vertical = key == eng::kKeyUp || key == eng::kKeyDown;
        const float sign = key == eng::kKeyUp || key == eng::kKeyRight ? 1.0f : -1.0f;
        Move(vertical ? eng::Vec2{0, sign} : eng::Vec2{sign, 0});
        break;
      }
      case eng::kKeyTab:
        Cycle(1);
        break;
      case eng::kKeyBackTab:
        Cycle(-1);
        break;
      case eng::kKeyEnter:
      case eng::kKeySpace:
        if (!FieldTakesKeys()) Activate();
        break;
      case '?':
      case eng::kKeyF1:
        if (layer == Layer::Board) OpenHelp();
        break;
      default:
        break;
    }
    if (help_.IsOpen()) break;  // the list takes the keys after it
  }
  // The back key on the house ad is its close button, when it may be closed.
  if (e->backKeyPressed() && CurrentLayer() == Layer::Ad)
    for (const Target& t : Targets())
      if (auto* btn = t.go->GetComponent<eng::Button>()) {
        auto handlers = btn->onClick;
        for (auto& f : handlers) f();
        break;
      }
  PlaceRing();
  SyncDealKeys();
}

void KeyFocus::PlaceRing() {
  eng::GameObject* ring = ring_.Get();
  if (!ring) return;
  SyncContext();
  const Target* t = nullptr;
  std::vector<Target> targets;
  if (shown_ && !help_.IsOpen() && CurrentLayer() != Layer::None) {
    targets = Targets();
    t = Focused(targets);
    // The focused card was played or covered: the focus passes to the nearest thing left. A focused
    // button that went (the Deal button after a re-deal) waits for the buttons' swap to end, so the
    // ring comes back on the button that took its place, not on whatever was on screen meanwhile.
    if (!t && !targets.empty() &&
        !(onButton_ && CurrentLayer() == Layer::Board && PyramidManager::IsMoving())) {
      // On the board a button's focus passes to the nearest button.
      std::vector<Target> buttons;
      if (onButton_ && CurrentLayer() == Layer::Board)
        for (const Target& b : targets)
          if (b.button) buttons.push_back(b);
      Reveal(buttons.empty() ? targets : buttons);
      t = Focused(targets);
    }
  }
  if (!t) {
    if (ring->activeSelf()) ring->SetActive(false);
    return;
  }
  lastCentre_ = Centre(t->rect);
  auto* e = eng::Engine::Current();
  const float scale = std::max(1e-3f, e->CanvasScale());
  const float m = std::min(t->rect.w, t->rect.h);
  // The ring's band sits just outside the thing it marks.
  const float band = std::max(6.0f, (m + 16) * art::kFocusRingBand), pad = band + std::max(2.0f, m * 0.03f);
  eng::Vec2 size{(t->rect.w + 2 * pad) / scale, (t->rect.h + 2 * pad) / scale};
  auto* rt = ring->GetComponent<eng::RectTransform>();
  auto* img = ring->GetComponent<eng::Image>();
  if (std::fabs(rt->sizeDelta.x - size.x) > 0.01f || std::fabs(rt->sizeDelta.y - size.y) > 0.01f ||
      !img->sprite) {
    rt->sizeDelta = size;
    img->sprite = eng::MakeSprite("FocusRing", size);
  }
  eng::Vec2 c = Centre(t->rect);
  ring->transform.SetPosition({c.x, c.y, 0});
  if (!ring->activeSelf()) ring->SetActive(true);
}
