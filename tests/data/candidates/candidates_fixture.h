// A small world for the candidate tests: a nation of three regions, two
// parties with two candidates each and one running mate each, every
// candidate with his 22 issue stands, relations, an activity with a picture,
// a crusader and regional bonuses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/activities/activity.h"
#include "data/elections/convention.h"
#include "data/news_polls/debate.h"
#include "data/elections/election_event.h"
#include "data/fake_game.h"
#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/world/relations.h"
#include "data/elections/seats.h"
#include "data/candidates/vice_leader.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"

// Owns the fake game, the parties, the nation and the leaders. Every pointer its helpers return
// points at an object held by the fixture, its nation or a party.
class CandidatesFixture {
 public:
  CandidatesFixture() {
    // The game is pointed at the parties and the nation first, and the nation is built before the
    // parties because each party and leader takes regions from it. Leaders 0 and 1 are blue's
    // Archer and Baker, 2 and 3 red's Carter and Dyer.
    game.parties = &parties;
    nation = makeNation(game);
    game.nation = nation.get();
    blue = addParty("blue", "Blue", "light-blue");
    red = addParty("red", "Red", "red");
    addLeader(blue, "b1", "Archer");
    addLeader(blue, "b2", "Baker");
    addLeader(red, "r1", "Carter");
    addLeader(red, "r2", "Dyer");
    addViceLeader(blue, "bv", "Ellis");
    addViceLeader(red, "rv", "Frost");
    // Archer gets 7 PIPs toward Carter and a pact with Dyer.
    leaders[0]->relations->AddPIPs(leaders[2].get(), 7);
    leaders[0]->relations->AddPact(leaders[3].get());
    leaders[1]->relations->SetRelationLevel(2, 80);
  }

  // The nation of the regions north, south and west.
  static std::unique_ptr<TPoliticalUnit> makeNation(TFakeGame& game) {
    auto nation = std::make_unique<TPoliticalUnit>(&game, "land", nullptr);
    // An aggregate with no parent, whose three children are the regions.
    nation->kind = TPoliticalUnit::kAggregate;
    for (const char* id : {"north", "south", "west"}) addRegion(*nation, id);
    return nation;
  }

  static TPoliticalUnit* addRegion(TPoliticalUnit& nation, const std::string& id) {
    auto region = std::make_unique<TPoliticalUnit>(nation.game, id, &nation);
    // The child count before adding is the new number, so north, south and west are 0, 1 and 2.
    region->regionNumber = nation.GetChildCount();
    TPoliticalUnit* raw = region.get();
    // The nation takes ownership, and the raw pointer taken before the move is what the caller
    // gets back.
    nation.AddChild(std::move(region));
    return raw;
  }

  TParty* addParty(const std::string& id, const std::string& name, const std::string& colour) {
    auto party = std::make_unique<TParty>(&game);
    party->id = id;
    party->name = name;
    // The first letter of the name: "B" and "R".
    party->abbreviation = name.substr(0, 1);
    party->colour = colour;
    party->funds = 1000;
    party->fundraisingCoefficient = 1.25;
    party->blockGrant = 2.5;
    // Each party gets south as its regional unit, one debate, a convention sited in west, a 3 by 2
    // logo and a single plank.
    party->AddRegionalUnit(nation->GetChild(1));
    auto debate = std::make_unique<TDebate>();
    debate->date = 40000;
    debate->percentToQualify = 15;
    party->AddDebate(std::move(debate));
    auto convention = std::make_unique<TConvention>(party.get());
    convention->startDate = 40100;
    convention->location = "Port " + name;
    convention->regionId = "west";
    party->SetConvention(std::move(convention));
    party->logo->SetSize(3, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) party->logo->Canvas->SetPixel(x, y, RGB(10 * x, 20 * y, 30));
    auto plank = std::make_unique<TIssue>();
    plank->id = "tax";
    plank->centre = 3.5;
    party->AddIssue(std::move(plank));
    TParty* raw = party.get();
    // The index is stored through the raw pointer taken before ownership moved to the parties
    // list.
    raw->index = parties.AddParty(std::move(party));
    return raw;
  }

  TLeader* addLeader(TParty* party, const std::string& id, const std::string& lastName) {
    // leaders.size() before the push is this leader's index, 0 to 3 in the order added, which also
    // sets funds from 500 to 503.
    auto leader = std::make_unique<TLeader>(3, static_cast<int>(leaders.size()));
    leader->id = id;
    leader->party = party;
    leader->firstName = "First " + id;
    leader->lastName = lastName;
    leader->colourWord = party->colour;
    leader->funds = 500 + static_cast<int>(leaders.size());
    leader->leadership = 4;
    leader->issueFamiliarity = 2;
    leader->spareRegionTable[1][149] = 9;
    // The id matches the party's running mate, "bv" or "rv".
    leader->AddViceLeaderId(party->id + "v");
    leader->AddCrusaderTemplate("Gil Hand", 3, 10, 4);
    // +5 in north and -2 in west.
    leader->AddPercentageBonus(5, nation->GetChild(0));
    leader->AddPercentageBonus(-2, nation->GetChild(2));
    leader->AddRegionVisits(1, 2);
    leader->focusModifiers.setValue(7, 3);
    leader->spareTexts.Add("note");
    auto activity = std::make_unique<TActivity>();
    activity->name = "Rally";
    activity->targetPlayer = 2;
    activity->picture->SetSize(2, 1);
    activity->picture->Canvas->SetPixel(1, 0, RGB(1, 2, 3));
    leader->AddActivity(std::move(activity));
    for (int slot = 0; slot < TLeader::kFocusSlots; ++slot) {
      auto issue = std::make_unique<TIssue>();
      issue->id = "i" + std::to_string(slot);
      issue->slotIndex = slot;
      // Positions run from 1 to 7 and shift with the leader's index, so leaders 0 to 3 differ at
      // every slot; slot 0 gives them 1, 2, 3 and 4.
      issue->position = 1 + (slot + static_cast<int>(leaders.size())) % 7;
      issue->previousPosition = 4;
      leader->AddIssuePosition(std::move(issue));
    }
    // The party and the game's players hold only the raw pointer; the leaders vector keeps
    // ownership.
    party->AddLeader(leader.get());
    game.players.push_back(leader.get());
    leaders.push_back(std::move(leader));
    return leaders.back().get();
  }

  TViceLeader* addViceLeader(TParty* party, const std::string& id, const std::string& lastName) {
    // Running mates are owned by their party, and each gets +3 in south and one empty activity.
    auto mate = std::make_unique<TViceLeader>(3);
    mate->id = id;
    mate->party = party;
    mate->lastName = lastName;
    mate->pipCost = 2;
    mate->AddPercentageBonus(3, nation->GetChild(1));
    mate->AddActivity(std::make_unique<TActivity>());
    TViceLeader* raw = mate.get();
    party->AddViceLeader(std::move(mate));
    return raw;
  }

  // The party's primaries: a nation contest and one per listed region, each
  // with 10 seats and the given committed votes of the party's first two
  // candidates.
  struct PrimaryVotes {
    int region;
    bool held;
    double first;
    double second;
  };
  // Builds a nation contest that is not held and has no votes, then one contest per listed region,
  // chosen by child index. Votes go to the party's first two leaders, so the party needs at least
  // two.
  static void addPrimaries(TPoliticalUnit* nation, TParty* party, const std::vector<PrimaryVotes>& votes) {
    auto add = [&](TPoliticalUnit* region, bool held, double first, double second) {
      auto contest = std::make_unique<TElectionEvent>(region, TElectionEvent::kPrimary);
      contest->party = party;
      contest->held = held;
      contest->seats->totalSeats = 10;
      contest->seats->GetPercentages()->AddVotes(party->leaders[0], 0, first);
      contest->seats->GetPercentages()->AddVotes(party->leaders[1], 0, second);
      region->AddElectionEvent(std::move(contest));
    };
    add(nation, false, 0, 0);
    for (const PrimaryVotes& v : votes) add(nation->GetChild(v.region), v.held, v.first, v.second);
  }

  TFakeGame game;
  TParties parties{&game, 101, 101};
  std::unique_ptr<TPoliticalUnit> nation;
  TParty* blue = nullptr;
  TParty* red = nullptr;
  std::vector<std::unique_ptr<TLeader>> leaders;
};
