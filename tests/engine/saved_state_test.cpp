// The saved-state text of a whole game (a save's body, the network's start
// payload) and the turn text a host sends its clients.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "data/ads/endorsers.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/vote_categories.h"
#include "data/world/economy.h"
#include "data/world/money_scale.h"
#include "data/world/scenario_events.h"
#include "data/ads/ad_types.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/interviewer.h"
#include "data/activities/activity.h"
#include "data/saved_state_golden.h"
#include "engine/start_text.h"
#include "game_texts.h"
#include "mini_game.h"
#include "net/game_text.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// Whether two texts hold the same lines, naming the first that differs.
// Compares in place: a bundled game's text runs to a million lines, and a
// copy of each into strings costs more than writing it.
::testing::AssertionResult SameLines(const TStrings& actual, const TStrings& expected) {
  const TLineBuffer* actualBuffer = AsLineBuffer(actual);
  const TLineBuffer* expectedBuffer = AsLineBuffer(expected);
  // A line buffer's Get() would keep a copy of every line.
  const auto line = [](const TStrings& lines, const TLineBuffer* buffer, int i) {
    return buffer ? buffer->ViewInRange(i) : std::string_view(lines.Get(i));
  };
  const int common = std::min(actual.Count(), expected.Count());
  for (int i = 0; i < common; ++i) {
    const std::string_view a = line(actual, actualBuffer, i), e = line(expected, expectedBuffer, i);
    if (a != e) return ::testing::AssertionFailure() << "line " << i + 1 << " is \"" << a << "\", expected \"" << e << "\"";
  }
  if (actual.Count() != expected.Count())
    return ::testing::AssertionFailure() << actual.Count() << " lines, expected " << expected.Count();
  return ::testing::AssertionSuccess();
}

// A game's text as every machine of a network game holds it alike.
TStringList sharedText(TGameXml& game) {
  TStringList lines;
  for (const std::string& line : net_test::comparableGameText(game)) lines.Add(line);
  return lines;
}

// As the save loader reads one: into a new game, which it keeps only when
// the whole text reads.
std::unique_ptr<TGameXml> readGame(const TStrings& text, TScenarioData* data, int first = 0) {
  auto game = std::make_unique<TGameXml>();
  game->scenarioData = data;
  game->loadState(text, first);
  return game;
}

// As a network client starts: no pictures.
std::unique_ptr<TGameXml> readClientGame(const TStrings& text) {
  auto game = std::make_unique<TGameXml>();
  game->networked = true;
  game->withGraphics = false;
  game->loadState(text, 0);
  return game;
}

// One turn of a network game: the host plays it; the client reads the
// host's text and counts the turn; the host notes what both now share.
void playTurnFollowed(TGameXml& host, TGameXml& client) {
  host.processTurn();
  ASSERT_NO_THROW(client.loadTurnData(turnText(host))) << "turn " << host.turnNumber;
  ++client.turnNumber;
  host.noteTurnTextShared();
}

// The texts below are made by hand, not by playing a turn, while a client
// reads one a turn after its own date: whichever of the two is behind moves
// on (a game's state holds on a later day), the client to the turn's days
// before the host's date, or the host to the turn's days after the client's.
void aTurnApart(TGameXml& host, TGameXml& client) {
  for (int days = 1; days <= 7; ++days)
    if (WholeDay(host.today) - days >= WholeDay(client.today) && client.turnDaysFrom(host.today - days) == days) {
      client.today = host.today - days;
      return;
    }
  host.today = client.today + client.turnDaysFrom(client.today);
}

// A game some way into play: a public poll, a story with spin on it, a
// hired crusader, counters and a current player.
void playSome(TGameXml& game) {
  TScopedRandom seeded(std::make_unique<TSeededRandom>(9));
  game.takePoll(nullptr);
  game.todaysNews->AddStory(1, 4, 3, -1, "Scandal at the mint", TNewsStory::kScandal);
  game.players[2]->AddSpinPoints(game.todaysNews->GetStory(game.todaysNews->GetCount() - 1), 3);
  TStringList free;
  game.getAvailableCrusaders(0, free);
  if (free.Count() > 0) game.hireCrusader(0, free[0]);
  game.playerTable.setValue(1, 7);
  game.universal_alienated = 2.5;
  game.hotSeatIndex = 1;
  game.currentPlayer = game.players[1].get();
  game.today += 3;
  game.turnNumber = 2;
  game.newEndorsersAvailable = true;
  game.daysPerTurn = 7;
}

// A golden text whose "@name" lines stand for an owned object's own lines:
// their layouts are pinned by the objects' own golden tests, the order and
// the game's own lines here.
std::string expand(std::string_view golden, const std::map<std::string, std::function<void(TStrings&)>>& blocks) {
  std::string text;
  for (const std::string& line : golden::Lines(golden)) {
    if (line.empty() || line[0] != '@') {
      (text += line) += '\n';
      continue;
    }
    const auto it = blocks.find(line.substr(1));
    if (it == blocks.end()) {
      ADD_FAILURE() << "no block " << line;
      continue;
    }
    TStringList lines;
    it->second(lines);
    for (int i = 0; i < lines.Count(); ++i) (text += lines[i]) += '\n';
  }
  return text;
}

// The line of today's box index, counted through the blocks before it.
int todaysIndexLine(const TGameXml& game, const TStrings& text) {
  TStringList before;
  game.parties->Save(before);
  game.nation->Save(before);
  for (const auto& p : game.players) p->Save(before);
  for (const auto& d : game.leaderDebates) d->Save(before);
  for (const auto& d : game.viceLeaderDebates) d->Save(before);
  for (const auto& a : game.leaderActivities) a->Save(before);
  for (const auto& a : game.viceLeaderActivities) a->Save(before);
  for (const auto& i : game.interviewers) i->Save(before);
  game.events->Save(before);
  game.adTypes->Save(before);
  // The game's 42 lines, six counts, days per turn, the names, two switches.
  const int line = 42 + before.Count() + 6 + 1 + 1 + game.crusaderNames.Count() + 2;
  return line < text.Count() ? line : -1;
}

using SavedState = MiniGame;

TEST_F(SavedState, GameTextKeepsTheLayoutLineByLine) {
  TGameXml& game = Build();
  playSome(game);
  game.scenariopath = "scenarios/mini/";
  game.spareText2 = "spare";
  game.coalition_offers = true;
  game.endorsement_offers = game.non_aggression_offers = game.viceleader_offers = game.random_events = false;
  game.savedFlag4 = true;
  game.endorserCount = 3;
  game.crusaderNames.Clear();
  game.crusaderNames.Add("Fenn Harrowby");
  game.crusaderNames.Add("Ines Ivel");
  game.playerWithdrew = true;
  ASSERT_EQ(game.getNumNewsBoxes(), 1);
  ASSERT_EQ(game.todaysNews->GetCount(), 1);

  std::map<std::string, std::function<void(TStrings&)>> blocks = {
      {"parties", [&](TStrings& l) { game.parties->Save(l); }},
      {"nation", [&](TStrings& l) { game.nation->Save(l); }},
      {"debates", [&](TStrings& l) {
         game.leaderDebates[0]->Save(l);
       }},
      {"mateDebates", [&](TStrings& l) { game.viceLeaderDebates[0]->Save(l); }},
      {"activities", [&](TStrings& l) {
         for (const auto& a : game.leaderActivities) a->Save(l);
       }},
      {"mateActivities", [&](TStrings& l) {
         for (const auto& a : game.viceLeaderActivities) a->Save(l);
       }},
      {"interviewer", [&](TStrings& l) { game.interviewers[0]->Save(l); }},
      {"events", [&](TStrings& l) { game.events->Save(l); }},
      {"adTypes", [&](TStrings& l) { game.adTypes->Save(l); }},
      {"carried", [&](TStrings& l) { game.carriedNews->Save(l); }},
      {"today", [&](TStrings& l) { game.newsHistory[0]->Save(l); }},
      {"endorsers", [&](TStrings& l) { game.endorsers->Save(l); }},
      {"economy", [&](TStrings& l) { game.economy->Save(l); }},
      {"poll", [&](TStrings& l) { game.pollHistory[0]->Save(l); }},
  };
  for (int i = 0; i < 4; ++i)
    blocks["player" + std::to_string(i)] = [&game, i](TStrings& l) { game.players[i]->Save(l); };

  const std::string golden = std::string(
                                 "0\n"
                                 "Mini Republic\n"
                                 "scenarios/mini/\n"
                                 "President\n"
                                 "Republic\n"
                                 "Voters\n"
                                 "\n"
                                 "$\n"
                                 "spare\n"
                                 // ads per player, PAC, ban days, money, fundraising, poll day,
                                 // difficulty, reserved, base CP, current player, turn
                                 "5\n1\n-1\n1\n10\n5\n1\n0\n4\n1\n2\n"
                                 // economy, spies, fog, primaries, dynamism, regionalism, French,
                                 // coalition, endorsement, non-aggression, running mate, events,
                                 // four reserved
                                 "1\n1\n0\n1\n0\n1\n0\n1\n0\n0\n0\n0\n0\n0\n0\n1\n"
                                 // 5 Jan 2009, 2 Mar 2009, 6 Apr 2009, 8 Jan 2009
                                 "39818\n39874\n39909\n39821\n"
                                 "0\n"
                                 "3\n"
                                 "@parties\n"
                                 "@nation\n"
                                 "4\n@player0\n@player1\n@player2\n@player3\n"
                                 "1\n@debates\n"
                                 "1\n@mateDebates\n"
                                 "7\n@activities\n"
                                 "5\n@mateActivities\n"
                                 "1\n@interviewer\n"
                                 "@events\n"
                                 // days per turn, the crusader names, two switches
                                 "7\n"
                                 "2\nFenn Harrowby\nInes Ivel\n"
                                 "0\n1\n"
                                 "@adTypes\n"
                                 // today's box, the carried box, the history
                                 "0\n"
                                 "@carried\n"
                                 "1\n@today\n"
                                 // spin on the one story, player by player
                                 "0\n0\n3\n0\n"
                                 "@endorsers\n"
                                 "@economy\n"
                                 "1\n@poll\n"
                                 // the per-player counters
                                 "32\n0\n7\n") +
                             golden::Repeat("0", 30) +
                             "0\n0\n0\n0\n"
                             // first day, withdrawal, new endorsers; alienation
                             "0\n1\n1\n"
                             "2.5\n";
  golden::ExpectSameLines(gameText(game), expand(golden, blocks));
}

TEST_F(SavedState, TurnTextKeepsTheLayoutLineByLine) {
  TGameXml& game = Build();
  playSome(game);
  game.crusaderNames.Clear();
  game.crusaderNames.Add("Ines Ivel");
  std::map<std::string, std::function<void(TStrings&)>> blocks = {
      {"parties", [&](TStrings& l) { game.parties->SaveTurnData(l); }},
      {"nation", [&](TStrings& l) { game.nation->SaveTurnData(l); }},
      {"players", [&](TStrings& l) {
         for (const auto& p : game.players) p->SaveTurnData(l);
       }},
      {"events", [&](TStrings& l) { game.events->SaveTurnData(l); }},
      {"carried", [&](TStrings& l) { game.carriedNews->Save(l); }},
      {"today", [&](TStrings& l) { game.newsHistory[0]->Save(l); }},
      {"endorsers", [&](TStrings& l) { game.endorsers->SaveTurnData(l); }},
      {"economy", [&](TStrings& l) { game.economy->Save(l); }},
      {"poll", [&](TStrings& l) {
         // The first poll: its previous half repeats the current one.
         TStringList whole;
         game.pollHistory.back()->Save(whole);
         const int half = (whole.Count() - 1) / 2;
         for (int i = 0; i < half; ++i) l.Add(whole[i]);
         l.Add("-1");
         l.Add(whole[whole.Count() - 1]);
       }},
  };
  // The contests' figures, each contest in turn order (the regions below a
  // region first): before any turn text every one travels, after one those
  // unchanged are a 0. Then each candidate's two polls,
  // none taken yet.
  const auto figures = [&](bool whole) {
    std::string lines;
    std::function<void(const TPoliticalUnit&)> walk = [&](const TPoliticalUnit& unit) {
      for (const auto& child : unit.children) walk(*child);
      for (const auto& contest : unit.electionEvents) {
        lines += whole ? "1\n" : "0\n";
        if (!whole) continue;
        TStringList seats;
        contest->seats->Save(seats);
        for (const std::string& line : kzt_test::LinesOf(seats)) lines += line + "\n";
      }
    };
    walk(*game.nation);
    return lines + golden::Repeat("NULL\nNULL\n0", 2 * game.getNumPlayers());
  };
  // The candidates held, by id in player order, after today.
  const std::string head =
      "39821\n"
      "4\nBLU1\nBLU2\nRED1\nRED2\n"
      "@parties\n@nation\n@players\n@events\n"
      "7\n"
      "1\nInes Ivel\n"
      "0\n@carried\n1\n@today\n"
      "@endorsers\n@economy\n";
  const std::string tail = "32\n0\n7\n" + golden::Repeat("0", 30) + "0\n0\n0\n0\n" + "0\n0\n1\n2.5\n";
  // The public polls: the history's length, the first poll sent, the polls
  // from there; before any turn has started, the whole history.
  ASSERT_EQ(game.pollHistory.size(), 1u);
  golden::ExpectSameLines(turnText(game), expand(head + "1\n0\n@poll\n" + figures(true) + tail, blocks));
  // A turn that took no public poll: the length alone.
  game.noteTurnTextShared();
  game.firstPublicPollChanged = 1;
  golden::ExpectSameLines(turnText(game), expand(head + "1\n1\n" + figures(false) + tail, blocks));
}

// What a text read back must give: the same text again, and the links the
// reader rebuilds.
void expectReadBack(TGameXml& built, TScenarioData* data) {
  // Line buffers, as the game's saves are: a bundled game runs to a million
  // lines.
  TLineBuffer written;
  built.saveState(written);
  // Behind a header, as in a save file.
  TLineBuffer file;
  file.Append("header 1");
  file.Append("header 2");
  for (int i = 0; i < written.Count(); ++i) file.Append(written.View(i));
  file.Append("after");
  auto read = std::make_unique<TGameXml>();
  read->scenarioData = data;
  ASSERT_EQ(read->loadState(file, 2), file.Count() - 1);
  TLineBuffer again;
  read->saveState(again);
  EXPECT_TRUE(SameLines(again, written));
  ASSERT_EQ(read->getNumRegions(), built.getNumRegions());
  for (int r = 0; r < read->getNumRegions(); ++r) {
    EXPECT_EQ(read->getRegion(r)->id, built.getRegion(r)->id);
    EXPECT_EQ(read->getRegion(r)->regionNumber, r);
  }
  ASSERT_EQ(read->getNumPlayers(), built.getNumPlayers());
  for (int i = 0; i < read->getNumPlayers(); ++i) {
    EXPECT_EQ(read->players[i]->leader->id, built.players[i]->leader->id);
    EXPECT_EQ(read->players[i]->interviewer == nullptr, built.players[i]->interviewer == nullptr);
    if (read->players[i]->interviewer) {
      EXPECT_EQ(read->players[i]->interviewer, read->interviewers[0].get());
    }
  }
  EXPECT_EQ(read->currentPlayer, read->getPlayer(built.hotSeatIndex));
  EXPECT_EQ(read->todaysNews, read->newsHistory.back().get());
  EXPECT_TRUE(read->constructed);
  EXPECT_EQ(read->colourStrip->getWidth(), built.colourStrip->getWidth());
  EXPECT_EQ(read->intra_party_coefficient, built.intra_party_coefficient);
  EXPECT_EQ(read->inter_party_coefficient, built.inter_party_coefficient);
  EXPECT_TRUE(kzt_test::TakeReports().empty());
}

TEST_F(SavedState, MiniGamesReadBackWhole) {
  for (bool primaries : {true, false}) {
    SCOPED_TRACE(primaries);
    TGameXml& game = Build(primaries);
    playSome(game);
    expectReadBack(game, data.get());
  }
}

TEST(SavedStateScenarios, BundledAndFixtureScenariosReadBackWhole) {
  for (const std::string& source : {BundledScenario("ostria"), BundledScenario("vantmark"),
                                    kzt_test::FixturePath("engine/mini_general")})
    for (bool primaries : {true, false}) {
      SCOPED_TRACE(source + (primaries ? " with primaries" : " without"));
      TStagedScenario staged(source);
      auto data = staged.Load();
      TStagedScenario::SetSetting(*data, "primaries_on", primaries ? "1" : "0");
      TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
      TGameXml game(data.get(), false);
      playSome(game);
      expectReadBack(game, data.get());
    }
  kzt_test::TakeReports();
}

// A candidate of the party that holds office is marked so, in a new game
// and in a saved one from before the mark was set.
TEST_F(SavedState, TheIncumbentPartysCandidatesAreMarked) {
  TGameXml& game = Build();
  const int expected[] = {1, 1, 0, 0};  // Blue holds office, Red does not
  for (int i = 0; i < game.getNumPlayers(); ++i) EXPECT_EQ(game.players[i]->incumbentParty, expected[i]) << i;
  for (const auto& player : game.players) player->incumbentParty = 0;
  auto loaded = readGame(gameText(game), data.get());
  for (int i = 0; i < loaded->getNumPlayers(); ++i) EXPECT_EQ(loaded->players[i]->incumbentParty, expected[i]) << i;
}

TEST_F(SavedState, ReadingTakesTheFallbacksForBadIndexes) {
  TGameXml& game = Build();
  playSome(game);
  game.newsHistory.push_back(std::make_unique<TNewsBox>());
  game.todaysNews = game.newsHistory.back().get();
  for (int bad : {4, 40, -2}) {
    game.hotSeatIndex = bad;
    TStringList text = gameText(game);
    // Today's box is saved as 1 of 2; point it past the history.
    const int todayLine = todaysIndexLine(game, text);
    ASSERT_GT(todayLine, 0);
    ASSERT_EQ(text[todayLine], "1");
    text.Put(todayLine, "9");
    auto read = readGame(text, data.get());
    EXPECT_EQ(read->hotSeatIndex, 0) << bad;
    EXPECT_EQ(read->currentPlayer, read->players[0].get());
    EXPECT_EQ(read->todaysNews, read->newsHistory.back().get());
  }
}

// The party coefficients are not in the text: a read game takes the
// scenario's while the primaries run, 2.0 from the general election on.
TEST_F(SavedState, ReadGameTakesThePartyCoefficientsFromItsScenario) {
  TGameXml& game = Build();
  ASSERT_EQ(game.intra_party_coefficient, 1.5);
  EXPECT_EQ(readGame(gameText(game), data.get())->intra_party_coefficient, 1.5);
  EXPECT_EQ(readGame(gameText(game), data.get())->inter_party_coefficient, 1.0);
  // Without the scenario at hand, and from the general election on.
  EXPECT_EQ(readClientGame(gameText(game))->intra_party_coefficient, 2.0);
  game.today = game.generalElectionStart;
  EXPECT_EQ(readGame(gameText(game), data.get())->intra_party_coefficient, 2.0);
  EXPECT_EQ(readGame(gameText(game), data.get())->inter_party_coefficient, 2.0);
}

// The line a refusal names: one-based, in the list as given.
int lineOf(const std::string& message) {
  const std::string key = "saved state line ";
  const auto at = message.find(key);
  return at == std::string::npos ? -1 : std::stoi(message.substr(at + key.size()));
}

// A network client holds no scenario: the host's start carries the two
// coefficients after the game text, each read within the scenario's own
// range, and nothing may follow them.
TEST_F(SavedState, AClientTakesThePartyCoefficientsFromTheStart) {
  TGameXml& game = Build();
  TStringList start;
  SaveStartText(game, start);
  const int n = gameText(game).Count();
  ASSERT_EQ(start.Count(), n + 2);
  EXPECT_EQ(start[n], "1.5");
  EXPECT_EQ(start[n + 1], "1");
  // As a network client reads it: no pictures.
  auto clientGame = [] {
    auto game = std::make_unique<TGameXml>();
    game->networked = true;
    game->withGraphics = false;
    return game;
  };
  auto client = clientGame();
  EXPECT_EQ(LoadStartText(*client, start), n + 2);
  EXPECT_EQ(client->intra_party_coefficient, 1.5);
  EXPECT_EQ(client->inter_party_coefficient, 1.0);

  SetMoneyScale(1);
  struct Case {
    const char* what;
    std::function<void(TStringList&)> edit;
    int line;  // one-based where refused; 0: read, with that intra coefficient
    double intra;
  };
  const Case cases[] = {
      {"at the range's low end", [&](TStringList& t) { t.Put(n, "-100000000"); }, 0, -1e8},
      {"at its high end", [&](TStringList& t) { t.Put(n, "100000000"); }, 0, 1e8},
      {"past its high end", [&](TStringList& t) { t.Put(n, "100000001"); }, n + 1, 0},
      {"past its low end", [&](TStringList& t) { t.Put(n + 1, "-100000001"); }, n + 2, 0},
      {"not a number", [&](TStringList& t) { t.Put(n, "nan"); }, n + 1, 0},
      {"the second missing", [&](TStringList& t) { t.Delete(n + 1); }, n + 2, 0},
      {"without them, as a save", [&](TStringList& t) {
         t.Delete(n + 1);
         t.Delete(n);
       }, n + 1, 0},
      {"a line more", [&](TStringList& t) { t.Add("2"); }, n + 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList text(start);
    c.edit(text);
    // A money coefficient of its own, which a refused start must not leave.
    text.Put(12, "7");
    auto read = clientGame();
    try {
      LoadStartText(*read, text);
      EXPECT_EQ(c.line, 0) << "read";
      EXPECT_EQ(read->intra_party_coefficient, c.intra);
      EXPECT_EQ(GetMoneyScale(), 7);
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(lineOf(e.what()), c.line) << e.what();
      EXPECT_EQ(GetMoneyScale(), 1);
    }
    SetMoneyScale(1);
  }
  kzt_test::TakeReports();
}

TEST_F(SavedState, BrokenGameTextsAreRefusedAtTheirLine) {
  TGameXml& game = Build();
  playSome(game);
  const TStringList good = gameText(game);
  TStringList prefix;
  game.parties->Save(prefix);
  game.nation->Save(prefix);
  const int playerCountLine = 42 + prefix.Count();
  const int last = good.Count() - 1;
  TStringList carried;
  game.carriedNews->Save(carried);
  const int historyLine = todaysIndexLine(game, good) + 1 + carried.Count();
  ASSERT_EQ(good[historyLine], "1");
  // The program-wide money scale belongs to the game in play.
  SetMoneyScale(1);

  struct Case {
    const char* what;
    std::function<void(TStringList&)> edit;
    int line;  // zero-based, in the edited text
  };
  const Case cases[] = {
      {"truncated in the middle", [&](TStringList& t) { while (t.Count() > playerCountLine + 5) t.Delete(t.Count() - 1); },
       playerCountLine + 5},
      {"truncated before the last line", [&](TStringList& t) { t.Delete(last); }, last},
      {"too many players", [&](TStringList& t) { t.Put(playerCountLine, "33"); }, playerCountLine},
      {"a huge news history", [&](TStringList& t) { t.Put(historyLine, "99999999"); }, historyLine},
      {"money that is not a number", [&](TStringList& t) { t.Put(12, "1.0e3"); }, 12},
      {"a money coefficient of 0", [&](TStringList& t) { t.Put(12, "0"); }, 12},
      {"alienation not a number", [&](TStringList& t) { t.Put(last, "lots"); }, last},
      {"an unknown candidate", [&](TStringList& t) { t.Put(playerCountLine + 1, "NOBODY"); }, playerCountLine + 1},
      {"a picture folder outside", [&](TStringList& t) { t.Put(2, "../../etc"); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStringList text(good);
    c.edit(text);
    // A different money coefficient, which must not reach the game in play.
    if (text[12] == "1") text.Put(12, "7");
    auto read = std::make_unique<TGameXml>();
    try {
      read->loadState(text, 0);
      ADD_FAILURE() << "read";
    } catch (const ESavedStateError& e) {
      if (c.line >= 0) {
        EXPECT_EQ(lineOf(e.what()), c.line + 1) << e.what();
      }
      EXPECT_GT(lineOf(e.what()), 0) << e.what();
    }
    EXPECT_EQ(GetMoneyScale(), 1);
    // The refused game is still whole enough to be freed.
    read.reset();
    EXPECT_TRUE(SameLines(gameText(game), good));
  }
  // The candidates of the game in play are still there.
  for (const auto& player : game.players) EXPECT_EQ(player->leader->party->GetLeaderByName(player->leader->id), player->leader.get());
  kzt_test::TakeReports();
}

// Host and client: the client starts from the host's game text and follows
// each turn by the turn text alone.
TEST_F(SavedState, ClientFollowsTheHostByTurnTexts) {
  TGameXml& host = Build();
  auto client = readClientGame(gameText(host));
  EXPECT_FALSE(client->colourStrip && client->colourStrip->getWidth() > 0);

  // What a turn changes on the host, including a fresh public poll.
  playSome(host);
  host.players[1]->leader->funds += 1234;
  host.players[0]->turnSummary.Add("Polls are up.");
  host.daysPerTurn = 3;
  host.crusaderNames.Add("Nobody Yet");
  host.economy->value = 5;
  const int pollsBefore = static_cast<int>(client->pollHistory.size());
  aTurnApart(host, *client);
  client->loadTurnData(turnText(host));
  host.noteTurnTextShared();

  EXPECT_EQ(static_cast<int>(client->pollHistory.size()), pollsBefore + 1);
  EXPECT_EQ(client->players[1]->leader->funds, host.players[1]->leader->funds);
  EXPECT_EQ(client->universal_alienated, 2.5);
  EXPECT_EQ(client->playerTable.getValue(1), 7);
  // Both sides now write the same turn.
  EXPECT_EQ(kzt_test::LinesOf(turnText(*client)), kzt_test::LinesOf(turnText(host)));
  // Each candidate's polls are his on the host (none taken here): the
  // public poll is not copied into them.
  for (int i = 0; i < host.getNumPlayers(); ++i) {
    for (auto which : {&TPlayer::generalPoll, &TPlayer::primaryPoll}) {
      TStringList got, want;
      ((*client->players[i]).*which)->Save(got);
      ((*host.players[i]).*which)->Save(want);
      EXPECT_EQ(kzt_test::LinesOf(got), kzt_test::LinesOf(want));
    }
  }
  EXPECT_TRUE(kzt_test::TakeReports().empty());
}

TEST_F(SavedState, TurnWithoutAPollKeepsTheClientsPolls) {
  TGameXml& host = Build();
  playSome(host);
  auto client = readClientGame(gameText(host));
  TStringList general;
  client->players[0]->generalPoll->Save(general);
  TStringList primary;
  client->players[3]->primaryPoll->Save(primary);
  // No party has a poll of its own yet.
  ASSERT_EQ(client->players[3]->leader->party->GetLatestPoll(), nullptr);

  // A turn that took no poll.
  host.firstPublicPollChanged = static_cast<int>(host.pollHistory.size());
  host.universal_alienated = 4.25;
  aTurnApart(host, *client);
  client->loadTurnData(turnText(host));
  EXPECT_EQ(client->pollHistory.size(), host.pollHistory.size());
  EXPECT_EQ(client->universal_alienated, 4.25);
  TStringList generalAfter;
  client->players[0]->generalPoll->Save(generalAfter);
  TStringList primaryAfter;
  client->players[3]->primaryPoll->Save(primaryAfter);
  EXPECT_EQ(kzt_test::LinesOf(primaryAfter), kzt_test::LinesOf(primary));
  // The general-election poll is the host's candidate's, as it was.
  EXPECT_EQ(kzt_test::LinesOf(generalAfter), kzt_test::LinesOf(general));
}

// Every public poll of a turn travels (the general election's start takes
// two), each once: the client's history ends as the host's.
TEST_F(SavedState, EveryPublicPollOfATurnTravelsOnce) {
  TGameXml& host = Build();
  playSome(host);
  auto client = readClientGame(gameText(host));
  const auto historyText = [](const TGameXml& game) {
    TStringList lines;
    for (const auto& poll : game.pollHistory) poll->Save(lines);
    return kzt_test::LinesOf(lines);
  };
  TScopedRandom seeded(std::make_unique<TSeededRandom>(3));
  for (int polls : {2, 0, 1}) {
    SCOPED_TRACE(polls);
    host.firstPublicPollChanged = static_cast<int>(host.pollHistory.size());
    // A week apart, as a game takes them.
    for (int i = 0; i < polls; ++i) {
      host.today += 7;
      host.takePoll(nullptr);
    }
    aTurnApart(host, *client);
    const TStringList turn = turnText(host);
    client->loadTurnData(turn);
    EXPECT_EQ(client->pollHistory.size(), host.pollHistory.size());
    EXPECT_EQ(historyText(*client), historyText(host));
  }
  kzt_test::TakeReports();
}

TEST_F(SavedState, BrokenTurnTextsLeaveTheClientAsItWas) {
  TGameXml& host = Build();
  auto client = readClientGame(gameText(host));
  playSome(host);
  host.players[1]->leader->funds += 1234;
  aTurnApart(host, *client);
  const TStringList good = turnText(host);
  const TStringList before = gameText(*client);
  const int last = good.Count() - 1;
  const std::function<void(TStringList&)> edits[] = {
      [&](TStringList& t) { t.Delete(last); },
      [&](TStringList& t) { while (t.Count() > last / 2) t.Delete(t.Count() - 1); },
      [&](TStringList& t) { t.Put(last - 4, "many"); },
      [&](TStringList& t) { t.Put(0, "yesterday"); },
  };
  for (const auto& edit : edits) {
    TStringList text(good);
    edit(text);
    EXPECT_THROW(client->loadTurnData(text), ESavedStateError);
    EXPECT_TRUE(SameLines(gameText(*client), before));
  }
  // The good text still reads afterwards.
  client->loadTurnData(good);
  EXPECT_EQ(client->players[1]->leader->funds, host.players[1]->leader->funds);
  kzt_test::TakeReports();
}

// The contests' figures as a game holds them, region by region.
void saveFigures(const TPoliticalUnit& unit, TStringList& lines) {
  for (const auto& child : unit.children) saveFigures(*child, lines);
  for (const auto& contest : unit.electionEvents) contest->seats->Save(lines);
}

std::vector<std::string> contestFigures(const TGameXml& game) {
  TStringList lines;
  saveFigures(*game.nation, lines);
  return kzt_test::LinesOf(lines);
}

// Writing a turn text changes nothing the next one is written against:
// written twice, a log's copy and the one sent, it is the same text. The
// host notes what every machine then shares, and the client that read it
// follows the next turn.
TEST_F(SavedState, WritingATurnTextLeavesWhatTheNextIsWrittenAgainst) {
  TGameXml& host = Build();
  host.beginGame();
  auto client = readClientGame(gameText(host));
  host.noteTurnTextShared();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn);
    host.processTurn();
    const TStringList logged = turnText(host);
    const TStringList sent = turnText(host);
    EXPECT_TRUE(SameLines(sent, logged));
    client->loadTurnData(sent);
    host.noteTurnTextShared();
    EXPECT_EQ(contestFigures(*client), contestFigures(host));
  }
  kzt_test::TakeReports();
}

// The public polls of a host's text: no more than the game has taken by
// the text's day, so that the client, playing on as the host once the host
// leaves, takes its own weekly polls and writes turn texts another client
// follows to election day, and a save that reads back as its game. The mini
// scenario starts on Monday 5 January 2009 and polls on Thursdays: thirty
// days on, the first poll and those of 8, 15, 22 and 29 January make five.
TEST_F(SavedState, APublicPollListPastThePollsOfTheGamesDayIsRefused) {
  TGameXml& host = Build();
  host.beginGame();
  auto client = readClientGame(gameText(host));
  host.noteTurnTextShared();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  host.today += 30;
  ASSERT_EQ(host.getPollsHeldBy(host.today), 5);
  host.firstPublicPollChanged = static_cast<int>(host.pollHistory.size());
  while (host.pollHistory.size() < 5) host.takePoll(nullptr);
  aTurnApart(host, *client);
  const TStringList atBound = turnText(host);
  host.takePoll(nullptr);
  const TStringList before = gameText(*client);
  try {
    client->loadTurnData(turnText(host));
    ADD_FAILURE() << "six polls were taken";
  } catch (const ESavedStateError& e) {
    EXPECT_NE(std::string(e.what()).find("count 6 is outside 0 .. 5"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(SameLines(gameText(*client), before));

  client->loadTurnData(atBound);
  ASSERT_EQ(client->pollHistory.size(), 5u);
  auto other = readClientGame(gameText(*client));
  for (int turn = 1; !client->isGameOver(); ++turn) {
    ASSERT_LT(turn, 100) << "the game does not come to an end";
    ASSERT_NO_FATAL_FAILURE(playTurnFollowed(*client, *other));
  }
  EXPECT_GT(client->pollHistory.size(), 5u);
  // The conventions' losers have left.
  EXPECT_EQ(client->getNumPlayers(), 2);
  const TStringList saved = gameText(*client);
  EXPECT_TRUE(SameLines(gameText(*readGame(saved, data.get())), saved));
  EXPECT_TRUE(SameLines(sharedText(*other), sharedText(*client)));
  kzt_test::TakeReports();
}

// A scenario whose general election starts on 1 March, eight weeks less a
// day after the game, cuts the last turn of the primaries to six days (23 to
// 28 February); its conventions on the 26th and 27th leave two candidates
// out of the race. They leave on the 28th, inside the turn: 54 days after
// the start, a multiple of the turn's 6 days, is the day the date takes for
// a turn's first. The host's text names whom it holds, so its client drops
// them with it and holds the host's game.
TEST_F(SavedState, AClientFollowsTheHostThroughATurnCutShortBeforeTheGeneralElection) {
  staged.Replace("scenario.xml", "<start_date>03/02/2009</start_date>", "<start_date>03/01/2009</start_date>");
  TGameXml& host = Build();
  host.beginGame();
  auto client = readClientGame(gameText(host));
  host.noteTurnTextShared();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  std::vector<int> playersAfterDay;
  host.afterDay = [&](int) { playersAfterDay.push_back(host.getNumPlayers()); };
  bool cut = false;
  while (host.getNumPlayers() > 2 || host.primaries_on) {
    ASSERT_LT(host.turnNumber, 20) << "the conventions leave nobody out";
    const TDateTime turnStart = host.today;
    playersAfterDay.clear();
    ASSERT_NO_FATAL_FAILURE(playTurnFollowed(host, *client));
    if (DaysBetween(turnStart, host.today) == 6) {
      cut = true;
      EXPECT_EQ(DaysBetween(host.startDate, turnStart), 49);
      EXPECT_EQ(playersAfterDay, (std::vector<int>{4, 4, 4, 4, 4, 2}));
    }
    EXPECT_TRUE(SameLines(sharedText(*client), sharedText(host))) << "turn " << host.turnNumber;
  }
  EXPECT_TRUE(cut);
  kzt_test::TakeReports();
}

// The candidates a turn text names are the client's, in its order, less
// those the host dropped; a list that names another, in another order, more
// of them or none is refused at its line and the client keeps its game.
TEST_F(SavedState, ATurnTextNamingCandidatesTheClientDoesNotHoldIsRefused) {
  TGameXml& host = Build();
  auto client = readClientGame(gameText(host));
  playSome(host);
  aTurnApart(host, *client);
  const TStringList good = turnText(host);
  ASSERT_EQ(good[1], "4");
  const TStringList before = gameText(*client);
  const struct {
    std::function<void(TStringList&)> edit;
    int line;
  } cases[] = {
      {[](TStringList& t) { t.Put(2, "BLU9"); }, 2},
      {[](TStringList& t) {
         t.Put(2, "BLU2");
         t.Put(3, "BLU1");
       },
       3},
      {[](TStringList& t) { t.Put(5, "RED1"); }, 5},
      {[](TStringList& t) { t.Put(1, "5"); }, 1},
      {[](TStringList& t) {
         t.Put(1, "0");
         for (int i = 0; i < 4; ++i) t.Delete(2);
       },
       1},
  };
  for (const auto& c : cases) {
    TStringList text(good);
    c.edit(text);
    try {
      client->loadTurnData(text);
      ADD_FAILURE() << "line " << c.line << " was taken";
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(e.Line(), c.line) << e.what();
    }
    EXPECT_TRUE(SameLines(gameText(*client), before));
  }
  client->loadTurnData(good);
  EXPECT_EQ(client->getNumPlayers(), 4);
  kzt_test::TakeReports();
}

// The host drops the candidates who withdrew on a turn's first day; its
// text then names the others, and the client drops exactly those the host
// dropped, whatever it holds flagged.
TEST_F(SavedState, TheClientDropsWhomTheHostDropped) {
  TGameXml& host = Build();
  host.beginGame();
  auto client = readClientGame(gameText(host));
  host.noteTurnTextShared();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(5));
  host.getPlayer(1)->outOfRace = true;
  host.getPlayer(2)->outOfRace = true;
  // Flagged on the client alone: the text still names him.
  client->getPlayer(3)->outOfRace = true;
  host.processTurn();
  ASSERT_EQ(host.getNumPlayers(), 2);
  client->loadTurnData(turnText(host));
  ++client->turnNumber;
  ASSERT_EQ(client->getNumPlayers(), 2);
  EXPECT_EQ(client->getPlayer(0)->leader->id, "BLU1");
  EXPECT_EQ(client->getPlayer(1)->leader->id, "RED2");
  EXPECT_TRUE(SameLines(sharedText(*client), sharedText(host)));
  kzt_test::TakeReports();
}

// Figures no game holds, each in a host's turn text: refused naming what is
// wrong, and the client keeps its game. Each case changes the host's game
// (or the text it writes) after the last text both hold.
TEST_F(SavedState, TurnFiguresNoGameHoldsAreRefusedAndTheClientKeepsItsGame) {
  // The text with the line that the change moves set to the value.
  const auto lineOf = [](TGameXml& host, const std::function<void()>& change, const char* value) {
    const TStringList before = turnText(host);
    change();
    TStringList after = turnText(host);
    for (int i = 0; i < before.Count() && i < after.Count(); ++i)
      if (before[i] != after[i]) {
        after.Put(i, value);
        return after;
      }
    ADD_FAILURE() << "no line moved";
    return after;
  };
  const auto firstContest = [](TGameXml& host) { return host.getRegion(0)->electionEvents.front().get(); };
  struct Case {
    const char* what;
    std::function<TStringList(TGameXml&)> text;
    const char* said;
  };
  const Case cases[] = {
      {"a candidate's votes below nothing",
       [&](TGameXml& host) {
         firstContest(host)->seats->GetPercentages()->committedVotes.SetValue(0, -5);
         return turnText(host);
       },
       "a candidate's votes are -5"},
      {"a held flag of 2",
       [&](TGameXml& host) {
         TElectionEvent* contest = firstContest(host);
         return lineOf(host, [&] { contest->held = !contest->held; }, "2");
       },
       "2 is outside 0 .. 1"},
      {"a held flag of -1",
       [&](TGameXml& host) {
         TElectionEvent* contest = firstContest(host);
         return lineOf(host, [&] { contest->held = !contest->held; }, "-1");
       },
       "-1 is outside 0 .. 1"},
      {"a poll age below nothing",
       [&](TGameXml& host) {
         host.players[0]->generalPoll->pollAge = -1;
         return turnText(host);
       },
       "-1 is outside 0 .. 3652058"},
      {"a poll age past the days a game's dates span",
       [&](TGameXml& host) {
         host.players[0]->generalPoll->pollAge = 100000000;
         return turnText(host);
       },
       "100000000 is outside 0 .. 3652058"},
      {"a poll of no entries",
       [&](TGameXml& host) {
         auto empty = std::make_unique<TPollData>(host.players[0].get(), &host);
         empty->SetNewPoll({});
         host.players[0]->generalPoll = std::move(empty);
         return turnText(host);
       },
       "0 is outside 1 .. 151"},
      {"a strategy value past 100",
       [&](TGameXml& host) {
         host.players[0]->generalStrategy->SetPriority(host.getRegion(0), 101);
         return turnText(host);
       },
       "101 is outside 0 .. 100"},
      {"a strategy value below nothing",
       [&](TGameXml& host) {
         host.players[0]->generalStrategy->SetPriority(host.getRegion(0), -100000000);
         return turnText(host);
       },
       "-100000000 is outside 0 .. 100"},
      // The North's blocks hold its 700,000 eligible voters (its parties
      // start at 50.8 and 49.2 percent of them); a contest there counts them
      // and one vote for a tie drawn on election day: 700,001, within a
      // millionth.
      {"a candidate's votes past his region's voters",
       [&](TGameXml& host) {
         TPercentages& shares = *firstContest(host)->seats->GetPercentages();
         shares.Clear();
         shares.AddVotes(host.players[0]->leader.get(), VoteCategory::kCommitted, 700002);
         return turnText(host);
       },
       "the seats of region 'NOR', party 'NULL': the shares count 700002 votes, past what the region's 1 leaf gives"},
      {"a grand total past the region's voters",
       [&](TGameXml& host) {
         firstContest(host)->seats->GetPercentages()->grandTotal = 700002;
         return turnText(host);
       },
       "the shares count 700002 votes, past what the region's 1 leaf gives"},
      // The nation's: its three regions' 700,000, 420,000 and 280,000 and
      // a tie's vote in each, 1,400,003 within 1.4 votes.
      {"a nation's grand total past its regions' voters",
       [&](TGameXml& host) {
         host.nation->electionEvents.front()->seats->GetPercentages()->grandTotal = 1400010;
         return turnText(host);
       },
       "the shares count 1400010 votes, past what the region's 3 leaves give"},
      // Voters only move between a region's blocks.
      {"a region's voters grown",
       [&](TGameXml& host) {
         host.getRegion(0)->people->GetPerson(0)->votes += 1000;
         return turnText(host);
       },
       "the voter blocks hold 701000 votes where the region's held 7e+05"},
      {"a region's voters shrunk",
       [&](TGameXml& host) {
         host.getRegion(0)->people->GetPerson(0)->votes -= 1000;
         return turnText(host);
       },
       "the voter blocks hold 699000 votes where the region's held 7e+05"},
      {"a voter block below nothing",
       [&](TGameXml& host) {
         host.getRegion(0)->people->GetPerson(0)->votes = -5;
         return turnText(host);
       },
       "-5 is outside 0 .. 1e+12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameXml& host = Build();
    host.beginGame();
    auto client = readClientGame(gameText(host));
    host.noteTurnTextShared();
    host.today += host.turnDaysFrom(host.today);
    const TStringList text = c.text(host);
    const TStringList before = gameText(*client);
    try {
      client->loadTurnData(text);
      ADD_FAILURE() << "read";
    } catch (const ESavedStateError& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
    EXPECT_TRUE(SameLines(gameText(*client), before));
  }
  kzt_test::TakeReports();
}

// Saves hold what a game can: voter blocks of no fewer than no voters, and
// contests that count no more than their region's voters give (the North's
// 700,000 and a drawn tie's vote; the nation's 1,400,000 and one a region).
// A game played on, with a client following it, still reads, and so do
// its saves, held contests and all.
TEST_F(SavedState, SavesOfVotersNoGameHoldsAreRefusedAndPlayedGamesRead) {
  TGameXml& host = Build();
  host.beginGame();
  auto client = readClientGame(gameText(host));
  host.noteTurnTextShared();
  TScopedRandom seeded(std::make_unique<TSeededRandom>(7));
  // Past the North's and the South's primaries (10 and 15 February).
  for (int turn = 0; turn < 8 && !host.isGameOver(); ++turn) {
    ASSERT_NO_FATAL_FAILURE(playTurnFollowed(host, *client));
  }
  TElectionEvent* primary = host.getRegion(0)->GetElectionEventForParty(host.parties->GetPartyByName("BLU"));
  ASSERT_TRUE(primary && primary->held);
  EXPECT_NO_THROW(readGame(gameText(host), data.get()));
  EXPECT_NO_THROW(readGame(gameText(*client), data.get()));

  // Where the North's lines lie: after the game's 42 lines, the parties and
  // the nation's id, kind and region count come its id, kind, "NULL" for no
  // sub-regions and its contest count; then its contests, the block count,
  // and the first block's votes.
  TStringList parties;
  host.parties->Save(parties);
  const int northContest = 42 + parties.Count() + 3 + 4;
  TStringList northContests;
  for (const auto& contest : host.getRegion(0)->electionEvents) contest->Save(northContests);
  const int firstBlock = northContest + northContests.Count() + 1;
  TPercentages& north = *host.getRegion(0)->electionEvents.front()->seats->GetPercentages();
  TPercentages& nation = *host.nation->electionEvents.front()->seats->GetPercentages();
  const double nationTotal = nation.grandTotal;
  const auto refused = [&](const TStringList& text, int line, const std::string& said) {
    try {
      readGame(text, data.get());
      ADD_FAILURE() << "read";
    } catch (const ESavedStateError& e) {
      EXPECT_EQ(lineOf(e.what()), line + 1) << e.what();
      EXPECT_NE(std::string(e.what()).find(said), std::string::npos) << e.what();
    }
  };
  {
    SCOPED_TRACE("a voter block below nothing");
    TStringList text = gameText(host);
    ASSERT_EQ(text[firstBlock], RealToText(host.getRegion(0)->people->GetPerson(0)->votes));
    text.Put(firstBlock, "-5");
    refused(text, firstBlock, "-5 is outside 0 .. 1e+12");
  }
  {
    SCOPED_TRACE("a grand total past the North's voters");
    north.grandTotal = 700002;
    refused(gameText(host), northContest,
            "the contest of region 'NOR', party 'NULL': the shares count 700002 votes, past what the region's 1 leaf "
            "gives");
  }
  {
    SCOPED_TRACE("a candidate's votes past the North's voters");
    north.Clear();
    north.AddVotes(host.players[0]->leader.get(), VoteCategory::kCommitted, 700002);
    refused(gameText(host), northContest, "the shares count 700002 votes, past what the region's 1 leaf gives");
  }
  // At the bound, every voter, a drawn tie's vote and a millionth of the
  // voters for rounding (700,001.7), the North reads: the nation's
  // contest, read after it, is the one refused.
  north.Clear();
  north.AddVotes(host.players[0]->leader.get(), VoteCategory::kCommitted, 700001.5);
  // The nation's first contest follows its regions' lines and its contest count.
  TStringList regions;
  for (const auto& region : host.nation->children) region->Save(regions);
  const int nationContest = 42 + parties.Count() + 3 + regions.Count() + 1;
  {
    SCOPED_TRACE("the nation's grand total past its regions' voters");
    nation.grandTotal = 1400010;
    refused(gameText(host), nationContest, "the shares count 1400010 votes, past what the region's 3 leaves give");
  }
  // The nation's bound: 1,400,003 and 1.4 for rounding.
  nation.grandTotal = 1400004;
  EXPECT_NO_THROW(readGame(gameText(host), data.get()));
  nation.grandTotal = nationTotal;
  kzt_test::TakeReports();
}

}  // namespace
