// The prediction tool's rules: what its percentage boxes accept and read,
// when Commit may be pressed, and how typed figures spread over a region's
// sub-regions in proportion to the poll.
#pragma once

#include <string>
#include <vector>

class TLeader;
class TPollData;
class TPoliticalUnit;

// The undecided box and the edit boxes after the first take at most this
// many characters; the first has no limit. The box itself stops typing at
// its length, so a selected text can still be typed over.
constexpr int kPredictionBoxLength = 5;

// Whether a key typed into a box holding `text` is kept: digits always, one
// "." at most, and backspace, delete and tab.
bool acceptPredictionKey(const std::string& text, char key);
// An empty box, or one holding no number (a lone "."), reads 0; otherwise
// the number to one decimal.
double readPredictionBox(const std::string& text);
bool predictionCommitShown(const std::vector<double>& values, double undecided);

// Adds `decided` (leaning) and `undecided` votes of the candidate under
// `region` of `working`, split over sub-regions in proportion to the
// candidate's votes in `original`; by the sub-regions' grand totals when he
// has none there, evenly when the region has no votes at all. Regions
// without an entry in a poll take nothing.
void spreadPredictionVotes(const TPollData& original, TPollData& working, const TPoliticalUnit* region,
                           TLeader* candidate, double decided, double undecided);
// Clears the vote counts of every leaf under the region (the region itself
// when it is one).
void clearPredictionLeaves(TPollData& poll, const TPoliticalUnit* region);

// One edited row: a candidate (primaries) or a party's candidates, and its
// typed percentage.
struct TPredictionEntry {
  std::vector<TLeader*> candidates;
  double percent = 0;
};
// Replaces the votes of every leaf under the region with the typed figures
// of the region's grand total, spread as above; aggregates keep their old
// figures until the seats are recomputed. Nothing changes when the poll has
// no entry for the region.
void commitPrediction(TPollData& poll, const TPoliticalUnit* region, const std::vector<TPredictionEntry>& entries,
                      double undecidedPercent);

// Recomputes the seats of the regions without sub-regions under the region
// from their votes (a held contest keeps its seats); the aggregates are
// summed afterwards by the caller.
void allocatePredictionLeaves(TPollData& poll, const TPoliticalUnit* region);
