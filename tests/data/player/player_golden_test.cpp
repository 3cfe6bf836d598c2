#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "data/ads/ad_box.h"
#include "data/campaign/crusaders_box.h"
#include "data/candidates/electoral_strategy.h"
#include "data/ads/endorser_offer_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/activities/policy_speeches_box.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/region_info.h"
#include "data/activities/research.h"
#include "data/saved_state_golden.h"
#include "data/campaign/spies_box.h"
#include "data/activities/theme.h"
#include "player_world.h"
#include "shared/saved_state.h"

namespace {

using golden::ExpectSameLines;
using golden::Framed;
using golden::Repeat;

using golden::Block;

// An upgrade of one level: level count, level, level value, progress,
// threshold, progress per step, active, reserved 0, continue after level,
// reserved 1; no level names; the threshold; the level value 0.
std::string oneLevelUpgrade(int threshold, int progress, int active) {
  return "1\n0\n0\n" + std::to_string(progress) + "\n" + std::to_string(threshold) + "\n1\n" +
         std::to_string(active) + "\n0\n1\n1\n" + "0\n" + "1\n" + std::to_string(threshold) + "\n" + "1\n0\n";
}

// A region record: the campaign command upgrade (four levels, named), the
// three empty box slots, one box: its foot soldiers, recruiting, morale,
// automatic fundraising.
std::string regionRecord(const std::string& footSoldiers, int commandLevel) {
  return "4\n" + std::to_string(commandLevel) + "\n" + std::to_string(commandLevel) + "\n0\n3\n1\n0\n0\n1\n1\n" +
         "5\nNone\nOutpost\nWar-room\nComm Center\nHeadquarters\n" + "4\n3\n3\n3\n3\n" + "4\n0\n1\n2\n3\n" +
         "0\n0\n0\n" + "1\n" + footSoldiers + oneLevelUpgrade(5, 0, 0) + "0\n0\n";
}

// A 150-row table of width 1, every row 0 but the first.
std::string table(int first) { return "150\n1\n" + std::to_string(first) + "\n" + Repeat("1\n0", 149); }

// Ann (blue) in a game of three regions: records for regions 0..2 and the
// nation (slot 3), no running mate, no interviewer. The pieces that the full
// and the per-turn lines share are written once.
struct AnnLines {
  // general strategy: one entry (priority, region, targeted); primary strategy: none
  std::string strategies = "1\n5\nsouth\n1\n" "0\n";
  // headquarters: morale, CP total, CP spent, reserved 0 and 0, the fixed 3, two texts;
  // its crusaders: one (days left, base power, energy, mode, name, reserved -1, cost,
  // status, region, visits); hiring (under way), region count, hiring days, pending
  // name, base power, days; region table, targeting table, second targeting table;
  // region count; targeting slots; base CP; targeting CP
  std::string hq = "1\n20\n5\n0\n0\n3\n\n\n" "1\n7\n3\n10\n1\nMr. Man\n-1\n200\n0\n2\n" +
                   Block({0, 0, 4}, 0, 0, 0, 0) + oneLevelUpgrade(10, 4, 1) + "3\n10\nMs. Pending\n2\n6\n" +
                   table(0) + table(1) + table(0) + "3\n" + "150\n" + Repeat("1", 3) + Repeat("0", 147) + "2\n" +
                   "0\n";
  // research: one breakthrough (scandal, being researched, progress, paused, subject,
  // target, in use, used where, damage); focus table, reserved 0 and 0, researched
  // player, progress table, rate
  std::string research = "1\n1\n1\n12\n0\n2\n1\n0\n-1\n0\n" + Block(22, 0, 0, 0, 0, 0) + "0\n0\n-1\n" +
                         Block(22, 1, 0, 100, 0, 1) + "1\n";
  // theme: level power, slot issue, slot target, is theme, issue power, issue points, issue level
  std::string theme = Block({0, 1, 2}, 0, 0, 0, 0) + Block({6, -1, -1}, 0, 0, 0, 0) + Block(3, 0, 0, 0, 0, 0) +
                      Block({0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, 0) +
                      Block(22, 0, 0, 0, 0, 0) + Block(22, 0, 0, 18, 1, 1) + Block(22, 0, 0, 0, 0, 0);
  // policy speeches: counters, availability, insight in use
  std::string speeches = Block(22, 14, 0, 0, 0, 0) + Block(22, 1, 0, 0, 0, 0) + "0\n";
  // the 151 region slots: regions 0..2 and the nation, the rest empty. Region 0 has one
  // foot soldier (strength, task, focus, target, daily cost, last task, days left).
  std::string regionSlots = regionRecord("1\n3\n0\n5\n0\n100\n-1\n20\n", 1) + regionRecord("0\n", 0) +
                            regionRecord("0\n", 0) + regionRecord("0\n", 0) + Repeat("NULL", 147);
  // ad box: no ads, cell count, regional factor and divisor, regionalism, no table,
  // empty log; spin directions; endorser offers: offers left, offers made, CP offered,
  // score; spies: one (target, successes, upkeep, infiltrated, chance), cost unit
  std::string campaign = "0\n4\n5\n1000\n0\n-1\n0\n" + Block(3, 0, 0, 0, 0, 0) + "4\n" +
                         Block({1, 0, 0, 0}, 0, 0, 0, 0) + Block(4, 0, 0, 0, 0, 0) +
                         Block({30, 0, 0, 10}, 0, 0, 0, 0) + "1\n1\n0\n2000\n0\n25\n40\n";
  std::string whereabouts = "Mr ann is in north\n" + Repeat("", 31);
  std::string turnSummary = "2\nDay 1\n\n";
  // ad credits, spare 7, spare texts, messages
  std::string texts = "1\nspot\n" "0\n" "0\n" "1\nWelcome\n";

  std::string Full() const {
    return std::string(
               // candidate, no running mate
               "ann\nNULL\n"
               // picture sizes
               "17\n25\n75\n87\n32\n32\n101\n101\n17\n25\n"
               // one goal: key, value
               "1\nseats\n270\n"
               // interview offered, accepted, out of race; no interviewer; chance
               "1\n0\n0\nNULL\n40\n"
               // general poll and primary poll, neither taken yet: current, previous, age
               "NULL\nNULL\n0\n" "NULL\nNULL\n2\n") +
           strategies +
           // strategy kinds, spare 1, player number, control, spare 2, network human; colour word
           "2\n1\n10\n0\n0\n0\n0\n" "light-blue\n" +
           hq + research + theme + speeches + "151\n" + regionSlots + campaign + "32\n" + whereabouts +
           turnSummary +
           // private polls ordered, buy poll, running, taken, spare 3 and 4, big mo, out of
           // money, incumbent party, spare 5 and 6
           "1\n0\n1\n0\n0\n0\n0\n0\n0\n0\n0\n" + texts +
           // take-over pending, running mate chosen, funds raised in all and this turn
           "0\n1\n" "1500\n200\n";
  }

  // Per turn: no candidate, picture sizes, goals, polls, control, colour or funds;
  // the interviewer by name; no counts before the region slots and whereabouts.
  std::string Turn() const {
    return std::string(
               // no running mate; interview offered, accepted, out of race; no interviewer; chance
               "NULL\n" "1\n0\n0\n" "NULL\n" "40\n") +
           strategies +
           // strategy kinds, spare 1, player number
           "2\n1\n10\n0\n" + hq + research + theme + speeches + regionSlots + campaign + whereabouts +
           turnSummary +
           // private polls ordered, buy poll, running, taken, big mo, out of money, spare 5 and 6
           "1\n0\n1\n0\n0\n0\n0\n0\n" + texts +
           // take-over pending, running mate chosen
           "0\n1\n";
  }
};

class PlayerGolden : public ::testing::Test, public player_test::PlayerWorld {};

TEST_F(PlayerGolden, AHandWrittenCandidateInPlayReadsAndWritesBackLineForLine) {
  // Ann waits in her party, as after the parties of a saved game are read.
  addPlayer(blue, "ann");
  TStringList partyLines;
  parties.Save(partyLines);
  TParties loaded(&game, 101, 101);
  loaded.Load(partyLines, 0);

  const AnnLines golden;
  const std::string text = golden.Full();
  const TStringList lines = Framed(text);
  auto ann = TPlayer::TPlayerForLoading(&game);
  ASSERT_EQ(ann->Load(lines, 1, &loaded, nation.get()), lines.Count() - 1);

  ASSERT_NE(ann->leader, nullptr);
  EXPECT_EQ(ann->leader->id, "ann");
  EXPECT_EQ(ann->leader->player, ann.get());
  EXPECT_EQ(ann->viceLeader, nullptr);
  EXPECT_EQ(ann->GetGoal(0).value, "270");
  EXPECT_TRUE(ann->interviewOffered);
  EXPECT_EQ(ann->interviewChance, 40);
  EXPECT_EQ(ann->primaryPoll->pollAge, 2);
  EXPECT_EQ(ann->generalStrategy->GetRegion(0), nation->GetChild(1));
  EXPECT_EQ(ann->colourWord, "light-blue");
  EXPECT_EQ(ann->hq->cpTotal, 20);
  EXPECT_EQ(ann->hq->crusaders->GetCount(), 1);
  EXPECT_EQ(ann->hq->crusaders->pendingName, "Ms. Pending");
  EXPECT_EQ(ann->research->GetCount(), 1);
  EXPECT_EQ(ann->research->GetSubject(0), 2);
  EXPECT_EQ(ann->research->GetTarget(0), 1);
  EXPECT_EQ(ann->theme->GetSlotIssue(0), 6);
  EXPECT_TRUE(ann->theme->IsThemeIssue(6));
  EXPECT_EQ(ann->policySpeeches->speechCounters.getValue(21), 14);
  ASSERT_NE(ann->regionInfos[3], nullptr);
  EXPECT_EQ(ann->regionInfos[4], nullptr);
  EXPECT_EQ(ann->regionInfos[0]->GetFootSoldiersBox()->GetCount(), 1);
  EXPECT_EQ(ann->endorserOffers->GetScore(3), 10);
  EXPECT_EQ(ann->spies->GetCount(), 1);
  EXPECT_EQ(ann->whereabouts[0], "Mr ann is in north");
  EXPECT_EQ(ann->turnSummary.Count(), 2);
  EXPECT_EQ(ann->CountAdCredits("spot"), 1);
  EXPECT_TRUE(ann->viceLeaderChosen);
  EXPECT_EQ(ann->fundsRaisedTotal, 1500);
  EXPECT_EQ(ann->fundsRaisedTurn, 200);

  TStringList written;
  ann->Save(written);
  ExpectSameLines(written, text);

  written.Clear();
  ann->SaveTurnData(written);
  ExpectSameLines(written, golden.Turn());

  // Turn lines read into a candidate in play replace what they carry and
  // leave the rest (the funds tallies) alone.
  std::string turn = golden.Turn();
  turn.replace(turn.find("Mr ann is in north"), 18, "Mr ann is in south");
  const TStringList turnLines = Framed(turn);
  ann->fundsRaisedTurn = 300;
  ASSERT_EQ(ann->LoadTurnData(&game, turnLines, 1), turnLines.Count() - 1);
  EXPECT_EQ(ann->whereabouts[0], "Mr ann is in south");
  EXPECT_EQ(ann->fundsRaisedTurn, 300);
  written.Clear();
  ann->SaveTurnData(written);
  ExpectSameLines(written, turn);
}

}  // namespace
