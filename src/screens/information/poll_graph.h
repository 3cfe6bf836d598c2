// The poll graphs screen's graph: one line per candidate or party over the
// last ten polls at most, and a white line for the undecided voters.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "screens/kit/line_graph.h"

class TLeader;
class TPollData;
class TPoliticalUnit;

constexpr int kGraphedPolls = 10;

// The polls graphed are first .. n-1.
int firstGraphedPoll(int pollCount);

// One line: its colour and the entity's total percentage in poll i.
struct TPollSeries {
  TColor colour = clBlack;
  std::function<double(int poll)> percent;
};

// The graph of `pollCount` polls, sized width x height; `undecided` gives the
// poll's undecided shares, summed as reals. Without polls the graph keeps
// its axes (x 0..1) and has no lines.
std::unique_ptr<TGraphing> buildPollGraph(int pollCount, const std::vector<TPollSeries>& series,
                                          const std::function<std::vector<double>(int poll)>& undecided,
                                          const std::string& regionName, int width, int height);

// The top rival to preselect: none without a latest poll.
TLeader* graphTopRival(const std::vector<TPollData*>& polls, const TPoliticalUnit* region, const TLeader* own);
