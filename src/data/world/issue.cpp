/*
 * Keeps an issue's positions and its two per-player momentum lists, and writes and reads them as
 * lines. Momentum entries are indexed by player number and carry their candidate as data; lookups
 * by candidate find the index first, then read 0, do nothing, or append when it is absent. Every
 * change to a list takes a fresh number through touch(), and a change that can resize or move a
 * list also copies that number into lastRelay. Loading reads the numeric tail into locals and
 * assigns it only at the end; turn data is that tail alone.
 */
#include "data/world/issue.h"

#include <array>

#include "data/world/keywords.h"
#include "data/candidates/leader.h"
#include "data/candidates/leader_set.h"
#include "data/candidates/parties.h"
#include "data/player/player.h"
#include "data/saved_lists.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

constexpr std::array<const char*, 7> kIdeologyWords = {"Far-Left",     "Left",  "Center-Left", "Center",
                                                       "Center-Right", "Right", "Far-Right"};
constexpr std::array<const char*, 4> kImportanceWords = {"Low", "Med", "High", "Very High"};

// Positions and candidates are few; anything larger is a broken text.
constexpr int kMaxLoadedEntries = 10000;

// 1 for the first keyword; kUnknownKeyword for a word not in the table.
int keywordNumber(std::string_view text, std::initializer_list<std::string_view> keywords) {
  // Trims and upper-cases before matching, so " very high" gives index 3 and so 4; no match gives
  // kUnknownKeyword.
  const int i = keywordIndex(KeywordUpper(text), keywords);
  return i < 0 ? kUnknownKeyword : i + 1;
}

// The momentum lists: entry index = player number, candidate as data.
using TMomentumList = TNumberList<double>;

// A null candidate never matches: entries kept for unknown candidates hold
// null only to keep later players' places.
int indexOfLeader(const TMomentumList& list, const TLeader* leader) { return leader ? list.IndexOfData(leader) : -1; }

// A null candidate never matches, so each call with one appends a fresh entry; the return is the
// index set or appended.
int setByLeader(TMomentumList& list, TLeader* leader, double value) {
  const int i = indexOfLeader(list, leader);
  if (i >= 0) {
    list.SetValue(i, value);
    return i;
  }
  return list.Add(value, leader);
}

// Unlike setByLeader, an absent candidate leaves the list's length as it was.
void updateByLeader(TMomentumList& list, const TLeader* leader, double value) {
  const int i = indexOfLeader(list, leader);
  if (i >= 0) list.SetValue(i, value);
}

void removeLeader(TMomentumList& list, const TLeader* leader) {
  const int i = indexOfLeader(list, leader);
  if (i >= 0) list.Delete(i);
}

// Count first, then value and candidate id per entry; an entry without a candidate saves an empty
// id, which loadMomentum turns back into an entry without one.
void saveMomentum(TLineWriter& w, const TMomentumList& list) {
  w.Int(list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    w.Real(list.GetValue(i));
    const auto* leader = static_cast<const TLeader*>(list.GetData(i));
    w.Text(leader ? std::string_view(leader->id) : std::string_view());
  }
}

// An entry whose candidate no party holds keeps its place with no candidate:
// dropping it would hand every later player the wrong momentum.
TMomentumList loadMomentum(TLineReader& r, TParties* parties, double limit) {
  TMomentumList list;
  const int n = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < n; ++i) {
    const double value = r.Real(-limit, limit);
    const std::string id = r.Text();
    // Without parties every entry loads with no candidate, keeping only its value and its place.
    TLeader* leader = parties && !id.empty() ? parties->GetLeaderByName(id) : nullptr;
    list.Add(value, leader);
  }
  return list;
}

}  // namespace

// 1..7 index the table from its start: 1 gives "Far-Left", 4 "Center"; 0 or 8 give "Unknown".
std::string ideologyName(int number) { return number >= 1 && number <= 7 ? kIdeologyWords[number - 1] : "Unknown"; }

int parseIdeology(std::string_view text) {
  return keywordNumber(text, {"FAR-LEFT", "LEFT", "CENTER-LEFT", "CENTER", "CENTER-RIGHT", "RIGHT", "FAR-RIGHT"});
}

// "Med" is for display: parseImportance("Med") gives kUnknownKeyword, because the parser's table
// spells "MEDIUM".
std::string importanceName(int level) { return level >= 1 && level <= 4 ? kImportanceWords[level - 1] : "Error"; }

int parseImportance(std::string_view text) { return keywordNumber(text, {"LOW", "MEDIUM", "HIGH", "VERY HIGH"}); }

bool isIssueNotAttribute(std::string_view type) { return KeywordUpper(type) != "ATTRIBUTE"; }

// Self-assignment returns at once; otherwise the old positions are dropped and each of other's
// positions is copied into a new object, so the two issues share none.
void TIssue::Assign(const TIssue& other) {
  if (&other == this) return;
  positions.reset();
  id = other.id;
  name = other.name;
  if (other.positions) {
    positions.emplace();
    for (const auto& p : *other.positions) {
      auto copy = std::make_unique<TIssuePosition>();
      copy->Assign(*p);
      positions->push_back(std::move(copy));
    }
  }
  centre = other.centre;
  position = other.position;
  importance = other.importance;
  weightedMomentum = other.weightedMomentum;
  momentum = other.momentum;
  // Both lists were replaced wholesale, so the layout number moves with the change number.
  touch();
  lastRelay = lastChange;
}

void TIssue::AddPosition(std::unique_ptr<TIssuePosition> p) {
  if (!positions) positions.emplace();
  positions->push_back(std::move(p));
}

int TIssue::GetPositionCount() const { return optionalListCount(positions); }

TIssuePosition* TIssue::GetPosition(int index) const { return optionalListAt(positions, index); }

// Returns the first match in list order, so a later position with the same id is never found.
TIssuePosition* TIssue::GetPositionById(std::string_view wanted) const {
  for (int i = 0; i < GetPositionCount(); ++i)
    if ((*positions)[i]->id == wanted) return (*positions)[i].get();
  return nullptr;
}

double TIssue::GetMomentumByLeader(const TLeader* leader) const {
  return valueAt(momentum, indexOfLeader(momentum, leader));
}
int TIssue::SetMomentumByLeader(TLeader* leader, double value) {
  touch();
  const double* before = momentum.Values();
  const int count = momentum.Count();
  const int i = setByLeader(momentum, leader, value);
  // setByLeader may append (count grows) or reallocate (Values() moves); either marks a layout
  // change, while a value written in place leaves lastRelay as it was.
  if (momentum.Values() != before || momentum.Count() != count) lastRelay = lastChange;
  return i;
}
// Never appends, so only lastChange moves.
void TIssue::UpdateMomentumByLeader(const TLeader* leader, double value) {
  touch();
  updateByLeader(momentum, leader, value);
}

double TIssue::GetWeightedMomentumByLeader(const TLeader* leader) const {
  return valueAt(weightedMomentum, indexOfLeader(weightedMomentum, leader));
}
int TIssue::SetWeightedMomentumByLeader(TLeader* leader, double value) {
  touch();
  const double* before = weightedMomentum.Values();
  const int count = weightedMomentum.Count();
  const int i = setByLeader(weightedMomentum, leader, value);
  if (weightedMomentum.Values() != before || weightedMomentum.Count() != count) lastRelay = lastChange;
  return i;
}
void TIssue::UpdateWeightedMomentumByLeader(const TLeader* leader, double value) {
  touch();
  updateByLeader(weightedMomentum, leader, value);
}

void TIssue::RemoveLeader(const TLeader* leader) {
  touch();
  // Deleting moves later entries down, so the layout counts as changed even when the candidate had
  // no entry.
  lastRelay = lastChange;
  removeLeader(weightedMomentum, leader);
  removeLeader(momentum, leader);
}

void TIssue::RemovePlayer(const TPlayer* leaving) {
  // A null player does nothing; a player without a candidate still marks a layout change but
  // removes nothing.
  if (leaving) RemoveLeader(leaving->leader.get());
}

void TIssue::RemoveLeaders(const TLeaderSet& leaving) {
  touch();
  // As in RemoveLeader, the layout is marked changed before any entry goes.
  lastRelay = lastChange;
  const auto numberOf = [&leaving](const void* leader) { return leaving.NumberOf(leader); };
  weightedMomentum.RemoveFirstOf(numberOf, [](double) {});
  momentum.RemoveFirstOf(numberOf, [](double) {});
}

// Positions come before the numeric tail, which is written just as SaveTurnData writes it, so Load
// can hand the tail to loadNumbers.
void TIssue::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Text(id);
  w.Text(name);
  w.Int(slotIndex);
  w.Int(isIssue);
  saveOptionalList(w, positions, [&list](const TIssuePosition& p) { p.Save(list); });
  saveNumbers(list);
}

// Returns the line index after the issue, for the next reader.
int TIssue::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

void TIssue::Load(TLineReader& r, TParties* parties) {
  id = r.Text();
  name = r.Text();
  slotIndex = r.Int(-kSavedNumber, kSavedNumber);
  isIssue = r.Int(-kSavedNumber, kSavedNumber);
  positions =
      loadOptionalList<TIssuePosition>(r, kMaxLoadedEntries, [](TLineReader& rd, TIssuePosition& p) { p.Load(rd); });
  loadNumbers(r, parties);
}

void TIssue::SaveTurnData(TStrings& list) const { saveNumbers(list); }

int TIssue::LoadTurnData(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  LoadTurnData(r, parties);
  return r.Position();
}

void TIssue::LoadTurnData(TLineReader& r, TParties* parties) { loadNumbers(r, parties); }

// Centre, previous position, position, importance, decay delay, weighted momentum, momentum;
// loadNumbers reads them in this order.
void TIssue::saveNumbers(TStrings& list) const {
  TLineWriter w(list);
  w.Real(centre);
  w.Int(previousPosition);
  w.Int(position);
  w.Real(importance);
  w.Real(decayDelay);
  saveMomentum(w, weightedMomentum);
  saveMomentum(w, momentum);
}

// Read whole before anything changes, so a broken text leaves the issue as it was.
void TIssue::loadNumbers(TLineReader& r, TParties* parties) {
  // Positions and centres are keyword numbers (1..7, or kUnknownKeyword).
  const double newCentre = r.Real(0, kUnknownKeyword);
  // Positions take the same 0..255 range as the centre, so an unknown keyword left in play still
  // loads.
  const int newPrevious = r.Int(0, kUnknownKeyword);
  const int newPosition = r.Int(0, kUnknownKeyword);
  const double newImportance = r.Real(0, kMaxIssueImportance);
  const double newDelay = r.Real(-kSavedNumber, kSavedNumber);
  // Weighted entries are bounded by kMaxWeightedMomentum, 100 times 255 = 25500; plain momentum by
  // 100.
  TMomentumList newWeighted = loadMomentum(r, parties, kMaxWeightedMomentum);
  TMomentumList newMomentum = loadMomentum(r, parties, kMaxIssueMomentum);
  centre = newCentre;
  previousPosition = newPrevious;
  position = newPosition;
  importance = newImportance;
  decayDelay = newDelay;
  weightedMomentum = std::move(newWeighted);
  momentum = std::move(newMomentum);
  // The moved-in lists are new storage, so the layout number follows the change number.
  touch();
  lastRelay = lastChange;
}
