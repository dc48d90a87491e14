// Camera conversions, sprite and collider bounds, rect corners.
#include "engine/components.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ui.h"

namespace eng {

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec3 c = gameObject->transform.position();
  float h = orthographicSize * 2;
  float w = h * pixelWidth / static_cast<float>(pixelHeight);
  return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
  Vec3 c = gameObject->transform.position();
  float h = orthographicSize * 2;
  float w = h * pixelWidth / static_cast<float>(pixelHeight);
  return {(p.x - c.x) / w + 0.5f, (p.y - c.y) / h + 0.5f, p.z - c.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
  Vec3 v = WorldToViewportPoint(p);
  return {v.x * pixelWidth, v.y * pixelHeight, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint({s.x / pixelWidth, s.y / pixelHeight, s.z});
}

Rect SpriteRenderer::Bounds() const {
  if (!sprite) return {};
  Transform::Pose pose = gameObject->transform.WorldPose();
  Vec3 p = pose.position, sc = pose.scale;
  float hs = pose.rotation.HorizontalScale();
  float w = sprite->size.x * std::fabs(sc.x) * hs, h = sprite->size.y * std::fabs(sc.y);
  return {p.x + offset.x - w / 2, p.y + offset.y - h / 2, w, h};
}

Rendered::Level Rendered::LevelOf(const Transform* t) {
  return {t->localPosition, t->localRotation, t->localScale};
}

bool Rendered::Same(const SpriteRenderer* sr, uint64_t view) const {
  if (depth_ == 0 || view != view_ || sr != renderer_ || sr->sprite.get() != sprite_) return false;
  if (std::memcmp(&sr->sprite->size, &size_, sizeof size_) != 0 ||
      std::memcmp(&sr->offset, &offset_, sizeof offset_) != 0)
    return false;
  int i = 0;
  for (const Transform* t = &sr->gameObject->transform; t; t = t->parent(), ++i) {
    if (i >= depth_) return false;
    // Straight from the transform: a copy first would be read back before its stores have landed.
    const Level& l = levels_[i];
    // The three fields lie side by side in both (the compiler knows, and folds the test): one comparison.
    const char* at = reinterpret_cast<const char*>(&t->localPosition);
    if (reinterpret_cast<const char*>(&t->localRotation) == at + sizeof(Vec3) &&
        reinterpret_cast<const char*>(&t->localScale) == at + sizeof(Vec3) + sizeof(Quat) &&
        sizeof(Level) == 2 * sizeof(Vec3) + sizeof(Quat)) {
      if (std::memcmp(at, &l, sizeof(Level)) != 0) return false;
    } else if (std::memcmp(&t->localPosition, &l.position, sizeof l.position) != 0 ||
               std::memcmp(&t->localRotation, &l.rotation, sizeof l.rotation) != 0 ||
               std::memcmp(&t->localScale, &l.scale, sizeof l.scale) != 0) {
      return false;
    }
  }
  return i == depth_;
}

void Rendered::Remember(const SpriteRenderer* sr, uint64_t view, bool visible) {
  depth_ = 0;
  int n = 0;
  for (const Transform* t = &sr->gameObject->transform; t; t = t->parent()) {
    if (n >= kLevels) return;  // too deep to keep: worked out each time
    levels_[n++] = LevelOf(t);
  }
  depth_ = n;
  renderer_ = sr;
  sprite_ = sr->sprite.get();
  size_ = sr->sprite->size;
  offset_ = sr->offset;
  view_ = view;
  visible_ = visible;
}

void Rigidbody2D::MovePosition(Vec2 p) {
  Vec3 cur = gameObject->transform.position();
  gameObject->transform.SetPosition({p.x, p.y, cur.z});
}

Rect BoxCollider2D::WorldRect() const {
  Transform::Pose pose = gameObject->transform.WorldPose();
  Vec3 p = pose.position, sc = pose.scale;
  float w = size.x * std::fabs(sc.x), h = size.y * std::fabs(sc.y);
  return {p.x + offset.x - w / 2, p.y + offset.y - h / 2, w, h};
}

bool BoxCollider2D::IsActive() const {
  if (!enabled || !gameObject->activeInHierarchy()) return false;
  if (auto* rb = gameObject->GetComponent<Rigidbody2D>(); rb && !rb->simulated) return false;
  return true;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Vec3 p = gameObject->transform.position();
  Vec3 sc = gameObject->transform.lossyScale();
  float hw = sizeDelta.x * sc.x / 2, hh = sizeDelta.y * sc.y / 2;
  out[0] = {p.x - hw, p.y - hh, p.z};
  out[1] = {p.x - hw, p.y + hh, p.z};
  out[2] = {p.x + hw, p.y + hh, p.z};
  out[3] = {p.x + hw, p.y - hh, p.z};
}

Rect RectTransform::ScreenRect() const {
  return ScreenRectAt(gameObject->transform.position(), gameObject->transform.lossyScale());
}

Rect RectTransform::ScreenRectAt(Vec3 p, Vec3 sc) const {
  // The bottom-left and top-right corners of GetWorldCorners.
  float hw = sizeDelta.x * sc.x / 2, hh = sizeDelta.y * sc.y / 2;
  Vec3 c0{p.x - hw, p.y - hh, p.z}, c2{p.x + hw, p.y + hh, p.z};
  return {std::min(c0.x, c2.x), std::min(c0.y, c2.y), std::fabs(c2.x - c0.x), std::fabs(c2.y - c0.y)};
}

AudioSource* AudioSourceAt(GameObject* holder, int index) {
  if (!holder) return nullptr;
  int i = 0;
  for (auto& c : holder->components())
    if (auto* a = dynamic_cast<AudioSource*>(c.get())) {
      if (i == index) return a;
      ++i;
    }
  return nullptr;
}

}  // namespace eng
