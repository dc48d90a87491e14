// Frame pacing: counts the motions in progress and asks for 45 fps while anything moves, 15 when still.
#pragma once
#include <atomic>

#include "engine/time.h"
#include "game/define.h"

class MySceneManager {
 public:
  static inline std::atomic<int> ObjectMovingCount{0};

  static void StartObjectMove() { StartObjectMove(Define::TargetMaxFPS); }
  static void StartObjectMove(int targetFPS) {
    ++ObjectMovingCount;
    if (eng::Application::targetFrameRate != targetFPS) eng::Application::targetFrameRate = targetFPS;
  }
  static void EndObjectMove() {
    if (--ObjectMovingCount == 0) eng::Application::targetFrameRate = Define::TargetLowFPS;
  }
  static void EndObjectMoveAndKeepFPS() { --ObjectMovingCount; }
};
