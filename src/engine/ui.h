// The user-interface layer: canvases laid out on a 1080x1920 reference, images, texts and buttons.
// UI objects live in screen pixels: a canvas sits at the screen centre scaled by the reference factor.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/components.h"

namespace eng {

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

class RectTransform : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};   // point of the parent rectangle the element hangs from
  Vec2 anchoredPosition;     // offset from the anchor, parent units
  Vec2 sizeDelta{100, 100};  // size, parent units
  bool autoLayout = true;    // the engine places it from the anchor on start and on resize
  // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec3 out[4]) const;
  Rect ScreenRect() const;
  // The same for a world position and scale already known.
  Rect ScreenRectAt(Vec3 position, Vec3 scale) const;
};

class Canvas : public Component {
 public:
  int order = 0;
};

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;
  // Drawn only inside its parent's rectangle on the screen, with the rounded corners of the parent's
  // picture.
  bool clipToParent = false;
};

class Image : public Graphic {
 public:
  SpritePtr sprite;
  // The picture is drawn once at its size on the canvas and scaled from there (for growing effects).
  bool scaleAnimated = false;
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 40;  // reference pixels
  FontFace face = kFontLatin;
  enum class Align { Center, Left, Right } align = Align::Center;
  // The lines of a left-aligned text drawn one by one, each as tall as the font, like a centred text's
  // (a label broken onto two lines); otherwise the platform breaks them with its own line spacing.
  bool lineByLine = false;
  Text() { raycastTarget = false; }
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<std::function<void()>> onPointerDown, onPointerUp, onClick;
  // Pressed look while a pointer holds it.
  bool pressed = false;
};

}  // namespace eng
