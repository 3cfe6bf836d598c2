// Debates: the candidates' and running mates' general-election debates and
// the parties' primaries debates, decided by dice on issue familiarity,
// debating skill, charisma and energy.
#include <string>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/debate.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"
#include "shared/number_list.h"

namespace {

// Scores general-election debates for candidates and running mates, and primaries debates within
// each party, then turns each result into a message and a news story. A debater's score is two
// sets of five rolls, on issue familiarity and on debating, plus charisma and an energy term.
// runGeneralDebates and runPrimaryDebates pick the debaters on the day of each debate,
// rankDebaters or a sorted score list finds the top two, and reportDebate words the outcome from
// their margin. Each general-election debater loses ten energy before being scored.
constexpr int kRolls = 5;
constexpr int kNotDebating = -1000;

// Five rolls on the skill; a progress bonus, when given, may lift each one.
int skillRolls(int skill, int progress, bool withBonus) {
  int score = 0;
  for (int i = 0; i < kRolls; ++i) {
    // The bonus is drawn anew for each roll, and with withBonus false chance() is not called for
    // it at all.
    const int bonus = withBonus && chance(progress / 2) ? 1 : 0;
    // Each skill point adds 17 to the argument of chance: skill 3 gives 51, and a bonus lifts that
    // roll to 68.
    if (chance((skill + bonus) * 17)) ++score;
  }
  return score;
}

int leaderScore(const TLeader& leader, bool french) {
  int score = skillRolls(leader.issueFamiliarity, leader.issueFamiliarityProgress, true);
  score += skillRolls((french ? leader.languageBonus : 0) + leader.debating, leader.debatingProgress, true);
  // The energy term truncates toward zero: energy 90 adds 40/16 = 2, energy 20 adds -30/16 = -1,
  // and anything from 35 to 65 adds nothing.
  return score + leader.charisma - 3 + (leader.energy - 50) / 16;
}

int viceLeaderScore(const TViceLeader& mate, bool french) {
  // Unlike leaderScore, issue familiarity here gets no progress bonus.
  int score = skillRolls(mate.issueFamiliarity, 0, false);
  score += skillRolls((french ? mate.languageBonus : 0) + mate.debating, mate.debatingProgress, true);
  return score + mate.charisma - 3 + (mate.energy - 50) / 16;
}

}  // namespace

void TGameXml::reportDebate(const std::vector<Debater>& debaters, int best, int second, bool runningMates) {
  // A negative best means nobody debated, so nothing is reported.
  if (best < 0) return;
  const Debater& winner = debaters[best];
  // A lone debater wins against nobody: never against someone who stayed away.
  const int margin = second < 0 ? 1 : winner.score - debaters[second].score;
  std::string line = "Debate results: ";
  for (const Debater& d : debaters) line += d.lastName + " " + std::to_string(d.score) + " ";
  int profile = 0;
  int spin = 1;
  int subject = winner.subject;
  std::string headline;
  // A margin of 0 is a draw, 5 or more a triumph and anything else a plain win, each with a lower
  // story profile for running mates.
  if (margin == 0) {
    line += "- debate a draw.";
    headline = winner.lastName + " And " + debaters[second].lastName + " Debate To Draw";
    profile = runningMates ? 1 : 3;
    spin = 0;
  } else if (margin >= 5) {
    line += "- " + winner.lastName + " wins by a large margin in debate.";
    headline = winner.lastName + " Triumphs in Debate!";
    profile = runningMates ? 3 : 5;
  } else {
    line += "- " + winner.lastName + " wins debate.";
    headline = winner.lastName + " Wins Debate";
    profile = runningMates ? 2 : 4;
  }
  addPlayerMessage(-1, line, false);
  // On a draw a coin flip decides whose subject the story is filed under.
  if (margin == 0 && Random(2) == 0) subject = debaters[second].subject;
  addStory(subject, 3, profile, spin, headline);
}

namespace {

// Best and second in list order: a later debater takes the lead only with a
// strictly higher score.
template <class Debaters>
void rankDebaters(const Debaters& debaters, int& best, int& second) {
  best = -1;
  second = -1;
  for (int i = 0; i < static_cast<int>(debaters.size()); ++i) {
    // Equal scores keep the earlier debater: scores 5, 5, 3 give best 0 and second 1, so
    // reportDebate sees a draw.
    if (best < 0 || debaters[i].score > debaters[best].score) {
      second = best;
      best = i;
    } else if (second < 0 || debaters[i].score > debaters[second].score) {
      second = i;
    }
  }
}

}  // namespace

void TGameXml::runLeaderDebates() { runGeneralDebates(false); }

void TGameXml::runViceLeaderDebates() { runGeneralDebates(true); }

// The running mates qualify by their candidates' shares; a candidate without
// one never debates.
void TGameXml::runGeneralDebates(bool runningMates) {
  const TPollData* poll = pollHistory.empty() ? nullptr : pollHistory.back().get();
  for (const auto& debate : runningMates ? viceLeaderDebates : leaderDebates) {
    // Only a debate falling on today's whole day is run.
    if (WholeDay(debate->date) != WholeDay(today)) continue;
    std::vector<int> qualifiers;
    for (int i = 0; i < getNumPlayers(); ++i) {
      const TPlayer& player = *players[i];
      if (player.outOfRace) continue;
      // Without any poll every share is 0, so only a threshold of 0 or less lets anyone qualify.
      const double share = poll ? poll->GetPercent(player.leader.get(), nullptr, 4, -1) : 0;
      if (share >= debate->percentToQualify) qualifiers.push_back(i);
    }
    if (qualifiers.size() == 1) {
      const TPlayer& lone = *players[qualifiers[0]];
      const TViceLeader* mate = lone.viceLeader.get();
      if (!runningMates || mate)
        addPlayerMessage(-1,
                         (runningMates ? mate->lastName : lone.leader->lastName) +
                             " decides opponents not worth debating. Debate cancelled!",
                         false);
      // break, not continue: any later debate in the list is not run on this day.
      break;
    }
    // When nobody qualifies, every candidate still in the race debates.
    if (qualifiers.empty())
      for (int i = 0; i < getNumPlayers(); ++i)
        if (!players[i]->outOfRace) qualifiers.push_back(i);
    std::vector<Debater> debaters;
    for (const int i : qualifiers) {
      TPlayer& player = *players[i];
      if (runningMates) {
        TViceLeader* mate = player.viceLeader.get();
        // Skipping mateless candidates can leave one debater or none; reportDebate then reports a
        // lone win or nothing.
        if (!mate) continue;
        // Energy is taken before scoring, so the loss counts in the energy term: 66 becomes 56 and
        // its +1 drops to 0.
        mate->AddEnergy(-10);
        debaters.push_back({mate->lastName, viceLeaderScore(*mate, debate->french != 0), i});
      } else {
        player.leader->AddEnergy(-10);
        debaters.push_back({player.leader->lastName, leaderScore(*player.leader, debate->french != 0), i});
      }
    }
    int best = -1;
    int second = -1;
    rankDebaters(debaters, best, second);
    reportDebate(debaters, best, second, runningMates);
  }
}

void TGameXml::runPrimaryDebates() {
  for (int p = 0; p < parties->GetCount(); ++p) {
    TParty* party = parties->GetParty(p);
    for (int d = 0; d < party->GetDebateCount(); ++d) {
      const TDebate* debate = party->GetDebate(d);
      const int days = WholeDay(debate->date) - WholeDay(today);
      // Primary reminders count whole days and start two weeks ahead.
      if (days >= 2 && days <= 14) {
        addPlayerMessage(-1, party->name + " primaries debate in " + std::to_string(days) + " days.", false);
      } else if (days == 1) {
        addPlayerMessage(-1, party->name + " primaries debate tomorrow.", false);
      } else if (days == 0) {
        const TPollData* poll = party->GetLatestPoll();
        std::vector<TLeader*> qualifiers;
        for (int i = 0; i < party->GetLeaderCount(); ++i) {
          TLeader* leader = party->GetLeader(i);
          const double share = poll ? poll->GetPercent(leader, nullptr, 4, -1) : 0;
          if (share >= debate->percentToQualify) qualifiers.push_back(leader);
        }
        if (qualifiers.size() == 1) {
          addPlayerMessage(-1, qualifiers[0]->lastName + " decides opponents not worth debating. Debate cancelled!",
                           false);
          // continue moves on to this party's next debate.
          continue;
        }
        if (qualifiers.empty())
          for (int i = 0; i < party->GetLeaderCount(); ++i) qualifiers.push_back(party->GetLeader(i));
        // A party with no leaders leaves the list empty, and resolveDebate returns at once.
        resolveDebate(qualifiers, debate->french != 0);
      }
    }
  }
}

void TGameXml::resolveDebate(std::vector<TLeader*> debaters, bool french) {
  if (debaters.empty()) return;
  TNumberList<int> scores;
  std::vector<Debater> inOrder;
  for (TLeader* leader : debaters) {
    const int score = leaderScore(*leader, french);
    scores.Add(score, leader);
    inOrder.push_back({leader->lastName, score, getPlayerNumber(leader)});
  }
  // Entry 0 is read as the winner and entry 1 as the runner-up; which of two equal scores comes
  // first is left to the list's sort, not to rankDebaters' list-order rule.
  scores.SetSorted(1);
  // Maps a leader from the sorted list back to its position in debaters, which is also its
  // position in inOrder.
  const auto indexOf = [&](const void* leader) {
    for (int i = 0; i < static_cast<int>(debaters.size()); ++i)
      if (debaters[i] == leader) return i;
    return -1;
  };
  reportDebate(inOrder, indexOf(scores.GetData(0)), scores.Count() > 1 ? indexOf(scores.GetData(1)) : -1, false);
}
