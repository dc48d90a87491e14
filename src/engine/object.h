// Scene objects: GameObject with its Transform and components, the Scene that owns them, and
// generation-checked references. The Scene owns every object; destroying is deferred to the end of the frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/sequence.h"

namespace eng {

class GameObject;
class Scene;
class Engine;
// Components the engine looks up every frame; GameObject keeps a direct pointer to each.
class SpriteRenderer;
class Rigidbody2D;
class BoxCollider2D;
class Rendered;
class RectTransform;
class Graphic;
class Image;
class Text;
class Button;
class Canvas;

class Component {
 public:
  virtual ~Component() = default;
  GameObject* gameObject = nullptr;
  bool enabled = true;
  // Called once the component is attached to its object.
  virtual void OnAttach() {}
};

// Game behaviours: called by the frame loop.
class Behaviour : public Component {
 public:
  ~Behaviour() override;
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnDestroy() {}
  bool started = false;
  uint64_t creationIndex = 0;

  // Starts a sequence owned by this behaviour (like eng::StartSequence, on the current scheduler):
  // it is stopped when the behaviour is destroyed, right after OnDestroy (so sequences started in
  // OnDestroy are stopped too). Unqualified calls inside behaviours reach this one.
  SequenceHandle StartSequence(Sequence seq);
  // Stops every sequence this behaviour started that still runs.
  void StopOwnedSequences();

 private:
  std::vector<SequenceHandle> owned_;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

  // World pose; parents apply rotation and scale to their children's local pose.
  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  Pose WorldPose() const;  // the three below in one walk up the parents
  // This transform's world pose when its parent's is `parentWorld`: one step of WorldPose's walk.
  Pose PoseUnder(const Pose& parentWorld) const;
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e.x, e.y, e.z)); }

  void SetParent(Transform* parent, bool worldPositionStays = false);
  // "Child/Grandchild" path among active and inactive descendants; null if absent.
  Transform* Find(std::string_view path) const;

 private:
  friend class Scene;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

class GameObject {
 public:
  GameObject(Scene* scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  Transform transform{this};

  Scene* scene() const { return scene_; }
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }
  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->gameObject = this;
    components_.push_back(std::move(c));
    Attached(raw);
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, SpriteRenderer>)
      return cache_.sprite;
    else if constexpr (std::is_same_v<T, Rigidbody2D>)
      return cache_.rigid;
    else if constexpr (std::is_same_v<T, BoxCollider2D>)
      return cache_.box;
    else if constexpr (std::is_same_v<T, Rendered>)
      return cache_.rendered;
    else if constexpr (std::is_same_v<T, RectTransform>)
      return cache_.rect;
    else if constexpr (std::is_same_v<T, Graphic>)
      return cache_.graphic;
    else if constexpr (std::is_same_v<T, Image>)
      return cache_.image;
    else if constexpr (std::is_same_v<T, Text>)
      return cache_.text;
    else if constexpr (std::is_same_v<T, Button>)
      return cache_.button;
    else if constexpr (std::is_same_v<T, Canvas>)
      return cache_.canvas;
    else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : transform.children())
      if (auto* t = ch->gameObject()->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g;
         g = g->transform.parent() ? g->transform.parent()->gameObject() : nullptr)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  void Attached(Component* c);
  struct Cache {
    SpriteRenderer* sprite = nullptr;
    Rigidbody2D* rigid = nullptr;
    BoxCollider2D* box = nullptr;
    Rendered* rendered = nullptr;
    RectTransform* rect = nullptr;
    Graphic* graphic = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    Canvas* canvas = nullptr;
  } cache_;
  Scene* scene_;
  bool active_ = true;
  bool destroyed_ = false;
  uint32_t slot_ = 0, generation_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// The object at "Child/Path" under `go` (inactive ones too), or null; null `go` gives null.
inline GameObject* FindChild(const GameObject* go, std::string_view path) {
  Transform* t = go ? go->transform.Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// A weak, generation-checked handle: Get() is null once the object is gone.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* go);  // NOLINT: implicit on purpose
  GameObject* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  GameObject* operator->() const { return Get(); }
  // Equal when both name the same object of the same life (a reused slot compares different).
  auto operator<=>(const ObjectRef&) const = default;

 private:
  Scene* scene_ = nullptr;
  uint32_t slot_ = 0, generation_ = 0;
};

// A template: a factory that builds an object tree under a parent (or at the root).
struct Template {
  std::string name;
  std::function<GameObject*(Scene&, Transform* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }

  GameObject* Create(std::string name, Transform* parent = nullptr);
  // Builds a copy of the template named "<template name>(Clone)".
  GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Deferred to the end of the frame (or after `seconds`); the object is still found until then.
  void Destroy(GameObject* go, float seconds = 0);
  void DestroyImmediate(GameObject* go);

  // Active objects only, like the engine the game was written for.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

  // Every live object in creation order (roots and children).
  const std::vector<GameObject*>& objects() const { return order_; }
  std::vector<Transform*> Roots() const;

  // Runs the deferred destroys whose time has come; called by the frame loop.
  void ProcessDestroys(double now);
  GameObject* Resolve(uint32_t slot, uint32_t generation) const;
  std::vector<Behaviour*> BehavioursInOrder() const { return behaviours_; }
  // The same list copied into `out` (its storage reused from frame to frame).
  void CopyBehaviours(std::vector<Behaviour*>& out) const {
    out.assign(behaviours_.begin(), behaviours_.end());
  }
  // Behaviours not started yet, in creation order (the frame loop starts them once they are active).
  void CopyUnstarted(std::vector<Behaviour*>& out) const { out.assign(unstarted_.begin(), unstarted_.end()); }
  void Started(Behaviour* b);
  // Objects with a rigid body, and objects with a Rendered mark, in the order they got it.
  const std::vector<GameObject*>& bodies() const { return bodies_; }
  const std::vector<Rigidbody2D*>& rigidBodies() const { return rigidBodies_; }  // theirs, in that order
  const std::vector<GameObject*>& renderedMarks() const { return rendered_; }

  double now = 0;  // scene time, set by the engine for timed destroys

 private:
  void Unregister(GameObject* go);
  std::string name_;
  struct Slot {
    std::unique_ptr<GameObject> obj;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<GameObject*> order_;
  struct PendingDestroy {
    ObjectRef ref;
    double at;
  };
  std::vector<PendingDestroy> pending_;
  uint64_t nextBehaviour_ = 0;
  // Kept up to date as components are attached and objects unregistered: creation order is attach order.
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> unstarted_;
  std::vector<GameObject*> bodies_, rendered_;
  std::vector<Rigidbody2D*> rigidBodies_;
  // Roots() as last worked out, and the count of hierarchy changes (objects made or gone, parents
  // changed) it was worked out at.
  uint64_t hierarchyChanges_ = 0;
  mutable uint64_t rootsAt_ = UINT64_MAX;
  mutable std::vector<Transform*> roots_;
  friend class GameObject;
  friend class Transform;
};

}  // namespace eng
