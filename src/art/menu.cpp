// The menu's pictures: the settings switch in its two states and the selection check.
#include <cmath>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

// A pill track with its knob; on: teal track, knob right; off: grey track, knob left.
void PaintSwitch(Canvas& c, bool on) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double th = std::min(h * 0.62, w / 2);
  const double ty = (h - th) / 2;
  RoundedRect(cr, 0, ty, w, th, th / 2);
  SetColor(cr, on ? 0x26A69A : 0xB0BEC5);
  cairo_fill(cr);
  const double r = h * 0.46;
  const double cx = on ? w - r - h * 0.04 : r + h * 0.04;
  cairo_arc(cr, cx, h / 2 + h * 0.03, r, 0, 2 * M_PI);
  SetColor(cr, 0x000000, 0.18);
  cairo_fill(cr);
  cairo_arc(cr, cx, h / 2, r * 0.94, 0, 2 * M_PI);
  SetColor(cr, on ? 0xFFFFFF : 0xF5F5F5);
  cairo_fill(cr);
}

void PaintCheck(Canvas& c) {
  cairo_t* cr = c.cr();
  const Box sq = CentredSquare(c.width(), c.height());
  cairo_save(cr);
  cairo_translate(cr, sq.x, sq.y);
  cairo_scale(cr, sq.w, sq.h);
  cairo_move_to(cr, 0.2, 0.52);
  cairo_line_to(cr, 0.42, 0.74);
  cairo_line_to(cr, 0.8, 0.3);
  cairo_restore(cr);
  SetColor(cr, 0xFFFFFF);
  cairo_set_line_width(cr, std::max(1.0, sq.w * 0.12));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A card face (rank 0: the back) painted at (x, y), w x h, with a soft shadow.
void PlaceCard(cairo_t* cr, int rank, int suit, double x, double y, double w, double h) {
  RoundedRect(cr, x + w * 0.03, y + w * 0.05, w, h, w * kCardRadius);
  SetColor(cr, 0x000000, 0.25);
  cairo_fill(cr);
  Canvas card(static_cast<int>(w), static_cast<int>(h));
  if (!card.ok()) return;
  if (rank > 0)
    PaintCardFace(card, rank, suit);
  else
    PaintCardBack(card);
  cairo_surface_flush(cairo_get_target(card.cr()));
  cairo_set_source_surface(cr, cairo_get_target(card.cr()), x, y);
  cairo_paint(cr);
}

// A numbered disc: 1 (the pyramid), 2 (the stock), 3 (the waste).
void Badge(cairo_t* cr, int n, double cx, double cy, double r) {
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  SetColor(cr, 0xFFB300);
  cairo_fill(cr);
  SetColor(cr, 0x263238);
  const double gh = r * 1.1;
  if (n == 1) {
    cairo_set_line_width(cr, r * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 0.2, cy - gh * 0.3);
    cairo_line_to(cr, cx + r * 0.05, cy - gh / 2);
    cairo_line_to(cr, cx + r * 0.05, cy + gh / 2);
    cairo_stroke(cr);
  } else {
    DrawRank(cr, n, cx - RankWidth(n, gh) / 2, cy - gh / 2, gh);
  }
}

// The how-to picture: the pyramid (1), the stock (2) and the waste (3); a pair making 13 joined by an
// arc, and a King taken alone, both outlined.
void PaintHowTo(Canvas& c) {
  cairo_t* cr = c.cr();
  const double W = c.width(), H = c.height();
  RoundedRect(cr, 0, 0, W, H, H * 0.05);
  SetColor(cr, 0x00897B);
  cairo_fill(cr);
  const double ch = H * 0.26, cw = ch * 0.72;
  const double px = W * 0.24, py = H * 0.05;
  // Three rows of the pyramid (1), each overlapping the one above by half a card.
  const int faces[3][3] = {{13, 0, 0}, {6, 9, 0}, {3, 8, 10}};
  const int suits[3][3] = {{1, 0, 0}, {3, 2, 0}, {0, 1, 2}};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i <= row; ++i) {
      double x = px + (i - row / 2.0) * cw * 1.08 - cw / 2;
      double y = py + row * ch * 0.5;
      PlaceCard(cr, faces[row][i], suits[row][i], x, y, cw, ch);
    }
  // The stock (2) and the waste (3) below it.
  const double sy = py + 2 * ch + H * 0.06;
  PlaceCard(cr, 0, 0, px - cw * 1.3, sy, cw, ch);
  PlaceCard(cr, 7, 0, px + cw * 0.3, sy, cw, ch);
  Badge(cr, 1, px + cw * 2.1, py + ch * 0.6, H * 0.055);
  Badge(cr, 2, px - cw * 1.3 - H * 0.07, sy + ch / 2, H * 0.055);
  Badge(cr, 3, px + cw * 1.3 + H * 0.08, sy + ch / 2, H * 0.055);
  auto outline = [&](double x, double y, uint32_t rgb) {
    RoundedRect(cr, x - 4, y - 4, cw + 8, ch + 8, cw * kCardRadius + 4);
    SetColor(cr, rgb);
    cairo_set_line_width(cr, std::max(2.0, H * 0.012));
    cairo_stroke(cr);
  };
  // The apex King goes alone (yellow).
  outline(px - cw / 2, py, 0xFFEB3B);
  // On the right: a pair, and a King alone.
  const double rx = W * 0.62;
  PlaceCard(cr, 6, 3, rx, H * 0.12, cw, ch);
  PlaceCard(cr, 7, 0, rx + cw * 0.7, H * 0.12, cw, ch);
  outline(rx, H * 0.12, 0xFFFFFF);
  outline(rx + cw * 0.7, H * 0.12, 0xFFFFFF);
  PlaceCard(cr, 13, 2, rx + cw * 0.35, H * 0.56, cw, ch);
  outline(rx + cw * 0.35, H * 0.56, 0xFFEB3B);
}

}  // namespace

bool PaintMenuArt(Canvas& c, const std::string& name) {
  if (name == "SwitchOff")
    PaintSwitch(c, false);
  else if (name == "SwitchOn")
    PaintSwitch(c, true);
  else if (name == "Check_w")
    PaintCheck(c);
  else if (name == "HowTo")
    PaintHowTo(c);
  else if (name == "kelbrinicon")
    PaintTitle(c);
  else
    return false;
  return true;
}

const std::vector<std::string>& MenuArtNames() {
  static const std::vector<std::string> names = {"SwitchOff", "SwitchOn", "Check_w", "HowTo", "kelbrinicon"};
  return names;
}

}  // namespace art::detail
