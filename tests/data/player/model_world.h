// The whole model of a small game, built by code, and written and read in
// the order the game's saved state uses: parties, the region tree, the
// candidates in play, interviewers, news with the spin points by position,
// endorsers and the public polls. Two parties with two candidates in play
// each; players 0 and 2 have running mates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/activities/activity.h"
#include "data/ads/ad_box.h"
#include "data/elections/ballot.h"
#include "data/campaign/crusaders_box.h"
#include "data/elections/election_event.h"
#include "data/ads/endorsers.h"
#include "data/fake_game.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/news_polls/interviewer.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/player/player.h"
#include "data/activities/policy_speeches_box.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/news_polls/poll_data.h"
#include "data/regions/region_info.h"
#include "data/world/relations.h"
#include "data/activities/research.h"
#include "data/elections/seats.h"
#include "data/campaign/spies_box.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "shared/saved_state.h"

namespace player_test {

// Members are declared so that the region tree (whose contests name the
// candidates) goes before the players who own the candidates, and the
// players before the parties that list them.
struct TModel {
  // Regions are numbered 0 to 2, and the nation takes the next number as its regionNumber. The
  // tests reach the nation-wide foot soldiers through GetRegionInfo(kRegions) the same way.
  static constexpr int kRegions = 3;

  // loadModel fills a freshly constructed TModel, so a host and a model read from its text start
  // with the same game settings.
  TModel() {
    game.moneyCoefficient = 40;
    game.populations = {1000, 2000, 3000};
  }

  // The game is declared first, so it is destroyed last and outlives every member that was handed
  // &game.
  TFakeGame game;
  std::unique_ptr<TParties> parties;
  // Position n holds the player whose playerIndex is n. game.players holds the same players'
  // leaders in the same order.
  std::vector<std::unique_ptr<TPlayer>> players;
  // These records are owned here. game.interviewers only points at them, and publishInterviewers
  // must be called again whenever this list changes.
  std::vector<std::unique_ptr<TInterviewer>> interviewers;
  std::unique_ptr<TPoliticalUnit> nation;
  std::unique_ptr<TNewsBox> carried;
  // One box per day. The spin points in the saved text refer to stories by their position in these
  // boxes, so the order of the boxes and their stories matters.
  std::vector<std::unique_ptr<TNewsBox>> history;
  std::unique_ptr<TEndorsersBox> endorsers;
  std::vector<std::unique_ptr<TPollData>> pollHistory;

  // These shorthands assume buildModel or loadModel has already filled parties, players and
  // nation. leader(n) is player n's candidate.
  TParty* party(int i) const { return parties->GetParty(i); }
  TLeader* leader(int player) const { return players[player]->leader.get(); }
  TPoliticalUnit* region(int i) const { return nation->GetChild(i); }
  // The interviewers as the game looks them up.
  void publishInterviewers() {
    // Clearing first keeps the game from holding names of interviewers this model no longer owns.
    game.interviewers.clear();
    for (const auto& each : interviewers) game.interviewers.emplace(each->name, each.get());
  }
};

// Every region's general-election seats, the nation's last: a poll's shape.
inline std::vector<TSeats*> generalSeats(const TModel& m) {
  // With three regions this gives four seat tables, and the nation's sits at index 3, matching the
  // nation's regionNumber.
  std::vector<TSeats*> seats;
  for (int i = 0; i < m.nation->GetChildCount(); ++i) seats.push_back(m.region(i)->GetElectionEvent(0)->GetSeats());
  seats.push_back(m.nation->GetElectionEvent(0)->GetSeats());
  return seats;
}

inline void buildModel(TModel& m) {
  TFakeGame& game = m.game;
  m.parties = std::make_unique<TParties>(&game, 101, 101);
  // The constructors that follow receive &game, so the game's party and nation pointers are set
  // before anything is built under them.
  game.parties = m.parties.get();
  m.nation = std::make_unique<TPoliticalUnit>(&game, "land", nullptr);
  // The nation is an aggregate, so its own contest is built from its children at the end, after
  // all regions are added.
  m.nation->kind = TPoliticalUnit::kAggregate;
  m.nation->description->name = "Land";
  m.nation->regionNumber = TModel::kRegions;
  game.nation = m.nation.get();

  for (const char* id : {"blue", "red"}) {
    auto party = std::make_unique<TParty>(&game);
    party->id = id;
    party->name = id;
    party->colour = std::string(id) == "blue" ? "light-blue" : "red";
    // The raw pointer is taken before the move, because party is empty once AddParty owns it.
    TParty* raw = party.get();
    raw->index = m.parties->AddParty(std::move(party));
  }
  // A free running mate waits in each party.
  for (int p = 0; p < 2; ++p) {
    // This mate belongs to no player; its id is the party's id plus "-free".
    auto mate = std::make_unique<TViceLeader>(TModel::kRegions);
    mate->id = m.party(p)->id + "-free";
    mate->party = m.party(p);
    m.party(p)->AddViceLeader(std::move(mate));
  }

  const char* ids[] = {"b1", "b2", "r1", "r2"};
  for (int n = 0; n < 4; ++n) {
    // n / 2 puts players 0 and 1 (b1, b2) in party 0 and players 2 and 3 (r1, r2) in party 1.
    TParty* party = m.party(n / 2);
    auto leader = std::make_unique<TLeader>(TModel::kRegions, n);
    leader->id = ids[n];
    leader->party = party;
    leader->lastName = std::string("Mr ") + ids[n];
    leader->colourWord = party->colour;
    leader->establishedLevel = 1 + n;
    // leader.get() stays valid after SetLeader takes ownership, so the party and the game can keep
    // these pointers.
    party->AddLeader(leader.get());
    game.players.push_back(leader.get());
    auto player = std::make_unique<TPlayer>(&game, 1, nullptr, 2);
    player->SetLeader(std::move(leader));
    player->colourWord = party->colour;
    player->control = n == 0 ? 0 : 1;
    player->playerIndex = n;
    m.players.push_back(std::move(player));
  }
  // Relations and an activity aimed at another candidate.
  for (int n = 0; n < 4; ++n) {
    // The level encodes both numbers, so a moved slot shows where it came from. For example,
    // leader 3's entry for player 3 is 34, and after player 1 withdraws that entry is read at slot
    // 2.
    for (int other = 0; other < 4; ++other) m.leader(n)->relations->SetRelationLevel(other, 10 * n + other + 1);
    auto activity = std::make_unique<TActivity>();
    activity->name = "Attack " + std::to_string((n + 1) % 4);
    // The targets form a ring: 0 aims at 1, 1 at 2, 2 at 3 and 3 at 0. So only leader 0's activity
    // is aimed at player 1.
    activity->targetPlayer = (n + 1) % 4;
    m.leader(n)->AddActivity(std::move(activity));
  }
  m.leader(0)->relations->AddPIPs(m.leader(1), 7);

  for (int r = 0; r < TModel::kRegions; ++r) {
    auto region = std::make_unique<TPoliticalUnit>(&game, "region" + std::to_string(r), m.nation.get());
    region->description->name = "Region " + std::to_string(r);
    region->regionNumber = r;
    auto contest = std::make_unique<TElectionEvent>(region.get(), TElectionEvent::kGeneral);
    for (int p = 0; p < 2; ++p) contest->ballot->AddParty(m.party(p), true);
    contest->seats->totalSeats = 10 + r;
    // Votes are 100·(n+1)+r; for example, leader 3 gets 402 in region 2, so no two entries are
    // equal.
    for (int n = 0; n < 4; ++n) contest->seats->GetPercentages()->AddVotes(m.leader(n), 0, 100.0 * (n + 1) + r);
    region->AddElectionEvent(std::move(contest));
    region->people = std::make_unique<TPeople>(region.get());
    for (int n = 0; n < 4; ++n) {
      TPerson block;
      block.candidate = m.leader(n);
      block.party = m.leader(n)->party;
      // The blocks hold 50, 100, 150 and 200 votes. UpdateVoterTotal runs only after all four
      // blocks are in.
      block.votes = 50.0 * (n + 1);
      region->people->AddPerson(block);
    }
    region->people->UpdateVoterTotal();
    // After the move, the region is reached only through nation->GetChild, which is how region(i)
    // finds it.
    m.nation->AddChild(std::move(region));
  }
  // This must come after all three children are added. The nation's contest then gets 10 votes per
  // candidate.
  m.nation->CreateAggregateElectionEvents();
  for (int n = 0; n < 4; ++n) m.nation->GetElectionEvent(0)->seats->GetPercentages()->AddVotes(m.leader(n), 0, 10.0);

  // Running mates with a bonus region each.
  for (int n : {0, 2}) {
    auto mate = std::make_unique<TViceLeader>(TModel::kRegions);
    mate->id = std::string(ids[n]) + "-mate";
    mate->party = m.leader(n)->party;
    mate->lastName = "Mate";
    // Both mates carry a bonus of 3 in region 1, which the tests read back through
    // GetPercentageBonus(0).
    mate->AddPercentageBonus(3, m.region(1));
    m.players[n]->SetViceLeader(std::move(mate));
    m.players[n]->viceLeaderChosen = true;
  }

  // Polls: the public history and every player's own.
  for (int i = 0; i < 2; ++i) {
    auto poll = std::make_unique<TPollData>(nullptr, &game);
    // Each poll takes the shape from generalSeats: the regions in order, then the nation.
    poll->SetNewPoll(generalSeats(m));
    m.pollHistory.push_back(std::move(poll));
  }
  for (const auto& player : m.players) {
    player->generalPoll->SetNewPoll(generalSeats(m));
    player->primaryPoll->SetNewPoll(generalSeats(m));
  }

  // Campaigns.
  TPlayer& p0 = *m.players[0];
  // The first argument is the ad's target player. p0's ads aim at players 2 and 3, and p3's "Mud"
  // at player 1.
  p0.adBox->CreateAd(2, 1, "Hard truths", 500, 3, 60, 1, 0, 1.5, 4, 1, 1, 3, false, 10, 2);
  p0.adBox->CreateAd(3, 0, "Soft sell", 200, 2, 70, 0, 1, 1.0, 2, 1, 1, 2, true, 0, 0);
  p0.adBox->ScheduleRegion(0, 1, 1);
  // Hired as play hires him: the hire's ten days, after which it stops.
  p0.hq->crusaders->StartHiring("Gil Hand", 4, 10);
  for (int day = 0; day < CrusadersBox::kHiringDays; ++day) p0.hq->crusaders->AdvanceHiring();
  p0.hq->crusaders->SetRegion(0, 2);
  p0.hq->cpTotal = 30;
  p0.hq->cpSpent = 4;
  p0.theme->SetSlotIssue(5, 0);
  // The arguments are player then slot. Slot 0 aims at player 2 and slot 1 at player 3, so after
  // player 1 withdraws they read 1 and 2.
  p0.theme->SetSlotWho(2, 0);
  p0.theme->SetSlotWho(3, 1);
  p0.research->AddFoundBreakthrough(0, 3);
  p0.research->StartResearch(1, 2);
  // The spies watch players 3 and 1. The withdrawal test expects the one on player 1 to go and the
  // other to become player 2.
  p0.spies->AddSpy(3);
  p0.spies->AddSpy(1);
  p0.AddGoal("seats", "20");
  p0.AddMessage("Welcome");
  p0.AdjustAdCredits("spot", 1);
  p0.AddFundsRaised(125.5);
  // The entries are indexed by player: regions 0, 1, 2, 0. After player 1 withdraws, entries 2 and
  // 3 move down and the last becomes empty.
  for (int n = 0; n < 4; ++n) p0.whereabouts[n] = "Mr in region " + std::to_string(n % TModel::kRegions);
  p0.turnSummary.Add("Summary for : today");
  p0.spinDirections.setValue(1, 1);

  TPlayer& p1 = *m.players[1];
  // This hire is started but never advanced, so it stays in progress.
  p1.hq->crusaders->StartHiring("Ann Oak", 3, 10);
  // Player 1's region-2 foot soldiers aim at players 3 and 0.
  FootSoldiersBox* soldiers = p1.GetRegionInfo(2)->GetFootSoldiersBox();
  soldiers->AddFootSoldier(false);
  soldiers->AddFootSoldier(true);
  soldiers->SetTargetPlayer(0, 3);
  soldiers->SetTargetPlayer(1, 0);
  p1.theme->SetSlotWho(0, 2);
  p1.spies->AddSpy(0);

  TPlayer& p3 = *m.players[3];
  p3.adBox->CreateAd(1, 0, "Mud", 300, 1, 40, 2, 0, 2.0, 5, 1, 1, 1, false, 20, 3);
  p3.GetRegionInfo(TModel::kRegions)->GetFootSoldiersBox()->AddFootSoldier(false);
  p3.GetRegionInfo(TModel::kRegions)->GetFootSoldiersBox()->SetTargetPlayer(0, 1);

  // The interviewer of an offered interview is one of the game's.
  for (const char* name : {"Anchor", "Pundit"}) {
    auto interviewer = std::make_unique<TInterviewer>();
    interviewer->name = name;
    interviewer->stance = 3;
    m.interviewers.push_back(std::move(interviewer));
  }
  m.publishInterviewers();
  // Player 1's offered interview points at the game's own Pundit record, which loadModel must link
  // back to.
  p1.interviewOffered = true;
  p1.interviewer = m.interviewers[1].get();
  p1.interviewChance = 40;

  // News: two days of history and a box carried over; spin points on them.
  m.carried = std::make_unique<TNewsBox>();
  // The first argument is the story's subject. Here the subject is player 2, and in each day's box
  // stories A and C are about the day number and player 1, while B is about player 3.
  m.carried->AddStory(2, 7, 2, -1, "Carried over", 0);
  for (int day = 0; day < 2; ++day) {
    auto box = std::make_unique<TNewsBox>();
    box->AddStory(day, 5, 3, 1, "Story A of day " + std::to_string(day), 0);
    box->AddStory(3, 6, 2, -1, "Story B of day " + std::to_string(day), 2);
    box->AddStory(1, 4, 1, 0, "Story C of day " + std::to_string(day), 0);
    m.history.push_back(std::move(box));
  }
  // Spin points are held per story object and saved by the story's position in the history.
  p0.AddSpinPoints(m.history[1]->GetStory(1), 3);
  m.players[3]->AddSpinPoints(m.history[0]->GetStory(2), 1);
  p1.AddSpinPoints(m.history[1]->GetStory(0), 2);

  // An endorser leaning to candidate 3 with an offer from candidate 1.
  std::vector<std::unique_ptr<TEndorser>> endorsers;
  auto union_ = std::make_unique<TEndorser>(TModel::kRegions, 5, 2, 100, "Union", QUIBintArray(TModel::kRegions),
                                            QUIBintArray(TModel::kRegions), QUIBintArray(TModel::kRegions), false, 0, 1,
                                            "Workers", true, "", nullptr);
  union_->SetStatus("leaning", 3);
  auto pips = std::make_unique<TNumberList<int>>();
  pips->Add(4, m.leader(1));
  // The offer comes from leader 1 and carries 4 PIPs for that leader.
  union_->offers.push_back(std::make_unique<TEndorsementOffer>(m.leader(1), union_.get(), std::move(pips), 2));
  endorsers.push_back(std::move(union_));
  m.endorsers = std::make_unique<TEndorsersBox>(std::move(endorsers), &game);
}

inline TStringList saveModel(const TModel& m) {
  TStringList list;
  TLineWriter w(list);
  // The order here is the one loadModel reads back. Each list of players, interviewers, boxes and
  // polls is preceded by its count.
  m.parties->Save(list);
  m.nation->Save(list);
  w.Int(static_cast<long long>(m.players.size()));
  for (const auto& player : m.players) player->Save(list);
  w.Int(static_cast<long long>(m.interviewers.size()));
  for (const auto& interviewer : m.interviewers) interviewer->Save(list);
  m.carried->Save(list);
  w.Int(static_cast<long long>(m.history.size()));
  for (const auto& box : m.history) box->Save(list);
  // Spin points by position: box, story, player.
  for (const auto& box : m.history)
    for (const auto& story : box->stories)
      for (const auto& player : m.players) w.Int(player->GetSpinPoints(story.get()));
  // Before this point comes a grid of every player's points on every history story, zeros
  // included: 2 boxes × 3 stories × 4 players gives 24 lines.
  m.endorsers->Save(list);
  w.Int(static_cast<long long>(m.pollHistory.size()));
  for (const auto& poll : m.pollHistory) poll->Save(list);
  return list;
}

// Reads into an empty model; returns the line after the last.
inline int loadModel(TModel& m, const TStrings& list) {
  TFakeGame& game = m.game;
  // Parties::Load returns the line after its own text, and the reader starts from that line.
  m.parties = std::make_unique<TParties>(&game, 101, 101);
  game.parties = m.parties.get();
  TLineReader r(list, m.parties->Load(list, 0));
  m.nation = std::make_unique<TPoliticalUnit>(&game, nullptr);
  m.nation->Load(r, m.parties.get());
  game.nation = m.nation.get();
  const int count = r.Count(TPlayer::kMaxPlayers);
  for (int i = 0; i < count; ++i) {
    auto player = TPlayer::TPlayerForLoading(&game);
    // Each Load returns the line after what it read. Skipping by the difference keeps the reader's
    // position in step with the object readers that take the list directly.
    r.Skip(player->Load(list, r.Position(), m.parties.get(), m.nation.get()) - r.Position());
    // A player's text names regions, so it is relinked against the nation read just before.
    player->RelinkRegions(m.nation.get(), m.parties.get());
    game.players.push_back(player->leader.get());
    m.players.push_back(std::move(player));
  }
  // Party links into the region tree are resolved only once the nation and all players are loaded.
  m.parties->ResolveRegions(m.nation.get());
  const int interviewers = r.Count(100);
  for (int i = 0; i < interviewers; ++i) {
    auto interviewer = std::make_unique<TInterviewer>();
    r.Skip(interviewer->Load(list, r.Position()) - r.Position());
    m.interviewers.push_back(std::move(interviewer));
  }
  m.publishInterviewers();
  // Relinking runs after publishing. An interviewer the game lists becomes the game's record, and
  // one it does not list stays with the player, as the Retired test shows.
  for (const auto& player : m.players) player->RelinkInterviewer();
  m.carried = std::make_unique<TNewsBox>();
  r.Skip(m.carried->Load(list, r.Position()) - r.Position());
  const int boxes = r.Count(1000);
  for (int i = 0; i < boxes; ++i) {
    auto box = std::make_unique<TNewsBox>();
    r.Skip(box->Load(list, r.Position()) - r.Position());
    m.history.push_back(std::move(box));
  }
  // The grid is read in the same box, story, player order it was written, so the boxes and players
  // must already be loaded. A zero adds nothing.
  for (const auto& box : m.history)
    for (const auto& story : box->stories)
      for (const auto& player : m.players)
        if (const int points = r.Int(); points > 0) player->AddSpinPoints(story.get(), points);
  m.endorsers = TEndorsersBox::TEndorsersBoxForLoading(&game);
  r.Skip(m.endorsers->Load(list, r.Position(), m.parties.get()) - r.Position());
  const int polls = r.Count(1000);
  for (int i = 0; i < polls; ++i) {
    auto poll = std::make_unique<TPollData>(nullptr, &game);
    r.Skip(poll->Load(list, r.Position(), m.parties.get()) - r.Position());
    // Polls refer to region seats, so they are relinked against the loaded nation.
    poll->RelinkRegions(m.nation.get(), m.parties.get());
    m.pollHistory.push_back(std::move(poll));
  }
  // For a whole model text this equals the list's line count, which the tests check.
  return r.Position();
}

// The per-turn text of a network game: the candidates' campaigns, the
// region tree's flags, the news and the endorsers.
inline TStringList saveTurn(const TModel& m) {
  TStringList list;
  TLineWriter w(list);
  // Unlike saveModel, there is no count of players, no interviewer records, no spin-point grid and
  // no polls. The reader must already hold the same players in the same order.
  m.parties->SaveTurnData(list);
  m.nation->SaveTurnData(list);
  for (const auto& player : m.players) player->SaveTurnData(list);
  m.carried->Save(list);
  w.Int(static_cast<long long>(m.history.size()));
  for (const auto& box : m.history) box->Save(list);
  m.endorsers->SaveTurnData(list);
  return list;
}

// A client reads the host's turn into his running model: every news box is
// replaced.
inline int applyTurn(TModel& m, const TStrings& list) {
  TLineReader r(list, m.parties->LoadTurnData(list, 0));
  m.nation->LoadTurnData(r, m.parties.get());
  // The players are read in the model's existing order, one part each, with no count in the text.
  for (const auto& player : m.players) r.Skip(player->LoadTurnData(&m.game, list, r.Position()) - r.Position());
  m.carried = std::make_unique<TNewsBox>();
  r.Skip(m.carried->Load(list, r.Position()) - r.Position());
  // The old boxes are dropped. The spin points players hold are not carried over to the new
  // stories, so every new story shows zero.
  m.history.clear();
  const int boxes = r.Count(1000);
  for (int i = 0; i < boxes; ++i) {
    auto box = std::make_unique<TNewsBox>();
    r.Skip(box->Load(list, r.Position()) - r.Position());
    m.history.push_back(std::move(box));
  }
  // The endorsers are updated in place, not rebuilt as the news is.
  r.Skip(m.endorsers->LoadTurnData(list, r.Position(), m.parties.get()) - r.Position());
  return r.Position();
}

// The readers apply the turn part by part, so the game reads a peer's turn
// into a copy of itself first: a text refused halfway leaves the running
// game as it was.
inline int loadTurn(TModel& m, const TStrings& list) {
  {
    // The staged copy is made by a full save and load of the running model. It is applied to and
    // then destroyed at the end of the block, before the running model is touched.
    TModel staged;
    loadModel(staged, saveModel(m));
    applyTurn(staged, list);
  }
  // The returned line is the one after the turn text, as read into the running model.
  return applyTurn(m, list);
}

}  // namespace player_test
