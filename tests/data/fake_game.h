// A small stand-in for the running game, for the model's tests: it records
// what the model asks of it and answers with values the test sets.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/game_services.h"

class TFakeGame : public TGameServices {
 public:
  TParties* getParties() override { return parties; }
  TDateTime getToday() override { return today; }
  TPoliticalUnit* getNation() override { return nation; }
  TParties* parties = nullptr;
  TDateTime today = 0;
  TPoliticalUnit* nation = nullptr;

  TDateTime getStartDate() override { return startDate; }
  TDateTime getElectionDay() override { return electionDay; }
  int getPollsHeldBy(TDateTime) override { return pollsHeld; }
  TDateTime startDate = 0;
  TDateTime electionDay = 0;
  int pollsHeld = 10000;

  bool isOutOfRace(const TLeader* candidate) override {
    return std::find(outOfRace.begin(), outOfRace.end(), candidate) != outOfRace.end();
  }
  void setOutOfRace(TLeader* candidate) override {
    if (!isOutOfRace(candidate)) outOfRace.push_back(candidate);
  }
  int getPlayerNumber(const TLeader* candidate) override {
    const auto it = std::find(players.begin(), players.end(), candidate);
    return it == players.end() ? -1 : static_cast<int>(it - players.begin());
  }
  int getFootSoldierCount(const TLeader* candidate, int regionNumber) override {
    footSoldierAsks.push_back({candidate, regionNumber});
    const auto it = footSoldiers.find(candidate);
    return it == footSoldiers.end() ? 0 : it->second;
  }
  void messageHumanPlayers(const std::string& text) override { humanMessages.push_back(text); }
  int redistributeDelegates(TPoliticalUnit* region, TLeader* withdrawing, TLeader* receiving) override {
    redistributions.push_back({region, withdrawing, receiving});
    return onRedistributeDelegates ? onRedistributeDelegates(region, withdrawing, receiving) : 0;
  }
  std::vector<const TLeader*> outOfRace;
  // Player numbers are positions in this list.
  std::vector<const TLeader*> players;
  // Foot soldiers per candidate (any region), and the look-ups made.
  std::map<const TLeader*, int> footSoldiers;
  std::vector<std::pair<const TLeader*, int>> footSoldierAsks;
  std::vector<std::string> humanMessages;
  struct Redistribution {
    TPoliticalUnit* region;
    TLeader* withdrawing;
    TLeader* receiving;
  };
  std::vector<Redistribution> redistributions;
  std::function<int(TPoliticalUnit*, TLeader*, TLeader*)> onRedistributeDelegates;

  double getMoneyCoefficient() override { return moneyCoefficient; }
  int getRegionCount() override { return static_cast<int>(populations.size()); }
  double getRegionPopulation(int region) override {
    if (region >= 0 && region < getRegionCount()) return populations[region];
    double nation = 0;
    for (double p : populations) nation += p;
    return nation;
  }
  double moneyCoefficient = 1;
  // One entry per region; the nation is their sum.
  std::vector<double> populations;

  int addMessage(const TLeader* candidate, const std::string& text) override {
    messages.push_back({candidate, text});
    return static_cast<int>(messages.size()) - 1;
  }
  // Every message addressed to a candidate's player, in order.
  std::vector<std::pair<const TLeader*, std::string>> messages;

  int getNumPlayers() override { return static_cast<int>(players.size()); }
  TLeader* getPlayerLeader(int playerNumber) override {
    return playerNumber >= 0 && playerNumber < getNumPlayers() ? const_cast<TLeader*>(players[playerNumber]) : nullptr;
  }
  int getDaysPerTurn() override { return daysPerTurn; }
  double getIntraPartyCoefficient() override { return intraPartyCoefficient; }
  double getInterPartyCoefficient() override { return interPartyCoefficient; }
  int daysPerTurn = 1;
  double intraPartyCoefficient = 2.0;
  double interPartyCoefficient = 2.0;

  int getEstablishedLevel(const TPlayer* player) override {
    const auto it = establishedLevels.find(player);
    return it == establishedLevels.end() ? 0 : it->second;
  }
  // Established level per player (0 for one not listed).
  std::map<const TPlayer*, int> establishedLevels;

  void addPlayerMessage(int playerNumber, const std::string& text, bool onlyThatPlayer) override {
    playerMessages.push_back({onlyThatPlayer ? playerNumber : -1, text});
  }
  // Turn-summary lines with the player number they went to (-1 for all).
  std::vector<std::pair<int, std::string>> playerMessages;

  int getIssueEffect(int actor, int target, int region, int focus, bool runningMate) override {
    issueEffectAsks.push_back({actor, target, region, focus, runningMate});
    return issueEffect;
  }
  struct IssueEffectAsk {
    int actor, target, region, focus;
    bool runningMate;
  };
  std::vector<IssueEffectAsk> issueEffectAsks;
  int issueEffect = 0;

  TInterviewer* getInterviewerByName(const std::string& name) override {
    const auto it = interviewers.find(name);
    return it == interviewers.end() ? nullptr : it->second;
  }
  // The game's interviewers by name.
  std::map<std::string, TInterviewer*> interviewers;

  // --- overrides and their recorded values (add new ones above this line) ---
};
