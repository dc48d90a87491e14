// Scene objects, transforms and the scene's object table.
#include "engine/object.h"

#include <algorithm>

#include "engine/components.h"
#include "engine/ui.h"

namespace eng {

// ---- Behaviour ----

Behaviour::~Behaviour() { StopOwnedSequences(); }

SequenceHandle Behaviour::StartSequence(Sequence seq) {
  std::erase_if(owned_, [](const SequenceHandle& h) { return h.IsDone(); });
  SequenceHandle h = eng::StartSequence(std::move(seq));
  if (!h.IsDone()) owned_.push_back(h);
  return h;
}

void Behaviour::StopOwnedSequences() {
  // A copy: a stopped sequence's frame is destroyed here, and its destructors may start new ones.
  auto owned = std::move(owned_);
  owned_.clear();
  for (auto& h : owned) h.Stop();
}

static void DestroyBehaviours(GameObject* go) {
  for (auto& c : go->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      b->OnDestroy();
      b->StopOwnedSequences();
    }
}

// ---- Transform ----

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = owner_->scene()->Roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order is creation order
  auto& v = parent_->children_;
  v.erase(std::find(v.begin(), v.end(), this));
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

static Vec3 Rotate(Quat q, Vec3 v) {
  // v' = q v q*
  Vec3 u{q.x, q.y, q.z};
  float s = q.w;
  auto dot = [](Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  auto cross = [](Vec3 a, Vec3 b) {
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  return u * (2.0f * dot(u, v)) + v * (s * s - dot(u, u)) + cross(u, v) * (2.0f * s);
}

static Quat Mul(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

static Quat Inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

Transform::Pose Transform::WorldPose() const {
  // Top down from the root: the same sums as applying each parent in turn, once per level.
  constexpr int kMaxDepth = 64;
  const Transform* chain[kMaxDepth];
  int n = 0;
  const Transform* t = this;
  for (; t && n < kMaxDepth; t = t->parent_) chain[n++] = t;
  Pose w;
  if (t) {
    w = t->WorldPose();  // deeper than the chain holds: the rest from its own walk
  } else {
    const Transform* root = chain[--n];
    w = {root->localPosition, root->localRotation, root->localScale};
  }
  while (n > 0) w = chain[--n]->PoseUnder(w);
  return w;
}

Transform::Pose Transform::PoseUnder(const Pose& parentWorld) const {
  const Pose& w = parentWorld;
  Vec3 scaled{localPosition.x * w.scale.x, localPosition.y * w.scale.y, localPosition.z * w.scale.z};
  return {w.position + Rotate(w.rotation, scaled),
          Mul(w.rotation, localRotation).Normalized(),
          {w.scale.x * localScale.x, w.scale.y * localScale.y, w.scale.z * localScale.z}};
}

Vec3 Transform::position() const { return parent_ ? WorldPose().position : localPosition; }

void Transform::SetPosition(Vec3 p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  // The parent's pose in one walk: the same sums as its rotation(), position() and lossyScale().
  const Pose world = parent_->WorldPose();
  Vec3 d = Rotate(Inverse(world.rotation), p - world.position);
  Vec3 s = world.scale;
  localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Quat Transform::rotation() const {
  if (!parent_) return localRotation;
  return Mul(parent_->rotation(), localRotation).Normalized();
}

void Transform::SetRotation(Quat q) {
  localRotation = parent_ ? Mul(Inverse(parent_->rotation()), q).Normalized() : q.Normalized();
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale;
  Vec3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  Vec3 wp = position();
  Quat wr = rotation();
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++owner_->scene()->hierarchyChanges_;
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
  }
}

Transform* Transform::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* c : children_) {
    if (c->owner_->name == head && !c->owner_->IsDestroyed()) {
      if (slash == std::string_view::npos) return c;
      if (auto* r = c->Find(path.substr(slash + 1))) return r;
    }
  }
  return nullptr;
}

// ---- GameObject ----

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}
GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g;
       g = g->transform.parent() ? g->transform.parent()->gameObject() : nullptr)
    if (!g->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) { active_ = active; }

void GameObject::Attached(Component* c) {
  // The first of each kind is the one GetComponent finds.
  auto keep = [c](auto*& slot) {
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(slot)>>;
    if (!slot)
      if (auto* t = dynamic_cast<T*>(c)) slot = t;
  };
  bool hadBody = cache_.rigid, hadMark = cache_.rendered;
  keep(cache_.sprite);
  keep(cache_.rigid);
  keep(cache_.box);
  keep(cache_.rendered);
  if (!hadBody && cache_.rigid) {
    scene_->bodies_.push_back(this);
    scene_->rigidBodies_.push_back(cache_.rigid);
  }
  if (!hadMark && cache_.rendered) scene_->rendered_.push_back(this);
  keep(cache_.rect);
  keep(cache_.graphic);
  keep(cache_.image);
  keep(cache_.text);
  keep(cache_.button);
  keep(cache_.canvas);
  c->OnAttach();
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->creationIndex = scene_->nextBehaviour_++;
    scene_->behaviours_.push_back(b);
    if (!b->started) scene_->unstarted_.push_back(b);
    b->Awake();
  }
}

// ---- ObjectRef ----

ObjectRef::ObjectRef(GameObject* go) {
  if (go && !go->IsDestroyed()) {
    scene_ = go->scene();
    slot_ = go->slot();
    generation_ = go->generation();
  }
}

GameObject* ObjectRef::Get() const { return scene_ ? scene_->Resolve(slot_, generation_) : nullptr; }

// ---- Scene ----

Scene::~Scene() {
  // Tear down children before parents so transforms never point at freed memory.
  for (auto& s : slots_) {
    if (s.obj) DestroyBehaviours(s.obj.get());
  }
  for (auto& s : slots_) {
    if (s.obj) {
      s.obj->transform.children_.clear();
      s.obj->transform.parent_ = nullptr;
    }
  }
  slots_.clear();
}

GameObject* Scene::Create(std::string name, Transform* parent) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back({});
  }
  auto& s = slots_[slot];
  s.obj = std::make_unique<GameObject>(this, std::move(name));
  GameObject* go = s.obj.get();
  go->slot_ = slot;
  go->generation_ = s.generation;
  order_.push_back(go);
  ++hierarchyChanges_;
  if (parent) go->transform.SetParent(parent, false);
  return go;
}

GameObject* Scene::Instantiate(const Template& t, Transform* parent) {
  if (!t.build) return nullptr;
  GameObject* go = t.build(*this, parent);
  if (go) go->name = t.name + "(Clone)";
  return go;
}

GameObject* Scene::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* go = Instantiate(t, parent);
  if (go) {
    go->transform.SetPosition(position);
    go->transform.SetRotation(rotation);
  }
  return go;
}

void Scene::Destroy(GameObject* go, float seconds) {
  if (!go || go->IsDestroyed()) return;
  pending_.push_back({ObjectRef(go), now + (seconds > 0 ? seconds : 0)});
}

void Scene::DestroyImmediate(GameObject* go) {
  if (!go || go->IsDestroyed()) return;
  // Children first (copy: the list changes as they go).
  auto kids = go->transform.children_;
  for (auto* k : kids) DestroyImmediate(k->owner_);
  go->destroyed_ = true;
  DestroyBehaviours(go);
  go->transform.SetParent(nullptr, false);
  Unregister(go);
}

void Scene::Unregister(GameObject* go) {
  order_.erase(std::find(order_.begin(), order_.end(), go));
  ++hierarchyChanges_;
  auto own = [go](Behaviour* b) { return b->gameObject == go; };
  std::erase_if(behaviours_, own);
  std::erase_if(unstarted_, own);
  if (go->cache_.rigid) {
    std::erase(bodies_, go);
    std::erase(rigidBodies_, go->cache_.rigid);
  }
  if (go->cache_.rendered) std::erase(rendered_, go);
  uint32_t slot = go->slot_;
  slots_[slot].generation++;
  slots_[slot].obj.reset();
  freeSlots_.push_back(slot);
}

void Scene::ProcessDestroys(double t) {
  now = t;
  if (pending_.empty()) return;
  std::vector<PendingDestroy> keep;
  auto due = std::move(pending_);
  pending_.clear();
  for (auto& p : due) {
    if (p.at <= t) {
      if (auto* go = p.ref.Get()) DestroyImmediate(go);
    } else {
      keep.push_back(p);
    }
  }
  for (auto& p : pending_) keep.push_back(p);  // destroys requested by OnDestroy
  pending_ = std::move(keep);
}

GameObject* Scene::Resolve(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  auto& s = slots_[slot];
  if (!s.obj || s.generation != generation) return nullptr;
  return s.obj.get();
}

GameObject* Scene::Find(std::string_view name) const {
  for (auto* go : order_)
    if (go->name == name && go->activeInHierarchy()) return go;
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto* go : order_)
    if (go->tag == tag && go->activeInHierarchy()) return go;
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> r;
  for (auto* go : order_)
    if (go->tag == tag && go->activeInHierarchy()) r.push_back(go);
  return r;
}

std::vector<Transform*> Scene::Roots() const {
  if (rootsAt_ != hierarchyChanges_) {
    roots_.clear();
    for (auto* go : order_)
      if (!go->transform.parent()) roots_.push_back(&go->transform);
    rootsAt_ = hierarchyChanges_;
  }
  return roots_;
}

void Scene::Started(Behaviour* b) {
  if (auto it = std::find(unstarted_.begin(), unstarted_.end(), b); it != unstarted_.end())
    unstarted_.erase(it);
}

}  // namespace eng
