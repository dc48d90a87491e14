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
  return CreateRipple(e ? e->pointerPosition() : eng::Vec2{}, isKeep, keepMaxSizeMag);
}

eng::GameObject* UIRipple::CreateRipple(eng::Vec2 position, bool isKeep, float keepMaxSizeMag) {
  eng::Scene& s = eng::CurrentScene();
  eng::GameObject* host = gameObject;
  if (auto* old = eng::FindChild(host, kRippleName)) s.Destroy(old, Timing::kRippleOldGone);
  auto* hostRect = host->GetComponent<eng::RectTransform>();
  const eng::Vec2 size = hostRect ? hostRect->sizeDelta : eng::Vec2{};
  if (AutomaticMaxSize && !isMaxSeized) {
    MaxSize = InterfaceMaxSize(size, host->transform.localScale);
    isMaxSeized = true;
  }

  eng::GameObject* go = s.Create(kRippleName, &host->transform);
  // The disc at scale 1 is the host's longer side over MaxSize across, so a ripple at its final size
  // about spans the host.
  const float side = std::max(1.0f, std::max(size.x, size.y) / MaxSize);
  auto* rt = go->AddComponent<eng::RectTransform>();
  rt->sizeDelta = {side, side};
  rt->autoLayout = false;
  auto* img = go->AddComponent<eng::Image>();
  img->sprite = eng::MakeSprite(ShapeSprite, {side, side});
  img->scaleAnimated = true;
  img->raycastTarget = false;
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
  r->IsLimitKeepRipple = IsLimitKeepRipple;
  r->IsKeep = isKeep;
  r->KeepMaxSizeMag = keepMaxSizeMag;
  go->transform.localScale = Uniform(0);
  return go;
}

void UIRipple::GoKeepingRipple() {
  for (auto* t : gameObject->transform.children())
    if (auto* r = t->gameObject()->GetComponent<Ripple>()) r->IsKeep = false;
}

void Ripple::SetColor(eng::Color c) {
  if (auto* img = gameObject->GetComponent<eng::Image>()) img->color = c;
}

eng::Color Ripple::Color() const {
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
