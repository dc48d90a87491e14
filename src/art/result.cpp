// The result screen's pictures: the panel with its header band, the figure plates and the "New" rosette.
#include <algorithm>
#include <cmath>

#include "art/internal.h"

namespace art::detail {

namespace {
constexpr uint32_t kTeal = 0x00897B;
constexpr uint32_t kTealDark = 0x00695C;
}  // namespace

void PaintResultPanel(Canvas& c) {
  PaintDialog(c);
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double m = std::min(w, h) * kDialogShadow;
  const double r = std::min(w, h) * 0.06;
  const double band = std::max(r, h * kResultHeader - m);
  // The header: the panel's top, clipped to the band, in the table's teal with a darker rule below.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, w, m + band);
  cairo_clip(cr);
  RoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, m + band);
  cairo_pattern_add_color_stop_rgb(g, 0, 0x26 / 255.0, 0xA6 / 255.0, 0x9A / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0x00 / 255.0, 0x89 / 255.0, 0x7B / 255.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_restore(cr);
  SetColor(cr, kTealDark);
  cairo_rectangle(cr, m, m + band - std::max(1.0, h * 0.004), w - 2 * m, std::max(1.0, h * 0.004));
  cairo_fill(cr);
}

void PaintResultRow(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double r = std::min(w, h) * 0.22, line = std::max(1.0, h * 0.02);
  RoundedRect(cr, line / 2, line / 2, w - line, h - line, r);
  SetColor(cr, 0xF1F7F6);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xCFE3E0);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
  // A teal stripe on the left edge marks the figure.
  cairo_save(cr);
  RoundedRect(cr, line / 2, line / 2, w - line, h - line, r);
  cairo_clip(cr);
  SetColor(cr, kTeal);
  cairo_rectangle(cr, 0, 0, std::max(2.0, w * 0.018), h);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintNewBadge(Canvas& c) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  const double cx = sq.x + sq.w / 2, cy = sq.y + sq.h / 2;
  const double outer = sq.w * 0.48, inner = sq.w * 0.40;
  // A scalloped rosette: 16 points, a darker drop under a bright face, and a white ring.
  auto rosette = [&](double dy, double scale) {
    cairo_new_path(cr);
    for (int i = 0; i < 32; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 16, rr = ((i % 2) ? inner : outer) * scale;
      cairo_line_to(cr, cx + rr * std::cos(a), cy + dy + rr * std::sin(a));
    }
    cairo_close_path(cr);
  };
  rosette(sq.h * 0.02, 1.0);
  SetColor(cr, 0xB71C1C);
  cairo_fill(cr);
  rosette(0, 0.98);
  cairo_pattern_t* g =
      cairo_pattern_create_radial(cx - outer * 0.3, cy - outer * 0.35, outer * 0.1, cx, cy, outer);
  cairo_pattern_add_color_stop_rgb(g, 0, 0xFF / 255.0, 0x8A / 255.0, 0x65 / 255.0);
  cairo_pattern_add_color_stop_rgb(g, 1, 0xE5 / 255.0, 0x39 / 255.0, 0x35 / 255.0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_arc(cr, cx, cy, inner * 0.82, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  cairo_set_line_width(cr, std::max(1.0, sq.w * 0.025));
  cairo_stroke(cr);
}

}  // namespace art::detail
