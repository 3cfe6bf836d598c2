// Whole honest network games of the bundled scenarios, a host and two
// clients over the in-memory session, the humans only ending their turns:
// after every turn each client's whole game text is the host's, line for
// line, through the contests, the conventions, a host who leaves when his
// candidate loses, and election day; election night on a client then calls
// the host's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "engine/game_xml.h"
#include "engine/start_text.h"
#include "game_text.h"
#include "memory_transport.h"
#include "network_machines.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/random.h"
#include "screens/results/election_night.h"
#include "shared/directplay/dplayclass.h"
#include "staged_scenario.h"

namespace net_test {
namespace {

// Who takes the host's last turn text: it is lost on the way to the
// others. The next host is the client who joined first.
enum class TTextTakenBy { nobody, nextHost, otherClient, everyClient };

struct InStepCase {
  const char* name;
  const char* scenario;
  bool primaries;
  std::uint64_t seed;
  // The computer candidates the two clients ask for.
  const char* aliceTakes;
  const char* bobTakes;
  // Played by the host alone before the clients take its game text, as from
  // a save (0: the network game from its first turn).
  int turnsAlone;
  // Turns played over the network; 0: to the end of the game.
  int turns;
  // The host's candidate loses his party's race, and the host leaves.
  bool hostLeaves;
  // The turn at which the host leaves once every client has ended it, before
  // he plays it (0: when his candidate is out of the race, between turns).
  int hostLeavesInTurn = 0;
  // The mini scenario with its general election on 1 March, which cuts the
  // last turn of the primaries short.
  bool cutTurn = false;
  // The turn whose text the host sends just before he leaves (0: none), and
  // which clients take it before he goes.
  int hostLeavesAfterSending = 0;
  TTextTakenBy takenBy = TTextTakenBy::nobody;
};

// The lines at which a machine's game text differs from the host's.
std::string differences(const std::vector<std::string>& mine, const std::vector<std::string>& host) {
  int count = 0;
  std::string shown;
  const std::size_t common = std::min(mine.size(), host.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (mine[i] == host[i]) continue;
    if (++count <= 5) shown += "\n  line " + std::to_string(i + 1) + ": '" + mine[i] + "', the host's '" + host[i] + "'";
  }
  if (count == 0 && mine.size() == host.size()) return {};
  return std::to_string(count) + " lines differ, " + std::to_string(mine.size()) + " lines against the host's " +
         std::to_string(host.size()) + shown;
}

constexpr const char* kNoWinner = "(no winner called)";

// Election night counted on a copy of the result: the winner's id and the
// votes called.
std::string electionNight(TGameXml& game, std::uint64_t seed) {
  TSeededRandom random(seed);
  TElectionNight night(&game, &random);
  night.showMessage = [](const std::string&, TElectionNight::TMessageKind) {};
  night.resetNight();
  for (int ticks = 0; !night.finished && ticks < 100000; ++ticks) night.tick();
  if (!night.finished || !night.winner) return kNoWinner;
  std::string result = night.winner->leader->id;
  for (int votes : night.calledVotes) result += " " + std::to_string(votes);
  return result;
}

class GameInStep : public ::testing::TestWithParam<InStepCase> {
 protected:
  void SetUp() override {
    const InStepCase& c = GetParam();
    staged = std::make_unique<TStagedScenario>(c.cutTurn ? MiniScenario() : BundledScenario(c.scenario), c.scenario);
    if (c.cutTurn)
      staged->Replace("scenario.xml", "<start_date>03/02/2009</start_date>", "<start_date>03/01/2009</start_date>");
    scenario = staged->Load();
    TStagedScenario::SetSetting(*scenario, "primaries_on", c.primaries ? "1" : "0");
    for (auto* m : {&host, &alice, &bob}) m->mp = hub.machine("m");
    ASSERT_TRUE(host.mp->transport().hostSession("Hana", "Evening game", 4, ""));
    host.mp->isHost = true;
    ASSERT_TRUE(alice.mp->transport().connectSession("Alice", "Evening game", 2302, "127.0.0.1", ""));
    ASSERT_TRUE(bob.mp->transport().connectSession("Bob", "Evening game", 2302, "127.0.0.1", ""));
    host.screen.scenario = scenario.get();
    host.screen.folder = c.scenario;
    host.screen.graphicsFolder = staged->Folder() + "/";
  }

  void pump() { pumpAll({host.mp.get(), alice.mp.get(), bob.mp.get()}); }

  void take(Machine& m, const std::string& leaderId) {
    const auto& ids = m.lobby->candidateIds();
    const auto it = std::find(ids.begin(), ids.end(), leaderId);
    ASSERT_NE(it, ids.end()) << leaderId;
    m.lobby->requestCandidate(static_cast<int>(it - ids.begin()));
    pump();
  }

  void start() {
    const InStepCase& c = GetParam();
    for (auto* m : {&host, &alice, &bob}) m->openLobby(m == &host ? scenario.get() : nullptr);
    pump();
    take(alice, c.aliceTakes);
    take(bob, c.bobTakes);
    ASSERT_TRUE(host.lobby->startEnabled);
    host.lobby->startGame();
    pump();
    for (auto* m : {&alice, &bob, &host}) m->openGame();
    for (auto* m : {&alice, &bob}) m->net->localGraphicsFolder = staged->Folder();
    for (auto* m : {&host, &alice, &bob}) m->net->beginStart();
    ASSERT_TRUE(runExchanges({&host, &alice, &bob}));
    for (auto* m : {&host, &alice, &bob}) ASSERT_TRUE(m->net->gameStarted);
  }

  // The host plays on alone, then each client holds the host's game text,
  // as a network game started from a save would.
  // With turnDraws, each turn draws what turnDraws says for its number.
  void playAlone(int turns, const std::function<std::uint64_t(int)>& turnDraws = {}) {
    TGameXml& game = *host.game();
    for (int t = 0; t < turns && !game.isGameOver(); ++t) {
      std::optional<TScopedRandom> drawn;
      if (turnDraws) drawn.emplace(std::make_unique<TSeededRandom>(turnDraws(game.turnNumber)));
      game.processTurn();
    }
    // The clients' copies are what the host's next text is written against.
    game.noteTurnTextShared();
    TLineBuffer text;
    SaveStartText(game, text);
    for (auto* m : {&alice, &bob}) {
      auto copy = std::make_unique<TGameXml>();
      copy->networked = true;
      copy->withGraphics = false;
      LoadStartText(*copy, text);
      copy->setCurrentPlayer(copy->getPlayerByName(unsignedToText(m->id())));
      m->screen.setGame(std::move(copy));
    }
  }

  TPlayer* own(Machine& m) { return m.game()->getPlayerByName(unsignedToText(m.id())); }

  // Every machine still playing holds the game of the one that hosts now.
  void expectInStep(const std::vector<Machine*>& playing, Machine& hosting, const std::string& when) {
    const auto reference = hosting.stateLines();
    for (auto* m : playing) {
      if (m == &hosting) continue;
      const std::string diff = differences(m->stateLines(), reference);
      EXPECT_EQ(diff, "") << when << ", machine " << m->id();
    }
  }

  MemoryHub hub;
  std::unique_ptr<TStagedScenario> staged;
  std::unique_ptr<TScenarioData> scenario;
  Machine host, alice, bob;
  SystemBoxes boxes;
};

TEST_P(GameInStep, EveryClientHoldsTheHostsWholeGameAfterEveryTurn) {
  const InStepCase& c = GetParam();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(c.seed));
  start();
  if (HasFatalFailure()) return;
  if (c.turnsAlone > 0) playAlone(c.turnsAlone);
  expectInStep({&host, &alice, &bob}, host, "at the start");

  std::vector<Machine*> playing{&host, &alice, &bob};
  Machine* hosting = &host;
  bool hostLeft = false;
  for (int turn = 1; c.turns == 0 || turn <= c.turns; ++turn) {
    if (hosting->game()->isGameOver()) break;
    ASSERT_LT(turn, 400) << "the game does not come to an end";
    const std::string when = "turn " + std::to_string(hosting->game()->turnNumber + 1);
    // A machine whose candidate is out of the race leaves, as the main
    // screen does when its game is over; the host's leaving moves the
    // session to a client.
    // (A candidate out of the race is dropped from the game a turn later.)
    if (TPlayer* mine = own(*hosting); !mine || mine->outOfRace) {
      hub.leave(hosting->id());
      playing.erase(std::find(playing.begin(), playing.end(), hosting));
      pumpAll({alice.mp.get(), bob.mp.get()});
      hostLeft = true;
    }
    for (auto* m : playing) m->net->beginTurn();
    for (auto* m : std::vector<Machine*>(playing))
      if (m->net->quitting) {
        hub.leave(m->id());
        playing.erase(std::find(playing.begin(), playing.end(), m));
      }
    ASSERT_FALSE(playing.empty()) << when;
    ASSERT_TRUE(runExchanges(playing)) << when;
    for (auto* m : playing)
      if (m->mp->isHost) hosting = m;
    ASSERT_TRUE(hosting->mp->isHost) << when;
    expectInStep(playing, *hosting, when);
    if (HasFailure()) return;
  }
  EXPECT_EQ(hostLeft, c.hostLeaves);
  ASSERT_GE(playing.size(), 2u) << "no client left to compare";
  if (c.turns != 0) return;

  // Election night: each machine counts its own copy of the result.
  ASSERT_TRUE(hosting->game()->isGameOver());
  std::vector<std::string> winners;
  for (auto* m : playing) winners.push_back(electionNight(*m->game(), c.seed));
  EXPECT_NE(winners.front(), kNoWinner);
  for (const auto& result : winners) EXPECT_EQ(result, winners.front());
}

// The clients take a computer candidate of each party; the host plays the
// scenario's human one. A whole game is played in parts, each an entry of
// its own: a later part starts where the host alone has played the turns
// before it, and from there every machine is compared after every turn.
const InStepCase kCases[] = {
    // The host's candidate loses his party's convention and the host leaves.
    {"vantmarkPrimaries1", "vantmark", true, 5, "RED3", "GRN1", 0, 50, true},
    {"vantmarkPrimaries2", "vantmark", true, 5, "RED3", "GRN1", 50, 50, true},
    {"vantmarkPrimaries3", "vantmark", true, 5, "RED3", "GRN1", 100, 0, true},
    {"vantmarkGeneral1", "vantmark", false, 5, "RED1", "BLU2", 0, 40, false},
    {"vantmarkGeneral2", "vantmark", false, 5, "RED1", "BLU2", 40, 40, false},
    {"vantmarkGeneral3", "vantmark", false, 5, "RED1", "BLU2", 80, 0, false},
    // Through the first contest weeks.
    {"ostriaPrimaries", "ostria", true, 5, "LAB1", "FED2", 0, 4, false},
    // Across election day, from the host's game a few turns before it.
    {"ostriaGeneral", "ostria", false, 5, "LAB1", "FED2", 55, 0, false},
};

INSTANTIATE_TEST_SUITE_P(Bundled, GameInStep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The host plays the game one machine plays with the same draws: a copy of
// the host's game taken at the start, played turn by turn on its own with
// the draws the host's turn gets, holds the host's whole game after every
// turn, and each client holds it too, through the first contest days.
class HostAsOneMachine : public GameInStep {};

TEST_P(HostAsOneMachine, TheHostsGameIsOneMachinesAndTheClientsHoldIt) {
  const InStepCase& c = GetParam();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(c.seed));
  start();
  if (HasFatalFailure()) return;
  TLineBuffer startText;
  host.game()->saveState(startText);
  TGameXml alone;
  alone.networked = true;
  alone.withGraphics = false;
  alone.scenarioData = scenario.get();
  alone.loadState(startText, 0);
  EXPECT_EQ(differences(comparableGameText(alone), host.stateLines()), "") << "at the start";

  const std::vector<Machine*> playing{&host, &alice, &bob};
  bool contestHeld = false;
  for (int turn = 1; turn <= c.turns; ++turn) {
    const std::string when = "turn " + std::to_string(turn);
    const std::uint64_t draws = c.seed * 1000 + static_cast<std::uint64_t>(turn);
    {
      TScopedRandom turnDraws(std::make_unique<TSeededRandom>(draws));
      for (auto* m : playing) m->net->beginTurn();
      ASSERT_TRUE(runExchanges(playing)) << when;
    }
    {
      TScopedRandom turnDraws(std::make_unique<TSeededRandom>(draws));
      alone.processTurn();
    }
    EXPECT_EQ(differences(host.stateLines(), comparableGameText(alone)), "") << when << ", the host";
    expectInStep(playing, host, when);
    if (HasFailure()) return;
    for (const auto& region : alone.nation->children)
      for (const auto& contest : region->electionEvents) contestHeld = contestHeld || contest->held;
  }
  EXPECT_TRUE(contestHeld) << "no contest day crossed";
}

// The host's candidate loses his party's convention and the host leaves,
// between turns or once every client has ended a turn he has not played:
// the client that hosts on plays the game one machine plays with the same
// draws, a copy of the host's game taken as the network part starts, to
// election night, and the other client holds it. A later part starts where
// the host alone has played the turns before it, his candidate out of the
// race, and the host leaves at once.
class HostMovesAsOneMachine : public GameInStep {
 protected:
  // The machine leaves the session; its candidate, now the computer's on
  // every machine left, is the computer's in the one machine's game too.
  void leave(Machine& m, std::vector<Machine*>& playing, TGameXml& alone) {
    const std::string id = unsignedToText(m.id());
    hub.leave(m.id());
    playing.erase(std::find(playing.begin(), playing.end(), &m));
    std::vector<TMultiPlayer*> rest;
    for (auto* p : playing) rest.push_back(p->mp.get());
    pumpAll(rest);
    computerTakes(alone, id);
  }
  static void computerTakes(TGameXml& alone, const std::string& id) {
    if (TPlayer* left = alone.getPlayerByName(id)) {
      left->control = 1;
      left->networkHuman = 0;
      left->leader->control = 1;
      left->leader->networkHuman = false;
    }
  }
};

TEST_P(HostMovesAsOneMachine, TheNewHostPlaysOneMachinesGameToElectionNight) {
  const InStepCase& c = GetParam();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(c.seed));
  start();
  if (HasFatalFailure()) return;
  // The turns before this part as the first part plays them.
  const auto turnDraws = [&c](int turn) { return c.seed * 1000 + static_cast<std::uint64_t>(turn); };
  if (c.turnsAlone > 0) playAlone(c.turnsAlone, turnDraws);
  TLineBuffer startText;
  host.game()->saveState(startText);
  TGameXml alone;
  alone.networked = true;
  alone.withGraphics = false;
  alone.scenarioData = scenario.get();
  alone.loadState(startText, 0);
  ASSERT_TRUE(alone.primaries_on || c.turnsAlone > 0);

  std::vector<Machine*> playing{&host, &alice, &bob};
  Machine* hosting = &host;
  int moves = 0;
  int cutTurns = 0;
  // The turns each person ended, each bringing his game one turn on, and
  // the one machine's.
  std::map<Machine*, int> turnsPlayed;
  int turnsAloneMachine = 0;
  while (!alone.isGameOver() && (c.turns == 0 || alone.turnNumber < c.turnsAlone + c.turns)) {
    const std::string when = "turn " + std::to_string(alone.turnNumber + 1);
    ASSERT_LT(alone.turnNumber, 400) << "the game does not come to an end";
    const bool leavesInTurn = c.hostLeavesInTurn == alone.turnNumber + 1;
    const bool leavesAfterSending = c.hostLeavesAfterSending == alone.turnNumber + 1;
    // The host's candidate is a person's in the turn he played and sent.
    const bool turnPlayedByOldHost = leavesAfterSending && c.takenBy != TTextTakenBy::nobody;
    std::string oldHostId;
    if (TPlayer* mine = own(*hosting); !leavesInTurn && !leavesAfterSending && (!mine || mine->outOfRace)) {
      leave(*hosting, playing, alone);
      ++moves;
    }
    const std::uint64_t draws = turnDraws(alone.turnNumber);
    {
      TScopedRandom drawn(std::make_unique<TSeededRandom>(draws));
      // The clients end the turn first; each machine has a generator of its
      // own, and nothing a client draws as it ends its turn is the turn's.
      Machine* hostNow = nullptr;
      for (auto* m : playing) {
        if (m->mp->isHost) {
          hostNow = m;
          continue;
        }
        TScopedRandom own(std::make_unique<TSeededRandom>(draws + m->id()));
        m->net->beginTurn();
      }
      ASSERT_NE(hostNow, nullptr) << when;
      hostNow->net->beginTurn();
      if (leavesAfterSending) {
        // The host plays the turn with its draws on a generator of his own
        // and sends it; his text reaches only the clients who take it.
        ASSERT_EQ(hostNow, &host) << when;
        hub.onTheWay = [&](DPNID to, net::Frame& f) {
          if (f.type != DP_USERMSG_STARTTURN) return true;
          switch (c.takenBy) {
            case TTextTakenBy::nobody:
              return false;
            case TTextTakenBy::nextHost:
              return to == alice.id();
            case TTextTakenBy::otherClient:
              return to == bob.id();
            case TTextTakenBy::everyClient:
              return true;
          }
          return true;
        };
        {
          TScopedRandom hostsOwn(std::make_unique<TSeededRandom>(draws));
          for (int r = 0; r < 400 && hostNow->game()->turnNumber == alone.turnNumber; ++r) {
            hostNow->mp->processMessages();
            hostNow->net->poll();
          }
        }
        hub.onTheWay = nullptr;
        ASSERT_EQ(hostNow->game()->turnNumber, alone.turnNumber + 1) << when << ": the host never played the turn";
        // Every client reads the text, and goes no further before the host
        // is gone.
        if (c.takenBy == TTextTakenBy::everyClient)
          for (auto* m : {&alice, &bob}) m->mp->processMessages();
        oldHostId = unsignedToText(hostNow->id());
        if (turnPlayedByOldHost) {
          hub.leave(hostNow->id());
          playing.erase(std::find(playing.begin(), playing.end(), hostNow));
        } else {
          leave(*hostNow, playing, alone);
        }
        ++moves;
      }
      if (leavesInTurn) {
        // The host has every client's orders and has not played the turn.
        ASSERT_EQ(hostNow->game()->turnNumber, alone.turnNumber) << when;
        leave(*hostNow, playing, alone);
        ++moves;
      }
      // A client whose candidate is out of the race quits.
      for (auto* m : std::vector<Machine*>(playing))
        if (m->net->quitting) leave(*m, playing, alone);
      ASSERT_FALSE(playing.empty()) << when;
      ASSERT_TRUE(runExchanges(playing)) << when;
    }
    {
      TScopedRandom drawn(std::make_unique<TSeededRandom>(draws));
      const TDateTime turnStart = alone.today;
      alone.processTurn();
      ++turnsAloneMachine;
      cutTurns += DaysBetween(turnStart, alone.today) == 6 ? 1 : 0;
    }
    // From the next turn on the computer plays the old host's candidate.
    if (turnPlayedByOldHost) computerTakes(alone, oldHostId);
    for (auto* m : playing)
      if (!m->net->busy && m->game()->turnNumber == alone.turnNumber) ++turnsPlayed[m];
    for (auto* m : playing)
      if (m->mp->isHost) hosting = m;
    ASSERT_TRUE(hosting->mp->isHost) << when;
    EXPECT_EQ(differences(hosting->stateLines(), comparableGameText(alone)), "")
        << when << ", the host " << hosting->id() << (moves > 0 ? " (moved)" : "");
    expectInStep(playing, *hosting, when);
    // A turn text that reached a machine is read there, whoever hosts by then.
    for (auto* m : playing)
      EXPECT_FALSE(hub.transportOf(*m->mp).logged("Dropped DP_USERMSG_STARTTURN")) << when << ", machine " << m->id();
    if (HasFailure()) return;
  }
  EXPECT_EQ(moves > 0, c.hostLeaves);
  // Every person still in the game ended every turn, each once.
  for (auto* m : playing) EXPECT_EQ(turnsPlayed[m], turnsAloneMachine) << "machine " << m->id();
  if (c.cutTurn) {
    EXPECT_EQ(cutTurns, 1);
  }
  if (c.turns != 0) return;

  // Election night on the last host and on the one machine, with the same
  // draws, calls the same winner with the same votes.
  const std::string result = electionNight(alone, c.seed);
  EXPECT_NE(result, kNoWinner);
  EXPECT_EQ(electionNight(*hosting->game(), c.seed), result);
}

// Whole games with the primaries, each in parts of its own; then the host
// leaving inside a turn: the turn after the conventions, with the losers
// still to leave, and an ordinary turn of the general election; then the
// turn cut short before the general election, whose conventions the host's
// candidate loses: the host leaves inside it, or after it, between turns.
const InStepCase kMoveCases[] = {
    {"vantmark1", "vantmark", true, 5, "RED3", "GRN1", 0, 50, true},
    {"vantmark2", "vantmark", true, 5, "RED3", "GRN1", 50, 0, true},
    {"ostria1", "ostria", true, 5, "LIB2", "ECO2", 0, 45, true},
    {"ostria2", "ostria", true, 5, "LIB2", "ECO2", 45, 0, true},
    {"vantmarkInTurn23", "vantmark", true, 23, "RED3", "GRN1", 20, 0, true, 23},
    {"ostriaInTurn29", "ostria", true, 5, "LIB2", "ECO2", 26, 0, true, 29},
    {"vantmarkGeneralInTurn", "vantmark", false, 5, "RED1", "BLU2", 80, 0, true, 84},
    {"miniCutTurn", "mini", true, 5, "BLU2", "RED1", 0, 0, true, 0, true},
    {"miniCutTurnHostLeaves", "mini", true, 5, "BLU2", "RED1", 0, 0, true, 8, true},
    // The host leaves just after sending the turn after the conventions:
    // his text reaches no client, the next host only, the other client
    // only, or every client, who reads it before the exchange ends (the
    // longer game: the two that move the text between clients).
    {"vantmarkSentTakenByNobody", "vantmark", true, 23, "RED3", "GRN1", 20, 0, true, 0, false, 23,
     TTextTakenBy::nobody},
    {"vantmarkSentTakenByNextHost", "vantmark", true, 23, "RED3", "GRN1", 20, 0, true, 0, false, 23,
     TTextTakenBy::nextHost},
    {"vantmarkSentTakenByOther", "vantmark", true, 23, "RED3", "GRN1", 20, 0, true, 0, false, 23,
     TTextTakenBy::otherClient},
    {"vantmarkSentTakenByEvery", "vantmark", true, 23, "RED3", "GRN1", 20, 0, true, 0, false, 23,
     TTextTakenBy::everyClient},
    {"ostriaSentTakenByOther", "ostria", true, 5, "LIB2", "ECO2", 26, 0, true, 0, false, 29,
     TTextTakenBy::otherClient},
    {"ostriaSentTakenByEvery", "ostria", true, 5, "LIB2", "ECO2", 26, 0, true, 0, false, 29,
     TTextTakenBy::everyClient},
};

INSTANTIATE_TEST_SUITE_P(Bundled, HostMovesAsOneMachine, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Bundled, HostAsOneMachine,
                         ::testing::Values(InStepCase{"ostriaPrimaries", "ostria", true, 5, "LAB1", "FED2", 0, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace net_test
