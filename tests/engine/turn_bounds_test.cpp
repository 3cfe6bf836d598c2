// Figures no turn of the game changes, dates its turns cannot reach, and
// poll lists past what the day has taken: a turn text or a save (or a start
// text, read alike) that carries them is refused naming the line, and the
// client's game is as it was. The honest text of each case reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "mini_game.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"

namespace {

std::unique_ptr<TGameXml> readClient(const TStrings& text, TScenarioData* scenario = nullptr) {
  auto game = std::make_unique<TGameXml>();
  game->scenarioData = scenario;
  game->networked = true;
  game->withGraphics = false;
  game->loadState(text, 0);
  return game;
}

TStringList textOf(const std::function<void(TStrings&)>& write) {
  TStringList lines;
  write(lines);
  return lines;
}

int firstDifference(const TStrings& a, const TStrings& b) {
  for (int i = 0; i < a.Count() && i < b.Count(); ++i)
    if (a[i] != b[i]) return i;
  return -1;
}

// The first leaf with voters, and its general election.
TPoliticalUnit& leafOf(TGameXml& game) {
  for (int i = 0; i < game.getNumRegions(); ++i) {
    TPoliticalUnit* region = game.getRegion(i);
    if (region->children.empty() && region->people && region->people->Voters() > 0) return *region;
  }
  throw std::logic_error("no leaf with voters");
}

TSeats& generalSeats(TPoliticalUnit& unit) { return *unit.GetElectionEventForParty(nullptr)->seats; }

// What a hostile host or save does to an honest game; `refusal` is part of
// the message, or empty where the text is one play makes and reads.
struct TCase {
  std::string what;
  std::function<void(TGameXml&)> change;
  const char* refusal;
};

class TurnBounds : public MiniGame, public ::testing::WithParamInterface<TCase> {
 protected:
  // The host a turn into the game, with a client that started from its
  // start text: its game before the hostile turn.
  void SetUp() override {
    Build();
    game->beginGame();
    client = readClient(textOf([&](TStrings& l) { game->saveState(l); }));
    TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
    game->processTurn();
  }

  std::unique_ptr<TGameXml> client;
};

// Each refusal is at the changed line or, for a contest's figures, at the
// first line of the block that holds it (some tens of lines before).
void expectRefused(const TCase& c, const std::function<void()>& read, const TStrings& honest, const TStrings& hostile) {
  const int changed = firstDifference(honest, hostile);
  if (!*c.refusal) {
    EXPECT_NO_THROW(read()) << c.what;
    return;
  }
  ASSERT_GE(changed, 0) << c.what;
  try {
    read();
    ADD_FAILURE() << c.what << ": read";
  } catch (const ESavedStateError& e) {
    EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << c.what << ": " << e.what();
    EXPECT_LE(e.Line(), changed) << c.what << ": " << e.what();
    EXPECT_GE(e.Line(), changed - 100) << c.what << ": " << e.what();
  }
}

class TurnTextBounds : public TurnBounds {};

TEST_P(TurnTextBounds, AreRefusedAndTheClientKeepsItsGame) {
  const TCase& c = GetParam();
  const TStringList honest = textOf([&](TStrings& l) { game->saveTurnData(l); });
  c.change(*game);
  const TStringList hostile = textOf([&](TStrings& l) { game->saveTurnData(l); });
  const TStringList before = textOf([&](TStrings& l) { client->saveState(l); });
  expectRefused(c, [&] { client->loadTurnData(hostile); }, honest, hostile);
  if (*c.refusal) {
    // Compared whole: a diff of two texts this long is no help.
    EXPECT_TRUE(textOf([&](TStrings& l) { client->saveState(l); }).Text() == before.Text()) << c.what;
  }
}

void setPeople(TGameXml& g, double TPeople::*figure, double value) { leafOf(g).people.get()->*figure = value; }

// The leaf's entry in the public poll the turn took, or in the party's
// latest poll: that poll's own.
TSeats& pollEntry(TGameXml& g) { return *g.pollHistory.back()->OwnRegionSeats(&leafOf(g)); }
TSeats& partyPollEntry(TGameXml& g) {
  return *g.parties->GetPartyByName("BLU")->GetLatestPoll()->OwnRegionSeats(&leafOf(g));
}
// The most a region's shares may count: its voters, rounding, a tie's vote.
double mostCounted(TGameXml& g) { return leafOf(g).VoterReach().MostCounted(); }
int leafSeats(TGameXml& g) { return generalSeats(leafOf(g)).totalSeats; }

// The leaf's primary of the party, cut-off 15 and 20 seats in the scenario.
TSeats& primarySeats(TGameXml& g) {
  return *leafOf(g).GetElectionEventForParty(g.parties->GetPartyByName("BLU"))->seats;
}

// An entry that names a region by an id of its own, as a forged text does.
void renameEntryRegion(TSeats& entry, const std::string& id) {
  entry.savedPartyName = entry.electionEvent->party ? entry.electionEvent->party->id : "NULL";
  entry.electionEvent = nullptr;
  entry.savedRegionId = id;
  entry.idsRead = true;
}

using TEntryOf = TSeats& (*)(TGameXml&);

// The most votes any candidate holds in a list of the entry.
double topVotes(const TSeats& entry) {
  const TPercentages& shares = *entry.GetPercentages();
  double most = 0;
  for (const TNumberList<double>* votes :
       {&shares.totalVotes, &shares.undecidedVotes, &shares.leaningVotes, &shares.committedVotes})
    for (int i = 0; i < votes->Count(); ++i) most = std::max(most, votes->GetValue(i));
  return most;
}

// The entry's top candidate given all its seats, the count allocated
// `under` short of them and `over` seats left besides.
std::function<void(TGameXml&)> allAllocated(TSeats& (*entryOf)(TGameXml&), int under, int over) {
  return [=](TGameXml& g) {
    TSeats& entry = entryOf(g);
    TLeader* top = entry.GetPercentages()->GetRankedCandidate(1);
    entry.Reset();
    entry.SetSeats(entry.totalSeats, top);
    entry.allocatedSeats = entry.totalSeats - under;
    entry.seatsLeft = over;
  };
}

int handedOut(const TSeats& entry) {
  int sum = 0;
  for (int i = 0; i < entry.seats.Count(); ++i) sum += entry.seats.GetValue(i);
  return sum;
}

// Poll entries as a hostile host or save writes them, and those at the edge
// of what play gives.
std::vector<TCase> pollCases(TEntryOf entryOf, const std::string& who) {
  const auto total = [entryOf](double value) {
    return [entryOf, value](TGameXml& g) { entryOf(g).GetPercentages()->grandTotal = value; };
  };
  const auto first = [entryOf](TGameXml& g) { return entryOf(g).GetPercentages()->GetRankedCandidate(1); };
  return {
      {who + " grand total of -1", total(-1), "the votes total -1"},
      // Shares are votes over the total: no candidate holds more.
      {who + " grand total of 0", total(0), "past the votes total 0"},
      {who + " grand total of 1", total(1), "past the votes total 1"},
      {who + " grand total of the top candidate's votes",
       [entryOf](TGameXml& g) { entryOf(g).GetPercentages()->grandTotal = topVotes(entryOf(g)); }, ""},
      {who + " grand total a vote below the top candidate's",
       [entryOf](TGameXml& g) { entryOf(g).GetPercentages()->grandTotal = topVotes(entryOf(g)) - 1; },
       "votes, past the votes total"},
      {who + " grand total of the region's voters",
       [entryOf](TGameXml& g) { entryOf(g).GetPercentages()->grandTotal = leafOf(g).VoterReach().voters; }, ""},
      {who + " grand total past the most the region counts",
       [entryOf](TGameXml& g) { entryOf(g).GetPercentages()->grandTotal = mostCounted(g) + 1; },
       "past what the region"},
      {who + " grand total of 1e12", total(1e12), "past what the region"},
      {who + " candidate's seats of 1,000,000", [entryOf, first](TGameXml& g) { entryOf(g).SetSeats(1000000, first(g)); },
       "past the"},
      // A withdrawal takes a candidate's seats from those allocated and
      // gives them to those left: both stay within 0 .. the total. The top
      // candidate holds every seat, less `short`, the rest left.
      {who + " seats allocated as the candidates'", allAllocated(entryOf, 0, 0), ""},
      {who + " seats allocated one below the candidates'", allAllocated(entryOf, 1, 0), "allocated"},
      {who + " seats allocated one past the total", allAllocated(entryOf, -1, 0), "past the"},
      {who + " seats left one past what the candidates leave", allAllocated(entryOf, 0, 1), "seats left"},
      {who + " region id the game lacks", [entryOf](TGameXml& g) { renameEntryRegion(entryOf(g), "NOWHERE"); },
       "the game has no region 'NOWHERE'"},
      {who + " cut-off of 50", [entryOf](TGameXml& g) { entryOf(g).cutOff = 50; }, "the cut-off 50 where"},
  };
}

// The public poll's rows, its seat figures against the leaf's general
// election, and the party poll's.
std::vector<TCase> allPollCases() {
  std::vector<TCase> cases = pollCases(pollEntry, "a poll's");
  const auto more = std::vector<TCase>{
      {"a poll's seat total as the contest's", [](TGameXml& g) { pollEntry(g).totalSeats = leafSeats(g); }, ""},
      {"a poll's seat total one past the contest's", [](TGameXml& g) { pollEntry(g).totalSeats = leafSeats(g) + 1; },
       "a seat figure"},
      {"a poll's too-close seats one past the contest's",
       [](TGameXml& g) {
         pollEntry(g).SetTooCloseSeats(leafSeats(g) + 1, pollEntry(g).GetPercentages()->GetRankedCandidate(1));
       },
       "a candidate's seats"},
      {"a poll's seats left of -1", [](TGameXml& g) { pollEntry(g).seatsLeft = -1; }, "a seat total is -1"},
  };
  cases.insert(cases.end(), more.begin(), more.end());
  const std::vector<TCase> party = pollCases(partyPollEntry, "a party poll's");
  cases.insert(cases.end(), party.begin(), party.end());
  return cases;
}

std::vector<TCase> joined(std::vector<TCase> cases, const std::vector<TCase>& more) {
  cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

// 1 January 10000 is past every date; the mini scenario's election day is
// months after the start.
// A contest's own figures, which its polls copy: a turn text's seats and a
// save's contests alike.
std::vector<TCase> contestCases() {
  return {
      {"a contest's seats allocated one below its candidates'",
       [](TGameXml& g) { primarySeats(g).allocatedSeats = handedOut(primarySeats(g)) - 1; }, "allocated"},
      {"a contest's seats allocated one past its total", allAllocated(primarySeats, -1, 0),
       "seats allocated are past"},
      {"a contest's seats left past what its candidates leave",
       [](TGameXml& g) { primarySeats(g).seatsLeft = primarySeats(g).totalSeats - handedOut(primarySeats(g)) + 1; },
       "seats left"},
      {"a contest's grand total a vote below its top candidate's",
       [](TGameXml& g) { primarySeats(g).GetPercentages()->grandTotal = topVotes(primarySeats(g)) - 1; },
       "votes, past the votes total"},
  };
}

const std::vector<TCase> kTurnCases = joined({
    {"the honest turn", [](TGameXml&) {}, ""},
    {"a population of 0", [](TGameXml& g) { setPeople(g, &TPeople::population, 0); }, "population 0 where"},
    {"a population of -1", [](TGameXml& g) { setPeople(g, &TPeople::population, -1); }, "population -1 where"},
    {"a population of 1e12", [](TGameXml& g) { setPeople(g, &TPeople::population, 1e12); }, "no turn changes it"},
    {"eligible voters of 0", [](TGameXml& g) { setPeople(g, &TPeople::eligibleVoters, 0); }, "eligible voters 0"},
    {"eligible voters of 1e12", [](TGameXml& g) { setPeople(g, &TPeople::eligibleVoters, 1e12); }, "eligible voters"},
    {"a voter total of 0", [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, 0); }, "voter total 0 where"},
    {"a voter total of -1", [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, -1); }, "voter total -1 where"},
    {"a voter total of 1e12", [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, 1e12); }, "voter total"},
    {"a leaf's seat total moved with a candidate's seats",
     [](TGameXml& g) {
       TSeats& seats = generalSeats(leafOf(g));
       TLeader* first = seats.GetCandidateAt(0);
       seats.totalSeats += 5;
       seats.allocatedSeats += 5;
       seats.SetSeats(seats.GetSeats(first) + 5, first);
     },
     "the seat total"},
    {"the nation's seat total moved with a candidate's seats",
     [](TGameXml& g) {
       TSeats& seats = generalSeats(*g.getNation());
       TLeader* first = seats.GetCandidateAt(0);
       seats.totalSeats += 5;
       seats.allocatedSeats += 5;
       seats.SetSeats(seats.GetSeats(first) + 5, first);
     },
     "the seat total"},
    {"a date a day short of the turn", [](TGameXml& g) { g.today -= 1; }, "plus the turn's"},
    {"a date a day past the turn", [](TGameXml& g) { g.today += 1; }, "plus the turn's"},
    {"a date 60 days on", [](TGameXml& g) { g.today += 60; }, "plus the turn's"},
    {"a date at the end of the calendar", [](TGameXml& g) { g.today = 2958465; }, "plus the turn's"},
    // The scenario's 15, which no turn changes.
    {"a contest's cut-off of 50", [](TGameXml& g) { primarySeats(g).cutOff = 50; }, "the cut-off 50 where the contest's is 15"},
    {"a contest's cut-off of -1e12", [](TGameXml& g) { primarySeats(g).cutOff = -1e12; }, "the cut-off -1e+12 where"},
    {"a contest's cut-off of 1e12", [](TGameXml& g) { primarySeats(g).cutOff = 1e12; }, "the cut-off 1e+12 where"},
    {"the nation's cut-off of 5", [](TGameXml& g) { generalSeats(*g.getNation()).cutOff = 5; }, "the cut-off 5 where"},
}, joined(allPollCases(), contestCases()));

INSTANTIATE_TEST_SUITE_P(Cases, TurnTextBounds, ::testing::ValuesIn(kTurnCases));

class SaveBounds : public TurnBounds {};

// A save, and a start text alike: the host's whole game after its turn.
TEST_P(SaveBounds, AreRefusedNamingTheLine) {
  const TCase& c = GetParam();
  const TStringList honest = textOf([&](TStrings& l) { game->saveState(l); });
  c.change(*game);
  const TStringList hostile = textOf([&](TStrings& l) { game->saveState(l); });
  // Read as a save is, with its scenario.
  expectRefused(c, [&] { readClient(hostile, data.get()); }, honest, hostile);
}

// A contest of another seat total, its figures as an allocation leaves them.
void withSeats(TSeats& seats, int total) {
  seats.totalSeats = total;
  seats.Reset();
}

// A party's polls past the public polls the day has taken, up to `extra`.
void partyPolls(TGameXml& g, int extra) {
  TParty& party = *g.parties->parties[0];
  const int most = g.getPollsHeldBy(g.today) + extra;
  while (party.GetPollCount() < most) {
    auto poll = std::make_unique<TPollData>(nullptr, &g);
    poll->CopyFrom(*party.GetLatestPoll());
    party.AddPoll(std::move(poll));
  }
}

const std::vector<TCase> kSaveCases = joined({
    {"the honest save", [](TGameXml&) {}, ""},
    {"a party's polls as many as the day's", [](TGameXml& g) { partyPolls(g, 0); }, ""},
    {"a party's polls one past the day's", [](TGameXml& g) { partyPolls(g, 1); }, "is outside 0 .. "},
    {"the public polls one past the day's",
     [](TGameXml& g) {
       while (static_cast<int>(g.pollHistory.size()) <= g.getPollsHeldBy(g.today)) {
         auto poll = std::make_unique<TPollData>(nullptr, &g);
         poll->CopyFrom(*g.pollHistory.back());
         g.pollHistory.push_back(std::move(poll));
       }
     },
     "is outside 0 .. "},
    // A leaf the percentages leave out has neither.
    {"no population and no eligible voters",
     [](TGameXml& g) {
       setPeople(g, &TPeople::population, 0);
       setPeople(g, &TPeople::eligibleVoters, 0);
     },
     ""},
    {"a population of 0", [](TGameXml& g) { setPeople(g, &TPeople::population, 0); }, "where the region has"},
    {"a population of -1", [](TGameXml& g) { setPeople(g, &TPeople::population, -1); }, "where the region has"},
    {"a population of 1e12", [](TGameXml& g) { setPeople(g, &TPeople::population, 1e12); }, "where the region has"},
    {"eligible voters one more",
     [](TGameXml& g) { setPeople(g, &TPeople::eligibleVoters, leafOf(g).description->eligible_voters + 1); },
     "where the region has"},
    {"a voter total of all the blocks' voters",
     [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, leafOf(g).people->Voters()); }, ""},
    {"a voter total of 0", [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, 0); }, ""},
    {"a voter total of -1", [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, -1); }, "is outside 0 .. its blocks'"},
    {"a voter total past the blocks' voters",
     [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, leafOf(g).people->Voters() * 1.01); },
     "is outside 0 .. its blocks'"},
    {"a voter total of 1e12", [](TGameXml& g) { setPeople(g, &TPeople::voterTotal, 1e12); }, "its blocks'"},
    // The primaries are over by then.
    {"a date a week past election day",
     [](TGameXml& g) {
       g.today = g.electionDay + 7;
       g.primaries_on = false;
     },
     ""},
    {"a date eight days past election day", [](TGameXml& g) { g.today = g.electionDay + 8; }, "is outside the game's"},
    {"a date at the end of the calendar", [](TGameXml& g) { g.today = 2958465; }, "is outside the game's"},
    {"a date before the start", [](TGameXml& g) { g.today = g.startDate - 1; }, "is outside the game's"},
    // The scenario gives the leaf's primary 20 seats and the cut-off 15.
    {"a leaf contest's seats 21", [](TGameXml& g) { withSeats(primarySeats(g), 21); }, "holds 21 seats"},
    {"a leaf contest's seats 19", [](TGameXml& g) { withSeats(primarySeats(g), 19); }, "holds 19 seats"},
    {"a leaf contest's seats 0", [](TGameXml& g) { withSeats(primarySeats(g), 0); }, "scenario gives 20 and 15"},
    // The mini scenario's leaf holds its general election, then a primary.
    {"a leaf's first two contests swapped",
     [](TGameXml& g) { std::swap(leafOf(g).electionEvents[0], leafOf(g).electionEvents[1]); },
     "the 1. contest of region 'NOR' is a primary of party 'BLU' where the scenario gives a general election"},
    {"a leaf contest's cut-off 50", [](TGameXml& g) { primarySeats(g).cutOff = 50; }, "the cut-off 50 where"},
    {"the nation's cut-off 5", [](TGameXml& g) { generalSeats(*g.getNation()).cutOff = 5; }, "the cut-off 5 where"},
    // The primaries end at the first step of the general election's first
    // day, and while they run a turn ends on that day at the latest.
    {"the general election's first day with the primaries on",
     [](TGameXml& g) { g.today = g.generalElectionStart; }, ""},
    {"a day past the general election's start with the primaries on",
     [](TGameXml& g) { g.today = g.generalElectionStart + 1; }, "the primaries are on on day"},
    {"election day with the primaries on", [](TGameXml& g) { g.today = g.electionDay; }, "the primaries are on"},
    {"the primaries off before the general election",
     [](TGameXml& g) { g.primaries_on = false; }, "the primaries are off on day"},
}, joined(allPollCases(), contestCases()));

INSTANTIATE_TEST_SUITE_P(Cases, SaveBounds, ::testing::ValuesIn(kSaveCases));

}  // namespace

namespace {

// A game without the primaries starts on the general election's first day:
// a save made then, before its first turn and after it, reads.
class WithoutPrimaries : public MiniGame {};

TEST_F(WithoutPrimaries, ASaveOfTheFirstDayReads) {
  Build(false);
  game->beginGame();
  ASSERT_EQ(game->today, game->generalElectionStart);
  ASSERT_FALSE(game->primaries_on);
  EXPECT_NO_THROW(readClient(textOf([&](TStrings& l) { game->saveState(l); }), data.get()));
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  game->processTurn();
  EXPECT_NO_THROW(readClient(textOf([&](TStrings& l) { game->saveState(l); }), data.get()));
}

// The primaries end at the first step of the general election's first day,
// 2 March: the game starts on 5 January with seven days a turn, so the
// eighth turn ends on that day with them still on and the ninth, one day
// long, plays it. A client reading each turn's text turns them off with
// the host, and no earlier.
class PrimariesEnd : public MiniGame {};

TEST_F(PrimariesEnd, OnTheSameTurnOnTheHostAndOnAClient) {
  Build();
  game->beginGame();
  auto client = readClient(textOf([&](TStrings& l) { game->saveState(l); }));
  ASSERT_EQ(game->generalElectionStart - game->startDate, 56);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  for (int turn = 1; turn <= 10; ++turn) {
    game->processTurn();
    client->loadTurnData(textOf([&](TStrings& l) { game->saveTurnData(l); }));
    EXPECT_EQ(game->primaries_on, turn <= 8) << "turn " << turn;
    EXPECT_EQ(client->primaries_on, turn <= 8) << "turn " << turn;
    EXPECT_EQ(client->today, game->today) << "turn " << turn;
  }
}

}  // namespace
