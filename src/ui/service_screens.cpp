// The achievements and leaderboards screens: a panel with a title band, a scrolling list between it and
// the footer (whose bands cover the rows that scroll under them), and the back button.
#include "ui/service_screens.h"

#include <cmath>
#include <ctime>

#include "art/art.h"
#include "ui/captions.h"
#include "ui/messages.h"
#include "ui/ui_builder.h"
#include "ui/ui_controller.h"

namespace ui {

namespace {

using eng::Color;
using eng::GameObject;
using eng::Scene;

constexpr float kPanelW = 1040;
constexpr float kBand = 200, kFoot = 180, kPad = 26, kGap = 16;
constexpr float kRowW = 900, kRowH = 150;
constexpr float kKeyStep = kRowH + kGap;
constexpr Color kInk = Color::RGB(0x263238);
constexpr Color kInkLocked = Color::RGB(0x607D8B);
constexpr Color kMuted = Color::RGB(0x78909C);
constexpr Color kTealInk = Color::RGB(0x00796B);
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBandSub = Color::RGB(0xD7F2EE);
constexpr Color kPrimary = Color::RGB(0x26A69A);

const char* const kCanvasNames[] = {"AchievementsCanvas(Clone)", "LeaderboardsCanvas(Clone)"};

void NoRaycast(GameObject* go) {
  if (auto* g = go->GetComponent<eng::Image>()) g->raycastTarget = false;
}

GameObject* LeftText(Scene& s, GameObject* parent, const char* name, const std::string& text, float left,
                     float right, float y, int size, Color color,
                     eng::Text::Align align = eng::Text::Align::Left) {
  GameObject* go =
      TextElement(s, parent, name, text, {(left + right) / 2, y}, {right - left, size * 1.4f}, size, color);
  go->GetComponent<eng::Text>()->align = align;
  return go;
}

// A date in the captions' language; nothing for a time out of range.
void LocalizeDate(GameObject* go, int64_t t) {
  std::vector<std::string> args = DateArgs(t);
  if (!args.empty()) Localize(go, "C_DATE", false, std::move(args));
}

// A name or description of the catalogue in the captions' language, when the catalogue tables it (the
// text the service gave stays otherwise).
void LocalizeCatalog(GameObject* go, const std::string& key) {
  if (Messages::HasText(key)) Localize(go, key);
}

// The medal's glyph for an achievement or a board, from what its identifier names.
std::string GlyphFor(const std::string& id) {
  auto has = [&](std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (id.find(w) != std::string::npos) return true;
    return false;
  };
  if (has({"undo", "time_slipper"})) return "Undo";
  if (has({"hint"})) return "Hint";
  if (has({"draw"})) return "Draw";
  if (has({"combo", "speed_star", "miracle"})) return "Combo";
  if (has({"continue", "ill_be_back", "indomitable", "invincible"})) return "Continue";
  if (has({"play_count", "journey", "nice_to_meet", "pharaoh", "explorer", "researcher", "watcher"}))
    return "Games";
  if (has({"pyramid", "giza", "khafre", "menkaure", "cleopatra", "ptolemaios", "scorpion", "liberator",
           "independence", "seize_the_day", "first_step"}))
    return "Pyramid";
  if (has({"score", "beginner", "intermediate", "advanced", "expert", "master", "solar"})) return "Star";
  return "Special";
}

// On a window wider than tall, with the room beside the panel, the panel is drawn this much larger than
// on the canvas, so that its text reads as large as on a phone; 1 otherwise.
float WideScale() {
  constexpr float kWide = 1.3f;
  auto* e = eng::Engine::Current();
  if (!e) return 1;
  const float scale = std::max(1e-3f, e->CanvasScale());
  const float w = static_cast<float>(e->screenWidth()) / scale,
              h = static_cast<float>(e->screenHeight()) / scale;
  return w > h && w >= kWide * kPanelW + 160 ? kWide : 1;
}

// A description in one line: long ones get a smaller type (measured as drawn, a little kept spare).
int FittingSize(const std::string& text, float width, int size) {
  const float room = 0.96f * width, drawn = Messages::DrawnTextWidth(text, eng::kFontLatin, size);
  if (drawn <= room) return size;
  return std::clamp(static_cast<int>(static_cast<float>(size) * room / drawn), 22, size);
}

}  // namespace

// The panel, its bands and the list's viewport; the rows are added by the screens' builders.
struct ScreenBuilder {
  Scene& s;
  GameObject* canvas = nullptr;
  GameObject* content = nullptr;
  ServiceScreen* screen = nullptr;
  float cursor = kPad;

  // The band shows the captions `titleKey` (in capitals) and `subtitleKey` (filled from `subtitleArgs`).
  ScreenBuilder(Scene& scene, const char* name, const char* titleKey, const char* subtitleKey,
                std::vector<std::string> subtitleArgs = {})
      : s(scene) {
    canvas = s.Create(name);
    canvas->AddComponent<eng::Canvas>()->order = 7;
    canvas->AddComponent<eng::RectTransform>();
    ImageElement(s, canvas, "Dim", "", {0, 0}, kScreenCover)->GetComponent<eng::Image>()->color = {0, 0, 0,
                                                                                                   0.55f};
    // As tall as the screen allows, from a short landscape window to a tall phone; on a wide window
    // shorter and drawn larger (FitPanel) to the same height.
    auto* e = eng::Engine::Current();
    const float refH = e ? e->screenHeight() / std::max(1e-3f, e->CanvasScale()) : eng::kReferenceHeight;
    const float panelH = std::clamp((refH - 50) / WideScale(), 900.0f, 2600.0f);
    GameObject* panel = ImageElement(s, canvas, "ServicePanel", "ServicePanel", {0, 0}, {kPanelW, panelH});
    const float m = std::min(kPanelW, panelH) * art::kDialogShadow, inner = kPanelW - 2 * m;
    const float top = panelH / 2 - m - kBand, bottom = -panelH / 2 + m + kFoot;

    GameObject* view =
        Element(s, panel, "Viewport", {0.5f, 0.5f}, {0, (top + bottom) / 2}, {inner, top - bottom});
    content = Element(s, view, "Content", {0.5f, 1.0f}, {0, 0}, {inner, 0});
    content->transform.localPosition = {0, (top - bottom) / 2, 0};

    GameObject* band =
        ImageElement(s, panel, "Header", "ServiceHeader", {0, panelH / 2 - m - kBand / 2}, {inner, kBand});
    Localize(TextElement(s, band, "Title", "", {0, 26}, {inner, 84}, 62, kWhite), titleKey, true);
    Localize(TextElement(s, band, "Subtitle", "", {0, -46}, {inner, 48}, 32, kBandSub), subtitleKey, false,
             std::move(subtitleArgs));
    GameObject* foot =
        ImageElement(s, panel, "Footer", "ServiceFooter", {0, -panelH / 2 + m + kFoot / 2}, {inner, kFoot});

    GameObject* back = Element(s, foot, "ServiceScreenBackButton", {0.5f, 0.5f}, {0, 4}, {400, 124});
    auto* btn = back->AddComponent<eng::Button>();
    ImageElement(s, back, "ButtonWaku", "ButtonWaku", {0, 0}, {400, 124})->GetComponent<eng::Image>()->color =
        kPrimary;
    NoRaycast(ImageElement(s, back, "Icon", "Back_w", {-110, 4}, {70, 70}));
    Localize(TextElement(s, back, "Label", "", {36, 4}, {220, 70}, 44, kWhite), "C_BACK", true);
    btn->onClick.push_back([] { CloseServiceScreen(); });

    screen = canvas->AddComponent<ServiceScreen>();
    screen->viewport_ = view;
    screen->content_ = content;
    screen->panel_ = panel;
    screen->panelHeight_ = panelH;
    screen->viewHeight_ = top - bottom;
  }

  // A row `height` tall, placed below the last one.
  GameObject* Row(const std::string& name, float height) {
    GameObject* row = Element(s, content, name, {0.5f, 0.5f}, {0, -(cursor + height / 2)}, {kRowW, height});
    screen->items_.push_back({row, cursor, height});
    cursor += height + kGap;
    return row;
  }

  GameObject* Finish() {
    screen->contentHeight_ = cursor - kGap + kPad;
    if (auto* rt = content->GetComponent<eng::RectTransform>()) rt->sizeDelta.y = screen->contentHeight_;
    screen->Place();
    return canvas;
  }
};

namespace {

void AchievementRow(ScreenBuilder& b, const AchievementEntry& a) {
  Scene& s = b.s;
  const bool earned = a.completed, hidden = a.hidden && !a.completed;
  const bool steps = a.target > 1 && !hidden;
  GameObject* row = b.Row(a.id, kRowH);
  NoRaycast(
      ImageElement(s, row, "Plate", earned ? "ServiceRow" : "ServiceRowLocked", {0, 0}, {kRowW, kRowH}));
  const std::string glyph = GlyphFor(a.id);
  NoRaycast(ImageElement(s, row, "Badge",
                         hidden ? "BadgeHidden" : (earned ? "Badge_" : "BadgeLocked_") + glyph,
                         {-kRowW / 2 + 82, 0}, {112, 112}));
  const float left = -kRowW / 2 + 160, right = kRowW / 2 - 34;
  // A hidden one shows only its "?", in the middle of the row.
  const float titleY = steps ? 38 : (hidden ? 0 : 28), descY = steps ? -4 : -28;
  GameObject* title =
      LeftText(s, row, "Title", hidden ? "?" : a.title, left, right, titleY, 38, earned ? kInk : kInkLocked);
  if (!hidden) LocalizeCatalog(title, a.id);
  const char* statusKey = hidden ? "C_HIDDEN" : "C_LOCKED";
  Color statusColor = kMuted;
  if (earned) {
    statusKey = a.unlockedAt > 0 ? nullptr : "C_UNLOCKED";
    statusColor = kTealInk;
  }
  GameObject* status =
      LeftText(s, row, "Status", "", left, right, titleY, 28, statusColor, eng::Text::Align::Right);
  if (statusKey)
    Localize(status, statusKey);
  else
    LocalizeDate(status, a.unlockedAt);
  // Under a progress bar the description has one line; without one, a long description takes two.
  const std::string desc = hidden ? "" : a.description;
  const std::string descKey = Messages::CatalogDescriptionKey(a.id);
  const bool twoLines = !steps && !hidden && Messages::HasText(descKey);
  GameObject* about = LeftText(s, row, "Description", desc, left, right, descY,
                               twoLines ? 28 : FittingSize(desc, right - left, 28), kMuted);
  if (twoLines) {
    about->GetComponent<eng::Text>()->lineByLine = true;
    Localize(about, descKey);
    AllowTwoLines(about);
  } else if (!hidden) {
    LocalizeCatalog(about, descKey);
  }
  if (!steps) return;
  const float barW = 540, barH = 22, y = -46;
  GameObject* track = ImageElement(s, row, "Progress", "ProgressTrack", {left + barW / 2, y}, {barW, barH});
  NoRaycast(track);
  const int done = std::clamp(a.completed ? a.target : a.steps, 0, a.target);
  if (done > 0) {
    const float w = std::max(barH, barW * static_cast<float>(done) / static_cast<float>(a.target));
    NoRaycast(ImageElement(s, track, "Fill", "ProgressFill", {-barW / 2 + w / 2, 0}, {w, barH}));
  }
  LeftText(s, row, "Count", FormatNumber(done) + " / " + FormatNumber(a.target), left + barW + 20, right, y,
           28, kInkLocked, eng::Text::Align::Right);
}

constexpr float kCardHead = 132, kLine = 56;

void BoardCard(ScreenBuilder& b, const BoardEntry& board) {
  Scene& s = b.s;
  const int shown = static_cast<int>(std::min<size_t>(board.top.size(), 10));
  const float lines = static_cast<float>(std::max(1, shown));
  const float h = kCardHead + 14 + lines * kLine + 22;
  GameObject* card = b.Row(board.id, h);
  NoRaycast(ImageElement(s, card, "Plate", "BoardCard", {0, 0}, {kRowW, h}));
  const float top = h / 2, left = -kRowW / 2 + 150, right = kRowW / 2 - 40;
  NoRaycast(ImageElement(s, card, "Badge", (board.best ? "Badge_" : "BadgeLocked_") + GlyphFor(board.id),
                         {-kRowW / 2 + 82, top - kCardHead / 2}, {100, 100}));
  LocalizeCatalog(LeftText(s, card, "Title", board.title, left, right, top - 48, 40, kInk), board.id);
  Localize(LeftText(s, card, "Caption", "", left, right, top - 96, 26, kMuted), "C_YOUR_BEST", true);
  LeftText(s, card, "Best", board.best ? FormatNumber(*board.best) : "-", left, right, top - 68, 58, kTealInk,
           eng::Text::Align::Right);
  ImageElement(s, card, "Rule", "", {0, top - kCardHead}, {kRowW - 60, 3})
      ->GetComponent<eng::Image>()
      ->color = Color::RGB(0xE3EEEC);
  const float first = top - kCardHead - 14 - kLine / 2;
  if (shown == 0) {
    Localize(TextElement(s, card, "Empty", "", {0, first}, {kRowW - 80, 50}, 30, kMuted), "C_NO_SCORES");
    return;
  }
  static constexpr Color kMedals[] = {Color::RGB(0xF2B418), Color::RGB(0xB0BEC5), Color::RGB(0xD08B4C)};
  for (int i = 0; i < shown; ++i) {
    const float y = first - static_cast<float>(i) * kLine;
    GameObject* line =
        Element(s, card, "Score" + std::to_string(i + 1), {0.5f, 0.5f}, {0, y}, {kRowW - 60, kLine});
    if (i % 2 == 1)
      ImageElement(s, line, "Stripe", "", {0, 0}, {kRowW - 60, kLine})->GetComponent<eng::Image>()->color =
          Color::RGB(0xF5F9F8);
    GameObject* disc = ImageElement(s, line, "Disc", "RankDisc", {-kRowW / 2 + 82, 0}, {44, 44});
    NoRaycast(disc);
    disc->GetComponent<eng::Image>()->color = i < 3 ? kMedals[i] : Color::RGB(0xE0E7E6);
    TextElement(s, line, "Rank", std::to_string(i + 1), {-kRowW / 2 + 82, 0}, {44, 40}, 26,
                i < 3 ? kWhite : kInkLocked);
    LeftText(s, line, "Score", FormatNumber(board.top[static_cast<size_t>(i)].first), left - 30, 200, 0, 34,
             i == 0 ? kInk : kInkLocked);
    LocalizeDate(LeftText(s, line, "Date", "", 0, right, 0, 28, kMuted, eng::Text::Align::Right),
                 board.top[static_cast<size_t>(i)].second);
  }
}

ServiceScreen* Current() {
  if (!ServiceScreen::AnyAlive()) return nullptr;
  for (const char* n : kCanvasNames)
    if (GameObject* go = eng::CurrentScene().Find(n))
      if (auto* sc = go->GetComponent<ServiceScreen>(); sc && !sc->Closed()) return sc;
  return nullptr;
}

GameObject* Open(const eng::Template& t) {
  Define::UIScene previous = UIController::GetSceneDiv();
  if (ServiceScreen* open = Current()) {
    previous = open->previousScene();
    open->Close();
  }
  GameObject* canvas = eng::CurrentScene().Instantiate(t);
  if (auto* e = eng::Engine::Current()) e->LayoutCanvases();
  if (auto* sc = canvas->GetComponent<ServiceScreen>()) sc->SetPreviousScene(previous);
  UIController::SetSceneDiv(Define::UIScene::Menu);
  return canvas;
}

}  // namespace

eng::Template AchievementsCanvasTemplate(std::vector<AchievementEntry> entries) {
  return {"AchievementsCanvas", [entries = std::move(entries)](Scene& s, eng::Transform*) {
            int earned = 0;
            for (const auto& a : entries) earned += a.completed ? 1 : 0;
            ScreenBuilder b(s, "AchievementsCanvas", "M_003", "C_UNLOCKED_COUNT",
                            {std::to_string(earned), std::to_string(entries.size())});
            for (const auto& a : entries) AchievementRow(b, a);
            return b.Finish();
          }};
}

eng::Template LeaderboardsCanvasTemplate(std::vector<BoardEntry> boards) {
  return {"LeaderboardsCanvas", [boards = std::move(boards)](Scene& s, eng::Transform*) {
            ScreenBuilder b(s, "LeaderboardsCanvas", "M_004", "C_BOARDS_SUBTITLE");
            for (const auto& board : boards) BoardCard(b, board);
            return b.Finish();
          }};
}

eng::GameObject* OpenAchievementsScreen(std::vector<AchievementEntry> entries) {
  return Open(AchievementsCanvasTemplate(std::move(entries)));
}

eng::GameObject* OpenLeaderboardsScreen(std::vector<BoardEntry> boards) {
  return Open(LeaderboardsCanvasTemplate(std::move(boards)));
}

ServiceScreen* OpenServiceScreen() { return Current(); }

bool CloseServiceScreen() {
  ServiceScreen* sc = Current();
  if (!sc) return false;
  sc->Close();
  return true;
}

std::vector<std::string> DateArgs(int64_t t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  if (!localtime_r(&tt, &tm) || tm.tm_mon < 0 || tm.tm_mon > 11) return {};
  auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return {std::to_string(tm.tm_mday),        two(tm.tm_mon + 1),
          std::to_string(tm.tm_year + 1900), kMonths[tm.tm_mon],
          std::to_string(tm.tm_mon + 1),     two(tm.tm_mday)};
}

std::string FormatDate(int64_t t) {
  std::vector<std::string> args = DateArgs(t);
  return args.empty() ? "" : CaptionText(Define::Language::English, "C_DATE", args);
}

std::string FormatNumber(int64_t n) {
  const bool negative = n < 0;
  uint64_t u = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  std::string digits = std::to_string(u), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// ---- Scrolling ----

void ServiceScreen::ScrollTo(float y) {
  const float clamped = std::clamp(y, 0.0f, MaxScroll());
  if (clamped != y) velocity_ = 0;
  scroll_ = clamped;
  Place();
}

void ServiceScreen::Place() {
  GameObject* content = content_.Get();
  if (!content) return;
  // The content hangs from the viewport's top; rows wholly out of view are not drawn.
  if (auto* rt = content->GetComponent<eng::RectTransform>()) rt->anchoredPosition.y = scroll_;
  content->transform.localPosition.y = viewHeight_ / 2 + scroll_;
  for (const Item& it : items_)
    if (GameObject* go = it.go.Get())
      go->SetActive(it.top - scroll_ < viewHeight_ && it.top + it.height - scroll_ > 0);
}

void ServiceScreen::Close() {
  if (closed_) return;
  closed_ = true;
  moving_.reset();
  UIController::SetSceneDiv(previousScene_);
  UIController::ActionDiv() = Define::GUIAction::None;
  gameObject->SetActive(false);
  gameObject->scene()->Destroy(gameObject);
}

float ServiceScreen::FitPanel() {
  auto* e = eng::Engine::Current();
  GameObject* panel = panel_.Get();
  if (!e || !panel || panelHeight_ <= 0) return 1;
  const float refH = static_cast<float>(e->screenHeight()) / std::max(1e-3f, e->CanvasScale());
  const float k = std::clamp((refH - 50) / panelHeight_, 0.05f, WideScale());
  panel->transform.localScale = {k, k, 1};
  return k;
}

void ServiceScreen::Update() {
  if (closed_) return;
  auto* e = eng::Engine::Current();
  const float scale = std::max(1e-3f, e->CanvasScale() * FitPanel());
  const float dt = std::max(1e-4f, eng::Time::deltaTime());
  GameObject* view = viewport_.Get();
  auto* rt = view ? view->GetComponent<eng::RectTransform>() : nullptr;
  for (const eng::Touch& t : e->touches()) {
    if (t.phase == eng::TouchPhase::Began) {
      if (finger_ < 0 && rt && rt->ScreenRect().Contains(t.position)) {
        finger_ = t.fingerId;
        lastY_ = t.position.y;
        velocity_ = 0;
      }
      continue;
    }
    if (t.fingerId != finger_) continue;
    const float dy = (t.position.y - lastY_) / scale;
    lastY_ = t.position.y;
    if (dy != 0) {
      ScrollBy(dy);
      velocity_ = dy / dt;
    }
    if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) finger_ = -1;
  }
  if (finger_ < 0 && velocity_ != 0) {
    ScrollBy(velocity_ * dt);
    velocity_ *= std::exp(-5.0f * dt);
    if (std::fabs(velocity_) < 40) velocity_ = 0;
    if (velocity_ != 0) eng::Time::WakeAt(eng::Time::time());  // a still board's loop would sleep through it
  }
  for (int key : e->keysPressed()) {
    switch (key) {
      case eng::kKeyDown:
        ScrollBy(kKeyStep);
        break;
      case eng::kKeyUp:
        ScrollBy(-kKeyStep);
        break;
      case eng::kKeyWheelDown:
        ScrollBy(kKeyStep * 0.75f);
        break;
      case eng::kKeyWheelUp:
        ScrollBy(-kKeyStep * 0.75f);
        break;
      case eng::kKeyPageDown:
        ScrollBy(viewHeight_ * 0.9f);
        break;
      case eng::kKeyPageUp:
        ScrollBy(-viewHeight_ * 0.9f);
        break;
      case eng::kKeyHome:
        ScrollTo(0);
        break;
      case eng::kKeyEnd:
        ScrollTo(MaxScroll());
        break;
      default:
        break;
    }
  }
  // A drag or a fling in progress keeps the frame rate up.
  if (finger_ >= 0 || velocity_ != 0) {
    if (!moving_) moving_.emplace();
  } else {
    moving_.reset();
  }
}

}  // namespace ui
