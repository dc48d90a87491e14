// Touch phases, the back key, canvas layout, UI hit testing, buttons and world pointer events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineFixture;
using enginetest::Join;

namespace {

using Log = std::vector<std::string>;

std::string PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Stationary:
      return "stationary";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Canceled:
      return "canceled";
  }
  return "?";
}

std::string Touches(const Engine& e) {
  std::string s;
  for (const Touch& t : e.touches())
    s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
  return s;
}

}  // namespace

class EngineInputTest : public EngineFixture {};

TEST_F(EngineInputTest, ATapInsideOneFrameIsSeenAsBeganThenEnded) {
  engine.InjectTouch(0, TouchPhase::Began, {100, 200});
  engine.InjectTouch(0, TouchPhase::Ended, {100, 200});
  engine.Frame();
  EXPECT_EQ(Touches(engine), "0:began");
  engine.Frame();
  EXPECT_EQ(Touches(engine), "0:ended");
  engine.Frame();
  EXPECT_EQ(Touches(engine), "");
}

TEST_F(EngineInputTest, TouchPhasesFrameByFrame) {
  struct Step {
    std::vector<TouchEvent> events;
    std::string expected;
    Vec2 position, delta;
  };
  const Step steps[] = {
      {{{0, TouchPhase::Began, {100, 100}}}, "0:began", {100, 100}, {0, 0}},
      {{}, "0:stationary", {100, 100}, {0, 0}},
      {{{0, TouchPhase::Moved, {110, 100}}, {0, TouchPhase::Moved, {120, 95}}},
       "0:moved",
       {120, 95},
       {20, -5}},
      {{}, "0:stationary", {120, 95}, {0, 0}},
      {{{0, TouchPhase::Moved, {130, 95}}, {0, TouchPhase::Ended, {140, 95}}}, "0:ended", {140, 95}, {20, 0}},
      {{}, "", {}, {}},
      {{{0, TouchPhase::Moved, {10, 10}}}, "", {}, {}},  // a move without a touch down is dropped
      // Moving in the frame it began keeps the began phase, at the new place.
      {{{0, TouchPhase::Began, {10, 10}}, {0, TouchPhase::Moved, {15, 10}}}, "0:began", {15, 10}, {5, 0}},
      {{{0, TouchPhase::Canceled, {15, 10}}}, "0:canceled", {15, 10}, {0, 0}},
  };
  int i = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(i++);
    for (const TouchEvent& e : s.events) engine.InjectTouch(e.fingerId, e.phase, e.position);
    engine.Frame();
    EXPECT_EQ(Touches(engine), s.expected);
    if (!engine.touches().empty()) {
      EXPECT_EQ(engine.touches()[0].position, s.position);
      EXPECT_EQ(engine.touches()[0].deltaPosition, s.delta);
      EXPECT_EQ(engine.pointerPosition(), s.position);
    }
  }
}

TEST_F(EngineInputTest, FingersAreTrackedIndependently) {
  engine.InjectTouch(0, TouchPhase::Began, {100, 100});
  engine.Frame();
  engine.InjectTouch(1, TouchPhase::Began, {500, 500});
  engine.InjectTouch(0, TouchPhase::Moved, {105, 100});
  engine.Frame();
  EXPECT_EQ(Touches(engine), "0:moved 1:began");
  engine.InjectTouch(0, TouchPhase::Ended, {105, 100});
  engine.Frame();
  EXPECT_EQ(Touches(engine), "0:ended 1:stationary");
  engine.Frame();
  EXPECT_EQ(Touches(engine), "1:stationary");
}

TEST_F(EngineInputTest, BackKeyKeysAndTextLastExactlyOneFrame) {
  engine.Frame();
  EXPECT_FALSE(engine.backKeyPressed());
  engine.InjectBackKey();
  engine.InjectKey('r');
  engine.InjectText("K7");
  engine.InjectText("Q");
  EXPECT_FALSE(engine.backKeyPressed());  // not before the frame gathers input
  EXPECT_EQ(engine.textInput(), "");
  engine.Frame();
  EXPECT_TRUE(engine.backKeyPressed());
  EXPECT_EQ(engine.keysPressed(), std::vector<int>{'r'});
  EXPECT_EQ(engine.textInput(), "K7Q") << "typed between two frames, in order";
  engine.Frame();
  EXPECT_FALSE(engine.backKeyPressed());
  EXPECT_TRUE(engine.keysPressed().empty());
  EXPECT_EQ(engine.textInput(), "");
}

class EngineUiTest : public EngineFixture {
 protected:
  GameObject* MakeCanvas(const std::string& name, int order = 0) {
    GameObject* go = scene().Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->order = order;
    return go;
  }
  GameObject* Element(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = scene().Create(name, &parent->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchor = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    go->AddComponent<Image>();
    return go;
  }
  Button* MakeButton(const std::string& name, GameObject* parent, Vec2 size = {200, 100}) {
    auto* b = Element(name, parent, {0.5f, 0.5f}, {0, 0}, size)->AddComponent<Button>();
    b->onPointerDown.push_back([this, name] { log.push_back("down:" + name); });
    b->onPointerUp.push_back([this, name] { log.push_back("up:" + name); });
    b->onClick.push_back([this, name] { log.push_back("click:" + name); });
    return b;
  }
  static Rect ScreenRect(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenRect(); }
  static void ExpectRect(Rect r, Rect e) {
    EXPECT_NEAR(r.x, e.x, 1e-3);
    EXPECT_NEAR(r.y, e.y, 1e-3);
    EXPECT_NEAR(r.w, e.w, 1e-3);
    EXPECT_NEAR(r.h, e.h, 1e-3);
  }
  void Tap(Vec2 down, Vec2 up) {
    engine.InjectTouch(0, TouchPhase::Began, down);
    engine.InjectTouch(0, TouchPhase::Ended, up);
    Frames(2);
  }
  Log log;
};

TEST_F(EngineUiTest, CanvasScaleAndAnchorsPlaceElementsOnScreen) {
  struct Case {
    int w, h;
    float scale;
    Rect corner;  // 100x100 reference pixels hung 50 px inside the top-right corner
  };
  const Case cases[] = {
      {1080, 1920, 1, {930, 1770, 100, 100}},
      {540, 960, 0.5f, {465, 885, 50, 50}},
      {1080,
       1080,
       0.5625f,
       {1080 - 150 * 0.5625f, 1080 - 150 * 0.5625f, 56.25f, 56.25f}},  // wide: limited by height
      {1440,
       3200,
       1440 / 1080.0f,
       {1440 - 150 * 1440 / 1080.0f, 3200 - 150 * 1440 / 1080.0f, 100 * 1440 / 1080.0f,
        100 * 1440 / 1080.0f}},
  };
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* corner = Element("Corner", canvas, {1, 1}, {-100, -100}, {100, 100});
  GameObject* panel =
      Element("Panel", canvas, {0, 0}, {300, 200}, {400, 200});  // centre at (300,200) from bottom-left
  GameObject* inPanel = Element("InPanel", panel, {1, 0.5f}, {-20, 0}, {40, 40});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    engine.SetScreenSize(c.w, c.h);
    EXPECT_FLOAT_EQ(engine.CanvasScale(), c.scale);
    ExpectRect(ScreenRect(corner), c.corner);
    // The canvas spans the whole screen, so the panel hangs from the screen's bottom-left.
    float s = c.scale;
    ExpectRect(ScreenRect(panel), {(300 - 200) * s, (200 - 100) * s, 400 * s, 200 * s});
    ExpectRect(ScreenRect(inPanel), {(300 + 200 - 40) * s, (200 - 20) * s, 40 * s, 40 * s});
  }
}

TEST_F(EngineUiTest, ResizeLaysOutAgainAndThenCallsBack) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* corner = Element("Corner", canvas, {0, 1}, {50, -50}, {100, 100});
  float seenX = -1;
  engine.onResize.push_back([&] { seenX = ScreenRect(corner).x; });
  engine.SetScreenSize(540, 960);
  EXPECT_NEAR(seenX, 0, 1e-3);
  EXPECT_EQ(engine.screenWidth(), 540);
  corner->GetComponent<RectTransform>()->autoLayout = false;
  corner->transform.localPosition = {0, 0, 0};
  engine.SetScreenSize(1080, 1920);
  ExpectRect(ScreenRect(corner), {490, 910, 100, 100});  // left where it was put, at the canvas centre
}

TEST_F(EngineUiTest, RaycastReturnsTopmostFirstAndSkipsHiddenOrNonTargets) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* a = Element("A", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
  GameObject* a1 = Element("A1", a, {0.5f, 0.5f}, {0, 0}, {100, 100});
  GameObject* b = Element("B", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
  GameObject* label = scene().Create("Label", &b->transform);
  label->AddComponent<RectTransform>();
  label->AddComponent<Text>()->text = "Play";
  engine.LayoutCanvases();
  auto names = [&](Vec2 p) {
    std::string s;
    for (auto* g : engine.RaycastUI(p)) s += (s.empty() ? "" : " ") + g->name;
    return s;
  };
  EXPECT_EQ(names({540, 960}), "B A1 A");  // later drawn first; text is not a target
  EXPECT_EQ(names({540 + 150, 960}), "A");
  EXPECT_EQ(names({0, 0}), "");
  b->SetActive(false);
  EXPECT_EQ(names({540, 960}), "A1 A");
  a1->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(names({540, 960}), "A");
  a1->GetComponent<Image>()->raycastTarget = true;
  a->SetActive(false);  // hides its children too
  EXPECT_EQ(names({540, 960}), "");
  a->SetActive(true);
  canvas->GetComponent<Canvas>()->enabled = false;
  EXPECT_EQ(names({540, 960}), "");
  canvas->GetComponent<Canvas>()->enabled = true;
  b->SetActive(true);
  b->transform.SetAsFirstSibling();  // now drawn behind A
  EXPECT_EQ(names({540, 960}), "A1 A B");
}

// The walk works each pose out from its parent's: its hits are the elements' own screen rectangles,
// however scaled, moved and turned their parents are.
TEST_F(EngineUiTest, RaycastHitsAreTheElementsScreenRectangles) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* panel = Element("Panel", canvas, {0.3f, 0.6f}, {25, -40}, {500, 300});
  panel->transform.localScale = {1.5f, 0.75f, 1};
  panel->transform.localRotation = Quat::Euler(0, 0, 10);
  GameObject* inner = Element("Inner", panel, {0.8f, 0.2f}, {-30, 10}, {120, 90});
  inner->transform.localScale = {-1.25f, 2, 1};
  GameObject* deepest = Element("Deepest", inner, {0, 1}, {7, -3}, {33, 21});
  engine.LayoutCanvases();
  int hits = 0;
  for (float x = 0; x <= 1080; x += 7.5f)
    for (float y = 0; y <= 1920; y += 7.5f) {
      std::vector<GameObject*> want;
      for (GameObject* g : {deepest, inner, panel})
        if (g->GetComponent<RectTransform>()->ScreenRect().Contains({x, y})) want.push_back(g);
      auto got = engine.RaycastUI({x, y});
      ASSERT_EQ(got, want) << x << "," << y;
      hits += !got.empty();
    }
  EXPECT_GT(hits, 100);
}

TEST_F(EngineUiTest, ACanvasDrawnLaterIsHitFirst) {
  GameObject* dialog = MakeCanvas("Dialog", 10);  // made first, drawn above
  GameObject* board = MakeCanvas("Board", 0);
  Element("DialogPanel", dialog, {0.5f, 0.5f}, {0, 0}, {300, 300});
  Element("BoardPanel", board, {0.5f, 0.5f}, {0, 0}, {300, 300});
  engine.LayoutCanvases();
  auto hits = engine.RaycastUI({540, 960});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->name, "DialogPanel");
}

TEST_F(EngineUiTest, ButtonGetsDownUpAndClickWhenReleasedOverIt) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* play = MakeButton("Play", canvas);
  engine.LayoutCanvases();

  engine.InjectTouch(0, TouchPhase::Began, {540, 960});
  engine.InjectTouch(0, TouchPhase::Ended, {545, 965});
  engine.Frame();
  EXPECT_EQ(Join(log), "down:Play");
  EXPECT_TRUE(play->pressed);
  engine.Frame();
  EXPECT_EQ(Join(log), "down:Play up:Play click:Play");
  EXPECT_FALSE(play->pressed);

  // Dragged off and back on before the release still clicks.
  log.clear();
  engine.InjectTouch(0, TouchPhase::Began, {540, 960});
  engine.Frame();
  engine.InjectTouch(0, TouchPhase::Moved, {100, 100});
  engine.Frame();
  engine.InjectTouch(0, TouchPhase::Moved, {600, 990});
  engine.InjectTouch(0, TouchPhase::Ended, {600, 990});
  engine.Frame();
  EXPECT_EQ(Join(log), "down:Play up:Play click:Play");
}

TEST_F(EngineUiTest, NoClickWhenReleasedElsewhereOrCanceled) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeButton("Play", canvas);
  Button* other = MakeButton("Other", canvas);
  other->gameObject->GetComponent<RectTransform>()->anchoredPosition = {0, 300};
  engine.LayoutCanvases();

  Tap({540, 960}, {100, 100});
  EXPECT_EQ(Join(log), "down:Play up:Play");
  log.clear();
  Tap({540, 960}, {540, 1260});  // released over another button: neither clicks
  EXPECT_EQ(Join(log), "down:Play up:Play");
  log.clear();
  engine.InjectTouch(0, TouchPhase::Began, {540, 960});
  engine.Frame();
  engine.InjectTouch(0, TouchPhase::Canceled, {540, 960});
  engine.Frame();
  EXPECT_EQ(Join(log), "down:Play up:Play");
}

TEST_F(EngineUiTest, ButtonHitThroughItsChildAndNotWhenNotInteractable) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* play = MakeButton("Play", canvas);
  Element("Icon", play->gameObject, {0.5f, 0.5f}, {0, 0}, {50, 50});  // drawn over the button
  engine.LayoutCanvases();
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(Join(log), "down:Play up:Play click:Play");

  log.clear();
  play->interactable = false;
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(Join(log), "");
  play->interactable = true;
  play->enabled = false;
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(Join(log), "");
}

TEST_F(EngineUiTest, AHandlerMayDestroyTheButton) {
  GameObject* canvas = MakeCanvas("Canvas");
  Button* inUp = MakeButton("InUp", canvas);
  Button* inClick = MakeButton("InClick", canvas);
  inClick->gameObject->GetComponent<RectTransform>()->anchoredPosition = {0, 300};
  inUp->onPointerUp.push_back([this, go = inUp->gameObject] { scene().DestroyImmediate(go); });
  inClick->onClick.push_back([this, go = inClick->gameObject] { scene().DestroyImmediate(go); });
  engine.LayoutCanvases();
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(Join(log), "down:InUp up:InUp");  // gone before the click
  Tap({540, 1260}, {540, 1260});
  EXPECT_EQ(Join(log), "down:InUp up:InUp down:InClick up:InClick click:InClick");
  EXPECT_EQ(scene().Find("InUp"), nullptr);
  EXPECT_EQ(scene().Find("InClick"), nullptr);
  log.clear();
  Tap({540, 960}, {540, 960});
  EXPECT_EQ(Join(log), "");
}

namespace {

class CardInput : public Behaviour, public PointerHandler {
 public:
  explicit CardInput(Log* l) : log(l) {}
  Log* log;
  PointerEvent lastBegin;
  void OnPointerDown(const PointerEvent&) override { log->push_back("down"); }
  void OnBeginDrag(const PointerEvent& e) override {
    lastBegin = e;
    log->push_back("begin");
  }
  void OnDrag(const PointerEvent&) override { log->push_back("drag"); }
  void OnEndDrag(const PointerEvent&) override { log->push_back("end"); }
  void OnPointerUp(const PointerEvent&) override { log->push_back("up"); }
  void OnPointerClick(const PointerEvent&) override { log->push_back("click"); }
};

}  // namespace

class EngineWorldPointerTest : public EngineUiTest {
 protected:
  void SetUp() override {
    GameObject* camGo = scene().Create("Main Camera");
    camGo->transform.localPosition = {0, 0, -10};
    engine.mainCamera = camGo->AddComponent<Camera>();
    card = scene().Create("Card");
    card->AddComponent<BoxCollider2D>()->size = {1, 1.5f};
    auto* sr = card->AddComponent<SpriteRenderer>();
    sr->sprite = MakeSprite("card", {1, 1.5f});
    card->AddComponent<CardInput>(&log);
  }
  // Drives finger 0 through the given positions, one frame each: first down, last up.
  void Gesture(const std::vector<Vec2>& path) {
    for (size_t i = 0; i < path.size(); ++i) {
      TouchPhase ph =
          i == 0 ? TouchPhase::Began : (i + 1 == path.size() ? TouchPhase::Ended : TouchPhase::Moved);
      engine.InjectTouch(0, ph, path[i]);
      engine.Frame();
    }
    engine.Frame();
  }
  GameObject* card = nullptr;
  const Vec2 centre{540, 960};
};

TEST_F(EngineWorldPointerTest, TapGivesDownUpAndClick) {
  engine.InjectTouch(0, TouchPhase::Began, centre);
  engine.InjectTouch(0, TouchPhase::Ended, centre);
  engine.Frame();
  EXPECT_EQ(Join(log), "down");
  engine.Frame();
  EXPECT_EQ(Join(log), "down up click");
}

TEST_F(EngineWorldPointerTest, DragBeginsOnlyPastTheThreshold) {
  struct Case {
    std::vector<Vec2> path;
    std::string expected;
  };
  const Case cases[] = {
      {{{540, 960}, {543, 960}, {544, 960}}, "down up click"},  // under 5 px: still a click
      {{{540, 960}, {543, 960}, {546, 960}, {550, 962}, {550, 962}}, "down begin drag drag end up"},
      {{{540, 960}, {543, 964}, {540, 960}}, "down begin drag end up"},  // 5 px out and back: no click
      {{{540, 960}, {548, 960}, {560, 960}}, "down begin drag end up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    log.clear();
    Gesture(c.path);
    EXPECT_EQ(Join(log), c.expected);
  }
  EXPECT_EQ(card->GetComponent<CardInput>()->lastBegin.pressPosition, (Vec2{540, 960}));
  EXPECT_EQ(card->GetComponent<CardInput>()->lastBegin.position, (Vec2{548, 960}));
}

TEST_F(EngineWorldPointerTest, UiAboveTheCardTakesTheTouch) {
  GameObject* canvas = MakeCanvas("Canvas");
  MakeButton("Over", canvas);
  engine.LayoutCanvases();
  Gesture({centre, centre});
  EXPECT_EQ(Join(log), "down:Over up:Over click:Over");

  // A plain image blocks too.
  log.clear();
  canvas->transform.Find("Over")->gameObject()->SetActive(false);
  Element("Cover", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
  engine.LayoutCanvases();
  Gesture({centre, centre});
  EXPECT_EQ(Join(log), "");
}

TEST_F(EngineWorldPointerTest, NoWorldEventsWhenOffOrMissed) {
  engine.worldPointerDispatch = false;
  Gesture({centre, centre});
  EXPECT_EQ(Join(log), "");
  engine.worldPointerDispatch = true;
  Gesture({{100, 100}, {540, 960}});  // pressed elsewhere, released over the card
  EXPECT_EQ(Join(log), "");
}

TEST_F(EngineWorldPointerTest, CardDestroyedWhileHeldGetsNothingMore) {
  engine.InjectTouch(0, TouchPhase::Began, centre);
  engine.Frame();
  scene().Destroy(card);
  engine.Frame();
  engine.InjectTouch(0, TouchPhase::Moved, {600, 960});
  engine.Frame();
  engine.InjectTouch(0, TouchPhase::Ended, {600, 960});
  engine.Frame();
  EXPECT_EQ(Join(log), "down");
}
