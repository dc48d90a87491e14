// Touch ripples on the board's buttons: a tap's ripple grows to 85 % of its final size while fading and
// goes; a held one stops small and breathes until the finger lifts; the final size from the host.
#include "ui/ripple.h"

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
    return engine->scene().Find("HintButton")->transform.Find("ButtonWaku")->gameObject();
  }
  eng::GameObject* RippleObject() { return eng::FindChild(Plate(), "Ripple"); }
  float ScaleOf(eng::GameObject* go) { return go->transform.localScale.x; }
  float Alpha(eng::GameObject* go) { return go->GetComponent<eng::Image>()->color.a; }
};

TEST_F(RippleFixture, ATapGrowsToEightyFivePercentFadingThenGoes) {
  const eng::Vec2 p = ButtonPoint("HintButton");
  engine->InjectTouch(0, eng::TouchPhase::Began, p);
  Frames(1);
  ASSERT_NE(RippleObject(), nullptr);
  const float max = Plate()->GetComponent<UIRipple>()->MaxSize;
  EXPECT_FLOAT_EQ(max, 4 * 230.0f / 180.0f);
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
  const eng::Vec2 p = ButtonPoint("HintButton");
  engine->InjectTouch(0, eng::TouchPhase::Began, p);
  Frames(1);
  eng::ObjectRef ref(RippleObject());
  ASSERT_TRUE(ref);
  const float keep = UIController::kButtonKeepMag * Plate()->GetComponent<UIRipple>()->MaxSize;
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
  auto* host = plate->AddComponent<UIRipple>();
  host->Speed = 0.01f;  // slow enough to outlive the test on its own
  eng::ObjectRef first(host->CreateRipple(ButtonPoint("HintButton"), false, 0.14f));
  Frames(1);
  eng::ObjectRef second(host->CreateRipple(ButtonPoint("HintButton"), false, 0.14f));
  const double t0 = Now();
  RunUntil([&] { return !first; }, 100);
  EXPECT_NEAR(Now() - t0, 0.25, 0.03);
  EXPECT_TRUE(second);
  EXPECT_EQ(plate->transform.children().front(), &second.Get()->transform)
      << "drawn below the plate's others";
}

}  // namespace
