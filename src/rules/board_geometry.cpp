// Pyramid, stock and waste positions.
#include "rules/board_geometry.h"

#include <algorithm>
#include <cmath>

namespace {
// Landscape: the row pitch across to the row pitch down, as the portrait board has it on a 9:16 screen.
constexpr float kAcrossOverDown = 1.2825f;
// The stock and the waste sit this many column pitches out from the outer cards of row 7.
constexpr float kSideOffset = 1.8f;
// Room beyond the outer piles, in column pitches, for the stock's counter on its outer side.
constexpr float kCounterRoom = 1.2f;
// A card's height in column pitches (CardSize: 0.94 of the pitch wide, 1.42 times as tall).
constexpr float kCardHigh = 0.94f * 1.42f;
// Shares of the height the interface's top and bottom bars take (160 and 190 of its 1920), and the
// margin kept clear of each.
constexpr float kTopBarShare = 160.0f / 1920, kBottomBarShare = 190.0f / 1920, kMarginShare = 0.03f;

// A view wider than tall: the pyramid takes the height, the stock and the waste its sides, level with
// row 6, so their counters below them clear the buttons at the foot of the screen.
void FillLandscape(LocationTable& out, float W, float H, float cx, float y1, bool bottom, bool mirrored) {
  // The cards take the height between the bars (on a landscape screen the interface is scaled by the
  // height, so the bars are fixed parts of it) with a margin each side: from the top card's top to the
  // foot of row 7 is 6 row pitches and a card (kCardHigh pitches). Wide enough for row 7 (6.94 pitches
  // of cards) and a pile on each side with the stock's counter, and a margin.
  const float room = H * (1 - kTopBarShare - kBottomBarShare - 2 * kMarginShare);
  float P = std::min(room / (6 / kAcrossOverDown + kCardHigh),
                     (W - 0.6f) / (6.94f + 2 * kSideOffset + kCounterRoom));
  float Q = P / kAcrossOverDown;
  // Row 7 rests on the bottom margin, or higher by half the room a narrow window leaves; the low
  // layout keeps it there and draws the rows closer.
  const float spare = room - P * (6 / kAcrossOverDown + kCardHigh);
  float row7 = y1 - H + H * (kBottomBarShare + kMarginShare) + spare / 2 + P * kCardHigh / 2;
  float q = bottom ? Q * (2.28f / 2.98f) : Q;  // the low layout: the same bottom row, rows closer
  float left = cx - 3.5f * P;
  for (int r = 7; r >= 1; --r) {
    int k = ((7 - r) - (r % 2 == 0 ? 1 : 0)) / 2;
    for (int c = 1; c <= r; ++c) {
      float x = P * static_cast<float>(k + c) + left - (r % 2 == 1 ? P / 2 : 0.0f);
      out[LayoutKey(r, c)] = {x, row7 + q * static_cast<float>(7 - r)};
    }
  }
  eng::Vec2 stock{out.at("LAYOUT_7_1").x - kSideOffset * P, row7 + Q};
  eng::Vec2 waste{out.at("LAYOUT_7_7").x + kSideOffset * P, row7 + Q};
  out["DECK"] = mirrored ? waste : stock;
  out["ALTDECK"] = mirrored ? stock : waste;
}
}  // namespace

bool BoardGeometry::Landscape(float x0, float y0, float x1, float y1) {
  return std::fabs(x0) + std::fabs(x1) >= kLandscapeAspect * (std::fabs(y0) + std::fabs(y1));
}

void BoardGeometry::Fill(LocationTable& out, float x0, float y0, float x1, float y1, bool bottom,
                         bool mirrored) {
  float H = std::fabs(y0) + std::fabs(y1);
  float W = std::fabs(x0) + std::fabs(x1);
  if (H > 0 && Landscape(x0, y0, x1, y1)) {
    FillLandscape(out, W, H, (x0 + x1) / 2, y1, bottom, mirrored);
    return;
  }
  float D, E;
  if (bottom) {
    D = H / 2.98f;
    E = H / 2.28f - H / 2.98f;
  } else {
    D = H / 2.28f;
    E = 0;
  }
  float top = (y1 - 1) - 0.5f;
  eng::Vec2 L{x0, top - D - E};
  eng::Vec2 R{x1, top - E};
  if (W > 7.25f) {
    float m = (W - 7.25f) * 0.5f;
    L.x = L.x + m;
    R.x = R.x - m;
    W = 7.25f;
  }
  float P = W / 7;
  float Q = D / 7;
  for (int r = 7; r >= 1; --r) {
    int k = ((7 - r) - (r % 2 == 0 ? 1 : 0)) / 2;
    for (int c = 1; c <= r; ++c) {
      float x = P * static_cast<float>(k + c) + L.x - (r % 2 == 1 ? P / 2 : 0.0f);
      float y = R.y - Q * static_cast<float>(r);
      out[LayoutKey(r, c)] = {x, y};
    }
  }
  // The stock on the left and the waste on the right; mirrored for left-handed play.
  out["DECK"] = {out.at(mirrored ? "LAYOUT_4_4" : "LAYOUT_4_1").x, L.y - 1.5f};
  out["ALTDECK"] = {out.at(mirrored ? "LAYOUT_4_1" : "LAYOUT_4_4").x, L.y - 1.5f};
}

eng::Vec2 BoardGeometry::CardSize(const LocationTable& t) {
  const eng::Vec2* a = t.Find("LAYOUT_7_1");
  const eng::Vec2* b = t.Find("LAYOUT_7_2");
  float pitch = (a && b) ? b->x - a->x : 0.8f;
  float w = pitch * 0.94f;
  // Below the pyramid, keep the stock clear of row 7 (1.5 below it) whatever the aspect ratio; beside it
  // (landscape: the stock level with row 6) the card is as tall as its width makes it.
  const eng::Vec2* deck = t.Find("DECK");
  const bool beside = deck && a && deck->y > a->y;
  float h = beside ? w * 1.42f : std::min(w * 1.42f, 1.42f);
  return {w, h};
}
