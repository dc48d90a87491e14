// The frame loop and the engine services: input gathering, physics, pointer dispatch, visibility, rendering.
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace eng {

namespace {
constexpr float kFixedStep = 0.02f;
constexpr float kGravity = -9.81f;
}  // namespace

Engine::Engine(Platform* platform, std::unique_ptr<Clock> clock, int w, int h)
    : ownedPlatform_(platform ? nullptr : std::make_unique<NullPlatform>(w, h)),
      platform_(platform ? platform : ownedPlatform_.get()),
      clock_(std::move(clock)),
      scene_(std::make_unique<Scene>("Board")) {
  scheduler_.MakeCurrent();
  renderEveryFrame = platform != nullptr;
  screenW_ = platform_->ScreenWidth();
  screenH_ = platform_->ScreenHeight();
  lastNs_ = clock_->NowNs();
}

Engine::~Engine() {
  scheduler_.StopAll();
  scene_.reset();
  DropPictures();
  for (auto& [k, t] : texts_) platform_->DestroyTexture(t.id);
}

double Time::time() { return Engine::Current() ? Engine::Current()->frameTime.time : 0; }
float Time::deltaTime() { return Engine::Current() ? Engine::Current()->frameTime.deltaTime : 0; }
float Time::realDeltaTime() { return Engine::Current() ? Engine::Current()->frameTime.realDeltaTime : 0; }
double Time::realtimeSinceStartup() {
  return Engine::Current() ? Engine::Current()->frameTime.realtimeSinceStartup : 0;
}
uint64_t Time::frameCount() { return Engine::Current() ? Engine::Current()->frameTime.frameCount : 0; }
void Time::WakeAt(double time) {
  if (Engine* e = Engine::Current()) e->WakeAt(static_cast<int64_t>(std::ceil(time * 1e9)));
}

int& Application::targetFrameRate() {
  if (Engine* e = Engine::Current()) return e->frameTime.targetFrameRate;
  static int none;
  none = FrameTime{}.targetFrameRate;
  return none;
}

void Engine::SetScreenSize(int w, int h) {
  quietFrames_ = 0;
  screenW_ = std::max(1, w);
  screenH_ = std::max(1, h);
  // Pictures are drawn at their on-screen size: the old sizes are not needed any more.
  DropPictures();
  drawnOnce_ = false;
  LayoutCanvases();
  for (auto& f : onResize) f();
}

float Engine::CanvasScale() const {
  return std::min(screenW_ / kReferenceWidth, screenH_ / kReferenceHeight);
}

static void LayoutChildren(Transform* parent, Vec2 parentSize) {
  for (auto* t : parent->children()) {
    Vec2 size = parentSize;
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) {
      if (rt->autoLayout) {
        Vec3 lp = t->localPosition;
        t->localPosition = {(rt->anchor.x - 0.5f) * parentSize.x + rt->anchoredPosition.x,
                            (rt->anchor.y - 0.5f) * parentSize.y + rt->anchoredPosition.y, lp.z};
      }
      size = rt->sizeDelta;
    }
    LayoutChildren(t, size);
  }
}

void Engine::LayoutCanvases() {
  float s = CanvasScale();
  if (mainCamera) {
    mainCamera->pixelWidth = screenW_;
    mainCamera->pixelHeight = screenH_;
  }
  for (auto* root : scene_->Roots()) {
    if (!root->gameObject()->GetComponent<Canvas>()) continue;
    root->localPosition = {screenW_ / 2.0f, screenH_ / 2.0f, 0};
    root->localScale = {s, s, 1};
    Vec2 size{screenW_ / s, screenH_ / s};
    if (auto* rt = root->gameObject()->GetComponent<RectTransform>()) rt->sizeDelta = size;
    LayoutChildren(root, size);
  }
}

// ---- input ----

void Engine::InjectTouch(int finger, TouchPhase phase, Vec2 pos) {
  injected_.push_back({finger, phase, pos});
}

void Engine::GatherInput() {
  PlatformEvents ev;
  platform_->PollEvents(ev);
  if (ev.resized) SetScreenSize(platform_->ScreenWidth(), platform_->ScreenHeight());
  if (ev.quitRequested) quitRequested = true;
  std::vector<TouchEvent> events = std::move(injected_);
  injected_.clear();
  events.insert(events.end(), ev.touches.begin(), ev.touches.end());
  backKey_ = ev.backKey || injectedBack_;
  injectedBack_ = false;
  keys_ = std::move(injectedKeys_);
  injectedKeys_.clear();
  keys_.insert(keys_.end(), ev.keys.begin(), ev.keys.end());
  text_ = std::move(injectedText_);
  injectedText_.clear();
  text_ += ev.text;
  std::vector<int> focus = std::move(injectedFocus_);
  injectedFocus_.clear();
  if (ev.focusChange) focus.push_back(ev.focusChange);
  for (auto [state, pos] : {std::pair{ev.hover, ev.hoverPosition}, injectedHover_})
    if (state != 0) {
      hovering_ = state > 0;
      hover_ = pos;
    }
  injectedHover_ = {0, {}};

  // Drop fingers that ended last frame; the rest start as stationary.
  for (auto it = live_.begin(); it != live_.end();) {
    if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled)
      it = live_.erase(it);
    else {
      it->second.phase = TouchPhase::Stationary;
      it->second.deltaPosition = {};
      ++it;
    }
  }
  std::vector<TouchEvent> deferred;
  for (auto& e : events) {
    auto it = live_.find(e.fingerId);
    if (e.phase == TouchPhase::Began) {
      if (it != live_.end() && it->second.phase == TouchPhase::Began) continue;
      live_[e.fingerId] = Touch{e.fingerId, TouchPhase::Began, e.position, {}};
      pointer_ = e.position;
    } else if (it != live_.end()) {
      Touch& t = it->second;
      if (t.phase == TouchPhase::Began && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)) {
        deferred.push_back(e);  // a tap inside one frame: the release arrives next frame
        continue;
      }
      if (t.phase == TouchPhase::Began && e.phase == TouchPhase::Moved) {
        t.deltaPosition = t.deltaPosition + (e.position - t.position);
        t.position = e.position;
        pointer_ = e.position;
        continue;
      }
      t.deltaPosition = t.deltaPosition + (e.position - t.position);
      t.position = e.position;
      t.phase = e.phase == TouchPhase::Moved ? TouchPhase::Moved : e.phase;
      pointer_ = e.position;
    }
  }
  injected_ = std::move(deferred);
  touches_.clear();
  for (auto& [id, t] : live_) touches_.push_back(t);

  for (int f : focus) {
    scene_->CopyBehaviours(frameBehaviours_);
    for (auto* b : frameBehaviours_)
      if (b->gameObject->activeInHierarchy()) b->OnApplicationFocus(f > 0);
  }
}

// ---- physics ----

void Engine::StepPhysics(float dt) {
  physicsAccum_ += dt;
  while (physicsAccum_ >= kFixedStep - 1e-6f) {
    physicsAccum_ -= kFixedStep;
    // The bodies themselves first: one at rest is passed over without a look at its object.
    for (Rigidbody2D* rb : scene_->rigidBodies()) {
      if (!rb->simulated) continue;
      bool moving = rb->gravityScale != 0 || rb->velocity.x != 0 || rb->velocity.y != 0 ||
                    rb->angularVelocity != 0 || rb->pendingForce.x != 0 || rb->pendingForce.y != 0;
      GameObject* go = rb->gameObject;
      if (!moving || !go->activeInHierarchy()) continue;
      physicsMoved_ = true;
      rb->velocity = rb->velocity + rb->pendingForce * (kFixedStep / rb->mass);
      rb->pendingForce = {};
      rb->velocity.y += kGravity * rb->gravityScale * kFixedStep;
      Vec3 p = go->transform.position();
      go->transform.SetPosition({p.x + rb->velocity.x * kFixedStep, p.y + rb->velocity.y * kFixedStep, p.z});
      if (rb->angularVelocity != 0) {
        rb->rotation += rb->angularVelocity * kFixedStep;
        go->transform.SetRotation(Quat::Euler(0, 0, rb->rotation));
      }
    }
  }
}

// ---- behaviours and pointers ----

void Engine::StartBehaviours() {
  // Only the ones not started yet; those attached meanwhile wait for the next frame.
  scene_->CopyUnstarted(frameBehaviours_);
  for (auto* b : frameBehaviours_) {
    if (b->started) {
      scene_->Started(b);  // started by hand
    } else if (b->enabled && b->gameObject->activeInHierarchy() && !b->gameObject->IsDestroyed()) {
      b->started = true;
      scene_->Started(b);
      b->Start();
    }
  }
}

std::vector<GameObject*> Engine::RaycastUI(Vec2 p) const {
  std::vector<GameObject*> hits;
  // Each world pose from its parent's, carried down the walk (the sums Transform::WorldPose does), and
  // worked out only where it is used: a target's rectangle, or a parent's for its children.
  auto visit = [&](auto& self, Transform* t, const Transform::Pose* parent) -> void {
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled) return;
    auto* g = go->GetComponent<Graphic>();
    auto* rt = go->GetComponent<RectTransform>();
    const bool target = g && g->enabled && g->raycastTarget && rt;
    if (!target && t->children().empty()) return;
    const Transform::Pose world =
        parent ? t->PoseUnder(*parent) : Transform::Pose{t->localPosition, t->localRotation, t->localScale};
    if (target && rt->ScreenRectAt(world.position, world.scale).Contains(p)) hits.push_back(go);
    for (auto* ch : t->children()) self(self, ch, &world);
  };
  // Canvases in drawing order, as the renderer sorts them.
  std::vector<Transform*> canvases;
  for (auto* root : scene_->Roots())
    if (root->gameObject()->GetComponent<Canvas>()) canvases.push_back(root);
  std::stable_sort(canvases.begin(), canvases.end(), [](Transform* a, Transform* b) {
    return a->gameObject()->GetComponent<Canvas>()->order < b->gameObject()->GetComponent<Canvas>()->order;
  });
  for (auto* c : canvases) visit(visit, c, nullptr);
  std::reverse(hits.begin(), hits.end());  // later drawn = on top
  return hits;
}

// The highest drawing order among the object's own and its children's shown pictures: what is on top.
static int DrawOrderOf(GameObject* go) {
  int best = std::numeric_limits<int>::min();
  std::function<void(GameObject*)> visit = [&](GameObject* g) {
    if (!g->activeSelf()) return;
    if (auto* sr = g->GetComponent<SpriteRenderer>();
        sr && sr->enabled && sr->sprite && !sr->sprite->name.empty())
      best = std::max(best, sr->sortingOrder);
    for (auto* ch : g->transform.children()) visit(ch->gameObject());
  };
  visit(go);
  if (best == std::numeric_limits<int>::min())
    if (auto* sr = go->GetComponent<SpriteRenderer>()) best = sr->sortingOrder;
  return best == std::numeric_limits<int>::min() ? 0 : best;
}

BoxCollider2D* Engine::PointQuery(Vec2 screen) const {
  if (!mainCamera) return nullptr;
  Vec3 w = mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
  BoxCollider2D* best = nullptr;
  int bestOrder = 0;
  for (auto* go : scene_->objects()) {
    auto* c = go->GetComponent<BoxCollider2D>();
    if (!c || !c->IsActive() || !c->WorldRect().Contains(w.xy())) continue;
    int o = DrawOrderOf(go);
    if (!best || o >= bestOrder) {
      best = c;
      bestOrder = o;
    }
  }
  return best;
}

std::vector<BoxCollider2D*> Engine::OverlapCollider(const BoxCollider2D* self, int max) const {
  std::vector<std::pair<float, BoxCollider2D*>> found;
  if (!self) return {};
  Rect a = self->WorldRect();
  Vec2 ac{a.x + a.w / 2, a.y + a.h / 2};
  for (auto* go : scene_->objects()) {
    auto* c = go->GetComponent<BoxCollider2D>();
    if (!c || c == self || !c->IsActive()) continue;
    Rect b = c->WorldRect();
    if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
      found.emplace_back(std::hypot(b.x + b.w / 2 - ac.x, b.y + b.h / 2 - ac.y), c);
  }
  // When more overlap than asked for, the nearest are kept.
  std::stable_sort(found.begin(), found.end(), [](auto& x, auto& y) { return x.first < y.first; });
  std::vector<BoxCollider2D*> r;
  for (auto& [d, c] : found) {
    if (static_cast<int>(r.size()) >= max) break;
    r.push_back(c);
  }
  return r;
}

static void ForHandlers(GameObject* go, const std::function<void(PointerHandler*)>& f) {
  if (!go) return;
  std::vector<PointerHandler*> hs;
  for (auto& c : go->components())
    if (auto* h = dynamic_cast<PointerHandler*>(c.get())) hs.push_back(h);
  for (auto* h : hs) f(h);
}

static GameObject* ButtonObject(GameObject* hit) {
  for (GameObject* g = hit; g; g = g->transform.parent() ? g->transform.parent()->gameObject() : nullptr)
    if (g->GetComponent<Button>()) return g;
  return nullptr;
}

void Engine::DispatchPointers() {
  for (const Touch& t : touches_) {
    PointerEvent pe{t.fingerId, t.position, t.position, t.deltaPosition};
    if (t.phase == TouchPhase::Began) {
      Press pr;
      pr.pressPos = t.position;
      auto ui = RaycastUI(t.position);
      if (!ui.empty()) {
        if (GameObject* b = ButtonObject(ui.front())) {
          auto* btn = b->GetComponent<Button>();
          if (btn->interactable && btn->enabled) {
            pr.button = b;
            btn->pressed = true;
            auto handlers = btn->onPointerDown;
            for (auto& f : handlers) f();
          }
        }
      } else if (worldPointerDispatch) {
        if (auto* c = PointQuery(t.position)) {
          pr.world = c->gameObject;
          ForHandlers(c->gameObject, [&](PointerHandler* h) { h->OnPointerDown(pe); });
        }
      }
      presses_[t.fingerId] = pr;
      continue;
    }
    auto it = presses_.find(t.fingerId);
    if (it == presses_.end()) continue;
    Press& pr = it->second;
    pe.pressPosition = pr.pressPos;
    if (t.phase == TouchPhase::Moved && pr.world) {
      Vec2 d = t.position - pr.pressPos;
      if (!pr.dragging && std::hypot(d.x, d.y) >= dragThreshold) {
        pr.dragging = true;
        ForHandlers(pr.world.Get(), [&](PointerHandler* h) { h->OnBeginDrag(pe); });
      }
      if (pr.dragging) ForHandlers(pr.world.Get(), [&](PointerHandler* h) { h->OnDrag(pe); });
    }
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      if (GameObject* b = pr.button.Get()) {
        auto* btn = b->GetComponent<Button>();
        btn->pressed = false;
        auto up = btn->onPointerUp;
        for (auto& f : up) f();
        auto ui = RaycastUI(t.position);
        bool over = !ui.empty() && ButtonObject(ui.front()) == b;
        if (over && t.phase == TouchPhase::Ended && pr.button.Get()) {
          auto click = btn->onClick;
          for (auto& f : click) f();
        }
      } else if (GameObject* w = pr.world.Get()) {
        if (pr.dragging) ForHandlers(w, [&](PointerHandler* h) { h->OnEndDrag(pe); });
        ForHandlers(w, [&](PointerHandler* h) { h->OnPointerUp(pe); });
        if (!pr.dragging) ForHandlers(w, [&](PointerHandler* h) { h->OnPointerClick(pe); });
      }
      presses_.erase(it);
    }
  }
}

// The first drawable picture of an object or its active children.
static SpriteRenderer* VisibleRenderer(GameObject* go) {
  if (!go->activeSelf()) return nullptr;
  if (auto* sr = go->GetComponent<SpriteRenderer>();
      sr && sr->enabled && sr->sprite && !sr->sprite->name.empty())
    return sr;
  for (auto* ch : go->transform.children())
    if (auto* sr = VisibleRenderer(ch->gameObject())) return sr;
  return nullptr;
}

void Engine::UpdateRendered() {
  if (!mainCamera) return;
  // Each mark remembers the inputs of its last answer; a change of the camera or the screen renews them all.
  View view{mainCamera->gameObject->transform.position(),
            mainCamera->orthographicSize,
            mainCamera->pixelWidth,
            mainCamera->pixelHeight,
            screenW_,
            screenH_};
  if (std::memcmp(&view, &view_, sizeof view) != 0) {
    view_ = view;
    ++viewGeneration_;
  }
  for (auto* go : scene_->renderedMarks()) {
    auto* r = go->GetComponent<Rendered>();
    bool vis = false;
    if (go->activeInHierarchy()) {
      if (auto* sr = VisibleRenderer(go); sr && r->Same(sr, viewGeneration_)) {
        vis = r->visible_;
      } else if (sr) {
        Rect b = sr->Bounds();
        float m = std::max(b.w, b.h) * 0.5f;  // a spinning card needs its diagonal
        Vec3 lo = mainCamera->WorldToScreenPoint({b.x - m, b.y - m, 0});
        Vec3 hi = mainCamera->WorldToScreenPoint({b.x + b.w + m, b.y + b.h + m, 0});
        vis = hi.x > 0 && lo.x < screenW_ && hi.y > 0 && lo.y < screenH_;
        r->Remember(sr, viewGeneration_, vis);
      }
    }
    r->IsRendered = vis;
  }
}

void Engine::Frame() {
  clock_->Advance(frameTime.targetFrameRate);
  int64_t now = clock_->NowNs();
  // On a real clock the first frame has no frame before it, only the set-up: it stands for one frame
  // time, as on the manual clock, so what moves by the frame time has moved once when it is first shown
  // (the title's cover has begun to fade, and the first frame shows the title through it).
  float dt = frame_ == 0 && !clock_->IsManual()
                 ? 1.0f / static_cast<float>(std::max(1, frameTime.targetFrameRate))
                 : std::min(0.1f, static_cast<float>((now - lastNs_) / 1e9));
  // Unclamped, for what counts real time (the board's play time over a frame after a long sleep).
  frameTime.realDeltaTime =
      frame_ == 0 && !clock_->IsManual() ? dt : static_cast<float>((now - lastNs_) / 1e9);
  lastNs_ = now;
  ++frame_;
  // A time a behaviour asked to be woken for has come, or the loop woke for news: this frame is stirred.
  const bool woken = stirred_ || (wakeAsked_ != Scheduler::kNothingDue && now >= wakeAsked_);
  stirred_ = false;
  wakeAsked_ = Scheduler::kNothingDue;
  frameTime.time = now / 1e9;
  frameTime.deltaTime = dt;
  frameTime.realtimeSinceStartup = now / 1e9;
  frameTime.frameCount = frame_;
  scheduler_.MakeCurrent();
  scheduler_.BeginFrame(frame_, now);
  scene_->now = frameTime.time;

  uint64_t resumesBefore = scheduler_.resumes();
  size_t objectsBefore = scene_->objects().size();
  physicsMoved_ = false;
  GatherInput();
  bool input = !touches_.empty() || backKey_ || !keys_.empty() || !text_.empty();
  if (mainCamera) {
    mainCamera->pixelWidth = screenW_;
    mainCamera->pixelHeight = screenH_;
  }
  StepPhysics(dt);
  StartBehaviours();
  DispatchPointers();
  scene_->CopyBehaviours(frameBehaviours_);
  for (auto* b : frameBehaviours_)
    if (b->started && b->enabled && !b->gameObject->IsDestroyed() && b->gameObject->activeInHierarchy())
      b->Update();
  scheduler_.Tick();
  const bool others =
      input || physicsMoved_ || scene_->objects().size() != objectsBefore || frameTime.targetFrameRate > 15;
  const bool resumed = woken || scheduler_.resumes() != resumesBefore;
  bool active = others || resumed;
  onlyResumed_ = resumed && !others;
  quietFrames_ = active ? 0 : quietFrames_ + 1;
  // Behaviours react to a change in the frame after it; a quiet spell is trusted from the third frame,
  // and looked at again every 15th all the same (quiet frames keep coming only while a sequence waits
  // for a frame or a condition; a still board's loop sleeps).
  bool look = quietFrames_ < 3 || quietFrames_ % 15 == 0;
  if (look) UpdateRendered();
  if (renderEveryFrame && look) Render();
  scheduler_.TickEndOfFrame();
  scene_->ProcessDestroys(frameTime.time);
}

}  // namespace eng
