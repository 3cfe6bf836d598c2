// Shapes an author's own files take, each a few edits on a copy of Vantmark:
// an id the readers skip or default is warned of, naming the file and the
// place, and the game does what they do (skips it, or gives region 0) and
// plays; what a mode never reads is not checked in that mode; a whole number
// reads as the element's integer reading takes it (" 52" is 52, an empty
// text 0) unless that would be a value the author did not write or a 0 the
// arithmetic cannot take. Each shape is read in both modes, played a few
// turns, saved and read back.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/people.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/event_condition.h"
#include "data/world/issue.h"
#include "data/world/scenario_event.h"
#include "data/world/scenario_events.h"
#include "data/world/simple_event.h"
#include "engine/game_xml.h"
#include "engine/scenario_validator.h"
#include "game_invariants.h"
#include "played_game.h"
#include "platform/rtl/random.h"
#include "staged_scenario.h"
#include "support/test_support.h"

namespace {

struct TEdit {
  const char* file;
  std::string from;
  std::string to;
};

// What one mode's validator says of the shape: exactly these warnings, or a
// fault whose message holds `fault` (the game refuses with it too).
struct TRead {
  std::vector<std::string> warnings;
  std::string fault = {};
};

struct TShape {
  std::string name;
  std::vector<TEdit> edits;
  TRead withPrimaries;
  TRead withoutPrimaries;
  // What the game made of it, once built (primaries_on tells the mode).
  std::function<void(TGameXml&)> check;
};

TRead both(const TRead& read) { return read; }
const TRead kQuiet{};

TLeader& leader(TGameXml& game, const char* id) {
  TLeader* found = game.parties->GetLeaderByName(id);
  if (!found) throw std::runtime_error(std::string("no candidate ") + id);
  return *found;
}

TParty& party(TGameXml& game, const char* id) { return *game.parties->GetPartyByName(id); }

// The text a candidate's goal is kept as; "none" when he has no such goal.
std::string goalOf(TGameXml& game, const char* id, const std::string& key) {
  for (const auto& player : game.players)
    if (player->leader->id == id)
      for (int i = 0; i < player->GetGoalCount(); ++i)
        if (player->GetGoal(i).key == key) return player->GetGoal(i).value;
  return "none";
}

// A running mate still in his party's list, or the one a candidate took.
const TViceLeader* mate(TGameXml& game, const char* id) {
  for (const auto& p : game.parties->parties)
    if (const TViceLeader* m = p->GetViceLeaderByName(id)) return m;
  for (const auto& player : game.players)
    if (player->viceLeader && player->viceLeader->id == id) return player->viceLeader.get();
  return nullptr;
}

const std::string kBluePrimaryInAlderby =
    "<election_event><type>PRIMARY</type><party id=\"BLU\"/><date>02/03/2031</date><open_closed>OPEN</open_closed>"
    "<seat><type>PR</type><number>24</number>";
const std::string kRedPrimaryInAlderby =
    "<election_event><type>PRIMARY</type><party id=\"RED\"/><date>02/17/2031</date><open_closed>OPEN</open_closed>"
    "<seat><type>PR</type><number>24</number>";

// Bram Kettering (BLU2) in play, or off; Blue's running mates, and the same
// with an entry with no fields under each of its candidates' ids.
const std::string kBramPlays = "<status>computer</status>\n            <title>Mayor</title><firstname>Bram";
const std::string kBramIsOff = "<status>off</status>\n            <title>Mayor</title><firstname>Bram";
const std::string kBlueMates = "<viceleaders>\n         <viceleader id=\"BLUV1\">";
const std::string kBlueMatesWithStandIns =
    "<viceleaders><viceleader id=\"BLU1\"/><viceleader id=\"BLU2\"/><viceleader id=\"BLU3\"/>\n         "
    "<viceleader id=\"BLUV1\">";

std::string thousands(int n) {
  std::string ads;
  for (int i = 0; i < n; ++i) ads += "<ad id=\"TV\"><credits>1000</credits></ad>";
  return ads;
}

std::vector<TShape> shapes() {
  return {
      // --- ids the readers skip or default ---
      {"PrimariesDebatesOfAPartyNotInTheFile",
       {{"scenario.xml", "<party id=\"BLU\"><debate><date>03/14/2031</date>",
         "<party id=\"PUR\"><debate><date>someday</date>"}},
       {{"scenario.xml: debates: unknown party id \"PUR\": its debates are skipped"}},
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(party(game, "BLU").GetDebateCount(), 0);
         EXPECT_EQ(party(game, "RED").GetDebateCount(), game.primaries_on ? 1 : 0);
       }},
      {"ASimpleEventOfNoIssue",
       {{"events.xml",
         "<event id=\"i07\"><headlines><headline>Mining Crisis Deepens!</headline><headline>Mining Debate Heats "
         "Up</headline></headlines>",
         "<event id=\"i77\"><headlines/>"}},
       both({{"events.xml: simple event \"i77\": unknown issue id \"i77\": skipped"}}),
       both({{"events.xml: simple event \"i77\": unknown issue id \"i77\": skipped"}}),
       [](TGameXml& game) {
         ASSERT_EQ(game.events->GetSimpleEventCount(), 3);
         for (int i = 0; i < 3; ++i) EXPECT_NE(game.events->GetSimpleEvent(i)->issue, nullptr);
       }},
      {"AConditionOnAnEventThatDoesNotExist",
       {{"events.xml", "<event id=\"E1\"/>", "<event id=\"E9\"/>"}},
       both({{"events.xml: scripted event \"E2\": unknown event id \"E9\": it never occurs (\"event_occurred\" never "
              "holds, \"event_not_occurred\" always does)"}}),
       both({{"events.xml: scripted event \"E2\": unknown event id \"E9\": it never occurs (\"event_occurred\" never "
              "holds, \"event_not_occurred\" always does)"}}),
       [](TGameXml& game) {
         const TScenarioEvent* e2 = game.events->GetScenarioEvent(1);
         ASSERT_EQ(e2->id, "E2");
         EXPECT_EQ(e2->GetCondition(0)->subjectId, "E9");
         // "E9 has not occurred" holds.
         EXPECT_TRUE(game.checkEventConditions(e2));
       }},
      {"APartyPlatformIssueNotInIssues",
       {{"parties.xml", "<platform><issue id=\"i01\">RIGHT</issue><issue id=\"i02\">RIGHT</issue>",
         "<platform><issue id=\"i99\">RIGHT</issue><issue id=\"i02\">RIGHT</issue>"}},
       both({{"parties.xml: party \"BLU\", platform: unknown issue id \"i99\": skipped"}}),
       both({{"parties.xml: party \"BLU\", platform: unknown issue id \"i99\": skipped"}}),
       [](TGameXml& game) {
         const TParty& blue = party(game, "BLU");
         ASSERT_EQ(blue.issues.size(), 17u);
         EXPECT_EQ(blue.issues.front()->id, "i02");
       }},
      {"ARegionalUnitNamingNoRegion",
       {{"parties.xml",
         "<regional_party_political_units><political_unit id=\"-1\"/></regional_party_political_units>",
         "<regional_party_political_units><political_unit id=\"ALD\"/><political_unit id=\"NOWHERE\"/>"
         "</regional_party_political_units>"}},
       both({{"parties.xml: party \"BLU\", regional units: unknown region id \"NOWHERE\": dropped"}}),
       both({{"parties.xml: party \"BLU\", regional units: unknown region id \"NOWHERE\": dropped"}}),
       [](TGameXml& game) {
         const TParty& blue = party(game, "BLU");
         EXPECT_FALSE(blue.nationwide);
         ASSERT_EQ(blue.regionalUnits.size(), 1u);
         EXPECT_EQ(blue.regionalUnits[0]->id, "ALD");
       }},
      {"ACandidatesHomeRegionNamingNoRegion",
       {{"parties.xml", "<home_political_unit id=\"DUN\"/>", "<home_political_unit id=\"NOWHERE\"/>"}},
       both({{"parties.xml: party \"BLU\", leader \"BLU2\": unknown home region id \"NOWHERE\": starts in region 0"}}),
       both({{"parties.xml: party \"BLU\", leader \"BLU2\": unknown home region id \"NOWHERE\": starts in region 0"}}),
       [](TGameXml& game) {
         EXPECT_EQ(leader(game, "BLU2").homeRegion, 0);
         // Not the default a candidate without a home keeps.
         EXPECT_EQ(leader(game, "BLU3").homeRegion, game.nation->GetChildById("GLN")->regionNumber);
       }},
      {"ARunningMatesHomeRegionNamingNoRegion",
       {{"parties.xml", "<home_political_unit id=\"BRK\"/>", "<home_political_unit id=\"NOWHERE\"/>"}},
       both({{"parties.xml: party \"BLU\", running mate \"BLUV1\": unknown home region id \"NOWHERE\": starts in "
              "region 0"}}),
       both({{"parties.xml: party \"BLU\", running mate \"BLUV1\": unknown home region id \"NOWHERE\": starts in "
              "region 0"}}),
       [](TGameXml& game) {
         const TViceLeader* m = mate(game, "BLUV1");
         ASSERT_NE(m, nullptr);
         EXPECT_EQ(m->homeRegion, 0);
       }},
      {"AnAdCreditOfNoAdType",
       {{"parties.xml", "<ad id=\"TV\"><credits>1</credits></ad>", "<ad id=\"CINEMA\"><credits>1</credits></ad>"}},
       kQuiet,
       {{"parties.xml: party \"BLU\", ad credits: unknown ad type id \"CINEMA\": its credits are never used"}},
       [](TGameXml& game) {
         const TPlayer& ada = *leader(game, "BLU1").player;
         EXPECT_EQ(ada.CountAdCredits("CINEMA"), game.primaries_on ? 0 : 1);
         EXPECT_EQ(ada.CountAdCredits("TV"), 0);
         EXPECT_EQ(ada.CountAdCredits("RADIO"), game.primaries_on ? 0 : 2);
       }},
      // Each credit is a line of a save: at the most it keeps, and one past.
      {"AdCreditsAtTheMostASaveKeeps",
       {{"parties.xml", "<ad id=\"TV\"><credits>1</credits></ad>", thousands(9) + "<ad id=\"TV\"><credits>998</credits></ad>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(leader(game, "BLU2").player->CountAdCredits("TV"), game.primaries_on ? 0 : 9998);
       }},
      {"AdCreditsPastTheMostASaveKeeps",
       {{"parties.xml", "<ad id=\"TV\"><credits>1</credits></ad>", thousands(9) + "<ad id=\"TV\"><credits>999</credits></ad>"}},
       kQuiet,
       {{}, "parties.xml: party \"BLU\", ad credits: 10001 credits; a save keeps at most 10000"},
       {}},
      // Its seat is never read: "many" seats are no fault.
      {"AContestOfAPartyNotInTheGame",
       {{"political_units.xml", kBluePrimaryInAlderby,
         "<election_event><type>PRIMARY</type><party id=\"PUR\"/><date>02/03/2031</date><open_closed>OPEN"
         "</open_closed><seat><type>PR</type><number>many</number>"}},
       {{"political_units.xml: region \"ALD\", election event 2: unknown party id \"PUR\": skipped"}},
       kQuiet,
       [](TGameXml& game) {
         const TElectionEvent* blue =
             game.nation->GetChildById("ALD")->GetElectionEventForParty(&party(game, "BLU"));
         if (!game.primaries_on) {
           EXPECT_EQ(blue, nullptr);
           return;
         }
         // The nation's placeholder, decided from the start.
         ASSERT_NE(blue, nullptr);
         EXPECT_TRUE(blue->held);
       }},
      {"APrimaryWithoutThePrimaries",
       {{"political_units.xml", kRedPrimaryInAlderby,
         "<election_event><type>PRIMARY</type><party id=\"RED\"/><date>02/17/2031</date><open_closed>OPEN"
         "</open_closed><seat><type>PR</type><number>many</number>"}},
       {{}, "'many' is not a whole number"},
       kQuiet,
       [](TGameXml& game) {
         EXPECT_FALSE(game.primaries_on);
         EXPECT_EQ(game.nation->GetChildById("ALD")->GetElectionEventCount(), 1);
       }},
      // Shares given under another party are not read, nor checked.
      {"PercentagesOfAnotherPartysCandidate",
       {{"percentages.xml", "<leader id=\"BLU1\"><starting_percentage>16</starting_percentage><committed>21",
         "<leader id=\"RED2\"><starting_percentage>16</starting_percentage><committed>lots"}},
       {{"percentages.xml: region \"ALD\", party \"BLU\": no starting shares for candidate \"BLU1\" in the primaries: "
         "the candidate starts the region without voters",
         "percentages.xml: region \"ALD\", party \"BLU\": candidate id \"RED2\" is another party's: skipped"}},
       kQuiet,
       [](TGameXml& game) {
         // Ada Dunmere's own shares were the entry's: with the primaries she
         // starts without voters there; the general election reads the
         // party's.
         const double votes = game.nation->GetChildById("ALD")->people->GetCandidateVotes(&leader(game, "BLU1"));
         if (game.primaries_on)
           EXPECT_EQ(votes, 0);
         else
           EXPECT_GT(votes, 0);
       }},
      // A candidate left out of this game ("off") is no news: his shares are
      // neither read nor checked.
      {"PercentagesOfACandidateOff",
       {{"parties.xml",
         "<default_on>1</default_on><status>computer</status>\n            <title>Governor</title><firstname>Cora",
         "<default_on>1</default_on><status>off</status>\n            <title>Governor</title><firstname>Cora"},
        {"percentages.xml", "<leader id=\"BLU3\"><starting_percentage>36</starting_percentage><committed>32",
         "<leader id=\"BLU3\"><starting_percentage>36</starting_percentage><committed>lots"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(game.parties->GetLeaderByName("BLU3"), nullptr);
         EXPECT_EQ(game.getNumPlayers(), 6);
       }},
      // Its word is read after its id is looked up: a stance of nobody needs
      // none, and does not undo the party's stance for Ada Dunmere.
      {"AnEndorserStanceOfNoCandidate",
       {{"endorsers.xml", "<leader_stance><leader id=\"BLU1\"><initial_stance>OPEN</initial_stance></leader>",
         "<leader_stance><leader id=\"NOBODY\"/>"}},
       both({{"endorsers.xml: endorser \"N1\", leader_stance: unknown candidate id \"NOBODY\": skipped"}}),
       both({{"endorsers.xml: endorser \"N1\", leader_stance: unknown candidate id \"NOBODY\": skipped"}}),
       [](TGameXml& game) {
         EXPECT_EQ(leader(game, "BLU1").player->endorserOffers->GetScore(0), 25);
         EXPECT_EQ(leader(game, "BLU2").player->endorserOffers->GetScore(0), 25);
       }},
      // An entry with no fields under the id of a candidate who is off is his
      // stand-in: no running mate, in either mode, and nothing is missing.
      {"AStandInOfACandidateWhoIsOff",
       {{"parties.xml", kBramPlays, kBramIsOff}, {"parties.xml", kBlueMates, kBlueMatesWithStandIns}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(mate(game, "BLU2"), nullptr);
         // Ada and Cora took theirs without the primaries.
         EXPECT_EQ(party(game, "BLU").viceLeaders.size(), game.primaries_on ? 3u : 1u);
       }},
      // A stance of a candidate who is off, or of a party not in play, is not
      // read: it needs no word.
      {"AStanceOfACandidateWhoIsOff",
       {{"parties.xml", "<status>computer</status>\n            <title>Mayor</title><firstname>Hale",
         "<status>off</status>\n            <title>Mayor</title><firstname>Hale"},
        {"endorsers.xml", "<leader id=\"RED1\"><initial_stance>DECIDED</initial_stance></leader>",
         "<leader id=\"RED2\"/>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(game.parties->GetLeaderByName("RED2"), nullptr);
         // Greta Umber keeps her party's stance alone.
         EXPECT_EQ(leader(game, "RED1").player->endorserOffers->GetScore(1), 25);
       }},
      {"AStanceOfAPartyNotInPlay",
       {{"parties.xml", "<status>computer</status><leaders_selected>1</leaders_selected>",
         "<status>computer</status><leaders_selected>0</leaders_selected>"},
        {"endorsers.xml", "<party id=\"GRN\"><initial_stance>LEANING</initial_stance></party>", "<party id=\"GRN\"/>"},
        {"endorsers.xml", "<leader id=\"GRN1\"><initial_stance>OPEN</initial_stance></leader>",
         "<leader id=\"GRN1\"/>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) { EXPECT_EQ(game.parties->GetPartyByName("GRN"), nullptr); }},
      // A <selected_veep> that names no running mate is told by what it names.
      {"ASelectedVeepNamingARivalInPlay",
       {{"parties.xml", "<selected_veep>BLUV1</selected_veep>", "<selected_veep>BLU2</selected_veep>"}},
       kQuiet,
       {{},
        "parties.xml: party \"BLU\", leader \"BLU1\": <selected_veep> \"BLU2\" names a rival candidate in play, not a "
        "running mate"},
       {}},
      {"ASelectedVeepNamingAStandIn",
       {{"parties.xml", kBramPlays, kBramIsOff},
        {"parties.xml", kBlueMates, kBlueMatesWithStandIns},
        {"parties.xml", "<selected_veep>BLUV1</selected_veep>", "<selected_veep>BLU2</selected_veep>"}},
       kQuiet,
       {{},
        "parties.xml: party \"BLU\", leader \"BLU1\": <selected_veep> \"BLU2\" names a candidate's stand-in, an entry "
        "with no fields, not a running mate"},
       {}},
      // Ada Dunmere is a woman.
      {"ASelectedVeepNamingTheCandidateHerself",
       {{"parties.xml", "<selected_veep>BLUV1</selected_veep>", "<selected_veep>BLU1</selected_veep>"}},
       kQuiet,
       {{}, "parties.xml: party \"BLU\", leader \"BLU1\": <selected_veep> \"BLU1\" names the candidate herself, not a "
            "running mate"},
       {}},
      // A stray element where the game takes one of a list is named by what
      // it is, for the author to find.
      {"AStrayElementAmongTheScriptedEvents",
       {{"events.xml", "<scripted_events>", "<scripted_events><note>kept by hand</note>"}},
       both({{}, "events.xml: scripted event <note> without an id: missing element <times_can_occur>"}),
       both({{}, "events.xml: scripted event <note> without an id: missing element <times_can_occur>"}),
       {}},
      {"AStrayElementBeforeTheNation",
       {{"political_units.xml", "<political_units>\n   <political_unit id=\"VNT\">",
         "<political_units>\n   <note/><political_unit id=\"VNT\">"}},
       both({{}, "political_units.xml: nation <note> without an id: missing element <name>"}),
       both({{}, "political_units.xml: nation <note> without an id: missing element <name>"}),
       {}},
      // --- what a mode never reads ---
      {"TheCoefficientsWithoutThePrimaries",
       {{"scenario.xml", "<intra_party_coefficient>1.5<", "<intra_party_coefficient>much<"}},
       {{}, "scenario.xml, <intra_party_coefficient> in <scenario>: 'much' is not a number"},
       kQuiet,
       [](TGameXml& game) { EXPECT_EQ(game.intra_party_coefficient, 2.0); }},
      {"StartingFundsWithoutThePrimaries",
       {{"parties.xml", "<starting_funds>50000</starting_funds>", "<starting_funds>lots</starting_funds>"}},
       {{}, "parties.xml, <starting_funds> in <leader id=\"BLU1\">: 'lots' is not a whole number"},
       kQuiet,
       [](TGameXml& game) { EXPECT_FALSE(game.primaries_on); }},
      // --- whole numbers ---
      {"LeadingBlanksReadAsWritten",
       {{"parties.xml", "<age>52</age>", "<age>   52</age>"},
        {"parties.xml", "<credits>2</credits>", "<credits> 2</credits>"},
        {"scenario.xml", "<base_cp>4</base_cp>", "<base_cp> -4</base_cp>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(leader(game, "BLU1").age, 52);
         EXPECT_EQ(leader(game, "BLU1").player->CountAdCredits("RADIO"), game.primaries_on ? 0 : 2);
         EXPECT_EQ(game.base_cp, -4);
       }},
      // The author wrote no number: read as 0, and told.
      {"EmptyWholeNumbersReadAsZero",
       {{"parties.xml", "<age>52</age>", "<age></age>"},
        {"parties.xml", "<language_bonus>2</language_bonus>", "<language_bonus>   </language_bonus>"}},
       both({{"parties.xml, <age> in <leader id=\"BLU1\">: '' reads as 0",
              "parties.xml, <language_bonus> in <leader id=\"BLU1\">: '   ' reads as 0"}}),
       both({{"parties.xml, <age> in <leader id=\"BLU1\">: '' reads as 0",
              "parties.xml, <language_bonus> in <leader id=\"BLU1\">: '   ' reads as 0"}}),
       [](TGameXml& game) {
         EXPECT_EQ(leader(game, "BLU1").age, 0);
         EXPECT_EQ(leader(game, "BLU1").languageBonus, 0);
       }},
      {"ACrusaderOfNoDays",
       {{"parties.xml", "<last_for_days>14</last_for_days></crusader>", "<last_for_days/></crusader>"}},
       both({{"parties.xml, <last_for_days> in <crusader> of <leader id=\"BLU1\">: '' reads as 0"}}),
       both({{"parties.xml, <last_for_days> in <crusader> of <leader id=\"BLU1\">: '' reads as 0"}}),
       [](TGameXml& game) {
         const TLeader& ada = leader(game, "BLU1");
         ASSERT_GE(ada.GetCrusaderTemplateCount(), 2);
         EXPECT_EQ(ada.GetCrusaderTemplate(0).days, 0);
         EXPECT_EQ(ada.GetCrusaderTemplate(1).days, 21);
       }},
      // A real reads an empty text as 0 where 0 is a share it may take;
      // each mode reads its own shares.
      {"EmptyRealsReadAsZero",
       {{"percentages.xml", "<general_election><starting_percentage>49.0</starting_percentage>",
         "<general_election><starting_percentage></starting_percentage>"},
        {"percentages.xml", "<leader id=\"BLU1\"><starting_percentage>16</starting_percentage>",
         "<leader id=\"BLU1\"><starting_percentage></starting_percentage>"}},
       {{"percentages.xml, <starting_percentage> in <leader id=\"BLU1\">: '' reads as 0"}},
       {{"percentages.xml, <starting_percentage> in <general_election> of <party id=\"BLU\">: '' reads as 0"}},
       [](TGameXml& game) {
         // With the primaries Ada Dunmere's own share reads 0: she starts
         // without voters there.
         if (!game.primaries_on) return;
         const TPeople& alderby = *game.nation->GetChildById("ALD")->people;
         EXPECT_EQ(alderby.GetCandidateVotes(&leader(game, "BLU1")), 0);
         EXPECT_GT(alderby.GetCandidateVotes(&leader(game, "BLU2")), 0);
       }},
      // Blanks alone read as an empty real does, as in a whole number.
      {"BlanksForAReal",
       {{"percentages.xml", "<general_election><starting_percentage>49.0</starting_percentage>",
         "<general_election><starting_percentage> </starting_percentage>"}},
       kQuiet,
       {{"percentages.xml, <starting_percentage> in <general_election> of <party id=\"BLU\">: ' ' reads as 0"}},
       {}},
      // Each goal is kept as its text, without the blanks around it; none at
      // all is refused, the seats as every other.
      {"ASeatsGoalWithABlank",
       {{"parties.xml", "<seats>-1</seats>", "<seats> -1 </seats>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) { EXPECT_EQ(goalOf(game, "BLU1", "seats"), "-1"); }},
      {"AnEmptySeatsGoal",
       {{"parties.xml", "<seats>-1</seats>", "<seats></seats>"}},
       {{}, "parties.xml, <seats> in <goals> of <leader id=\"BLU1\">: '' is not a whole number"},
       {{}, "parties.xml, <seats> in <goals> of <leader id=\"BLU1\">: '' is not a whole number"},
       {}},
      // An indented file: each number on a line of its own.
      {"ANumberIndentedWithSpaces",
       {{"parties.xml", "<age>52</age>", "<age>\n               52\n            </age>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) { EXPECT_EQ(leader(game, "BLU1").age, 52); }},
      {"AFractionWouldReadAsZero",
       {{"parties.xml", "<established>4</established>", "<established>4.0</established>"}},
       {{}, "parties.xml, <established> in <party id=\"BLU\">: '4.0' is not a whole number"},
       {{}, "parties.xml, <established> in <party id=\"BLU\">: '4.0' is not a whole number"},
       {}},
      {"APlusSignWouldReadAsZero",
       {{"parties.xml", "<age>52</age>", "<age>+52</age>"}},
       {{}, "parties.xml, <age> in <leader id=\"BLU1\">: '+52' is not a whole number"},
       {{}, "parties.xml, <age> in <leader id=\"BLU1\">: '+52' is not a whole number"},
       {}},
      // A divisor: 0 breaks the arithmetic it enters.
      {"AnEmptyMoneyCoefficient",
       {{"scenario.xml", "<money_coefficient>1</money_coefficient>", "<money_coefficient></money_coefficient>"}},
       {{}, "scenario.xml, <money_coefficient> in <scenario>: '' reads as 0, outside 1 .. 1000"},
       {{}, "scenario.xml, <money_coefficient> in <scenario>: '' reads as 0, outside 1 .. 1000"},
       {}},
      // A goal is kept as its text and compared as written ("-1" is none).
      {"AGoalWithABlank",
       {{"parties.xml", "<percentage>-1</percentage>", "<percentage>\n   -1\n</percentage>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) { EXPECT_EQ(goalOf(game, "BLU1", "percentage"), "-1"); }},
      // --- an endorser's momentum ---
      {"AnEndorsersMomentumAtItsMost",
       {{"endorsers.xml", "<political_unit id=\"DUN\"><momentum>2</momentum>",
         "<political_unit id=\"DUN\"><momentum>90</momentum>"}},
       kQuiet,
       kQuiet,
       [](TGameXml& game) {
         EXPECT_EQ(game.endorsers->GetMomentum(1, game.nation->GetChildById("DUN")->regionNumber), 90);
       }},
      {"AnEndorsersMomentumPastItsMost",
       {{"endorsers.xml", "<political_unit id=\"DUN\"><momentum>2</momentum>",
         "<political_unit id=\"DUN\"><momentum>-91</momentum>"}},
       {{}, "endorsers.xml, <momentum> in <political_unit id=\"DUN\">: '-91' is outside -90 .. 90"},
       {{}, "endorsers.xml, <momentum> in <political_unit id=\"DUN\">: '-91' is outside -90 .. 90"},
       {}},
      // --- where the readers pick one of several values or fill one in ---
      {"AnElementWrittenTwice",
       {{"parties.xml", "<age>52</age>", "<age>52</age><age>60</age>"}},
       both({{"parties.xml, <age> in <leader id=\"BLU1\">: written 2 times; the first, '52', is read"}}),
       both({{"parties.xml, <age> in <leader id=\"BLU1\">: written 2 times; the first, '52', is read"}}),
       [](TGameXml& game) { EXPECT_EQ(leader(game, "BLU1").age, 52); }},
      {"AListWrittenTwice",
       {{"parties.xml", "<crusaders>", "<crusaders/><crusaders>"}},
       both({{"parties.xml, <crusaders> in <leader id=\"BLU1\">: written 2 times; the first is read"}}),
       both({{"parties.xml, <crusaders> in <leader id=\"BLU1\">: written 2 times; the first is read"}}),
       [](TGameXml& game) { EXPECT_EQ(leader(game, "BLU1").GetCrusaderTemplateCount(), 0); }},
      {"ACandidateMissingFromARegionsPrimariesShares",
       {{"percentages.xml",
         "<leader id=\"BLU2\"><starting_percentage>25</starting_percentage><committed>21</committed><undecided>56</"
         "undecided><leaning>23</leaning><alienated>-1</alienated></leader>",
         ""}},
       {{"percentages.xml: region \"ALD\", party \"BLU\": no starting shares for candidate \"BLU2\" in the primaries: "
         "the candidate starts the region without voters"}},
       kQuiet,
       [](TGameXml& game) {
         if (!game.primaries_on) return;
         const TPeople& alderby = *game.nation->GetChildById("ALD")->people;
         EXPECT_EQ(alderby.GetCandidateVotes(&leader(game, "BLU2")), 0);
         EXPECT_GT(alderby.GetCandidateVotes(&leader(game, "BLU1")), 0);
       }},
      {"APartyMissingFromARegionsShares",
       {{"percentages.xml", "<party id=\"GRN\">", "<party id=\"GRN-gone\">"}},
       both({{"percentages.xml: region \"ALD\": no starting shares for party \"GRN\": its candidates start the region "
              "without voters",
              "percentages.xml: region \"ALD\": unknown party id \"GRN-gone\": skipped"}}),
       both({{"percentages.xml: region \"ALD\": no starting shares for party \"GRN\": its candidates start the region "
              "without voters",
              "percentages.xml: region \"ALD\": unknown party id \"GRN-gone\": skipped"}}),
       {}},
  };
}

class ReadOnShape : public ::testing::TestWithParam<TShape> {};

void PrintTo(const TShape& shape, std::ostream* out) { *out << shape.name; }

bool saidAll(const std::vector<TScenarioFinding>& said, const std::vector<std::string>& expected, std::string& all) {
  for (const auto& w : said) all += w.text + "\n";
  if (said.size() != expected.size()) return false;
  for (std::size_t i = 0; i < said.size(); ++i)
    if (said[i].text != expected[i]) return false;
  return true;
}

}  // namespace

TEST_P(ReadOnShape, IsWarnedOrRefusedAsTheReadersReadItAndPlays) {
  const TShape& shape = GetParam();
  TStagedScenario staged(BundledScenario("vantmark"));
  for (const TEdit& edit : shape.edits) staged.Replace(edit.file, edit.from, edit.to);
  if (HasFatalFailure()) return;
  auto data = staged.Load();
  for (const bool primaries : {true, false}) {
    SCOPED_TRACE(primaries ? "primaries" : "general election");
    const TRead& expected = primaries ? shape.withPrimaries : shape.withoutPrimaries;
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    const TScenarioValidator validator(data.get(), std::nullopt, false);
    if (!expected.fault.empty()) {
      EXPECT_NE(validator.message().find(expected.fault), std::string::npos) << validator.message();
      kzt_test::ExpectTheGameRefuses(data.get(), validator.message());
      kzt_test::TakeReports();
      continue;
    }
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
    std::string said;
    EXPECT_TRUE(saidAll(validator.warnings, expected.warnings, said)) << "warned:\n" << said;
    auto game = kzt_test::ComputerGame(data.get(), primaries, 5);
    // The game keeps the validator's warnings to tell, and reports nothing.
    EXPECT_EQ(game->scenarioWarnings, expected.warnings);
    for (const auto& r : kzt_test::TakeReports()) ADD_FAILURE() << r.caption << ": " << r.text;
    if (shape.check) shape.check(*game);
    if (HasFailure()) return;
    {
      TInvariants invariants(*game);
      game->afterDay = [&](int) { invariants.Check(); };
      TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
      for (int turn = 0; turn < 3 && !HasFatalFailure(); ++turn) game->processTurn();
      game->afterDay = nullptr;
    }
    if (HasFatalFailure()) return;
    const TLineBuffer text = kzt_test::GameText(*game);
    std::unique_ptr<TGameXml> read;
    ASSERT_NO_THROW(read = kzt_test::ReadBack(text, data.get(), false));
    kzt_test::ExpectSameText(kzt_test::GameText(*read), text, "the save read back");
    for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Vantmark, ReadOnShape, ::testing::ValuesIn(shapes()),
                         [](const auto& info) { return info.param.name; });

namespace {

// Teachers (N2, issue i02) and Miners (N4, issue i04) both move Dunmoor.
void setDunmoor(const TStagedScenario& staged, int teachers, int miners, const char* minersIssue) {
  staged.Replace("endorsers.xml", "<political_unit id=\"DUN\"><momentum>2</momentum>",
                 "<political_unit id=\"DUN\"><momentum>" + std::to_string(teachers) + "</momentum>");
  staged.Replace("endorsers.xml",
                 "<political_unit id=\"CAL\"><momentum>2</momentum><footsoldiers>1</footsoldiers></political_unit>\n"
                 "         <political_unit id=\"DUN\"><momentum>2</momentum>",
                 "<political_unit id=\"CAL\"><momentum>2</momentum><footsoldiers>1</footsoldiers></political_unit>\n"
                 "         <political_unit id=\"DUN\"><momentum>" + std::to_string(miners) + "</momentum>");
  staged.Replace("endorsers.xml", "<issue id=\"i04\"><favored_position>CENTER",
                 std::string("<issue id=\"") + minersIssue + "\"><favored_position>CENTER");
}

}  // namespace

// The endorsers of a region add their momentum to one issue of the endorsed
// candidate: together within 90 each way, so that with play's own moves it
// stays within what a save keeps. Endorsers of two issues do not add up; one
// of no issue (its issue drawn each time) adds to every one.
TEST(EndorserMomentum, TheEndorsersOfARegionAddUpWithinWhatASaveKeeps) {
  struct Case {
    int teachers, miners;
    const char* minersIssue;
    const char* fault;
  } cases[] = {
      {50, 40, "i02", nullptr},
      {50, 41, "i02", "endorsers.xml: region \"DUN\": the endorsers' momentum adds up to 91 on one issue"},
      {-50, -41, "i02", "endorsers.xml: region \"DUN\": the endorsers' momentum adds up to 91 on one issue"},
      {50, -50, "i02", nullptr},
      {50, 50, "i04", nullptr},
      {50, 41, "-1", "endorsers.xml: region \"DUN\": the endorsers' momentum adds up to 91 on one issue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.teachers) + " " + std::to_string(c.miners) + " " + c.minersIssue);
    TStagedScenario staged(BundledScenario("vantmark"));
    setDunmoor(staged, c.teachers, c.miners, c.minersIssue);
    auto data = staged.Load();
    const TScenarioValidator validator(data.get(), false, false);
    if (c.fault) {
      EXPECT_EQ(validator.message().rfind(c.fault, 0), 0u) << validator.message();
      kzt_test::ExpectTheGameRefuses(data.get(), validator.message());
    } else {
      EXPECT_TRUE(validator.errors.empty()) << validator.message();
    }
  }
  kzt_test::TakeReports();
}

// Both endorse Ada Dunmere at once: her momentum on the issue in Dunmoor is
// their 90, every save reads back as it was written, and the game plays on.
TEST(EndorserMomentum, AtItsMostTheEndorsedCandidatesMomentumSavesAndPlays) {
  TStagedScenario staged(BundledScenario("vantmark"));
  setDunmoor(staged, 50, 40, "i02");
  auto data = staged.Load();
  auto game = kzt_test::ComputerGame(data.get(), false, 9);
  TPlayer& ada = *game->parties->GetLeaderByName("BLU1")->player;
  for (const int e : {1, 3}) ada.endorserOffers->SetScore(e, 1000);
  {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(9));
    game->processEndorsements();
  }
  ASSERT_EQ(game->endorsers->GetEndorsedCandidate(1), ada.playerIndex);
  ASSERT_EQ(game->endorsers->GetEndorsedCandidate(3), ada.playerIndex);
  const TIssue* issue = game->nation->GetChildById("DUN")->issues->GetIssueByName("i02");
  EXPECT_EQ(issue->GetMomentum(ada.playerIndex), 90);
  for (int turn = 0; turn < 3; ++turn) {
    const TLineBuffer text = kzt_test::GameText(*game);
    std::unique_ptr<TGameXml> read;
    ASSERT_NO_THROW(read = kzt_test::ReadBack(text, data.get(), false)) << "turn " << turn;
    kzt_test::ExpectSameText(kzt_test::GameText(*read), text, "the save read back");
    TScopedRandom seeded(std::make_unique<TSeededRandom>(9 + turn));
    game->processTurn();
  }
  kzt_test::TakeReports();
}

namespace {

const TEndorser* endorserNamed(const TGameXml& game, const std::string& name) {
  for (int i = 0; i < game.endorsers->GetCount(); ++i)
    if (game.endorsers->GetEndorser(i)->GetName() == name) return game.endorsers->GetEndorser(i);
  return nullptr;
}

}  // namespace

// Which endorsers the game keeps, and which entry of an endorser's regions
// a region takes, are decided once: the validator sums the momentum the
// reader keeps. The Teachers (from 03/01/2031, issue i02) name Dunmoor by
// the entries given; the Miners, moved to issue i02, add 50 there until
// their end date. The game starts 01/06/2031 with the primaries, 07/07/2031
// without. Each shape is read twice: as given, where the validator's
// verdict shows what it summed (more than 90 is refused), and with every
// momentum a tenth, which the game builds, to show what the reader kept.
TEST(EndorserMomentum, TheValidatorSumsWhatTheReaderKeeps) {
  struct Case {
    const char* what;
    bool primaries;
    const char* minersEnd;
    std::vector<std::pair<std::string, int>> teachers;
    // Worked by hand.
    bool minersKept;
    int teachersInDunmoor;
    bool refused;
  } cases[] = {
      {"ending the day before the game starts", false, "07/06/2031", {{"DUN", 50}}, false, 50, false},
      {"ending on the game's first day", false, "07/07/2031", {{"DUN", 50}}, true, 50, true},
      {"ending before its own start, after the game's", true, "02/28/2031", {{"DUN", 50}}, false, 50, false},
      {"ending on its own start day", true, "03/01/2031", {{"DUN", 50}}, true, 50, true},
      {"a region named twice: the later entry", false, "10/20/2031", {{"DUN", 60}, {"DUN", 30}}, true, 30, false},
      {"a region named twice, the later larger", false, "10/20/2031", {{"DUN", 30}, {"DUN", 50}}, true, 50, true},
      {"every region after the region", false, "10/20/2031", {{"DUN", 30}, {"-1", 40}}, true, 40, false},
      {"the region after every region", false, "10/20/2031", {{"-1", 60}, {"DUN", 30}}, true, 30, false},
  };
  for (const Case& c : cases)
    for (const int scale : {1, 10}) {
      SCOPED_TRACE(std::string(c.what) + (scale == 1 ? "" : ", a tenth"));
      TStagedScenario staged(BundledScenario("vantmark"));
      // The Miners first: the Teachers' entry is then the first of its text.
      staged.Replace("endorsers.xml",
                     "<political_unit id=\"CAL\"><momentum>2</momentum><footsoldiers>1</footsoldiers></political_unit>\n"
                     "         <political_unit id=\"DUN\"><momentum>2</momentum>",
                     "<political_unit id=\"CAL\"><momentum>2</momentum><footsoldiers>1</footsoldiers></political_unit>\n"
                     "         <political_unit id=\"DUN\"><momentum>" + std::to_string(50 / scale) + "</momentum>");
      staged.Replace("endorsers.xml", "<issue id=\"i04\"><favored_position>CENTER", "<issue id=\"i02\"><favored_position>CENTER");
      std::string entries;
      for (const auto& [id, momentum] : c.teachers)
        entries += "<political_unit id=\"" + id + "\"><momentum>" + std::to_string(momentum / scale) +
                   "</momentum><footsoldiers>1</footsoldiers></political_unit>";
      staged.Replace("endorsers.xml",
                     "<political_unit id=\"DUN\"><momentum>2</momentum><footsoldiers>1</footsoldiers></political_unit>",
                     entries);
      // The Miners' dates follow the Teachers' in the file.
      staged.Replace("endorsers.xml", "<name>Miners Association</name><description>The pits.</description>\n"
                                      "      <start_date>03/01/2031</start_date><end_date>10/20/2031</end_date>",
                     std::string("<name>Miners Association</name><description>The pits.</description>\n"
                                 "      <start_date>03/01/2031</start_date><end_date>") + c.minersEnd + "</end_date>");
      if (HasFatalFailure()) return;
      auto data = staged.Load();
      TStagedScenario::SetSetting(*data, "primaries_on", c.primaries ? "1" : "0");
      const TScenarioValidator validator(data.get(), std::nullopt, false);
      if (scale == 1) {
        const int sum = c.teachersInDunmoor + (c.minersKept ? 50 : 0);
        if (c.refused)
          EXPECT_EQ(validator.message().rfind("endorsers.xml: region \"DUN\": the endorsers' momentum adds up to " +
                                                  std::to_string(sum) + " on one issue",
                                              0),
                    0u)
              << validator.message();
        else
          EXPECT_TRUE(validator.errors.empty()) << validator.message();
        continue;
      }
      ASSERT_TRUE(validator.errors.empty()) << validator.message();
      auto game = kzt_test::ComputerGame(data.get(), c.primaries, 3);
      const int dunmoor = game->nation->GetChildById("DUN")->regionNumber;
      const TEndorser* teachers = endorserNamed(*game, "Teachers Union");
      ASSERT_NE(teachers, nullptr);
      EXPECT_EQ(teachers->GetMomentum(dunmoor), c.teachersInDunmoor / 10);
      const TEndorser* miners = endorserNamed(*game, "Miners Association");
      EXPECT_EQ(miners != nullptr, c.minersKept);
      if (miners) {
        EXPECT_EQ(miners->GetMomentum(dunmoor), 5);
      }
    }
  kzt_test::TakeReports();
}

// A region's contests the game reads are at most 967, so that with the
// nation's placeholders they stay within what a save keeps. One it does not
// read (a primary without the primaries, or of a party not in the game)
// does not count, for the validator as for the reader. Alderby holds a
// general election and three primaries, and these more.
TEST(ContestLimit, OnlyTheContestsTheGameReadsCount) {
  const std::string general = "<election_event><type>GENERAL</type><seat><type>FPP</type><number>12</number>";
  const std::string bluePrimary =
      "<election_event><type>PRIMARY</type><party id=\"BLU\"/><date>02/03/2031</date><open_closed>OPEN"
      "</open_closed><seat><type>PR</type><number>1</number></seat></election_event>";
  const std::string otherPrimary =
      "<election_event><type>CAUCUS</type><party id=\"PUR\"/><date>02/03/2031</date><open_closed>OPEN"
      "</open_closed><seat><type>PR</type><number>1</number></seat></election_event>";
  struct Case {
    bool primaries;
    int blue, other;
    // Worked by hand: 4 of Alderby's own with the primaries, 1 without.
    int read;
  } cases[] = {{true, 963, 2, 967}, {true, 964, 0, 968}, {false, 964, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.blue) + " and " + std::to_string(c.other) + (c.primaries ? ", primaries" : ""));
    TStagedScenario staged(BundledScenario("vantmark"));
    std::string more;
    for (int i = 0; i < c.blue; ++i) more += bluePrimary;
    for (int i = 0; i < c.other; ++i) more += otherPrimary;
    staged.Replace("political_units.xml", general + "</seat><ballot><party id=\"BLU\"/><party id=\"RED\"/><party "
                                          "id=\"GRN\"/></ballot></election_event>",
                   general + "</seat><ballot><party id=\"BLU\"/><party id=\"RED\"/><party "
                             "id=\"GRN\"/></ballot></election_event>" + more);
    if (HasFatalFailure()) return;
    auto data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", c.primaries ? "1" : "0");
    const TScenarioValidator validator(data.get(), std::nullopt, false);
    if (c.read > 967) {
      EXPECT_EQ(validator.message().rfind("political_units.xml: region \"ALD\": <election_events> holds " +
                                              std::to_string(c.read) + " contests the game reads; at most 967",
                                          0),
                0u)
          << validator.message();
      continue;
    }
    ASSERT_TRUE(validator.errors.empty()) << validator.message();
    TGameXml game(data.get(), false);
    EXPECT_EQ(game.nation->GetChildById("ALD")->GetElectionEventCount(), c.read);
  }
  kzt_test::TakeReports();
}

namespace {

// One number of Vantmark the test writes texts into, with where the
// validator says it stands and what the game (or, for a switch of the
// set-up, the set-up's reading) made of it.
struct TNumberPlace {
  const char* what;
  const char* file;
  std::string before;
  std::string after;
  const char* place;
  std::function<int(TGameXml&, TScenarioData&)> read;
};

}  // namespace

// An empty or blank number reads alike wherever it stands, in an element or
// an attribute: empty, or blanks alone, 0 with a warning (0 is within each
// range here); blanks around digits are passed over. A switch the set-up
// reads (default_on) is told as the others.
TEST(EmptyAndBlankNumbers, ReadWarnedOrRefusedAlikeInElementsAndAttributes) {
  const TNumberPlace places[] = {
      {"an element", "parties.xml", "<age>", "</age>", "parties.xml, <age> in <leader id=\"BLU1\">",
       [](TGameXml& game, TScenarioData&) { return leader(game, "BLU1").age; }},
      {"an endorser's foot-soldier chance", "endorsers.xml", "<footsoldiers chance=\"", "\">",
       "endorsers.xml, <footsoldiers> in <political_unit id=\"-1\">, attribute chance",
       [](TGameXml& game, TScenarioData&) { return game.endorsers->GetChance(0, 0); }},
      {"the random events' switch", "events.xml", "<random_events on=\"", "\">",
       "events.xml, <random_events> in <events>, attribute on",
       [](TGameXml& game, TScenarioData&) { return game.random_events ? 1 : 0; }},
      {"a party's switch of the set-up", "parties.xml", "<default_on>", "</default_on><status>computer</status>",
       "parties.xml, <default_on> in <party id=\"BLU\">",
       [](TGameXml&, TScenarioData& data) {
         return static_cast<int>(TScenarioValidator::setUpNumber(data.getParties()->getChild(0), "default_on"));
       }},
  };
  const std::string original[] = {"52", "50", "1", "1"};
  const struct {
    const char* text;
    int read;
    const char* warning;  // after the place; null: none
    const char* fault;    // after the place; null: none
  } texts[] = {
      {"", 0, ": '' reads as 0", nullptr},
      {"   ", 0, ": '   ' reads as 0", nullptr},
      {" 1", 1, nullptr, nullptr},
      {"  -0", 0, nullptr, nullptr},
      {"1 ", 1, nullptr, nullptr},
      {"   1   ", 1, nullptr, nullptr},
      {" ", 0, ": ' ' reads as 0", nullptr},
      {"1", 1, nullptr, nullptr},
  };
  for (size_t p = 0; p < std::size(places); ++p) {
    const TNumberPlace& place = places[p];
    for (const auto& t : texts) {
      SCOPED_TRACE(std::string(place.what) + ": '" + t.text + "'");
      TStagedScenario staged(BundledScenario("vantmark"));
      staged.Replace(place.file, place.before + original[p] + place.after, place.before + t.text + place.after);
      if (HasFatalFailure()) return;
      auto data = staged.Load();
      const TScenarioValidator validator(data.get(), std::nullopt, false);
      if (t.fault) {
        EXPECT_EQ(validator.message(), place.place + std::string(t.fault));
        kzt_test::ExpectTheGameRefuses(data.get(), validator.message());
        kzt_test::TakeReports();
        continue;
      }
      ASSERT_TRUE(validator.errors.empty()) << validator.message();
      std::vector<std::string> said;
      for (const auto& w : validator.warnings) said.push_back(w.text);
      const std::vector<std::string> expected =
          t.warning ? std::vector<std::string>{place.place + std::string(t.warning)} : std::vector<std::string>{};
      EXPECT_EQ(said, expected);
      TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
      TGameXml game(data.get(), false);
      EXPECT_EQ(place.read(game, *data), t.read);
      // The game keeps what the validator told, to show once it is built.
      EXPECT_EQ(game.scenarioWarnings, expected);
      for (const auto& r : kzt_test::TakeReports()) ADD_FAILURE() << r.caption << ": " << r.text;
    }
  }
}
