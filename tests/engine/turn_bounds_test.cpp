// Figures no turn of the game changes, dates its turns cannot reach, and
// poll lists past what the day has taken: a turn text or a save (or a start
// text, read alike) that carries them is refused naming the line, and the
// client's game is as it was. The honest text of each case reads.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "mini_game.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"

namespace {

std::unique_ptr<TGameXml> readClient(const TStrings& text) {
  auto game = std::make_unique<TGameXml>();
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
  const char* what;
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

// 1 January 10000 is past every date; the mini scenario's election day is
// months after the start.
const TCase kTurnCases[] = {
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
       seats.SetSeats(seats.GetSeats(first) + 5, first);
     },
     "the seat total"},
    {"the nation's seat total moved with a candidate's seats",
     [](TGameXml& g) {
       TSeats& seats = generalSeats(*g.getNation());
       TLeader* first = seats.GetCandidateAt(0);
       seats.totalSeats += 5;
       seats.SetSeats(seats.GetSeats(first) + 5, first);
     },
     "the seat total"},
    {"a date a day short of the turn", [](TGameXml& g) { g.today -= 1; }, "plus the turn's"},
    {"a date a day past the turn", [](TGameXml& g) { g.today += 1; }, "plus the turn's"},
    {"a date 60 days on", [](TGameXml& g) { g.today += 60; }, "plus the turn's"},
    {"a date at the end of the calendar", [](TGameXml& g) { g.today = 2958465; }, "plus the turn's"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TurnTextBounds, ::testing::ValuesIn(kTurnCases));

class SaveBounds : public TurnBounds {};

// A save, and a start text alike: the host's whole game after its turn.
TEST_P(SaveBounds, AreRefusedNamingTheLine) {
  const TCase& c = GetParam();
  const TStringList honest = textOf([&](TStrings& l) { game->saveState(l); });
  c.change(*game);
  const TStringList hostile = textOf([&](TStrings& l) { game->saveState(l); });
  expectRefused(c, [&] { readClient(hostile); }, honest, hostile);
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

const TCase kSaveCases[] = {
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
    {"a date a week past election day", [](TGameXml& g) { g.today = g.electionDay + 7; }, ""},
    {"a date eight days past election day", [](TGameXml& g) { g.today = g.electionDay + 8; }, "is outside the game's"},
    {"a date at the end of the calendar", [](TGameXml& g) { g.today = 2958465; }, "is outside the game's"},
    {"a date before the start", [](TGameXml& g) { g.today = g.startDate - 1; }, "is outside the game's"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveBounds, ::testing::ValuesIn(kSaveCases));

}  // namespace
