// The board's counters, score and bar captions read on every table colour.
#include <gtest/gtest.h>

#include "common/contrast.h"
#include "common/define.h"

namespace {

TEST(TableInk, EveryTableColourGivesCountersAndCaptionsContrast) {
  // The least opaque ink a board text is drawn with (the bars' captions), and the plates behind them: the
  // bars' and the re-deck and re-deal counters' at kPlateAlpha, the stock counter's at 0.3.
  constexpr float kLeastInkAlpha = 0.92f;
  for (int col = 0; col < Define::BackColorCount; ++col) {
    SCOPED_TRACE("table colour " + std::to_string(col));
    const Define::RGB table = Define::GetBackColor(col);
    const Define::RGB ink = contrast::BoardInk(table);
    for (float plate : {contrast::kPlateAlpha, 0.3f}) {
      const Define::RGB behind = contrast::Over({0, 0, 0}, plate, table);
      for (float alpha : {kLeastInkAlpha, 1.0f})
        EXPECT_GE(contrast::Ratio(contrast::Over(ink, alpha, behind), behind), contrast::kMinRatio)
            << "plate " << plate << ", ink alpha " << alpha;
    }
  }
}

TEST(TableInk, LightTablesTakeDarkInkAndDarkOnesWhite) {
  EXPECT_FLOAT_EQ(contrast::Ratio(contrast::kWhite, contrast::kDarkInk), 21.0f);
  // The default teal and the darkest table keep white; the yellow and the olive take dark ink.
  for (int col : {0, 11}) EXPECT_FLOAT_EQ(contrast::BoardInk(Define::GetBackColor(col)).r, 1.0f) << col;
  for (int col : {6, 7}) EXPECT_FLOAT_EQ(contrast::BoardInk(Define::GetBackColor(col)).r, 0.0f) << col;
}

}  // namespace
