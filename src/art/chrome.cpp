// Halos around cards and buttons, button plates, the banner bar, the burst and the dialog panel.
#include <algorithm>
#include <cmath>

#include "art/internal.h"

namespace art::detail {

namespace {

constexpr uint32_t kSelectGold = 0xFFC928;
constexpr uint32_t kHintGlow = 0x4DF5D2;
constexpr uint32_t kFocusPink = 0xFF2FC8;

// A rounded outline hugging `b` from outside: the stroke's inner edge sits `gap` outside the box.
void OutlineAround(cairo_t* cr, const Box& b, double radius, double thickness, double gap) {
  const double g = gap + thickness / 2;
  RoundedRect(cr, b.x - g, b.y - g, b.w + 2 * g, b.h + 2 * g, radius + g);
  cairo_set_line_width(cr, thickness);
  cairo_stroke(cr);
}

// A glowing outline: a blurred stroke under a crisp core line `core` thick, just outside `b`. The core is
// thinned when needed so that line and glow stay within `room` pixels of the box.
void GlowOutline(Canvas& c, const Box& b, double radius, double core, double room, uint32_t rgb,
                 double glowAlpha) {
  cairo_t* cr = c.cr();
  core = std::max(1.0, std::min(core, room / 1.9));
  const double gap = core * 0.1;
  const int blur = std::max(1, static_cast<int>(core * 0.2));
  SetColor(cr, 0xFFFFFF);
  OutlineAround(cr, b, radius, core * 1.2, gap);
  c.BlurAlphaAsColor(blur, rgb, glowAlpha);
  SetColor(cr, rgb);
  OutlineAround(cr, b, radius, core, gap);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  OutlineAround(cr, b, radius, std::max(0.6, core * 0.3), gap + core * 0.35);
}

}  // namespace

void PaintCardShadow(Canvas& c) {
  cairo_t* cr = c.cr();
  const Box b = HaloInner(c.width(), c.height());
  const double drop = b.h * 0.025;
  RoundedRect(cr, b.x, b.y + drop, b.w, b.h, b.w * kCardRadius);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  const double margin = std::min(b.x, b.y);
  c.BlurAlphaAsColor(std::max(1, static_cast<int>(margin * 0.3)), 0x000000, 0.35);
  // The card covers the centre; leaving it empty lets a blitter skip those pixels.
  const double inset = 2;
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedRect(cr, b.x + inset, b.y + inset, b.w - 2 * inset, b.h - 2 * inset,
              std::max(0.0, b.w * kCardRadius - inset));
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

void PaintCardSelectLine(Canvas& c) {
  const Box b = HaloInner(c.width(), c.height());
  GlowOutline(c, b, b.w * kCardRadius, b.w * 0.04, std::min(b.x, b.y), kSelectGold, 0.8);
}

void PaintCardLine(Canvas& c) {
  const Box b = HaloInner(c.width(), c.height());
  GlowOutline(c, b, b.w * kCardRadius, b.w * 0.035, std::min(b.x, b.y), kHintGlow, 0.9);
}

void PaintButtonWaku(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double r = h * kButtonCorner, edge = std::max(1.0, h * 0.05);
  RoundedRect(cr, 0, 0, w, h, r);
  SetColor(cr, 0xCFC6B0);
  cairo_fill(cr);
  RoundedRect(cr, 0, 0, w, h - edge, r);
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(grad, 0, 0xFA / 255.0, 0xF7 / 255.0, 0xEE / 255.0);
  cairo_pattern_add_color_stop_rgb(grad, 1, 0xF0 / 255.0, 0xEB / 255.0, 0xDC / 255.0);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);
}

void PaintButtonLine(Canvas& c) {
  const Box b = HaloInner(c.width(), c.height());
  GlowOutline(c, b, b.h * 0.2, std::min(b.w, b.h) * 0.06, std::min(b.x, b.y), kHintGlow, 0.9);
}

void PaintFocusRing(Canvas& c) {
  // A vivid band between two dark edges: the edges show it against white cards and light tables, the
  // band against dark ones.
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), m = std::min(w, h);
  const double band = std::max(6.0, m * kFocusRingBand), edge = std::max(1.0, band * 0.2);
  const double r = std::max(band, m * 0.12);
  auto ring = [&](double inset, double thickness) {
    const double g = inset + thickness / 2;
    RoundedRect(cr, g, g, w - 2 * g, h - 2 * g, std::max(1.0, r - g));
    cairo_set_line_width(cr, thickness);
    cairo_stroke(cr);
  };
  cairo_set_source_rgba(cr, 0.05, 0.03, 0.12, 0.9);
  ring(0, band);
  const double core = band - 2 * edge;
  SetColor(cr, kFocusPink);
  ring(edge, core);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  ring(edge + core * 0.38, core * 0.24);
}

void PaintBarWaku(Canvas& c) {
  // White so the banner's colour comes from its tint; a lighter top and a darker bottom give it depth.
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), r = h * 0.22;
  RoundedRect(cr, 0, 0, w, h, r);
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(grad, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(grad, 0.55, 0.94, 0.94, 0.94);
  cairo_pattern_add_color_stop_rgb(grad, 1, 0.80, 0.80, 0.80);
  cairo_set_source(cr, grad);
  cairo_fill(cr);
  cairo_pattern_destroy(grad);
  RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, r - 1.5);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_set_line_width(cr, std::max(1.0, h * 0.03));
  cairo_stroke(cr);
}

void PaintTintPill(Canvas& c) {
  // White with ends fully round, so the caller's tint gives its colour; a faint lighter rim.
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), r = std::min(w, h) * 0.5;
  RoundedRect(cr, 0, 0, w, h, r);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, std::max(1.0, h * 0.04));
  cairo_stroke(cr);
}

void PaintBuwa(Canvas& c) {
  // A soft white disc with a brighter ring: the burst grows and fades in code.
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(g, 0.85, 1, 1, 1, 0.85);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void PaintRippleDisc(Canvas& c) {
  // A touch ripple: even in the middle, softening over its outer third; tinted and faded in code.
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height(), r = std::min(w, h) / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, r);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(g, 0.65, 1, 1, 1, 0.45);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void PaintDialog(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double m = std::min(w, h) * kDialogShadow;
  const double r = std::min(w, h) * 0.06;
  RoundedRect(cr, m, m + m * 0.3, w - 2 * m, h - 2 * m, r);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_fill(cr);
  c.BlurAlphaAsColor(std::max(1, static_cast<int>(m * 0.4)), 0x000000, 0.3);
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
}

}  // namespace art::detail
