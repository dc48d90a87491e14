// Camera conversions, the fixed-step 2D physics, and the collider queries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineFixture;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

Camera* AddCamera(Engine& e) {
  GameObject* go = e.scene().Create("Main Camera");
  go->transform.localPosition = {0, 0, -10};
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = 5;
  e.mainCamera = cam;
  return cam;
}

}  // namespace

class EngineCameraTest : public EngineFixture {
 protected:
  Camera* cam = AddCamera(engine);
};

TEST_F(EngineCameraTest, ViewportCornersSpanTheOrthographicView) {
  struct Case {
    Vec3 viewport;
    Vec3 world;
  };
  const Case cases[] = {
      {{0, 0, 0}, {-2.8125f, -5, 0}},
      {{1, 1, 0}, {2.8125f, 5, 0}},
      {{0.5f, 0.5f, 0}, {0, 0, 0}},
      {{1, 0, 0}, {2.8125f, -5, 0}},
      {{0.25f, 0.75f, 0}, {-1.40625f, 2.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewport.x << "," << c.viewport.y);
    Vec3 w = cam->ViewportToWorldPoint(c.viewport);
    EXPECT_NEAR(w.x, c.world.x, 1e-5);
    EXPECT_NEAR(w.y, c.world.y, 1e-5);
    Vec3 screen = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.viewport.x * 1080, 1e-3);
    EXPECT_NEAR(screen.y, c.viewport.y * 1920, 1e-3);
    Vec3 back = cam->ScreenToWorldPoint({c.viewport.x * 1080, c.viewport.y * 1920, 0});
    EXPECT_NEAR(back.x, c.world.x, 1e-5);
    EXPECT_NEAR(back.y, c.world.y, 1e-5);
  }
  EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 192);
}

TEST_F(EngineCameraTest, ConversionsFollowTheCameraPositionAndSize) {
  cam->gameObject->transform.localPosition = {1, 2, -10};
  cam->orthographicSize = 2.5f;
  Vec3 w = cam->ViewportToWorldPoint({0, 0, 0});
  EXPECT_NEAR(w.x, 1 - 1.40625f, 1e-5);
  EXPECT_NEAR(w.y, 2 - 2.5f, 1e-5);
  Vec3 s = cam->WorldToScreenPoint({1, 2, 0});
  EXPECT_NEAR(s.x, 540, 1e-3);
  EXPECT_NEAR(s.y, 960, 1e-3);
  EXPECT_NEAR(s.z, 10, 1e-5);  // distance in front of the camera
}

TEST_F(EngineCameraTest, TheCameraTakesTheScreenSizeEachFrame) {
  // A wide screen: the view stays 10 units high and grows wider.
  engine.SetScreenSize(1920, 1080);
  engine.Frame();
  EXPECT_EQ(cam->pixelWidth, 1920);
  EXPECT_EQ(cam->pixelHeight, 1080);
  Vec3 tr = cam->ViewportToWorldPoint({1, 1, 0});
  EXPECT_NEAR(tr.x, 5 * 16 / 9.0f, 1e-4);
  EXPECT_NEAR(tr.y, 5, 1e-5);

  // A camera made after the engine learnt the screen size.
  Engine small(nullptr, std::make_unique<ManualClock>(), 540, 960);
  Camera* c = AddCamera(small);
  small.Frame();
  Vec3 s = c->WorldToScreenPoint({2.8125f, 5, 0});
  EXPECT_NEAR(s.x, 540, 1e-3);
  EXPECT_NEAR(s.y, 960, 1e-3);
}

// The on-screen mark is worked out again whenever anything it depends on changes, however deep.
TEST_F(EngineCameraTest, TheOnScreenMarkFollowsEveryChangeOfWhatItDependsOn) {
  GameObject* card = scene().Create("Card");
  auto* mark = card->AddComponent<Rendered>();
  GameObject* face = scene().Create("Face", &card->transform);
  auto* sr = face->AddComponent<SpriteRenderer>();
  sr->sprite = MakeSprite("Face", {1, 1});
  GameObject* holder = scene().Create("Holder");
  holder->transform.localPosition = {10, 0, 0};
  // Five levels, more than a mark keeps: its pose is worked out each time.
  GameObject* deep = scene().Create("Deep");
  GameObject* tip = deep;
  for (int i = 0; i < 4; ++i) tip = scene().Create("Level", &tip->transform);
  tip->AddComponent<SpriteRenderer>()->sprite = MakeSprite("Tip", {1, 1});
  auto* deepMark = deep->AddComponent<Rendered>();

  struct Step {
    const char* what;
    std::function<void()> change;
    bool cardShown, deepShown;
  };
  const Step steps[] = {
      {"at rest in the middle", [] {}, true, true},
      {"the card slides off to the right",
       [&] {
         card->transform.localPosition = {10, 0, 0};
       },
       false, true},
      {"and back", [&] { card->transform.localPosition = {}; }, true, true},
      {"the camera looks away",
       [&] {
         cam->gameObject->transform.localPosition = {20, 0, -10};
       },
       false, false},
      {"and back",
       [&] {
         cam->gameObject->transform.localPosition = {0, 0, -10};
       },
       true, true},
      {"the face moves within the card",
       [&] {
         face->transform.localPosition = {-10, 0, 0};
       },
       false, true},
      {"and back", [&] { face->transform.localPosition = {}; }, true, true},
      {"the card goes under a holder off screen", [&] { card->transform.SetParent(&holder->transform); },
       false, true},
      {"the holder comes in", [&] { holder->transform.localPosition = {}; }, true, true},
      {"the card slides out along the holder",
       [&] {
         card->transform.localPosition = {5, 0, 0};
       },
       false, true},
      {"the holder turns it round to the front",
       [&] { holder->transform.localRotation = Quat::Euler(0, 90, 0); }, true, true},
      {"and back", [&] { holder->transform.localRotation = Quat::Identity(); }, false, true},
      {"the card is taken out again", [&] { card->transform.SetParent(nullptr); }, false, true},
      {"to the middle", [&] { card->transform.localPosition = {}; }, true, true},
      {"the card waits just off the edge",
       [&] {
         card->transform.localPosition = {4, 0, 0};
       },
       false, true},
      {"the camera widens its view", [&] { cam->orthographicSize = 10; }, true, true},
      {"and narrows it", [&] { cam->orthographicSize = 5; }, false, true},
      {"the card grows",
       [&] {
         card->transform.localScale = {4, 4, 1};
       },
       true, true},
      {"and shrinks",
       [&] {
         card->transform.localScale = {1, 1, 1};
       },
       false, true},
      {"its picture grows",
       [&] {
         sr->sprite->size = {8, 1};
       },
       true, true},
      {"and shrinks",
       [&] {
         sr->sprite->size = {1, 1};
       },
       false, true},
      {"its picture is drawn offset",
       [&] {
         sr->offset = {-4, 0};
       },
       true, true},
      {"and drawn centred", [&] { sr->offset = {}; }, false, true},
      {"a new, wider picture",
       [&] {
         sr->sprite = MakeSprite("Other", {8, 1});
       },
       true, true},
      {"the face is hidden", [&] { face->SetActive(false); }, false, true},
      {"and shown", [&] { face->SetActive(true); }, true, true},
      {"the deep tip moves away",
       [&] {
         tip->transform.localPosition = {10, 0, 0};
       },
       true, false},
      {"the deep root brings it back",
       [&] {
         deep->transform.localPosition = {-10, 0, 0};
       },
       true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    engine.Frame();
    EXPECT_EQ(mark->IsRendered, s.cardShown);
    EXPECT_EQ(deepMark->IsRendered, s.deepShown);
  }
}

class EnginePhysicsTest : public EngineFixture {
 protected:
  Rigidbody2D* Body(Vec3 pos, float gravityScale) {
    GameObject* go = scene().Create("Body");
    go->transform.localPosition = pos;
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = gravityScale;
    return rb;
  }
};

TEST_F(EnginePhysicsTest, GravityIsScaledAndIntegratedInFixedSteps) {
  // 50 fps: one 0.02 s step per frame.
  Application::targetFrameRate() = 50;
  Rigidbody2D* full = Body({0, 0, 0}, 1);
  Rigidbody2D* half = Body({0, 0, 0}, 0.5f);
  Rigidbody2D* none = Body({0, 0, 0}, 0);
  engine.Frame();
  EXPECT_NEAR(full->velocity.y, -9.81f * 0.02f, 1e-5);
  EXPECT_NEAR(full->gameObject->transform.position().y, -9.81f * 0.02f * 0.02f, 1e-6);
  EXPECT_NEAR(half->velocity.y, -9.81f * 0.01f, 1e-5);
  EXPECT_EQ(none->velocity.y, 0);
  Frames(49);
  // After 50 steps: v = g t, y = g dt^2 (1 + 2 + ... + 50).
  EXPECT_NEAR(full->velocity.y, -9.81f, 1e-3);
  EXPECT_NEAR(full->gameObject->transform.position().y, -9.81f * 0.0004f * 1275, 1e-3);
  EXPECT_NEAR(half->velocity.y, -4.905f, 1e-3);
  ExpectNear(none->gameObject->transform.position(), {0, 0, 0});
}

TEST_F(EnginePhysicsTest, StepsAreFixedWhateverTheFrameRate) {
  struct Case {
    int fps, frames, steps;
  };
  const Case cases[] = {{60, 1, 0},  {60, 2, 1},  {60, 60, 50}, {30, 30, 50},
                        {100, 1, 0}, {100, 2, 1}, {10, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.fps);
    Engine e(nullptr, std::make_unique<ManualClock>(), 1080, 1920);
    Application::targetFrameRate() = c.fps;
    GameObject* go = e.scene().Create("Body");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->velocity = {1, 0};  // moves 0.02 per step
    for (int i = 0; i < c.frames; ++i) e.Frame();
    EXPECT_NEAR(go->transform.position().x, 0.02f * c.steps, 1e-4);
  }
}

TEST_F(EnginePhysicsTest, AddForceChangesVelocityAtTheNextStepOnly) {
  Application::targetFrameRate() = 50;
  Rigidbody2D* rb = Body({0, 0, 0}, 0);
  rb->AddForce({10, 0});
  rb->AddForce({0, 5});
  engine.Frame();
  EXPECT_NEAR(rb->velocity.x, 10 * 0.02f, 1e-6);  // dv = F/m * dt
  EXPECT_NEAR(rb->velocity.y, 5 * 0.02f, 1e-6);
  engine.Frame();
  EXPECT_NEAR(rb->velocity.x, 0.2f, 1e-6);  // the force is used up
  EXPECT_NEAR(rb->gameObject->transform.position().x, 2 * 0.2f * 0.02f, 1e-6);

  Rigidbody2D* heavy = Body({0, 0, 0}, 0);
  heavy->mass = 2;
  heavy->AddForce({10, 0});
  engine.Frame();
  EXPECT_NEAR(heavy->velocity.x, 0.1f, 1e-6);

  // At 60 fps the first frame runs no step; the force waits for it.
  Engine e(nullptr, std::make_unique<ManualClock>(), 1080, 1920);
  Application::targetFrameRate() = 60;
  auto* late = e.scene().Create("Late")->AddComponent<Rigidbody2D>();
  late->AddForce({10, 0});
  e.Frame();
  EXPECT_EQ(late->velocity.x, 0);
  e.Frame();
  EXPECT_NEAR(late->velocity.x, 0.2f, 1e-6);
}

TEST_F(EnginePhysicsTest, OnlySimulatedActiveBodiesMove) {
  Application::targetFrameRate() = 50;
  Rigidbody2D* off = Body({0, 0, 0}, 1);
  off->simulated = false;
  off->velocity = {1, 1};
  Rigidbody2D* hidden = Body({0, 0, 0}, 1);
  hidden->gameObject->SetActive(false);
  Rigidbody2D* spin = Body({3, 0, 0}, 0);
  spin->angularVelocity = 90;
  Frames(50);
  ExpectNear(off->gameObject->transform.position(), {0, 0, 0});
  ExpectNear(hidden->gameObject->transform.position(), {0, 0, 0});
  EXPECT_NEAR(spin->rotation, 90, 1e-3);
  EXPECT_NEAR(spin->gameObject->transform.eulerAngles().z, 90, 1e-2);
  ExpectNear(spin->gameObject->transform.position(), {3, 0, 0});
}

TEST_F(EnginePhysicsTest, BodiesUnderAParentMoveInWorldSpace) {
  Application::targetFrameRate() = 50;
  GameObject* parent = scene().Create("Parent");
  parent->transform.localPosition = {10, 0, 0};
  parent->transform.localScale = {2, 2, 1};
  Rigidbody2D* rb = Body({0, 0, 0}, 0);
  rb->gameObject->transform.SetParent(&parent->transform);
  rb->velocity = {1, 0};
  Frames(50);
  ExpectNear(rb->gameObject->transform.position(), {11, 0, 0});
}

class EngineQueryTest : public EngineFixture {
 protected:
  Camera* cam = AddCamera(engine);
  SpritePtr sprite = MakeSprite("card", {1, 1.5f});

  BoxCollider2D* Card(Vec3 pos, int order, Vec2 size = {1, 1.5f}) {
    GameObject* go = scene().Create("Card");
    go->transform.localPosition = pos;
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = order;
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
  Vec2 Screen(Vec3 world) { return cam->WorldToScreenPoint(world).xy(); }
};

TEST_F(EngineQueryTest, OverlapColliderReturnsAtMostFourActiveOthers) {
  BoxCollider2D* self = Card({0, 0, 0}, 0);
  for (int i = 0; i < 6; ++i) Card({0.1f * i, 0, 0}, 0);
  EXPECT_EQ(engine.OverlapCollider(self).size(), 4u);
  EXPECT_EQ(engine.OverlapCollider(self, 10).size(), 6u);
  EXPECT_EQ(engine.OverlapCollider(self, 2).size(), 2u);
  for (auto* c : engine.OverlapCollider(self, 10)) EXPECT_NE(c, self);
  EXPECT_TRUE(engine.OverlapCollider(nullptr).empty());
}

TEST_F(EngineQueryTest, OverlapColliderSkipsDisabledUnsimulatedAndDistantColliders) {
  BoxCollider2D* self = Card({0, 0, 0}, 0);
  BoxCollider2D* hit = Card({0.5f, 0.5f, 0}, 0);
  Card({0.2f, 0, 0}, 0)->enabled = false;
  Card({0.2f, 0, 0}, 0)->gameObject->AddComponent<Rigidbody2D>()->simulated = false;
  Card({0.2f, 0, 0}, 0)->gameObject->SetActive(false);
  Card({1.0f, 0, 0}, 0);  // edges touching: no overlap
  Card({5, 5, 0}, 0);
  auto r = engine.OverlapCollider(self, 10);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0], hit);
}

TEST_F(EngineQueryTest, PointQueryTakesTheHighestSortingOrderUnderThePoint) {
  Card({0, 0, 0}, 5);
  BoxCollider2D* top = Card({0.2f, 0, 0}, 20);
  Card({0.4f, 0, 0}, 10);
  Card({3, 0, 0}, 99);  // elsewhere
  EXPECT_EQ(engine.PointQuery(Screen({0.2f, 0, 0})), top);
  EXPECT_EQ(
      engine.PointQuery(Screen({-0.45f, 0, 0}))->gameObject->GetComponent<SpriteRenderer>()->sortingOrder, 5);
  EXPECT_EQ(engine.PointQuery(Screen({1.5f, 0, 0})), nullptr);

  // Disabled colliders and unsimulated bodies are not hit: the next one down is.
  top->enabled = false;
  EXPECT_EQ(engine.PointQuery(Screen({0.2f, 0, 0}))->gameObject->GetComponent<SpriteRenderer>()->sortingOrder,
            10);
  top->enabled = true;
  top->gameObject->AddComponent<Rigidbody2D>()->simulated = false;
  EXPECT_EQ(engine.PointQuery(Screen({0.2f, 0, 0}))->gameObject->GetComponent<SpriteRenderer>()->sortingOrder,
            10);
  top->gameObject->GetComponent<Rigidbody2D>()->simulated = true;
  EXPECT_EQ(engine.PointQuery(Screen({0.2f, 0, 0})), top);
  top->gameObject->SetActive(false);
  EXPECT_NE(engine.PointQuery(Screen({0.2f, 0, 0})), top);
}

TEST_F(EngineQueryTest, PointQueryUsesThePictureOfAChildAndTheColliderOffset) {
  GameObject* go = scene().Create("Holder");
  auto* box = go->AddComponent<BoxCollider2D>();
  box->offset = {2, 0};
  GameObject* face = scene().Create("Face", &go->transform);
  auto* sr = face->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = 50;
  BoxCollider2D* other = Card({2, 0, 0}, 40);
  EXPECT_EQ(engine.PointQuery(Screen({2, 0, 0})), box);
  sr->sortingOrder = 30;
  EXPECT_EQ(engine.PointQuery(Screen({2, 0, 0})), other);
  EXPECT_EQ(engine.PointQuery(Screen({0, 0, 0})), nullptr);

  engine.mainCamera = nullptr;
  EXPECT_EQ(engine.PointQuery(Screen({2, 0, 0})), nullptr);
}

TEST_F(EngineQueryTest, ColliderRectFollowsTheWorldScale) {
  BoxCollider2D* c = Card({1, 1, 0}, 0, {2, 4});
  c->gameObject->transform.localScale = {-0.5f, 0.5f, 1};
  Rect r = c->WorldRect();
  EXPECT_NEAR(r.x, 0.5f, 1e-6);
  EXPECT_NEAR(r.y, 0, 1e-6);
  EXPECT_NEAR(r.w, 1, 1e-6);
  EXPECT_NEAR(r.h, 2, 1e-6);
}
