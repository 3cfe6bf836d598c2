// Whole games played headless: every candidate on the computer, from the
// first day to election night, with the game's invariants checked after
// every simulated day; the same seed plays the same game; a game saved and
// read back, or followed by turn texts, plays on to the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/hq.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/convention.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/vote_categories.h"
#include "engine/game_xml.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/random.h"
#include "shared/number_list.h"
#include "staged_scenario.h"

namespace {

TStringList gameText(const TGameXml& game) {
  TStringList lines;
  game.saveState(lines);
  return lines;
}

void collectLeaves(TPoliticalUnit* unit, std::vector<TPoliticalUnit*>& leaves) {
  if (unit->people) leaves.push_back(unit);
  for (const auto& child : unit->children) collectLeaves(child.get(), leaves);
}

void collectUnits(TPoliticalUnit* unit, std::vector<TPoliticalUnit*>& units) {
  for (const auto& child : unit->children) collectUnits(child.get(), units);
  units.push_back(unit);
}

double voters(const TPoliticalUnit& leaf) {
  double sum = 0;
  for (const auto& block : leaf.people->Persons()) sum += block->votes;
  return sum;
}

// A player number some object holds: a player in the game, or -1 (nobody).
bool validPlayer(int n, int players) { return n >= -1 && n < players; }

// The checks that hold after every simulated day of any game.
class TInvariants {
 public:
  explicit TInvariants(TGameXml& game) : game(game) {
    collectLeaves(game.nation.get(), leaves);
    collectUnits(game.nation.get(), units);
    for (const TPoliticalUnit* leaf : leaves) start.push_back(voters(*leaf));
  }

  void Check() {
    ++days;
    const int n = game.getNumPlayers();
    for (size_t i = 0; i < leaves.size(); ++i) {
      ASSERT_NEAR(voters(*leaves[i]), start[i], 1e-6 * std::max(1.0, start[i])) << leaves[i]->id;
      for (const auto& block : leaves[i]->people->Persons())
        ASSERT_TRUE(std::isfinite(block->votes) && block->votes >= 0) << leaves[i]->id << " " << block->votes;
    }
    for (TPoliticalUnit* unit : units) {
      for (int c = 0; c < unit->GetElectionEventCount(); ++c) {
        const TElectionEvent& contest = *unit->GetElectionEvent(c);
        const TSeats& seats = *contest.seats;
        int handedOut = 0;
        for (int k = 0; k < seats.seats.Count(); ++k) {
          ASSERT_GE(seats.seats.GetValue(k), 0) << unit->id;
          handedOut += seats.seats.GetValue(k);
        }
        ASSERT_EQ(handedOut, seats.allocatedSeats) << unit->id << " contest " << c << " held " << contest.held << " day " << days << " type " << contest.electionType << " entries " << seats.seats.Count();
        ASSERT_EQ(seats.allocatedSeats + seats.seatsLeft, seats.totalSeats) << unit->id << " contest " << c;
        ASSERT_LE(seats.allocatedSeats, seats.totalSeats) << unit->id;
        const TPercentages& shares = *seats.percentages;
        ASSERT_TRUE(std::isfinite(shares.grandTotal) && shares.grandTotal >= 0) << unit->id;
        // The shares are rebuilt when a poll is taken or a contest held; a
        // candidate who withdraws in between leaves with his entries, while
        // the grand total keeps his voters until then.
        const double sum = shares.totalVotes.Sum() + shares.undecidedVotes.Sum();
        ASSERT_LE(sum, shares.grandTotal * (1 + 1e-9) + 1e-6) << unit->id << " contest " << c;
      }
      const int owner = unit->issues ? unit->issues->issueLeader : -1;
      ASSERT_TRUE(validPlayer(owner, n)) << unit->id;
    }
    ASSERT_TRUE(game.hotSeatIndex >= -1 && game.hotSeatIndex < n);
    for (int i = 0; i < game.todaysNews->GetCount(); ++i)
      ASSERT_TRUE(validPlayer(game.todaysNews->GetStory(i)->whoAbout, n)) << game.todaysNews->GetStory(i)->headline;
    for (int i = 0; i < n; ++i) {
      const TPlayer& player = *game.getPlayer(i);
      const std::string who = player.leader->id;
      ASSERT_EQ(player.playerIndex, i);
      ASSERT_LE(player.leader->energy, 100) << who;
      if (player.viceLeader) {
        ASSERT_GE(player.viceLeader->energy, 0) << who;
        ASSERT_LE(player.viceLeader->energy, 100) << who;
      }
      ASSERT_GE(player.hq->GetAvailableCP(), 0) << who;
      for (int slot = 0; slot < Theme::kSlots; ++slot)
        ASSERT_TRUE(validPlayer(player.theme->GetSlotWho(slot), n)) << who << " theme " << slot;
      for (int ad = 0; ad < player.adBox->GetCount(); ++ad)
        ASSERT_TRUE(validPlayer(player.adBox->GetTargetPlayer(ad), n)) << who << " ad " << ad;
      for (int s = 0; s < player.spies->GetCount(); ++s)
        ASSERT_TRUE(validPlayer(player.spies->GetSpyTarget(s), n)) << who << " spy " << s;
      for (int b = 0; b < player.research->GetCount(); ++b)
        ASSERT_TRUE(validPlayer(player.research->GetTarget(b), n)) << who << " research " << b;
    }
    for (int e = 0; e < game.endorsers->GetCount(); ++e) {
      ASSERT_TRUE(validPlayer(game.endorsers->GetEndorsedCandidate(e), n)) << "endorser " << e;
      ASSERT_TRUE(validPlayer(game.endorsers->GetEndorser(e)->GetStatusCandidate(), n)) << "endorser " << e;
    }
  }

  TGameXml& game;
  std::vector<TPoliticalUnit*> leaves, units;
  std::vector<double> start;
  int days = 0;
};

// Election night: every region's general contest held with all its seats
// handed out, and a winner in the race. The nation's own count is a
// projection from before the vote: the result is summed from the regions.
void expectElectionDecided(TGameXml& game) {
  ASSERT_TRUE(game.isGameOver());
  std::vector<TPoliticalUnit*> leaves;
  collectLeaves(game.nation.get(), leaves);
  TNumberList<int> won;
  int atStake = 0;
  for (TPoliticalUnit* leaf : leaves) {
    const TElectionEvent* general = leaf->GetElectionEventForParty(nullptr);
    if (!general) continue;
    EXPECT_TRUE(general->held) << leaf->id;
    const TSeats& seats = *general->seats;
    atStake += seats.totalSeats;
    EXPECT_EQ(seats.allocatedSeats, seats.totalSeats) << leaf->id;
    for (int k = 0; k < seats.seats.Count(); ++k) {
      TLeader* candidate = seats.GetCandidateAt(k);
      const int at = won.IndexOfData(candidate);
      if (at < 0)
        won.Add(seats.seats.GetValue(k), candidate);
      else
        won.SetValue(at, won.GetValue(at) + seats.seats.GetValue(k));
    }
  }
  EXPECT_GT(atStake, 0);
  EXPECT_EQ(won.Sum(), atStake);
  won.SortDescending();
  ASSERT_GT(won.Count(), 0);
  const auto* winner = static_cast<const TLeader*>(won.GetData(0));
  EXPECT_GT(won.GetValue(0), 0);
  EXPECT_FALSE(game.isOutOfRace(winner)) << winner->id;
}

// One game of a staged scenario with every candidate on the computer.
class TWholeGame {
 public:
  TWholeGame(const TStagedScenario& staged, bool primaries, std::uint64_t seed) {
    data = staged.Load();
    TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
    // Building the game draws too: seed before it.
    TScopedRandom seeded(std::make_unique<TSeededRandom>(seed));
    game = std::make_unique<TGameXml>(data.get(), false);
    for (const auto& player : game->players) {
      player->control = 1;
      player->leader->control = 1;
    }
    game->beginGame();
  }

  // A game read from a saved text of the same scenario, as the loader does.
  TWholeGame(const TStagedScenario& staged, const TStrings& text) {
    data = staged.Load();
    game = std::make_unique<TGameXml>();
    game->scenarioData = data.get();
    game->loadState(text, 0);
  }

  // Plays turn after turn to election night, each turn on its own seed
  // drawn from the base and the turn number, so that a game read back at
  // any turn draws what the original drew. Stops at a fatal failure.
  void PlayToTheEnd(std::uint64_t base, const std::function<void(TGameXml&)>& afterTurn = {}, int lastTurn = -1) {
    TInvariants invariants(*game);
    game->afterDay = [&](int) { invariants.Check(); };
    for (int turns = 0; !game->isGameOver() && game->turnNumber != lastTurn; ++turns) {
      ASSERT_LT(turns, 1000) << "the game does not come to an end";
      TScopedRandom seeded(std::make_unique<TSeededRandom>(base * 1000003 + game->turnNumber));
      game->processTurn();
      if (::testing::Test::HasFatalFailure()) return;
      if (afterTurn) afterTurn(*game);
    }
    game->afterDay = nullptr;
    days = invariants.days;
  }

  std::unique_ptr<TScenarioData> data;
  std::unique_ptr<TGameXml> game;
  int days = 0;
};

// Line by line: a diff of whole texts would be too large to print.
void expectSameText(const TStrings& a, const TStrings& b, const std::string& what) {
  for (int line = 0; line < std::min(a.Count(), b.Count()); ++line)
    ASSERT_EQ(a[line], b[line]) << what << ", line " << line + 1;
  ASSERT_EQ(a.Count(), b.Count()) << what;
}

}  // namespace

// Every bundled scenario, with and without its primaries, from the first day
// to election night, the invariants checked after every day.
TEST(WholeGame, BundledScenariosPlayToElectionNight) {
  struct Case {
    const char* scenario;
    bool primaries;
    std::uint64_t seed;
  };
  const Case cases[] = {
      {"vantmark", true, 11}, {"vantmark", false, 21}, {"ostria", false, 31}, {"ostria", true, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scenario) + (c.primaries ? " with primaries, seed " : " without, seed ") +
                 std::to_string(c.seed));
    TStagedScenario staged(BundledScenario(c.scenario), c.scenario);
    TWholeGame run(staged, c.primaries, c.seed);
    const int players = run.game->getNumPlayers();
    run.PlayToTheEnd(c.seed);
    if (HasFatalFailure()) return;
    expectElectionDecided(*run.game);
    // The primaries thin the field to one nominee a party.
    if (c.primaries) {
      EXPECT_LT(run.game->getNumPlayers(), players);
    }
    EXPECT_GT(run.days, 0);
    EXPECT_EQ(WholeDay(run.game->today), WholeDay(run.game->electionDay) + 1);
    // No internal consistency error on the way.
    for (const auto& report : kzt_test::TakeReports()) ADD_FAILURE() << report.caption << ": " << report.text;
  }
}

// The same seed plays the same game to its end.
TEST(WholeGame, TheSameSeedPlaysTheSameGame) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  TStringList texts[2];
  for (int i = 0; i < 2; ++i) {
    TWholeGame run(staged, true, 5);
    run.PlayToTheEnd(5);
    if (HasFatalFailure()) return;
    texts[i] = gameText(*run.game);
  }
  expectSameText(texts[0], texts[1], "the second run");
  kzt_test::TakeReports();
}

namespace {

bool anyConventionHeld(const TGameXml& game) {
  return std::any_of(game.parties->parties.begin(), game.parties->parties.end(),
                     [](const auto& party) { return party->conventionHeld; });
}

}  // namespace

// Saved in the primaries, in the week of the first convention and in the
// general election, read into a fresh game and played on: the same end as
// the game that went on without the save.
TEST(WholeGame, AGameReadBackPlaysOnToTheSameEnd) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  TWholeGame original(staged, true, 8);
  std::vector<std::pair<std::string, TStringList>> saves;
  bool conventionSaved = false, generalSaved = false;
  original.PlayToTheEnd(8, [&](TGameXml& game) {
    if (game.turnNumber == 3) saves.emplace_back("in the primaries", gameText(game));
    // The turn to come holds a convention.
    const bool conventionNext = std::any_of(game.parties->parties.begin(), game.parties->parties.end(), [&](const auto& party) {
      return party->convention && !party->conventionHeld &&
             WholeDay(party->convention->endDate) < WholeDay(game.today) + game.daysPerTurn;
    });
    if (conventionNext && !conventionSaved) {
      saves.emplace_back("before a convention", gameText(game));
      conventionSaved = true;
    }
    if (!game.primaries_on && !generalSaved && WholeDay(game.electionDay) - WholeDay(game.today) < 20) {
      saves.emplace_back("in the general election", gameText(game));
      generalSaved = true;
    }
  });
  if (HasFatalFailure()) return;
  ASSERT_EQ(saves.size(), 3u);
  const TStringList end = gameText(*original.game);
  for (const auto& [when, text] : saves) {
    SCOPED_TRACE(when);
    TWholeGame read(staged, text);
    // Nobody's turn (-1) reads back as the first candidate's: the loader
    // opens a turn anyway.
    read.game->hotSeatIndex = -1;
    read.PlayToTheEnd(8);
    if (HasFatalFailure()) return;
    expectSameText(gameText(*read.game), end, "the end");
  }
  kzt_test::TakeReports();
}

// A network client starts from the host's game text and follows each turn
// by the turn text alone, through the conventions and into the general
// election; after every turn both sides write the same turn text.
TEST(WholeGame, AClientFollowingTheTurnTextsHoldsTheHostsGame) {
  TStagedScenario staged(BundledScenario("vantmark"), "vantmark");
  TWholeGame host(staged, true, 9);
  std::unique_ptr<TGameXml> client;
  bool conventions = false, general = false;
  host.PlayToTheEnd(
      9,
      [&](TGameXml& game) {
        if (!client) {
          // Joined a few turns before the conventions.
          if (game.turnNumber < 22) return;
          client = std::make_unique<TGameXml>();
          client->networked = true;
          client->withGraphics = false;
          client->loadState(gameText(game), 0);
          return;
        }
        // The client drops the candidates who left, as it does after
        // sending its orders, then takes the host's turn.
        client->removeWithdrawnPlayers();
        TStringList turn;
        game.saveTurnData(turn);
        client->loadTurnData(turn);
        ASSERT_EQ(client->getNumPlayers(), game.getNumPlayers()) << "turn " << game.turnNumber;
        // Both now write the same turn. The poll flag is the host's own; the
        // region values of the strategies the client works out afresh, as
        // the host does when the next turn starts.
        client->pollTakenThisTurn = game.pollTakenThisTurn;
        game.computeStrategyRegionValues();
        TStringList expected, again;
        game.saveTurnData(expected);
        client->saveTurnData(again);
        expectSameText(again, expected, "the client's turn " + std::to_string(game.turnNumber));
        conventions = conventions || anyConventionHeld(game);
        general = general || !game.primaries_on;
      },
      30);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(client);
  EXPECT_TRUE(conventions);
  EXPECT_TRUE(general);
  EXPECT_EQ(client->primaries_on, host.game->primaries_on);
  kzt_test::TakeReports();
}
