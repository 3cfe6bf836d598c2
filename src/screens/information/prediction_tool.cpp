/*
 * Implements the prediction tool's rules: key filtering and reading for the percentage boxes, the
 * 100% test for Commit, and spreading the typed figures over sub-regions. commitPrediction builds
 * the new leaf votes in a working copy, reading proportions from the untouched poll, and copies
 * the result back at the end; allocatePredictionLeaves recomputes the leaf seats afterwards.
 */
#include "screens/information/prediction_tool.h"

#include <cmath>

#include "data/news_polls/poll_data.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"
#include "platform/rtl/sysutils.h"
#include "shared/chance.h"

bool acceptPredictionKey(const std::string& text, char key) {
  // Key 127 is delete; backspace and tab also pass so that the box can still be edited and left.
  if (key == '\b' || key == 127 || key == '\t') return true;
  if (key >= '0' && key <= '9') return true;
  return key == '.' && text.find('.') == std::string::npos;
}

double readPredictionBox(const std::string& text) {
  if (text.empty()) return 0;
  double value = 0;
  // Text that is not a number, or is infinite, reads 0; "12.34" reads 12.3.
  if (!TryStrToFloat(useLocaleDecimalSeparator(text), value) || !std::isfinite(value)) return 0;
  return roundTo(value, 1);
}

bool predictionCommitShown(const std::vector<double>& values, double undecided) {
  double sum = undecided;
  for (double value : values) sum += value;
  // The sum is rounded first, so 99.96 counts as 100.
  return roundTo(sum, 1) == 100.0;
}

namespace {

void spreadCategory(const TPollData& original, TPollData& working, const TPoliticalUnit* region, TLeader* candidate,
                    double votes, int readCategory, int addCategory) {
  // Only leaves receive votes; aggregate regions just pass the votes down.
  if (region->GetChildCount() == 0) {
    if (TPercentages* shares = working.OwnRegionPercentages(region)) shares->AddVotes(candidate, addCategory, votes);
    return;
  }
  const TPercentages* here = original.GetRegionPercentages(region);
  const double c = here ? here->GetVotes(candidate, readCategory) : 0;
  const double total = here ? here->grandTotal : 0;
  const int children = region->GetChildCount();
  for (int i = 0; i < children; ++i) {
    const TPoliticalUnit* child = region->GetChild(i);
    const TPercentages* there = original.GetRegionPercentages(child);
    // For example, if a candidate has 300 of 1000 votes in one child, that child gets 30%.
    double share = 1.0 / children;
    if (c != 0)
      share = (there ? there->GetVotes(candidate, readCategory) : 0) / c;
    else if (total != 0)
      share = (there ? there->grandTotal : 0) / total;
    spreadCategory(original, working, child, candidate, votes * share, readCategory, addCategory);
  }
}

}  // namespace

void spreadPredictionVotes(const TPollData& original, TPollData& working, const TPoliticalUnit* region,
                           TLeader* candidate, double decided, double undecided) {
  spreadCategory(original, working, region, candidate, decided, 4, 1);
  spreadCategory(original, working, region, candidate, undecided, 2, 2);
}

void clearPredictionLeaves(TPollData& poll, const TPoliticalUnit* region) {
  if (region->GetChildCount() == 0) {
    if (TPercentages* shares = poll.OwnRegionPercentages(region)) shares->Clear();
    return;
  }
  for (int i = 0; i < region->GetChildCount(); ++i) clearPredictionLeaves(poll, region->GetChild(i));
}

void commitPrediction(TPollData& poll, const TPoliticalUnit* region, const std::vector<TPredictionEntry>& entries,
                      double undecidedPercent) {
  const TPercentages* shares = poll.GetRegionPercentages(region);
  if (shares == nullptr || entries.empty()) return;
  const double total = shares->grandTotal;
  // A grand total of 10000 with 20% undecided gives 2000 votes.
  const double undecided = total * undecidedPercent * 0.01;
  TPollData working(poll.owner, poll.game);
  // Building in a copy keeps poll unchanged as the source of proportions while the leaves are
  // rewritten.
  working.CopyFrom(poll);
  clearPredictionLeaves(working, region);
  for (const TPredictionEntry& entry : entries) {
    if (entry.candidates.empty()) continue;
    const double n = static_cast<double>(entry.candidates.size());
    // For example, an entry at 40% of 10000 with 2 candidates gives 2000 votes each.
    const double decided = total * entry.percent * 0.01 / n;
    // The undecided votes are split evenly by entry, then by candidate: 2000 over 4 entries and 2
    // candidates is 250 each.
    const double open = undecided / static_cast<double>(entries.size()) / n;
    for (TLeader* candidate : entry.candidates) spreadPredictionVotes(poll, working, region, candidate, decided, open);
  }
  poll.CopyFrom(working);
}

void allocatePredictionLeaves(TPollData& poll, const TPoliticalUnit* region) {
  if (region->GetChildCount() == 0) {
    if (TSeats* seats = poll.OwnRegionSeats(region)) seats->Allocate(false, -1);
    return;
  }
  for (int i = 0; i < region->GetChildCount(); ++i) allocatePredictionLeaves(poll, region->GetChild(i));
}
