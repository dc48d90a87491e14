// Slide and turn primitives, frame pacing, and the card move sequences' timings.
#include "support/board_fixture.h"

namespace {

class MotionFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build(1080, 1920, 1000000);  // 1 ms frames: timings resolve to the millisecond
    Frames(1);
  }
  eng::GameObject* Plain(const char* name) {
    auto* go = engine->scene().Create(name);
    go->transform.SetPosition({0, 0, 0});
    return go;
  }
};

TEST_F(MotionFixture, WaitOfZeroSamplesStartOneFrameLater) {
  auto* go = Plain("mover");
  eng::StartSequence(pm->MoveObject(go, {1, 0, 0}, 0.2f, 0, false, false, 0, nullptr));
  go->transform.SetPosition({-1, 0, 0});  // moved after the start call, before the next frame
  Frames(1);
  EXPECT_NEAR(go->transform.position().x, -1, 1e-4);  // sampled here, at elapsed 0
  Frames(100);
  EXPECT_NEAR(go->transform.position().x, 0, 0.02);  // half-way in time, linear
  Frames(101);
  EXPECT_FLOAT_EQ(go->transform.position().x, 1);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
}

TEST_F(MotionFixture, CurveIsClampedAndTheEndIsExact) {
  pm->MovingCurve = [](float) { return 2.0f; };
  auto* go = Plain("mover");
  eng::StartSequence(pm->MoveObject(go, {1, 0, 0}, 0.2f, 0, true, false, 0, nullptr));
  for (int i = 0; i < 199; ++i) {
    Frames(1);
    ASSERT_LE(go->transform.position().x, 1.0f);
  }
  Frames(5);
  EXPECT_FLOAT_EQ(go->transform.position().x, 1);
}

TEST_F(MotionFixture, ActionRunsEachFramePastHalfForTurnsAndOnceForPlainMoves) {
  auto* a = Plain("turning");
  auto* b = Plain("plain");
  int turnRuns = 0, plainRuns = 0;
  eng::StartSequence(pm->MoveObject(a, {1, 0, 0}, 0.2f, 0, true, true, 180, [&] { ++turnRuns; }));
  eng::StartSequence(pm->MoveObject(b, {1, 0, 0}, 0.2f, 0, true, false, 0, [&] { ++plainRuns; }));
  Frames(100);
  EXPECT_EQ(turnRuns, 0);
  EXPECT_EQ(plainRuns, 0);
  Frames(110);
  EXPECT_GT(turnRuns, 90);  // every frame past half-way
  EXPECT_EQ(plainRuns, 1);  // once, at the end
  EXPECT_NEAR(a->transform.rotation().EulerAngles().y, 180, 1e-3);
}

// A stall during a stock flip must still show the new open card's face.
TEST_F(MotionFixture, LongFramePastTheEndStillRunsTheTurnActionOnce) {
  auto* go = Plain("turning");
  int runs = 0;
  eng::StartSequence(pm->RoutateObjectY(go, 180, 0.2f, 0, [&] { ++runs; }));
  Frames(2);                 // sampled, at elapsed ~1 ms
  clock_->step = 500000000;  // one long frame jumps past the end
  Frames(1);
  clock_->step = 1000000;
  Frames(2);
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(go->transform.rotation().EulerAngles().y, 180, 1e-3);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
}

TEST_F(MotionFixture, PhysicsIsOffDuringTheMoveAndRestoredAfter) {
  Card* c = pm->Cards.at("s_1");
  auto* rb = c->rigid();
  rb->simulated = true;
  eng::StartSequence(pm->MoveObject(c->gameObject, {1, 1, 0}, 0.2f, 0, true, false, 0, nullptr));
  Frames(5);
  EXPECT_FALSE(rb->simulated);
  EXPECT_FALSE(c->collider()->enabled);
  Frames(250);
  EXPECT_TRUE(rb->simulated);
  EXPECT_TRUE(c->collider()->enabled);
  // A body whose simulation was off stays off.
  rb->simulated = false;
  eng::StartSequence(pm->MoveObject(c->gameObject, {0, 0, 0}, 0.2f, 0, true, false, 0, nullptr));
  Frames(250);
  EXPECT_FALSE(rb->simulated);
  EXPECT_TRUE(c->collider()->enabled);
}

TEST(FramePacing, RateFollowsTheMotionCount) {
  AppContext app;
  eng::Engine engine(nullptr, std::make_unique<eng::ManualClock>(), 1080, 1920);
  eng::Application::targetFrameRate() = 30;
  MySceneManager::StartObjectMove(60);
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  MySceneManager::StartObjectMove();
  EXPECT_EQ(eng::Application::targetFrameRate(), 45);  // set whenever it differs
  MySceneManager::EndObjectMove();
  EXPECT_EQ(eng::Application::targetFrameRate(), 45);
  MySceneManager::StartObjectMove();
  MySceneManager::EndObjectMoveAndKeepFPS();
  EXPECT_EQ(eng::Application::targetFrameRate(), 45);
  MySceneManager::EndObjectMove();
  EXPECT_EQ(eng::Application::targetFrameRate(), 15);
  EXPECT_EQ(MySceneManager::ObjectMovingCount(), 0);
}

// The deal started from a ready board with a fine clock, so its timings can be read off exactly.
class DealTimingFixture : public BoardFixture {
 protected:
  void SetUp() override {
    Build(1080, 1920, 1000000);
    LoadSettings();
    Frames(2);
  }
};

TEST_F(DealTimingFixture, PyramidCardsLeaveInOrderAndReleaseTheCounter) {
  Card* last = pm->Cards.at("d_13");
  Card* first = pm->Cards.at("s_1");
  pm->SwitchCardBack(last->gameObject, true);
  eng::Vec3 start = last->gameObject->transform.position();
  double t0 = Now();
  PyramidManager::MovingCount() = 0;
  eng::StartSequence(pm->LayoutSetMove(first, LayoutCard(0, 1, 1, Define::DisplaySurface::Front), 0));
  eng::StartSequence(pm->LayoutSetMove(last, LayoutCard(0, 7, 7, Define::DisplaySurface::Front), 27));
  EXPECT_EQ(PyramidManager::MovingCount(), 2);
  double setOff = -1, released = -1, landed = -1, faceUp = -1;
  for (int i = 0; i < 1200; ++i) {
    Frames(1);
    double t = Now() - t0;
    if (setOff < 0 && last->gameObject->transform.position() != start) setOff = t;
    if (released < 0 && PyramidManager::MovingCount() == 0) released = t;
    if (faceUp < 0 && !last->IsBack()) faceUp = t;
    eng::Vec2 target = pm->CardLocationInfo.at("LAYOUT_7_7");
    if (landed < 0 && last->gameObject->transform.position() == eng::Vec3{target.x, target.y, 27 * -0.01f})
      landed = t;
  }
  EXPECT_NEAR(setOff, 0.841, 0.0015);  // sampled at 0.84, moved on the next frame
  EXPECT_NEAR(released, 0.92, 0.0015);
  EXPECT_NEAR(faceUp, 0.94, 0.002);  // half-way through the turn
  EXPECT_NEAR(landed, 1.04, 0.002);
  EXPECT_EQ(last->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, 770);
  EXPECT_TRUE(last->Part("CardShadow")->activeSelf());
}

TEST_F(DealTimingFixture, StockTopTurnsFaceUpAfterTheStockSettles) {
  Card* top = pm->Cards.at("s_2");
  Card* next = pm->Cards.at("h_2");
  for (Card* c : {top, next}) {
    pm->SwitchCardBack(c->gameObject, true);
    c->gameObject->transform.SetRotation(eng::Quat::Euler(0, 180, 0));
  }
  PyramidManager::MovingCount() = 0;
  double t0 = Now();
  eng::StartSequence(pm->DeckSetMove(top, DeckCard(0, 1, Define::DisplaySurface::Front), 0));
  eng::StartSequence(pm->DeckSetMove(next, DeckCard(0, 2, Define::DisplaySurface::Front), 1));
  EXPECT_NEAR(top->gameObject->transform.position().z, 0.001f, 1e-6);
  double released = -1, faceUp = -1;
  for (int i = 0; i < 1500; ++i) {
    Frames(1);
    double t = Now() - t0;
    if (released < 0 && PyramidManager::MovingCount() == 0) released = t;
    if (faceUp < 0 && !top->IsBack()) faceUp = t;
  }
  EXPECT_NEAR(released, 1.04, 0.0015);
  EXPECT_NEAR(faceUp, 1.04 + 0.001 + 0.1, 0.003);  // the turn starts at 1.04 and shows the face half-way
  EXPECT_TRUE(next->IsBack());
  EXPECT_NEAR(top->gameObject->transform.rotation().EulerAngles().y, 0, 1e-3);
  EXPECT_EQ(top->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, -10);
  EXPECT_EQ(next->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, -20);
}

TEST_F(DealTimingFixture, DrawOrderOnTheWastePile) {
  BoardRig::Of(*pm).DeckCards["s_3"] = DeckCard(0, 1, Define::DisplaySurface::Front);
  BoardRig::Of(*pm).DeckCards["h_3"] = DeckCard(0, 2, Define::DisplaySurface::Front);
  eng::StartSequence(pm->DrawMove("s_3"));
  EXPECT_EQ(pm->Cards.at("s_3")->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, 0);
  BoardRig::Of(*pm).AltDeckOpenCardID = "s_3";
  pm->SetCardSortingOrder(pm->Cards.at("s_3")->gameObject, 7, false, false);
  eng::StartSequence(pm->DrawMove("h_3"));
  EXPECT_EQ(pm->Cards.at("h_3")->gameObject->GetComponent<eng::SpriteRenderer>()->sortingOrder, 8);
  Frames(400);
  EXPECT_EQ(PyramidManager::MovingCount(), 0);
}

TEST_F(DealTimingFixture, RemovedCardIsParkedOnlyWhenOffScreenAndStillRemoved) {
  struct Case {
    bool undone;
    bool offScreen;
    bool parked;
  } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
  for (auto cs : cases) {
    SCOPED_TRACE(testing::Message() << "undone " << cs.undone << " offScreen " << cs.offScreen);
    Card* c = pm->Cards.at("c_5");
    pm->ResetCardRigid(c);
    c->gameObject->transform.SetPosition({0.5f, 0, 0});
    BoardRig::Of(*pm).LayoutCards["c_5"] = LayoutCard(0, 1, 1, Define::DisplaySurface::Front);
    BoardRig::Of(*pm).LayoutCards["c_5"].IsRemoved = true;
    eng::StartSequence(pm->RemoveMove(c));
    EXPECT_EQ(c->rigid()->gravityScale, 5);
    Frames(2900);
    if (cs.undone) BoardRig::Of(*pm).LayoutCards["c_5"].IsRemoved = false;
    if (!cs.offScreen) {
      pm->ResetCardRigid(c);
      c->gameObject->transform.SetPosition({0.5f, 0, 0});
    }
    Frames(200);
    EXPECT_EQ(c->gameObject->transform.position().y == -7, cs.parked);
    EXPECT_EQ(c->rigid()->gravityScale == 0, cs.parked || !cs.offScreen);
  }
}

}  // namespace
