// Input of the SDL backend: mouse as finger 0, touches, keys, the back key, focus and quit.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

// ---- Input ----

void SdlPlatform::WaitEvents(int timeoutMs) {
  if (timeoutMs <= 0) return;
  // Only drivers that can block on their event source wait well; the others would poll every
  // millisecond.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0))
    SDL_WaitEventTimeout(nullptr, timeoutMs);  // leaves the event queued for PollEvents
  else
    Platform::WaitEvents(timeoutMs);
}

void SdlPlatform::PollEvents(PlatformEvents& out) {
  if (quitPending_) {
    out.quitRequested = true;
    quitPending_ = false;
  }
  int oldW = screenW_, oldH = screenH_;
  int winW = 1, winH = 1;
  SDL_GetWindowSize(window_, &winW, &winH);
  RefreshScreenSize();
  auto mouseToScreen = [&](int x, int y) {
    float sx = winW > 0 ? static_cast<float>(screenW_) / static_cast<float>(winW) : 1.0f;
    float sy = winH > 0 ? static_cast<float>(screenH_) / static_cast<float>(winH) : 1.0f;
    return Vec2(static_cast<float>(x) * sx, static_cast<float>(screenH_) - static_cast<float>(y) * sy);
  };
  auto touchToScreen = [&](float nx, float ny) {
    return Vec2(nx * static_cast<float>(screenW_),
                static_cast<float>(screenH_) - ny * static_cast<float>(screenH_));
  };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            out.resized = true;
            SDL_GetWindowSize(window_, &winW, &winH);
            RefreshScreenSize();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.focusChange = 1;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.focusChange = -1;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        out.focusChange = 1;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        out.focusChange = -1;
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          out.backKey = true;
        } else if (k > 0 && k < 128) {
          out.keys.push_back(std::tolower(static_cast<int>(k)));
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        out.touches.push_back({0, TouchPhase::Began, mouseToScreen(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        out.touches.push_back({0, TouchPhase::Moved, mouseToScreen(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        out.touches.push_back({0, TouchPhase::Ended, mouseToScreen(e.button.x, e.button.y)});
        break;
      case SDL_FINGERDOWN: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        int id = 1;  // the smallest id from 1 up that no finger holds
        while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; }))
          ++id;
        fingers_[e.tfinger.fingerId] = id;
        out.touches.push_back({id, TouchPhase::Began, touchToScreen(e.tfinger.x, e.tfinger.y)});
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it == fingers_.end()) break;
        bool up = e.type == SDL_FINGERUP;
        out.touches.push_back({it->second, up ? TouchPhase::Ended : TouchPhase::Moved,
                               touchToScreen(e.tfinger.x, e.tfinger.y)});
        if (up) fingers_.erase(it);
        break;
      }
      default:
        break;
    }
  }
  if (screenW_ != oldW || screenH_ != oldH) out.resized = true;
}

}  // namespace eng
