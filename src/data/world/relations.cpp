/*
 * Holds what one candidate keeps about the other players: slot-indexed tables of relation level
 * and coalition membership, offers and replies, the PIPs he holds from each source candidate, open
 * offers and timed non-aggression pacts. The tables follow player numbers, so removing a player
 * shifts every table down and moves ownSlot, while candidate-keyed lists drop the leaver instead.
 * Save writes PIPs, the four tables, offers, pacts and ownSlot in that order, and readAll reads
 * the same order into locals before assigning any of it.
 */
#include "data/world/relations.h"

#include <algorithm>

#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/keywords.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// One named band of the relation scale: display word, upper-case keyword, and inclusive low and
// high bounds.
struct LevelBand {
  const char* word;
  const char* keyword;
  int low;
  int high;
};

// Bands are ascending and adjoining, which relationLevelText relies on when it stops at the first
// band whose top reaches the level.
constexpr LevelBand kBands[] = {{"Very Bad", "VERY BAD", 0, 12},
                                {"Bad", "BAD", 13, 37},
                                {"Normal", "NORMAL", 38, 62},
                                {"Good", "GOOD", 63, 87},
                                {"Very Good", "VERY GOOD", 88, 100}};

// Candidates, offers and pacts are few; anything larger is a broken text.
constexpr int kMaxLoadedEntries = 10000;

TLeader* findLeader(TParties* parties, const std::string& id) {
  return parties ? parties->GetLeaderByName(id) : nullptr;
}

// An out-of-range slot reads as the fallback instead of indexing past the array.
int slotValue(const std::array<int, TRelations::kSlots>& table, int slot, int fallback) {
  return TRelations::IsValidSlot(slot) ? table[slot] : fallback;
}

// A write to an out-of-range slot is dropped.
void setSlot(std::array<int, TRelations::kSlots>& table, int slot, int value) {
  if (TRelations::IsValidSlot(slot)) table[slot] = value;
}

// Looks at the first n slots only (capped at kSlots), skipping the owner's slot: with n 3, ownSlot
// 1 and table {0,1,1}, slot 2 makes it true.
bool anyOtherSlot(const std::array<int, TRelations::kSlots>& table, int n, int ownSlot, int wanted) {
  n = std::min(n, TRelations::kSlots);
  for (int i = 0; i < n; ++i)
    if (i != ownSlot && table[i] == wanted) return true;
  return false;
}

void saveTable(TLineWriter& w, const std::array<int, TRelations::kSlots>& table) {
  // Writes kSlots as the count so loadTable knows how many values follow.
  w.Int(TRelations::kSlots);
  for (int v : table) w.Int(v);
}

// Any count is accepted; values beyond the 32 slots are read and dropped.
std::array<int, TRelations::kSlots> loadTable(TLineReader& r) {
  std::array<int, TRelations::kSlots> table{};
  // The count is capped by the lines left in the text, not by kSlots, so a longer saved table is
  // still consumed in full.
  const int n = r.Count(std::max(0, r.Lines().Count() - r.Position()));
  for (int i = 0; i < n; ++i) {
    const int v = r.Int(-kSavedNumber, kSavedNumber);
    if (i < TRelations::kSlots) table[i] = v;
  }
  return table;
}

// Slots above the leaving one move down; the last becomes 0.
void shiftDown(std::array<int, TRelations::kSlots>& table, int slot) {
  // Needs a valid slot; callers check it first. Removing slot 2 from {a,b,c,d,...} gives
  // {a,b,d,...,0}.
  std::move(table.begin() + slot + 1, table.end(), table.begin() + slot);
  table.back() = 0;
}

}  // namespace

// Level 50 stops at "Normal" (38..62); a level below 0 gives "Very Bad" and one above 100 gives
// "Very Good".
std::string relationLevelText(int level) {
  for (const auto& band : kBands)
    if (level <= band.high) return band.word;
  return kBands[std::size(kBands) - 1].word;
}

// A known word draws a level from its band as the low bound plus Random of the band's width
// counting both ends: "good" gives 63 plus Random(25). Any other word gives the neutral level.
int parseRelationLevel(std::string_view keyword) {
  const std::string upper = KeywordUpper(keyword);
  for (const auto& band : kBands)
    if (upper == band.keyword) return band.low + Random(band.high - band.low + 1);
  return TRelations::kNeutralLevel;
}

TRelations::TRelations(TLeader* owner, int ownSlot) : owner(owner), ownSlot(ownSlot) {
  // Every slot starts neutral; the coalition tables start at zero.
  relationLevel.fill(kNeutralLevel);
}

std::unique_ptr<TRelations> TRelations::TRelationsForLoading(TLeader* owner) {
  return std::unique_ptr<TRelations>(new TRelations(owner));
}

void TRelations::SetRelationLevel(int slot, int value) { setSlot(relationLevel, slot, value); }

void TRelations::ChangeRelationLevel(int slot, int delta) {
  // The level is used clamped to 1 .. 100; what is stored is held within
  // what a save keeps, so that a level a save left at that edge, moved on by
  // play, still reads.
  if (!IsValidSlot(slot)) return;
  // Summed in long long so a large delta cannot overflow before it is clamped.
  const long long level = static_cast<long long>(relationLevel[slot]) + delta;
  relationLevel[slot] = static_cast<int>(std::clamp<long long>(level, -kSavedNumber, kSavedNumber));
}

int TRelations::GetRelationLevel(int slot) const {
  // Stored levels may lie outside 1..100; each read clamps, and an invalid slot reads neutral.
  return std::clamp(slotValue(relationLevel, slot, kNeutralLevel), 1, 100);
}

void TRelations::SetCoalitionPartner(int slot, bool flag) { setSlot(coalitionMember, slot, flag ? 1 : 0); }

bool TRelations::IsCoalitionPartner(int slot) const {
  // The owner is never his own partner, whatever his slot holds, and only the value 1 counts.
  return slot != ownSlot && slotValue(coalitionMember, slot, 0) == 1;
}

bool TRelations::HasCoalitionPartner(int n) const { return anyOtherSlot(coalitionMember, n, ownSlot, 1); }

bool TRelations::HasCoalitionOffer(int n) const { return anyOtherSlot(coalitionChange, n, ownSlot, 1); }

void TRelations::SetCoalitionChange(int slot, int status) { setSlot(coalitionChange, slot, status); }

int TRelations::GetCoalitionChange(int slot) const { return slotValue(coalitionChange, slot, 0); }

// Statuses -1, 0 and 1 have texts; any other value shows an error box and gives an empty string.
std::string TRelations::getChangeInCoalition_AS(int slot) const {
  switch (GetCoalitionChange(slot)) {
    case -1:
      return "Withdrawing ...";
    case 0:
      return "";
    case 1:
      return "Offering ...";
    default:
      SystemMessageBox("No such status", "error in Player::getChangeInCoalition_AS ()");
      return "";
  }
}

void TRelations::SetCoalitionResponse(int slot, int reply) { setSlot(coalitionResponse, slot, reply); }

int TRelations::GetCoalitionResponse(int slot) const { return slotValue(coalitionResponse, slot, 0); }

// Makes the list on first use; a second grant from the same candidate adds to his entry instead of
// appending, and the entry's index is returned.
int TRelations::AddPIPs(TLeader* candidate, int amount) {
  if (!influencePoints) influencePoints = std::make_unique<TNumberList<int>>();
  const int i = influencePoints->IndexOfData(candidate);
  if (i < 0) return influencePoints->Add(amount, candidate);
  influencePoints->SetValue(i, influencePoints->GetValue(i) + amount);
  return i;
}

// Three kinds of result: 0 with no list, the total for a null candidate, -1 for a candidate with
// no entry; TOffer::IsValid clamps that -1 to 0.
int TRelations::GetPIPs(const TLeader* candidate) const {
  if (!influencePoints) return 0;
  if (!candidate) return influencePoints->Sum();
  const int i = influencePoints->IndexOfData(candidate);
  return i < 0 ? -1 : influencePoints->GetValue(i);
}

// A repeated pact restarts its countdown at kPactTurns instead of adding a second entry.
int TRelations::AddPact(TLeader* candidate) {
  int i = FindPact(candidate);
  if (i >= 0) {
    pacts[i].turnsLeft = kPactTurns;
    return i;
  }
  pacts.push_back({candidate, kPactTurns});
  return static_cast<int>(pacts.size()) - 1;
}

int TRelations::FindPact(const TLeader* candidate) const {
  for (std::size_t i = 0; i < pacts.size(); ++i)
    if (pacts[i].leader == candidate) return static_cast<int>(i);
  return -1;
}

PactEntry* TRelations::GetPact(const TLeader* candidate) {
  const int i = FindPact(candidate);
  return i < 0 ? nullptr : &pacts[i];
}

void TRelations::RemovePact(const TLeader* candidate) { DeletePactAt(FindPact(candidate)); }

void TRelations::DeletePactAt(int index) {
  if (index >= 0 && index < static_cast<int>(pacts.size())) pacts.erase(pacts.begin() + index);
}

std::string TRelations::GetPactText(const TLeader* candidate) const {
  const int i = FindPact(candidate);
  // Three turns left gives "NA (3 Turns)"; no pact gives an empty string.
  return i < 0 ? std::string() : "NA (" + IntToStr(pacts[i].turnsLeft) + " Turns)";
}

void TRelations::CountDownPacts() {
  std::size_t i = 0;
  while (i < pacts.size()) {
    // Decrements first, so a pact at 1 expires on this call, as does one saved at 0 or less.
    if (--pacts[i].turnsLeft > 0) {
      ++i;
      continue;
    }
    const TLeader* partner = pacts[i].leader;
    pacts.erase(pacts.begin() + i);  // the next pact has moved into place i
    // The expiry message is sent only when the owner's party has a game and the partner is known.
    TGameServices* game = owner && owner->party ? owner->party->game : nullptr;
    if (game && partner) game->addMessage(owner, "Non-Aggression Pact with " + partner->lastName + " has expired.");
  }
}

void TRelations::RemovePlayer(int slot, const TLeader* leaving) {
  // Slot tables shift only for a valid slot, and candidate-keyed data is cleaned only for a
  // non-null leaver; one call can do both.
  if (IsValidSlot(slot)) {
    shiftDown(relationLevel, slot);
    shiftDown(coalitionMember, slot);
    shiftDown(coalitionChange, slot);
    shiftDown(coalitionResponse, slot);
  }
  if (leaving) {
    // Offers from or to the leaver go whole; the remaining offers then lose his entry as a PIP
    // source.
    std::erase_if(offers, [leaving](const auto& o) { return o->fromLeader == leaving || o->toLeader == leaving; });
    // PIPs he was the source of no longer exist, in the holdings and in the
    // deals still on offer, which would otherwise point at a freed candidate.
    for (const auto& o : offers)
      if (o->givenPips) o->givenPips->Delete(o->givenPips->IndexOfData(leaving));
    // His pact, if he has one, goes too.
    RemovePact(leaving);
    if (influencePoints) influencePoints->Delete(influencePoints->IndexOfData(leaving));
  }
  // Later player numbers drop by one, so ownSlot follows: a leaver at 1 moves ownSlot 3 to 2. The
  // leaver's own slot leaves ownSlot as it is.
  if (IsValidSlot(slot) && slot < ownSlot) --ownSlot;
}

void TRelations::RemovePlayer(const TPlayer* leaving) {
  if (leaving) RemovePlayer(leaving->playerIndex, leaving->leader.get());
}

// PIP count and value/id pairs, the four tables, offers through TOffer::Save, pact id/turn pairs,
// then ownSlot.
void TRelations::Save(TStrings& list) const {
  TLineWriter w(list);
  const int n = influencePoints ? influencePoints->Count() : 0;
  w.Int(n);
  for (int i = 0; i < n; ++i) {
    w.Int(influencePoints->GetValue(i));
    const auto* source = static_cast<const TLeader*>(influencePoints->GetData(i));
    w.Text(source ? source->id : std::string());
  }
  saveTable(w, relationLevel);
  saveTable(w, coalitionMember);
  saveTable(w, coalitionChange);
  saveTable(w, coalitionResponse);
  w.Int(static_cast<int>(offers.size()));
  for (const auto& o : offers) o->Save(list);
  w.Int(static_cast<int>(pacts.size()));
  for (const auto& p : pacts) {
    w.Text(p.leader ? p.leader->id : std::string());
    w.Int(p.turnsLeft);
  }
  w.Int(ownSlot);
}

int TRelations::Load(const TStrings& list, int index, TParties* parties) {
  TLineReader r(list, index);
  Load(r, parties);
  return r.Position();
}

// Full load and turn-data load share readAll and differ only in where the parties come from.
void TRelations::Load(TLineReader& r, TParties* parties) { readAll(r, parties); }

int TRelations::LoadTurnData(const TStrings& list, int index) {
  TLineReader r(list, index);
  LoadTurnData(r);
  return r.Position();
}

void TRelations::LoadTurnData(TLineReader& r) {
  // The parties come from the owner's party; without one, no id resolves, so every PIP entry and
  // pact is dropped.
  TParties* parties = owner && owner->party ? owner->party->parties : nullptr;
  readAll(r, parties);
}

// Everything is read before anything changes, so a broken text leaves the
// relations as they were.
void TRelations::readAll(TLineReader& r, TParties* parties) {
  // A list is made even for zero entries, so after a load influencePoints is never null.
  auto pips = std::make_unique<TNumberList<int>>();
  const int nPips = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < nPips; ++i) {
    const int amount = r.Int(-kSavedNumber, kSavedNumber);
    // An entry whose source no party holds is read and dropped, so the list can end shorter than
    // the saved count.
    if (TLeader* source = findLeader(parties, r.Text())) pips->Add(amount, source);
  }
  const auto levels = loadTable(r);
  const auto members = loadTable(r);
  const auto changes = loadTable(r);
  const auto responses = loadTable(r);
  std::vector<std::unique_ptr<TOffer>> newOffers;
  const int nOffers = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < nOffers; ++i) {
    auto offer = std::make_unique<TOffer>();
    // Each offer reads its own lines; an offer whose candidates are unknown is kept with null
    // pointers.
    offer->Load(r, parties);
    newOffers.push_back(std::move(offer));
  }
  std::vector<PactEntry> newPacts;
  const int nPacts = r.Count(kMaxLoadedEntries);
  for (int i = 0; i < nPacts; ++i) {
    TLeader* partner = findLeader(parties, r.Text());
    const int turns = r.Int(-kSavedNumber, kSavedNumber);
    // A pact with an unknown partner is read and dropped.
    if (partner) newPacts.push_back({partner, turns});
  }
  // -1 until the game gives the owner his player number.
  const int slot = r.Int(-1, kSlots - 1);

  // Only now is the held state replaced, each table copied whole.
  influencePoints = std::move(pips);
  relationLevel = levels;
  coalitionMember = members;
  coalitionChange = changes;
  coalitionResponse = responses;
  offers = std::move(newOffers);
  pacts = std::move(newPacts);
  ownSlot = slot;
}
