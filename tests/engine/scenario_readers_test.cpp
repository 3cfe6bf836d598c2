// The scenario readers' rules, each shown on a small edit of the mini scenario.
#include <gtest/gtest.h>

#include <fstream>

#include "data/activities/activity.h"
#include "data/news_polls/debate.h"
#include "data/elections/election_event.h"
#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/relations.h"
#include "data/world/scenario_events.h"
#include "data/candidates/vice_leader.h"
#include "mini_game.h"

using ReadersTest = MiniGame;

namespace {

// Gathers the vote count of each block in the region's people whose candidate has this id, in the
// order Persons() holds them; blocks with no candidate are skipped, and a candidate with no blocks
// gives an empty vector.
std::vector<double> blocksOf(const TPoliticalUnit* region, const std::string& candidate) {
  std::vector<double> votes;
  for (const auto& block : region->people->Persons())
    if (block->candidate && block->candidate->id == candidate) votes.push_back(block->votes);
  return votes;
}

// Uses the same filter and order as blocksOf, so the category at each index belongs to the vote
// count at that index.
std::vector<int> categoriesOf(const TPoliticalUnit* region, const std::string& candidate) {
  std::vector<int> categories;
  for (const auto& block : region->people->Persons())
    if (block->candidate && block->candidate->id == candidate) categories.push_back(block->category);
  return categories;
}

}  // namespace

// With 1000 voters and a 40 % share the party has 400 votes; the expected values show alienated
// taken first as 10 % of 400 = 40, and the remaining 360 split by committed 50, undecided 30 and
// leaning 20 into 180, 108 and 72.
TEST_F(ReadersTest, GeneralElectionSharesGiveFourBlocksPerParty) {
  staged.Replace("political_units.xml", "<eligible_voters>700000</eligible_voters>",
                 "<eligible_voters>1000</eligible_voters>");
  staged.Replace("percentages.xml",
                 "<starting_percentage>50.8</starting_percentage><committed>30</committed><undecided>47</undecided>"
                 "<leaning>23</leaning><alienated>-1</alienated>",
                 "<starting_percentage>40</starting_percentage><committed>50</committed><undecided>30</undecided>"
                 "<leaning>20</leaning><alienated>10</alienated>");
  TGameXml& game = Build(false);
  const TPoliticalUnit* north = game.getRegion(0);
  // The party's votes go to its first candidate: undecided, leaning,
  // committed, alienated.
  const std::vector<double> votes = blocksOf(north, "BLU1");
  ASSERT_EQ(votes.size(), 4u);
  EXPECT_NEAR(votes[0], 108, 1e-9);
  EXPECT_NEAR(votes[1], 72, 1e-9);
  EXPECT_NEAR(votes[2], 180, 1e-9);
  EXPECT_NEAR(votes[3], 40, 1e-9);
  // The category order 2, 1, 0, 3 matches the block order undecided, leaning, committed,
  // alienated.
  EXPECT_EQ(categoriesOf(north, "BLU1"), (std::vector<int>{2, 1, 0, 3}));
  // In the general election the party's whole share lands on its first candidate, so the second
  // gets no blocks.
  EXPECT_TRUE(blocksOf(north, "BLU2").empty());
}

// In primaries each candidate's starting share is weighted against the other candidates of the
// party, and their committed, undecided and leaning figures are scaled to sum to 100.
TEST_F(ReadersTest, PrimariesSharesAreRescaledWithinTheParty) {
  staged.Replace("percentages.xml", "<primaries><starting_percentage>50.8</starting_percentage>",
                 "<primaries><starting_percentage>50</starting_percentage>");
  staged.ReplaceElement("percentages.xml", "<leader id=\"BLU1\">",
                        "<leader id=\"BLU1\"><starting_percentage>30</starting_percentage><committed>20</committed>"
                        "<undecided>20</undecided><leaning>10</leaning><alienated>0</alienated></leader>");
  staged.ReplaceElement("percentages.xml", "<leader id=\"BLU2\">",
                        "<leader id=\"BLU2\"><starting_percentage>10</starting_percentage><committed>20</committed>"
                        "<undecided>20</undecided><leaning>10</leaning><alienated>0</alienated></leader>");
  staged.ReplaceElement("percentages.xml", "<leader id=\"RED2\">",
                        "<leader id=\"RED2\"><starting_percentage>10</starting_percentage><committed>0</committed>"
                        "<undecided>0</undecided><leaning>0</leaning><alienated>0</alienated></leader>");
  TGameXml& game = Build(true);
  const TPoliticalUnit* north = game.getRegion(0);
  // Shares 30 and 10 become 75 and 25 of the party's 50 %; 20/20/10 become
  // 40/40/20 of the 700000 voters.
  const std::vector<double> votes = blocksOf(north, "BLU1");
  ASSERT_EQ(votes.size(), 4u);
  // 0.75 of the party's half of 700000 is 262500, and 40 % of that gives 105000 undecided votes;
  // the leaning block below gets 20 %, or 52500.
  EXPECT_NEAR(votes[0], 0.75 * 0.40 * 700000 * 0.5, 1e-6);
  EXPECT_NEAR(votes[1], 0.75 * 0.20 * 700000 * 0.5, 1e-6);
  EXPECT_NEAR(votes[2], 0.75 * 0.40 * 700000 * 0.5, 1e-6);
  // An alienated share of 0 still yields a block, only an empty one, so the vector keeps four
  // entries.
  EXPECT_NEAR(votes[3], 0, 1e-9);
  EXPECT_EQ(blocksOf(north, "BLU2").size(), 4u);
  // committed, undecided and leaning all 0: no voters at all.
  EXPECT_TRUE(blocksOf(north, "RED2").empty());
}

// In general-election mode the candidates take their fame level, established level, colour and
// running mate from the party rather than from their own entries.
TEST_F(ReadersTest, WithoutPrimariesFameFundsAndRunningMatesComeFromTheParty) {
  staged.Replace("parties.xml", "<established>4</established>", "<established>5</established>");
  staged.Replace("parties.xml", "<funds>600000</funds>", "<funds>100</funds>");
  // The trailing picture tag makes the match fall on the red party's grant alone, so only RED's
  // candidates see 250.
  staged.Replace("parties.xml", "<generalelection_block_grant>300000</generalelection_block_grant>\n      <picture>red",
                 "<generalelection_block_grant>250</generalelection_block_grant>\n      <picture>red");
  TGameXml& game = Build(false);
  const TLeader& blu1 = *game.getPlayerByName("BLU1")->leader;  // human, VERY LOW
  const TLeader& blu2 = *game.getPlayerByName("BLU2")->leader;  // computer, LOW
  const TLeader& red1 = *game.getPlayerByName("RED1")->leader;  // computer
  // Both blue candidates end at level 3 although their own entries say VERY LOW and LOW, so the
  // level does not come from the leader entry.
  EXPECT_EQ(blu2.wellKnownLevel, 3);
  EXPECT_EQ(blu2.wellKnownProgress, 100);
  EXPECT_EQ(blu1.wellKnownLevel, 3);
  // The human candidate starts with no money, while the computer candidate of the same party
  // starts with 800000; both are marked as raising their own funds.
  EXPECT_EQ(blu1.GetFunds(), 0);
  EXPECT_TRUE(blu1.raisesOwnFunds);
  EXPECT_EQ(blu2.GetFunds(), 800000);
  EXPECT_TRUE(blu2.raisesOwnFunds);
  // RED1's funds equal the edited block grant and it does not raise its own, which ties a computer
  // candidate's purse to the party grant here.
  EXPECT_EQ(red1.GetFunds(), 250);
  EXPECT_FALSE(red1.raisesOwnFunds);
  // The edited party value 5 shows up on the candidate unchanged.
  EXPECT_EQ(blu2.establishedLevel, 5);
  EXPECT_EQ(blu2.colourWord, "blue");
  EXPECT_EQ(blu2.relations->GetPIPs(&blu2), 25);
  const TPlayer& player = *game.getPlayerByName("BLU2");
  ASSERT_NE(player.viceLeader, nullptr);
  EXPECT_EQ(player.viceLeader->id, "BLUV2");
  EXPECT_EQ(player.viceLeader->wellKnownLevel, 4);  // HIGH stays; MEDIUM would give (5+3)/2
  EXPECT_EQ(game.getPlayerByName("BLU1")->viceLeader->wellKnownLevel, 4);
  // Once running mates are handed out in this mode, the party's vice-leader list is left empty.
  EXPECT_EQ(blu1.party->GetViceLeaderCount(), 0);
  // Ad credits are counted per medium on the player.
  EXPECT_EQ(player.CountAdCredits("RADIO"), 2);
}

// With primaries the candidates keep their own funds, PIPs and two running-mate ids, no running
// mate is picked yet, and the party keeps both its vice leaders.
TEST_F(ReadersTest, WithPrimariesCandidatesKeepTheirOwnColourFundsAndChoices) {
  TGameXml& game = Build(true);
  const TPlayer& blu1 = *game.getPlayerByName("BLU1");
  EXPECT_EQ(blu1.control, 0);
  EXPECT_EQ(blu1.leader->GetFunds(), 50000);
  EXPECT_EQ(blu1.leader->colourWord, blu1.colourWord);
  EXPECT_EQ(blu1.leader->relations->GetPIPs(blu1.leader.get()), 10);
  EXPECT_EQ(blu1.leader->GetViceLeaderIdCount(), 2);
  EXPECT_EQ(blu1.viceLeader, nullptr);
  EXPECT_EQ(blu1.leader->party->GetViceLeaderCount(), 2);
  EXPECT_EQ(blu1.leader->homeRegion, 0);
  EXPECT_EQ(game.getPlayerByName("RED1")->leader->homeRegion, 1);
  // Play opens with player 0.
  EXPECT_EQ(game.currentPlayer, game.getPlayer(0));
  // Every candidate starts with every focus slot's momentum entry, in player order.
  for (int r = 0; r <= game.getNumRegions(); ++r)
    EXPECT_EQ(game.getRegion(r)->issues->GetIssue(5)->GetMomentumCount(), game.getNumPlayers());
}

// Of the two edits only the lowercase off takes a candidate out: RED2 is missing and RED keeps one
// leader, while the leader given the capitalised Off is still among the three players.
TEST_F(ReadersTest, StatusOffLeavesACandidateOutAndOtherWordsMakeComputers) {
  staged.Replace("parties.xml", "<status>computer</status>\n            <title>Senator</title>",
                 "<status>Off</status>\n            <title>Senator</title>");
  std::string red2 = "<leader id=\"RED2\">\n            <default_on>1</default_on><status>computer</status>";
  staged.Replace("parties.xml", red2,
                 "<leader id=\"RED2\">\n            <default_on>1</default_on><status>off</status>");
  TGameXml& game = Build(true);
  EXPECT_EQ(game.getNumPlayers(), 3);
  EXPECT_EQ(game.getPlayerByName("RED2"), nullptr);
  EXPECT_EQ(game.parties->GetPartyByName("RED")->GetLeaderCount(), 1);
  ASSERT_NE(game.getPlayerByName("RED1"), nullptr);
  // A control value of 1 marks RED1 as a computer player.
  EXPECT_EQ(game.getPlayerByName("RED1")->control, 1);
}

// A remote status counts as a network human, as the human status does; computer players add
// nothing to the sum.
TEST_F(ReadersTest, NetworkStatusesMakeNetworkHumans) {
  staged.Replace("parties.xml", "<status>computer</status>\n            <title>Mayor</title>",
                 "<status>remote</status>\n            <title>Mayor</title>");
  TGameXml& game = Build(true, true);
  int networkHumans = 0;
  for (const auto& p : game.players) networkHumans += p->networkHuman;
  EXPECT_EQ(networkHumans, 2);  // the "human" and the "remote" one
}

// Renaming one crusader to match another makes a duplicate, so the shared name pool holds one
// entry fewer than the templates summed over all players.
TEST_F(ReadersTest, CrusaderNamesArePooledOnce) {
  staged.Replace("parties.xml", "<first_name>Fenn</first_name><last_name>Harrowby</last_name>",
                 "<first_name>Edda</first_name><last_name>Elmstead</last_name>");
  TGameXml& game = Build(true);
  int templates = 0;
  for (const auto& p : game.players) templates += p->leader->GetCrusaderTemplateCount();
  EXPECT_EQ(game.crusaderNames.Count(), templates - 1);
  // The duplicated name sits at index 0 of the pool.
  EXPECT_EQ(game.crusaderNames.IndexOf("Edda Elmstead"), 0);
}

// A relation read for one pair is stored on both leaders with the same level, and a pair with no
// entry stays at the neutral level.
TEST_F(ReadersTest, RelationsAreSetBothWaysAndSkipCandidatesNotInPlay) {
  TGameXml& game = Build(true);
  const TLeader& blu2 = *game.getPlayerByName("BLU2")->leader;
  const TLeader& red1 = *game.getPlayerByName("RED1")->leader;
  const int level = blu2.relations->GetRelationLevel(red1.player->playerIndex);
  EXPECT_GE(level, 88);
  EXPECT_EQ(red1.relations->GetRelationLevel(blu2.player->playerIndex), level);
  EXPECT_EQ(red1.relations->GetRelationLevel(0), TRelations::kNeutralLevel);
}

// With BLU2 switched off, the relation that named it is skipped, and RED1 keeps 50 toward every
// player still in play.
TEST_F(ReadersTest, RelationWithACandidateNotInPlayIsSkipped) {
  staged.Replace("parties.xml", "<leader id=\"BLU2\">\n            <default_on>1</default_on><status>computer</status>",
                 "<leader id=\"BLU2\">\n            <default_on>1</default_on><status>off</status>");
  TGameXml& game = Build(true);
  const TLeader& red1 = *game.getPlayerByName("RED1")->leader;
  for (int p = 0; p < game.getNumPlayers(); ++p) EXPECT_EQ(red1.relations->GetRelationLevel(p), 50);
}

// Lowercase type and language words are accepted, and activity lookups by display name ignore
// case.
TEST_F(ReadersTest, DebatesEventsAndActivities) {
  staged.Replace("scenario.xml", "<type>VICELEADER</type>", "<type>viceleader</type>");
  staged.Replace("scenario.xml", "<language>ENGLISH</language><percent_to_qualify>15",
                 "<language>french</language><percent_to_qualify>15");
  // The viceleaders anchor limits the cost edit to the vice leaders' barnstorming, leaving the
  // leader's version as it was.
  staged.Replace("activities.xml",
                 "<viceleaders>\n      <activity "
                 "id=\"barn_storming\"><name>Barnstorming</name><picture>barn_storming.bmp</picture><energy_points>10</"
                 "energy_points><command_points>1</command_points><cost>500</cost>",
                 "<viceleaders>\n      <activity "
                 "id=\"barn_storming\"><name>Barnstorming</name><picture>barn_storming.bmp</picture><energy_points>10</"
                 "energy_points><command_points>1</command_points><cost>2.5</cost>");
  staged.Replace("scenario.xml", "<money_coefficient>1</money_coefficient>",
                 "<money_coefficient>3</money_coefficient>");
  TGameXml& game = Build(true);
  EXPECT_EQ(game.leaderDebates.size(), 1u);
  EXPECT_EQ(game.viceLeaderDebates.size(), 1u);
  EXPECT_TRUE(game.hasFrenchDebate);
  EXPECT_EQ(game.parties->GetPartyByName("BLU")->GetDebateCount(), 1);
  // A cost written as 2.5 reads as 0.
  EXPECT_EQ(game.getViceLeaderActivity("barnstorming")->cost, 0);
  // The leader's cost is read while money_coefficient is 3.
  EXPECT_EQ(game.getLeaderActivity("BARNSTORMING")->cost, 3000);
  // The lookup uses the name Barnstorming, not the id barn_storming, and the activity kind is
  // still set from it.
  EXPECT_EQ(game.getLeaderActivity("Barnstorming")->kind, akBarnStorming);
  EXPECT_FALSE(game.getLeaderActivity("Barnstorming")->picture->Empty());
  EXPECT_EQ(game.events->GetSimpleEventCount(), 4);
  EXPECT_EQ(game.events->GetScenarioEventCount(), 2);
  EXPECT_EQ(game.interviewers.size(), 1u);
  EXPECT_EQ(game.getInterviewerByName("Ann Vox"), game.interviewers[0].get());
}

// Switching random events off both clears the flag and stops the simple events from being read at
// all.
TEST_F(ReadersTest, RandomEventsOffReadNoSimpleEvents) {
  staged.Replace("events.xml", "<random_events on=\"1\">", "<random_events on=\"0\">");
  TGameXml& game = Build(true);
  EXPECT_FALSE(game.random_events);
  EXPECT_EQ(game.events->GetSimpleEventCount(), 0);
}

// In general-election mode each region keeps only the contest on election day, and the party gets
// no primary debates.
TEST_F(ReadersTest, WithoutPrimariesPrimaryContestsAndPrimaryDebatesAreNotRead) {
  TGameXml& game = Build(false);
  for (const TPoliticalUnit* region : game.regions) {
    ASSERT_EQ(region->GetElectionEventCount(), 1) << region->id;
    EXPECT_EQ(region->GetElectionEvent(0)->date, game.electionDay);
  }
  EXPECT_EQ(game.parties->GetPartyByName("BLU")->GetDebateCount(), 0);
}

// North's RED contest is moved to a party that exists but runs nobody, so north has no real RED
// contest left.
TEST_F(ReadersTest, ARegionWithoutAPartysContestGetsADecidedPlaceholder) {
  staged.Replace("political_units.xml",
                 "<election_event><type>PRIMARY</type><party id=\"RED\"/><date>02/15/2009</date>",
                 "<election_event><type>PRIMARY</type><party id=\"NOBODY\"/><date>02/15/2009</date>");
  // An unknown party in a contest is a fault of the file; this one names a
  // party that exists but does not take part.
  staged.Replace("parties.xml", "<party id=\"RED\">",
                 "<party id=\"NOBODY\">\n      <leaders_selected>0</leaders_selected><leaders/><viceleaders/>\n   "
                 "</party>\n   <party id=\"RED\">");
  TGameXml& game = Build(true);
  const TParty* red = game.parties->GetPartyByName("RED");
  const TElectionEvent* north = game.getRegion(0)->GetElectionEventForParty(red);
  ASSERT_NE(north, nullptr);
  // The placeholder for a missing contest is already marked held, while region 1's real RED
  // contest is not.
  EXPECT_TRUE(north->held);
  EXPECT_FALSE(game.getRegion(1)->GetElectionEventForParty(red)->held);
  // A party with no leaders is not kept among the parties.
  EXPECT_EQ(game.parties->GetPartyByName("NOBODY"), nullptr);
}

// The nation's centres for slots 4 to 21 are the plain mean of the three regions' centres.
TEST_F(ReadersTest, NationSlotsAreTheMeanOfTheRegions) {
  TGameXml& game = Build(true);
  for (int slot = 4; slot < 22; ++slot) {
    double sum = 0;
    for (const TPoliticalUnit* r : game.regions) sum += r->issues->GetIssue(slot)->centre;
    EXPECT_DOUBLE_EQ(game.nation->issues->GetIssue(slot)->centre, sum / 3);
  }
  // Importance comes from the nation's profile of the mode.
  EXPECT_EQ(game.nation->issues->GetIssue(0)->importance, 1);  // initial_primaries_profile LOW
  // A second build in the same test reads the scenario again in general-election mode, so the
  // nation's importance follows the other profile.
  TGameXml& general = Build(false);
  EXPECT_EQ(general.nation->issues->GetIssue(0)->importance, 2);  // initial_generalelection_profile MEDIUM
}

// An endorser whose end date falls before the game is removed, and the next endorser moves into
// its index.
TEST_F(ReadersTest, EndorserEndingBeforeTheGameIsDroppedAndLeavesNoScoreBehind) {
  staged.Replace("endorsers.xml", "<start_date>-1</start_date><end_date>03/15/2009</end_date>",
                 "<start_date>-1</start_date><end_date>01/01/2009</end_date>");
  TGameXml& game = Build(true);
  ASSERT_EQ(game.endorserCount, 2);
  EXPECT_EQ(game.endorsers->GetName(0), "Farm Lobby");
  // The dropped endorser's LEANING for the blue party does not stick to the
  // endorser that took its place; the red party's stances do.
  EXPECT_EQ(game.getPlayerByName("BLU2")->endorserOffers->GetScore(0), 0);
  EXPECT_EQ(game.getPlayerByName("RED2")->endorserOffers->GetScore(0), 25);
  EXPECT_EQ(game.getPlayerByName("RED1")->endorserOffers->GetScore(0), 50);
  const TEndorser& farm = *game.endorsers->GetEndorser(0);
  EXPECT_FALSE(farm.AffectsAllRegions());
  // Farm Lobby's momentum and chance are kept per region, so it does not act on every region.
  EXPECT_EQ(farm.GetMomentum(2), 2);
  EXPECT_EQ(farm.GetChance(0), 100);
}

// An issue id that names a focus, here experience, maps to that focus's nation slot.
TEST_F(ReadersTest, EndorserIssueIsTheNationSlotOfItsId) {
  staged.Replace("endorsers.xml", "<issue id=\"i01\">", "<issue id=\"experience\">");
  TGameXml& game = Build(true);
  EXPECT_EQ(game.endorsers->GetIssue(0), 2);  // experience is focus slot 2
  EXPECT_TRUE(game.endorsers->AffectsAllRegions(0));
  // The chance is read per endorser and region.
  EXPECT_EQ(game.endorsers->GetChance(0, 1), 50);
}

TEST_F(ReadersTest, AnEmptyEndorsersFileGivesFourDefaultEndorsers) {
  // Truncates the staged file to a bare root element, so the reader finds no endorser entries.
  std::ofstream(staged.File("endorsers.xml"), std::ios::trunc) << "<endorsers/>\n";
  TGameXml& game = Build(true);
  ASSERT_EQ(game.endorserCount, 4);
  for (int e = 0; e < 4; ++e) {
    int regions = 0;
    for (int r = 0; r < game.getNumRegions(); ++r) regions += game.endorsers->GetMomentum(e, r);
    // Each default endorser either spreads a summed momentum of 1 to 6 over the regions and pays
    // no money, or pays fundraising_coefficient times money_coefficient times 2 and has no
    // momentum anywhere.
    if (game.endorsers->GetMonetaryBonus(e) == 0) {
      EXPECT_GE(regions, 1);
      EXPECT_LE(regions, 6);
    } else {
      EXPECT_EQ(game.endorsers->GetMonetaryBonus(e), game.fundraising_coefficient * game.money_coefficient * 2);
      EXPECT_EQ(regions, 0);
    }
    // Default issues stay within slots 0 to 17, and each default carries a PP effect of 5.
    EXPECT_LE(game.endorsers->GetIssue(e), 17);
    EXPECT_EQ(game.endorsers->GetPPEffect(e), 5);
  }
}

// Issue numbers are looked up by name in focus-slot order, and the match is case-sensitive.
TEST_F(ReadersTest, IssueNumbersFollowTheFocusSlots) {
  TGameXml& game = Build(true);
  EXPECT_EQ(game.getIssueNumber("Leadership"), 0);
  EXPECT_EQ(game.getIssueNumber("Experience"), 2);
  EXPECT_EQ(game.getIssueNumber("Issue Familiarity"), 3);
  EXPECT_EQ(game.getIssueNumber(game.nation->issues->GetIssue(7)->name), 7);
  // Clears earlier reports, so the next call's report is the only one taken.
  kzt_test::TakeReports();
  // A name that is not found still returns 0 but leaves one report.
  EXPECT_EQ(game.getIssueNumber("leadership"), 0);
  const auto reports = kzt_test::TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text, "issue name not found in TGameXml::getIssueNumber (leadership)");
  // An index of -1 gives the word Random instead of an issue name.
  EXPECT_EQ(game.getIssueNameOrRandom(-1), "Random");
}

// Entities a scenario file declares are read where they are used, in a
// headline as in a relation's level: both were once read as empty texts.
TEST_F(ReadersTest, EntitiesAFileDeclaresAreReadWhereTheyAreUsed) {
  staged.Replace("events.xml", "<events>", "<!DOCTYPE events [<!ENTITY port \"Harbour\">]>\n<events>");
  staged.Replace("events.xml", "<headline>Harbour Scandal", "<headline>&port; Scandal");
  // The entity close refers to good, which is declared after it in the same DOCTYPE, and still
  // expands to VERY GOOD.
  staged.Replace("relations.xml", "<relations>",
                 "<!DOCTYPE relations [<!ENTITY close \"VERY &good;\"><!ENTITY good \"GOOD\">]>\n<relations>");
  staged.Replace("relations.xml", ">VERY GOOD</relation>", ">&close;</relation>");
  TGameXml& game = Build(true);
  // The headline read back has the entity replaced by its text.
  EXPECT_EQ(game.events->GetScenarioEvent(0)->GetOutcome(0)->headline, "Harbour Scandal Rocks Capital");
  const TLeader& blu2 = *game.getPlayerByName("BLU2")->leader;
  const TLeader& red1 = *game.getPlayerByName("RED1")->leader;
  // VERY GOOD starts at 88 or more.
  EXPECT_GE(blu2.relations->GetRelationLevel(red1.player->playerIndex), 88);
}
