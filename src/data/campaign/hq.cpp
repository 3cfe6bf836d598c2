/*
 * Keeps a candidate's command-point budget, his crusaders and three per-region tables of 150 rows
 * by one entry. Spending is checked against cpTotal minus cpSpent; refunds are not checked. The
 * daily grant comes from the established level, baseCP and morale. Targeting points are the
 * established level plus ten per targeting CP, and each nonzero targeting entry in the rows and
 * slots in use uses one.
 */
#include "data/campaign/hq.h"

#include <algorithm>

#include "data/game_services.h"
#include "platform/rtl/errors.h"
#include "shared/saved_state.h"

namespace {

void saveTable(TLineWriter& w, const HQ::TRegionTable& table) {
  w.Int(HQ::kRegionRows);
  for (const auto& row : table) {
    w.Int(HQ::kRowWidth);
    for (int v : row) w.Int(v);
  }
}

// Rows and widths come from the text; they may not exceed the table's.
HQ::TRegionTable loadTable(TLineReader& r) {
  // The table starts zeroed, so rows and entries the text leaves out stay 0.
  HQ::TRegionTable table{};
  const int rows = r.Count(HQ::kRegionRows);
  for (int i = 0; i < rows; ++i) {
    const int width = r.Count(HQ::kRowWidth);
    for (int j = 0; j < width; ++j) table[i][j] = r.Int(-kSavedNumber, kSavedNumber);
  }
  return table;
}

}  // namespace

HQ::HQ(TPlayer* player_, TGameServices* game_) : player(player_), game(game_) {}

HQ::HQ(TPlayer* player_, TGameServices* game_, int regionCount_, int baseCP_)
    : player(player_),
      game(game_),
      crusaders(std::make_unique<CrusadersBox>(regionCount_)),
      regionCount(regionCount_),
      baseCP(baseCP_) {
  // Rows past regionCount keep 0 slots, so countTargets sees no entries there.
  for (int i = 0; i < rowsInUse(); ++i) targetingSlots[i] = kRowWidth;
  ClearRegionTables();
  ClearSecondTargetingTable();
}

std::unique_ptr<HQ> HQ::HQForLoading(TPlayer* player, TGameServices* game) {
  return std::unique_ptr<HQ>(new HQ(player, game));
}

// Computed in long long so a large spend cannot overflow the subtraction. Example: with total 10
// and spent 7, a spend of 3 is granted and 4 is not.
bool HQ::CanSpendCP(int n) const { return n >= 0 && static_cast<long long>(cpTotal) - cpSpent - n >= 0; }

bool HQ::SpendCP(int n) {
  if (!CanSpendCP(n)) return false;
  cpSpent += n;
  return true;
}

int HQ::RefundCP(int n) {
  cpSpent -= n;
  return n;
}

// Without a game, the level counts as 0.
int HQ::establishedLevel() const { return game ? game->getEstablishedLevel(player) : 0; }

// Example: level 2, baseCP 3 and morale -7 give -2, raised to 1.
int HQ::CalcDailyCP() const { return std::max(1, establishedLevel() + baseCP + morale); }

int HQ::rowsInUse() const { return std::clamp(regionCount, 0, kRegionRows); }

// Example: level 2 and 3 targeting CP give 32 points.
int HQ::GetTargetingPointsTotal() const { return establishedLevel() + 10 * targetingCP; }

int HQ::GetTargetingPointsUsed() const {
  int used = 0;
  for (int i = 0; i < rowsInUse(); ++i)
    for (int j = 0; j < std::clamp(targetingSlots[i], 0, kRowWidth); ++j)
      used += (targetingTable[i][j] != 0) + (secondTargetingTable[i][j] != 0);
  return used;
}

int HQ::targetingEntry(int region, int slot, const char* where) const {
  // The bounds checked are those of the whole table, not the rows in use, so rows past regionCount
  // read as stored.
  if (region >= 0 && region < kRegionRows && slot >= 0 && slot < kRowWidth) return targetingTable[region][slot];
  SystemMessageBox(
      "Error in " + std::string(where) + ": no entry " + std::to_string(region) + ", " + std::to_string(slot), "error");
  return 0;
}

bool HQ::IsRegionTargeted(int region, int slot) const {
  return targetingEntry(region, slot, "HQ::IsRegionTargeted") != 0;
}

bool HQ::IsRegionTargetedPositive(int region, int slot) const {
  return targetingEntry(region, slot, "HQ::IsRegionTargetedPositive") >= 1;
}

int HQ::countTargets(int region, bool positive, const char* where) const {
  // A region out of range is reported through targetingEntry and counts 0.
  if (region < 0 || region >= kRegionRows) {
    targetingEntry(region, 0, where);
    return 0;
  }
  int n = 0;
  for (int j = 0; j < std::clamp(targetingSlots[region], 0, kRowWidth); ++j) {
    const int v = targetingTable[region][j];
    // Zero entries never count, so the non-positive count is the count of negative entries.
    if (v != 0 && (v > 0) == positive) ++n;
  }
  return n;
}

int HQ::CountPositiveTargets(int region) const { return countTargets(region, true, "HQ::CountPositiveTargets"); }

int HQ::CountNonPositiveTargets(int region) const { return countTargets(region, false, "HQ::CountNonPositiveTargets"); }

// The second targeting table is cleared separately and survives this call.
void HQ::ClearRegionTables() {
  regionTable = {};
  targetingTable = {};
}

void HQ::ClearSecondTargetingTable() { secondTargetingTable = {}; }

void HQ::Save(TStrings& list) const {
  TLineWriter w(list);
  w.Int(morale);
  w.Int(cpTotal);
  w.Int(cpSpent);
  w.Int(reserved1);
  w.Int(reserved2);
  w.Int(fixedThree);
  w.Text(text1);
  w.Text(text2);
  crusaders->Save(list);
  saveTable(w, regionTable);
  saveTable(w, targetingTable);
  saveTable(w, secondTargetingTable);
  w.Int(regionCount);
  // The slot count is written before the slots so that Load's Count can read it back.
  w.Int(kRegionRows);
  for (int v : targetingSlots) w.Int(v);
  w.Int(baseCP);
  w.Int(targetingCP);
}

int HQ::Load(const TStrings& list, int first) {
  TLineReader r(list, first);
  Load(r);
  return r.Position();
}

// Command points are counted a few a day; the day's total adds the three
// and targeting takes ten for each, so each stays far inside an int.
constexpr int kMaxCommandPoints = 1'000'000;

void HQ::Load(TLineReader& r) {
  // The private constructor keeps this player and game and leaves crusaders null. Every field is
  // read into this scratch copy and moved into *this only at the end.
  HQ hq(player, game);
  hq.morale = r.Int(-kMaxCommandPoints, kMaxCommandPoints);
  hq.cpTotal = r.Int(-kMaxCommandPoints, kMaxCommandPoints);
  hq.cpSpent = r.Int(-kMaxCommandPoints, kMaxCommandPoints);
  hq.reserved1 = r.Int(-kSavedNumber, kSavedNumber);
  hq.reserved2 = r.Int(-kSavedNumber, kSavedNumber);
  hq.fixedThree = r.Int(-kSavedNumber, kSavedNumber);
  hq.text1 = r.Text();
  hq.text2 = r.Text();
  hq.crusaders = CrusadersBox::CrusadersBoxForLoading();
  hq.crusaders->Load(r);
  hq.regionTable = loadTable(r);
  hq.targetingTable = loadTable(r);
  hq.secondTargetingTable = loadTable(r);
  hq.regionCount = r.Int(0, kRegionRows);
  // Slots the text omits stay 0, and each slot read is limited to 0 .. kRowWidth.
  const int slots = r.Count(kRegionRows);
  for (int i = 0; i < slots; ++i) hq.targetingSlots[i] = r.Int(0, kRowWidth);
  hq.baseCP = r.Int(-kMaxCommandPoints, kMaxCommandPoints);
  hq.targetingCP = r.Int(-kMaxCommandPoints, kMaxCommandPoints);
  *this = std::move(hq);
}
