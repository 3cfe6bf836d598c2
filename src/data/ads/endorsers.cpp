/*
 * Stores and restores the endorsers and the offers candidates make to them. In memory an offer
 * points at candidates through TLeader pointers, and in saved lines it names them by leader id,
 * with "NULL" for none; TParties turns the ids back into pointers on load. TEndorser answers
 * per-region questions from arrays holding one cell per region. TEndorsersBox owns every endorser,
 * hands them out by index and filters them by region and start date. The box saves either all
 * fields or only the per-turn ones, and reads either form completely before replacing what it
 * holds.
 */
#include "data/ads/endorsers.h"

#include "data/game_services.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/player/player.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

namespace {

// A candidate's player number, or -1 for none: the engine indexes its
// players with it, so a text from a file or peer may hold no other value.
int readPlayerNumber(TLineReader& r) { return r.Int(-1, TPlayer::kMaxPlayers - 1); }

// The literal "NULL" is the saved mark for no leader, so it never reaches the lookup. Without
// parties, every id loads as no leader.
TLeader* leaderById(const TParties* parties, const std::string& id) {
  return parties && id != "NULL" ? parties->GetLeaderByName(id) : nullptr;
}

// Mirror of leaderById: a null leader is written as "NULL".
std::string idOf(const TLeader* leader) { return leader ? leader->id : "NULL"; }

}  // namespace

TEndorsementOffer::TEndorsementOffer(TLeader* candidate_, TEndorser* endorser_, std::unique_ptr<TNumberList<int>> pips_,
                                     int cpAmount_)
    : candidate(candidate_), endorser(endorser_), pips(std::move(pips_)), cpAmount(cpAmount_) {}

// The PIP entries are written whether or not the offer still has its
// candidate, so a save never drops them.
void TEndorsementOffer::Save(TLineWriter& w) const {
  // Layout: candidate id, entry count, a value and a leader id per entry, then the CP amount. Load
  // reads the fields in this same order.
  w.Text(idOf(candidate));
  // A missing list is saved as zero entries, so it loads back as an empty list rather than a null
  // one.
  if (!pips) {
    w.Int(0);
  } else {
    w.Int(pips->Count());
    for (int i = 0; i < pips->Count(); ++i) {
      w.Int(pips->GetValue(i));
      w.Text(idOf(static_cast<const TLeader*>(pips->GetData(i))));
    }
  }
  w.Int(cpAmount);
}

void TEndorsementOffer::Load(TLineReader& r, const TParties* parties, TEndorser* endorser_) {
  // The owner is passed in rather than saved, since the offer lives in that endorser's list.
  endorser = endorser_;
  candidate = leaderById(parties, r.Text());
  // A list is made even for zero entries, so every loaded offer has one.
  pips = std::make_unique<TNumberList<int>>();
  const int n = r.Count(kMaxPipEntries);
  for (int i = 0; i < n; ++i) {
    const int amount = r.Int(-kSavedNumber, kSavedNumber);
    pips->Add(amount, leaderById(parties, r.Text()));
  }
  cpAmount = r.Int(-kSavedNumber, kSavedNumber);
}

TEndorser::TEndorser(int regionCount_, int issue_, int favoredPosition_, int monetaryBonus_, std::string name_,
                     QUIBintArray momentum_, QUIBintArray footSoldiers_, QUIBintArray soldierChance_, bool hasEndDate_,
                     TDateTime endDate_, int ppEffect_, std::string description_, bool allRegions_,
                     std::string reservedText_, const TStrings* regionNames_)
    : soldierChance(std::move(soldierChance_)),
      allRegions(allRegions_),
      reservedText(std::move(reservedText_)),
      regionCount(regionCount_),
      issue(issue_),
      favoredPosition(favoredPosition_),
      monetaryBonus(monetaryBonus_),
      momentum(std::move(momentum_)),
      name(std::move(name_)),
      hasEndDate(hasEndDate_),
      endDate(endDate_),
      ppEffect(ppEffect_),
      ppEffectPerOffer(ppEffect_),
      footSoldiers(std::move(footSoldiers_)),
      description(std::move(description_)) {
  // With a null name list, the endorser matches no named region in AffectsRegion.
  if (regionNames_) regionNames.Assign(*regionNames_);
  // The total is computed once here. After that it is saved and loaded as its own field rather
  // than recomputed from footSoldiers.
  for (int i = 0; i < footSoldiers.getNumCells(); ++i) totalFootSoldiers += footSoldiers.getValue(i);
}

// Goes through the private default constructor, so every field holds its default until Load fills
// it.
std::unique_ptr<TEndorser> TEndorser::TEndorserForLoading() { return std::unique_ptr<TEndorser>(new TEndorser()); }

namespace {
// A region equal to the cell count is the whole-nation index and yields the sum: cells {3,5,2}
// with region 3 give 10. Any other index goes to getValue unchanged.
int sumOrCell(const QUIBintArray& a, int region) {
  if (region != a.getNumCells()) return a.getValue(region);
  int sum = 0;
  for (int i = 0; i < a.getNumCells(); ++i) sum += a.getValue(i);
  return sum;
}
}  // namespace

int TEndorser::GetMomentum(int region) const { return sumOrCell(momentum, region); }
int TEndorser::GetFootSoldiers(int region) const { return sumOrCell(footSoldiers, region); }

// Integer division: cells {3,5,2} at index 3 give 10/3 = 3. With no cells the average is skipped,
// so there is no division by zero.
int TEndorser::GetChance(int region) const {
  const int cells = soldierChance.getNumCells();
  if (region == cells && cells > 0) return sumOrCell(soldierChance, region) / cells;
  return soldierChance.getValue(region);
}

// statusCandidate follows every status. endorsedCandidate changes only on "endorsed", so it keeps
// the last endorsement through later statuses.
void TEndorser::SetStatus(const std::string& text, int candidate) {
  if (text == "endorsed") endorsedCandidate = candidate;
  status = text;
  statusCandidate = candidate;
}

bool TEndorser::AffectsRegion(std::string_view regionName) const {
  for (int i = 0; i < regionNames.Count(); ++i)
    if (regionNames.Get(i) == regionName) return true;
  return false;
}

// Returns the first match. A null candidate matches offers that were loaded without one.
int TEndorser::FindOffer(const TLeader* candidate) const {
  for (int i = 0; i < static_cast<int>(offers.size()); ++i)
    if (offers[i]->candidate == candidate) return i;
  return -1;
}

// A null candidate returns at once, so offers whose candidate is null are never swept here.
void TEndorser::RemoveLeader(const TLeader* candidate) {
  if (!candidate) return;
  for (size_t i = 0; i < offers.size();) {
    if (offers[i]->candidate == candidate) {
      // After the erase, the next offer slides into index i, so the loop goes on without
      // advancing.
      offers.erase(offers.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (TNumberList<int>* pips = offers[i]->pips.get())
      for (int k = pips->IndexOfData(candidate); k >= 0; k = pips->IndexOfData(candidate)) pips->Delete(k);
    ++i;
  }
}

void TEndorser::saveOffers(TLineWriter& w) const {
  w.Int(static_cast<int>(offers.size()));
  for (const auto& o : offers) o->Save(w);
}

// Offers are built into a separate vector so the caller decides when to replace the current ones.
// Each loaded offer takes this endorser as its owner.
std::vector<std::unique_ptr<TEndorsementOffer>> TEndorser::loadOffers(TLineReader& r, const TParties* parties) {
  std::vector<std::unique_ptr<TEndorsementOffer>> loaded;
  const int n = r.Count(kMaxOffers);
  for (int i = 0; i < n; ++i) {
    auto offer = std::make_unique<TEndorsementOffer>();
    offer->Load(r, parties, this);
    loaded.push_back(std::move(offer));
  }
  return loaded;
}

// This field order is the saved layout and must match Load line for line, in Save, Load and any
// field added later.
void TEndorser::Save(TLineWriter& w) const {
  w.Int(regionNames.Count());
  for (int i = 0; i < regionNames.Count(); ++i) w.Text(regionNames.Get(i));
  w.Flag(allRegions);
  w.Text(reservedText);
  saveOffers(w);
  w.Int(regionCount);
  w.Int(issue);
  w.Int(favoredPosition);
  w.Int(monetaryBonus);
  momentum.save(w);
  w.Int(endorsedCandidate);
  w.Text(name);
  w.Flag(hasEndDate);
  w.Date(endDate);
  w.Int(ppEffect);
  w.Int(ppEffectPerOffer);
  w.Text(status);
  w.Int(statusCandidate);
  footSoldiers.save(w);
  soldierChance.save(w);
  w.Text(description);
  w.Date(startDate);
  w.Int(totalFootSoldiers);
}

// Fields are assigned as they are read, so a failure part way leaves this endorser half loaded.
// TEndorsersBox::Load discards such an endorser along with its whole new list.
void TEndorser::Load(TLineReader& r, const TParties* parties) {
  regionNames.Clear();
  const int names = r.Count(kMaxRegions);
  for (int i = 0; i < names; ++i) regionNames.Add(r.Text());
  allRegions = r.Flag();
  reservedText = r.Text();
  offers = loadOffers(r, parties);
  regionCount = r.Int(0, kMaxRegions);
  issue = r.Int(-kSavedNumber, kSavedNumber);
  favoredPosition = r.Int(-kSavedNumber, kSavedNumber);
  monetaryBonus = r.Int(-kSavedMoney, kSavedMoney);
  momentum.load(r);
  // Only -1 or a valid player index gets through readPlayerNumber, for both this field and
  // statusCandidate.
  endorsedCandidate = readPlayerNumber(r);
  name = r.Text();
  hasEndDate = r.Flag();
  endDate = r.Date();
  ppEffect = r.Int(-kSavedNumber, kSavedNumber);
  ppEffectPerOffer = r.Int(-kSavedNumber, kSavedNumber);
  status = r.Text();
  statusCandidate = readPlayerNumber(r);
  footSoldiers.load(r);
  soldierChance.load(r);
  description = r.Text();
  startDate = r.Date();
  totalFootSoldiers = r.Int(-kSavedNumber, kSavedNumber);
}

// Writes the per-turn subset. readTurn reads these same five items in this same order.
void TEndorser::SaveTurnData(TLineWriter& w) const {
  saveOffers(w);
  w.Int(endorsedCandidate);
  w.Date(endDate);
  w.Text(status);
  w.Int(statusCandidate);
}

// Reads and applies in one step. The box instead runs readTurn on every endorser before calling
// any applyTurn.
void TEndorser::LoadTurnData(TLineReader& r, const TParties* parties) { applyTurn(readTurn(r, parties)); }

TEndorser::TTurn TEndorser::readTurn(TLineReader& r, const TParties* parties) {
  TTurn turn;
  turn.offers = loadOffers(r, parties);
  turn.endorsedCandidate = readPlayerNumber(r);
  turn.endDate = r.Date();
  turn.status = r.Text();
  turn.statusCandidate = readPlayerNumber(r);
  return turn;
}

// Replaces the offers wholesale, which frees those held before.
void TEndorser::applyTurn(TTurn&& turn) {
  offers = std::move(turn.offers);
  endorsedCandidate = turn.endorsedCandidate;
  endDate = turn.endDate;
  status = std::move(turn.status);
  statusCandidate = turn.statusCandidate;
}

TEndorsersBox::TEndorsersBox(std::vector<std::unique_ptr<TEndorser>> endorsers_, TGameServices* game_)
    : game(game_), endorsers(std::move(endorsers_)) {}

// Starts with no endorsers, so GetCount is 0 until Load fills the list.
std::unique_ptr<TEndorsersBox> TEndorsersBox::TEndorsersBoxForLoading(TGameServices* game) {
  return std::unique_ptr<TEndorsersBox>(new TEndorsersBox(game));
}

TEndorser* TEndorsersBox::GetEndorser(int index) const {
  // Unlike at(), a bad index gives null instead of raising.
  return index >= 0 && index < GetCount() ? endorsers[index].get() : nullptr;
}

int TEndorsersBox::IndexOf(const TEndorser* endorser) const {
  for (int i = 0; i < GetCount(); ++i)
    if (endorsers[i].get() == endorser) return i;
  return -1;
}

TEndorser& TEndorsersBox::at(int e) const {
  if (e < 0 || e >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(e) + ")");
  return *endorsers[e];
}

// Run when a candidate leaves, so that no endorser's offers keep a pointer to him.
void TEndorsersBox::RemoveLeader(const TLeader* candidate) {
  for (auto& e : endorsers) e->RemoveLeader(candidate);
}

// A start date of 0 means always available. Otherwise only the whole-day parts are compared, so an
// endorser starting at any hour today counts as available.
bool TEndorsersBox::available(const TEndorser& e) const {
  return e.startDate == 0 || WholeDay(e.startDate) <= WholeDay(game->getToday());
}

// Only regional endorsers qualify: nationwide ones are left to GetEndorsementsInEffect, even when
// they list the region. A null list does nothing.
void TEndorsersBox::GetOpenInRegion(std::string_view regionName, TNumberList<int>* list) const {
  if (!list) return;
  for (int i = 0; i < GetCount(); ++i) {
    const TEndorser& e = *endorsers[i];
    if (!e.allRegions && e.AffectsRegion(regionName) && available(e)) list->AddValue(i);
  }
}

void TEndorsersBox::GetEndorsementsInEffect(TNumberList<int>* list) const {
  if (!list) return;
  for (int i = 0; i < GetCount(); ++i) {
    const TEndorser& e = *endorsers[i];
    if (e.allRegions && available(e)) list->AddValue(i);
  }
}

void TEndorsersBox::Save(TStrings& lines) const {
  TLineWriter w(lines);
  w.Int(GetCount());
  for (const auto& e : endorsers) e->Save(w);
}

// Returns the reader's position, the first line after the last endorser, for the caller's next
// section.
int TEndorsersBox::Load(const TStrings& lines, int first, const TParties* parties) {
  TLineReader r(lines, first);
  const int n = r.Count(kMaxEndorsers);
  std::vector<std::unique_ptr<TEndorser>> loaded;
  for (int i = 0; i < n; ++i) {
    auto e = TEndorser::TEndorserForLoading();
    e->Load(r, parties);
    loaded.push_back(std::move(e));
  }
  endorsers = std::move(loaded);
  return r.Position();
}

// No count is written, so the reader needs a box already holding the same endorsers in the same
// order.
void TEndorsersBox::SaveTurnData(TStrings& lines) const {
  TLineWriter w(lines);
  for (const auto& e : endorsers) e->SaveTurnData(w);
}

int TEndorsersBox::LoadTurnData(const TStrings& lines, int first, const TParties* parties) {
  // Every endorser's lines are read before any is applied.
  TLineReader r(lines, first);
  std::vector<TEndorser::TTurn> read;
  // Each readTurn takes that endorser's lines in sequence, so the endorser order must match the
  // one used when saving.
  for (auto& e : endorsers) read.push_back(e->readTurn(r, parties));
  for (size_t i = 0; i < endorsers.size(); ++i) endorsers[i]->applyTurn(std::move(read[i]));
  return r.Position();
}
