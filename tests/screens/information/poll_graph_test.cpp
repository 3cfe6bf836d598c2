/*
 * Tests buildPollGraph. It turns a poll count, one colour and value function per entity, and
 * per-poll undecided shares into a TGraphing. The graph holds axis ranges, label counts, a title
 * and one line per entity plus a white undecided line. graphOf supplies two entities with known
 * values, so each expected point can be worked out by hand.
 */
#include "screens/information/poll_graph.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "screens/picture_output.h"

namespace {

// Entity e polls 10*e + i + 0.9 in poll i; the undecided shares are 3.6 and
// 4.6, which truncate to 8 only when summed first.
std::unique_ptr<TGraphing> graphOf(int polls) {
  std::vector<TPollSeries> series;
  for (int e = 1; e <= 2; ++e)
    series.push_back({e == 1 ? clRed : clBlue, [e](int i) { return 10.0 * e + i + 0.9; }});
  // The 450 by 400 size is what the empty-graph test reads back as the bitmap width.
  return buildPollGraph(polls, series, [](int) { return std::vector<double>{3.6, 4.6}; }, "Eastland", 450, 400);
}

}  // namespace

TEST(PollGraph, RangesAndPoints) {
  struct Case {
    int polls, xMin, xMax, divisions, firstPoll;
  };
  // With 4 polls all show on an x range of 0 to 5. With 15 only the last 10 show, from poll 5, on
  // 5 to 16 with 11 divisions. With 10 all show, on 0 to 11.
  for (const Case& c : {Case{4, 0, 5, 5, 0}, Case{15, 5, 16, 11, 5}, Case{10, 0, 11, 11, 0}}) {
    SCOPED_TRACE(c.polls);
    auto graph = graphOf(c.polls);
    EXPECT_EQ(graph->xMin, c.xMin);
    EXPECT_EQ(graph->xMax, c.xMax);
    EXPECT_EQ(graph->xLabelCount, c.divisions);
    EXPECT_EQ(graph->yMax, 100);
    EXPECT_EQ(graph->yLabelCount, 10);
    EXPECT_EQ(graph->title, "Player Percentages for Eastland");
    ASSERT_EQ(graph->lines.size(), 3u);
    // For 15 polls, 10 points: entity 1 starts at x 1 with 15 (5 + 10.9 truncated) and ends at x
    // 10 with 24.
    const int shown = c.polls - c.firstPoll;
    for (int e = 0; e < 2; ++e) {
      ASSERT_EQ(graph->lines[e]->Count(), shown);
      EXPECT_EQ(graph->lines[e]->getPoint(0), (TPoint{1, 10 * (e + 1) + c.firstPoll}));
      EXPECT_EQ(graph->lines[e]->getPoint(shown - 1), (TPoint{shown, 10 * (e + 1) + c.polls - 1}));
    }
    EXPECT_EQ(graph->lines[2]->colour, clWhite);
    // 3.6 + 4.6 = 8.2 truncates to 8, where truncating each share first would give 3 + 4 = 7.
    EXPECT_EQ(graph->lines[2]->getPoint(0).y, 8);
  }
}

TEST(PollGraph, EmptyHistoryDrawsAxesOnly) {
  auto graph = graphOf(0);
  EXPECT_TRUE(graph->lines.empty());
  EXPECT_EQ(graph->xMax, 1);
  EXPECT_EQ(graph->xLabelCount, 1);
  // With no entities, graphTopRival finds no rival.
  EXPECT_EQ(graphTopRival({}, nullptr, nullptr), nullptr);
  TBitmap bitmap;
  // Drawing still runs with no lines and fills the full 450 width.
  graph->drawGraph(&bitmap);
  EXPECT_EQ(bitmap.getWidth(), 450);
}

TEST(PollGraph, DrawsLinesInTheirColours) {
  auto graph = graphOf(15);
  TBitmap bitmap;
  graph->drawGraph(&bitmap);
  SavePicture(bitmap, "poll_graph_15.png");
  int red = 0, blue = 0, white = 0;
  for (int y = 0; y < bitmap.getHeight(); ++y)
    for (int x = 0; x < bitmap.getWidth(); ++x) {
      const TColor c = bitmap.Canvas->Pixels[x][y];
      red += c == clRed;
      blue += c == clBlue;
      white += c == clWhite;
    }
  // More than 100 pixels of each colour shows that every line, the white one included, is drawn.
  EXPECT_GT(red, 100);
  EXPECT_GT(blue, 100);
  EXPECT_GT(white, 100);
}
