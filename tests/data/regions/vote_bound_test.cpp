// What a contest's shares may count of the voters its region gives.
#include <gtest/gtest.h>

#include <string>

#include "data/regions/people.h"
#include "data/regions/percentages.h"

namespace {

// A leaf of 1,000 voters: its contest counts each voter in one list at
// most (committed, leaning and undecided apart, or a total of committed and
// leaning beside undecided), one vote more for a tie drawn on election day
// and a millionth of them for rounding: 1,001.001.
TEST(VoteBound, EachCountOfTheVotersAddsUpToTheRegionsVotersAndNoMore) {
  const TVoterReach leaf{1000, 1};
  ASSERT_DOUBLE_EQ(leaf.MostCounted(), 1001.001);
  struct Case {
    const char* what;
    double total, undecided, leaning, committed, grandTotal;
    bool refused;
  };
  // Each with the grand total its lists make, as play sums it.
  const Case cases[] = {
      {"every voter committed and a tie's vote", 0, 0, 0, 1001, 1001, false},
      {"every voter committed and two votes", 0, 0, 0, 1002, 1002, true},
      {"committed and undecided within them", 0, 1, 0, 1000, 1001, false},
      {"committed and undecided past them", 0, 2, 0, 1000, 1002, true},
      {"leaning and undecided past them", 0, 2, 1000, 0, 1002, true},
      {"a total and undecided within them", 1000, 1, 0, 0, 1001, false},
      {"a total and undecided past them", 1000, 2, 0, 0, 1002, true},
      // The total sums committed and leaning: counted once.
      {"a total beside the lists it sums", 600, 400, 300, 300, 1000, false},
      {"the grand total past them", 0, 0, 0, 0, 1002, true},
      // Shares are votes over the grand total: no candidate's pass it.
      {"a candidate's votes as the grand total", 0, 0, 0, 500, 500, false},
      {"a candidate's votes past the grand total", 0, 0, 0, 500, 499, true},
      {"a candidate's votes and a grand total of 0", 0, 1, 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPercentages shares;
    const std::pair<TNumberList<double>*, double> lists[] = {{&shares.totalVotes, c.total},
                                                             {&shares.undecidedVotes, c.undecided},
                                                             {&shares.leaningVotes, c.leaning},
                                                             {&shares.committedVotes, c.committed}};
    for (const auto& [list, votes] : lists) list->Add(votes, nullptr);
    shares.grandTotal = c.grandTotal;
    EXPECT_EQ(!shares.CountFault(leaf).empty(), c.refused) << shares.CountFault(leaf);
  }
  TPercentages past;
  past.committedVotes.Add(1000, nullptr);
  past.undecidedVotes.Add(2, nullptr);
  past.grandTotal = 1002;
  EXPECT_EQ(past.CountFault(leaf),
            "the shares count 1002 votes, past what the region's 1 leaf gives: 1000 voters and a drawn tie's vote a "
            "leaf");
}

}  // namespace
