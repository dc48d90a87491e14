// Vector suit pips and rank glyphs. Paths only: the caller fills (pips) or strokes (ranks).
#pragma once
#include <cairo.h>

#include <cstdint>

namespace art::detail {

enum Suit { kSpade = 0, kHeart = 1, kClub = 2, kDiamond = 3 };

constexpr uint32_t kRed = 0xD32F2F;
constexpr uint32_t kBlack = 0x1E1E1E;
constexpr uint32_t kClubGreen = 0x2E7D32, kDiamondBlue = 0x1565C0;
// Four-colour cards tell the suits of a colour apart: clubs green, diamonds blue.
inline bool& FourColourSuits() {
  static bool on = false;
  return on;
}
// The face style of cards drawn from now on: 0 large centre pips and crowned letters, 1 classic.
inline int& FaceStyle() {
  static int style = 0;
  return style;
}
// The card back drawn from now on: 0 navy lattice, 1 red rings, 2 green weave.
inline int& BackStyle() {
  static int style = 0;
  return style;
}
inline uint32_t SuitColor(int suit) {
  if (FourColourSuits() && suit == kClub) return kClubGreen;
  if (FourColourSuits() && suit == kDiamond) return kDiamondBlue;
  return (suit == kHeart || suit == kDiamond) ? kRed : kBlack;
}

// Adds the pip outline centred at (cx, cy), `size` tall (about as wide). Fill with the nonzero rule.
void PipPath(cairo_t* cr, int suit, double cx, double cy, double size);

// Width of the rank glyph (1..13) drawn `height` tall, stroke included.
double RankWidth(int rank, double height);
// Draws the rank glyph with its top-left at (x, y), `height` tall, in the current source colour.
void DrawRank(cairo_t* cr, int rank, double x, double y, double height);

}  // namespace art::detail
