// What the model needs of the running game. The engine's TGameXml implements
// it; the model's tests use a small fake. Operations keep the names TGameXml
// gives them.
#pragma once

#include <string>

#include "platform/rtl/datetime.h"

class TInterviewer;
class TLeader;
class TParties;
class TPlayer;
class TPoliticalUnit;

class TGameServices {
 public:
  virtual ~TGameServices() = default;

  // The game's parties.
  virtual TParties* getParties() = 0;
  // The game's current day.
  virtual TDateTime getToday() = 0;
  // The root of the region tree.
  virtual TPoliticalUnit* getNation() = 0;

  // The first day of the game.
  virtual TDateTime getStartDate() = 0;
  // The day of the general election.
  virtual TDateTime getElectionDay() = 0;
  // The most polls a list of weekly polls holds by the day: what a reader
  // of another machine's poll lists accepts.
  virtual int getPollsHeldBy(TDateTime day) = 0;

  // Whether the candidate's player has left the race (TPlayer::outOfRace);
  // a candidate without a player counts as in the race.
  virtual bool isOutOfRace(const TLeader* candidate) = 0;
  // Puts the candidate's player out of the race (a lost nomination).
  virtual void setOutOfRace(TLeader* candidate) = 0;
  // The candidate's player number (TPlayer::playerIndex); -1 without a player.
  virtual int getPlayerNumber(const TLeader* candidate) = 0;
  // The candidate's foot soldiers in a region (FootSoldiersBox::GetCount of
  // his record at that region number).
  virtual int getFootSoldierCount(const TLeader* candidate, int regionNumber) = 0;
  // Appends the text to every human candidate's messages.
  virtual void messageHumanPlayers(const std::string& text) = 0;
  // Moves a withdrawing candidate's delegates in every held contest of his
  // party below the region and re-sums the seats; the seats handed on.
  virtual int redistributeDelegates(TPoliticalUnit* region, TLeader* withdrawing, TLeader* receiving) = 0;

  // The scenario's money scale (money_coefficient).
  virtual double getMoneyCoefficient() = 0;
  // The number of regions in the game's region list (the nation not counted).
  virtual int getRegionCount() = 0;
  // The "population" of region r of the region list; r equal to the region
  // count stands for the nation.
  virtual double getRegionPopulation(int region) = 0;

  // Appends the text to the candidate's player's messages when that player
  // is human (TPlayer::AddMessage); the line's index, -1 for a computer
  // player or a candidate without one.
  virtual int addMessage(const TLeader* candidate, const std::string& text) = 0;

  // The number of candidates in play (TGameXml::getNumPlayers).
  virtual int getNumPlayers() = 0;
  // The candidate of player number i (getPlayer(i)->leader); null outside
  // the player list.
  virtual TLeader* getPlayerLeader(int playerNumber) = 0;
  // The days the current turn simulates (daysPerTurn).
  virtual int getDaysPerTurn() = 0;
  // How readily voters move between candidates of one party
  // (intra_party_coefficient) and of two parties (inter_party_coefficient).
  virtual double getIntraPartyCoefficient() = 0;
  virtual double getInterPartyCoefficient() = 0;

  // The established level of the player's candidate
  // (player->leader->establishedLevel); 0 without one.
  virtual int getEstablishedLevel(const TPlayer* player) = 0;

  // Adds a line to the turn summary of the candidate of that player number
  // when onlyThatPlayer is set, else to every candidate's (an empty text is
  // a separator line).
  virtual void addPlayerMessage(int playerNumber, const std::string& text, bool onlyThatPlayer) = 0;

  // The power a focus lends the actor's action aimed at the target (-1 the
  // actor himself) in a region; the running-mate flag takes his attributes.
  virtual int getIssueEffect(int actor, int target, int region, int focus, bool runningMate) = 0;
  // The game's interviewer of that exact name; null when there is none.
  virtual TInterviewer* getInterviewerByName(const std::string& name) = 0;

  // --- operations (add new ones above this line, each with a short comment) ---
};
