// The table background colours.
#include "common/define.h"

namespace Define {

RGB GetBackColor(int col) {
  static constexpr int kTable[12][3] = {{0, 137, 123},  {154, 0, 7},     {255, 102, 89}, {48, 63, 159},
                                        {25, 118, 210}, {0, 96, 15},     {175, 180, 43}, {251, 192, 45},
                                        {109, 76, 65},  {117, 117, 117}, {84, 110, 122}, {38, 50, 56}};
  if (col < 0 || col > 11) col = 0;
  return {kTable[col][0] / 255.0f, kTable[col][1] / 255.0f, kTable[col][2] / 255.0f};
}

}  // namespace Define
