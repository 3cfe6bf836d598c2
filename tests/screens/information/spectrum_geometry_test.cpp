#include "screens/information/spectrum_geometry.h"

#include <gtest/gtest.h>

TEST(SpectrumGeometry, StepColoursFadeToWhiteWithoutCarrying) {
  EXPECT_EQ(spectrumStepColour(0xFF0000, 0, 235), 0xFF0000);
  EXPECT_EQ(spectrumStepColour(0xFF0000, 117, 235), 0xFF7E7E);
  EXPECT_EQ(spectrumStepColour(0x0000FF, 235, 235), 0xFFFFFF);
  // One step past the middle would carry 256 into the next byte.
  EXPECT_EQ(spectrumStepColour(0xFF0000, 236, 235), 0xFFFFFF);
  EXPECT_EQ(spectrumStepColour(0x123456, 236, 235), 0xFFFFFF);
}

TEST(SpectrumGeometry, ColumnsAndTheOverdrawnMiddle) {
  const int left = 25, box = 470;  // m = 235
  EXPECT_EQ(spectrumColumn(0, left, box, 0xFF0000, 0x0000FF).x, 26);
  EXPECT_EQ(spectrumColumn(0, left, box, 0xFF0000, 0x0000FF).colour, 0xFF0000);
  // The left half's last column (s = m + 1) ...
  EXPECT_EQ(spectrumColumn(236, left, box, 0xFF0000, 0x0000FF).x, 262);
  // ... the right half starts at the right edge and ends on it.
  const TSpectrumColumn first = spectrumColumn(237, left, box, 0xFF0000, 0x0000FF);
  EXPECT_EQ(first.x, 493);
  EXPECT_EQ(first.colour, spectrumStepColour(0x0000FF, 2, 235));
  EXPECT_EQ(spectrumColumn(box - 2, left, box, 0xFF0000, 0x0000FF).x, 262);
}

TEST(SpectrumGeometry, PositionsAndStacks) {
  const double a = 470 / 6.0;
  EXPECT_EQ(spectrumX(1, a, 25), 25);
  EXPECT_EQ(spectrumX(2.5, a, 25), 142);
  // Three markers of size 12 share a position: 11 pixels apart around the middle.
  EXPECT_EQ(spectrumStackY(27, 251, 3, 1, 12), 157);
  EXPECT_EQ(spectrumStackY(27, 251, 3, 2, 12), 146);
  EXPECT_EQ(spectrumStackY(27, 251, 3, 3, 12), 135);
  EXPECT_EQ(spectrumStackY(27, 251, 1, 1, 12), 146);
}
