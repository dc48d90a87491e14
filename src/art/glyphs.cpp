#include "art/glyphs.h"

#include <cmath>

namespace art::detail {

namespace {

// Heart in a unit box: tip at the bottom, two lobes meeting in a shallow notch at the top.
void HeartUnit(cairo_t* cr) {
  constexpr double kLobeX = 0.235, kLobeY = -0.19, kLobeR = 0.255;
  const double notch = std::atan2(-0.099, kLobeX);  // notch seen from the left lobe's centre
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, 0.47);
  cairo_curve_to(cr, -0.08, 0.36, -0.49, 0.10, -0.49, kLobeY);
  cairo_arc(cr, -kLobeX, kLobeY, kLobeR, M_PI, 2 * M_PI + notch);
  cairo_arc(cr, kLobeX, kLobeY, kLobeR, M_PI - notch, 2 * M_PI);
  cairo_curve_to(cr, 0.49, 0.10, 0.08, 0.36, 0, 0.47);
  cairo_close_path(cr);
}

// The flared foot of spades and clubs.
void FootUnit(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, 0.02);
  cairo_curve_to(cr, 0.02, 0.28, 0.10, 0.44, 0.22, 0.5);
  cairo_line_to(cr, -0.22, 0.5);
  cairo_curve_to(cr, -0.10, 0.44, -0.02, 0.28, 0, 0.02);
  cairo_close_path(cr);
}

void SpadeUnit(cairo_t* cr) {
  cairo_save(cr);
  cairo_translate(cr, 0, -0.13);
  cairo_scale(cr, 0.82, -0.82);
  HeartUnit(cr);
  cairo_restore(cr);
  FootUnit(cr);
}

void ClubUnit(cairo_t* cr) {
  constexpr double r = 0.215;
  const double cx[3] = {0, 0.25, -0.25}, cy[3] = {-0.265, 0.09, 0.09};
  for (int i = 0; i < 3; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx[i], cy[i], r, 0, 2 * M_PI);
  }
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx[0], cy[0]);
  cairo_line_to(cr, cx[1], cy[1]);
  cairo_line_to(cr, cx[2], cy[2]);
  cairo_close_path(cr);
  FootUnit(cr);
}

void DiamondUnit(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, -0.5);
  cairo_curve_to(cr, 0.12, -0.30, 0.26, -0.14, 0.40, 0);
  cairo_curve_to(cr, 0.26, 0.14, 0.12, 0.30, 0, 0.5);
  cairo_curve_to(cr, -0.12, 0.30, -0.26, 0.14, -0.40, 0);
  cairo_curve_to(cr, -0.26, -0.14, -0.12, -0.30, 0, -0.5);
  cairo_close_path(cr);
}

// Rank glyphs are strokes on a unit-height box; kStroke is the pen width, kT its half.
constexpr double kStroke = 0.15;
constexpr double kT = kStroke / 2;

double UnitWidth(int rank) {
  switch (rank) {
    case 1:
      return 0.72;
    case 10:
      return 0.36 + 0.04 + 0.56;
    case 11:
      return 0.54;
    case 12:
      return 0.72;
    case 13:
      return 0.66;
    default:
      return 0.62;
  }
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void SixUnit(cairo_t* cr, double L, double R) {
  const double B = 1 - kT, mid = (L + R) / 2, rb = (R - L) / 2, cy = B - rb;
  cairo_new_sub_path(cr);
  cairo_arc(cr, mid, cy, rb, 0, 2 * M_PI);
  cairo_move_to(cr, R - 0.04, kT + 0.03);
  cairo_curve_to(cr, mid - 0.05, kT - 0.02, L, 0.25, L, cy);
}

// Adds the glyph's skeleton for a box [0, gw] x [0, 1].
void RankUnit(cairo_t* cr, int rank, double gw) {
  const double L = kT, R = gw - kT, T = kT, B = 1 - kT, mid = gw / 2;
  switch (rank) {
    case 1: {
      cairo_move_to(cr, L, B);
      cairo_line_to(cr, mid, T);
      cairo_line_to(cr, R, B);
      const double y = 0.66, f = (B - y) / (B - T);
      cairo_move_to(cr, L + f * (mid - L), y);
      cairo_line_to(cr, R - f * (R - mid), y);
      break;
    }
    case 2: {
      const double r = (R - L) / 2;
      cairo_arc(cr, mid, T + r, r, M_PI + 0.35, 2 * M_PI + 0.55);
      cairo_curve_to(cr, R - 0.12, 0.62, L + 0.08, 0.74, L, B);
      cairo_line_to(cr, R + 0.01, B);
      break;
    }
    case 3: {
      const double join = 0.47, r1 = (join - T) / 2, r2 = (B - join) / 2;
      cairo_arc(cr, R - r1, T + r1, r1, M_PI + 0.55, 2.5 * M_PI);
      cairo_line_to(cr, mid - 0.06, join);
      cairo_move_to(cr, R - r2, join);
      cairo_arc(cr, R - r2, B - r2, r2, -0.5 * M_PI, M_PI - 0.5);
      break;
    }
    case 4:
      cairo_move_to(cr, R - 0.11, B);
      cairo_line_to(cr, R - 0.11, T);
      cairo_line_to(cr, L, 0.70);
      cairo_line_to(cr, R, 0.70);
      break;
    case 5: {
      const double rb = (R - L) / 2 + 0.005, cy = B - rb;
      cairo_move_to(cr, R, T);
      cairo_line_to(cr, L + 0.04, T);
      cairo_line_to(cr, L + 0.01, 0.48);
      cairo_curve_to(cr, L + 0.08, cy - rb + 0.02, mid - 0.05, cy - rb, mid, cy - rb);
      cairo_arc(cr, mid, cy, rb, -0.5 * M_PI, M_PI - 0.6);
      break;
    }
    case 6:
      SixUnit(cr, L, R);
      break;
    case 7:
      cairo_move_to(cr, L, T);
      cairo_line_to(cr, R, T);
      cairo_curve_to(cr, R - 0.12, 0.3, mid - 0.1, 0.62, mid - 0.08, B);
      break;
    case 8: {
      const double r1 = 0.2, r2 = (B - (T + 2 * r1)) / 2;
      cairo_new_sub_path(cr);
      cairo_arc(cr, mid, T + r1, r1, 0, 2 * M_PI);
      cairo_new_sub_path(cr);
      cairo_arc(cr, mid, B - r2, r2, 0, 2 * M_PI);
      break;
    }
    case 9:
      cairo_save(cr);
      cairo_translate(cr, gw, 1);
      cairo_scale(cr, -1, -1);
      SixUnit(cr, L, R);
      cairo_restore(cr);
      break;
    case 10: {
      const double oneR = 0.36 - kT, zeroL = 0.40 + kT;
      cairo_move_to(cr, L, T + 0.13);
      cairo_line_to(cr, oneR, T);
      cairo_line_to(cr, oneR, B);
      Ellipse(cr, (zeroL + R) / 2, 0.5, (R - zeroL) / 2, (B - T) / 2);
      break;
    }
    case 11: {
      const double r = (R - L) / 2;
      cairo_move_to(cr, mid - 0.08, T);
      cairo_line_to(cr, R, T);
      cairo_line_to(cr, R, B - r);
      cairo_arc(cr, R - r, B - r, r, 0, M_PI + 0.25);
      break;
    }
    case 12:
      Ellipse(cr, mid, 0.47, (R - L) / 2, 0.47 - T);
      cairo_move_to(cr, mid + 0.06, 0.70);
      cairo_line_to(cr, R, B);
      break;
    case 13:
      cairo_move_to(cr, L, T);
      cairo_line_to(cr, L, B);
      cairo_move_to(cr, R, T);
      cairo_line_to(cr, L, 0.62);
      cairo_move_to(cr, L + 0.17, 0.48);
      cairo_line_to(cr, R, B);
      break;
    default:
      break;
  }
}

}  // namespace

void PipPath(cairo_t* cr, int suit, double cx, double cy, double size) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, size, size);
  switch (suit) {
    case kSpade:
      SpadeUnit(cr);
      break;
    case kHeart:
      HeartUnit(cr);
      break;
    case kClub:
      ClubUnit(cr);
      break;
    case kDiamond:
      DiamondUnit(cr);
      break;
    default:
      break;
  }
  cairo_restore(cr);
}

double RankWidth(int rank, double height) { return UnitWidth(rank) * height; }

void DrawRank(cairo_t* cr, int rank, double x, double y, double height) {
  if (rank < 1 || rank > 13 || height <= 0) return;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, height, height);
  RankUnit(cr, rank, UnitWidth(rank));
  cairo_restore(cr);
  cairo_set_line_width(cr, kStroke * height);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace art::detail
