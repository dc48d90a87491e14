// Drawing helpers shared by the art module: a Cairo canvas that turns into a straight-alpha bitmap,
// rounded rectangles, colours, a box blur and the card geometry conventions.
#pragma once
#include <cairo.h>

#include <cstdint>

#include "art/art.h"

namespace art::detail {

constexpr int kMaxSide = 4096;

// Clamps a requested side: <= 0 stays 0 (empty picture), larger than kMaxSide becomes kMaxSide.
int ClampSide(int v);

// An ARGB32 Cairo surface plus context. Empty (cr() == nullptr) when either side is 0 or Cairo failed.
class Canvas {
 public:
  Canvas(int w, int h);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  bool ok() const { return cr_ != nullptr; }
  cairo_t* cr() const { return cr_; }
  int width() const { return w_; }
  int height() const { return h_; }

  // Blurs the alpha channel in place with three box passes of the given radius (pixels), tinting every
  // pixel with rgb and multiplying the alpha by opacity. Colour information drawn before is replaced.
  void BlurAlphaAsColor(int radius, uint32_t rgb, double opacity);

  // Copies the picture out un-premultiplied. Returns a bitmap of the asked size (empty for 0 sides).
  eng::Bitmap ToBitmap();

 private:
  int w_ = 0, h_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// A transparent bitmap of the (clamped) size; empty for non-positive sides.
eng::Bitmap Blank(int w, int h);

void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct Box {
  double x, y, w, h;
};
// The card rectangle inside a halo picture of size w x h.
Box HaloInner(int w, int h);
// The largest centred square of a w x h picture.
Box CentredSquare(int w, int h);

constexpr double kCardRadius = 0.07;  // of the card width

}  // namespace art::detail
