// The order of one frame: Start, Update, sequences, end of frame, deferred destroys; behaviour lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine_fixture.h"

using namespace eng;
using enginetest::EngineFixture;
using enginetest::Hook;
using enginetest::Join;

namespace {

using Log = std::vector<std::string>;

Hook* Logged(Scene& s, const std::string& name, Log* log) {
  GameObject* go = s.Create(name);
  auto* h = go->AddComponent<Hook>();
  h->onStart = [log, name] { log->push_back("start:" + name); };
  h->onUpdate = [log, name] { log->push_back("update:" + name); };
  h->onDestroy = [log, name] { log->push_back("destroy:" + name); };
  return h;
}

Sequence Phases(Log* log) {
  co_await NextFrame();
  log->push_back("seq");
  co_await EndOfFrame();
  log->push_back("eof");
}

}  // namespace

class EngineFrameTest : public EngineFixture {
 protected:
  Log log;  // outlives the objects: their OnDestroy may still write to it
};

TEST_F(EngineFrameTest, OneFrameRunsItsPhasesInOrder) {
  Hook* a = Logged(scene(), "A", &log);
  Logged(scene(), "B", &log);
  a->onUpdate = [&] {
    log.push_back("update:A");
    scene().Destroy(scene().Find("B"));
  };
  StartSequence(Phases(&log));
  engine.Frame();
  EXPECT_EQ(Join(log), "start:A start:B update:A update:B seq eof destroy:B");
  log.clear();
  engine.Frame();
  EXPECT_EQ(Join(log), "update:A");
}

TEST_F(EngineFrameTest, UpdatesRunInBehaviourCreationOrderAndStartPrecedesTheFirstUpdate) {
  GameObject* early = scene().Create("Early");  // the object is older, its behaviour is not
  Logged(scene(), "First", &log);
  auto* second = early->AddComponent<Hook>();
  second->onUpdate = [&] { log.push_back("update:Early"); };
  second->onStart = [&] {
    // Made during Start: started in the next frame, before its first Update.
    Hook* made = scene().Create("Made")->AddComponent<Hook>();
    made->onStart = [&] { log.push_back("start:Made"); };
    made->onUpdate = [&] { log.push_back("update:Made"); };
  };
  engine.Frame();
  EXPECT_EQ(Join(log), "start:First update:First update:Early");
  log.clear();
  engine.Frame();
  EXPECT_EQ(Join(log), "start:Made update:First update:Early update:Made");
}

TEST_F(EngineFrameTest, AwakeRunsWhenTheComponentIsAdded) {
  struct Counting : Behaviour {
    int* awakes;
    explicit Counting(int* a) : awakes(a) {}
    void Awake() override { ++*awakes; }
  };
  int awakes = 0;
  scene().Create("X")->AddComponent<Counting>(&awakes);
  EXPECT_EQ(awakes, 1);
}

TEST_F(EngineFrameTest, InactiveOrDisabledBehavioursWaitForStartAndUpdate) {
  Hook* hidden = Logged(scene(), "Hidden", &log);
  hidden->gameObject->SetActive(false);
  GameObject* parent = scene().Create("Parent");
  Hook* nested = Logged(scene(), "Nested", &log);
  nested->gameObject->transform.SetParent(&parent->transform);
  parent->SetActive(false);
  Hook* off = Logged(scene(), "Off", &log);
  off->enabled = false;

  Frames(2);
  EXPECT_TRUE(log.empty());
  hidden->gameObject->SetActive(true);
  parent->SetActive(true);
  off->enabled = true;
  engine.Frame();
  EXPECT_EQ(Join(log), "start:Hidden start:Nested start:Off update:Hidden update:Nested update:Off");
  log.clear();
  off->enabled = false;
  engine.Frame();
  EXPECT_EQ(Join(log), "update:Hidden update:Nested");
}

TEST_F(EngineFrameTest, ADestroyedObjectStillUpdatesInTheFrameItIsDestroyed) {
  Hook* killer = Logged(scene(), "Killer", &log);
  Logged(scene(), "Victim", &log);
  killer->onUpdate = [&] {
    log.push_back("update:Killer");
    if (engine.frame() == 2) scene().Destroy(scene().Find("Victim"));
  };
  engine.Frame();
  log.clear();
  engine.Frame();
  EXPECT_EQ(Join(log), "update:Killer update:Victim destroy:Victim");
  log.clear();
  engine.Frame();
  EXPECT_EQ(Join(log), "update:Killer");
}

TEST_F(EngineFrameTest, FocusChangesReachActiveBehaviours) {
  auto* on = scene().Create("On")->AddComponent<Hook>();
  auto* hidden = scene().Create("Hidden")->AddComponent<Hook>();
  hidden->gameObject->SetActive(false);
  on->onFocus = [&](bool f) { log.push_back(f ? "on:gain" : "on:lose"); };
  hidden->onFocus = [&](bool f) { log.push_back(f ? "hidden:gain" : "hidden:lose"); };
  engine.InjectFocus(false);
  engine.InjectFocus(true);
  engine.Frame();
  EXPECT_EQ(Join(log), "on:lose on:gain");
  engine.Frame();
  EXPECT_EQ(Join(log), "on:lose on:gain");
}
