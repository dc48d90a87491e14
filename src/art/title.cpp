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
    cairo_set_line_width(cr, std::max(1.0, w * 0.035));
    for (double d = -2 * h; d < 2 * h; d += w * 0.18) {  // a diagonal lattice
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

// Text centred at (cx, baseline), as a path in the current font.
void CentredTextPath(cairo_t* cr, const std::string& s, double cx, double baseline, double spacing) {
  double total = 0;
  std::vector<double> adv;
  for (char ch : s) {
    char one[2] = {ch, 0};
    cairo_text_extents_t e;
    cairo_text_extents(cr, one, &e);
    adv.push_back(e.x_advance);
    total += e.x_advance + spacing;
  }
  total -= spacing;
  double x = cx - total / 2;
  for (size_t i = 0; i < s.size(); ++i) {
    char one[2] = {s[i], 0};
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, one);
    x += adv[i] + spacing;
  }
}

}  // namespace

void PaintTitle(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  const double u = std::min(W / 900.0, H / 640.0);  // the logo is laid out on 900 x 640
  cairo_translate(cr, (W - 900 * u) / 2, (H - 640 * u) / 2);
  cairo_scale(cr, u, u);

  // A soft glow behind the cards.
  cairo_pattern_t* glow = cairo_pattern_create_radial(450, 300, 10, 450, 300, 295);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);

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

  // The name.
  cairo_select_font_face(cr, "URW Gothic", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 150);
  CentredTextPath(cr, "KELBRIN", 450, 470, 4);
  cairo_path_t* name = cairo_copy_path(cr);
  cairo_new_path(cr);
  // Drop shadow, then a dark edge, then the gold face with a light top line.
  cairo_save(cr);
  cairo_translate(cr, 0, 8);
  cairo_append_path(cr, name);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_append_path(cr, name);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 14);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_append_path(cr, name);
  cairo_pattern_t* gold = cairo_pattern_create_linear(0, 360, 0, 470);
  cairo_pattern_add_color_stop_rgb(gold, 0, ((kGoldTop >> 16) & 255) / 255.0, ((kGoldTop >> 8) & 255) / 255.0,
                                   (kGoldTop & 255) / 255.0);
  cairo_pattern_add_color_stop_rgb(gold, 1, ((kGoldBottom >> 16) & 255) / 255.0,
                                   ((kGoldBottom >> 8) & 255) / 255.0, (kGoldBottom & 255) / 255.0);
  cairo_set_source(cr, gold);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gold);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_path_destroy(name);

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
  cairo_set_font_size(cr, 62);
  CentredTextPath(cr, "PYRAMID", 450, py + ph / 2 + 22, 14);
  SetColor(cr, 0xFFFFFF);
  cairo_fill(cr);
  // Small pips at the plate's ends.
  SetColor(cr, 0xFFFFFF, 0.9);
  PipPath(cr, kDiamond, 232, py + ph / 2, 30);
  PipPath(cr, kDiamond, 668, py + ph / 2, 30);
  cairo_fill(cr);
}

}  // namespace art::detail
