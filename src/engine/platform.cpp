// Default platform behaviour.
#include "engine/platform.h"

#include <chrono>
#include <thread>

namespace eng {

void Platform::WaitEvents(int timeoutMs) {
  if (timeoutMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
}

}  // namespace eng
