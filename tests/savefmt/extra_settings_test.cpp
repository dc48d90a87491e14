// The extras file: the card faces' and the card back's choices beside the switches.
#include "savefmt/extra_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ExtraSettingsCards, EveryFaceAndBackReadsBackAsWritten) {
  for (int face = 0; face < ExtraSettings::kFaceStyles; ++face)
    for (int back = 0; back < ExtraSettings::kCardBacks; ++back) {
      ExtraSettings s;
      s.fourColour = (face + back) % 2 == 1;
      s.solverHint = true;
      s.faceStyle = face;
      s.cardBack = back;
      const ExtraSettings got = ExtraSettings::Parse(s.Format());
      SCOPED_TRACE(s.Format());
      EXPECT_EQ(got.faceStyle, face);
      EXPECT_EQ(got.cardBack, back);
      EXPECT_EQ(got.fourColour, s.fourColour);
      EXPECT_TRUE(got.solverHint);
    }
}

TEST(ExtraSettingsCards, OlderFilesAndBadValuesGiveTheFirstChoice) {
  struct Case {
    const char* text;
    int face, back;
  };
  const Case cases[] = {
      {"WinnableNotice=1\nWinnableOnly=0\nSolverHint=0\nFourColour=1\n", 0, 0},  // written before the rows
      {"FaceStyle=1\nCardBack=2\n", 1, 2},
      {"FaceStyle=2\nCardBack=3\n", 0, 0},  // beyond the choices
      {"FaceStyle=-1\nCardBack=12\n", 0, 0},
      {"FaceStyle=\nCardBack=x\nFaceStyle=1 \n", 0, 0},
      {"CardBack=1\nCardBack=9\n", 0, 1},  // a bad line keeps what was read before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ExtraSettings got = ExtraSettings::Parse(c.text);
    EXPECT_EQ(got.faceStyle, c.face);
    EXPECT_EQ(got.cardBack, c.back);
  }
  // Choices above 1 are not read as switches being on.
  EXPECT_FALSE(ExtraSettings::Parse("FourColour=2\n").fourColour);
}

}  // namespace
