#include "data/regions/percentages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "data/elections/election_event.h"
#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/leader_set.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/political_unit.h"
#include "data/elections/seats.h"
#include "data/regions/vote_categories.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/text_pieces.h"
#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {

using TVoteList = TNumberList<double>;

// Beyond this the noise could turn votes negative and leave nothing to
// rescale by: a value may move by up to 2a - 1 percent of itself.
constexpr int kMaxPollError = 50;

// Adds to the candidate's entry, creating it at the end; its index.
int addTo(TVoteList& list, TLeader* candidate, double votes) {
  const int i = list.IndexOfData(candidate);
  if (i < 0) return list.Add(votes, candidate);
  list.SetValue(i, list.GetValue(i) + votes);
  return i;
}

// The candidate's entry in a list that holds him at most once, tried first
// at `hint`: lists summed together mostly name their candidates alike.
int findEntry(const TVoteList& list, const void* candidate, int hint) {
  if (hint < list.Count() && list.GetData(hint) == candidate) return hint;
  return list.IndexOfData(candidate);
}

// As addTo on a list that holds the candidate at most once.
void addAt(TVoteList& list, TLeader* candidate, double votes, int hint) {
  const int i = findEntry(list, candidate, hint);
  if (i < 0)
    list.Add(votes, candidate);
  else
    list.SetValue(i, list.GetValue(i) + votes);
}

// Every entry of `from` added into `into`, in list order.
void addEntries(TVoteList& into, const TVoteList& from) {
  for (int j = 0; j < from.Count(); ++j) addAt(into, static_cast<TLeader*>(from.GetData(j)), from.GetValue(j), j);
}

double valueOf(const TVoteList& list, const void* data) {
  const int i = list.IndexOfData(data);
  return i < 0 ? 0.0 : list.GetValue(i);
}

void removeFrom(TVoteList& list, const TLeader* candidate) {
  const int i = list.IndexOfData(candidate);
  if (i >= 0) list.Delete(i);
}

bool isShareCategory(int category) {
  return category == VoteCategory::kCommitted || category == VoteCategory::kLeaning ||
         category == VoteCategory::kUndecided;
}

// Saturates: a hostile poll can hold shares far beyond any int, and a
// margin of INT_MIN would break the std::abs its callers take.
int truncated(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kLimit = std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(std::clamp(x, -kLimit, kLimit)));
}

void saveList(TLineWriter& w, const TVoteList& list) {
  w.Int(list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    w.Real(list.GetValue(i));
    const auto* candidate = static_cast<const TLeader*>(list.GetData(i));
    w.Text(candidate ? std::string_view(candidate->id) : std::string_view());
  }
}

// The four lists of a saved entry nearly always name the same candidates in
// the same order, and so do the entries of a poll one after another: the
// candidate at the same place of the list read before is tried first, and
// the table of ids asked only when he is not the one. That list's
// candidates were found by their ids in the same table, so the table would
// give him again.
TLeader* leaderNamed(std::string_view id, TParties* parties, const TVoteList* before, int i) {
  if (!parties || id.empty()) return nullptr;
  if (before) {
    auto* same = static_cast<TLeader*>(before->GetData(i));
    if (same && same->id == id) return same;
  }
  return parties->GetLeaderByName(id);
}

TVoteList loadList(TLineReader& r, TParties* parties, std::pmr::memory_resource* lists,
                   const TVoteList* before = nullptr) {
  TVoteList list;
  const int n = r.Count(TPercentages::kMaxLoadedEntries);
  if (lists)
    list.ReserveIn(*lists, n);
  else
    list.Reserve(n);
  for (int i = 0; i < n; ++i) {
    const double value = r.Real(-TPercentages::kMaxLoadedVotes, TPercentages::kMaxLoadedVotes);
    const std::string_view id = r.View();
    TLeader* leader = leaderNamed(id, parties, before, i);
    // An empty id is the list's "nobody"; any other names a candidate of
    // the game, or the text is not this game's.
    if (!leader && parties && !id.empty())
      throw ESavedStateError(r.Position() - 1, "no candidate has the id " + QuotedPiece(id));
    list.Add(value, leader);
  }
  return list;
}

}  // namespace

TMarginStatus marginStatusText(double m, const std::string& a, const std::string& b, bool strict) {
  if (m >= 20) return {4, "This is " + a + " country."};
  if (m >= 11) return {3, a + " solid."};
  if (m > 7) return {2, a + " ahead."};
  if (strict ? m <= 0 : m <= 4) return {0, a + " vs. " + b + " tie!"};
  return {1, a + " edge."};
}

TPercentages::TPercentages(const TPercentages& other)
    : owner(other.owner),
      totalVotes(other.totalVotes),
      undecidedVotes(other.undecidedVotes),
      leaningVotes(other.leaningVotes),
      committedVotes(other.committedVotes),
      statusCode(other.statusCode),
      statusText(other.statusText),
      grandTotal(other.grandTotal),
      distinct(other.distinct) {}

void TPercentages::Assign(const TPercentages& other) {
  if (&other == this) return;
  totalVotes = other.totalVotes;
  undecidedVotes = other.undecidedVotes;
  leaningVotes = other.leaningVotes;
  committedVotes = other.committedVotes;
  statusCode = other.statusCode;
  statusText = other.statusText;
  grandTotal = other.grandTotal;
  distinct = other.distinct;
  changed();
}

void TPercentages::ReserveCopyIn(std::pmr::memory_resource& from, const TPercentages& other) {
  totalVotes.ReserveCopyIn(from, other.totalVotes);
  undecidedVotes.ReserveCopyIn(from, other.undecidedVotes);
  leaningVotes.ReserveCopyIn(from, other.leaningVotes);
  committedVotes.ReserveCopyIn(from, other.committedVotes);
}

std::size_t TPercentages::CopyBytes(const TPercentages& other) {
  return TVoteList::CopyBytes(other.totalVotes) + TVoteList::CopyBytes(other.undecidedVotes) +
         TVoteList::CopyBytes(other.leaningVotes) + TVoteList::CopyBytes(other.committedVotes);
}

const TVoteList* TPercentages::listOf(int category) const {
  switch (category) {
    case VoteCategory::kCommitted:
      return &committedVotes;
    case VoteCategory::kLeaning:
      return &leaningVotes;
    case VoteCategory::kUndecided:
      return &undecidedVotes;
    case VoteCategory::kTotal:
      return &totalVotes;
    default:
      return nullptr;
  }
}

TVoteList* TPercentages::listOf(int category) {
  return const_cast<TVoteList*>(static_cast<const TPercentages*>(this)->listOf(category));
}

void TPercentages::changed() {
  rankedCandidates.RemoveAll();
  rankedParties.RemoveAll();
}

void TPercentages::updateGrandTotal() {
  grandTotal = committedVotes.Sum() + leaningVotes.Sum() + undecidedVotes.Sum();
}

// AddVotes but for the grand total and the caches.
int TPercentages::addEntry(TLeader* candidate, int category, double votes) {
  const int index = addTo(*listOf(category), candidate, votes);
  if (category != VoteCategory::kUndecided) addTo(totalVotes, candidate, votes);
  return index;
}

int TPercentages::AddVotes(TLeader* candidate, int category, double votes) {
  if (!isShareCategory(category)) return -1;
  const int index = addEntry(candidate, category, votes);
  updateGrandTotal();
  changed();
  return index;
}

TPercentages::TAdding::TAdding(TPercentages& shares) : shares(shares) {
  // Lists that are not empty (a held contest's) are indexed at their first
  // entry of each candidate, the one a search would find.
  const TVoteList* lists[] = {&shares.committedVotes, &shares.leaningVotes, &shares.undecidedVotes,
                              &shares.totalVotes};
  for (int which = 0; which < 4 && indexed; ++which)
    for (int i = 0; i < lists[which]->Count() && indexed; ++i)
      if (TSlot* slot = slotOf(lists[which]->GetData(i)); slot && slot->entry[which] < 0) slot->entry[which] = i;
}

// The candidate's slot, taken when he has none; null for a null candidate
// and once the table is full.
TPercentages::TAdding::TSlot* TPercentages::TAdding::slotOf(const void* candidate) {
  if (!indexed || !candidate) return nullptr;
  // Fibonacci hashing of the address; the low bits of a pointer are alike.
  const std::uint64_t h =
      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(candidate)) * 0x9E3779B97F4A7C15ull;
  for (unsigned s = static_cast<unsigned>(h >> 57);; s = (s + 1) % kSlots) {
    TSlot& slot = slots[s];
    if (slot.candidate == candidate) return &slot;
    if (slot.candidate) continue;
    if (candidates == kMaxIndexed) {
      indexed = false;
      return nullptr;
    }
    ++candidates;
    slot.candidate = candidate;
    return &slot;
  }
}

// As addTo.
void TPercentages::TAdding::add(TVoteList& list, int which, TLeader* candidate, double votes) {
  TSlot* slot = slotOf(candidate);
  if (!slot) {
    addTo(list, candidate, votes);
    return;
  }
  int& i = slot->entry[which];
  if (i < 0)
    i = list.Add(votes, candidate);
  else
    list.SetValue(i, list.GetValue(i) + votes);
}

void TPercentages::TAdding::AddVotes(TLeader* candidate, int category, double votes) {
  if (!isShareCategory(category)) return;
  add(*shares.listOf(category), category, candidate, votes);
  if (category != VoteCategory::kUndecided) add(shares.totalVotes, 3, candidate, votes);
  added = true;
}

TPercentages::TAdding::~TAdding() {
  if (!added) return;
  shares.updateGrandTotal();
  shares.changed();
}

// The lists keep their room: vote shares are rebuilt every day.
void TPercentages::Clear() {
  totalVotes.RemoveAll();
  undecidedVotes.RemoveAll();
  leaningVotes.RemoveAll();
  committedVotes.RemoveAll();
  grandTotal = 0;
  distinct = true;
  changed();
}

// Every list holds exactly these candidates, each once, in this order, and
// none is kept sorted: what clearing and adding them anew lays out.
bool TPercentages::holdsInOrder(const std::vector<TLeader*>& candidates) const {
  const int n = static_cast<int>(candidates.size());
  if (n == 0) return false;
  for (const TVoteList* list : {&committedVotes, &leaningVotes, &undecidedVotes, &totalVotes}) {
    if (list->Count() != n || list->KeptSorted()) return false;
    void* const* data = list->DataPointers();
    if (!data || !std::equal(candidates.begin(), candidates.end(), data)) return false;
  }
  if (std::find(candidates.begin(), candidates.end(), nullptr) != candidates.end()) return false;
  if (distinct) return true;
  // Lists read from a text may name a candidate twice.
  for (int k = 1; k < n; ++k)
    if (std::find(candidates.begin(), candidates.begin() + k, candidates[k]) != candidates.begin() + k) return false;
  return true;
}

void TPercentages::SetVotes(const std::vector<TLeader*>& candidates, const std::vector<double>& committed,
                            const std::vector<double>& leaning, const std::vector<double>& undecided) {
  const int n = static_cast<int>(candidates.size());
  // The same candidates as the last time (a region counted day after day):
  // the values go where the entries stand.
  if (holdsInOrder(candidates)) {
    double* c = committedVotes.Values();
    double* l = leaningVotes.Values();
    double* u = undecidedVotes.Values();
    double* t = totalVotes.Values();
    for (int k = 0; k < n; ++k) {
      c[k] = committed[k];
      l[k] = leaning[k];
      u[k] = undecided[k];
      t[k] = committed[k] + leaning[k];
    }
    distinct = true;
    updateGrandTotal();
    changed();
    return;
  }
  Clear();
  // Each candidate once: each of his additions makes an entry of its own
  // at the end, the total one taking his leaning votes in place.
  constexpr int kMaxPlain = 64;
  bool plain = n <= kMaxPlain;
  for (int k = 0; k < n && plain; ++k) {
    plain = candidates[k] != nullptr;
    for (int j = 0; j < k && plain; ++j) plain = candidates[j] != candidates[k];
  }
  if (!plain) {
    TAdding adding(*this);
    for (int k = 0; k < n; ++k) {
      adding.AddVotes(candidates[k], VoteCategory::kCommitted, committed[k]);
      adding.AddVotes(candidates[k], VoteCategory::kLeaning, leaning[k]);
      adding.AddVotes(candidates[k], VoteCategory::kUndecided, undecided[k]);
    }
    return;
  }
  if (n == 0) return;
  for (TVoteList* list : {&committedVotes, &leaningVotes, &undecidedVotes, &totalVotes}) list->Reserve(n);
  for (int k = 0; k < n; ++k) {
    committedVotes.Add(committed[k], candidates[k]);
    leaningVotes.Add(leaning[k], candidates[k]);
    undecidedVotes.Add(undecided[k], candidates[k]);
    totalVotes.Add(committed[k] + leaning[k], candidates[k]);
  }
  updateGrandTotal();
  changed();
}

void TPercentages::EnsureEntries(const std::vector<TLeader*>& candidates) {
  if (holdsInOrder(candidates)) {
    // Adding 0 keeps every value but a negative zero.
    for (TVoteList* list : {&committedVotes, &leaningVotes, &undecidedVotes}) {
      double* v = list->Values();
      for (std::size_t k = 0; k < candidates.size(); ++k) v[k] += 0.0;
    }
    // Twice, as the committed and the leaning addition each reach it.
    double* t = totalVotes.Values();
    for (std::size_t k = 0; k < candidates.size(); ++k) t[k] = t[k] + 0.0 + 0.0;
    updateGrandTotal();
    changed();
    return;
  }
  TAdding adding(*this);
  for (TLeader* candidate : candidates)
    for (int category : {VoteCategory::kCommitted, VoteCategory::kLeaning, VoteCategory::kUndecided})
      adding.AddVotes(candidate, category, 0.0);
}

void TPercentages::DecideUndecided(const std::vector<TLeader*>& candidates) {
  // Where every candidate has his entries (a contest just counted), the
  // votes move where they stand, by the same sums the additions make.
  thread_local std::vector<int> at;
  at.resize(3 * candidates.size());
  bool inPlace = true;
  int next = 0;
  for (std::size_t k = 0; k < candidates.size() && inPlace; ++k) {
    const int u = entryAt(undecidedVotes, candidates[k], next);
    const int l = entryAt(leaningVotes, candidates[k], next);
    const int t = entryAt(totalVotes, candidates[k], next);
    inPlace = u >= 0 && l >= 0 && t >= 0;
    at[3 * k] = u;
    at[3 * k + 1] = l;
    at[3 * k + 2] = t;
    next = u + 1;
  }
  if (!inPlace) {
    for (TLeader* candidate : candidates) {
      const double undecided = GetVotes(candidate, VoteCategory::kUndecided);
      AddVotes(candidate, VoteCategory::kUndecided, -undecided);
      AddVotes(candidate, VoteCategory::kLeaning, undecided);
    }
    return;
  }
  double* undecided = undecidedVotes.Values();
  double* leaning = leaningVotes.Values();
  double* total = totalVotes.Values();
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const double u = undecided[at[3 * k]];
    undecided[at[3 * k]] += -u;
    leaning[at[3 * k + 1]] += u;
    total[at[3 * k + 2]] += u;
  }
  if (candidates.empty()) return;
  updateGrandTotal();
  changed();
}

void TPercentages::Add(const TPercentages& other) {
  if (distinct && other.distinct && &other != this) {
    addInPlace(other);
  } else {
    // Leaning entries first: they fix the order of the candidates, and so
    // of tied candidates in every ranking.
    TPercentages sum;
    for (int category : {VoteCategory::kLeaning, VoteCategory::kCommitted, VoteCategory::kUndecided})
      for (const TPercentages* source : {static_cast<const TPercentages*>(this), &other}) {
        const TVoteList& list = *source->listOf(category);
        for (int i = 0; i < list.Count(); ++i)
          sum.AddVotes(static_cast<TLeader*>(list.GetData(i)), category, list.GetValue(i));
      }
    Assign(sum);
  }
  statusCode = 0;
  statusText.clear();
}

// The sum Add defines, made where it lands. Added one by one, leaning of
// this then of the other, committed likewise, then undecided, a candidate's
// total is ((leaning + other's leaning) + committed) + other's committed,
// each term only where he has the entry; totals stand in the order in which
// candidates first appear in those four lists.
void TPercentages::addInPlace(const TPercentages& other) {
  if (addAligned(other)) return;
  addEntries(leaningVotes, other.leaningVotes);
  totalVotes.RemoveAll();
  const auto addTotal = [&](int k, TLeader* candidate, double value, bool thisCommitted) {
    if (thisCommitted) {
      if (const int i = findEntry(committedVotes, candidate, k); i >= 0) value += committedVotes.GetValue(i);
    }
    if (const int i = findEntry(other.committedVotes, candidate, k); i >= 0) value += other.committedVotes.GetValue(i);
    totalVotes.Add(value, candidate);
  };
  for (int k = 0; k < leaningVotes.Count(); ++k)
    addTotal(k, static_cast<TLeader*>(leaningVotes.GetData(k)), leaningVotes.GetValue(k), true);
  for (int k = 0; k < committedVotes.Count(); ++k) {
    auto* candidate = static_cast<TLeader*>(committedVotes.GetData(k));
    if (findEntry(leaningVotes, candidate, k) < 0) addTotal(k, candidate, committedVotes.GetValue(k), false);
  }
  for (int k = 0; k < other.committedVotes.Count(); ++k) {
    auto* candidate = static_cast<TLeader*>(other.committedVotes.GetData(k));
    if (findEntry(leaningVotes, candidate, k) < 0 && findEntry(committedVotes, candidate, k) < 0)
      totalVotes.Add(other.committedVotes.GetValue(k), candidate);
  }
  addEntries(committedVotes, other.committedVotes);
  addEntries(undecidedVotes, other.undecidedVotes);
  updateGrandTotal();
  changed();
}

namespace {

// The two lists name the same candidates in the same order.
bool sameLayout(const TVoteList& a, const TVoteList& b) {
  if (a.Count() != b.Count()) return false;
  if (a.Count() == 0) return true;
  void* const* p = a.DataPointers();
  void* const* q = b.DataPointers();
  return p && q && std::equal(p, p + a.Count(), q);
}

}  // namespace

// addInPlace where every list of both shares names the same candidates in
// the same order, as a region's shares and their sum over the regions do:
// each entry adds to the one at its place, and a total is its candidate's
// leaning (summed) plus his committed plus the other's committed, as there.
// False, changing nothing, for any other layout.
bool TPercentages::addAligned(const TPercentages& other) {
  const TVoteList& lead = leaningVotes;
  const int n = lead.Count();
  if (n == 0) return false;
  const TVoteList* const others[] = {&committedVotes, &undecidedVotes, &other.leaningVotes, &other.committedVotes,
                                     &other.undecidedVotes};
  for (const TVoteList* list : others)
    if (!sameLayout(lead, *list)) return false;
  const bool totalsInPlace = sameLayout(lead, totalVotes) && !totalVotes.KeptSorted();
  double* leaning = leaningVotes.Values();
  double* committed = committedVotes.Values();
  double* undecided = undecidedVotes.Values();
  const double* otherLeaning = other.leaningVotes.Values();
  const double* otherCommitted = other.committedVotes.Values();
  const double* otherUndecided = other.undecidedVotes.Values();
  if (!totalsInPlace) {
    totalVotes.RemoveAll();
    totalVotes.Reserve(n);
  }
  void* const* candidates = lead.DataPointers();
  for (int k = 0; k < n; ++k) {
    leaning[k] += otherLeaning[k];
    const double total = leaning[k] + committed[k] + otherCommitted[k];
    if (totalsInPlace)
      totalVotes.Values()[k] = total;
    else
      totalVotes.Add(total, candidates[k]);
    committed[k] += otherCommitted[k];
    undecided[k] += otherUndecided[k];
  }
  updateGrandTotal();
  changed();
  return true;
}

void TPercentages::ApplyPollError(int amount) {
  if (amount <= 0 || grandTotal == 0) return;
  if (amount > kMaxPollError) amount = kMaxPollError;
  for (int i = 0; i < totalVotes.Count(); ++i) totalVotes.SetValue(i, 0);
  double sum = 0;
  for (TVoteList* list : {&committedVotes, &leaningVotes, &undecidedVotes})
    for (int i = 0; i < list->Count(); ++i) {
      const int r = amount + 1 + Random(amount - 1);
      const int s = Random(2) != 0 ? -1 : 1;
      const double v = list->GetValue(i);
      list->SetValue(i, v + v * r * 0.01 * s);
      sum += list->GetValue(i);
    }
  if (sum > 0)
    for (TVoteList* list : {&committedVotes, &leaningVotes, &undecidedVotes})
      for (int i = 0; i < list->Count(); ++i) list->SetValue(i, list->GetValue(i) * (grandTotal / sum));
  for (const TVoteList* list : {&committedVotes, &leaningVotes})
    for (int i = 0; i < list->Count(); ++i)
      addTo(totalVotes, static_cast<TLeader*>(list->GetData(i)), list->GetValue(i));
  changed();
}

void TPercentages::RemoveLeader(const TLeader* candidate) {
  for (TVoteList* list : {&totalVotes, &undecidedVotes, &leaningVotes, &committedVotes}) removeFrom(*list, candidate);
  changed();
}

void TPercentages::RemoveLeaders(const TLeaderSet& leaving) {
  for (TVoteList* list : {&totalVotes, &undecidedVotes, &leaningVotes, &committedVotes})
    RemoveFirstOfSet(*list, leaving, [](double) {});
  changed();
}

void TPercentages::RemovePlayer(const TPlayer* player) {
  if (player) RemoveLeader(player->leader.get());
}

double TPercentages::GetVotes(const TLeader* candidate, int category) const {
  const TVoteList* list = listOf(category);
  return list ? valueOf(*list, candidate) : 0.0;
}

double TPercentages::GetPercentage(const TLeader* candidate, int category, int decimals) const {
  return ToPercentage(decimals, GetVotes(candidate, category));
}

double TPercentages::ToPercentage(int decimals, double votes) const {
  if (grandTotal == 0) return 0;
  const double percent = votes / grandTotal * 100;
  return decimals >= 0 && percent > 0 ? roundTo(percent, decimals) : percent;
}

// Only where no list holds a candidate twice is the entry at the hint the
// one a search would find.
int TPercentages::entryAt(const TVoteList& list, const void* candidate, int hint) const {
  if (distinct && hint >= 0 && hint < list.Count() && list.GetData(hint) == candidate) return hint;
  return list.IndexOfData(candidate);
}

double TPercentages::GetPartyVotes(const TParty* party, int category) const {
  double sum = 0;
  const TVoteList* list = listOf(category);
  if (!party) return sum;
  // A party's candidates mostly stand side by side in its order.
  int next = 0;
  for (const TLeader* candidate : party->leaders) {
    const int i = list ? entryAt(*list, candidate, next) : -1;
    if (i >= 0) next = i + 1;
    sum += i >= 0 ? list->GetValue(i) : 0.0;
  }
  return sum;
}

void TPercentages::GetPercentages(const std::vector<TLeader*>& candidates, int category, int decimals,
                                  std::vector<double>& out) const {
  GetVotes(candidates, category, out);
  for (double& votes : out) votes = ToPercentage(decimals, votes);
}

void TPercentages::GetVotes(const std::vector<TLeader*>& candidates, int category, std::vector<double>& out) const {
  const TVoteList* list = listOf(category);
  out.resize(candidates.size());
  int next = 0;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const int i = list ? entryAt(*list, candidates[k], next) : -1;
    if (i >= 0) next = i + 1;
    out[k] = i >= 0 ? list->GetValue(i) : 0.0;
  }
}

double TPercentages::GetPartyPercentage(const TParty* party, int category, int decimals) const {
  return ToPercentage(decimals, GetPartyVotes(party, category));
}

int TPercentages::GetCount(int category) const {
  const TVoteList* list = listOf(category);
  return list ? list->Count() : 0;
}

double TPercentages::GetVotesAt(int index, int category) const {
  const TVoteList* list = listOf(category);
  return list ? list->GetValue(index) : 0.0;
}

TLeader* TPercentages::GetCandidateAt(int index, int category) const {
  const TVoteList* list = listOf(category);
  return list ? static_cast<TLeader*>(list->GetData(index)) : nullptr;
}

const TVoteList& TPercentages::candidateRanking() const {
  if (rankedCandidates.Count() == 0 && totalVotes.Count() > 0) {
    rankedCandidates = totalVotes;
    rankedCandidates.SortDescending();
  }
  return rankedCandidates;
}

const TVoteList& TPercentages::partyRanking() const {
  if (rankedParties.Count() == 0 && totalVotes.Count() > 0) {
    for (int i = 0; i < totalVotes.Count(); ++i) {
      const auto* candidate = static_cast<const TLeader*>(totalVotes.GetData(i));
      TParty* party = candidate ? candidate->party : nullptr;
      if (!party) continue;
      const int p = rankedParties.IndexOfData(party);
      if (p < 0)
        rankedParties.Add(totalVotes.GetValue(i), party);
      else
        rankedParties.SetValue(p, rankedParties.GetValue(p) + totalVotes.GetValue(i));
    }
    rankedParties.SortDescending();
  }
  return rankedParties;
}

TLeader* TPercentages::GetRankedCandidate(int n) const {
  return n < 1 ? nullptr : static_cast<TLeader*>(candidateRanking().GetData(n - 1));
}

TParty* TPercentages::GetRankedParty(int n) const {
  return n < 1 ? nullptr : static_cast<TParty*>(partyRanking().GetData(n - 1));
}

double TPercentages::GetLeadOverNext(int n, int decimals) const {
  const TVoteList& ranking = candidateRanking();
  if (n < 1 || n > ranking.Count()) return 0;
  const double next = n < ranking.Count() ? ToPercentage(decimals, ranking.GetValue(n)) : 0.0;
  return ToPercentage(decimals, ranking.GetValue(n - 1)) - next;
}

int TPercentages::GetMargin(const TLeader* candidate, int decimals) const {
  const TLeader* first = GetRankedCandidate(1);
  if (candidate == first) return truncated(GetLeadOverNext(1, decimals));
  return truncated(GetPercentage(candidate, VoteCategory::kTotal, decimals) -
                   GetPercentage(first, VoteCategory::kTotal, decimals));
}

double TPercentages::rankedPartyPercentage(int n, int decimals) const {
  const TVoteList& ranking = partyRanking();
  return n >= 1 && n <= ranking.Count() ? ToPercentage(decimals, ranking.GetValue(n - 1)) : 0.0;
}

int TPercentages::GetPartyMargin(const TParty* party, int decimals) const {
  if (party == GetRankedParty(1))
    return truncated(rankedPartyPercentage(1, decimals) - rankedPartyPercentage(2, decimals));
  const int rank = partyRanking().IndexOfData(party) + 1;
  return truncated(rankedPartyPercentage(rank, decimals) - rankedPartyPercentage(1, decimals));
}

TLeader* TPercentages::GetLeadingOpponent(const TLeader* candidate) const {
  const int count = candidateRanking().Count();
  for (int n = candidate && candidate == GetRankedCandidate(1) ? 2 : 1; n <= count; ++n) {
    TLeader* opponent = GetRankedCandidate(n);
    // Nobody is his own opponent, even with everyone above him withdrawn.
    if (opponent != candidate && inRace(opponent)) return opponent;
  }
  return nullptr;
}

bool TPercentages::GetCloseCandidates(std::vector<TLeader*>& out, bool exactTie, int decimals) const {
  out.clear();
  const TVoteList& ranking = candidateRanking();
  // A withdrawn candidate leads nothing: neither too-close seats nor a tie
  // he could win go to him.
  int first = 0;
  while (first < ranking.Count() && !inRace(static_cast<const TLeader*>(ranking.GetData(first)))) ++first;
  if (first >= ranking.Count()) return false;
  const double lead = ToPercentage(decimals, ranking.GetValue(first));
  out.push_back(static_cast<TLeader*>(ranking.GetData(first)));
  double difference = 0;
  for (int i = first + 1; i < ranking.Count() && difference <= kCloseLead; ++i) {
    auto* candidate = static_cast<TLeader*>(ranking.GetData(i));
    if (!inRace(candidate)) continue;
    difference = lead - ToPercentage(decimals, ranking.GetValue(i));
    if (exactTie ? difference == 0 : difference <= kCloseLead) out.push_back(candidate);
  }
  // The leader alone is no close race.
  if (out.size() > 1) return true;
  out.clear();
  return false;
}

TMarginStatus TPercentages::CurrentStatus(int decimals) const {
  const TLeader* leader = GetRankedCandidate(1);
  // Nobody in the race: no sentence left over from earlier votes.
  if (!leader) return {};
  const TLeader* runnerUp = GetRankedCandidate(2);
  return marginStatusText(GetLeadOverNext(1, decimals), leader->lastName,
                          runnerUp ? runnerUp->lastName : std::string(), held());
}

void TPercentages::UpdateStatus(int decimals) {
  TMarginStatus status = CurrentStatus(decimals);
  statusCode = status.code;
  statusText = std::move(status.text);
}

int TPercentages::GetStatusCode() {
  UpdateStatus(-1);
  return statusCode;
}

std::string TPercentages::GetStatusText() {
  UpdateStatus(-1);
  return statusText;
}

bool TPercentages::held() const { return owner && owner->electionEvent && owner->electionEvent->held; }

bool TPercentages::inRace(const TLeader* candidate) const {
  TGameServices* game =
      owner && owner->electionEvent && owner->electionEvent->region ? owner->electionEvent->region->game : nullptr;
  return !game || !game->isOutOfRace(candidate);
}

void TPercentages::Save(TStrings& list) const {
  TLineWriter w(list);
  for (const TVoteList* votes : {&totalVotes, &undecidedVotes, &leaningVotes, &committedVotes}) saveList(w, *votes);
  w.Real(grandTotal);
}

int TPercentages::Load(const TStrings& list, int index, TParties* parties, std::pmr::memory_resource* lists) {
  TLineReader r(list, index);
  Load(r, parties, lists);
  return r.Position();
}

std::string TPercentages::CountFault(const TVoterReach& reach) const {
  // Each voter counts in one list at most: committed, leaning and undecided
  // apart, or a total (committed and leaning) and undecided.
  double lists[4] = {};
  const TVoteList* all[] = {&totalVotes, &undecidedVotes, &leaningVotes, &committedVotes};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < all[k]->Count(); ++i) {
      const double votes = all[k]->GetValue(i);
      if (!(votes >= 0)) return "a candidate's votes are " + RealToText(votes);
      lists[k] += votes;
    }
  if (!(grandTotal >= 0)) return "the votes total " + RealToText(grandTotal);
  // Shares are votes over the grand total, which play sums from the lists:
  // no candidate's votes pass it, but for the rounding of the sums.
  const double most = grandTotal * (1 + TPeople::kVoteRounding);
  for (const TVoteList* votes : all)
    for (int i = 0; i < votes->Count(); ++i)
      if (votes->GetValue(i) > most) {
        const auto* candidate = static_cast<const TLeader*>(votes->GetData(i));
        return "candidate " + QuotedPiece(candidate ? candidate->id : "NULL") + " holds " +
               RealToText(votes->GetValue(i)) + " votes, past the votes total " + RealToText(grandTotal);
      }
  const double counted = std::max({lists[3] + lists[2] + lists[1], lists[0] + lists[1], grandTotal});
  if (counted > reach.MostCounted())
    return "the shares count " + RealToText(counted) + " votes, past what the region's " +
           std::to_string(reach.leaves) + (reach.leaves == 1 ? " leaf gives" : " leaves give") + ": " +
           RealToText(reach.voters) + " voters and a drawn tie's vote a leaf";
  return {};
}

// Read whole before anything changes, so a broken text leaves the shares as
// they were.
void TPercentages::Load(TLineReader& r, TParties* parties, std::pmr::memory_resource* lists,
                        const TPercentages* like) {
  TVoteList total = loadList(r, parties, lists, like ? &like->totalVotes : nullptr);
  TVoteList undecided = loadList(r, parties, lists, &total);
  TVoteList leaning = loadList(r, parties, lists, &undecided);
  TVoteList committed = loadList(r, parties, lists, &leaning);
  const double newGrandTotal = r.Real(-kMaxLoadedVotes, kMaxLoadedVotes);
  totalVotes = std::move(total);
  undecidedVotes = std::move(undecided);
  leaningVotes = std::move(leaning);
  committedVotes = std::move(committed);
  grandTotal = newGrandTotal;
  distinct = false;
  changed();
}
