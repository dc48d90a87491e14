// Frame pacing: counts the motions in progress and asks for 45 fps while anything moves, 15 when still.
// A motion holds an ObjectMove for as long as it runs; a stopped sequence releases it with its frame.
#pragma once
#include <atomic>

#include "common/define.h"
#include "engine/time.h"
#include "services/app_context.h"

class MySceneManager {
 public:
  // The current app context's (services/app_context.h).
  static std::atomic<int>& ObjectMovingCount() { return AppContext::Current().ObjectMovingCount; }

  static void StartObjectMove() { StartObjectMove(Define::TargetMaxFPS); }
  static void StartObjectMove(int targetFPS) {
    ++ObjectMovingCount();
    if (eng::Application::targetFrameRate() != targetFPS) eng::Application::targetFrameRate() = targetFPS;
  }
  static void EndObjectMove() {
    if (--ObjectMovingCount() == 0) eng::Application::targetFrameRate() = Define::TargetLowFPS;
  }
  static void EndObjectMoveAndKeepFPS() { --ObjectMovingCount(); }

  // Holds one count of ObjectMovingCount from construction to destruction.
  class ObjectMove {
   public:
    explicit ObjectMove(int targetFPS = Define::TargetMaxFPS) { StartObjectMove(targetFPS); }
    ~ObjectMove() {
      if (held_) EndObjectMove();
    }
    ObjectMove(ObjectMove&& o) noexcept : held_(o.held_) { o.held_ = false; }
    ObjectMove(const ObjectMove&) = delete;
    ObjectMove& operator=(const ObjectMove&) = delete;
    ObjectMove& operator=(ObjectMove&&) = delete;
    // Lowers the count now (keeping the frame rate when `keepFps`); the destructor then does nothing.
    void Release(bool keepFps = false) {
      if (!held_) return;
      held_ = false;
      keepFps ? EndObjectMoveAndKeepFPS() : EndObjectMove();
    }

   private:
    bool held_ = true;
  };
};
