// Touch input as the game reads it each frame, and the pointer handlers the event system calls on
// world objects hit by a touch.
#pragma once
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

namespace eng {

// Codes in PlatformEvents::keys beyond lower-case ASCII: navigation keys, Shift+Tab, F1, the mouse wheel
// (one code per notch), the paste shortcut and the redo one (Ctrl+Y, Ctrl+Shift+Z). Backspace, Enter, Tab and
// Space arrive as their ASCII codes, named here too; '?' is itself whatever the keyboard layout.
constexpr int kKeyUp = 0x100, kKeyDown = 0x101, kKeyPageUp = 0x102, kKeyPageDown = 0x103, kKeyHome = 0x104,
              kKeyEnd = 0x105, kKeyLeft = 0x106, kKeyRight = 0x107, kKeyBackTab = 0x108, kKeyF1 = 0x109,
              kKeyWheelUp = 0x110, kKeyWheelDown = 0x111, kKeyPaste = 0x120, kKeyRedo = 0x121;
constexpr int kKeyBackspace = '\b', kKeyEnter = '\r', kKeyTab = '\t', kKeySpace = ' ';

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // screen pixels, origin bottom-left
  Vec2 deltaPosition;  // since the last frame
};

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
};

// Mixed into behaviours of objects with a collider (cards).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

}  // namespace eng
