// The slide and turn primitives, and the off-screen and rectangle geometry used to swap buttons.
#include "motion/motion.h"

#include <algorithm>

#include "motion/scene_manager.h"

using eng::Quat;
using eng::Sequence;
using eng::Vec3;

namespace motion {

Sequence MoveObject(eng::GameObject* go, MoveDef def) {
  MySceneManager::ObjectMove moving;
  eng::ObjectRef ref(go);
  co_await eng::Seconds(def.waitTime);
  if (!ref) co_return;
  double startTime = eng::Time::time();
  Vec3 start = go->transform.position();
  Quat q = go->transform.rotation();
  Vec3 e = q.EulerAngles();
  Quat endRot = def.isSetYRotation ? Quat::Euler(e.x, def.endYRotation, e.z) : q;
  auto* rb = go->GetComponent<eng::Rigidbody2D>();
  auto* box = go->GetComponent<eng::BoxCollider2D>();
  bool physicsOff = false;
  if (rb && rb->enabled && rb->simulated) {
    rb->simulated = false;
    if (box) box->enabled = false;
    physicsOff = true;
  }
  bool actDone = false;
  for (;;) {
    go = ref.Get();
    if (!go) break;
    float elapsed = static_cast<float>(eng::Time::time() - startTime);
    if (elapsed > def.time) {
      go->transform.SetPosition(def.endPosition);
      go->transform.SetRotation(endRot);
      if (!actDone && def.act) def.act();
      if (physicsOff) {
        rb->simulated = true;
        if (box) box->enabled = true;
      }
      break;
    }
    float rate = def.time > 0 ? elapsed / def.time : 1;
    float p = def.isUseCurve && def.curve ? def.curve(rate) : rate;
    if (def.isSetYRotation && rate > 0.5f && def.act) {
      actDone = true;
      def.act();
    }
    p = std::clamp(p, 0.0f, 1.0f);
    go->transform.SetPosition(start + (def.endPosition - start) * p);
    go->transform.SetRotation(Quat::Lerp(q, endRot, rate));
    co_await eng::NextFrame();
  }
}

Sequence RoutateObjectY(eng::GameObject* go, float endYRotation, float time, float waitTime,
                        std::function<void()> act) {
  MySceneManager::ObjectMove moving;
  eng::ObjectRef ref(go);
  co_await eng::Seconds(waitTime);
  if (!ref) co_return;
  double startTime = eng::Time::time();
  Quat q = go->transform.rotation();
  Vec3 e = q.EulerAngles();
  Quat endRot = Quat::Euler(e.x, endYRotation, e.z);
  bool actDone = false;
  for (;;) {
    go = ref.Get();
    if (!go) break;
    float elapsed = static_cast<float>(eng::Time::time() - startTime);
    float rate = time > 0 ? elapsed / time : 1;
    if (elapsed > time) {
      // A long frame may jump past the half-turn: the action still runs with the end pose.
      go->transform.SetRotation(endRot);
      if (act && !actDone) act();
      break;
    }
    if (rate > 0.5f && act) {
      actDone = true;
      act();
    }
    go->transform.SetRotation(Quat::Lerp(q, endRot, rate));
    co_await eng::NextFrame();
  }
}

static eng::Vec2 ToScreen(const eng::Camera* cam, Vec3 w) {
  return cam ? cam->WorldToScreenPoint(w).xy() : eng::Vec2{};
}

Vec3 GetYokoOutsidePosi(const eng::Camera* cam, Vec3 trgtPosi, float width) {
  float x = cam ? cam->ViewportToWorldPoint({0, 0, 0}).x : 0;
  float m = ToScreen(cam, {x, 0, 0}).x;
  float w = m + width * 0.5f;
  return {w + w * -2.05f, trgtPosi.y, trgtPosi.z};
}

Vec3 GetTateOutsidePosi(const eng::Camera* cam, Vec3 trgtPosi, float height) {
  float y = cam ? cam->ViewportToWorldPoint({0, 0, 0}).y : 0;
  float m = ToScreen(cam, {0, y, 0}).y;
  float h = m + height * 0.5f;
  return {trgtPosi.x, h + h * -2.05f, trgtPosi.z};
}

float GetRectObjectWidth(eng::GameObject* rectObj) {
  auto* rt = rectObj ? rectObj->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return 0;
  Vec3 c[4];
  rt->GetWorldCorners(c);
  return c[2].x - c[0].x;
}

float GetRectObjectHeight(eng::GameObject* rectObj) {
  auto* rt = rectObj ? rectObj->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return 0;
  Vec3 c[4];
  rt->GetWorldCorners(c);
  return c[1].y - c[0].y;
}

}  // namespace motion
