// The title logo: a small pyramid of cards over the game's name, gold on the table's teal.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

constexpr uint32_t kGoldTop = 0xFFE082;
constexpr uint32_t kGoldBottom = 0xF9A825;
constexpr uint32_t kInk = 0x00382F;
constexpr double kPi = 3.14159265358979;

void MiniCard(cairo_t* cr, double cx, double cy, double w, double angle, int rank, int suit, bool back) {
  const double h = w * 1.413;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  // Shadow, body, border.
  cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
  RoundedRect(cr, -w / 2 + w * 0.03, -h / 2 + w * 0.06, w, h, w * kCardRadius);
  cairo_fill(cr);
  SetColor(cr, 0xFFFFFF);
  RoundedRect(cr, -w / 2, -h / 2, w, h, w * kCardRadius);
  cairo_fill_preserve(cr);
  SetColor(cr, 0xB0BEC5);
  cairo_set_line_width(cr, std::max(1.0, w * 0.012));
  cairo_stroke(cr);
  if (back) {
    const double m = w * 0.08;
    SetColor(cr, 0x00897B);
    RoundedRect(cr, -w / 2 + m, -h / 2 + m, w - 2 * m, h - 2 * m, w * kCardRadius * 0.6);
    cairo_fill(cr);
    cairo_save(cr);
    RoundedRect(cr, -w / 2 + m, -h / 2 + m, w - 2 * m, h - 2 * m, w * kCardRadius * 0.6);
    cairo_clip(cr);
    SetColor(cr, 0x4DB6AC);
    const double lw = std::max(1.0, w * 0.035);
    cairo_set_line_width(cr, lw);
    for (double d = -2 * h; d < 2 * h; d += w * 0.18) {  // a diagonal lattice
      // Over the card's width both lines of a step run from d + w/2 to d + 3w/2: the ones that miss the
      // card altogether are not drawn.
      if (d + 1.5 * w < -h / 2 - lw || d + 0.5 * w > h / 2 + lw) continue;
      cairo_move_to(cr, -w, d);
      cairo_line_to(cr, w, d + 2 * w);
      cairo_move_to(cr, w, d);
      cairo_line_to(cr, -w, d + 2 * w);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  } else {
    SetColor(cr, SuitColor(suit));
    const double rh = w * 0.26;
    DrawRank(cr, rank, -w / 2 + w * 0.1, -h / 2 + w * 0.08, rh);
    PipPath(cr, suit, -w / 2 + w * 0.1 + RankWidth(rank, rh) / 2, -h / 2 + w * 0.08 + rh * 1.45, rh * 0.7);
    cairo_fill(cr);
    PipPath(cr, suit, 0, h * 0.08, w * 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void PaintGlow(cairo_t* cr, double W, double H, double u) {
  constexpr int kDown = 4;
  const int gw = std::max(1, static_cast<int>(std::ceil(W / kDown)) + 1);
  const int gh = std::max(1, static_cast<int>(std::ceil(H / kDown)) + 1);
  cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gw, gh);
  cairo_t* g = cairo_create(small);
  cairo_scale(g, 1.0 / kDown, 1.0 / kDown);
  cairo_translate(g, (W - 900 * u) / 2, (H - 640 * u) / 2);
  cairo_scale(g, u, u);
  cairo_pattern_t* glow = cairo_pattern_create_radial(450, 300, 10, 450, 300, 295);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(g, glow);
  cairo_paint(g);
  cairo_pattern_destroy(glow);
  cairo_destroy(g);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_scale(cr, kDown, kDown);
  cairo_set_source_surface(cr, small, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(small);
}

// The title's letters: a geometric face drawn as centre lines, stroked round by the caller. Each
// letter is laid out in a box `h` tall with its top-left at (x, y); returns its width.
double LetterPath(cairo_t* cr, char ch, double x, double y, double h) {
  auto M = [&](double u, double v) { cairo_move_to(cr, x + u * h, y + v * h); };
  auto L = [&](double u, double v) { cairo_line_to(cr, x + u * h, y + v * h); };
  auto Bowl = [&](double top, double bottom, double w) {  // a right-hand bowl from the stem
    double r = (bottom - top) / 2;
    M(0, top);
    L(w - r, top);
    cairo_arc(cr, x + (w - r) * h, y + (top + r) * h, r * h, -kPi / 2, kPi / 2);
    L(0, bottom);
  };
  switch (ch) {
    case 'K':
      M(0, 0), L(0, 1), M(0.56, 0), L(0.04, 0.56), M(0.2, 0.4), L(0.6, 1);
      return 0.6;
    case 'E':
      M(0.5, 0), L(0, 0), L(0, 1), L(0.5, 1), M(0, 0.5), L(0.42, 0.5);
      return 0.5;
    case 'L':
      M(0, 0), L(0, 1), L(0.48, 1);
      return 0.48;
    case 'B':
      Bowl(0, 0.48, 0.5), Bowl(0.48, 1, 0.56), M(0, 0), L(0, 1);
      return 0.56;
    case 'R':
      Bowl(0, 0.54, 0.54), M(0, 0), L(0, 1), M(0.26, 0.54), L(0.58, 1);
      return 0.58;
    case 'I':
      M(0, 0), L(0, 1);
      return 0;
    case 'N':
      M(0, 1), L(0, 0), L(0.62, 1), L(0.62, 0);
      return 0.62;
    case 'P':
      Bowl(0, 0.56, 0.54), M(0, 0), L(0, 1);
      return 0.54;
    case 'Y':
      M(0, 0), L(0.32, 0.5), L(0.64, 0), M(0.32, 0.5), L(0.32, 1);
      return 0.64;
    case 'A':
      M(0, 1), L(0.35, 0), L(0.7, 1), M(0.14, 0.64), L(0.56, 0.64);
      return 0.7;
    case 'M':
      M(0, 1), L(0, 0), L(0.38, 0.62), L(0.76, 0), L(0.76, 1);
      return 0.76;
    case 'D':
      M(0, 0), L(0.16, 0);
      cairo_arc(cr, x + 0.16 * h, y + 0.5 * h, 0.5 * h, -kPi / 2, kPi / 2);
      L(0, 1), L(0, 0);
      cairo_close_path(cr);
      return 0.66;
    default:
      return 0.4;
  }
}

// A word centred on cx, `h` tall from y, letters `gap` apart (in units of h); returns its width.
double WordPath(cairo_t* cr, const std::string& word, double cx, double y, double h, double gap) {
  double w = 0;
  for (char ch : word) w += LetterPath(cr, ch, 0, -1e5, h) * h + gap * h;
  cairo_new_path(cr);
  w -= gap * h;
  double x = cx - w / 2;
  for (char ch : word) x += LetterPath(cr, ch, x, y, h) * h + gap * h;
  return w;
}

}  // namespace

void PaintTitle(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const double u = std::min(W / 900.0, H / 640.0);  // the logo is laid out on 900 x 640
  cairo_translate(cr, (W - 900 * u) / 2, (H - 640 * u) / 2);
  cairo_scale(cr, u, u);

  // A soft glow behind the cards. A radial gradient costs pixman a few milliseconds at full size, and
  // this picture is on the first frame: the glow has no edges, so it is made at a quarter of the size
  // and drawn scaled up.
  PaintGlow(cr, W, H, u);

  // The pyramid: three rows of cards, the top one an Ace of spades, a King and a Queen face up below.
  const double cw = 92;
  struct Mini {
    double x, y, a;
    int rank, suit;
    bool back;
  };
  const Mini cards[] = {
      {450 - 2 * cw * 0.58, 258, -0.06, 0, 0, true},  {450 - cw * 0.58 * 0.0 - 0, 258, 0.0, 0, 0, true},
      {450 + 2 * cw * 0.58, 258, 0.06, 0, 0, true},   {450 - cw * 0.58, 188, -0.04, 13, kHeart, false},
      {450 + cw * 0.58, 188, 0.04, 12, kClub, false}, {450, 118, 0.0, 1, kSpade, false},
  };
  for (const Mini& m : cards) MiniCard(cr, m.x, m.y, cw, m.a, m.rank, m.suit, m.back);

  // The name: a drop shadow, a dark edge, the gold face with a light core line.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double top = 356, size = 100;
  WordPath(cr, "KELBRIN", 450, top + 8, size, 0.44);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 34);
  cairo_stroke(cr);
  WordPath(cr, "KELBRIN", 450, top, size, 0.44);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 34);
  cairo_stroke_preserve(cr);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, top - 10, 0, top + size + 10);
  cairo_pattern_add_color_stop_rgb(gold, 0, ((kGoldTop >> 16) & 255) / 255.0, ((kGoldTop >> 8) & 255) / 255.0,
                                   (kGoldTop & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(gold, 1, ((kGoldBottom >> 16) & 255) / 255.0,
                                   ((kGoldBottom >> 8) & 255) / 255.0, (kGoldBottom & 255) / 255.0);
  cairo_set_source(cr, gold);
  cairo_set_line_width(cr, 21);
  cairo_stroke_preserve(cr);
  cairo_pattern_destroy(gold);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);

  // "PYRAMID" on a ribbon plate.
  const double py = 500, ph = 92;
  cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
  RoundedRect(cr, 190, py + 6, 520, ph, ph / 2);
  cairo_fill(cr);
  SetColor(cr, 0x00695C);
  RoundedRect(cr, 190, py, 520, ph, ph / 2);
  cairo_fill_preserve(cr);
  SetColor(cr, kGoldBottom);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  WordPath(cr, "PYRAMID", 450, py + ph / 2 - 21, 42, 0.55);
  SetColor(cr, 0xFFFFFF);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  // Small pips at the plate's ends.
  SetColor(cr, 0xFFFFFF, 0.9);
  PipPath(cr, kDiamond, 232, py + ph / 2, 30);
  PipPath(cr, kDiamond, 668, py + ph / 2, 30);
  cairo_fill(cr);
}

}  // namespace art::detail
