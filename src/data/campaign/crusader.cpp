/*
 * Holds a crusader's campaign state: energy kept between 0 and kMaxEnergy, a status that toggles
 * between barnstorming and resting, his current region and a visit count per region. Save writes
 * nine fields followed by the visit block. Load reads them in the same order into a scratch
 * crusader and moves it into place only after every field has been read.
 */
#include "data/campaign/crusader.h"

#include <algorithm>

#include "data/int_array_block.h"
#include "data/world/money_scale.h"
#include "shared/saved_state.h"

namespace {
// Region numbers run to the nation's, one past the last of at most 150.
constexpr int kMaxRegion = 150;
}  // namespace

// Cost starts at 5 times the money scale.
Crusader::Crusader(int regionCount) : costValue(5 * GetMoneyScale()), regionVisits(regionCount) {}

std::unique_ptr<Crusader> Crusader::CrusaderForLoading() {
  return std::unique_ptr<Crusader>(new Crusader(ForLoading{}));
}

std::string Crusader::GetStatusText() const {
  switch (status) {
    case 0:
      return "Barnstorming";
    case 1:
      return "Resting";
    default:
      return "None";
  }
}

std::string Crusader::GetModeText() const { return mode == kStrategyMode ? "Strategy" : "Error"; }

// 0 goes to 1 and 1 goes back to 0. A loaded 7 becomes 8 and so also resets to 0.
void Crusader::ToggleStatus() {
  ++status;
  if (status > 1) status = 0;
}

// Clamped at 0: energy 3 minus 5 gives 0.
void Crusader::LoseEnergy(int n) { energy = std::max(0, energy - n); }

// Clamped at kMaxEnergy, the same ceiling Load enforces on a saved energy.
void Crusader::GainEnergy(int n) { energy = std::min(kMaxEnergy, energy + n); }

void Crusader::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(daysLeft);
  w.Int(basePower);
  w.Int(energy);
  w.Int(mode);
  w.Text(name);
  w.Int(reserved);
  w.Int(costValue);
  w.Int(status);
  w.Int(region);
  regionVisits.save(list);
}

int Crusader::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

// Fields go into c first, so a throw from any read leaves this crusader unchanged.
void Crusader::Load(TLineReader& r) {
  Crusader c{ForLoading{}};
  c.daysLeft = r.Int(-kSavedNumber, kSavedNumber);
  c.basePower = r.Int(-kSavedNumber, kSavedNumber);
  c.energy = r.Int(0, kMaxEnergy);
  c.mode = r.Int(-kSavedNumber, kSavedNumber);
  c.name = r.Text();
  // Dismissal finds a crusader by his name: one without a name could never go.
  if (c.name.empty()) throw ESavedStateError(r.Position() - 1, "a crusader has no name");
  c.reserved = r.Int(-kSavedNumber, kSavedNumber);
  c.costValue = r.Int(-kSavedNumber, kSavedNumber);
  c.status = r.Int(-kSavedNumber, kSavedNumber);
  c.region = r.Int(0, kMaxRegion);
  c.regionVisits = ReadIntArrayBlock(r, -1, "regionVisits");
  *this = std::move(c);
}
