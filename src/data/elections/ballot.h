// The parties whose candidates stand in one contest, in scenario order. The
// general election lists every party, flagged by whether it is on the ballot
// in that region; a primary lists its own party.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/strings.h"

class TElectionEvent;
class TLineReader;
class TParties;
class TParty;

class TPartyOnBallot {
 public:
  TPartyOnBallot() = default;
  TPartyOnBallot(TParty* party, bool onBallot) : onBallot(onBallot), party(party) {}

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);

  bool onBallot = false;
  TParty* party = nullptr;
};

class TBallot {
 public:
  // A saved ballot lists at most this many parties.
  static constexpr int kMaxLoadedParties = 1000;

  explicit TBallot(TElectionEvent* owner) : electionEvent(owner) {}
  TBallot(const TBallot&) = delete;
  TBallot& operator=(const TBallot&) = delete;

  int GetCount() const { return static_cast<int>(partiesOnBallot.size()); }
  // Null out of range.
  TPartyOnBallot* GetPartyOnBallot(int index) const;
  // The first entry whose party's id is the text exactly; null if none.
  TPartyOnBallot* GetPartyOnBallotByName(std::string_view id) const;
  void AddParty(TParty* party, bool onBallot);

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);

  TElectionEvent* electionEvent = nullptr;
  std::vector<std::unique_ptr<TPartyOnBallot>> partiesOnBallot;
};
