/*
 * Owns one candidate's ads as a vector of AdCampaign, builds each new ad with the box's region
 * settings (cell count, regional factor and divisor), and forwards each daily step (region
 * schedules, production, ageing, power) to every ad in turn. Free broadcast credits rest on two
 * text lists: a table where a name line is followed somewhere by a "@num_credits" line and then a
 * number, and a log of name and amount line pairs that RecordFreeCreditsUsed appends. Save writes
 * the ad count, each ad, the four region settings and both lists, with -1 standing for an absent
 * list. Load reads the same order into locals and assigns them only after the whole text has read.
 */
#include "data/ads/ad_box.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/sysutils.h"
#include "shared/saved_state.h"

// The box takes over the credit table; freeCreditLog keeps its default, an empty list, so
// recording always has a target.
AdBox::AdBox(int cellCount_, int regionalFactor_, int regionalDivisor_, int regionalism_,
             std::unique_ptr<TStringList> freeCreditTable_, TGameServices* game_)
    : cellCount(cellCount_),
      regionalFactor(regionalFactor_),
      regionalDivisor(regionalDivisor_),
      regionalism(regionalism_),
      game(game_),
      freeCreditTable(std::move(freeCreditTable_)) {}

std::unique_ptr<AdBox> AdBox::AdBoxForLoading(TGameServices* game) { return std::unique_ptr<AdBox>(new AdBox(game)); }

// Bounds are checked before the dereference, so the message names the bad index, e.g. "List index
// out of bounds (5)" in a box of three ads.
AdCampaign& AdBox::at(int ad) const {
  if (ad < 0 || ad >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(ad) + ")");
  return *ads[ad];
}

AdCampaign* AdBox::GetAd(int ad) const { return ad >= 0 && ad < GetCount() ? ads[ad].get() : nullptr; }

void AdBox::CreateAd(int targetPlayer, int powerBonus, const std::string& name, int productionBudget, int daysToMake,
                     int chanceOfSuccess, int quality, int adType, double costCoefficient, int basePower,
                     int turnsToStart, int turnsToCancel, int maxTurnsCanRun, bool universal, int backfireChance,
                     int attackPowerBonus) {
  // Every ad receives the box's cellCount, so its region arrays have the size that Load later
  // checks against.
  ads.push_back(std::make_unique<AdCampaign>(game, cellCount, regionalFactor, regionalDivisor, targetPlayer, powerBonus,
                                             name, productionBudget, daysToMake, chanceOfSuccess, quality, adType,
                                             costCoefficient, basePower, turnsToStart, turnsToCancel, maxTurnsCanRun,
                                             universal, backfireChance, attackPowerBonus));
}

// Rewrites the type-derived fields in place. Success flags, quality, bonuses and region arrays
// stay as they were.
void AdBox::ChangeAdType(int ad, int adType, const std::string& name, int productionBudget, int daysToMake,
                         int chanceOfSuccess, bool universal, double costCoefficient, int basePower, int turnsToStart,
                         int turnsToCancel, int maxTurnsCanRun, int backfireChance, int attackPowerBonus) {
  AdCampaign& a = at(ad);
  a.adType = adType;
  a.name = name;
  a.productionBudget = productionBudget;
  // Production restarts with the new length, since both the countdown and the total are reset
  // together.
  a.daysToMake = a.totalDaysToMake = daysToMake;
  a.chanceOfSuccess = chanceOfSuccess;
  a.universal = universal ? 1 : 0;
  a.costCoefficient = costCoefficient;
  a.basePower = basePower;
  a.turnsToStart = turnsToStart;
  a.turnsToCancel = turnsToCancel;
  a.maxTurnsCanRun = maxTurnsCanRun;
  a.backfireChance = backfireChance;
  a.attackPowerBonus = attackPowerBonus;
}

void AdBox::RemoveAd(int ad) {
  // Called only for its bound check, so a bad index throws before the erase. Ads after the removed
  // one move down by one index.
  at(ad);
  ads.erase(ads.begin() + ad);
}

void AdBox::AdvanceRegionSchedules(TStrings*) {
  for (auto& a : ads) a->AdvanceRegionSchedules();
}

void AdBox::AdvanceProduction(TStrings* sink) {
  for (auto& a : ads) a->AdvanceProduction(sink);
}

void AdBox::AgeAds() {
  for (auto& a : ads) a->AgeAd();
}

// The count is returned however many ads actually gained power.
int AdBox::UpdatePowers() {
  for (auto& a : ads) a->UpdatePower();
  return GetCount();
}

bool AdBox::IsMakingAd() const {
  for (const auto& a : ads)
    if (a->daysToMake > 0) return true;
  return false;
}

int AdBox::getNumAdMaking() const {
  for (int i = 0; i < GetCount(); ++i)
    if (ads[i]->daysToMake > 0) return i;
  SystemMessageBox("Error in adBox::getNumAdMaking", "Error");
  return -1;
}

// A halted ad is not counted, even when its onAir cell for the region is still set.
int AdBox::CountAdsRunningInRegion(int region) const {
  int n = 0;
  for (const auto& a : ads)
    if (!a->halted && a->onAir.getValue(region) != 0) ++n;
  return n;
}

namespace {
// The real on the line, 0 when the line is missing or no number.
double realAt(const TStringList& lines, int index) {
  double v = 0;
  return index >= 0 && index < lines.Count() && TryStrToFloat(lines.Get(index), v) ? v : 0;
}
}  // namespace

// Example: with log "A","2.5","B","1","A","0.5", the name "A" matches at the first line and adds
// 2.5, skips its amount, passes "B" and "1", then adds 0.5, giving 3.0 before the ads' shares.
double AdBox::GetFreeCreditsUsed(std::string_view name) const {
  double used = 0;
  // Two lines a use: the name, then the amount. A name without its amount
  // line (a cut log) counts nothing.
  for (int i = 0; i + 1 < freeCreditLog->Count(); ++i) {
    if (freeCreditLog->Get(i) == name) {
      used += realAt(*freeCreditLog, i + 1);
      ++i;
    }
  }
  // Each ad with the same name adds its current population share under free credits, so used
  // credits mix logged amounts with ads still running.
  for (const auto& a : ads)
    if (a->name == name) used += a->GetFreeCreditShare();
  return used;
}

// Finds the first line equal to the name, then the first "@num_credits" after it, and reads the
// number on the line after that. Example: "News","@num_credits","3" with 0.5 used leaves 2.5.
double AdBox::GetFreeCreditsLeft(std::string_view name) const {
  if (!freeCreditTable) return 0;
  const TStringList& table = *freeCreditTable;
  int i = 0;
  while (i < table.Count() && table.Get(i) != name) ++i;
  if (i == table.Count()) return 0;
  int j = i + 1;
  while (j < table.Count() && table.Get(j) != "@num_credits") ++j;
  // An entry without its credits line grants none.
  const double credits = realAt(table, j + 1);
  double left = credits - GetFreeCreditsUsed(name);
  // Only rounding residue is zeroed. An overdraft such as -0.5 is returned as it is.
  if (left > -0.00001 && left < 0) left = 0;
  return left;
}

// Writes the pair in the order GetFreeCreditsUsed reads back: name first, then amount.
void AdBox::RecordFreeCreditsUsed(std::string_view name, double amount) {
  freeCreditLog->Add(name);
  freeCreditLog->Add(RealToText(amount));
}

namespace {
// -1 marks an absent list, distinct from 0, which is an empty one.
void saveOptionalList(TLineWriter& w, const TStringList* list) {
  if (!list) {
    w.Int(-1);
    return;
  }
  w.Int(list->Count());
  for (int i = 0; i < list->Count(); ++i) w.Text(list->Get(i));
}

// Peeks at the current line without advancing, so the caller must check AtEnd first. Any other
// line is read as a count capped at limit.
std::unique_ptr<TStringList> loadOptionalList(TLineReader& r, int limit) {
  if (r.Lines().Get(r.Position()) == "-1") {
    r.Skip();
    return nullptr;
  }
  auto list = std::make_unique<TStringList>();
  const int n = r.Count(limit);
  for (int i = 0; i < n; ++i) list->Add(r.Text());
  return list;
}
}  // namespace

// The write order is the one Load reads; change both together.
void AdBox::Save(TStrings& lines) const {
  TLineWriter w(lines);
  w.Int(GetCount());
  for (const auto& a : ads) a->Save(w);
  w.Int(cellCount);
  w.Int(regionalFactor);
  w.Int(regionalDivisor);
  w.Int(regionalism);
  saveOptionalList(w, freeCreditTable.get());
  saveOptionalList(w, freeCreditLog.get());
}

int AdBox::Load(const TStrings& lines, int first) {
  TLineReader r(lines, first);
  const int n = r.Count(kMaxAds);
  std::vector<std::unique_ptr<AdCampaign>> loaded;
  for (int i = 0; i < n; ++i) {
    auto ad = AdCampaign::AdCampaignForLoading(game);
    ad->Load(r);
    loaded.push_back(std::move(ad));
  }
  // The cell count comes after the ads, so it is checked against their arrays only once all of
  // them have read.
  const int cells = r.Int(0, kMaxCells);
  // Every ad's region arrays must match the box, or region look-ups would
  // run past them.
  for (const auto& ad : loaded)
    for (const QUIBintArray* a : {&ad->onAir, &ad->runs, &ad->startCountdown, &ad->stopCountdown, &ad->freeCredits})
      if (a->getNumCells() != cells) r.Fail("an ad's region table does not match the box's " + IntToStr(cells));
  const int factor = r.Int(-kSavedNumber, kSavedNumber);
  // The one-region cost divides by it.
  const int divisor = r.Int(1, kSavedNumber);
  const int regional = r.Int(-kSavedNumber, kSavedNumber);
  // Needed because loadOptionalList reads the current line directly, before any reader check.
  if (r.AtEnd()) r.Fail("missing line, expected the free-credit table");
  auto table = loadOptionalList(r, kMaxTableLines);
  if (r.AtEnd()) r.Fail("missing line, expected the free-credit log");
  auto log = loadOptionalList(r, kMaxTableLines);
  // Nothing is assigned until this point, so a Fail above leaves the old ads and settings in
  // place.
  ads = std::move(loaded);
  cellCount = cells;
  regionalFactor = factor;
  regionalDivisor = divisor;
  regionalism = regional;
  freeCreditTable = std::move(table);
  // The box always keeps a log to record into.
  freeCreditLog = log ? std::move(log) : std::make_unique<TStringList>();
  // The line after the box, from which the caller continues reading.
  return r.Position();
}
