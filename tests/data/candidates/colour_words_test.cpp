/*
 * Checks colourFromWord against fixed RGB values for each named word and variant, matching words
 * regardless of case. It also checks that lightenColour raises channels without passing 255.
 */
#include "data/candidates/colour_words.h"

#include <gtest/gtest.h>

TEST(ColourWords, WordsAndVariants) {
  const struct {
    const char* word;
    int variant;
    int r, g, b;
  } cases[] = {
      {"red", 1, 255, 0, 0},
      {"red", 0, 255, 0, 0},
      {"red", 2, 225, 0, 0},
      {"Gray", 2, 158, 158, 158},
      {"gray", 0, 232, 232, 232},
      {"BLUE", 1, 32, 32, 255},
      {"light-blue", 1, 53, 154, 255},
      {"dark-blue", 1, 0, 0, 204},
      {"green", 1, 0, 255, 0},
      {"light-green", 1, 132, 255, 132},
      {"dark-green", 1, 0, 179, 0},
      {"yellow", 1, 252, 202, 3},
      {"light-yellow", 1, 255, 255, 168},
      {"purple", 1, 128, 0, 128},
      {"orange", 1, 255, 128, 0},
      {"brown", 1, 164, 82, 0},
      {"aqua", 1, 0, 128, 121},
      {"pink", 1, 230, 0, 230},
      {"green-alternate", 1, 128, 255, 0},
      {"mauve", 1, 128, 128, 128},
      {"mauve", 0, 165, 165, 165},
      {"", 2, 112, 112, 112},
  };
  for (const auto& c : cases)
    EXPECT_EQ(colourFromWord(c.word, c.variant), RGB(c.r, c.g, c.b)) << c.word << " " << c.variant;
}

TEST(ColourWords, LightenKeepsChannelsWithinRange) {
  // A grey of 128 becomes 165, the same as mauve's variant 0 against its variant 1.
  EXPECT_EQ(lightenColour(RGB(128, 128, 128)), RGB(165, 165, 165));
  EXPECT_EQ(lightenColour(RGB(255, 0, 0)), RGB(255, 0, 0));
  // 200 is capped at 255 while 10 becomes 12 and 0 stays 0; a full red comes back unchanged.
  EXPECT_EQ(lightenColour(RGB(200, 10, 0)), RGB(255, 12, 0));
}
