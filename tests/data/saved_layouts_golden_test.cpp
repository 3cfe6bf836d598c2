// Hand-written saved-state texts of the objects no larger golden holds: each
// one is read, its fields checked, and written back line for line. Every line
// of a text holds a value its neighbours do not, so two lines swapped in a
// writer or a reader show either in a field or in the text written back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/ads/ad_types.h"
#include "data/ads/endorsers.h"
#include "data/candidates/candidates_fixture.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/convention.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "data/fake_game.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/interviewer.h"
#include "data/saved_state_golden.h"
#include "data/world/economy.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "data/world/scenario_event.h"
#include "data/world/scenario_events.h"
#include "data/world/simple_event.h"
#include "platform/rtl/datetime.h"
#include "shared/saved_state.h"

namespace {

using golden::Block;
using golden::ExpectSameLines;
using golden::Framed;
using golden::Repeat;

// The running mate Dana Reyes: four region cells, no activities, one
// regional bonus still named by its region.
const std::string kRunningMate = std::string(
                                     // id
                                     "dana\n") +
                                 // region visits: cells 3, 0, 2, 0
                                 Block({3, 0, 2, 0}, 0, 0, 0, 0) +
                                 // no activities
                                 "0\n"
                                 // well known, age, language bonus, points to pick him
                                 "3\n47\n6\n2\n"
                                 // one bonus: 4 in south
                                 "1\n4\nsouth\n"
                                 // home region, first name, last name
                                 "1\nDana\nReyes\n"
                                 // roams, location, destination
                                 "1\n2\n0\n"
                                 // seven spares
                                 "21\n22\n23\n24\n25\n26\n27\n"
                                 // leadership, integrity, experience, issue familiarity, charisma,
                                 // stamina, debating, debating progress
                                 "4\n2\n5\n3\n1\n6\n7\n60\n"
                                 // city, energy, stamina this turn, sex
                                 "8\n90\n9\n1\n";

void checkRunningMate(const TViceLeader& m) {
  EXPECT_EQ(m.id, "dana");
  EXPECT_EQ(m.GetRegionVisits(0), 3);
  EXPECT_EQ(m.GetRegionVisits(2), 2);
  EXPECT_EQ(m.GetActivityCount(), 0);
  EXPECT_EQ(m.wellKnownLevel, 3);
  EXPECT_EQ(m.age, 47);
  EXPECT_EQ(m.languageBonus, 6);
  EXPECT_EQ(m.pipCost, 2);
  EXPECT_EQ(m.GetPercentageBonusCount(), 1);
  EXPECT_EQ(m.GetPercentageBonus(0).second, 4);
  EXPECT_EQ(m.homeRegion, 1);
  EXPECT_EQ(m.firstName, "Dana");
  EXPECT_EQ(m.lastName, "Reyes");
  EXPECT_EQ(m.roams, 1);
  EXPECT_EQ(m.location, 2);
  EXPECT_EQ(m.destination, 0);
  EXPECT_EQ(m.spare1, 21);
  EXPECT_EQ(m.spare7, 27);
  EXPECT_EQ(m.leadership, 4);
  EXPECT_EQ(m.integrity, 2);
  EXPECT_EQ(m.experience, 5);
  EXPECT_EQ(m.issueFamiliarity, 3);
  EXPECT_EQ(m.charisma, 1);
  EXPECT_EQ(m.stamina, 6);
  EXPECT_EQ(m.debating, 7);
  EXPECT_EQ(m.debatingProgress, 60);
  EXPECT_EQ(m.cityIndex, 8);
  EXPECT_EQ(m.energy, 90);
  EXPECT_EQ(m.turnStamina, 9);
  EXPECT_EQ(m.sex, 1);
}

// A 150-row table of one column (or none written), the first row set.
std::string table(int first, bool withColumns) {
  return std::string("150\n") + (withColumns ? "1\n" : "") + std::to_string(first) + "\n" + Repeat("0", 149);
}

// The candidate Lee Harper: four region cells, no activities, two running
// mates he may pick, one crusader, one regional bonus.
const std::string kCandidate =
    std::string(
        // id, no activities, the running mates he may pick
        "lee\n0\n2\ndana\nvic\n"
        // control, funds, colour word
        "1\n25000\nred\n") +
    Block({4, 0, 2, 1}, 0, 0, 0, 0) +
    // one crusader: name, cost, base power, days
    "1\nJo Bloggs\n30\n4\n12\n"
    // established level and progress, well-known level and progress, appeal
    "3\n41\n2\n57\n64\n"
    // raises own funds, nominee, computer nominee
    "1\n0\n1\n" +
    table(6, true) + table(9, true) +
    // first name, last name, title, large and small picture, spare text
    "Lee\nHarper\nSenator\nharper.bmp\nharper_s.bmp\nnotes\n"
    // home region, energy, location, destination, spare, starting funds, change today,
    // age, sex, charisma, stamina, stamina this turn, leadership, integrity, experience
    "2\n88\n1\n3\n11\n30000\n-500\n52\n1\n2\n4\n3\n5\n1\n6\n"
    // the familiarity block: count, familiarity, 17 spares
    "18\n4\n" +
    Repeat("0", 17) +
    // familiarity progress, debating, debating progress, language bonus
    "35\n7\n70\n8\n"
    // one bonus: 5 in north
    "1\n5\nnorth\n" +
    // focus modifiers (22 cells), spare array (4 cells)
    Block({0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, 0, 0, 0, 0) +
    Block({0, 17, 0, 0}, 0, 0, 0, 0) +
    // spares 2 to 5, city
    "12\n13\n14\n15\n9\n"
    // spare texts, network human
    "1\nmemo\n0\n";

void checkCandidateTurn(const TLeader& c) {
  EXPECT_EQ(c.funds, 25000);
  EXPECT_EQ(c.colourWord, "red");
  EXPECT_EQ(c.GetRegionVisits(0), 4);
  EXPECT_EQ(c.GetRegionVisits(3), 1);
  EXPECT_EQ(c.establishedLevel, 3);
  EXPECT_EQ(c.establishedProgress, 41);
  EXPECT_EQ(c.wellKnownLevel, 2);
  EXPECT_EQ(c.wellKnownProgress, 57);
  EXPECT_EQ(c.appeal, 64);
  EXPECT_TRUE(c.raisesOwnFunds);
  EXPECT_FALSE(c.nominee);
  EXPECT_TRUE(c.computerNominee);
  EXPECT_EQ(c.spareRegionTable[0][0], 6);
  EXPECT_EQ(c.spareRegionTable[1][0], 9);
  EXPECT_EQ(c.energy, 88);
  EXPECT_EQ(c.location, 1);
  EXPECT_EQ(c.destination, 3);
  EXPECT_EQ(c.startingFunds, 30000);
  EXPECT_EQ(c.fundsChangeToday, -500);
  EXPECT_EQ(c.turnStamina, 3);
  EXPECT_EQ(c.issueFamiliarity, 4);
  EXPECT_EQ(c.issueFamiliarityProgress, 35);
  EXPECT_EQ(c.debating, 7);
  EXPECT_EQ(c.debatingProgress, 70);
  EXPECT_EQ(c.GetFocusModifier(4), 2);
  EXPECT_EQ(c.GetFocusModifier(21), -1);
  EXPECT_EQ(c.spareArray.getValue(1), 17);
  EXPECT_EQ(c.spare2, 12);
  EXPECT_EQ(c.spare5, 15);
  EXPECT_EQ(c.cityIndex, 9);
  ASSERT_EQ(c.spareTexts.Count(), 1);
  EXPECT_EQ(c.spareTexts[0], "memo");
}

void checkCandidate(const TLeader& c) {
  EXPECT_EQ(c.id, "lee");
  EXPECT_EQ(c.GetActivityCount(), 0);
  ASSERT_NE(c.viceLeaderIds, nullptr);
  EXPECT_EQ(c.viceLeaderIds->Count(), 2);
  EXPECT_EQ(c.control, 1);
  ASSERT_EQ(c.GetCrusaderTemplateCount(), 1);
  const CrusaderStruct crusader = c.GetCrusaderTemplate(0);
  EXPECT_EQ(crusader.name, "Jo Bloggs");
  EXPECT_EQ(crusader.cost, 30);
  EXPECT_EQ(crusader.basePower, 4);
  EXPECT_EQ(crusader.days, 12);
  EXPECT_EQ(c.firstName, "Lee");
  EXPECT_EQ(c.lastName, "Harper");
  EXPECT_EQ(c.title, "Senator");
  EXPECT_EQ(c.largeImage, "harper.bmp");
  EXPECT_EQ(c.smallImage, "harper_s.bmp");
  EXPECT_EQ(c.spareText, "notes");
  EXPECT_EQ(c.homeRegion, 2);
  EXPECT_EQ(c.spare1, 11);
  EXPECT_EQ(c.age, 52);
  EXPECT_EQ(c.sex, 1);
  EXPECT_EQ(c.charisma, 2);
  EXPECT_EQ(c.stamina, 4);
  EXPECT_EQ(c.leadership, 5);
  EXPECT_EQ(c.integrity, 1);
  EXPECT_EQ(c.experience, 6);
  EXPECT_EQ(c.languageBonus, 8);
  EXPECT_EQ(c.GetPercentageBonusCount(), 1);
  EXPECT_FALSE(c.networkHuman);
  checkCandidateTurn(c);
}

// Relations with nobody: no PIPs; relation levels, coalition members,
// coalition changes and responses (32 slots each, the first set); no offers,
// no pacts; his own slot.
const std::string kNoRelations = "0\n" + std::string("32\n50\n") + Repeat("0", 31) + "32\n1\n" + Repeat("0", 31) +
                                 "32\n-1\n" + Repeat("0", 31) + "32\n2\n" + Repeat("0", 31) + "0\n0\n3\n";

// The candidate's per-turn lines: relations with nobody, no issue positions,
// the two flags of his party between his own.
std::string candidateTurn(const std::string& relations) {
  return std::string("0\n") + relations + "0\n" + "25000\nred\n" + Block({4, 0, 2, 1}, 0, 0, 0, 0) +
         "3\n41\n2\n57\n64\n"
         // raises own funds; the party's convention announced, held; nominee, computer nominee
         "1\n1\n0\n0\n1\n" +
         table(6, false) + table(9, false) +
         // energy, location, destination, starting funds, change today, stamina this turn
         "88\n1\n3\n30000\n-500\n3\n" + "18\n4\n" + Repeat("0", 17) + "35\n7\n70\n" +
         Block({0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}, 0, 0, 0, 0) +
         Block({0, 17, 0, 0}, 0, 0, 0, 0) + "12\n13\n14\n15\n9\n" + "1\nmemo\n";
}

// Two ad types, the second with two qualities.
const std::string kAdTypes =
    "2\n"
    // id, name, description, universal, cost coefficient, base power, backfire chance,
    // attack bonus, turns to start, turns to cancel, most turns, at once; no qualities
    "tv\nTelevision\nSpots on the air\n1\n1.5\n4\n15\n2\n1\n3\n-1\n0\n0\n"
    "mail\nMail\nLetters\n0\n0.75\n6\n5\n0\n2\n4\n8\n1\n"
    // two qualities: name, budget, turns to make, chance of success
    "2\nLOW\n1000\n1\n40\nHIGH\n9000\n3\n70\n";

void checkAdTypes(const TAdTypes& t) {
  ASSERT_EQ(t.GetCount(), 2);
  const TAdType& tv = *t.GetType(0);
  EXPECT_EQ(tv.id, "tv");
  EXPECT_EQ(tv.name, "Television");
  EXPECT_EQ(tv.description, "Spots on the air");
  EXPECT_TRUE(tv.universal);
  EXPECT_EQ(tv.costCoefficient, 1.5);
  EXPECT_EQ(tv.basePower, 4);
  EXPECT_EQ(tv.backfireChance, 15);
  EXPECT_EQ(tv.attackPowerBonus, 2);
  EXPECT_EQ(tv.turnsToStart, 1);
  EXPECT_EQ(tv.turnsToCancel, 3);
  EXPECT_EQ(tv.maxTurnsCanRun, -1);
  EXPECT_EQ(tv.immediatelyAvailable, 0);
  EXPECT_EQ(tv.GetQualityCount(), 0);
  const TAdType& mail = *t.GetType(1);
  EXPECT_FALSE(mail.universal);
  EXPECT_EQ(mail.costCoefficient, 0.75);
  EXPECT_EQ(mail.turnsToStart, 2);
  EXPECT_EQ(mail.turnsToCancel, 4);
  EXPECT_EQ(mail.maxTurnsCanRun, 8);
  EXPECT_EQ(mail.immediatelyAvailable, 1);
  ASSERT_EQ(mail.GetQualityCount(), 2);
  ASSERT_NE(mail.FindQuality("HIGH"), nullptr);
  ASSERT_NE(mail.FindQuality("LOW"), nullptr);
  const AdQualityStruct& high = *mail.FindQuality("HIGH");
  const AdQualityStruct& low = *mail.FindQuality("LOW");
  EXPECT_EQ(high.name, "HIGH");
  EXPECT_EQ(high.budget, 9000);
  EXPECT_EQ(high.turnsToMake, 3);
  EXPECT_EQ(high.chanceOfSuccess, 70);
  EXPECT_EQ(low.budget, 1000);
  EXPECT_EQ(low.turnsToMake, 1);
  EXPECT_EQ(low.chanceOfSuccess, 40);
}

// An economy at level 2, moving, following the second of two trends:
// value, step, total weight, the trends (target, weight, speed), the index.
const std::string kEconomy = "2\n1\n7\n2\n5\n3\n1\n1\n4\n2\n1\n";

void checkEconomy(const TEconomy& e) {
  EXPECT_EQ(e.value, 2);
  EXPECT_EQ(e.step, 1);
  EXPECT_EQ(e.totalWeight, 7);
  ASSERT_EQ(e.GetTrendCount(), 2);
  EXPECT_EQ(e.GetTrend(0)->targetValue, 5);
  EXPECT_EQ(e.GetTrend(0)->weight, 3);
  EXPECT_EQ(e.GetTrend(0)->speed, 1);
  EXPECT_EQ(e.GetTrend(1)->targetValue, 1);
  EXPECT_EQ(e.GetTrend(1)->weight, 4);
  EXPECT_EQ(e.GetTrend(1)->speed, 2);
  EXPECT_EQ(e.currentTrend, e.GetTrend(1));
}

// The union, leaning to player 2, courted by Archer (b1) with PIPs from
// himself and Carter (r1), and by a candidate who has left.
const std::string kOffers =
    // two offers: candidate, PIP entries (amount, source), CPs
    "2\n"
    "b1\n2\n3\nb1\n2\nr1\n4\n"
    "NULL\n0\n2\n";
const std::string kEndorsers = std::string(
                                   // one endorser; its two regions, not all regions, reserved text
                                   "1\n2\nnorth\nwest\n0\nreserved\n") +
                               kOffers +
                               // region count, issue, favoured position, money bonus
                               "3\n6\n5\n1000\n" + Block({1, 2, 3, 0}, 0, 0, 0, 0) +
                               // endorsed player, name, has an end date, end day, PIP effects
                               "1\nUnion\n1\n39900\n3\n2\n"
                               // status, its player
                               "leaning\n2\n" +
                               Block({4, 0, 7, 0}, 0, 0, 0, 0) + Block({30, 40, 50, 40}, 0, 100, 1, 1) +
                               // description, start day, foot soldiers in all
                               "Workers\n39850\n12\n";

void checkEndorsers(const TEndorsersBox& box, const CandidatesFixture& world) {
  ASSERT_EQ(box.GetCount(), 1);
  const TEndorser& e = *box.GetEndorser(0);
  ASSERT_EQ(e.regionNames.Count(), 2);
  EXPECT_EQ(e.regionNames[1], "west");
  EXPECT_FALSE(e.allRegions);
  EXPECT_EQ(e.reservedText, "reserved");
  ASSERT_EQ(e.offers.size(), 2u);
  EXPECT_EQ(e.offers[0]->candidate, world.leaders[0].get());
  ASSERT_EQ(e.offers[0]->pips->Count(), 2);
  EXPECT_EQ(e.offers[0]->pips->GetValue(1), 2);
  EXPECT_EQ(e.offers[0]->pips->GetData(1), world.leaders[2].get());
  EXPECT_EQ(e.offers[0]->cpAmount, 4);
  EXPECT_EQ(e.offers[1]->candidate, nullptr);
  EXPECT_EQ(e.offers[1]->cpAmount, 2);
  EXPECT_EQ(e.regionCount, 3);
  EXPECT_EQ(e.issue, 6);
  EXPECT_EQ(e.favoredPosition, 5);
  EXPECT_EQ(e.monetaryBonus, 1000);
  EXPECT_EQ(e.momentum.getValue(1), 2);
  EXPECT_EQ(e.endorsedCandidate, 1);
  EXPECT_EQ(e.name, "Union");
  EXPECT_TRUE(e.GetEndDateFlag());
  EXPECT_EQ(e.GetEndDate(), 39900);
  EXPECT_EQ(e.ppEffect, 3);
  EXPECT_EQ(e.ppEffectPerOffer, 2);
  EXPECT_EQ(e.GetStatus(), "leaning");
  EXPECT_EQ(e.GetStatusCandidate(), 2);
  EXPECT_EQ(e.footSoldiers.getValue(2), 7);
  EXPECT_EQ(e.soldierChance.getValue(2), 50);
  EXPECT_EQ(e.description, "Workers");
  EXPECT_EQ(e.startDate, 39850);
  EXPECT_EQ(e.totalFootSoldiers, 12);
}

// The Greens: running mate Dana Reyes, candidate Lee Harper, one debate,
// two regional units, a convention, a logo one pixel high and two wide.
const std::string kParty = std::string(
                               // id, name, abbreviation
                               "green\nGreen Party\nGP\n") +
                           "1\n" + kRunningMate + "1\n" + kCandidate +
                           // funds, established, fundraising coefficient
                           "120000\n3\n1.25\n"
                           // one debate
                           "1\n39909\n15\n1\n"
                           // nationwide, the regional units
                           "1\n2\nnorth\nwest\n"
                           // convention: start, end, nomination days, place, region
                           "39990\n39993\n39994\nPort Ellis\nsouth\n"
                           // logo: height, width, the two pixels
                           "1\n2\n255\n65280\n"
                           // two spares, colour, convention held, announced, index, block grant, incumbent
                           "7\n8\ngreen\n1\n0\n2\n0.5\n1\n";

void checkParty(const TParty& p, const CandidatesFixture& world) {
  EXPECT_EQ(p.id, "green");
  EXPECT_EQ(p.name, "Green Party");
  EXPECT_EQ(p.abbreviation, "GP");
  ASSERT_EQ(p.viceLeaders.size(), 1u);
  checkRunningMate(*p.viceLeaders[0]);
  EXPECT_EQ(p.viceLeaders[0]->party, &p);
  ASSERT_EQ(p.leaders.size(), 1u);
  checkCandidate(*p.leaders[0]);
  EXPECT_EQ(p.leaders[0]->party, &p);
  EXPECT_EQ(p.funds, 120000);
  EXPECT_EQ(p.established, 3);
  EXPECT_EQ(p.fundraisingCoefficient, 1.25);
  ASSERT_EQ(p.debates.size(), 1u);
  EXPECT_EQ(p.debates[0]->percentToQualify, 15);
  EXPECT_TRUE(p.nationwide);
  ASSERT_EQ(p.regionalUnits.size(), 2u);
  EXPECT_EQ(p.regionalUnits[1], world.nation->GetChild(2));
  ASSERT_NE(p.convention, nullptr);
  EXPECT_EQ(p.convention->startDate, 39990);
  EXPECT_EQ(p.convention->endDate, 39993);
  EXPECT_EQ(p.convention->nominationDate, 39994);
  EXPECT_EQ(p.convention->location, "Port Ellis");
  EXPECT_EQ(p.convention->regionId, "south");
  ASSERT_EQ(p.logo->Height, 1);
  ASSERT_EQ(p.logo->Width, 2);
  EXPECT_EQ(static_cast<TColor>(p.logo->Canvas->Pixels[0][0]), static_cast<TColor>(255));
  EXPECT_EQ(static_cast<TColor>(p.logo->Canvas->Pixels[1][0]), static_cast<TColor>(65280));
  EXPECT_EQ(p.spareNumber1, 7);
  EXPECT_EQ(p.spareNumber2, 8);
  EXPECT_EQ(p.colour, "green");
  EXPECT_TRUE(p.conventionHeld);
  EXPECT_FALSE(p.conventionAnnounced);
  EXPECT_EQ(p.index, 2);
  EXPECT_EQ(p.blockGrant, 0.5);
  EXPECT_TRUE(p.incumbent);
}

// Archer's relations (b1, player 0): PIPs from himself and Carter (r1),
// a level, a coalition partner, a pending change and a reply toward Baker
// (b2, slot 1) and Carter (slot 2), one offer to Dyer (r2), a pact with
// Baker, his own slot.
const std::string kRelations =
    // two PIP entries: amount, source
    "2\n15\nb1\n3\nr1\n" + std::string("32\n50\n60\n70\n") + Repeat("0", 29) + "32\n0\n1\n0\n" +
    Repeat("0", 29) + "32\n0\n0\n-1\n" + Repeat("0", 29) + "32\n0\n2\n3\n" + Repeat("0", 29) +
    // one offer: from, to, state, spare, one PIP entry (amount, source), PIPs asked, then
    // each favour given and asked: pact, running mate, endorsement, withdrawal
    "1\nb1\nr2\n1\n0\n1\n5\nr1\n9\n1\n0\n0\n1\n0\n0\n1\n0\n"
    // one pact: partner, turns left; own slot
    "1\nb2\n4\n0\n";

void checkRelations(const TRelations& r, const CandidatesFixture& world) {
  const TLeader* archer = world.leaders[0].get();
  EXPECT_EQ(r.GetPIPs(archer), 15);
  EXPECT_EQ(r.GetPIPs(world.leaders[2].get()), 3);
  EXPECT_EQ(r.GetRelationLevel(0), 50);
  EXPECT_EQ(r.GetRelationLevel(2), 70);
  EXPECT_TRUE(r.IsCoalitionPartner(1));
  EXPECT_EQ(r.GetCoalitionChange(2), -1);
  EXPECT_EQ(r.GetCoalitionResponse(1), 2);
  EXPECT_EQ(r.GetCoalitionResponse(2), 3);
  ASSERT_EQ(r.offers.size(), 1u);
  const TOffer& o = *r.offers[0];
  EXPECT_EQ(o.fromLeader, archer);
  EXPECT_EQ(o.toLeader, world.leaders[3].get());
  EXPECT_EQ(o.state, 1);
  EXPECT_EQ(o.GetGivenPipsTotal(), 5);
  EXPECT_EQ(o.askedPips, 9);
  EXPECT_TRUE(o.givePact);
  EXPECT_FALSE(o.askPact);
  EXPECT_FALSE(o.giveViceLeader);
  EXPECT_TRUE(o.askViceLeader);
  EXPECT_FALSE(o.giveEndorsement);
  EXPECT_FALSE(o.askEndorsement);
  EXPECT_TRUE(o.giveWithdrawal);
  EXPECT_FALSE(o.askWithdrawal);
  ASSERT_EQ(r.pacts.size(), 1u);
  EXPECT_EQ(r.pacts[0].leader, world.leaders[1].get());
  EXPECT_EQ(r.pacts[0].turnsLeft, 4);
  EXPECT_EQ(r.ownSlot, 0);
}

// The parties: logos 2 wide and 1 high, the one party above, then its
// polls (none), its platform (none) and, for Lee Harper, his relations
// (PIPs from himself, the tables, no offers or pacts) and his issue records
// (none).
const std::string kParties = "2\n1\n1\n" + kParty + "0\n0\n" + "1\n15\nlee\n" + std::string("32\n50\n") +
                             Repeat("0", 31) + "32\n1\n" + Repeat("0", 31) + "32\n-1\n" + Repeat("0", 31) +
                             "32\n2\n" + Repeat("0", 31) + "0\n0\n4\n" + "0\n";

// One saved object: its text, and how to read it (checking its fields) and
// write it back.
struct Layout {
  const char* object;
  std::string text;
  // Reads the framed text from line 1 and returns the line after the last;
  // writes what it read into the second list.
  std::function<int(const TStrings&, TStrings&)> readAndWrite;
};

// The two issues the events' texts name.
struct EventIssues {
  TIssue economy, tax;
  EventIssues() {
    economy.id = "econ";
    tax.id = "tax";
  }
  TIssueLookup lookup() {
    return [this](std::string_view id) -> TIssue* { return id == "econ" ? &economy : id == "tax" ? &tax : nullptr; };
  }
};

// Candidates b1, b2 (blue) and r1, r2 (red), players 0 to 3.
class SavedLayouts : public ::testing::Test, public CandidatesFixture {};

TEST_F(SavedLayouts, HandWrittenTextsReadAndWriteBackLineForLine) {
  TParty party(&game);
  party.id = "red";
  const std::vector<Layout> layouts = {
      {"running mate", kRunningMate,
       [&](const TStrings& in, TStrings& out) {
         auto mate = TViceLeader::TViceLeaderForLoading();
         const int next = mate->Load(in, 1, &party);
         checkRunningMate(*mate);
         mate->Save(out);
         return next;
       }},
      {"candidate", kCandidate,
       [&](const TStrings& in, TStrings& out) {
         auto candidate = TLeader::TLeaderForLoading();
         const int next = candidate->Load(in, 1, &party);
         checkCandidate(*candidate);
         candidate->Save(out);
         return next;
       }},
      {"candidate's turn", candidateTurn(kNoRelations),
       [&](const TStrings& in, TStrings& out) {
         auto candidate = TLeader::TLeaderForLoading();
         candidate->Load(Framed(kCandidate), 1, &party);
         // What the turn lines carry, changed beforehand, comes back from them.
         candidate->location = candidate->destination = candidate->debating = 0;
         party.conventionAnnounced = false;
         party.conventionHeld = true;
         const int next = candidate->LoadTurnData(in, 1);
         checkCandidateTurn(*candidate);
         EXPECT_TRUE(party.conventionAnnounced);
         EXPECT_FALSE(party.conventionHeld);
         candidate->SaveTurnData(out);
         return next;
       }},
      {"ad types", kAdTypes,
       [&](const TStrings& in, TStrings& out) {
         TAdTypes types;
         const int next = types.Load(in, 1);
         checkAdTypes(types);
         types.Save(out);
         return next;
       }},
      {"economy", kEconomy,
       [&](const TStrings& in, TStrings& out) {
         TEconomy economy(&game);
         const int next = economy.Load(in, 1);
         checkEconomy(economy);
         economy.Save(out);
         return next;
       }},
      // day number of 6 Apr 2009, percent to qualify, French
      {"debate", "39909\n15\n1\n",
       [&](const TStrings& in, TStrings& out) {
         TDebate debate;
         const int next = debate.Load(in, 1);
         EXPECT_EQ(debate.date, EncodeDate(2009, 4, 6));
         EXPECT_EQ(debate.percentToQualify, 15);
         EXPECT_EQ(debate.french, 1);
         debate.Save(out);
         return next;
       }},
      // name, stance, visibility, contentiousness
      {"interviewer", "Kay Lomax\n6\n3\n2\n",
       [&](const TStrings& in, TStrings& out) {
         TInterviewer interviewer;
         const int next = interviewer.Load(in, 1);
         EXPECT_EQ(interviewer.name, "Kay Lomax");
         EXPECT_EQ(interviewer.stance, 6);
         EXPECT_EQ(interviewer.visibility, 3);
         EXPECT_EQ(interviewer.contentiousness, 2);
         interviewer.Save(out);
         return next;
       }},
      {"endorsers", kEndorsers,
       [&](const TStrings& in, TStrings& out) {
         auto box = TEndorsersBox::TEndorsersBoxForLoading(&game);
         const int next = box->Load(in, 1, &parties);
         checkEndorsers(*box, *this);
         box->Save(out);
         return next;
       }},
      // Each endorser's offers, endorsed player, end day, status and its player.
      {"endorsers' turn", kOffers + "1\n39900\nleaning\n2\n",
       [&](const TStrings& in, TStrings& out) {
         auto box = TEndorsersBox::TEndorsersBoxForLoading(&game);
         box->Load(Framed(kEndorsers), 1, &parties);
         TEndorser& e = *box->GetEndorser(0);
         e.offers.clear();
         e.SetStatus("open", -1);
         e.endorsedCandidate = 3;
         const int next = box->LoadTurnData(in, 1, &parties);
         checkEndorsers(*box, *this);
         box->SaveTurnData(out);
         return next;
       }},
      {"party", kParty,
       [&](const TStrings& in, TStrings& out) {
         TParty green(&game);
         const int next = green.Load(in, 1, &parties);
         green.ResolveRegions(nation.get(), &parties);
         checkParty(green, *this);
         green.Save(out);
         return next;
       }},
      {"relations", kRelations,
       [&](const TStrings& in, TStrings& out) {
         auto relations = TRelations::TRelationsForLoading(leaders[0].get());
         const int next = relations->Load(in, 1, &parties);
         checkRelations(*relations, *this);
         relations->Save(out);
         return next;
       }},
      {"parties", kParties,
       [&](const TStrings& in, TStrings& out) {
         TParties read(&game, 2, 1);
         const int next = read.Load(in, 1);
         read.ResolveRegions(nation.get());
         if (read.GetCount() != 1) {
           ADD_FAILURE() << read.GetCount() << " parties";
           return -1;
         }
         checkParty(*read.GetParty(0), *this);
         const TLeader& lee = *read.GetParty(0)->leaders[0];
         EXPECT_EQ(lee.relations->GetPIPs(&lee), 15);
         EXPECT_EQ(lee.relations->GetCoalitionResponse(0), 2);
         EXPECT_EQ(lee.relations->ownSlot, 4);
         read.Save(out);
         return next;
       }},
      // Two simple events (issue, headlines), no scripted events, two fired ids.
      {"events", "2\necon\n2\nWar looms\nPeace talks\ntax\n0\nNULL\n2\ncrash\nquake\n",
       [&](const TStrings& in, TStrings& out) {
         EventIssues issues;
         const TIssueLookup lookup = issues.lookup();
         TScenarioEvents events(&game);
         const int next = events.Load(in, 1, lookup);
         EXPECT_EQ(events.GetSimpleEventCount(), 2);
         if (events.GetSimpleEventCount() == 2) {
           EXPECT_EQ(events.GetSimpleEvent(0)->issue, &issues.economy);
           EXPECT_EQ(events.GetSimpleEvent(0)->GetText(1), "Peace talks");
           EXPECT_EQ(events.GetSimpleEvent(1)->issue, &issues.tax);
           EXPECT_EQ(events.GetSimpleEvent(1)->GetTextCount(), 0);
         }
         EXPECT_EQ(events.GetScenarioEventCount(), 0);
         EXPECT_TRUE(events.HasOccurred("quake"));
         events.Save(out);
         return next;
       }},
      // The party's turn: its candidate's turn lines (no count), its running
      // mates, funds, established, its polls (none, the first sent at 0),
      // convention held, announced.
      {"party's turn", candidateTurn(kNoRelations) + "1\n" + kRunningMate + "90000\n4\n0\n0\n0\n1\n",
       [&](const TStrings& in, TStrings& out) {
         TParty green(&game);
         green.Load(Framed(kParty), 1, &parties);
         green.ResolveRegions(nation.get(), &parties);
         green.viceLeaders[0]->age = 0;
         const int next = green.LoadTurnData(in, 1);
         EXPECT_EQ(green.funds, 90000);
         EXPECT_EQ(green.established, 4);
         EXPECT_FALSE(green.conventionHeld);
         EXPECT_TRUE(green.conventionAnnounced);
         EXPECT_TRUE(green.polls.empty());
         if (green.viceLeaders.size() == 1 && green.leaders.size() == 1) {
           checkRunningMate(*green.viceLeaders[0]);
           checkCandidateTurn(*green.leaders[0]);
         } else {
           ADD_FAILURE() << green.viceLeaders.size() << " running mates, " << green.leaders.size() << " candidates";
         }
         green.SaveTurnData(out);
         return next;
       }},
      // The events' turn: simple events in full, each scripted event's times
      // left and total chance behind their count, the fired ids.
      {"events' turn", "1\ntax\n1\nRiots\n1\n2\n7\n1\nEV\n",
       [&](const TStrings& in, TStrings& out) {
         EventIssues issues;
         const TIssueLookup lookup = issues.lookup();
         TScenarioEvents events(&game);
         // One scripted event: id, times, will occur, chance, dates, no conditions or outcomes, total.
         events.Load(Framed("NULL\n1\nEV\n3\n1\n15\n40000\n40010\nNULL\nNULL\n10\nNULL\n"), 1, lookup);
         const int next = events.LoadTurnData(in, 1, lookup);
         EXPECT_EQ(events.GetSimpleEventCount(), 1);
         if (events.GetSimpleEventCount() == 1) {
           EXPECT_EQ(events.GetSimpleEvent(0)->issue, &issues.tax);
         }
         EXPECT_EQ(events.GetScenarioEventCount(), 1);
         if (TScenarioEvent* e = events.GetScenarioEvent(0)) {
           EXPECT_EQ(e->timesCanOccur, 2);
           EXPECT_EQ(e->totalChance, 7);
           EXPECT_EQ(e->chanceOccurs, 15);
         }
         EXPECT_TRUE(events.HasOccurred("EV"));
         events.SaveTurnData(out);
         return next;
       }},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.object);
    const TStringList in = Framed(layout.text);
    TStringList out;
    EXPECT_EQ(layout.readAndWrite(in, out), in.Count() - 1);
    ExpectSameLines(out, layout.text);
  }
}

}  // namespace
