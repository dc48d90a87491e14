// The house ads' full-screen cards: a tinted backdrop, a white panel and a picture in its upper half
// (a lamp for a tip, a cup for a record, a small pyramid for a how-to). Their words are the overlay's.
#include <cmath>

#include "art/internal.h"

namespace art::detail {

namespace {

constexpr uint32_t kInk = 0x00695C, kTealLight = 0x4DB6AC, kGoldFill = 0xF2B632, kGoldEdge = 0xB7860B;

void Backdrop(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  auto stop = [&](double at, uint32_t rgb) {
    cairo_pattern_add_color_stop_rgb(g, at, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0,
                                     (rgb & 255) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // The panel the words sit on.
  const double m = w * 0.07;
  RoundedRect(cr, m, h * 0.1, w - 2 * m, h * 0.78, w * 0.05);
  SetColor(cr, 0xFFFFFF, 0.95);
  cairo_fill(cr);
}

void Lamp(cairo_t* cr, double cx, double cy, double r) {
  for (int i = 0; i < 8; ++i) {  // rays
    const double a = i * M_PI / 4;
    cairo_move_to(cr, cx + std::cos(a) * r * 1.35, cy + std::sin(a) * r * 1.35);
    cairo_line_to(cr, cx + std::cos(a) * r * 1.75, cy + std::sin(a) * r * 1.75);
  }
  SetColor(cr, kGoldFill);
  cairo_set_line_width(cr, r * 0.12);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColor(cr, kGoldFill);
  cairo_fill_preserve(cr);
  SetColor(cr, kGoldEdge);
  cairo_set_line_width(cr, r * 0.08);
  cairo_stroke(cr);
  RoundedRect(cr, cx - r * 0.45, cy + r * 0.95, r * 0.9, r * 0.55, r * 0.12);
  SetColor(cr, kInk);
  cairo_fill(cr);
}

void Cup(cairo_t* cr, double cx, double cy, double r) {
  cairo_set_line_width(cr, r * 0.12);
  SetColor(cr, kGoldEdge);
  cairo_arc(cr, cx - r * 0.85, cy - r * 0.35, r * 0.35, M_PI / 2, 3 * M_PI / 2);  // handles
  cairo_stroke(cr);
  cairo_arc_negative(cr, cx + r * 0.85, cy - r * 0.35, r * 0.35, M_PI / 2, -M_PI / 2);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - r * 0.85, cy - r * 0.8);
  cairo_line_to(cr, cx + r * 0.85, cy - r * 0.8);
  cairo_curve_to(cr, cx + r * 0.85, cy + r * 0.3, cx + r * 0.3, cy + r * 0.55, cx, cy + r * 0.55);
  cairo_curve_to(cr, cx - r * 0.3, cy + r * 0.55, cx - r * 0.85, cy + r * 0.3, cx - r * 0.85, cy - r * 0.8);
  SetColor(cr, kGoldFill);
  cairo_fill(cr);
  cairo_rectangle(cr, cx - r * 0.12, cy + r * 0.5, r * 0.24, r * 0.45);
  cairo_fill(cr);
  RoundedRect(cr, cx - r * 0.55, cy + r * 0.9, r * 1.1, r * 0.3, r * 0.08);
  SetColor(cr, kInk);
  cairo_fill(cr);
}

void MiniPyramid(cairo_t* cr, double cx, double top, double cw) {
  const double ch = cw * 1.4, gap = cw * 0.12;
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i <= row; ++i) {
      const double x = cx + (i - row / 2.0) * (cw + gap) - cw / 2, y = top + row * ch * 0.55;
      RoundedRect(cr, x, y, cw, ch, cw * kCardRadius * 1.5);
      const bool pair = row == 2 && (i == 0 || i == 2);  // the pair the player takes
      SetColor(cr, 0xFFFFFF);
      cairo_fill_preserve(cr);
      SetColor(cr, pair ? kGoldFill : kTealLight);
      cairo_set_line_width(cr, cw * (pair ? 0.09 : 0.04));
      cairo_stroke(cr);
    }
}

}  // namespace

void PaintHouseAd(Canvas& c, const std::string& name) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double cx = w / 2, picture = h * 0.3, r = std::min(w, h) * 0.11;
  if (name == "HouseAd_Record") {
    Backdrop(cr, w, h, 0x2E4A62, 0x14283A);
    Cup(cr, cx, picture, r);
  } else if (name == "HouseAd_HowTo") {
    Backdrop(cr, w, h, 0x00897B, 0x004D40);
    MiniPyramid(cr, cx, picture - r * 1.2, r * 0.75);
  } else {
    Backdrop(cr, w, h, 0x5E8C31, 0x2F5417);
    Lamp(cr, cx, picture - r * 0.2, r);
  }
}

const std::vector<std::string>& HouseAdNames() {
  static const std::vector<std::string> names{"HouseAd_Tip", "HouseAd_Record", "HouseAd_HowTo"};
  return names;
}

}  // namespace art::detail
