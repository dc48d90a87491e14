// Board positions from the camera view.
#include "rules/board_geometry.h"

#include <gtest/gtest.h>

namespace {

LocationTable Fill(float x0, float y0, float x1, float y1, bool bottom) {
  LocationTable t;
  BoardGeometry::Fill(t, x0, y0, x1, y1, bottom);
  return t;
}

TEST(BoardGeometry, WorkedExampleNormalAndBottom) {
  struct Case {
    bool bottom;
    float apexY, rowPitch;
  } cases[] = {{false, 2.8734f, 0.6266f}, {true, 1.9904f, 0.4794f}};
  for (auto c : cases) {
    SCOPED_TRACE(c.bottom ? "Bottom" : "Normal");
    auto t = Fill(-2.8125f, -5, 2.8125f, 5, c.bottom);
    EXPECT_NEAR(t.at("LAYOUT_1_1").x, 0, 1e-4);
    EXPECT_NEAR(t.at("LAYOUT_1_1").y, c.apexY, 1e-4);
    EXPECT_NEAR(t.at("LAYOUT_2_1").y - t.at("LAYOUT_3_1").y, c.rowPitch, 1e-4);
    EXPECT_NEAR(t.at("LAYOUT_7_1").x, -2.4107f, 1e-4);
    EXPECT_NEAR(t.at("LAYOUT_7_7").x, 2.4107f, 1e-4);
    EXPECT_NEAR(t.at("LAYOUT_7_1").y, -0.886f, 1e-3);
    EXPECT_NEAR(t.at("LAYOUT_7_2").x - t.at("LAYOUT_7_1").x, 0.8036f, 1e-4);
    EXPECT_NEAR(t.at("DECK").x, -1.2054f, 1e-4);
    EXPECT_NEAR(t.at("DECK").y, -2.386f, 1e-3);
    EXPECT_NEAR(t.at("ALTDECK").x, 1.2054f, 1e-4);
    EXPECT_NEAR(t.at("ALTDECK").y, -2.386f, 1e-3);
  }
}

TEST(BoardGeometry, KeysAndOrder) {
  auto t = Fill(-2.8125f, -5, 2.8125f, 5, false);
  EXPECT_EQ(t.size(), 30u);
  EXPECT_EQ(t.At(0).first, "LAYOUT_7_1");  // rows are filled from 7 down to 1
  EXPECT_EQ(t.At(27).first, "LAYOUT_1_1");
  EXPECT_EQ(t.At(28).first, "DECK");
  EXPECT_EQ(t.At(29).first, "ALTDECK");
  for (int r = 1; r <= 7; ++r) {
    EXPECT_TRUE(t.Contains(LayoutKey(r, r)));
    EXPECT_FALSE(t.Contains(LayoutKey(r, r + 1)));
    // Each row is centred.
    EXPECT_NEAR(t.at(LayoutKey(r, 1)).x, -t.at(LayoutKey(r, r)).x, 1e-4);
  }
}

TEST(BoardGeometry, WideViewIsCappedAndCentred) {
  auto t = Fill(-5, -5, 5, 5, false);  // 10 wide
  float pitch = t.at("LAYOUT_7_2").x - t.at("LAYOUT_7_1").x;
  EXPECT_NEAR(pitch, 7.25f / 7, 1e-4);
  EXPECT_NEAR(t.at("LAYOUT_7_1").x - pitch / 2, -7.25f / 2, 1e-4);
  EXPECT_NEAR(t.at("LAYOUT_7_7").x + pitch / 2, 7.25f / 2, 1e-4);
  auto narrow = Fill(-2, -5, 2, 5, false);  // narrower views use the full width
  EXPECT_NEAR(narrow.at("LAYOUT_7_7").x + (narrow.at("LAYOUT_7_2").x - narrow.at("LAYOUT_7_1").x) / 2, 2,
              1e-4);
}

TEST(BoardGeometry, CardsNeverOverlapInARowOnAnyAspect) {
  for (float aspect : {3.0f / 4, 9.0f / 16, 9.0f / 19.5f, 9.0f / 21, 1.1f, 4.0f / 3, 16.0f / 9, 21.0f / 9}) {
    SCOPED_TRACE(aspect);
    float hw = 5 * aspect;
    auto t = Fill(-hw, -5, hw, 5, false);
    eng::Vec2 size = BoardGeometry::CardSize(t);
    float pitch = t.at("LAYOUT_7_2").x - t.at("LAYOUT_7_1").x;
    EXPECT_LT(size.x, pitch);
    // The row pitch leaves the rank visible.
    EXPECT_GT(size.y, t.at("LAYOUT_6_1").y - t.at("LAYOUT_7_1").y);
    if (t.at("DECK").y < t.at("LAYOUT_7_1").y) {
      // Below the pyramid, the stock stays clear of the bottom row.
      EXPECT_LT(size.y, 1.5f);
    } else {
      // Beside it (landscape), the pyramid takes the height between the bars (160 and 190 of the
      // interface's 1920), most of it when the width allows, and the piles clear row 7.
      const float top = t.at("LAYOUT_1_1").y + size.y / 2, foot = t.at("LAYOUT_7_1").y - size.y / 2;
      EXPECT_LE(top, 5 - 10 * 160.0f / 1920);
      EXPECT_GE(foot, -5 + 10 * 190.0f / 1920);
      if (aspect >= 16.0f / 9) {
        EXPECT_GT(top - foot, 0.72f * 10);
      }
      EXPECT_LT(t.at("DECK").x + size.x / 2, t.at("LAYOUT_7_1").x - size.x / 2);
      EXPECT_GT(t.at("ALTDECK").x - size.x / 2, t.at("LAYOUT_7_7").x + size.x / 2);
    }
    // The outer cards stay on screen.
    EXPECT_LE(t.at("LAYOUT_7_7").x + size.x / 2, hw);
  }
}

TEST(CardID, FormatAndParse) {
  EXPECT_EQ(CardID(1, Define::CardMark::Spade), "s_1");
  EXPECT_EQ(CardID(13, Define::CardMark::Dia), "d_13");
  EXPECT_EQ(CardID(11, Define::CardMark::Hart), "h_11");
  int n;
  Define::CardMark m;
  EXPECT_TRUE(ParseCardID("c_12", &n, &m));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(m, Define::CardMark::Club);
  for (const char* bad : {"", "s_0", "s_14", "x_1", "s1", "s_01", "s_1x", "j_1", "S_1"})
    EXPECT_FALSE(ParseCardID(bad, &n, &m)) << bad;
}

}  // namespace
