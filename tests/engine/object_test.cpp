// Scene objects: lookup, templates, deferred destruction, generation-checked references, hierarchy and pose.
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

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

std::vector<std::string> Names(const std::vector<GameObject*>& v) {
  std::vector<std::string> r;
  for (auto* g : v) r.push_back(g->name);
  return r;
}

}  // namespace

class EngineObjectTest : public EngineFixture {};

TEST_F(EngineObjectTest, FindAndTagLookupsSeeActiveObjectsOnly) {
  GameObject* a = scene().Create("Card");
  a->tag = "Deck";
  GameObject* hidden = scene().Create("Card");
  hidden->tag = "Deck";
  hidden->SetActive(false);
  GameObject* parent = scene().Create("Parent");
  GameObject* child = scene().Create("Child", &parent->transform);
  child->tag = "Deck";
  GameObject* b = scene().Create("Other");
  b->tag = "Deck";

  EXPECT_EQ(a->tag, "Deck");
  EXPECT_EQ(scene().Create("Plain")->tag, "Untagged");
  EXPECT_EQ(scene().Find("Card"), a);
  EXPECT_EQ(scene().FindWithTag("Deck"), a);
  EXPECT_EQ(Join(Names(scene().FindGameObjectsWithTag("Deck"))), "Card Child Other");

  a->SetActive(false);
  EXPECT_EQ(scene().Find("Card"), nullptr);  // the inactive duplicate is not found either
  EXPECT_EQ(scene().FindWithTag("Deck"), child);

  parent->SetActive(false);  // hides the child through its parent
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(scene().Find("Child"), nullptr);
  EXPECT_EQ(Join(Names(scene().FindGameObjectsWithTag("Deck"))), "Other");
  EXPECT_EQ(scene().Find("Nothing"), nullptr);
}

TEST_F(EngineObjectTest, TransformFindFollowsPathsThroughInactiveChildren) {
  GameObject* root = scene().Create("Root");
  GameObject* a1 = scene().Create("A", &root->transform);
  GameObject* a2 = scene().Create("A", &root->transform);
  GameObject* b = scene().Create("B", &a2->transform);
  GameObject* c = scene().Create("C", &b->transform);
  a2->SetActive(false);
  b->SetActive(false);

  EXPECT_EQ(root->transform.Find("A"), &a1->transform);
  EXPECT_EQ(root->transform.Find("A/B"), &b->transform);  // the second "A" has the path
  EXPECT_EQ(root->transform.Find("A/B/C"), &c->transform);
  EXPECT_EQ(root->transform.Find("B"), nullptr);  // direct children only at each step
  EXPECT_EQ(root->transform.Find("A/X"), nullptr);
  EXPECT_EQ(root->transform.Find("A/B/C/D"), nullptr);
  EXPECT_EQ(a2->transform.Find("B/C"), &c->transform);
}

TEST_F(EngineObjectTest, InstantiateNamesTheCopyAfterTheTemplate) {
  Template card{"CardPrefab", [](Scene& s, Transform* parent) {
                  GameObject* go = s.Create("built", parent);
                  s.Create("Face", &go->transform);
                  return go;
                }};
  GameObject* holder = scene().Create("Holder");
  holder->transform.localPosition = {10, 0, 0};
  holder->transform.localScale = {2, 2, 1};

  GameObject* a = scene().Instantiate(card, &holder->transform);
  GameObject* b = scene().Instantiate(card, Vec3{1, 2, 0}, Quat::Euler(0, 0, 90), &holder->transform);
  EXPECT_EQ(a->name, "CardPrefab(Clone)");
  EXPECT_EQ(b->name, "CardPrefab(Clone)");
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform.parent(), &holder->transform);
  EXPECT_NE(a->transform.Find("Face"), nullptr);
  EXPECT_NE(a->transform.Find("Face"), b->transform.Find("Face"));
  ExpectNear(b->transform.position(), {1, 2, 0});  // world pose, whatever the parent
  EXPECT_NEAR(b->transform.eulerAngles().z, 90, 1e-3);

  EXPECT_EQ(scene().Instantiate(Template{"Empty", nullptr}), nullptr);
}

TEST_F(EngineObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject* victim = scene().Create("Victim");
  victim->tag = "Doomed";
  ObjectRef ref = victim;
  int destroyCalls = 0;
  victim->AddComponent<Hook>()->onDestroy = [&] { ++destroyCalls; };

  std::vector<std::string> seen;
  auto* killer = scene().Create("Killer")->AddComponent<Hook>();
  auto* watcher = scene().Create("Watcher")->AddComponent<Hook>();
  killer->onUpdate = [&] {
    if (engine.frame() == 2) CurrentScene().Destroy(CurrentScene().Find("Victim"));
  };
  watcher->onUpdate = [&] {
    seen.push_back(std::to_string(engine.frame()) + (CurrentScene().Find("Victim") ? "found" : "gone"));
  };
  Frames(1);
  EXPECT_TRUE(ref);
  engine.Frame();
  EXPECT_EQ(Join(seen), "1found 2found");  // destroyed during frame 2, still found by later Updates
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(destroyCalls, 1);
  EXPECT_EQ(scene().FindWithTag("Doomed"), nullptr);
  engine.Frame();
  EXPECT_EQ(Join(seen), "1found 2found 3gone");

  // Destroy twice, or a null object: harmless.
  GameObject* twice = scene().Create("Twice");
  scene().Destroy(twice);
  scene().Destroy(twice);
  scene().Destroy(nullptr);
  EXPECT_NO_FATAL_FAILURE(engine.Frame());
  EXPECT_EQ(scene().Find("Twice"), nullptr);
}

TEST_F(EngineObjectTest, DestroyWithSecondsWaitsForTheSceneTime) {
  // 0.5 s at 60 fps from time 0: still there after frame 29, gone at the end of frame 30.
  ObjectRef ref = scene().Create("Timed");
  scene().Destroy(ref.Get(), 0.5f);
  Frames(29);
  EXPECT_TRUE(ref);
  engine.Frame();
  EXPECT_FALSE(ref);

  Frames(10);
  ObjectRef later = scene().Create("Later");
  scene().Destroy(later.Get(), 0.25f);  // at 40/60 s; due at 55/60 s
  Frames(14);
  EXPECT_TRUE(later);
  engine.Frame();
  EXPECT_FALSE(later);
}

TEST_F(EngineObjectTest, ObjectRefStaysNullWhenTheSlotIsReused) {
  GameObject* first = scene().Create("First");
  uint32_t slot = first->slot();
  ObjectRef ref = first;
  ObjectRef copy = ref;
  scene().DestroyImmediate(first);
  GameObject* second = scene().Create("Second");
  ASSERT_EQ(second->slot(), slot);  // the point of the test: the same slot, a new generation
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(copy);
  EXPECT_EQ(ObjectRef(second).Get(), second);
  EXPECT_FALSE(ObjectRef());
  EXPECT_FALSE(ObjectRef(nullptr));
}

TEST_F(EngineObjectTest, ChildrenAreDestroyedWithTheirParent) {
  GameObject* parent = scene().Create("Parent");
  GameObject* child = scene().Create("Child", &parent->transform);
  GameObject* grandchild = scene().Create("Grandchild", &child->transform);
  GameObject* sibling = scene().Create("Sibling");
  std::vector<std::string> order;
  for (GameObject* g : {parent, child, grandchild})
    g->AddComponent<Hook>()->onDestroy = [&order, name = g->name] { order.push_back(name); };
  ObjectRef rp = parent, rc = child, rg = grandchild, rs = sibling;

  scene().Destroy(parent);
  engine.Frame();
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(rg);
  EXPECT_TRUE(rs);
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(scene().objects().size(), 1u);

  // A child destroyed alone leaves its parent's list.
  GameObject* p2 = scene().Create("P2");
  GameObject* c2 = scene().Create("C2", &p2->transform);
  scene().Create("D2", &p2->transform);
  scene().Destroy(c2);
  engine.Frame();
  ASSERT_EQ(p2->transform.childCount(), 1);
  EXPECT_EQ(p2->transform.GetChild(0)->gameObject()->name, "D2");
}

TEST_F(EngineObjectTest, SiblingOrderFollowsCreationAndCanBeChanged) {
  GameObject* p = scene().Create("P");
  GameObject* a = scene().Create("A", &p->transform);
  GameObject* b = scene().Create("B", &p->transform);
  GameObject* c = scene().Create("C", &p->transform);
  auto order = [&] {
    std::string s;
    for (auto* t : p->transform.children()) s += t->gameObject()->name;
    return s;
  };
  EXPECT_EQ(order(), "ABC");
  EXPECT_EQ(c->transform.GetSiblingIndex(), 2);
  c->transform.SetAsFirstSibling();
  EXPECT_EQ(order(), "CAB");
  c->transform.SetAsLastSibling();
  EXPECT_EQ(order(), "ABC");
  a->transform.SetSiblingIndex(1);
  EXPECT_EQ(order(), "BAC");
  b->transform.SetSiblingIndex(99);
  EXPECT_EQ(order(), "ACB");
  EXPECT_EQ(b->transform.GetSiblingIndex(), 2);

  GameObject* q = scene().Create("Q");
  a->transform.SetParent(&q->transform);
  EXPECT_EQ(order(), "CB");
  scene().Create("Z", &q->transform);
  c->transform.SetParent(&q->transform);  // reparenting appends
  EXPECT_EQ(q->transform.GetChild(0)->gameObject()->name, "A");
  EXPECT_EQ(q->transform.GetChild(2)->gameObject()->name, "C");
  EXPECT_EQ(q->transform.GetSiblingIndex(), 1);  // roots in creation order: P, Q
}

// The roots are the parentless objects in creation order, after every change of the hierarchy.
TEST_F(EngineObjectTest, RootsFollowEveryChangeOfTheHierarchy) {
  auto roots = [&] {
    std::string s;
    for (auto* t : scene().Roots()) s += t->gameObject()->name;
    return s;
  };
  GameObject* a = scene().Create("A");
  GameObject* b = scene().Create("B");
  EXPECT_EQ(roots(), "AB");
  GameObject* c = scene().Create("C", &a->transform);
  EXPECT_EQ(roots(), "AB");
  b->transform.SetParent(&a->transform);
  EXPECT_EQ(roots(), "A");
  c->transform.SetParent(nullptr);
  EXPECT_EQ(roots(), "AC");
  b->transform.SetParent(nullptr);
  EXPECT_EQ(roots(), "ABC");  // back in creation order
  scene().DestroyImmediate(b);
  EXPECT_EQ(roots(), "AC");
  scene().Create("D");
  EXPECT_EQ(roots(), "ACD");
  EXPECT_EQ(c->transform.GetSiblingIndex(), 1);
  scene().Destroy(a);
  EXPECT_EQ(roots(), "ACD");  // still there until the frame ends
  engine.Frame();
  EXPECT_EQ(roots(), "CD");
}

TEST_F(EngineObjectTest, WorldPoseComposesParentPositionRotationAndScale) {
  GameObject* p = scene().Create("P");
  p->transform.localPosition = {1, 2, 0};
  p->transform.localScale = {2, 2, 1};
  p->transform.SetEulerAngles({0, 0, 90});
  GameObject* c = scene().Create("C", &p->transform);
  c->transform.localPosition = {1, 0, 0};
  c->transform.localScale = {0.5f, 3, 1};
  c->transform.localRotation = Quat::Euler(0, 0, 30);

  ExpectNear(c->transform.position(), {1, 4, 0});  // (1,0) scaled to (2,0), turned to (0,2), moved
  EXPECT_NEAR(c->transform.eulerAngles().z, 120, 1e-3);
  ExpectNear(c->transform.lossyScale(), {1, 6, 1});

  // Setting the world pose writes the matching local one.
  c->transform.SetPosition({-3, 2, 5});
  ExpectNear(c->transform.position(), {-3, 2, 5});
  ExpectNear(c->transform.localPosition, {0, 2, 5});
  c->transform.SetRotation(Quat::Euler(0, 0, 45));
  EXPECT_NEAR(c->transform.eulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(c->transform.localRotation.EulerAngles().z, 315, 1e-3);

  // A card turned over about y mirrors its children's x.
  GameObject* flipped = scene().Create("Flipped");
  flipped->transform.SetEulerAngles({0, 180, 0});
  GameObject* mark = scene().Create("Mark", &flipped->transform);
  mark->transform.localPosition = {1, 0.5f, 0};
  ExpectNear(mark->transform.position(), {-1, 0.5f, 0});

  // Three levels.
  GameObject* g = scene().Create("G", &c->transform);
  g->transform.localPosition = {0, 1, 0};
  Vec3 expected = c->transform.position() + Vec3{-6 * 0.70710678f, 6 * 0.70710678f, 0};
  ExpectNear(g->transform.position(), expected);
}

TEST_F(EngineObjectTest, SetParentKeepsWorldOrLocalPose) {
  GameObject* p = scene().Create("P");
  p->transform.localPosition = {5, 0, 0};
  p->transform.localScale = {2, 2, 1};
  p->transform.SetEulerAngles({0, 0, 90});

  GameObject* kept = scene().Create("Kept");
  kept->transform.localPosition = {1, 1, 0};
  kept->transform.SetEulerAngles({0, 0, 10});
  kept->transform.SetParent(&p->transform, true);
  ExpectNear(kept->transform.position(), {1, 1, 0});
  EXPECT_NEAR(kept->transform.eulerAngles().z, 10, 1e-3);
  ExpectNear(kept->transform.localPosition, {0.5f, 2, 0});

  GameObject* local = scene().Create("Local");
  local->transform.localPosition = {1, 1, 0};
  local->transform.SetParent(&p->transform, false);
  ExpectNear(local->transform.localPosition, {1, 1, 0});
  ExpectNear(local->transform.position(), {3, 2, 0});

  // Back to the root keeping the world pose.
  kept->transform.SetParent(nullptr, true);
  ExpectNear(kept->transform.localPosition, {1, 1, 0});
  EXPECT_NEAR(kept->transform.eulerAngles().z, 10, 1e-3);

  kept->transform.SetParent(&kept->transform);  // onto itself: ignored
  EXPECT_EQ(kept->transform.parent(), nullptr);
}

TEST_F(EngineObjectTest, ComponentLookupAlongTheHierarchy) {
  GameObject* p = scene().Create("P");
  GameObject* c = scene().Create("C", &p->transform);
  GameObject* g = scene().Create("G", &c->transform);
  auto* sr = g->AddComponent<SpriteRenderer>();
  auto* box = p->AddComponent<BoxCollider2D>();
  EXPECT_EQ(p->GetComponentInChildren<SpriteRenderer>(), sr);
  EXPECT_EQ(g->GetComponentInParent<BoxCollider2D>(), box);
  EXPECT_EQ(c->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_EQ(sr->gameObject, g);
}
