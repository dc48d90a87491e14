#include "ui/ripple.h"

#include <algorithm>
#include <cmath>

#include "common/timing.h"

namespace {

constexpr const char* kRippleName = "Ripple";

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
eng::Color Lerp(eng::Color a, eng::Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
eng::Vec3 Uniform(float s) { return {s, s, s}; }

}  // namespace

float UIRipple::InterfaceMaxSize(eng::Vec2 size, eng::Vec3 scale) {
  float m = 4 * (std::max(size.x, size.y) / std::min(size.x, size.y));
  if (std::isnan(m)) m = 4 * std::max(scale.x, scale.y);
  return std::clamp(m, 0.5f, 1000.0f);
}

eng::GameObject* UIRipple::CreateRipple(bool isKeep, float keepMaxSizeMag) {
  auto* e = eng::Engine::Current();
  eng::Vec2 p = e ? e->pointerPosition() : eng::Vec2{};
  if (IsUseSpriteRenderer && e && e->mainCamera) p = e->mainCamera->ScreenToWorldPoint({p.x, p.y, 0}).xy();
  return CreateRipple(p, isKeep, keepMaxSizeMag);
}

eng::GameObject* UIRipple::CreateRipple(eng::Vec2 position, bool isKeep, float keepMaxSizeMag) {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* host = gameObject;
  if (auto* old = eng::FindChild(host, kRippleName)) s.Destroy(old, Timing::kRippleOldGone);
  eng::GameObject* go =
      IsUseSpriteRenderer ? MakeSpriteRipple(host, position) : MakeInterfaceRipple(host, position);
  if (!RenderOnTop) go->transform.SetAsFirstSibling();
  if (StartAtCenter)
    go->transform.localPosition = {0, 0, 0};
  else
    go->transform.SetPosition({position.x, position.y, 0});

  auto* r = go->AddComponent<Ripple>();
  r->Speed = Speed;
  r->MaxSize = MaxSize;
  r->StartColor = StartColor;
  r->EndColor = EndColor;
  r->IsUseSpriteRenderer = IsUseSpriteRenderer;
  r->IsLimitKeepRipple = IsLimitKeepRipple;
  r->IsKeep = isKeep;
  r->KeepMaxSizeMag = keepMaxSizeMag;
  go->transform.localScale = Uniform(0);
  return go;
}

eng::GameObject* UIRipple::MakeInterfaceRipple(eng::GameObject* host, eng::Vec2) {
  auto* hostRect = host->GetComponent<eng::RectTransform>();
  const eng::Vec2 size = hostRect ? hostRect->sizeDelta : eng::Vec2{};
  if (AutomaticMaxSize && !isMaxSeized) {
    MaxSize = InterfaceMaxSize(size, host->transform.localScale);
    isMaxSeized = true;
  }
  eng::GameObject* go = eng::CurrentScene().Create(kRippleName, &host->transform);
  // The disc at scale 1 is a quarter of the host's shorter side across, so a ripple whose size the
  // host's shape decided about spans the host at its final size.
  const float side = std::max(1.0f, std::min(size.x, size.y) / 4);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->sizeDelta = {side, side};
  rt->autoLayout = false;
  auto* img = go->AddComponent<eng::Image>();
  img->sprite = eng::MakeSprite(ShapeSprite, {side, side});
  img->scaleAnimated = true;
  img->raycastTarget = false;
  img->clipToParent = true;
  return go;
}

eng::GameObject* UIRipple::MakeSpriteRipple(eng::GameObject* host, eng::Vec2) {
  auto* hostRenderer = host->GetComponentInParent<eng::SpriteRenderer>();
  if (AutomaticMaxSize && !isMaxSeized) {
    if (auto* own = host->GetComponent<eng::SpriteRenderer>(); own && own->sprite) {
      const eng::Rect b = own->Bounds();
      MaxSize = std::max(b.w, b.h);
    }
    isMaxSeized = true;
  }
  eng::GameObject* go = eng::CurrentScene().Create(kRippleName, &host->transform);
  // A unit disc in the world, whatever the host's own scale.
  const eng::Vec3 hs = host->transform.lossyScale();
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::MakeSprite(ShapeSprite,
                               {1 / std::max(1e-3f, std::fabs(hs.x)), 1 / std::max(1e-3f, std::fabs(hs.y))});
  sr->sortingOrder = hostRenderer ? hostRenderer->sortingOrder + 1 : 1;
  sr->clipToParent = true;
  return go;
}

void UIRipple::GoKeepingRipple() {
  for (auto* t : gameObject->transform.children())
    if (auto* r = t->gameObject()->GetComponent<Ripple>()) r->IsKeep = false;
}

void Ripple::SetColor(eng::Color c) {
  if (IsUseSpriteRenderer) {
    if (auto* sr = gameObject->GetComponent<eng::SpriteRenderer>()) sr->color = c;
  } else if (auto* img = gameObject->GetComponent<eng::Image>()) {
    img->color = c;
  }
}

eng::Color Ripple::Color() const {
  if (IsUseSpriteRenderer) {
    auto* sr = gameObject->GetComponent<eng::SpriteRenderer>();
    return sr ? sr->color : StartColor;
  }
  auto* img = gameObject->GetComponent<eng::Image>();
  return img ? img->color : StartColor;
}

void Ripple::Start() {
  moving_.emplace();
  gameObject->transform.localScale = Uniform(0);
  SetColor({StartColor.r, StartColor.g, StartColor.b, 1});
}

void Ripple::Update() {
  const float t = std::clamp(static_cast<float>(eng::Time::deltaTime()) * Speed, 0.0f, 1.0f);
  eng::Transform& tr = gameObject->transform;
  const float scale = tr.localScale.x;
  const float keepSize = KeepMaxSizeMag * MaxSize;
  if (!IsKeep || (scale < 0.9f * keepSize && !isKeeping)) {
    tr.localScale = Uniform(Lerp(scale, MaxSize, t));
    SetColor(Lerp(Color(), {EndColor.r, EndColor.g, EndColor.b, 0}, t));
    if (tr.localScale.x >= MaxSize * (IsLimitKeepRipple ? 0.85f : 0.995f))
      eng::CurrentScene().Destroy(gameObject);
    return;
  }
  if (!isKeeping) {
    tr.localScale = Uniform(Lerp(scale, 0.9f * keepSize, t));
    isKeeping = true;
  }
  const float now = tr.localScale.x;
  tr.localScale = Uniform(Lerp(now, now * (isDownSizing ? 0.9f : 1.1f), t));
  if (scale >= keepSize)
    isDownSizing = true;
  else if (scale <= 0.9f * keepSize)
    isDownSizing = false;
}

void RippleTimer::Update() {
  const double now = eng::Time::time();
  if (now - T < Rate) {
    eng::Time::WakeAt(T + Rate);
    return;
  }
  auto* host = gameObject->GetComponent<UIRipple>();
  if (!host) return;
  host->CreateRipple(Offset, false, UIRipple::KeepMaxSizeMagDef);
  T = now;
  if (Colors.empty()) return;
  ColorIndex %= static_cast<int>(Colors.size());
  host->StartColor = host->EndColor = Colors[static_cast<size_t>(ColorIndex)];
  ColorIndex = (ColorIndex + 1) % static_cast<int>(Colors.size());
}
