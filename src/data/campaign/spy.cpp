/*
 * Holds one spy's state, its infiltration roll and its line-by-line save form. Each TryInfiltrate
 * call raises the chance before rolling, and a success sets infiltrated, which ends IsTrying. Save
 * and Load handle the five fields in one fixed order.
 */
#include "data/campaign/spy.h"

#include "shared/chance.h"
#include "shared/saved_state.h"

namespace {
// Player numbers run below 32.
constexpr int kMaxPlayers = 32;
}  // namespace

// Upkeep is fixed at planting as 50 times the cost unit: a unit of 3 gives 150.
Spy::Spy(int costUnit, int target) : targetPlayer(target), upkeep(costUnit * 50) {}

std::unique_ptr<Spy> Spy::SpyForLoading() { return std::unique_ptr<Spy>(new Spy()); }

bool Spy::TryInfiltrate() {
  // The first roll is at 2 %, then 4, 6, 8 ...
  infiltrationChance += infiltrationChance == 1 ? 1 : 2;
  if (!chance(infiltrationChance)) return false;
  ++successes;
  infiltrated = 1;
  return true;
}

void Spy::Save(TStrings& list) const {
  TLineWriter w(list);
  for (int v : {targetPlayer, successes, upkeep, infiltrated, infiltrationChance}) w.Int(v);
}

int Spy::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

void Spy::Load(TLineReader& r) {
  // The local spy receives every field first, so the copy at the end replaces them all at once.
  Spy s;
  s.targetPlayer = r.Int(0, kMaxPlayers - 1);
  s.successes = r.Int(-kSavedNumber, kSavedNumber);
  s.upkeep = r.Int(-kSavedNumber, kSavedNumber);
  s.infiltrated = r.Int(-kSavedNumber, kSavedNumber);
  s.infiltrationChance = r.Int(-kSavedNumber, kSavedNumber);
  *this = s;
}
