// The news ticker stepped one pixel at a time on a small strip.
#include "screens/kit/news_ticker.h"

#include <gtest/gtest.h>

#include "picture_output.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 25;

class Ticker : public ::testing::Test {
 protected:
  Ticker() : strip(kWidth, kHeight), banner(strip.Canvas, kWidth, kHeight, clNavy, clYellow) {}
  int widthOf(int item) const { return strip.Canvas->TextWidth(banner.item(item)); }
  // Steps until the item has started; the number of steps taken.
  int stepsUntilStarted(int item) {
    int steps = 0;
    while (banner.getLastStarted() < item) {
      banner.tick();
      ++steps;
      if (steps > 10000) ADD_FAILURE() << "item " << item << " never starts";
      if (steps > 10000) break;
    }
    return steps;
  }
  // True when any pixel of the column within the strip is not the background.
  bool inked(int x) const {
    for (int y = 0; y < kHeight; ++y)
      if (strip.Canvas->Pixels[x][y] != clNavy) return true;
    return false;
  }

  TBitmap strip;
  TBanner banner;
};

}  // namespace

TEST_F(Ticker, CreationAndTheFirstSteps) {
  EXPECT_EQ(banner.itemCount(), 3);
  EXPECT_EQ(banner.item(0), " ");
  EXPECT_EQ(banner.getCapacity(), 5000);
  EXPECT_EQ(banner.position(4999), kWidth);
  EXPECT_FALSE(inked(kWidth / 2)) << "the strip starts in the background colour";

  banner.tick();
  EXPECT_EQ(banner.position(0), kWidth - 1);
  EXPECT_EQ(banner.position(1), kWidth);
  EXPECT_EQ(banner.getLastStarted(), 0);

  // Item 1 starts on the first step at which item 0's right end, before that
  // step's move, lies left of the strip's edge; it moves on that same step.
  const int w0 = widthOf(0);
  ASSERT_GT(w0, 0);
  while (banner.position(0) + w0 >= kWidth) banner.tick();
  EXPECT_EQ(banner.getLastStarted(), 0);
  banner.tick();
  EXPECT_EQ(banner.getLastStarted(), 1);
  EXPECT_EQ(banner.position(1), kWidth - 1);
  EXPECT_EQ(banner.position(0), kWidth - w0 - 2);
}

TEST_F(Ticker, InsertedItemRunsBeforeAppendedOnes) {
  banner.addItem("later", -1);
  banner.addItem("later too", -1);
  EXPECT_EQ(banner.item(3), "later ... ");
  stepsUntilStarted(1);
  // Inserted right after the item that started last.
  banner.addItem("winner", banner.getLastStarted() + 1);
  EXPECT_EQ(banner.item(2), "winner ... ");
  EXPECT_EQ(banner.item(4), "later ... ");
  stepsUntilStarted(2);
  EXPECT_EQ(banner.position(2), kWidth - 1);
  EXPECT_EQ(banner.position(4), kWidth) << "the appended item still waits";
  stepsUntilStarted(4);
  EXPECT_EQ(banner.item(banner.getLastStarted()), "later ... ");
}

TEST_F(Ticker, LongItemHoldsTheNextUntilItHasEntered) {
  banner.addItem(std::string(40, 'W'), -1);
  banner.addItem("next", -1);
  stepsUntilStarted(3);
  const int longWidth = widthOf(3);
  ASSERT_GT(longWidth, kWidth) << "the item must be longer than the strip";
  const int steps = stepsUntilStarted(4);
  // Started on the first step that found its right end inside the edge.
  EXPECT_EQ(steps, longWidth + 1);
  EXPECT_EQ(banner.position(3) + longWidth, kWidth - 2);
}

TEST_F(Ticker, AnItemAddedAfterAllLeftEntersAtTheRightEdge) {
  banner.addItem("news", -1);
  stepsUntilStarted(3);
  const int w = widthOf(3);
  for (int i = 0; i < kWidth + w + 5; ++i) banner.tick();
  for (int x = 0; x < kWidth; ++x) ASSERT_FALSE(inked(x)) << "everything has scrolled out, column " << x;

  banner.addItem("more", -1);
  banner.tick();
  EXPECT_EQ(banner.getLastStarted(), 4);
  EXPECT_EQ(banner.position(4), kWidth - 1);
  for (int i = 0; i < 8; ++i) banner.tick();
  bool shown = false;
  for (int x = kWidth - 9; x < kWidth; ++x) shown = shown || inked(x);
  EXPECT_TRUE(shown) << "the new text enters at the edge";
}

TEST_F(Ticker, EachStepRepaintsOverItsOwnTrail) {
  banner.addItem("IIII", -1);
  stepsUntilStarted(3);
  for (int i = 0; i < 30; ++i) banner.tick();
  const int left = banner.position(3);
  const int right = left + widthOf(3);
  // The text is yellow somewhere in its cell and nothing is left behind it:
  // the column a step's move uncovered is background again.
  bool yellow = false;
  for (int x = left; x < right; ++x)
    for (int y = 0; y < kHeight; ++y) yellow = yellow || strip.Canvas->Pixels[x][y] == clYellow;
  EXPECT_TRUE(yellow);
  for (int x = right; x < kWidth; ++x) EXPECT_FALSE(inked(x)) << x;

  banner.addItem("Polls close in the East", -1);
  banner.addItem("North: too close to call", -1);
  for (int i = 0; i < 70; ++i) banner.tick();
  SavePicture(strip, "news_ticker.png");
}
