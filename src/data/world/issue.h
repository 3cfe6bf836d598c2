// One issue or candidate attribute as the game tracks it. The same record
// serves a region's issue slots (centre, importance, each candidate's
// momentum), a candidate's stands (position, previousPosition) and a party
// platform (the party's stand in centre).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/world/issue_position.h"
#include "data/saved_lists.h"
#include "platform/rtl/strings.h"
#include "shared/number_list.h"

class TIssue;
class TLeader;
class TLeaderSet;
class TLineReader;
class TParties;
class TPlayer;

// Finds one of the nation's issue slots by id (null when none); readers of
// saved objects that refer to issues take one.
using TIssueLookup = std::function<TIssue*(std::string_view id)>;
// Null for an empty id or no lookup.
inline TIssue* lookupIssue(const TIssueLookup& nationIssues, const std::string& id) {
  return !id.empty() && nationIssues ? nationIssues(id) : nullptr;
}

// What the keyword parsers give for a word they do not know. Scenario
// readers must not store it as a level or a centre.
constexpr int kUnknownKeyword = 255;

// The scales saved momentum is read within. A slot's momentum moves by whole
// points a day and is held within +-2 by most moves (contests and endorsers
// add a few points more); its importance is a level 1..4 (0 for an empty
// aggregate), or the unknown word's 255 that a scenario's profile word the
// readers do not know leaves in play (play only lowers it, by decay), so its
// weighted momentum is at most 255 times its momentum and a region's total
// at most that for each slot. The day's momentum effects try once for every
// tenth of a point, so these bounds also bound its loop.
constexpr double kMaxIssueMomentum = 100;
constexpr double kMaxIssueImportance = kUnknownKeyword;
constexpr double kMaxWeightedMomentum = kMaxIssueMomentum * kMaxIssueImportance;

// "Far-Left" (1) .. "Far-Right" (7); "Unknown" otherwise.
std::string ideologyName(int number);
// "FAR-LEFT" .. "FAR-RIGHT" compared upper-cased; kUnknownKeyword otherwise.
int parseIdeology(std::string_view text);
// "Low", "Med", "High", "Very High" for 1..4; "Error" otherwise.
std::string importanceName(int level);
// "LOW", "MEDIUM", "HIGH", "VERY HIGH" compared upper-cased; kUnknownKeyword otherwise.
int parseImportance(std::string_view text);
// False only for "ATTRIBUTE" (any case, blanks around it passed over): an
// empty type, or any other word, makes an issue.
bool isIssueNotAttribute(std::string_view type);

// Every change to a slot's momentum lists takes the next number of one
// process-wide count. A region's daily passes note the count when they are
// done; a slot whose number is larger has changed since, and a slot made
// later starts above every number noted before it.
namespace issue_detail {
inline std::atomic<std::uint64_t> changes{0};
}  // namespace issue_detail
inline std::uint64_t NextMomentumChange() {
  return issue_detail::changes.fetch_add(1, std::memory_order_relaxed) + 1;
}
inline std::uint64_t LastMomentumChange() { return issue_detail::changes.load(std::memory_order_relaxed); }

class TIssue {
 public:
  TIssue() = default;
  TIssue(const TIssue&) = delete;
  TIssue& operator=(const TIssue&) = delete;

  // Copies id, name, the positions, centre, position, importance and both
  // momentum lists; slotIndex, isIssue, previousPosition and decayDelay stay.
  void Assign(const TIssue& other);

  // Positions (the list is made on first use).
  void AddPosition(std::unique_ptr<TIssuePosition> position);
  int GetPositionCount() const;
  TIssuePosition* GetPosition(int index) const;
  // Exact comparison; case matters.
  TIssuePosition* GetPositionById(std::string_view id) const;

  // Momentum by player number: entry i belongs to player i. Inline: the
  // day's decay and the issue leaders read every player on every slot.
  double GetMomentum(int index) const { return valueAt(momentum, index); }
  void SetMomentum(int index, double value) {
    momentum.SetValue(index, value);
    touch();
  }
  int GetMomentumCount() const { return momentum.Count(); }
  double GetMomentumByLeader(const TLeader* leader) const;
  // Sets his entry, appending one when he has none; returns its index.
  int SetMomentumByLeader(TLeader* leader, double value);
  // Only an existing entry changes.
  void UpdateMomentumByLeader(const TLeader* leader, double value);

  double GetWeightedMomentum(int index) const { return valueAt(weightedMomentum, index); }
  void SetWeightedMomentum(int index, double value) {
    weightedMomentum.SetValue(index, value);
    touch();
  }
  int GetWeightedMomentumCount() const { return weightedMomentum.Count(); }
  double GetWeightedMomentumByLeader(const TLeader* leader) const;
  int SetWeightedMomentumByLeader(TLeader* leader, double value);
  void UpdateWeightedMomentumByLeader(const TLeader* leader, double value);

  // A withdrawal: deletes the leaving player's candidate's entries, so later
  // players' entries move down with their numbers.
  void RemoveLeader(const TLeader* leader);
  void RemovePlayer(const TPlayer* leaving);
  // As RemoveLeader for each candidate of the set.
  void RemoveLeaders(const TLeaderSet& leaving);

  void Save(TStrings& list) const;
  int Load(const TStrings& list, int index, TParties* parties);
  void Load(TLineReader& reader, TParties* parties);
  // centre .. decayDelay and the two momentum lists.
  void SaveTurnData(TStrings& list) const;
  int LoadTurnData(const TStrings& list, int index, TParties* parties);
  void LoadTurnData(TLineReader& reader, TParties* parties);

  std::string id;
  std::string name;
  // Both lists, read only: they change through the operations above, which
  // keep the count of changes.
  const TNumberList<double>& MomentumList() const { return momentum; }
  const TNumberList<double>& WeightedMomentumList() const { return weightedMomentum; }
  // The number of the last change to either list.
  std::uint64_t LastChange() const { return lastChange; }
  // The number of the last change to either list's layout: an entry added
  // or removed, a list moved to another place (grown, copied or read anew).
  // Changes of values alone leave it.
  std::uint64_t LastRelay() const { return lastRelay; }

  int slotIndex = 0;
  int isIssue = 0;
  // Absent until the first position is added (saved as "NULL").
  TOptionalList<TIssuePosition> positions;
  double centre = 0;
  int previousPosition = 0;
  int position = 0;
  double importance = 0;
  double decayDelay = 50.0;

 private:
  // The region's passes read and write the lists in place and keep the
  // count themselves.
  friend class TPoliticalUnitIssues;
  void touch() { lastChange = NextMomentumChange(); }

  // Candidate (TLeader) as data; entry index = player number.
  TNumberList<double> weightedMomentum;
  TNumberList<double> momentum;
  std::uint64_t lastChange = NextMomentumChange();
  std::uint64_t lastRelay = lastChange;

  // 0 outside the list.
  static double valueAt(const TNumberList<double>& list, int index) {
    return index >= 0 && index < list.Count() ? list.Values()[index] : 0.0;
  }
  void saveNumbers(TStrings& list) const;
  void loadNumbers(TLineReader& reader, TParties* parties);
};
