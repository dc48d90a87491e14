// Touch ripples on the board's buttons: a tap's ripple grows to 85 % of its final size while fading and
// goes; a held one stops small and breathes until the finger lifts; the final size from the host; which
// host each button's press ripples on, where and how small it is held; sprite hosts and the timer.
#include "ui/ripple.h"

#include <algorithm>

#include "support/board_fixture.h"

namespace {

TEST(RippleMaxSize, FromTheHostsRectangle) {
  struct Case {
    eng::Vec2 size;
    eng::Vec3 scale;
    float expected;
  } cases[] = {
      {{600, 100}, {1, 1, 1}, 24}, {{100, 600}, {1, 1, 1}, 24},       {{200, 200}, {1, 1, 1}, 4},
      {{0, 0}, {2, 1.5f, 1}, 8},   {{0, 0}, {0.01f, 0.01f, 1}, 0.5f}, {{5000, 1}, {1, 1, 1}, 1000},
      {{0, 50}, {3, 1, 1}, 1000},  // zero by one side: infinite, clamped
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(UIRipple::InterfaceMaxSize(c.size, c.scale), c.expected) << c.size.x << "x" << c.size.y;
}

class RippleFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build();
    StartAndDeal();
  }
  eng::GameObject* Plate() {
    return engine->scene().Find("DrawButton")->transform.Find("ButtonWaku")->gameObject();
  }
  eng::GameObject* RippleObject() { return eng::FindChild(Plate(), "Ripple"); }
  float ScaleOf(eng::GameObject* go) { return go->transform.localScale.x; }
  float Alpha(eng::GameObject* go) { return go->GetComponent<eng::Image>()->color.a; }
};

TEST_F(RippleFixture, ATapGrowsToEightyFivePercentFadingThenGoes) {
  const eng::Vec2 p = ButtonPoint("DrawButton");
  engine->InjectTouch(0, eng::TouchPhase::Began, p);
  Frames(1);
  ASSERT_NE(RippleObject(), nullptr);
  const float max = Plate()->GetComponent<UIRipple>()->MaxSize;
  EXPECT_FLOAT_EQ(max, 4 * 250.0f / 124.0f);
  EXPECT_NEAR(RippleObject()->transform.position().x, p.x, 1);
  engine->InjectTouch(0, eng::TouchPhase::Ended, p);
  Frames(1);
  eng::ObjectRef ref(RippleObject());
  float lastScale = ScaleOf(ref.Get()), lastAlpha = Alpha(ref.Get());
  EXPECT_GT(MySceneManager::ObjectMovingCount(), 0) << "a living ripple keeps the frame rate up";
  int frames = 0;
  while (ref && frames < 400) {
    Frames(1);
    ++frames;
    if (!ref) break;
    EXPECT_GT(ScaleOf(ref.Get()), lastScale);
    EXPECT_LT(Alpha(ref.Get()), lastAlpha);
    lastScale = ScaleOf(ref.Get());
    lastAlpha = Alpha(ref.Get());
  }
  EXPECT_FALSE(ref) << "the ripple goes at its final size";
  EXPECT_LT(lastScale, 0.85f * max);
  EXPECT_GT(lastScale, 0.8f * max);
  EXPECT_LT(lastAlpha, 0.2f);
  Settle();
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0) << "a gone ripple lowers the motion count";
}

TEST_F(RippleFixture, AHeldButtonsRippleBreathesSmallUntilReleased) {
  const eng::Vec2 p = ButtonPoint("DrawButton");
  engine->InjectTouch(0, eng::TouchPhase::Began, p);
  Frames(1);
  eng::ObjectRef ref(RippleObject());
  ASSERT_TRUE(ref);
  const float keep = UIRipple::KeepMaxSizeMagDef * Plate()->GetComponent<UIRipple>()->MaxSize;
  Frames(60);  // reaches the held size
  float lo = 1e9f, hi = 0;
  int turns = 0;
  bool growing = true;
  float last = ScaleOf(ref.Get());
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    ASSERT_TRUE(ref) << "a held ripple stays";
    const float s = ScaleOf(ref.Get());
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    if ((s > last) != growing) {
      growing = s > last;
      ++turns;
    }
    last = s;
  }
  EXPECT_GT(lo, 0.88f * keep);
  EXPECT_LT(hi, 1.02f * keep);
  EXPECT_GE(turns, 4) << "it breathes";
  EXPECT_GT(MySceneManager::ObjectMovingCount(), 0) << "a held ripple keeps the frame rate up";
  engine->InjectTouch(0, eng::TouchPhase::Ended, p);
  Frames(200);
  EXPECT_FALSE(ref) << "released, it grows on and goes";
}

TEST_F(RippleFixture, ANewRippleEndsTheOlderOneAQuarterSecondLater) {
  eng::GameObject* plate = Plate();
  auto* host = plate->GetComponent<UIRipple>();
  host->Speed = 0.01f;  // slow enough to outlive the test on its own
  eng::ObjectRef first(host->CreateRipple(ButtonPoint("DrawButton"), false, 0.14f));
  Frames(1);
  eng::ObjectRef second(host->CreateRipple(ButtonPoint("DrawButton"), false, 0.14f));
  const double t0 = Now();
  RunUntil([&] { return !first; }, 100);
  EXPECT_NEAR(Now() - t0, 0.25, 0.03);
  EXPECT_TRUE(second);
  EXPECT_EQ(plate->transform.children().front(), &second.Get()->transform)
      << "drawn below the plate's others";
}

// The newest held ripple in the scene.
Ripple* HeldRipple(eng::Scene& s) {
  Ripple* found = nullptr;
  for (auto* go : s.objects())
    if (auto* r = go->GetComponent<Ripple>(); r && r->IsKeep && !go->IsDestroyed()) found = r;
  return found;
}

TEST_F(RippleFixture, EachButtonRipplesOnItsHostWhereAndAsSmallAsItShould) {
  struct Case {
    const char* button;
    const char* host;  // the object whose UIRipple the press uses (null: the button's plate)
    bool atButton;     // else at the pointer
    float keepMag;
  } cases[] = {
      {"DrawButton", nullptr, false, 0.14f},   {"CoinButton", nullptr, false, 0.14f},
      {"UndoButton", "BottomBar", true, 0.1f}, {"AllUndoButton", "BottomBar", true, 0.1f},
      {"HintButton", "BottomBar", true, 0.1f}, {"NewGameButton", "BottomBar", true, 0.1f},
      {"MenuButton", "TopBar", true, 0.1f},
  };
  eng::Scene& s = engine->scene();
  pm->DrawCard();  // something to undo
  Settle();
  s.Find("CoinButton")->GetComponent<eng::Button>()->interactable = true;
  const eng::Vec2 far{5, static_cast<float>(engine->screenHeight()) / 2};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    eng::GameObject* button = s.Find(c.button);
    eng::Transform* host = c.host ? &s.Find(c.host)->transform : button->transform.Find("ButtonWaku");
    ASSERT_TRUE(host && host->gameObject()->GetComponent<UIRipple>());
    // Off the button's centre, so the pointer and the button differ.
    const eng::Vec2 p = ButtonPoint(c.button) + eng::Vec2{12, -9};
    engine->InjectTouch(0, eng::TouchPhase::Began, p);
    Frames(1);
    Ripple* r = HeldRipple(s);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->gameObject->transform.parent(), host);
    EXPECT_FLOAT_EQ(r->KeepMaxSizeMag, c.keepMag);
    const eng::Vec2 at = c.atButton ? button->transform.position().xy() : p;
    EXPECT_NEAR(r->gameObject->transform.position().x, at.x, 0.5f);
    EXPECT_NEAR(r->gameObject->transform.position().y, at.y, 0.5f);
    // Slid off and released: the ripple is let go and the press cancelled.
    engine->InjectTouch(0, eng::TouchPhase::Moved, far);
    Frames(1);
    engine->InjectTouch(0, eng::TouchPhase::Ended, far);
    Frames(1);
    EXPECT_FALSE(r->IsKeep);
    EXPECT_EQ(UIController::ActionDiv(), Define::GUIAction::None);
  }
}

TEST_F(RippleFixture, TheMenusBackButtonRipplesOnTheMenusBarAndTheMenuButtonsComesAlong) {
  eng::Scene& s = engine->scene();
  eng::GameObject* bar = menu->TopBar;  // hidden until the menu opens
  engine->InjectTouch(0, eng::TouchPhase::Began, ButtonPoint("MenuButton"));
  Frames(1);
  eng::ObjectRef menuRipple(eng::FindChild(s.Find("TopBar"), "Ripple"));
  ASSERT_TRUE(menuRipple);
  engine->InjectTouch(0, eng::TouchPhase::Ended, ButtonPoint("MenuButton"));
  Frames(1);
  ASSERT_TRUE(menuRipple);
  EXPECT_EQ(menuRipple->transform.parent(), &bar->transform) << "taken along by the menu";
  RunUntil([] { return UIController::GetSceneDiv() == Define::UIScene::Menu; });
  const eng::Vec2 p = ButtonPoint("BackButton") + eng::Vec2{10, 10};
  engine->InjectTouch(0, eng::TouchPhase::Began, p);
  Frames(1);
  Ripple* r = HeldRipple(s);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->gameObject->transform.parent(), &bar->transform);
  EXPECT_FLOAT_EQ(r->KeepMaxSizeMag, 0.1f);
  EXPECT_NEAR(r->gameObject->transform.position().x, s.Find("BackButton")->transform.position().x, 0.5f);
  engine->InjectTouch(0, eng::TouchPhase::Ended, p);
  Frames(2);
  RunUntil([] { return UIController::GetSceneDiv() == Define::UIScene::Board; });
  for (auto* t : bar->transform.children())
    EXPECT_FALSE(t->gameObject()->GetComponent<Ripple>()) << "the ripples went back to the top bar";
}

TEST_F(RippleFixture, ASpriteHostsRipplesAreSpritesJustAboveItSizedByItsBounds) {
  eng::Scene& s = engine->scene();
  eng::GameObject* host = s.Create("SpriteHost");
  host->transform.SetPosition({1, 2, 0});
  auto* sr = host->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::MakeSprite("ButtonWaku", {3, 1.5f});
  sr->sortingOrder = 40;
  auto* ui = host->AddComponent<UIRipple>();
  ui->IsUseSpriteRenderer = true;
  eng::GameObject* go = ui->CreateRipple({1.5f, 2.5f}, false, 0.14f);
  EXPECT_FLOAT_EQ(ui->MaxSize, 3) << "the larger side of the sprite's bounds";
  auto* rsr = go->GetComponent<eng::SpriteRenderer>();
  ASSERT_TRUE(rsr);
  EXPECT_FALSE(go->GetComponent<eng::Image>());
  EXPECT_EQ(rsr->sortingOrder, 41);
  EXPECT_NEAR(go->transform.position().x, 1.5f, 1e-4f);
  eng::ObjectRef ref(go);
  float last = 0;
  while (ref) {
    ASSERT_LT(Now(), 30);
    last = ref->transform.localScale.x;
    Frames(1);
  }
  EXPECT_GT(last, 0.8f * 3);
}

TEST_F(RippleFixture, ATimerRipplesAtItsRateThroughItsColours) {
  eng::Scene& s = engine->scene();
  eng::GameObject* host = s.Find("TopBar");
  auto* ui = host->GetComponent<UIRipple>();
  auto* timer = host->AddComponent<RippleTimer>();
  timer->Rate = 0.5f;
  timer->T = Now();
  timer->Offset = {200, 300};
  const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  timer->Colors = {red, blue};
  std::vector<double> made;
  std::vector<eng::Color> colours;
  std::vector<eng::ObjectRef> seen;
  const double t0 = Now();
  while (Now() - t0 < 1.6) {
    Frames(1);
    for (auto* t : host->transform.children())
      if (auto* r = t->gameObject()->GetComponent<Ripple>();
          r && std::none_of(seen.begin(), seen.end(), [&](auto& x) { return x.Get() == t->gameObject(); })) {
        seen.emplace_back(t->gameObject());
        made.push_back(Now() - t0);
        colours.push_back(r->StartColor);
        EXPECT_FALSE(r->IsKeep);
        EXPECT_NEAR(t->position().x, 200, 0.5f);
      }
  }
  ASSERT_EQ(made.size(), 3u);
  EXPECT_NEAR(made[1] - made[0], 0.5, 0.03);
  EXPECT_NEAR(made[2] - made[1], 0.5, 0.03);
  EXPECT_EQ(timer->ColorIndex, 1) << "wrapped after the last colour";
  EXPECT_EQ(colours[1], red);
  EXPECT_EQ(colours[2], blue);
  EXPECT_EQ(ui->StartColor, red);
  EXPECT_EQ(ui->EndColor, red);
}

}  // namespace
