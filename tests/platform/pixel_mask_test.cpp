// A mask's pixels: the bands every painter draws a masked call through, against each pixel's distance to
// the rounded rectangle; and the damage of a masked call kept to its mask.
#include "platform/headless/pixel_mask.h"

#include <limits>

#include "platform/platform_test_support.h"

namespace eng {
namespace {

using namespace platform_test;

TEST(PixelMask, BandsHoldThePixelsWhoseCentresAreInside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct Case {
    const char* name;
    PixelMask mask;
    PixelRect within;
  } cases[] = {
      {"a rectangle on fractional edges", {10.3f, 5.7f, 40.2f, 20.1f, 0}, {0, 0, 100, 100}},
      {"rounded corners", {10, 10, 60, 30, 8}, {0, 0, 100, 100}},
      {"rounded on fractional edges", {12.4f, 9.8f, 51.3f, 33.3f, 11.7f}, {0, 0, 100, 100}},
      {"a radius of half the side: a disc", {20.5f, 20.5f, 40, 40, 20}, {0, 0, 100, 100}},
      {"a radius beyond half the shorter side is half of it", {5, 5, 80, 12, 100}, {0, 0, 100, 100}},
      {"wider than the frame (a bar)", {-20000, 60, 40000, 25, 0}, {0, 0, 100, 100}},
      {"kept within a damage rectangle", {0, 0, 100, 100, 20}, {30, 0, 70, 15}},
      {"partly off the frame", {-10, 80, 40, 40, 9}, {0, 0, 100, 100}},
      {"no width", {10, 10, 0, 20, 2}, {0, 0, 100, 100}},
      {"not a number", {nan, 10, 20, 20, 2}, {0, 0, 100, 100}},
      {"a radius that is not a number is none", {10, 10, 30, 30, nan}, {0, 0, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PixelRect> bands;
    MaskBands(c.mask, c.within, bands);
    std::vector<int> in(100 * 100, 0);
    for (size_t i = 0; i < bands.size(); ++i) {
      const PixelRect& b = bands[i];
      ASSERT_FALSE(b.Empty());
      if (i > 0) {
        EXPECT_GE(b.y0, bands[i - 1].y1) << "top to bottom, no overlap";
        EXPECT_FALSE(b.y0 == bands[i - 1].y1 && b.x0 == bands[i - 1].x0 && b.x1 == bands[i - 1].x1)
            << "rows of the same columns are one band";
      }
      for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
          ASSERT_TRUE(x >= 0 && x < 100 && y >= 0 && y < 100);
          ++in[y * 100 + x];
        }
    }
    long wrong = 0, inside = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const bool within = x >= c.within.x0 && x < c.within.x1 && y >= c.within.y0 && y < c.within.y1;
        const int want = within ? InsideMask(c.mask, x, y) : 0;
        if (want < 0) continue;
        wrong += in[y * 100 + x] != want;
        inside += want;
      }
    EXPECT_EQ(wrong, 0) << "pixels in the bands that are not inside, or inside ones left out";
    const bool empty = std::string(c.name) == "no width" || std::string(c.name) == "not a number";
    EXPECT_EQ(inside == 0, empty);
  }
}

TEST(PixelMask, AMaskedCallsDamageStaysInItsMask) {
  const PixelMask m{20, 30, 10, 10, 3};
  DrawOp small{true, 0, 0, 0, 8, 8, 0, {1, 1, 1, 1}, true, m};
  DrawOp grown = small;
  grown.w = grown.h = 90;
  EXPECT_TRUE(OpBounds(small, 100, 100).Empty()) << "wholly outside its mask";
  const PixelRect b = OpBounds(grown, 100, 100);
  EXPECT_EQ(b.x0, 20);
  EXPECT_EQ(b.y0, 30);
  EXPECT_EQ(b.x1, 30);
  EXPECT_EQ(b.y1, 40);
  const std::vector<PixelRect> damage = FrameDamage({small}, {grown}, 100, 100);
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].Area(), 100);
  DrawOp moved = grown;
  moved.mask.x += 40;
  EXPECT_EQ(FrameDamage({grown}, {moved}, 100, 100).size(), 2u)
      << "a moved mask changes the old and the new place";
}

}  // namespace
}  // namespace eng
