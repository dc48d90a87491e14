// Card faces (the corner indices of both styles and the large-pip middle), the card back's entry and
// the empty-stock placeholder.
#include <algorithm>
#include <cmath>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

// Corner index geometry, as fractions of the card: the rank and the pip under it stay inside the
// top ~36% so they remain readable while the next row covers the rest of the card.
constexpr double kIndexLeft = 0.055;    // of width
constexpr double kIndexTop = 0.03;      // of height
constexpr double kRankHeight = 0.24;    // of height
constexpr double kIndexPipGap = 0.012;  // of height
constexpr double kIndexPip = 0.078;     // of height
// The big pip of number cards sits low, clear of the strip left visible by an overlapping row.
constexpr double kCentreY = 0.57;  // of height

// Crowns in a box: K five points with orbs, Q a rounded tiara, J a low circlet.
void Crown(cairo_t* cr, int rank, double cx, double top, double width, double height) {
  const double l = cx - width / 2, r = cx + width / 2, b = top + height;
  const double band = height * (rank == 11 ? 0.42 : 0.26);
  const double orb = height * 0.1;
  cairo_new_path(cr);
  cairo_rectangle(cr, l, b - band, width, band);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, l, b - band);
  if (rank == 13) {
    cairo_line_to(cr, l, top + orb);
    cairo_line_to(cr, l + width * 0.25, top + height * 0.5);
    cairo_line_to(cr, cx, top + orb * 0.5);
    cairo_line_to(cr, r - width * 0.25, top + height * 0.5);
    cairo_line_to(cr, r, top + orb);
  } else if (rank == 12) {
    cairo_line_to(cr, l, top + height * 0.42);
    cairo_curve_to(cr, l + width * 0.2, top + height * 0.2, cx - width * 0.2, top + height * 0.35, cx,
                   top + orb * 1.5);
    cairo_curve_to(cr, cx + width * 0.2, top + height * 0.35, r - width * 0.2, top + height * 0.2, r,
                   top + height * 0.42);
  } else {
    for (int i = 0; i < 4; ++i) {
      const double x0 = l + width * i / 4.0;
      cairo_line_to(cr, x0 + width / 8, top + height * 0.25);
      cairo_line_to(cr, x0 + width / 4, b - band);
    }
  }
  cairo_line_to(cr, r, b - band);
  cairo_close_path(cr);
  if (rank != 11) {
    const double ox[3] = {l, cx, r};
    const double oy[3] = {top + orb, top + orb * (rank == 13 ? 0.5 : 1.5), top + orb};
    for (int i = rank == 13 ? 0 : 1; i < (rank == 13 ? 3 : 2); ++i) {
      cairo_new_sub_path(cr);
      cairo_arc(cr, ox[i], oy[i], orb, 0, 2 * M_PI);
    }
  }
  cairo_fill(cr);
  // Jewels on the band.
  SetColor(cr, 0xF2D27A);
  const double jr = std::min(band * 0.28, width * 0.06);
  for (int i = -1; i <= 1; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + i * width * 0.3, b - band / 2, jr, 0, 2 * M_PI);
  }
  cairo_fill(cr);
}

// A framed panel in the lower area holding a crown over the large letter.
void CourtPanel(cairo_t* cr, int rank, int suit, double w, double h) {
  const uint32_t ink = SuitColor(suit);
  const uint32_t tint = ink == kRed ? 0xFCEBEA : 0xEBEEF3;
  const double px = w * 0.25, py = h * 0.385, pw = w * 0.50, ph = h * 0.32;
  const double line = std::max(1.0, w * 0.012);
  RoundedRect(cr, px, py, pw, ph, w * 0.05);
  SetColor(cr, tint);
  cairo_fill_preserve(cr);
  SetColor(cr, ink);
  cairo_set_line_width(cr, line * 1.6);
  cairo_stroke(cr);
  const double in = w * 0.028;
  RoundedRect(cr, px + in, py + in, pw - 2 * in, ph - 2 * in, w * 0.03);
  SetColor(cr, 0xC9A227);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);

  SetColor(cr, ink);
  Crown(cr, rank, w / 2, py + ph * 0.11, pw * 0.62, ph * 0.30);
  const double lh = ph * 0.40;
  SetColor(cr, ink);
  DrawRank(cr, rank, w / 2 - RankWidth(rank, lh) / 2, py + ph * 0.48, lh);
}

void CentrePip(cairo_t* cr, int rank, int suit, double w, double h) {
  SetColor(cr, SuitColor(suit));
  if (rank == 1) {
    PipPath(cr, suit, w / 2, h * kCentreY, w * 0.56);
    cairo_fill(cr);
    return;
  }
  PipPath(cr, suit, w / 2, h * kCentreY, w * 0.5);
  cairo_fill(cr);
}

}  // namespace

void CardBase(cairo_t* cr, double w, double h, uint32_t fill) {
  const double border = std::max(1.0, w * 0.008);
  RoundedRect(cr, border / 2, border / 2, w - border, h - border, w * kCardRadius);
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, border);
  SetColor(cr, 0xC4C4C4);
  cairo_stroke(cr);
}

void CornerIndex(cairo_t* cr, int rank, int suit, double w, double h) {
  const double rh = h * kRankHeight;
  const double x = w * kIndexLeft, y = h * kIndexTop;
  const double rw = RankWidth(rank, rh);
  SetColor(cr, SuitColor(suit));
  DrawRank(cr, rank, x, y, rh);
  const double ps = h * kIndexPip;
  const double pipX = rank == 10 ? x + RankWidth(1, rh) / 2 : x + rw / 2;
  PipPath(cr, suit, std::max(pipX, x + ps / 2), y + rh + h * kIndexPipGap + ps / 2, ps);
  cairo_fill(cr);
}

double IndexRight(int rank, double w, double h) {
  return (w * kIndexLeft + RankWidth(rank, h * kRankHeight)) / w;
}

double IndexRankBottom() { return kIndexTop + kRankHeight; }

double IndexBottom() { return kIndexTop + kRankHeight + kIndexPipGap + kIndexPip; }

void PaintCardFace(Canvas& c, int rank, int suit) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  CardBase(cr, w, h, 0xFFFFFF);
  for (int corner = 0; corner < 2; ++corner) {
    cairo_save(cr);
    if (corner == 1) {
      cairo_translate(cr, w, h);
      cairo_rotate(cr, M_PI);
    }
    CornerIndex(cr, rank, suit, w, h);
    cairo_restore(cr);
  }
  if (FaceStyle() == 1) {
    PaintClassicMiddle(cr, rank, suit, w, h);
  } else if (rank >= 11) {
    CourtPanel(cr, rank, suit, w, h);
  } else {
    CentrePip(cr, rank, suit, w, h);
  }
}

void PaintCardBack(Canvas& c) { PaintBackPattern(c, BackStyle()); }

void PaintDummyCard(Canvas& c) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  const double line = std::max(1.0, w * 0.03);
  RoundedRect(cr, line / 2, line / 2, w - line, h - line, w * kCardRadius);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
  cairo_fill_preserve(cr);
  const double dash[2] = {line * 2.2, line * 1.4};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, line);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_stroke(cr);
}

}  // namespace art::detail
