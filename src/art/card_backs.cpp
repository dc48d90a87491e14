// The card backs: a white rim around a patterned field with a medallion in the middle.
#include <algorithm>
#include <cmath>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

// The white card and the field inside its rim, as a path (not filled).
Box FieldPath(cairo_t* cr, double w, double h) {
  const double inset = w * 0.06;
  const Box f{inset, inset, w - 2 * inset, h - 2 * inset};
  RoundedRect(cr, f.x, f.y, f.w, f.h, w * 0.045);
  return f;
}

void VerticalGradient(cairo_t* cr, const Box& f, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, f.y, 0, f.y + f.h);
  auto stop = [&](double at, uint32_t c) {
    cairo_pattern_add_color_stop_rgb(grad, at, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                     (c & 0xFF) / 255.0);
  };
  stop(0, top);
  stop(1, bottom);
  cairo_set_source(cr, grad);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(grad);
}

// A light frame just inside the field.
void InnerFrame(cairo_t* cr, const Box& f, double w, double line, double alpha) {
  const double fi = w * 0.035;
  RoundedRect(cr, f.x + fi, f.y + fi, f.w - 2 * fi, f.h - 2 * fi, w * 0.03);
  cairo_set_source_rgba(cr, 1, 0.97, 0.9, alpha);
  cairo_set_line_width(cr, line * 1.2);
  cairo_stroke(cr);
}

void NavyLattice(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double inset = w * 0.06;
  const double ix = inset, iy = inset, iw = w - 2 * inset, ih = h - 2 * inset;
  RoundedRect(cr, ix, iy, iw, ih, w * 0.045);
  cairo_pattern_t* grad = cairo_pattern_create_linear(0, iy, 0, iy + ih);
  cairo_pattern_add_color_stop_rgb(grad, 0, 0x22 / 255.0, 0x3A / 255.0, 0x86 / 255.0);
  cairo_pattern_add_color_stop_rgb(grad, 1, 0x14 / 255.0, 0x22 / 255.0, 0x5A / 255.0);
  cairo_set_source(cr, grad);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(grad);

  // Lattice clipped to the navy field.
  cairo_save(cr);
  cairo_clip(cr);
  const double cell = std::max({4.0, w * 0.11, (w + h) / 120});
  const double line = std::max(1.0, w * 0.008);
  cairo_set_line_width(cr, line);
  cairo_set_source_rgba(cr, 0.72, 0.80, 1.0, 0.28);
  // Lines u = x - y and v = x + y on a grid through the card's centre.
  const double u0 = w / 2 - h / 2, v0 = w / 2 + h / 2;
  const int lo = -static_cast<int>(std::ceil((w + h) / cell)) - 1, hi = -lo;
  for (int i = lo; i <= hi; ++i) {
    const double u = u0 + i * cell, v = v0 + i * cell;
    cairo_move_to(cr, u, 0);
    cairo_line_to(cr, u + h, h);
    cairo_move_to(cr, v, 0);
    cairo_line_to(cr, v - h, h);
  }
  cairo_stroke(cr);
  // A dot in the middle of every diamond.
  cairo_set_source_rgba(cr, 0.85, 0.90, 1.0, 0.35);
  const double dot = std::max(0.8, w * 0.012);
  for (int i = lo; i <= hi; ++i) {
    for (int j = lo; j <= hi; ++j) {
      const double u = u0 + (i + 0.5) * cell, v = v0 + (j + 0.5) * cell;
      const double x = (u + v) / 2, y = (v - u) / 2;
      if (x < ix - dot || x > ix + iw + dot || y < iy - dot || y > iy + ih + dot) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, dot, 0, 2 * M_PI);
    }
  }
  cairo_fill(cr);
  cairo_restore(cr);

  // Thin light frame inside the field and a central medallion.
  const double fi = w * 0.035;
  RoundedRect(cr, ix + fi, iy + fi, iw - 2 * fi, ih - 2 * fi, w * 0.03);
  cairo_set_source_rgba(cr, 0.85, 0.90, 1.0, 0.75);
  cairo_set_line_width(cr, line * 1.2);
  cairo_stroke(cr);

  const double mr = w * 0.17;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_new_path(cr);
  cairo_move_to(cr, 0, -mr * 1.25);
  cairo_line_to(cr, mr, 0);
  cairo_line_to(cr, 0, mr * 1.25);
  cairo_line_to(cr, -mr, 0);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0x18 / 255.0, 0x2A / 255.0, 0x6C / 255.0);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.88, 0.92, 1.0, 0.9);
  cairo_set_line_width(cr, line * 1.4);
  cairo_stroke(cr);
  SetColor(cr, 0xE8C766);
  PipPath(cr, kSpade, 0, -mr * 0.02, mr * 0.9);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Deep red: rows of interlaced rings, an oval medallion with a heart.
void RedRings(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const Box f = FieldPath(cr, w, h);
  VerticalGradient(cr, f, 0xA3262A, 0x6E1419);
  const double line = std::max(1.0, w * 0.008);
  cairo_save(cr);
  cairo_clip(cr);
  const double cell = std::max(5.0, w * 0.13);
  const double r = cell * 0.62;
  cairo_set_line_width(cr, line);
  cairo_set_source_rgba(cr, 1.0, 0.86, 0.72, 0.30);
  const int nx = static_cast<int>(std::ceil(w / cell)) + 2, ny = static_cast<int>(std::ceil(h / cell)) + 2;
  for (int j = -ny / 2 - 1; j <= ny / 2 + 1; ++j) {
    for (int i = -nx / 2 - 1; i <= nx / 2 + 1; ++i) {
      const double x = w / 2 + i * cell + ((j & 1) ? cell / 2 : 0), y = h / 2 + j * cell * 0.87;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    }
  }
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 1.0, 0.88, 0.75, 0.38);
  const double dot = std::max(0.8, w * 0.014);
  for (int j = -ny / 2 - 1; j <= ny / 2 + 1; ++j) {
    for (int i = -nx / 2 - 1; i <= nx / 2 + 1; ++i) {
      const double x = w / 2 + i * cell + ((j & 1) ? cell / 2 : 0), y = h / 2 + j * cell * 0.87;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, dot, 0, 2 * M_PI);
    }
  }
  cairo_fill(cr);
  cairo_restore(cr);
  InnerFrame(cr, f, w, line, 0.8);

  const double rx = w * 0.2, ry = w * 0.26;
  cairo_save(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, rx, ry);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, 0x7A161B);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1.0, 0.92, 0.82, 0.9);
  cairo_set_line_width(cr, line * 1.4);
  cairo_stroke(cr);
  SetColor(cr, 0xE8C766);
  PipPath(cr, kHeart, w / 2, h / 2, rx * 1.05);
  cairo_fill(cr);
}

// Forest green: a basket weave of short bars, a round medallion with a club.
void GreenWeave(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const Box f = FieldPath(cr, w, h);
  VerticalGradient(cr, f, 0x1F6B45, 0x114129);
  const double line = std::max(1.0, w * 0.008);
  cairo_save(cr);
  cairo_clip(cr);
  const double cell = std::max(6.0, w * 0.12);
  const double bar = cell * 0.2;
  cairo_set_source_rgba(cr, 0.85, 1.0, 0.88, 0.22);
  const int nx = static_cast<int>(std::ceil(w / cell)) / 2 + 2,
            ny = static_cast<int>(std::ceil(h / cell)) / 2 + 2;
  for (int j = -ny; j <= ny; ++j) {
    for (int i = -nx; i <= nx; ++i) {
      const double x0 = w / 2 + (i - 0.5) * cell, y0 = h / 2 + (j - 0.5) * cell;
      const bool across = ((i + j) & 1) == 0;
      for (int k = 0; k < 3; ++k) {
        const double off = cell * (0.2 + 0.3 * k) - bar / 2;
        if (across)
          RoundedRect(cr, x0 + cell * 0.08, y0 + off, cell * 0.84, bar, bar / 2);
        else
          RoundedRect(cr, x0 + off, y0 + cell * 0.08, bar, cell * 0.84, bar / 2);
        cairo_fill(cr);
      }
    }
  }
  cairo_restore(cr);
  InnerFrame(cr, f, w, line, 0.8);

  const double mr = w * 0.2;
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, mr, 0, 2 * M_PI);
  SetColor(cr, 0x15502F);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.9, 1.0, 0.92, 0.9);
  cairo_set_line_width(cr, line * 1.4);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, mr * 0.82, 0, 2 * M_PI);
  cairo_set_line_width(cr, line * 0.8);
  cairo_set_source_rgba(cr, 0.9, 0.78, 0.4, 0.9);
  cairo_stroke(cr);
  SetColor(cr, 0xE8C766);
  PipPath(cr, kClub, w / 2, h / 2, mr * 1.05);
  cairo_fill(cr);
}

}  // namespace

void PaintBackPattern(Canvas& c, int back) {
  CardBase(c.cr(), c.width(), c.height(), 0xFFFFFF);
  if (back == 1)
    RedRings(c);
  else if (back == 2)
    GreenWeave(c);
  else
    NavyLattice(c);
}

}  // namespace art::detail
