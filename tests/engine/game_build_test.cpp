// A game built from a scenario folder: the model matches what the files say.
#include <gtest/gtest.h>
#include "support/test_support.h"

#include <algorithm>
#include <map>

#include "data/elections/election_event.h"
#include "data/candidates/leader.h"
#include "data/world/money_scale.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/relations.h"
#include "data/elections/seats.h"
#include "data/candidates/vice_leader.h"
#include "engine/game_xml.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/xml_node.h"
#include "staged_scenario.h"

namespace {

// What the files of a scenario say, counted straight from the XML.
struct FileFacts {
  // Region ids in the order the XML lists them; the game's region r must carry regionIds[r] and
  // the region number r.
  std::vector<std::string> regionIds;
  // Each region's population is read as an integer and summed here; the nation's population must
  // equal this total.
  double population = 0;
  // Counts, per party id, the leaders whose status is anything but "off"; each party the game
  // holds is looked up with at(), which throws if the party counted no such leader.
  std::map<std::string, int> candidatesPerParty;
  // Counts the non-general election events per party id, taken from each event's "party" child.
  std::map<std::string, int> contestsPerParty;
  // The sum of seat/number over the GENERAL events of all regions; it is compared with the
  // regions' general contests only, not the nation's.
  int generalSeats = 0;
  // 1e9 is a sentinel later than any contest date, so the first min() takes the real date; with no
  // party contest it stays 1e9.
  TDateTime firstContest = 1e9;
};

// Reads the files without the engine: one pass over the regions for ids, population and events,
// then one over the parties for their leaders.
FileFacts factsOf(const TScenarioData& data) {
  FileFacts f;
  // The regions sit under a "political_units" child of the first child of the political-units
  // document.
  const TXmlNode* regions = childAt(data.getPoliticalUnits()->getChild(0), "political_units");
  for (int i = 0; i < regions->getChildCount(); ++i) {
    const TXmlNode* r = regions->getChild(i);
    f.regionIds.push_back(idOf(r));
    f.population += intAt(r, "population");
    const TXmlNode* events = childAt(r, "election_events");
    for (int k = 0; k < events->getChildCount(); ++k) {
      const TXmlNode* e = events->getChild(k);
      // Only the type "GENERAL" counts as the general election; any other type is a party contest.
      if (textAt(e, "type") == "GENERAL") {
        f.generalSeats += intAt(e, "seat/number");
      } else {
        ++f.contestsPerParty[idOf(childAt(e, "party"))];
        f.firstContest = std::min(f.firstContest, dateAt(e, "date"));
      }
    }
  }
  // Parties come straight from the parties document, one child per party, each with a "leaders"
  // list.
  const TXmlNode* parties = data.getParties();
  for (int i = 0; i < parties->getChildCount(); ++i) {
    const TXmlNode* leaders = childAt(parties->getChild(i), "leaders");
    for (int k = 0; k < leaders->getChildCount(); ++k)
      if (textAt(leaders->getChild(k), "status") != "off") ++f.candidatesPerParty[idOf(parties->getChild(i))];
  }
  return f;
}

// Counts a party's unheld, non-general contests over the regions alone; the nation's own contests
// are not visited.
int primaryContestsOf(const TGameXml& game, const TParty* party) {
  int n = 0;
  for (const TPoliticalUnit* region : game.regions)
    for (const auto& contest : region->electionEvents)
      if (contest->party == party && !contest->held && contest->electionType != TElectionEvent::kGeneral) ++n;
  return n;
}

// Compares a built game with the file facts; with primaries false every party must have zero open
// primary contests, whatever the files list.
void expectMatchesFiles(TGameXml& game, const FileFacts& f, bool primaries) {
  // Asserted so the loop below never indexes past regionIds.
  ASSERT_EQ(game.getNumRegions(), static_cast<int>(f.regionIds.size()));
  for (int r = 0; r < game.getNumRegions(); ++r) {
    EXPECT_EQ(game.getRegion(r)->id, f.regionIds[r]);
    EXPECT_EQ(game.getRegion(r)->regionNumber, r);
  }
  // The nation sits one past the last region: getRegion(count) returns it, and it carries that
  // count as its region number.
  EXPECT_EQ(game.getRegion(game.getNumRegions()), game.nation.get());
  EXPECT_EQ(game.nation->regionNumber, game.getNumRegions());
  EXPECT_DOUBLE_EQ(game.nation->description->population, f.population);

  // Every region's electorate holds its eligible voters: all blocks of all
  // candidates add up to E whatever the shares (they sum to 100 per region).
  for (const TPoliticalUnit* region : game.regions) {
    double votes = 0;
    for (const auto& block : region->people->Persons()) votes += block->votes;
    EXPECT_GT(region->people->voterTotal, 0) << region->id;
    // The tolerance is relative, 1e-6 of the eligible voters, so summing many blocks may drift
    // slightly without failing.
    EXPECT_NEAR(votes, region->description->eligible_voters, 1e-6 * region->description->eligible_voters) << region->id;
    EXPECT_EQ(region->people->eligibleVoters, region->description->eligible_voters);
    // Every region is expected to carry 22 issues, whatever the scenario.
    EXPECT_EQ(region->issues->GetIssueCount(), 22);
  }

  // Each leader still in play becomes exactly one player, so the player count must equal the sum
  // of the parties' leader counts.
  int inPlay = 0;
  for (const auto& party : game.parties->parties) {
    EXPECT_EQ(party->GetLeaderCount(), f.candidatesPerParty.at(party->id)) << party->id;
    inPlay += party->GetLeaderCount();
    EXPECT_EQ(primaryContestsOf(game, party.get()), primaries ? f.contestsPerParty.at(party->id) : 0) << party->id;
  }
  EXPECT_EQ(game.getNumPlayers(), inPlay);
  for (int p = 0; p < game.getNumPlayers(); ++p) EXPECT_EQ(game.getPlayer(p)->playerIndex, p);

  // A null party selects the general election contest.
  const TElectionEvent* general = game.nation->GetElectionEventForParty(nullptr);
  ASSERT_NE(general, nullptr);
  int seats = 0;
  for (const TPoliticalUnit* region : game.regions)
    seats += region->GetElectionEventForParty(nullptr)->seats->totalSeats;
  EXPECT_EQ(seats, f.generalSeats);

  if (primaries) {
    // The same 1e9 sentinel as firstContest, so both sides agree when neither finds a contest.
    TDateTime first = 1e9;
    for (const TPoliticalUnit* region : game.regions)
      for (const auto& contest : region->electionEvents)
        if (contest->electionType != TElectionEvent::kGeneral && !contest->held) first = std::min(first, contest->date);
    EXPECT_EQ(first, f.firstContest);
  }
  EXPECT_TRUE(game.constructed);
  EXPECT_EQ(game.today, game.startDate);
}

}  // namespace

class GameBuild : public ::testing::TestWithParam<std::string> {};

TEST_P(GameBuild, WithAndWithoutPrimariesTheModelMatchesTheFiles) {
  // Staged once per scenario; each pass below loads its own copy of the data.
  TStagedScenario staged(GetParam());
  for (const bool primaries : {true, false}) {
    SCOPED_TRACE(primaries ? "primaries" : "general election");
    // A fresh load per pass, so the primaries setting is written into data that no earlier pass
    // has touched.
    auto data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    // Seeded with 7 for the whole build of this pass; the scope ends with the iteration.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
    TGameXml game(data.get(), false);
    expectMatchesFiles(game, factsOf(*data), primaries);
    EXPECT_EQ(game.primaries_on, primaries);
    // The game starts at the general election's start exactly when primaries are off.
    EXPECT_EQ(game.startDate == game.generalElectionStart, !primaries);
    if (!primaries) {
      // Without primaries the build sets the intra-party coefficient to 2.0.
      EXPECT_EQ(game.intra_party_coefficient, 2.0);
      // Each candidate took his own running mate out of the party's list.
      for (const auto& player : game.players) EXPECT_NE(player->viceLeader, nullptr);
    }
    // The global money scale must match the coefficient the game was built with.
    EXPECT_EQ(GetMoneyScale(), game.money_coefficient);
    kzt_test::TakeReports();
  }
}

// Each instance is named after the last component of its scenario path.
INSTANTIATE_TEST_SUITE_P(Scenarios, GameBuild,
                         ::testing::Values(MiniScenario(), BundledScenario("vantmark"), BundledScenario("ostria")),
                         [](const auto& info) { return std::filesystem::path(info.param).filename().string(); });

// Builds the same scenario twice with seed 99 and records every player's relation level toward
// every player, in player order; the two records must be identical.
TEST(GameBuild, SameSeedSameGame) {
  TStagedScenario staged(MiniScenario());
  // One record per run, each filled with one entry per ordered pair of players.
  std::vector<int> levels[2];
  for (auto& run : levels) {
    auto data = staged.Load();
    TScopedRandom seeded(std::make_unique<TSeededRandom>(99));
    TGameXml game(data.get(), false);
    for (const auto& p : game.players)
      for (const auto& q : game.players) run.push_back(p->leader->relations->GetRelationLevel(q->playerIndex));
  }
  EXPECT_EQ(levels[0], levels[1]);
}

// This fixture is written without primaries: the game starts at the general election, plays a day
// per turn, and gives each player the running mate whose id his leader selected.
TEST(GameBuild, TheGeneralElectionVariantIsReadAsWritten) {
  TStagedScenario staged(kzt_test::FixturePath("engine/mini_general"));
  auto data = staged.Load();
  TGameXml game(data.get(), false);
  EXPECT_FALSE(game.primaries_on);
  EXPECT_EQ(game.startDate, game.generalElectionStart);
  EXPECT_EQ(game.daysPerTurn, 1);
  for (const auto& player : game.players) {
    ASSERT_NE(player->viceLeader, nullptr);
    EXPECT_EQ(player->viceLeader->id, player->leader->selectedViceLeaderId);
  }
  kzt_test::TakeReports();
}

// Headlines and messages name a candidate or running mate by his last name
// (a candidate who withdraws joins his party's running mates), and the
// chamber's call puts " party" after a party's name: in a bundled scenario
// no two people share a full or a last name, and no party's name already
// ends in "party".
class BundledNames : public ::testing::TestWithParam<std::string> {};

TEST_P(BundledNames, PeopleAreToldApartByTheirNamesAndPartiesReadRightInTheCall) {
  TStagedScenario staged(BundledScenario(GetParam()));
  auto data = staged.Load();
  // Primaries are switched on before the build, so the game is made in that mode.
  TStagedScenario::SetSetting(*data, "primaries_on", "1");
  TGameXml game(data.get(), false);
  std::map<std::string, std::string> fullNames, lastNames;
  // A repeated name makes emplace fail; the message then shows both ids, the earlier one looked up
  // under the same key.
  auto meet = [&](const std::string& id, const std::string& first, const std::string& last) {
    EXPECT_TRUE(fullNames.emplace(first + " " + last, id).second)
        << id << " and " << fullNames[first + " " + last] << " are both " << first << " " << last;
    EXPECT_TRUE(lastNames.emplace(last, id).second) << id << " and " << lastNames[last] << " are both " << last;
  };
  int people = 0;
  for (const auto& party : game.parties->parties) {
    const std::string lower = LowerCase(party->name);
    // The size guard keeps substr from running before the start of a name shorter than five
    // letters.
    EXPECT_FALSE(lower.size() >= 5 && lower.substr(lower.size() - 5) == "party") << party->name;
    for (int i = 0; i < party->GetLeaderCount(); ++i, ++people)
      meet(party->GetLeader(i)->id, party->GetLeader(i)->firstName, party->GetLeader(i)->lastName);
    for (int i = 0; i < party->GetViceLeaderCount(); ++i, ++people)
      meet(party->GetViceLeader(i)->id, party->GetViceLeader(i)->firstName, party->GetViceLeader(i)->lastName);
  }
  // At least 14 people must be met, so the uniqueness checks cover a real cast.
  EXPECT_GE(people, 14);
  kzt_test::TakeReports();
}

// Each instance is named after its bundled scenario.
INSTANTIATE_TEST_SUITE_P(Scenarios, BundledNames, ::testing::Values("vantmark", "ostria"),
                         [](const auto& info) { return info.param; });
