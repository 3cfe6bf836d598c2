/*
 * Builds a line graph of the last ten polls at most: one line per series, plus a white line for
 * the summed undecided shares, with axes fixed at 0..100 percent. graphTopRival reads the latest
 * poll for the rival to preselect.
 */
#include "screens/information/poll_graph.h"

#include "data/news_polls/poll_data.h"

// For example 14 polls give first = 4, so polls 4..13 are graphed.
int firstGraphedPoll(int pollCount) { return pollCount > kGraphedPolls ? pollCount - kGraphedPolls : 0; }

std::unique_ptr<TGraphing> buildPollGraph(int pollCount, const std::vector<TPollSeries>& series,
                                          const std::function<std::vector<double>(int poll)>& undecided,
                                          const std::string& regionName, int width, int height) {
  auto graph = std::make_unique<TGraphing>();
  const int first = firstGraphedPoll(pollCount);
  graph->width = width;
  graph->height = height;
  graph->xMin = first;
  // With 14 polls the x axis runs from 4 to 15 and has 11 labels; without polls it runs from 0 to
  // 1.
  graph->xMax = pollCount + 1;
  graph->xLabelCount = pollCount + 1 - first;
  graph->yMin = 0;
  graph->yMax = 100;
  graph->yLabelCount = 10;
  graph->topMargin = 50;
  graph->leftMargin = 50;
  graph->bottomMargin = 50;
  graph->rightMargin = 30;
  graph->xAxisLabel = "Weeks";
  graph->yAxisLabel = "Percentages";
  graph->title = "Player Percentages for " + regionName;
  if (pollCount <= 0) return graph;
  for (const TPollSeries& entity : series) {
    auto line = std::make_unique<TGraphLine>();
    line->colour = entity.colour;
    for (int i = first; i < pollCount; ++i)
      line->addPoint(TPoint{i - first + 1, static_cast<int>(entity.percent(i))});
    graph->addLine(std::move(line));
  }
  auto line = std::make_unique<TGraphLine>();
  line->colour = clWhite;
  for (int i = first; i < pollCount; ++i) {
    double sum = 0;
    // The undecided shares are summed as reals before truncation: 2.6 and 3.7 give 6.3, plotted as
    // 6.
    for (double share : undecided(i)) sum += share;
    line->addPoint(TPoint{i - first + 1, static_cast<int>(sum)});
  }
  graph->addLine(std::move(line));
  return graph;
}

TLeader* graphTopRival(const std::vector<TPollData*>& polls, const TPoliticalUnit* region, const TLeader* own) {
  // Returns none when there are no polls or the latest poll is null.
  if (polls.empty() || polls.back() == nullptr) return nullptr;
  return polls.back()->GetTopRival(region, own);
}
