// One node of the tree of regions: the nation at the root, the scenario's
// regions below it. Voters live in the leaves; every region carries its
// contests, and the numbers flow upward: leaf vote shares are rebuilt from
// the electorates, aggregate shares and seats are the sums of their
// children's. Every change of support walks down to the leaves through
// MoveVotes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/strings.h"

class TElectionEvent;
class TGameServices;
class TLeader;
class TLeaderSet;
class TLineReader;
class TParties;
class TParty;
class TPeople;
class TPlayer;
class TPoliticalUnitDescription;
class TPoliticalUnitIssues;
class TSeats;
struct TVoterReach;

class TPoliticalUnit {
 public:
  static constexpr int kLeaf = 0;
  static constexpr int kAggregate = 1;
  // Per-region tables hold this many regions, plus one slot for the nation.
  static constexpr int kMaxRegions = 150;
  // Saved contest lists; anything larger is a broken text.
  static constexpr int kMaxLoadedContests = 1000;

  // (candidate, momentum) pairs handed from the momentum step to the voters.
  using TMomentumList = std::vector<std::pair<TLeader*, double>>;

  TPoliticalUnit(TGameServices* game, TPoliticalUnit* parent);
  TPoliticalUnit(TGameServices* game, std::string_view id, TPoliticalUnit* parent);
  ~TPoliticalUnit();
  TPoliticalUnit(const TPoliticalUnit&) = delete;
  TPoliticalUnit& operator=(const TPoliticalUnit&) = delete;

  int GetChildCount() const { return static_cast<int>(children.size()); }
  // Null outside 0 .. count - 1.
  TPoliticalUnit* GetChild(int index) const;
  // Direct sub-regions only; the id compared exactly.
  TPoliticalUnit* GetChildById(std::string_view childId) const;
  int GetChildIndexById(std::string_view childId) const;
  // The description's name, compared upper-cased; -1 when none.
  int GetChildIndexByName(std::string_view name) const;
  // The tree takes ownership.
  void AddChild(std::unique_ptr<TPoliticalUnit> region);

  int GetElectionEventCount() const { return static_cast<int>(electionEvents.size()); }
  TElectionEvent* GetElectionEvent(int index) const;
  // The first contest of that party; null asks for the general election.
  TElectionEvent* GetElectionEventForParty(const TParty* party) const;
  // The seats of the first contest of that party whose allocation rule is
  // `rule`, or of any rule with anyRule.
  TSeats* GetSeatsForParty(int rule, const TParty* party, bool anyRule) const;
  // The region takes ownership.
  void AddElectionEvent(std::unique_ptr<TElectionEvent> contest);

  // Numbers every region below this one (the nation) after its own
  // sub-regions, appending each to `regions`; this region then takes the
  // number of regions, which is also the nation's slot of per-region
  // tables. False, and reported, when there are more than the tables hold.
  bool NumberRegions(std::vector<TPoliticalUnit*>& regions);

  // One contest per (rule, party) of the children's, not held.
  void CreateAggregateElectionEvents();
  // Rebuilds the vote shares of every contest not held, here and below.
  void RecalculateVotes();
  // Projects the leaves' seats and sums them upward.
  void RecalculateSeats();
  // One of this aggregate's contests takes the sum of its children's seats
  // as they stand, nothing below re-allocated.
  void SumChildSeats(TElectionEvent& contest) { sumChildSeats(contest); }
  // Moves percent of fromLeader's fromCategory voters to toLeader's
  // toCategory in every leaf at or below; either may be null (the other's
  // nearest neighbour). A leaf returns the voters moved as a percentage of
  // its voter total, an aggregate the plain sum of its leaves'.
  double MoveVotes(TLeader* toLeader, TLeader* fromLeader, int toCategory, int fromCategory, double percent,
                   TParty* party, bool scaleByAppeal);
  // Takes a withdrawing player's candidate out of the contests, the
  // sub-regions, the electorate and the issue slots, in that order.
  void RemovePlayer(const TPlayer* player);
  void RemoveLeader(TLeader* candidate);
  // RemoveLeader in two halves, for candidates leaving together: each one's
  // voters pass on in turn (RemoveVoters, as RemoveLeader hands them on),
  // then the contests and issue slots of the region and everything below
  // lose them all at once (RemoveLeaders).
  void RemoveVoters(TLeader* candidate);
  void RemoveLeaders(const TLeaderSet& leaving);
  // Issue momentum turns into voters.
  void DoMomentumEffects(double factor);
  void ApplyPositiveMomentum(const TMomentumList& momentum);
  // Negative momentum costs no voters.
  void ApplyNegativeMomentum(const TMomentumList& momentum);

  // The voters a contest of this region counts from.
  TVoterReach VoterReach() const;

  // What a reader asks of a game's own text beyond its layout: each
  // contest counts no more than its VoterReach, and a turn leaves every
  // leaf the voters it held.
  enum class TCheck { kLayout, kGame };
  // Both readers leave the tree as it was when they refuse a text: Load
  // sets the old tree aside and puts it back, LoadTurnData reads back the
  // turn lines it saved first.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties, TCheck check = TCheck::kLayout);
  // Both ends hold a tree of the same shape, so no counts are written.
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index, TParties* parties);
  void LoadTurnData(TLineReader& reader, TParties* parties, TCheck check = TCheck::kLayout);

  std::string id;
  TPoliticalUnit* parent = nullptr;
  int kind = kLeaf;
  std::vector<std::unique_ptr<TPoliticalUnit>> children;
  std::vector<std::unique_ptr<TElectionEvent>> electionEvents;
  // Leaves only.
  std::unique_ptr<TPeople> people;
  std::unique_ptr<TPoliticalUnitDescription> description;
  std::unique_ptr<TPoliticalUnitIssues> issues;
  TGameServices* game = nullptr;
  int regionNumber = 0;

 private:
  void numberBelow(std::vector<TPoliticalUnit*>& regions);
  void prefetchPeople() const;
  void load(TLineReader& reader, TParties* parties, int& regionsLeft, TCheck check);
  void loadTurnData(TLineReader& reader, TParties* parties, TCheck check);
  void checkElectorateFigures(const TStrings& lines, int first) const;
  void recalculateLeafVotes();
  void recalculateAggregateVotes();
  void sumChildSeats(TElectionEvent& contest);
  void collectMomentum(double factor, TMomentumList& positive, TMomentumList& negative) const;
  void applyPositiveTry(TLeader* candidate, double momentum, double intraParty, double interParty);
  // Every sub-region in order, each one's electorate asked for while the
  // one before is at work: a pass over the leaves waits on memory otherwise.
  template <typename F>
  void forEachChildAhead(F&& f) const;
};

template <typename F>
void TPoliticalUnit::forEachChildAhead(F&& f) const {
  for (std::size_t c = 0; c < children.size(); ++c) {
    if (c + 1 < children.size()) children[c + 1]->prefetchPeople();
    f(*children[c]);
  }
}
