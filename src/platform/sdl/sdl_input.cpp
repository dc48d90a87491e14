// Input of the SDL backend: mouse as finger 0, touches, keys, the back key, focus and quit.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/input.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_painter.h"
#include "platform/shared/sdl_util.h"

namespace eng {

using namespace sdl_detail;

// ---- Input ----

namespace {
int NavigationKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP:
      return kKeyUp;
    case SDLK_DOWN:
      return kKeyDown;
    case SDLK_PAGEUP:
      return kKeyPageUp;
    case SDLK_PAGEDOWN:
      return kKeyPageDown;
    case SDLK_HOME:
      return kKeyHome;
    case SDLK_END:
      return kKeyEnd;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_RIGHT:
      return kKeyRight;
    default:
      return 0;
  }
}
}  // namespace

bool SdlPlatform::Relevant(const SDL_Event& e) const {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      return mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_HIT_TEST:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
          return false;
        default:
          return true;
      }
    case SDL_KEYDOWN:
      return !e.key.repeat;
    case SDL_TEXTINPUT:  // typing while a text field takes it; otherwise only "?", which comes with its key
      return textInput_ || std::strcmp(e.text.text, "?") == 0;
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_KEYMAPCHANGED:
    case SDL_CLIPBOARDUPDATE:
    case SDL_AUDIODEVICEADDED:
    case SDL_AUDIODEVICEREMOVED:
    case SDL_DISPLAYEVENT:
    case SDL_SYSWMEVENT:
      return false;
    default:
      return true;
  }
}

void SdlPlatform::NoteHover(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // A pointer that a touch moved is no mouse.
      hoverOver_ = e.motion.which != SDL_TOUCH_MOUSEID;
      hoverX_ = e.motion.x;
      hoverY_ = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      hoverOver_ = e.button.which != SDL_TOUCH_MOUSEID;
      hoverX_ = e.button.x;
      hoverY_ = e.button.y;
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId != SDL_MOUSE_TOUCHID) hoverOver_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) hoverOver_ = false;
      break;
    default:
      break;
  }
}

bool SdlPlatform::HoverWake(const SDL_Event& e, uint64_t now, bool* pending) {
  if (e.type != SDL_MOUSEMOTION || mouseDown_ || e.motion.which == SDL_TOUCH_MOUSEID) return false;
  if (now - lastHoverWake_ < kHoverWakeMs) {
    *pending = true;
    return false;
  }
  lastHoverWake_ = now;
  return true;
}

bool SdlPlatform::WaitForInput(int timeoutMs) {
  if (quitPending_) return true;
  const char* driver = SDL_GetCurrentVideoDriver();
  // Only drivers that can block on their event source wait well; the others would poll every
  // millisecond, so they sleep and then look.
  bool blocking = driver && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
  const Uint64 end =
      timeoutMs < 0 ? std::numeric_limits<Uint64>::max() : SDL_GetTicks64() + static_cast<Uint64>(timeoutMs);
  SDL_Event queued[32];
  bool hoverPending = false;  // a mouse move was held back: wake when its time comes
  for (;;) {
    SDL_PumpEvents();
    int n = SDL_PeepEvents(queued, 32, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < n; ++i)
      if (Relevant(queued[i]) || HoverWake(queued[i], SDL_GetTicks64(), &hoverPending)) return true;
    // Nothing the game acts on: drop what was looked at, so that it does not wake the wait again (where
    // the mouse went is kept).
    for (int i = 0; i < n; ++i) NoteHover(queued[i]);
    if (n > 0) SDL_PeepEvents(queued, n, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (n == 32) continue;
    Uint64 now = SDL_GetTicks64();
    if (hoverPending && now >= lastHoverWake_ + kHoverWakeMs) {
      lastHoverWake_ = now;
      return true;
    }
    if (now >= end) return false;
    int left = static_cast<int>(std::min<Uint64>(end - now, std::numeric_limits<int>::max()));
    if (hoverPending) left = std::min(left, static_cast<int>(lastHoverWake_ + kHoverWakeMs - now));
    if (blocking) {
      if (SDL_WaitEventTimeout(nullptr, left) == 0 && SDL_GetTicks64() >= end) return false;
    } else {
      Platform::WaitEvents(std::min(left, kSleepLookMs));  // a pushed event is seen at the next look
    }
  }
}

void SdlPlatform::WakeFromAnyThread() {
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
  SDL_Event e{};
  e.type = SDL_USEREVENT;  // relevant to WaitForInput; PollEvents passes over it
  SDL_PushEvent(&e);
}

void SdlPlatform::PollEvents(PlatformEvents& out) {
  if (quitPending_) {
    out.quitRequested = true;
    quitPending_ = false;
  }
  int oldW = screenW_, oldH = screenH_;
  int winW = 1, winH = 1;
  WindowUnits(&winW, &winH);
  RefreshScreenSize();
  auto mouseToScreen = [&](int x, int y) {
    return WindowPointToScreen(x, y, winW, winH, screenW_, screenH_);
  };
  auto touchToScreen = [&](float nx, float ny) {
    return Vec2(nx * static_cast<float>(screenW_),
                static_cast<float>(screenH_) - ny * static_cast<float>(screenH_));
  };

  bool expose = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    NoteHover(e);
    switch (e.type) {
      case SDL_QUIT:
        out.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            out.resized = true;
            WindowUnits(&winW, &winH);
            RefreshScreenSize();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            expose = true;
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
        SDL_Keycode k = e.key.keysym.sym;
        if (int nav = NavigationKey(k)) {  // held down, these repeat
          out.keys.push_back(nav);
          break;
        }
        if (e.key.repeat) break;
        const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          out.backKey = true;
        } else if (k == SDLK_v && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
          out.keys.push_back(kKeyPaste);
        } else if ((k == SDLK_y || (k == SDLK_z && shift)) && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
          out.keys.push_back(kKeyRedo);
        } else if (k == SDLK_TAB && shift) {
          out.keys.push_back(kKeyBackTab);
        } else if (k == SDLK_F1) {
          out.keys.push_back(kKeyF1);
        } else if (k == SDLK_KP_ENTER) {
          out.keys.push_back(kKeyEnter);
        } else if (k == SDLK_QUESTION) {
          // '?' comes as text, wherever the layout puts it (below).
        } else if (k > 0 && k < 128) {
          out.keys.push_back(std::tolower(static_cast<int>(k)));
        }
        break;
      }
      case SDL_TEXTINPUT:
        if (textInput_)
          out.text += e.text.text;
        else if (std::strcmp(e.text.text, "?") == 0)
          out.keys.push_back('?');
        break;
      case SDL_MOUSEWHEEL: {
        int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        for (int i = 0; i < std::min(std::abs(notches), 10); ++i)
          out.keys.push_back(notches > 0 ? kKeyWheelUp : kKeyWheelDown);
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
  // Where the mouse rests with no button held.
  bool over = hoverOver_ && !mouseDown_;
  out.hover = over ? 1 : -1;
  if (over) out.hoverPosition = mouseToScreen(hoverX_, hoverY_);
  // A resized window is drawn anew by the game; an uncovered one shows its last frame again.
  if (expose && !out.resized) {
    painter_->Expose();
    ++stats_.exposes;
  }
}

}  // namespace eng
