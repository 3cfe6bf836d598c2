#include <gtest/gtest.h>

#include <string>

#include "data/news_box.h"
#include "data/news_story.h"
#include "data/poll_data.h"
#include "data/saved_state_golden.h"
#include "regions/regions_fixture.h"
#include "shared/saved_state.h"

namespace {

using namespace regions_test;
using golden::ExpectSameLines;
using golden::Framed;
using golden::Repeat;

// A box: the line "32", the reserved values (the fifth is 9), then two stories.
const std::string kNewsBox = "32\n" + Repeat("0", 4) + "9\n" + Repeat("0", 27) +
                             "2\n"
                             // kind, subject, focus, profile, spin, reserved 1 and 2
                             "2\n1\n5\n4\n-1\n0\n5\n"
                             // headline, reserved 3 and 4, spinnable, new
                             "Scandal rocks the capital\n0\n0\n1\n0\n"
                             // a one-day story about nobody and no issue
                             "3\n-1\n-1\n6\n0\n0\n5\nElection Begins!\n0\n0\n0\n1\n";

TEST(NewsGolden, AHandWrittenBoxReadsAndWritesBackLineForLine) {
  const TStringList lines = Framed(kNewsBox);
  TNewsBox box;
  ASSERT_EQ(box.Load(lines, 1), lines.Count() - 1);
  ASSERT_EQ(box.GetCount(), 2);
  EXPECT_EQ(box.reservedValues[4], 9);
  const TNewsStory* scandal = box.GetStory(0);
  EXPECT_EQ(scandal->GetKind(), 2);
  EXPECT_EQ(scandal->GetWhoAbout(), 1);
  EXPECT_EQ(scandal->GetIssueFocus(), 5);
  EXPECT_EQ(scandal->GetProfile(), 4);
  EXPECT_EQ(scandal->GetSpin(), -1);
  EXPECT_EQ(scandal->GetHeadline(), "Scandal rocks the capital");
  EXPECT_TRUE(scandal->IsSpinnable());
  EXPECT_FALSE(scandal->IsNew());
  EXPECT_EQ(box.GetStory(1)->GetHeadline(), "Election Begins!");
  EXPECT_FALSE(box.GetStory(1)->IsSpinnable());

  TStringList written;
  box.Save(written);
  ExpectSameLines(written, kNewsBox);

  // An empty box: "32", thirty-two value lines and "0".
  written.Clear();
  TNewsBox().Save(written);
  ExpectSameLines(written, "32\n" + Repeat("0", 32) + "0\n");
}

// One poll entry's seats: region, party ("NULL" for the general election),
// rule; vote shares (total, undecided, leaning, committed, grand total); seat
// entries; too-close entries; total, allocated, left; cut-off.
std::string entry(const std::string& region, const std::string& annTotal, const std::string& seats,
                  const std::string& tooClose, const std::string& counts) {
  return region + "\nNULL\n0\n" + "2\n" + annTotal + "\nann\n20\ncy\n" + "1\n20\nann\n" + "1\n10\nann\n" +
         "2\n" + annTotal + "\nann\n20\ncy\n" + "100\n" + seats + tooClose + counts + "0\n";
}

class PollGolden : public RegionsFixture {
 protected:
  PollGolden() {
    north = addRegion(nation.get(), "north", TPoliticalUnit::kLeaf, 1000);
    addContest(north, nullptr, 3);
    addContest(nation.get(), nullptr, 3);
  }
};

TEST_F(PollGolden, AHandWrittenPollReadsBindsAndWritesBackLineForLine) {
  const std::string poll =
      // the current poll: north, then the nation last
      "2\n" + entry("north", "50", "2\n3\nann\n0\ncy\n", "0\n", "3\n3\n0\n") +
      entry("land", "50", "0\n", "2\n3\nann\n3\ncy\n", "3\n0\n3\n") +
      // the previous poll, the same layout
      "2\n" + entry("north", "30", "0\n", "0\n", "3\n0\n3\n") + entry("land", "30", "0\n", "0\n", "3\n0\n3\n") +
      // the poll's age
      "4\n";
  const TStringList lines = Framed(poll);
  TPollData data(nullptr, &game);
  ASSERT_EQ(data.Load(lines, 1, &parties), lines.Count() - 1);
  EXPECT_EQ(data.pollAge, 4);

  // Written back before the entries are bound, from the names they were read with.
  TStringList written;
  data.Save(written);
  ExpectSameLines(written, poll);

  data.RelinkRegions(nation.get(), &parties);
  EXPECT_EQ(data.GetRegionSeats(north)->electionEvent, north->GetElectionEvent(0));
  EXPECT_EQ(data.GetRegionSeats(nullptr)->electionEvent, nation->GetElectionEvent(0));
  EXPECT_DOUBLE_EQ(data.GetPercent(ann, north, kTotal, -1), 50);
  EXPECT_DOUBLE_EQ(data.GetPreviousPercent(ann, north, kTotal, -1), 30);
  EXPECT_EQ(data.GetSeats(ann, north), 3);
  EXPECT_EQ(data.GetRegionSeats(nullptr)->GetTooCloseSeats(cy), 3);
  written.Clear();
  data.Save(written);
  ExpectSameLines(written, poll);

  // Before the first poll: "NULL", "NULL" and the age.
  TPollData none(nullptr, &game);
  const TStringList empty = Framed("NULL\nNULL\n0\n");
  ASSERT_EQ(none.Load(empty, 1, &parties), empty.Count() - 1);
  EXPECT_EQ(none.GetRegionSeats(north), nullptr);
  written.Clear();
  none.Save(written);
  ExpectSameLines(written, "NULL\nNULL\n0\n");
}

}  // namespace
