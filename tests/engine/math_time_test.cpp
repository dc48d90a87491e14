// Quaternion helpers, the clocks and the frame time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;

namespace {

// Quaternions q and -q are the same rotation.
void ExpectSameRotation(Quat a, Quat b, float eps = 1e-5f) {
  float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::fabs(dot), 1.0f, eps) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

float Norm(Quat q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

// Angle distance on the circle, degrees.
float AngleDiff(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

}  // namespace

TEST(EngineMathTest, EulerRoundTripsForTheCardTurns) {
  for (float y : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(y);
    Vec3 e = Quat::Euler(0, y, 0).EulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, y, 1e-3);
    EXPECT_NEAR(e.z, 0, 1e-3);
    EXPECT_GE(e.y, 0);
    EXPECT_LT(e.y, 360);
  }
}

TEST(EngineMathTest, EulerRoundTripsForGeneralAngles) {
  const Vec3 cases[] = {{30, 45, 60}, {0, 0, 200}, {-20, 300, 10}, {10, 180, 350}, {89, 0, 0}};
  for (Vec3 in : cases) {
    SCOPED_TRACE(testing::Message() << in.x << "," << in.y << "," << in.z);
    Quat q = Quat::Euler(in.x, in.y, in.z);
    EXPECT_NEAR(Norm(q), 1, 1e-5);
    Vec3 out = q.EulerAngles();
    EXPECT_LT(AngleDiff(out.x, in.x), 0.05f);
    EXPECT_LT(AngleDiff(out.y, in.y), 0.05f);
    EXPECT_LT(AngleDiff(out.z, in.z), 0.05f);
    ExpectSameRotation(Quat::Euler(out.x, out.y, out.z), q);
  }
  // Looking straight up: any split of y and z is the same rotation.
  Quat up = Quat::Euler(90, 40, 0);
  Vec3 e = up.EulerAngles();
  ExpectSameRotation(Quat::Euler(e.x, e.y, e.z), up, 1e-4f);
}

TEST(EngineMathTest, EulerAppliesZThenXThenY) {
  // Rotating (1,0,0) by z 90 gives (0,1,0); x 90 then takes it to (0,0,1); y 90 then to (1,0,0).
  Quat q = Quat::Euler(90, 90, 90);
  Scene s("s");
  GameObject* parent = s.Create("parent");
  parent->transform.localRotation = q;
  GameObject* child = s.Create("child", &parent->transform);
  child->transform.localPosition = {1, 0, 0};
  Vec3 p = child->transform.position();
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  child->transform.localPosition = {0, 1, 0};  // z: (-1,0,0); x: unchanged; y 90: (0,0,1)
  p = child->transform.position();
  EXPECT_NEAR(p.x, 0, 1e-5);
  EXPECT_NEAR(p.y, 0, 1e-5);
  EXPECT_NEAR(p.z, 1, 1e-5);
}

TEST(EngineMathTest, LerpClampsNormalizesAndTakesTheShortArc) {
  Quat a = Quat::Euler(0, 0, 0), b = Quat::Euler(0, 90, 0);
  ExpectSameRotation(Quat::Lerp(a, b, -1), a);
  ExpectSameRotation(Quat::Lerp(a, b, 2), b);
  Quat mid = Quat::Lerp(a, b, 0.5f);
  EXPECT_NEAR(Norm(mid), 1, 1e-6);
  EXPECT_NEAR(mid.EulerAngles().y, 45, 1e-3);

  // b and -b are the same turn: the blend must not swing the long way round.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(Quat::Lerp(a, negB, 0.5f).EulerAngles().y, 45, 1e-3);
  Quat c = Quat::Euler(0, 350, 0), d = Quat::Euler(0, 10, 0);
  EXPECT_LT(AngleDiff(Quat::Lerp(c, d, 0.5f).EulerAngles().y, 0), 1e-3f);
}

TEST(EngineMathTest, HorizontalScaleIsTheAbsoluteCosineOfTheTurn) {
  for (float y : {0.0f, 30.0f, 60.0f, 90.0f, 120.0f, 180.0f, 270.0f, 300.0f}) {
    SCOPED_TRACE(y);
    EXPECT_NEAR(Quat::Euler(0, y, 0).HorizontalScale(), std::fabs(std::cos(y * kDeg2Rad)), 1e-5);
  }
  // A spin in the screen plane does not narrow the picture.
  for (float z : {0.0f, 45.0f, 90.0f, 180.0f}) {
    SCOPED_TRACE(z);
    EXPECT_NEAR(Quat::Euler(0, 0, z).HorizontalScale(), 1, 1e-5);
    EXPECT_NEAR(Quat::Euler(0, 60, z).HorizontalScale(), 0.5f, 1e-5);
  }
}

TEST(EngineMathTest, RectContainsItsEdges) {
  Rect r{1, 2, 3, 4};
  EXPECT_TRUE(r.Contains({1, 2}));
  EXPECT_TRUE(r.Contains({4, 6}));
  EXPECT_FALSE(r.Contains({0.999f, 3}));
  EXPECT_FALSE(r.Contains({2, 6.001f}));
  EXPECT_EQ(Color::RGB(0xFF8000, 0.5f), (Color{1, 128 / 255.0f, 0, 0.5f}));
}

TEST(EngineTimeTest, ManualClockCarriesTheRemainder) {
  struct Case {
    int fps, frames;
    int64_t ns;
  };
  const Case cases[] = {{60, 60, 1000000000},   {60, 30, 500000000}, {45, 45, 1000000000}, {7, 7, 1000000000},
                        {7, 700, 100000000000}, {30, 1, 33333333},   {0, 60, 1000000000}};  // no rate: 60
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps, " << c.frames << " frames");
    ManualClock clock;
    EXPECT_TRUE(clock.IsManual());
    for (int i = 0; i < c.frames; ++i) clock.Advance(c.fps);
    EXPECT_EQ(clock.NowNs(), c.ns);
  }
}

class EngineTimeFrameTest : public enginetest::EngineFixture {};

TEST_F(EngineTimeFrameTest, FrameTimeFollowsTheManualStep) {
  Application::targetFrameRate() = 45;
  Frames(45);
  EXPECT_EQ(Time::time(), 1.0);
  EXPECT_EQ(Time::realtimeSinceStartup(), 1.0);
  EXPECT_EQ(Time::frameCount(), 45u);
  EXPECT_NEAR(Time::deltaTime(), 1 / 45.0, 1e-6);

  Application::targetFrameRate() = 60;
  Frames(30);
  EXPECT_EQ(Time::time(), 1.5);
  EXPECT_NEAR(Time::deltaTime(), 1 / 60.0, 1e-6);
}

namespace {

// Steps like a system clock that stalls: 1/60 s per frame, and one long jump.
class JumpClock : public Clock {
 public:
  explicit JumpClock(int jumpAt) : jumpAt_(jumpAt) {}
  int64_t NowNs() override { return ns_; }
  void Advance(int) override {
    ++frames_;
    ns_ += frames_ == jumpAt_ ? 5000000000LL : 16666667;
  }

 private:
  int jumpAt_, frames_ = 0;
  int64_t ns_ = 0;
};

}  // namespace

TEST(EngineFrameTime, EachEngineKeepsItsOwnAndTheOneMadeLastIsRead) {
  Engine outer(nullptr, std::make_unique<ManualClock>(), 100, 100);
  outer.frameTime.targetFrameRate = 10;
  for (int i = 0; i < 10; ++i) outer.Frame();
  EXPECT_EQ(Time::time(), 1.0);
  {
    Engine inner(nullptr, std::make_unique<ManualClock>(), 100, 100);
    EXPECT_EQ(Time::time(), 0);
    EXPECT_EQ(Time::frameCount(), 0u);
    EXPECT_EQ(Application::targetFrameRate(), 15);
    Application::targetFrameRate() = 50;
    inner.Frame();
    EXPECT_EQ(Time::time(), 0.02);
  }
  EXPECT_EQ(Time::time(), 1.0);
  EXPECT_EQ(Time::frameCount(), 10u);
  EXPECT_EQ(Application::targetFrameRate(), 10);
  EXPECT_NEAR(Time::deltaTime(), 0.1, 1e-6);
}

TEST(EngineTimeJumpTest, DeltaTimeIsClampedButSceneTimeIsNot) {
  Engine e(nullptr, std::make_unique<JumpClock>(3), 1080, 1920);
  e.frameTime.targetFrameRate = 60;
  e.Frame();
  e.Frame();
  EXPECT_NEAR(Time::deltaTime(), 0.0166667, 1e-6);
  e.Frame();
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  EXPECT_NEAR(Time::time(), 5.0333333, 1e-6);
  e.Frame();
  EXPECT_NEAR(Time::deltaTime(), 0.0166667, 1e-6);
}
