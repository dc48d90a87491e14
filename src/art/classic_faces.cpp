// The classic face style's middle: the pip layouts of 2 to 10, the ace's single large pip, and the
// court cards' notched frame holding a half-length figure mirrored top to bottom.
#include <algorithm>
#include <cmath>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

// Pip field, as fractions of the card: two columns either side of the centre, rows from kRowTop to
// 1 - kRowTop. The ten's wide index pushes its rows down to clear the rank glyph.
constexpr double kColumn = 0.13;  // of width, from the centre
constexpr double kRowTop = 0.2;   // of height
constexpr double kPip = 0.145;    // of width
constexpr double kTenPip = 0.13;  // of width
constexpr double kAcePip = 0.5;   // of width

// A pip's place: column -1, 0, 1 and row t from 0 (top) to 1 (bottom).
struct Spot {
  int col;
  double t;
};

// Where the pips of rank 2..10 go, as on real cards.
int Layout(int rank, Spot* out) {
  int n = 0;
  auto add = [&](int col, double t) { out[n++] = {col, t}; };
  auto sides = [&](std::initializer_list<double> ts) {
    for (double t : ts) {
      add(-1, t);
      add(1, t);
    }
  };
  switch (rank) {
    case 2:
      add(0, 0), add(0, 1);
      break;
    case 3:
      add(0, 0), add(0, 0.5), add(0, 1);
      break;
    case 4:
      sides({0, 1});
      break;
    case 5:
      sides({0, 1}), add(0, 0.5);
      break;
    case 6:
      sides({0, 0.5, 1});
      break;
    case 7:
      sides({0, 0.5, 1}), add(0, 0.25);
      break;
    case 8:
      sides({0, 0.5, 1}), add(0, 0.25), add(0, 0.75);
      break;
    case 9:
      sides({0, 1 / 3.0, 2 / 3.0, 1}), add(0, 0.5);
      break;
    case 10:
      sides({0, 1 / 3.0, 2 / 3.0, 1}), add(0, 1 / 6.0), add(0, 5 / 6.0);
      break;
    default:
      break;
  }
  return n;
}

void Pip(cairo_t* cr, int suit, double x, double y, double size, bool turned) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  if (turned) cairo_rotate(cr, M_PI);
  PipPath(cr, suit, 0, 0, size);
  cairo_restore(cr);
  cairo_fill(cr);
}

void NumberPips(cairo_t* cr, int rank, int suit, double w, double h) {
  const double size = w * (rank == 10 ? kTenPip : kPip);
  double top = h * kRowTop;
  if (rank == 10) {
    // Below the rank glyph of the index: the ten's left column reaches under "10".
    top = std::max(top, h * (IndexRankBottom() + 0.012) + size / 2);
  }
  const double bottom = h - top;
  Spot spots[10];
  const int n = Layout(rank, spots);
  SetColor(cr, SuitColor(suit));
  for (int i = 0; i < n; ++i) {
    const double x = w / 2 + spots[i].col * w * kColumn;
    const double y = top + (bottom - top) * spots[i].t;
    // Pips of the lower half are turned, the middle row stays upright.
    Pip(cr, suit, x, y, size, spots[i].t > 0.5 + 1e-9);
  }
}

void Ace(cairo_t* cr, int suit, double w, double h) {
  const double size = w * kAcePip;
  SetColor(cr, SuitColor(suit));
  Pip(cr, suit, w / 2, h / 2, size, false);
  if (suit != kSpade) return;
  // The ace of spades carries a fine ring and a gold heart inside its pip.
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, size * 0.6, 0, 2 * M_PI);
  cairo_set_line_width(cr, std::max(1.0, w * 0.01));
  SetColor(cr, SuitColor(suit));
  cairo_stroke(cr);
  SetColor(cr, 0xE0B33A);
  Pip(cr, kHeart, w / 2, h / 2 - size * 0.08, size * 0.26, false);
}

// The frame around the court figures, notched at the two corners that hold the indices.
void FramePath(cairo_t* cr, int rank, double w, double h) {
  const double l = w * 0.08, r = w * 0.92, t = h * 0.045, b = h * 0.955;
  const double nx = w * (std::max(IndexRight(rank, w, h), 0.25) + 0.03);
  const double ny = h * (IndexBottom() + 0.02);
  cairo_new_path(cr);
  cairo_move_to(cr, nx, t);
  cairo_line_to(cr, r, t);
  cairo_line_to(cr, r, h - ny);
  cairo_line_to(cr, w - nx, h - ny);
  cairo_line_to(cr, w - nx, b);
  cairo_line_to(cr, l, b);
  cairo_line_to(cr, l, ny);
  cairo_line_to(cr, nx, ny);
  cairo_close_path(cr);
}

void CourtCard(cairo_t* cr, int rank, int suit, double w, double h) {
  const double line = std::max(1.0, w * 0.012);
  FramePath(cr, rank, w, h);
  SetColor(cr, 0xFBF6EA);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  for (int half = 0; half < 2; ++half) {
    cairo_save(cr);
    if (half == 1) {
      cairo_translate(cr, w, h);
      cairo_rotate(cr, M_PI);
    }
    cairo_rectangle(cr, 0, 0, w, h / 2);
    cairo_clip(cr);
    PaintCourtFigure(cr, rank, suit, w, h);
    cairo_restore(cr);
  }
  cairo_restore(cr);
  // The line between the halves, then the frame over everything.
  cairo_move_to(cr, w * 0.08, h / 2);
  cairo_line_to(cr, w * 0.92, h / 2);
  cairo_set_line_width(cr, line);
  SetColor(cr, SuitColor(suit));
  cairo_stroke(cr);
  FramePath(cr, rank, w, h);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_line_width(cr, line * 1.3);
  SetColor(cr, SuitColor(suit));
  cairo_stroke(cr);
}

}  // namespace

void PaintClassicMiddle(cairo_t* cr, int rank, int suit, double w, double h) {
  if (rank == 1)
    Ace(cr, suit, w, h);
  else if (rank <= 10)
    NumberPips(cr, rank, suit, w, h);
  else
    CourtCard(cr, rank, suit, w, h);
}

}  // namespace art::detail
