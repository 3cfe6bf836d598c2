#include <gtest/gtest.h>

#include "data/candidates/candidates_fixture.h"
#include "data/candidates/colour_words.h"
#include "data/elections/election_event.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/news_polls/poll_data.h"
#include "data/elections/seats.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/random.h"
#include "shared/saved_state.h"
#include "support/test_support.h"

using kzt_test::LinesOf;

namespace {

// A second game, with a nation of the same shape, that reads what the
// fixture's game wrote.
struct LoadedWorld {
  LoadedWorld() {
    game.parties = &parties;
    game.nation = nation.get();
  }
  void load(const TStrings& lines) {
    EXPECT_EQ(parties.Load(lines, 0), lines.Count());
    parties.ResolveRegions(nation.get());
  }
  TPoliticalUnit* region(int i) const { return nation->GetChild(i); }
  TFakeGame game;
  TParties parties{&game, 1, 1};
  std::unique_ptr<TPoliticalUnit> nation = CandidatesFixture::makeNation(game);
};

TStringList saved(const TParties& parties) {
  TStringList lines;
  parties.Save(lines);
  return lines;
}

TStringList savedTurn(const TParties& parties) {
  TStringList lines;
  parties.SaveTurnData(lines);
  return lines;
}

}  // namespace

TEST(Parties, FullStateRoundTripsToIdenticalLines) {
  CandidatesFixture world;
  const TStringList first = saved(world.parties);
  LoadedWorld copy;
  copy.load(first);
  EXPECT_EQ(LinesOf(saved(copy.parties)), LinesOf(first));

  // References came back as objects of the loaded world.
  TLeader* archer = copy.parties.GetLeaderByName("b1");
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(archer->party, copy.parties.GetPartyByName("blue"));
  EXPECT_EQ(archer->relations->GetPIPs(copy.parties.GetLeaderByName("r1")), 7);
  EXPECT_TRUE(archer->relations->HasPact(copy.parties.GetLeaderByName("r2")));
  EXPECT_EQ(archer->GetIssueCount(), TLeader::kFocusSlots);
  EXPECT_EQ(archer->GetPercentageBonus(1).first, copy.region(2));
  EXPECT_EQ(archer->GetActivity(0)->picture->Canvas->GetPixel(1, 0), RGB(1, 2, 3));
  TParty* blue = copy.parties.GetParty(0);
  EXPECT_EQ(blue->convention->region, copy.region(2));
  ASSERT_EQ(blue->regionalUnits.size(), 1u);
  EXPECT_EQ(blue->regionalUnits[0], copy.region(1));
  EXPECT_EQ(blue->GetViceLeader(0)->GetPercentageBonus(0).first, copy.region(1));
  EXPECT_EQ(copy.parties.GetLogos()->Count(), 2);
  // The loaded candidate waits for the candidate in play that claims him.
  std::unique_ptr<TLeader> claimed = blue->TakeLoadedLeader(archer);
  EXPECT_EQ(claimed.get(), archer);
  EXPECT_EQ(blue->TakeLoadedLeader(archer), nullptr);
  EXPECT_EQ(blue->GetLeaderByName("b1"), archer);
}

TEST(Parties, PerTurnStateRoundTripsAndCarriesChanges) {
  CandidatesFixture world;
  LoadedWorld copy;
  copy.load(saved(world.parties));

  world.leaders[2]->AddFunds(-50);
  world.leaders[2]->GetIssuePosition(5)->position = 7;
  world.red->conventionAnnounced = true;
  world.red->AddViceLeader(world.leaders[3]->CreateViceLeader());
  const TStringList turn = savedTurn(world.parties);
  EXPECT_EQ(copy.parties.LoadTurnData(turn, 0), turn.Count());
  EXPECT_EQ(LinesOf(savedTurn(copy.parties)), LinesOf(turn));

  TLeader* carter = copy.parties.GetLeaderByName("r1");
  EXPECT_EQ(carter->funds, world.leaders[2]->funds);
  EXPECT_EQ(carter->GetIssuePosition(5)->position, 7);
  EXPECT_TRUE(carter->party->conventionAnnounced);
  EXPECT_EQ(carter->party->GetViceLeaderCount(), 2);
  EXPECT_EQ(carter->party->GetViceLeader(0)->GetPercentageBonus(0).first, copy.region(1));
}

namespace {

// A sender whose red party has taken one primaries poll, and a receiver
// loaded from its whole text with the same primaries in place.
struct PolledParties {
  CandidatesFixture world;
  TPollData publicPoll{nullptr, &world.game};
  LoadedWorld copy;
  TParty* red = nullptr;

  PolledParties() {
    const std::vector<CandidatesFixture::PrimaryVotes> votes{{0, false, 30, 20}, {1, true, 5, 9}};
    CandidatesFixture::addPrimaries(world.nation.get(), world.red, votes);
    world.red->TakePrimaryPoll(&publicPoll, world.nation.get(), 0);
    const TStringList full = saved(world.parties);
    EXPECT_EQ(copy.parties.Load(full, 0), full.Count());
    red = copy.parties.GetPartyByName("red");
    CandidatesFixture::addPrimaries(copy.nation.get(), red, votes);
    copy.parties.ResolveRegions(copy.nation.get());
  }
};

}  // namespace

// The turn's lines end a party's polls as the sender holds them: the
// list's length, the first poll the turn changed, and the polls from there.
TEST(Parties, PerTurnPollsEndTheListAsTheSendersFromTheFirstChanged) {
  PolledParties polled;
  auto& [world, publicPoll, copy, red] = polled;
  ASSERT_EQ(red->GetPollCount(), 1);
  const auto pollLines = [](const TParty& party) {
    TStringList lines;
    for (int i = 0; i < party.GetPollCount(); ++i) party.GetPoll(i)->Save(lines);
    return LinesOf(lines);
  };
  // The red party's lines come last; without polls sent they end with the
  // list's length, the first poll sent, and the two flags.
  const auto lengthAndFirst = [](const TStringList& turn) {
    return std::vector<std::string>{turn[turn.Count() - 4], turn[turn.Count() - 3]};
  };

  // A turn that changed no poll: the length and nothing after it.
  for (const auto& party : world.parties.parties) party->StartPollTurn();
  const TStringList quiet = savedTurn(world.parties);
  EXPECT_EQ(lengthAndFirst(quiet), (std::vector<std::string>{"1", "1"}));
  EXPECT_EQ(copy.parties.LoadTurnData(quiet, 0), quiet.Count());
  EXPECT_EQ(red->GetPollCount(), 1);

  // A result rewrote the latest poll, then a new one was taken: both travel.
  world.red->NotePollChanged(0);
  world.red->GetLatestPoll()->pollAge = 5;
  world.red->TakePrimaryPoll(&publicPoll, world.nation.get(), 0);
  const TStringList twoPolls = savedTurn(world.parties);
  EXPECT_EQ(copy.parties.LoadTurnData(twoPolls, 0), twoPolls.Count());
  ASSERT_EQ(red->GetPollCount(), 2);
  EXPECT_EQ(pollLines(*red), pollLines(*world.red));
  EXPECT_EQ(red->GetPoll(0)->pollAge, 5);
  EXPECT_EQ(red->GetLatestPoll()->GetRegionSeats(copy.region(0))->GetElectionEvent(),
            copy.region(0)->GetElectionEvent(0));

  // The next turn's one poll is appended once, however often the text is
  // written.
  for (const auto& party : world.parties.parties) party->StartPollTurn();
  world.red->TakePrimaryPoll(&publicPoll, world.nation.get(), 0);
  const TStringList third = savedTurn(world.parties);
  EXPECT_EQ(copy.parties.LoadTurnData(third, 0), third.Count());
  EXPECT_EQ(red->GetPollCount(), 3);
  EXPECT_EQ(pollLines(*red), pollLines(*world.red));

  // A poll without results travels as any other.
  world.blue->AddPoll(std::make_unique<TPollData>(nullptr, &world.game));
  const TStringList empty = savedTurn(world.parties);
  copy.parties.LoadTurnData(empty, 0);
  EXPECT_EQ(copy.parties.GetPartyByName("blue")->GetPollCount(), 1);
}

// Polls sent from past the end of the receiver's list, or a length past
// the limit, are refused and the party keeps its polls; so is a well-made
// text that starts past the polls this receiver holds.
TEST(Parties, PerTurnPollsTheReceiverCannotPlaceAreRefused) {
  PolledParties polled;
  auto& [world, publicPoll, copy, red] = polled;
  for (const auto& party : world.parties.parties) party->StartPollTurn();
  world.red->TakePrimaryPoll(&publicPoll, world.nation.get(), 0);
  world.red->TakePrimaryPoll(&publicPoll, world.nation.get(), 0);
  const TStringList good = savedTurn(world.parties);
  // The red party's lines come last: the length, the first poll sent, the
  // two new polls, the two flags.
  TStringList sent;
  for (int i : {1, 2}) {
    const TPollData* before[] = {world.red->GetPoll(i - 1)};
    world.red->GetPoll(i)->SaveAgainst(sent, before);
  }
  const int lengthLine = good.Count() - 2 - sent.Count() - 2;
  ASSERT_EQ(good[lengthLine], "3");
  ASSERT_EQ(good[lengthLine + 1], "1");
  for (const auto& [line, value] : std::vector<std::pair<int, std::string>>{
           {lengthLine + 1, "2"}, {lengthLine, "10001"}, {lengthLine + 1, "4"}}) {
    SCOPED_TRACE(value);
    TStringList bad(good);
    bad.Put(line, value);
    const auto before = LinesOf(saved(copy.parties));
    EXPECT_THROW(copy.parties.LoadTurnData(bad, 0), ESavedStateError);
    EXPECT_EQ(red->GetPollCount(), 1);
    EXPECT_EQ(LinesOf(saved(copy.parties)), before);
  }
  // A well-made text for a receiver that holds two polls: only the third
  // travels, written against the second, which this receiver lacks.
  world.red->firstPollChanged = 2;
  const TStringList pastHeld = savedTurn(world.parties);
  const auto before = LinesOf(saved(copy.parties));
  EXPECT_THROW(copy.parties.LoadTurnData(pastHeld, 0), ESavedStateError);
  EXPECT_EQ(red->GetPollCount(), 1);
  EXPECT_EQ(LinesOf(saved(copy.parties)), before);
  // A party's polls are taken with the public ones: a list no longer than
  // those the receiving game has taken by its day, here two, then three.
  copy.game.pollsHeld = 2;
  try {
    copy.parties.LoadTurnData(good, 0);
    ADD_FAILURE() << "three polls read where the day gives two";
  } catch (const ESavedStateError& e) {
    EXPECT_NE(std::string(e.what()).find("count 3 is outside 0 .. 2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(LinesOf(saved(copy.parties)), before);
  copy.game.pollsHeld = 3;

  EXPECT_EQ(copy.parties.LoadTurnData(good, 0), good.Count());
  EXPECT_EQ(red->GetPollCount(), 3);
  // Now it holds the second: the same text reads.
  EXPECT_EQ(copy.parties.LoadTurnData(pastHeld, 0), pastHeld.Count());
  EXPECT_EQ(red->GetPollCount(), 3);
}

TEST(Parties, LogoIsSavedRowByRowAfterItsHeightAndWidth) {
  TFakeGame game;
  TParty party(&game);
  party.logo->SetSize(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) party.logo->Canvas->SetPixel(x, y, 10 * y + x);
  TStringList lines;
  party.Save(lines);
  // id, name, abbreviation, 0 mates, 0 candidates, funds, established, coefficient,
  // 0 debates, nationwide, 0 regions, the empty convention's five lines.
  const std::vector<std::string> all = LinesOf(lines);
  ASSERT_GE(all.size(), 24u);
  EXPECT_EQ(std::vector<std::string>(all.begin() + 16, all.begin() + 24),
            (std::vector<std::string>{"2", "3", "0", "1", "2", "10", "11", "12"}));
}

TEST(Parties, OversizedLogoInASavedTextIsRefused) {
  CandidatesFixture world;
  TStringList lines = saved(world.parties);
  // The first party's logo height follows its candidates; find it by value.
  int height = -1;
  for (int i = 0; i + 1 < lines.Count(); ++i)
    if (lines[i] == "2" && lines[i + 1] == "3" && lines[i - 1] == "west") height = i;
  ASSERT_GT(height, 0);
  lines.Put(height, "100000");
  LoadedWorld copy;
  EXPECT_THROW(copy.parties.Load(lines, 0), ESavedStateError);
}

TEST(Parties, LookUpsCompareIdsExactlyAndTheEarlierPartyWins) {
  CandidatesFixture world;
  world.leaders[3]->id = "b1";
  EXPECT_EQ(world.parties.GetLeaderByName("b1"), world.leaders[0].get());
  EXPECT_EQ(world.parties.GetPartyByName("Blue"), nullptr);
  EXPECT_EQ(world.parties.GetPartyByName("blue"), world.blue);
  EXPECT_EQ(world.parties.GetViceLeaderByName("rv"), world.red->GetViceLeader(0));
  EXPECT_EQ(world.parties.GetParty(2), nullptr);
}

TEST(Parties, AReferenceToAnUnknownCandidateIsRefusedWithTheTypedError) {
  CandidatesFixture world;
  const TStringList lines = kzt_test::MakeLines({"r2", "ghost", "blue", "nobody", "rv", "nobody"});
  TLineReader reader(lines, 0);
  EXPECT_EQ(world.parties.ReadLeader(reader), world.leaders[3].get());
  EXPECT_THROW(world.parties.ReadLeader(reader), ESavedStateError);
  EXPECT_EQ(world.parties.ReadParty(reader), world.blue);
  EXPECT_THROW(world.parties.ReadParty(reader), ESavedStateError);
  EXPECT_NE(world.parties.ReadViceLeader(reader), nullptr);
  EXPECT_THROW(world.parties.ReadViceLeader(reader), ESavedStateError);
}

TEST(Party, CalendarListsComingContestsByDay) {
  CandidatesFixture world;
  world.game.today = 45000;
  TPoliticalUnit* east = CandidatesFixture::addRegion(*world.nation, "east");
  const struct {
    int child;
    TDateTime date;
  } contests[] = {{0, 44999}, {1, 45005}, {2, 45000.75}, {3, 45005}};
  for (const auto& c : contests) {
    auto contest = std::make_unique<TElectionEvent>(world.nation->GetChild(c.child), TElectionEvent::kPrimary);
    contest->party = world.blue;
    contest->date = c.date;
    world.nation->GetChild(c.child)->AddElectionEvent(std::move(contest));
  }
  // A general election and another party's primary do not count.
  world.nation->GetChild(0)->AddElectionEvent(std::make_unique<TElectionEvent>(world.nation->GetChild(0)));

  world.blue->BuildPrimaryCalendar(world.nation.get());
  ASSERT_EQ(world.blue->GetPrimaryCount(), 3);
  EXPECT_EQ(world.blue->GetPrimaryDay(0), 45000);
  EXPECT_EQ(world.blue->GetPrimaryIndex(world.nation->GetChild(2)), 0);
  EXPECT_EQ(world.blue->GetPrimaryDay(1), 45005);
  EXPECT_EQ(world.blue->GetPrimaryDay(2), 45005);
  EXPECT_EQ(world.blue->GetPrimaryDay(-1), 0);
  EXPECT_EQ(world.blue->GetPrimaryIndex(world.nation->GetChild(0)), -1);
  EXPECT_EQ(world.blue->GetFirstPrimaryIndexOfSameDay(east), 1);
  EXPECT_EQ(world.blue->GetFirstPrimaryIndexOfSameDay(world.nation->GetChild(0)), -1);
  world.red->BuildPrimaryCalendar(world.nation.get());
  EXPECT_EQ(world.red->GetPrimaryCount(), 0);
}

// Places move when a contest day passes and the calendar is built again.
TEST(Party, RebuiltCalendarGivesEveryRegionItsNewPlace) {
  CandidatesFixture world;
  CandidatesFixture::addRegion(*world.nation, "east");
  const TDateTime dates[] = {45003, 45001, 45002, 45004};
  for (int child = 0; child < 4; ++child) {
    auto contest = std::make_unique<TElectionEvent>(world.nation->GetChild(child), TElectionEvent::kPrimary);
    contest->party = world.blue;
    contest->date = dates[child];
    world.nation->GetChild(child)->AddElectionEvent(std::move(contest));
  }
  const auto places = [&] {
    std::vector<int> found;
    for (int child = 0; child < 4; ++child) found.push_back(world.blue->GetPrimaryIndex(world.nation->GetChild(child)));
    return found;
  };
  world.game.today = 45000;
  world.blue->BuildPrimaryCalendar(world.nation.get());
  EXPECT_EQ(places(), (std::vector<int>{2, 0, 1, 3}));
  world.game.today = 45002;
  world.blue->BuildPrimaryCalendar(world.nation.get());
  EXPECT_EQ(places(), (std::vector<int>{1, -1, 0, 2}));
  EXPECT_EQ(world.blue->GetPrimaryIndex(nullptr), -1);
}

TEST(Party, PrimaryPollTakesHeldContestsExactlyAndOpenOnesWithError) {
  CandidatesFixture world;
  TLeader* archer = world.leaders[0].get();
  TLeader* baker = world.leaders[1].get();
  CandidatesFixture::addPrimaries(world.nation.get(), world.blue, {{0, true, 10.7, 5.2}, {1, false, 300.9, 100.4}});
  TPollData publicPoll(nullptr, &world.game);

  TScopedRandom script(std::vector<int>{0, 0, 0, 1});
  world.blue->TakePrimaryPoll(&publicPoll, world.nation.get(), 5);
  TPollData* poll = world.blue->GetLatestPoll();
  ASSERT_NE(poll, nullptr);
  const TPercentages* held = poll->GetRegionPercentages(world.nation->GetChild(0));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetVotes(archer, 0), 10);
  EXPECT_EQ(held->GetVotes(baker, 0), 5);
  const TPercentages* open = poll->GetRegionPercentages(world.nation->GetChild(1));
  ASSERT_NE(open, nullptr);
  EXPECT_NE(open->GetVotes(archer, 0), 300);
  EXPECT_NEAR(open->GetVotes(archer, 0) + open->GetVotes(baker, 0), 400, 1e-9);
  const TPercentages* total = poll->GetRegionPercentages(nullptr);
  ASSERT_NE(total, nullptr);
  EXPECT_NEAR(total->GetVotes(archer, 0), 10 + open->GetVotes(archer, 0), 1e-9);
  EXPECT_EQ(poll->GetRegionSeats(nullptr)->totalSeats, 20);
  EXPECT_EQ(poll->GetSeats(archer, nullptr),
            poll->GetSeats(archer, world.nation->GetChild(0)) + poll->GetSeats(archer, world.nation->GetChild(1)));

  // The next poll starts from the last one; nothing is taken without a public poll.
  world.blue->TakePrimaryPoll(&publicPoll, world.nation.get(), 0);
  EXPECT_EQ(world.blue->GetLatestPoll()->GetPreviousPercent(archer, world.nation->GetChild(0), 0, -1),
            poll->GetPercent(archer, world.nation->GetChild(0), 0, -1));
  world.blue->TakePrimaryPoll(nullptr, world.nation.get(), 5);
  EXPECT_EQ(world.blue->GetPollCount(), 2);
}

TEST(Party, RunningMatesAreTakenOutOfTheList) {
  CandidatesFixture world;
  TViceLeader* ellis = world.blue->GetViceLeader(0);
  EXPECT_EQ(world.red->TakeViceLeader(ellis), nullptr);
  std::unique_ptr<TViceLeader> taken = world.blue->TakeViceLeader(ellis);
  EXPECT_EQ(taken.get(), ellis);
  EXPECT_EQ(world.blue->GetViceLeaderCount(), 0);
  EXPECT_EQ(world.blue->GetColour(), lightenColour(world.blue->GetSecondColour()));
}

TEST(Party, RemovingAPlayerTakesHisCandidateOutOfTheParty) {
  CandidatesFixture world;
  world.blue->GetIssue(0)->SetMomentumByLeader(world.leaders[0].get(), 2.0);
  world.blue->GetIssue(0)->SetMomentumByLeader(world.leaders[1].get(), 3.0);
  std::unique_ptr<TPlayer> player = TPlayer::TPlayerForLoading(&world.game);
  player->playerIndex = 0;
  player->SetLeader(std::move(world.leaders[0]));
  world.blue->RemovePlayer(player.get());
  ASSERT_EQ(world.blue->GetLeaderCount(), 1);
  EXPECT_EQ(world.blue->GetLeader(0), world.leaders[1].get());
  EXPECT_EQ(world.blue->GetIssue(0)->GetMomentumCount(), 1);
  EXPECT_EQ(world.blue->GetIssue(0)->GetMomentum(0), 3.0);
  // His candidate lives on with his player.
  EXPECT_EQ(player->leader->id, "b1");
}
