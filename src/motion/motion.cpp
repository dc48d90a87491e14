// The slide and turn primitives, and the off-screen and rectangle geometry used to swap buttons.
#include <algorithm>

#include "game/pyramid_manager.h"
#include "motion/scene_manager.h"

using eng::Quat;
using eng::Sequence;
using eng::Vec3;

Sequence PyramidManager::MoveObject(eng::GameObject* go, Vec3 endPosition, float time, float waitTime, bool isUseCurve,
                                    bool isSetYRotation, float endYRotation, std::function<void()> act) {
  MySceneManager::StartObjectMove();
  eng::ObjectRef ref(go);
  co_await eng::Seconds(waitTime);
  if (!ref) {
    MySceneManager::EndObjectMove();
    co_return;
  }
  double startTime = eng::Time::time;
  Vec3 start = go->transform.position();
  Quat q = go->transform.rotation();
  Vec3 e = q.EulerAngles();
  Quat endRot = isSetYRotation ? Quat::Euler(e.x, endYRotation, e.z) : q;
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
    float elapsed = static_cast<float>(eng::Time::time - startTime);
    if (elapsed > time) {
      go->transform.SetPosition(endPosition);
      go->transform.SetRotation(endRot);
      if (!actDone && act) act();
      if (physicsOff) {
        rb->simulated = true;
        if (box) box->enabled = true;
      }
      break;
    }
    float rate = time > 0 ? elapsed / time : 1;
    float p = isUseCurve && MovingCurve ? MovingCurve(rate) : rate;
    if (isSetYRotation && rate > 0.5f && act) {
      actDone = true;
      act();
    }
    p = std::clamp(p, 0.0f, 1.0f);
    go->transform.SetPosition(start + (endPosition - start) * p);
    go->transform.SetRotation(Quat::Lerp(q, endRot, rate));
    co_await eng::NextFrame();
  }
  MySceneManager::EndObjectMove();
}

Sequence PyramidManager::RoutateObjectY(eng::GameObject* go, float endYRotation, float time, float waitTime,
                                        std::function<void()> act) {
  MySceneManager::StartObjectMove();
  eng::ObjectRef ref(go);
  co_await eng::Seconds(waitTime);
  if (!ref) {
    MySceneManager::EndObjectMove();
    co_return;
  }
  double startTime = eng::Time::time;
  Quat q = go->transform.rotation();
  Vec3 e = q.EulerAngles();
  Quat endRot = Quat::Euler(e.x, endYRotation, e.z);
  for (;;) {
    go = ref.Get();
    if (!go) break;
    float elapsed = static_cast<float>(eng::Time::time - startTime);
    if (elapsed > time) {
      go->transform.SetRotation(endRot);
      break;
    }
    float rate = time > 0 ? elapsed / time : 1;
    if (rate > 0.5f && act) act();
    go->transform.SetRotation(Quat::Lerp(q, endRot, rate));
    co_await eng::NextFrame();
  }
  MySceneManager::EndObjectMove();
}

eng::Vec2 PyramidManager::WorldToScreenPoint(Vec3 w) const {
  if (!mainCamera) return {};
  return mainCamera->WorldToScreenPoint(w).xy();
}

Vec3 PyramidManager::GetYokoOutsidePosi(Vec3 trgtPosi, float width) const {
  float x = mainCamera ? mainCamera->ViewportToWorldPoint({0, 0, 0}).x : 0;
  float m = WorldToScreenPoint({x, 0, 0}).x;
  float w = m + width * 0.5f;
  return {w + w * -2.05f, trgtPosi.y, trgtPosi.z};
}

Vec3 PyramidManager::GetTateOutsidePosi(Vec3 trgtPosi, float height) const {
  float y = mainCamera ? mainCamera->ViewportToWorldPoint({0, 0, 0}).y : 0;
  float m = WorldToScreenPoint({0, y, 0}).y;
  float h = m + height * 0.5f;
  return {trgtPosi.x, h + h * -2.05f, trgtPosi.z};
}

float PyramidManager::GetRectObjectWidth(eng::GameObject* rectObj) const {
  auto* rt = rectObj ? rectObj->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return 0;
  Vec3 c[4];
  rt->GetWorldCorners(c);
  return c[2].x - c[0].x;
}

float PyramidManager::GetRectObjectHeight(eng::GameObject* rectObj) const {
  auto* rt = rectObj ? rectObj->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return 0;
  Vec3 c[4];
  rt->GetWorldCorners(c);
  return c[1].y - c[0].y;
}
