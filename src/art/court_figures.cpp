// The classic court cards' half-length figures: a robe with the suit's pattern, a collar, a face,
// a crown or hat and a held item, each rank and suit its own. Drawn in the card's width as the unit
// from the middle of the dividing line, y up negative; the caller clips to the upper half and mirrors.
#include <algorithm>
#include <cmath>

#include "art/glyphs.h"
#include "art/internal.h"

namespace art::detail {

namespace {

constexpr uint32_t kSkin = 0xF4D3AE;
constexpr uint32_t kOutline = 0x2B211B;
constexpr uint32_t kGold = 0xE0B33A;
constexpr uint32_t kGoldDark = 0xA97E1C;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlueCloth = 0x2F5AA8;
constexpr uint32_t kRedCloth = 0xC0392B;
constexpr uint32_t kSteel = 0xC9D1DA;
constexpr uint32_t kLeaf = 0x3E8E41;
// Hair by suit: dark, auburn, brown, fair.
constexpr uint32_t kHair[4] = {0x3B2A1E, 0xB8672E, 0x6B4A2B, 0xD9AE52};

// The figure's place in the upper half: its centre line, as a fraction of the card's width.
constexpr double kFigureX = 0.585;

struct Pen {
  cairo_t* cr;
  double lw;  // outline width in figure units
  uint32_t main, second;
  int rank, suit;

  void Fill(uint32_t c) const {
    SetColor(cr, c);
    cairo_fill_preserve(cr);
    SetColor(cr, kOutline);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
  }
  void Circle(double x, double y, double r) const {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  }
  void Oval(double x, double y, double rx, double ry) const {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  }
  void Line(double x0, double y0, double x1, double y1, double width, uint32_t c) const {
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, c);
    cairo_stroke(cr);
  }
};

// ---- The robe ----

void RobePath(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, -0.35, 0.02);
  cairo_curve_to(cr, -0.34, -0.1, -0.31, -0.19, -0.18, -0.228);
  cairo_line_to(cr, -0.055, -0.262);
  cairo_line_to(cr, 0.055, -0.262);
  cairo_line_to(cr, 0.18, -0.228);
  cairo_curve_to(cr, 0.31, -0.19, 0.34, -0.1, 0.35, 0.02);
  cairo_close_path(cr);
}

// The suit's own cloth pattern, drawn over the robe in gold: spades stripes, hearts lozenges, clubs
// dots, diamonds chevrons.
void ClothPattern(const Pen& p) {
  cairo_t* cr = p.cr;
  cairo_set_source_rgba(cr, 0.88, 0.70, 0.23, 0.85);
  switch (p.suit) {
    case kSpade:
      for (double x = -0.4; x <= 0.41; x += 0.07) {
        cairo_rectangle(cr, x - 0.008, -0.3, 0.016, 0.34);
      }
      cairo_fill(cr);
      break;
    case kHeart:
      for (double y = -0.22; y < 0.04; y += 0.075)
        for (double x = -0.42; x <= 0.43; x += 0.085) {
          const double cx = x + (std::lround((y + 0.22) / 0.075) % 2 ? 0.0425 : 0);
          cairo_move_to(cr, cx, y - 0.022);
          cairo_line_to(cr, cx + 0.016, y);
          cairo_line_to(cr, cx, y + 0.022);
          cairo_line_to(cr, cx - 0.016, y);
          cairo_close_path(cr);
        }
      cairo_fill(cr);
      break;
    case kClub:
      for (double y = -0.21; y < 0.04; y += 0.06)
        for (double x = -0.42; x <= 0.43; x += 0.06) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, x + (std::lround((y + 0.21) / 0.06) % 2 ? 0.03 : 0), y, 0.011, 0, 2 * M_PI);
        }
      cairo_fill(cr);
      break;
    default:
      cairo_set_line_width(cr, 0.014);
      for (double y = -0.2; y < 0.06; y += 0.06) {
        cairo_move_to(cr, -0.45, y);
        for (double x = -0.45; x < 0.45; x += 0.06) {
          cairo_line_to(cr, x + 0.03, y - 0.025);
          cairo_line_to(cr, x + 0.06, y);
        }
      }
      cairo_stroke(cr);
      break;
  }
}

void Robe(const Pen& p) {
  cairo_t* cr = p.cr;
  RobePath(cr);
  SetColor(cr, p.main);
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  ClothPattern(p);
  // The front panel in the second colour, trimmed in gold.
  cairo_new_path(cr);
  cairo_move_to(cr, -0.1, 0.02);
  cairo_line_to(cr, -0.06, -0.26);
  cairo_line_to(cr, 0.06, -0.26);
  cairo_line_to(cr, 0.1, 0.02);
  cairo_close_path(cr);
  SetColor(cr, p.second);
  cairo_fill_preserve(cr);
  SetColor(cr, kGold);
  cairo_set_line_width(cr, 0.018);
  cairo_stroke(cr);
  // Buttons down the panel.
  SetColor(cr, kGold);
  for (double y = -0.2; y < 0.02; y += 0.06) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, y, 0.012, 0, 2 * M_PI);
  }
  cairo_fill(cr);
  cairo_restore(cr);
  RobePath(cr);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, p.lw);
  cairo_stroke(cr);
}

// ---- Collars ----

void Collar(const Pen& p) {
  cairo_t* cr = p.cr;
  if (p.rank == 13) {
    // Ermine: a white band over the shoulders with black tails.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.225, -0.2);
    cairo_curve_to(cr, -0.14, -0.275, 0.14, -0.275, 0.225, -0.2);
    cairo_line_to(cr, 0.24, -0.14);
    cairo_curve_to(cr, 0.13, -0.2, -0.13, -0.2, -0.24, -0.14);
    cairo_close_path(cr);
    p.Fill(kWhite);
    SetColor(cr, kOutline);
    for (int i = -2; i <= 2; ++i) {
      const double x = i * 0.085, y = -0.2 + 0.02 * std::abs(i);
      cairo_move_to(cr, x, y - 0.018);
      cairo_line_to(cr, x + 0.01, y + 0.012);
      cairo_line_to(cr, x - 0.01, y + 0.012);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
  } else if (p.rank == 12) {
    // A pleated ruff standing behind the neck.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.2, -0.23);
    cairo_curve_to(cr, -0.2, -0.33, 0.2, -0.33, 0.2, -0.23);
    cairo_curve_to(cr, 0.1, -0.2, -0.1, -0.2, -0.2, -0.23);
    cairo_close_path(cr);
    p.Fill(kWhite);
    cairo_set_line_width(cr, p.lw * 0.6);
    for (int i = -4; i <= 4; ++i) {
      const double a = i * 0.3;
      cairo_move_to(cr, 0.05 * std::sin(a), -0.235);
      cairo_line_to(cr, 0.19 * std::sin(a), -0.235 - 0.07 * std::cos(a));
    }
    cairo_stroke(cr);
  } else {
    // Two pointed flaps in the second colour edged in gold.
    for (int side = -1; side <= 1; side += 2) {
      cairo_new_path(cr);
      cairo_move_to(cr, 0, -0.255);
      cairo_line_to(cr, side * 0.2, -0.235);
      cairo_line_to(cr, side * 0.06, -0.15);
      cairo_close_path(cr);
      SetColor(cr, kGold);
      cairo_fill_preserve(cr);
      SetColor(cr, kOutline);
      cairo_set_line_width(cr, p.lw);
      cairo_stroke(cr);
    }
  }
}

// ---- Head ----

void HairBehind(const Pen& p) {
  if (p.rank == 12) {
    // Long hair falling to the shoulders.
    cairo_t* cr = p.cr;
    cairo_new_path(cr);
    cairo_move_to(cr, -0.1, -0.45);
    cairo_curve_to(cr, -0.17, -0.4, -0.16, -0.28, -0.15, -0.22);
    cairo_line_to(cr, 0.15, -0.22);
    cairo_curve_to(cr, 0.16, -0.28, 0.17, -0.4, 0.1, -0.45);
    cairo_close_path(cr);
    p.Fill(kHair[p.suit]);
  }
}

void Face(const Pen& p) {
  cairo_t* cr = p.cr;
  const double fy = -0.36;
  // Neck.
  cairo_new_path(cr);
  cairo_rectangle(cr, -0.035, -0.3, 0.07, 0.05);
  p.Fill(kSkin);
  p.Oval(0, fy, 0.088, 0.105);
  p.Fill(kSkin);
  // Hair at the temples.
  SetColor(cr, kHair[p.suit]);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 0.083, fy - 0.01);
    cairo_curve_to(cr, side * 0.09, fy - 0.06, side * 0.06, fy - 0.09, side * 0.02, fy - 0.1);
    cairo_line_to(cr, side * 0.06, fy - 0.05);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  // Eyes, brows, nose and mouth.
  for (int side = -1; side <= 1; side += 2) {
    p.Circle(side * 0.032, fy - 0.005, 0.0105);
    SetColor(cr, kOutline);
    cairo_fill(cr);
    p.Line(side * 0.016, fy - 0.032, side * 0.05, fy - 0.036, p.lw * 0.8, kOutline);
  }
  cairo_new_path(cr);
  cairo_move_to(cr, 0.004, fy - 0.005);
  cairo_line_to(cr, 0.012, fy + 0.03);
  cairo_line_to(cr, -0.004, fy + 0.032);
  cairo_set_line_width(cr, p.lw * 0.7);
  SetColor(cr, 0x9C6B4E);
  cairo_stroke(cr);
  if (p.rank == 13) {
    // Beard and moustache.
    cairo_new_path(cr);
    cairo_move_to(cr, -0.08, fy + 0.01);
    cairo_curve_to(cr, -0.08, fy + 0.13, 0.08, fy + 0.13, 0.08, fy + 0.01);
    cairo_curve_to(cr, 0.05, fy + 0.05, -0.05, fy + 0.05, -0.08, fy + 0.01);
    cairo_close_path(cr);
    p.Fill(kHair[p.suit]);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.045, fy + 0.058);
    cairo_curve_to(cr, -0.02, fy + 0.04, 0.02, fy + 0.04, 0.045, fy + 0.058);
    cairo_curve_to(cr, 0.02, fy + 0.05, -0.02, fy + 0.05, -0.045, fy + 0.058);
    SetColor(cr, kOutline);
    cairo_fill(cr);
  } else {
    cairo_new_path(cr);
    cairo_move_to(cr, -0.022, fy + 0.058);
    cairo_curve_to(cr, -0.01, fy + 0.068, 0.01, fy + 0.068, 0.022, fy + 0.058);
    cairo_set_line_width(cr, p.lw * (p.rank == 12 ? 1.6 : 0.9));
    SetColor(cr, p.rank == 12 ? 0xC0392B : 0x8E4B3A);
    cairo_stroke(cr);
    if (p.rank == 11) {
      // A young moustache.
      p.Line(-0.028, fy + 0.045, -0.006, fy + 0.04, p.lw, kHair[p.suit]);
      p.Line(0.006, fy + 0.04, 0.028, fy + 0.045, p.lw, kHair[p.suit]);
    }
  }
}

// ---- Headwear ----

void KingCrown(const Pen& p) {
  cairo_t* cr = p.cr;
  const double b = -0.43, t = -0.56;
  cairo_new_path(cr);
  cairo_move_to(cr, -0.1, b);
  cairo_line_to(cr, -0.11, t + 0.02);
  cairo_line_to(cr, -0.055, b - 0.06);
  cairo_line_to(cr, 0, t);
  cairo_line_to(cr, 0.055, b - 0.06);
  cairo_line_to(cr, 0.11, t + 0.02);
  cairo_line_to(cr, 0.1, b);
  cairo_close_path(cr);
  p.Fill(kGold);
  cairo_new_path(cr);
  cairo_rectangle(cr, -0.105, b - 0.025, 0.21, 0.035);
  p.Fill(kGoldDark);
  for (int i = -1; i <= 1; ++i) {
    p.Circle(i * 0.06, b - 0.008, 0.012);
    p.Fill(i == 0 ? p.second : p.main);
  }
  const double tipX[3] = {-0.11, 0, 0.11}, tipY[3] = {t + 0.02, t, t + 0.02};
  for (int i = 0; i < 3; ++i) {
    p.Circle(tipX[i], tipY[i], 0.013);
    p.Fill(kGold);
  }
}

void QueenCrown(const Pen& p) {
  cairo_t* cr = p.cr;
  // A veil in the second colour over the hair, then a tiara with an orb.
  cairo_new_path(cr);
  cairo_move_to(cr, -0.1, -0.43);
  cairo_curve_to(cr, -0.2, -0.36, -0.19, -0.26, -0.17, -0.22);
  cairo_line_to(cr, -0.13, -0.22);
  cairo_curve_to(cr, -0.14, -0.3, -0.12, -0.38, -0.08, -0.42);
  cairo_close_path(cr);
  p.Fill(p.second);
  cairo_new_path(cr);
  cairo_move_to(cr, 0.1, -0.43);
  cairo_curve_to(cr, 0.2, -0.36, 0.19, -0.26, 0.17, -0.22);
  cairo_line_to(cr, 0.13, -0.22);
  cairo_curve_to(cr, 0.14, -0.3, 0.12, -0.38, 0.08, -0.42);
  cairo_close_path(cr);
  p.Fill(p.second);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.09, -0.43);
  cairo_curve_to(cr, -0.09, -0.5, -0.05, -0.52, -0.03, -0.48);
  cairo_curve_to(cr, -0.02, -0.53, 0.02, -0.53, 0.03, -0.48);
  cairo_curve_to(cr, 0.05, -0.52, 0.09, -0.5, 0.09, -0.43);
  cairo_close_path(cr);
  p.Fill(kGold);
  p.Circle(0, -0.535, 0.016);
  p.Fill(kGold);
  cairo_new_path(cr);
  cairo_rectangle(cr, -0.095, -0.45, 0.19, 0.026);
  p.Fill(kGoldDark);
  p.Circle(0, -0.437, 0.01);
  p.Fill(p.main);
}

void JackHat(const Pen& p) {
  cairo_t* cr = p.cr;
  // A feather curling back over a soft cap with a rolled brim.
  cairo_new_path(cr);
  cairo_move_to(cr, 0.05, -0.49);
  cairo_curve_to(cr, 0.12, -0.6, 0.22, -0.6, 0.26, -0.52);
  cairo_curve_to(cr, 0.2, -0.55, 0.13, -0.54, 0.08, -0.47);
  cairo_close_path(cr);
  p.Fill(kWhite);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.1, -0.44);
  cairo_curve_to(cr, -0.12, -0.55, 0.1, -0.58, 0.12, -0.45);
  cairo_close_path(cr);
  p.Fill(p.second);
  p.Oval(0, -0.445, 0.118, 0.022);
  p.Fill(p.main);
  p.Circle(0.055, -0.478, 0.014);
  p.Fill(kGold);
}

// ---- Held items, one per rank and suit ----

void Hand(const Pen& p, double x, double y) {
  p.Circle(x, y, 0.028);
  p.Fill(kSkin);
}

void Sword(const Pen& p, double x, double y0, double y1, double tilt) {
  cairo_t* cr = p.cr;
  cairo_save(cr);
  cairo_translate(cr, x, y0);
  cairo_rotate(cr, tilt);
  const double len = y0 - y1;
  cairo_new_path(cr);
  cairo_move_to(cr, -0.014, 0);
  cairo_line_to(cr, -0.014, -len + 0.04);
  cairo_line_to(cr, 0, -len);
  cairo_line_to(cr, 0.014, -len + 0.04);
  cairo_line_to(cr, 0.014, 0);
  cairo_close_path(cr);
  p.Fill(kSteel);
  cairo_new_path(cr);
  cairo_rectangle(cr, -0.05, 0, 0.1, 0.02);
  p.Fill(kGold);
  cairo_new_path(cr);
  cairo_rectangle(cr, -0.01, 0.02, 0.02, 0.06);
  p.Fill(kGoldDark);
  cairo_restore(cr);
}

void Staff(const Pen& p, double x, double y0, double y1, uint32_t c) {
  cairo_new_path(p.cr);
  cairo_rectangle(p.cr, x - 0.01, y1, 0.02, y0 - y1);
  p.Fill(c);
}

void Item(const Pen& p) {
  cairo_t* cr = p.cr;
  const double hx = -0.2, hy = -0.1;  // the hand, left of the panel
  switch (p.rank * 4 + p.suit) {
    case 13 * 4 + kSpade:  // an upright sword
      Sword(p, hx, hy + 0.02, -0.56, 0);
      break;
    case 13 * 4 + kHeart:  // a sword raised behind the head
      Sword(p, hx, hy + 0.02, -0.66, 0.55);
      break;
    case 13 * 4 + kClub:  // an orb with a cross
      Hand(p, hx, hy);
      p.Line(hx, hy - 0.12, hx, hy - 0.175, 0.016, kGoldDark);
      p.Line(hx - 0.025, hy - 0.155, hx + 0.025, hy - 0.155, 0.016, kGoldDark);
      p.Circle(hx, hy - 0.07, 0.055);
      p.Fill(kGold);
      cairo_new_path(cr);
      cairo_move_to(cr, hx - 0.055, hy - 0.07);
      cairo_line_to(cr, hx + 0.055, hy - 0.07);
      cairo_move_to(cr, hx, hy - 0.07);
      cairo_line_to(cr, hx, hy - 0.125);
      cairo_set_line_width(cr, p.lw);
      SetColor(cr, kOutline);
      cairo_stroke(cr);
      return;
    case 13 * 4 + kDiamond:  // a battle axe
      Staff(p, hx, hy + 0.06, -0.55, 0x8D5A2B);
      cairo_new_path(cr);
      cairo_move_to(cr, hx - 0.01, -0.52);
      cairo_curve_to(cr, hx - 0.13, -0.56, hx - 0.15, -0.4, hx - 0.13, -0.36);
      cairo_curve_to(cr, hx - 0.08, -0.41, hx - 0.04, -0.42, hx - 0.01, -0.41);
      cairo_close_path(cr);
      p.Fill(kSteel);
      break;
    case 12 * 4 + kSpade:  // a sceptre
      Staff(p, hx, hy + 0.04, -0.47, kGold);
      PipPath(cr, kSpade, hx, -0.5, 0.07);
      p.Fill(kGold);
      break;
    case 12 * 4 + kHeart:  // a rose
    case 12 * 4 + kClub:   // a tulip
      p.Line(hx, hy + 0.03, hx + 0.01, -0.4, 0.016, kLeaf);
      p.Oval(hx - 0.035, -0.3, 0.03, 0.014);
      p.Fill(kLeaf);
      if (p.suit == kHeart) {
        p.Circle(hx + 0.01, -0.43, 0.04);
        p.Fill(kRedCloth);
        cairo_new_path(cr);
        cairo_arc(cr, hx + 0.01, -0.43, 0.02, 0, 1.5 * M_PI);
        cairo_set_line_width(cr, p.lw);
        SetColor(cr, kOutline);
        cairo_stroke(cr);
      } else {
        cairo_new_path(cr);
        cairo_move_to(cr, hx - 0.03, -0.44);
        cairo_line_to(cr, hx - 0.015, -0.475);
        cairo_line_to(cr, hx + 0.01, -0.45);
        cairo_line_to(cr, hx + 0.035, -0.475);
        cairo_line_to(cr, hx + 0.05, -0.44);
        cairo_curve_to(cr, hx + 0.05, -0.39, hx - 0.03, -0.39, hx - 0.03, -0.44);
        cairo_close_path(cr);
        p.Fill(0xE9C13D);
      }
      break;
    case 12 * 4 + kDiamond:  // a folding fan
      for (int i = 0; i < 7; ++i) {
        const double a = -M_PI / 2 - 0.75 + i * 0.25;
        cairo_new_path(cr);
        cairo_move_to(cr, hx, hy - 0.02);
        cairo_arc(cr, hx, hy - 0.02, 0.17, a - 0.125, a + 0.125);
        cairo_close_path(cr);
        p.Fill(i % 2 ? p.second : kGold);
      }
      break;
    case 11 * 4 + kSpade:  // a halberd
      Staff(p, hx, hy + 0.06, -0.6, 0x8D5A2B);
      cairo_new_path(cr);
      cairo_move_to(cr, hx, -0.64);
      cairo_line_to(cr, hx + 0.02, -0.56);
      cairo_line_to(cr, hx + 0.075, -0.55);
      cairo_curve_to(cr, hx + 0.07, -0.5, hx + 0.03, -0.49, hx + 0.01, -0.5);
      cairo_line_to(cr, hx - 0.02, -0.5);
      cairo_line_to(cr, hx - 0.02, -0.56);
      cairo_close_path(cr);
      p.Fill(kSteel);
      break;
    case 11 * 4 + kHeart:  // a leafy sprig
      p.Line(hx, hy + 0.03, hx + 0.02, -0.48, 0.014, 0x5D4037);
      for (int i = 0; i < 4; ++i) {
        const double y = -0.2 - i * 0.075, side = i % 2 ? 1 : -1;
        p.Oval(hx + side * 0.035, y, 0.032, 0.014);
        p.Fill(kLeaf);
      }
      break;
    case 11 * 4 + kClub:  // an arrow
      p.Line(hx, hy + 0.06, hx, -0.52, 0.014, 0x8D5A2B);
      cairo_new_path(cr);
      cairo_move_to(cr, hx, -0.58);
      cairo_line_to(cr, hx + 0.025, -0.52);
      cairo_line_to(cr, hx - 0.025, -0.52);
      cairo_close_path(cr);
      p.Fill(kSteel);
      for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, hx, -0.0);
        cairo_line_to(cr, hx + side * 0.03, 0.02);
        cairo_line_to(cr, hx + side * 0.03, 0.07);
        cairo_line_to(cr, hx, 0.05);
        cairo_close_path(cr);
        p.Fill(kWhite);
      }
      break;
    default:  // the jack of diamonds: a torch
      Staff(p, hx, hy + 0.05, -0.4, 0x8D5A2B);
      cairo_new_path(cr);
      cairo_move_to(cr, hx - 0.03, -0.4);
      cairo_curve_to(cr, hx - 0.06, -0.46, hx - 0.01, -0.5, hx, -0.56);
      cairo_curve_to(cr, hx + 0.02, -0.5, hx + 0.06, -0.46, hx + 0.03, -0.4);
      cairo_close_path(cr);
      p.Fill(0xF39C12);
      p.Oval(hx, -0.43, 0.013, 0.03);
      SetColor(cr, 0xFFE082);
      cairo_fill(cr);
      break;
  }
  Hand(p, hx, hy);
}

}  // namespace

void PaintCourtFigure(cairo_t* cr, int rank, int suit, double w, double h) {
  const uint32_t main = SuitColor(suit);
  Pen p{cr, std::max(1.0 / w, 0.008), main, main == kRed ? kBlueCloth : kRedCloth, rank, suit};
  if (main == kDiamondBlue) p.second = kRedCloth;
  cairo_save(cr);
  cairo_translate(cr, w * kFigureX, h / 2);
  cairo_scale(cr, w, w);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  HairBehind(p);
  Robe(p);
  Collar(p);
  Face(p);
  if (rank == 13)
    KingCrown(p);
  else if (rank == 12)
    QueenCrown(p);
  else
    JackHat(p);
  Item(p);
  cairo_restore(cr);
  // The suit sign beside the figure's head.
  SetColor(cr, main);
  PipPath(cr, suit, w * (kFigureX + 0.235), h / 2 - w * 0.5, w * 0.12);
  cairo_fill(cr);
}

}  // namespace art::detail
