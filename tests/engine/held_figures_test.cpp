// Rules a save or a host's turn text is read by, each against figures worked
// by hand from the mini scenario's calendar and voters: the public polls a
// game holds by its day, the party coefficients a client sets on the eve of
// the general election, the flag in front of each contest's figures and a
// region's voters from one turn to the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "engine/start_text.h"
#include "game_texts.h"
#include "mini_game.h"
#include "platform/rtl/line_buffer.h"
#include "platform/rtl/datetime.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

namespace {

// As a network client starts: no pictures.
std::unique_ptr<TGameXml> clientGame() {
  auto game = std::make_unique<TGameXml>();
  game->networked = true;
  game->withGraphics = false;
  return game;
}

// The refusal's text, or "read".
template <typename Read>
std::string outcome(Read read) {
  try {
    read();
    return "read";
  } catch (const ESavedStateError& e) {
    return e.what();
  }
}

using HeldFigures = MiniGame;

// The mini game starts on Monday 5 January 2009 and takes its weekly poll
// while a Thursday is played (days 3, 10, ... 87 of the game); the general
// election starts on Monday 2 March (day 56), whose poll is taken on the
// day before (55); election day is Monday 6 April (day 91). The polls held
// as a day begins are the first, those of the days before it, and the
// general election's once its eve is played: never the day's own.
TEST_F(HeldFigures, ThePublicPollsAGameHoldsByItsDay) {
  TGameXml& game = Build();
  ASSERT_EQ(DayOfWeek(game.startDate), 2);
  ASSERT_EQ(DayOfWeek(game.startDate + 3), 5);
  ASSERT_EQ(WholeDay(game.generalElectionStart) - WholeDay(game.startDate), 56);
  ASSERT_EQ(WholeDay(game.electionDay) - WholeDay(game.startDate), 91);
  struct Case {
    int day;
    int polls;
  };
  const Case cases[] = {
      {0, 1},
      {3, 1},  // the first Thursday, not yet played
      {4, 2},
      {30, 5},   // and those of days 10, 17, 24
      {55, 9},   // eight Thursdays; the eve not yet played
      {56, 10},  // the general election's own
      {59, 10},
      {60, 11},
      {91, 15},  // thirteen Thursdays to day 87
      // Past the last day a game plays (a week after election day, 98):
      // the Thursday of day 94 and no more.
      {98, 16},
      {400, 16},
  };
  for (const Case& c : cases) EXPECT_EQ(game.getPollsHeldBy(game.startDate + c.day), c.polls) << "day " << c.day;
}

// A save holds no more public polls than its game has taken by its day.
TEST_F(HeldFigures, ASavesPublicPollsAreBoundedByItsDay) {
  struct Case {
    int day;
    int polls;
    const char* said;  // "read", or what the refusal says
  };
  const Case cases[] = {
      {3, 1, "read"},
      {3, 2, "count 2 is outside 0 .. 1"},
      {30, 5, "read"},
      {30, 6, "count 6 is outside 0 .. 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day) + ", " + std::to_string(c.polls) + " polls");
    TGameXml& game = Build();
    game.beginGame();
    ASSERT_EQ(game.pollHistory.size(), 1u);
    game.today = game.startDate + c.day;
    while (static_cast<int>(game.pollHistory.size()) < c.polls) game.takePoll(nullptr);
    const TStringList text = gameText(game);
    const std::string got = outcome([&] {
      auto read = std::make_unique<TGameXml>();
      read->scenarioData = data.get();
      read->loadState(text, 0);
    });
    EXPECT_NE(got.find(c.said), std::string::npos) << got;
  }
}

// The party coefficients are not in the turn text: the host sets both to
// 2.0 while it plays the eve of the general election (day 55) with the
// primaries on, and a client whose turn went through that day does too.
// The mini scenario's own are 1.5 and 1.
TEST_F(HeldFigures, AClientSetsThePartyCoefficientsOnTheTurnThatPlaysTheEve) {
  TGameXml& host = Build();
  host.beginGame();
  TStringList start;
  SaveStartText(host, start);
  struct Case {
    const char* what;
    int from, to;  // the client's day before the turn, and the text's
    double intra, inter;
  };
  const Case cases[] = {
      {"a turn that ends as the eve begins", 48, 55, 1.5, 1.0},
      {"a turn that plays the eve", 49, 56, 2.0, 2.0},
      {"a turn of the eve alone", 55, 56, 2.0, 2.0},
      // Only the eve's turn changes them.
      {"a later turn", 56, 57, 1.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto client = clientGame();
    LoadStartText(*client, start);
    ASSERT_EQ(client->intra_party_coefficient, 1.5);
    ASSERT_EQ(client->inter_party_coefficient, 1.0);
    client->today = client->startDate + c.from;
    host.today = host.startDate + c.to;
    ASSERT_NO_THROW(client->loadTurnData(turnText(host)));
    EXPECT_EQ(client->intra_party_coefficient, c.intra);
    EXPECT_EQ(client->inter_party_coefficient, c.inter);
  }
  kzt_test::TakeReports();
}

// Each contest's figures in a turn text follow a flag, written 0 (as the
// client has them) or 1 (they follow): any other value is no text of ours.
TEST_F(HeldFigures, AContestsFiguresFlagIsZeroOrOne) {
  TGameXml& host = Build();
  host.beginGame();
  auto client = clientGame();
  client->loadState(gameText(host), 0);
  host.noteTurnTextShared();
  host.today += host.turnDaysFrom(host.today);
  const TStringList same = turnText(host);
  TPercentages& shares = *host.getRegion(0)->electionEvents.front()->seats->GetPercentages();
  ASSERT_GT(shares.grandTotal, 1);
  shares.grandTotal -= 1;
  const TStringList moved = turnText(host);
  ASSERT_EQ(moved.Count(), same.Count() + [&] {
    TStringList figures;
    host.getRegion(0)->electionEvents.front()->seats->Save(figures);
    return figures.Count();
  }());
  int flag = 0;
  while (flag < same.Count() && same[flag] == moved[flag]) ++flag;
  ASSERT_LT(flag, same.Count());
  ASSERT_EQ(same[flag], "0");
  ASSERT_EQ(moved[flag], "1");
  const TStringList before = gameText(*client);
  for (const char* value : {"2", "-1"}) {
    SCOPED_TRACE(value);
    TStringList text(moved);
    text.Put(flag, value);
    const std::string got = outcome([&] { client->loadTurnData(text); });
    EXPECT_NE(got.find(std::string(value) + " is outside 0 .. 1"), std::string::npos) << got;
    EXPECT_EQ(kzt_test::LinesOf(gameText(*client)), kzt_test::LinesOf(before));
  }
  ASSERT_NO_THROW(client->loadTurnData(moved));
  EXPECT_EQ(client->getRegion(0)->electionEvents.front()->seats->GetPercentages()->grandTotal, shares.grandTotal);
  kzt_test::TakeReports();
}

// A region's voters only move between its blocks: from one turn to the
// next their sum stays within a millionth. The North holds 700,000, so
// 0.7 of a vote: half a vote more reads, one more is refused.
TEST_F(HeldFigures, ARegionsVotersChangeByNoMoreThanRoundingFromOneTurnToTheNext) {
  struct Case {
    double grown;
    bool read;
  };
  for (const Case c : {Case{0.5, true}, Case{-0.5, true}, Case{1, false}, Case{-1, false}}) {
    SCOPED_TRACE(c.grown);
    TGameXml& host = Build();
    host.beginGame();
    auto client = clientGame();
    client->loadState(gameText(host), 0);
    host.noteTurnTextShared();
    host.today += host.turnDaysFrom(host.today);
    TPeople& north = *host.getRegion(0)->people;
    ASSERT_EQ(north.Voters(), 700000);
    // The blocks alone: the region's voter total is the scenario's, fixed.
    north.GetPerson(0)->votes += c.grown;
    const std::string got = outcome([&] { client->loadTurnData(turnText(host)); });
    if (c.read) {
      EXPECT_EQ(got, "read");
      EXPECT_EQ(client->getRegion(0)->people->Voters(), 700000 + c.grown);
    } else {
      EXPECT_NE(got.find("votes where the region's held 7e+05"), std::string::npos) << got;
      EXPECT_EQ(client->getRegion(0)->people->Voters(), 700000);
    }
  }
  kzt_test::TakeReports();
}

}  // namespace
