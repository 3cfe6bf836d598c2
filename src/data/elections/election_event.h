// One election in one region: the general election, or a party's primary or
// caucus. Knows its day, its party, the parties on its ballot, whether only
// the party's own voters take part and whether it has been held; its seats
// and vote shares carry the race. Hold is election day.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

class TBallot;
class TParties;
class TParty;
class TPlayer;
class TPoliticalUnit;
class TLineReader;
class TSeats;
struct TVoterReach;

// "GENERAL" 0, "PRIMARY" 1, "CAUCUS" 2 (any case); anything else 0.
int parseElectionKind(std::string_view word);
// Closed unless the text is "OPEN" (any case).
bool parseOpenClosed(std::string_view word);

class TElectionEvent {
 public:
  static constexpr int kGeneral = 0;
  static constexpr int kPrimary = 1;
  static constexpr int kCaucus = 2;

  explicit TElectionEvent(TPoliticalUnit* region, int electionType = kGeneral);
  ~TElectionEvent();
  TElectionEvent(const TElectionEvent&) = delete;
  TElectionEvent& operator=(const TElectionEvent&) = delete;

  // Election day; a held contest is left alone.
  void Hold();
  void RemovePlayer(const TPlayer* player);

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  // The flags that change in play; the seats and vote shares travel apart,
  // with every contest's that changed (ReadTurnSeats).
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index, TParties* parties);
  // Seats and vote shares as a turn text carries them, read whole and
  // checked before anything changes: this contest's region and party, only
  // the party's own candidates in a party's contest, no seat figure below
  // nothing, a seat total play can give the contest.
  std::unique_ptr<TSeats> ReadTurnSeats(TLineReader& reader, TParties* parties);
  // What is wrong with figures read for this contest (its seats in a turn
  // text, a poll's copy of them), or nothing: a party's contest names only
  // its candidates, no votes or seats below nothing, no more seats handed
  // out than the figures hold, the contest's own cut-off, and no more votes
  // than the region's voters give.
  std::string FiguresFault(const TSeats& figures) const;
  // The same with the voters of the contest's region already counted.
  std::string FiguresFault(const TSeats& figures, const TVoterReach& reach) const;

  TSeats* GetSeats() const { return seats.get(); }
  TBallot* GetBallot() const { return ballot.get(); }

  int electionType = kGeneral;
  std::unique_ptr<TSeats> seats;
  std::unique_ptr<TBallot> ballot;
  TDateTime date = 0;
  // Null for the general election.
  TParty* party = nullptr;
  TPoliticalUnit* region = nullptr;
  bool held = false;
  // Only voter blocks of the contest's party count.
  bool closed = false;
  int profileBonus = 0;

 private:
  bool seatTotalFollows(int total) const;
  void holdLeaf();
  void mobilise();
  void decideUndecided();
};
