/*
 * Runs the advertising screen of the current player over the player's AdBox: finished ads listed a
 * page of kRows at a time, the ad in production described apart, and the actions of starting,
 * stopping, re-budgeting, retyping, creating at once and deleting. pageStart_ is the ad index of
 * the page's first row. info_ picks the lower block: -1 nothing, -2 the production ad's
 * description, 0 or more the selected row's cost block. Every action writes to the AdBox or
 * research directly and resets info_ so the view shows the right block; questions and messages go
 * through prompts_, and the focus chooser and the new-ad sound are callbacks set from outside.
 */
#include "screens/campaign/advertising.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/activities/research.h"
#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/ads/ad_types.h"
#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "engine/game_xml.h"
#include "platform/rtl/datetime.h"
#include "screens/campaign/theme_slots.h"
#include "shared/chance.h"

// Takes tenths of a point: 23 gives "Ave. Power: 2.3", -5 gives "Ave. Power: -0.5", and 0 gives
// the dashes, so an average of exactly zero reads as none.
std::string averagePowerText(int tenths) {
  if (tenths == 0) return "Ave. Power: ---";
  // The sign stands before the whole part, so -0.5 does not read 0.-5.
  const int magnitude = std::abs(tenths);
  return std::string("Ave. Power: ") + (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
         std::to_string(magnitude % 10);
}

TAdvertising::TAdvertising(TGameXml* game, bool primariesView, TParty* viewParty, TScreenPrompts prompts)
    : game_(game), primariesView_(primariesView), viewParty_(viewParty), prompts_(std::move(prompts)) {}

TPlayer* TAdvertising::player() const { return game_->currentPlayer; }
AdBox& TAdvertising::box() const { return *player()->adBox; }
int TAdvertising::own() const { return player()->playerIndex; }
bool TAdvertising::producing() const { return box().IsMakingAd(); }
// -1 when no ad is in production, otherwise the index the AdBox reports.
int TAdvertising::adInProduction() const { return producing() ? box().getNumAdMaking() : -1; }
int TAdvertising::typeCount() const { return game_->adTypes ? game_->adTypes->GetCount() : 0; }

void TAdvertising::show() {
  pageStart_ = 0;
  // A new showing starts on the first page, with the production description open only if an ad is
  // being made.
  info_ = producing() ? -2 : -1;
}

bool TAdvertising::budgetButtonShown() const {
  const int ad = adInProduction();
  // The budget button is offered only for an ad in production whose production has not begun.
  return ad >= 0 && !box().HasProductionBegun(ad);
}

bool TAdvertising::typeButtonShown() const { return budgetButtonShown() && typeCount() > 1; }

bool TAdvertising::downArrowShown() const {
  // The ad in production is not counted among the finished ads, so the arrow shows only when they
  // run past the current page.
  const int finished = producing() ? box().GetCount() - 1 : box().GetCount();
  return pageStart_ + kRows < finished;
}

bool TAdvertising::canCreateNow() const {
  const int ad = adInProduction();
  // Creating at once works only on the campaign's first day, comparing whole days, and only while
  // ads of this type are left to make.
  return ad >= 0 && WholeDay(game_->today) == WholeDay(game_->startDate) &&
         game_->getAdsLeftToMake(own(), box().GetName(ad)) > 0;
}

int TAdvertising::adOfRow(int row) const {
  if (row < 0 || row >= kRows) return -1;
  const int making = adInProduction();
  // Rows stop at the first empty one.
  for (int r = 0; r <= row; ++r) {
    const int ad = pageStart_ + r;
    if (ad >= box().GetCount() || ad == making) return -1;
  }
  return pageStart_ + row;
}

std::string TAdvertising::money(int amount) const { return game_->currency_symbol + " " + thousandsText(amount); }

std::string TAdvertising::typeNameOf(int ad) const {
  const TAdType* type = game_->adTypes ? game_->adTypes->FindById(box().GetName(ad)) : nullptr;
  return type ? type->name : std::string();
}

std::string TAdvertising::focusTargetText(int ad) const {
  const AdBox& b = box();
  const int focus = b.GetFocus(ad), target = b.GetTargetPlayer(ad);
  std::string text = game_->getFocusTargetText(target, focus);
  const Theme* theme = player()->theme.get();
  // The theme mark is added only when the focus is a theme issue and the theme names this ad's
  // target for it.
  if (theme && theme->IsThemeIssue(focus) && theme->getWhoForIssue(focus) == target) text += " - In Theme";
  return text;
}

TAdProductionTexts TAdvertising::productionTexts() const {
  TAdProductionTexts t;
  const int ad = adInProduction();
  if (ad < 0) return t;
  const AdBox& b = box();
  t.caption = focusTargetText(ad);
  // Only an ad aimed at someone other than the player shows its attack bonus and backfire chance.
  if (b.GetTargetPlayer(ad) != own())
    t.caption += ", +" + std::to_string(b.GetAttackPowerBonus(ad)) + " Power (Attack), Backfire " +
                 std::to_string(b.GetBackfireChance(ad)) + "%";
  const bool now = canCreateNow();
  // The days line is left out when the ad can be made at once.
  if (!now) t.daysToMake = "Days to make: " + std::to_string(b.GetDaysToMake(ad));
  t.budget = "Production budget: " + money(b.GetProductionBudget(ad));
  t.chance = "Chance highly successful: " + std::to_string(b.GetChanceOfSuccess(ad)) + "%";
  if (typeCount() >= 2) t.typeName = typeNameOf(ad);
  // The information block takes its place while a row is selected.
  if (now && info_ < 0)
    t.adsCanCreateNow =
        "Number of this type of ad can create now: " + std::to_string(game_->getAdsLeftToMake(own(), b.GetName(ad)));
  return t;
}

int TAdvertising::averagePower(int ad) const {
  const AdBox& b = box();
  const TParty* party = primariesView_ ? viewParty_ : nullptr;
  double sum = 0, weights = 0;
  // Each region the ad runs in counts with the total seats of its contest, the viewed party's in
  // the primaries view and the general contest otherwise; a region with no contest or seats weighs
  // 0.
  for (int region = 0; region < game_->getNumRegions(); ++region) {
    if (!b.IsRunningInRegion(ad, region)) continue;
    const TElectionEvent* contest = game_->getRegion(region)->GetElectionEventForParty(party);
    const int weight = contest && contest->GetSeats() ? contest->GetSeats()->totalSeats : 0;
    const int power = game_->getAdPower(b.GetFocus(ad), own(), b.GetTargetPlayer(ad), region, b.GetPower(ad),
                                        b.GetAttackPowerBonus(ad));
    sum += static_cast<double>(power) * weight;
    weights += weight;
  }
  if (sum == 0 || weights == 0) return 0;
  // Tenths, truncated toward zero: power 2 over 10 seats and power 5 over 30 seats give 170 / 40 =
  // 4.25, hence 42.
  return static_cast<int>(std::trunc(10 * sum / weights));
}

double TAdvertising::powerFigure(int ad) const {
  // With regionalism the figure is the seat-weighted average; otherwise it is the power computed
  // for region 0.
  if (game_->regionalism_on) return averagePower(ad) / 10.0;
  const AdBox& b = box();
  return game_->getAdPower(b.GetFocus(ad), own(), b.GetTargetPlayer(ad), 0, b.GetPower(ad), b.GetAttackPowerBonus(ad));
}

TAdRowTexts TAdvertising::rowTexts(int row) const {
  TAdRowTexts t;
  t.ad = adOfRow(row);
  if (t.ad < 0) return t;
  const AdBox& b = box();
  const int ad = t.ad;
  t.issuePerson = focusTargetText(ad);
  if (typeCount() >= 2) t.issuePerson += " - " + typeNameOf(ad);
  // Without regionalism the power is cut to a whole number for the row.
  t.power = game_->regionalism_on ? averagePowerText(averagePower(ad))
                                  : "Power: " + std::to_string(static_cast<int>(powerFigure(ad)));
  t.intensity = !b.IsSuccessful(ad) ? "Backfired" : b.IsHighlySuccessful(ad) ? "Highly Successful" : "Successful";
  t.broadcast = "Broadcast budget: " + money(b.GetRunningCost(ad)) + " / turn";
  if (b.IsHalted(ad)) t.status = "Status: Halted";
  return t;
}

TAdInfoTexts TAdvertising::infoTexts() const {
  TAdInfoTexts t;
  if (info_ < 0) return t;
  // info_ is a row on the current page, so the ad is found from pageStart_.
  const int ad = pageStart_ + info_;
  if (ad >= box().GetCount()) return t;
  const AdBox& b = box();
  const std::string& cur = game_->currency_symbol;
  t.productionCost = "Production cost: " + money(b.GetProductionBudget(ad));
  const double perPerson = b.GetCostPerPerson(ad);
  t.runningCost = "Running cost (" + cur + "/person): " + cur + " " + formatRealThousands(perPerson, 3);
  std::string ratio;
  const double power = powerFigure(ad);
  // "und" when running is free, dashes when there is no power, else the ratio with no decimals
  // from 10 up and two below, e.g. power 3 at 0.5 per person gives 6.00 and power 12 gives 24.
  if (perPerson == 0)
    ratio = "und";
  else if (power == 0)
    ratio = "---";
  else
    ratio = formatRealThousands(power / perPerson, power / perPerson >= 10 ? 0 : 2);
  t.powerRatio = "Power Ratio (Power/" + cur + "/person): " + ratio;
  // The start and stop delays show only when they are positive.
  if (b.GetTurnsToStart(ad) > 0) t.turnsToStart = "Turns to Start: " + std::to_string(b.GetTurnsToStart(ad));
  if (b.GetTurnsToCancel(ad) > 0) t.turnsToStop = "Turns to Stop: " + std::to_string(b.GetTurnsToCancel(ad));
  return t;
}

std::string TAdvertising::blurb() const {
  const int ad = adInProduction();
  // The type description is only shown while info_ is -2 and an ad is in production.
  if (info_ != -2 || ad < 0 || !game_->adTypes) return {};
  const TAdType* type = game_->adTypes->FindById(box().GetName(ad));
  return type ? type->description : std::string();
}

std::vector<bool> TAdvertising::insightMarks() const {
  // One flag per research entry, in research order, telling whether it is in use now.
  std::vector<bool> marks;
  const Research* research = player()->research.get();
  if (research)
    for (int i = 0; i < research->GetCount(); ++i) marks.push_back(research->IsInUse(i));
  return marks;
}

void TAdvertising::discardAd(int ad, const std::vector<bool>* marksBefore) {
  AdBox& b = box();
  Research* research = player()->research.get();
  // The insight flag is cleared first; with a snapshot, each entry in use now but not in it is
  // unmarked, comparing up to the shorter of the two; without a snapshot, or when none differ, the
  // ad's focus subject is unmarked.
  if (b.GetUsesInsight(ad) && research) {
    b.SetUsesInsight(ad, 0);
    bool released = false;
    if (marksBefore)
      for (int i = 0; i < research->GetCount() && i < static_cast<int>(marksBefore->size()); ++i)
        if (research->IsInUse(i) && !(*marksBefore)[static_cast<size_t>(i)]) {
          research->UnmarkInsightInUse(research->GetSubject(i));
          released = true;
        }
    if (!released) research->UnmarkInsightInUse(b.GetFocus(ad));
  }
  b.RemoveAd(ad);
}

void TAdvertising::toggleAd() {
  const int ad = adInProduction();
  if (ad < 0) {
    // The limit counts every ad in the box, finished or not.
    if (box().GetCount() < game_->max_per_player)
      startNewAd();
    else
      prompts_.tell(kTooMany);
    return;
  }
  const std::string question =
      std::string("Are you sure you want to stop this ad production?") +
      (box().IsProductionPaid(ad) ? " (You will lose the cost of making the ad.)"
                                  : " (There is no cost to stop this ad production at this point.)");
  if (!prompts_.ask(question)) return;
  discardAd(ad, nullptr);
  info_ = -1;
}

void TAdvertising::startNewAd() {
  const TAdTypes* types = game_->adTypes.get();
  // Without a focus chooser or any ad types nothing is created.
  if (!chooseFocus || !types || types->GetCount() == 0) return;
  constexpr int kHigh = 2;
  AdBox& b = box();
  // The new ad starts as type 0 at the high quality level with that type's figures.
  b.CreateAd(own(), 0, types->GetId(0), types->GetBudget(0, kHigh), types->GetTurnsToMake(0, kHigh),
             types->GetChanceOfSuccess(0, kHigh, false), kHigh, 0, types->GetCostCoefficient(0),
             types->GetBasePower(0), types->GetTurnsToStart(0), types->GetTurnsToCancel(0),
             types->GetMaxTurnsCanRun(0), types->IsUniversal(0), types->GetBackfireChance(0),
             types->GetAttackPowerBonus(0));
  const int ad = b.GetCount() - 1;
  b.SetFocus(ad, 0);
  info_ = -2;
  // Research entries marked after this snapshot are the ones released if the choice is cancelled.
  const std::vector<bool> marks = insightMarks();
  const TFocusChoice choice = chooseFocus("Select Ad Focus", b.GetFocus(ad), b.GetTargetPlayer(ad), 3, 1);
  // Both cancel results discard the new ad.
  if (choice.result == kFocusChooserCancelled || choice.result == kFocusChooserCancelledToo) {
    info_ = -1;
    discardAd(ad, &marks);
    return;
  }
  b.SetFocus(ad, choice.row);
  b.SetTargetPlayer(ad, choice.player);
  const TLeader* leader = player()->leader.get();
  // The draw is made only when it can matter, as the game's sequence expects.
  if (leader && leader->charisma > 3 && choice.player == own() && chance(leader->charisma * 5))
    b.SetPowerBonus(ad, 1);
  // The success chance is recomputed from the ad's type, quality and insight flag as they stand
  // after the choice.
  b.SetChanceOfSuccess(ad, types->GetChanceOfSuccess(b.GetAdType(ad), b.GetQuality(ad), b.GetUsesInsight(ad) != 0));
  info_ = -2;
  if (playNewAdSound) playNewAdSound();
}

void TAdvertising::createNow() {
  if (!canCreateNow()) return;
  const int ad = adInProduction();
  // One credit of this ad's type is adjusted before production starts at once.
  player()->AdjustAdCredits(box().GetName(ad), 1);
  game_->startAdProduction(player(), ad, true);
  info_ = -1;
}

void TAdvertising::changeBudget() {
  const int ad = adInProduction();
  if (ad < 0 || !game_->adTypes) return;
  AdBox& b = box();
  const TAdTypes& types = *game_->adTypes;
  // The quality level cycles 0, 1, 2, 0, e.g. 2 becomes (2 + 1) % 3 = 0; budget, days and success
  // chance then follow the new level.
  const int level = (b.GetQuality(ad) + 1) % 3;
  const int type = b.GetAdType(ad);
  b.SetQuality(ad, level);
  b.SetProductionBudget(ad, types.GetBudget(type, level));
  b.SetDaysToMake(ad, types.GetTurnsToMake(type, level));
  b.SetChanceOfSuccess(ad, types.GetChanceOfSuccess(type, level, b.GetUsesInsight(ad) != 0));
}

void TAdvertising::changeType() {
  const int ad = adInProduction();
  if (ad < 0 || !game_->adTypes) return;
  AdBox& b = box();
  const TAdTypes& types = *game_->adTypes;
  // Quality and insight use carry over; every type figure is replaced by the next type's, and
  // info_ -2 shows its description.
  const int next = types.GetNextIndex(b.GetAdType(ad));
  const int level = b.GetQuality(ad);
  const bool insight = b.GetUsesInsight(ad) != 0;
  b.ChangeAdType(ad, next, types.GetNextId(b.GetName(ad)), types.GetBudget(next, level),
                 types.GetTurnsToMake(next, level), types.GetChanceOfSuccess(next, level, insight),
                 types.IsUniversal(next), types.GetCostCoefficient(next), types.GetBasePower(next),
                 types.GetTurnsToStart(next), types.GetTurnsToCancel(next), types.GetMaxTurnsCanRun(next),
                 types.GetBackfireChance(next), types.GetAttackPowerBonus(next));
  info_ = -2;
}

void TAdvertising::deleteAd(int row) {
  const int ad = adOfRow(row);
  if (ad < 0) return;
  const AdBox& b = box();
  for (int region = 0; region < game_->getNumRegions(); ++region) {
    // A region with a stop countdown, or one where the ad runs past its start delay with a cancel
    // delay to serve, refuses the deletion with kRunning.
    const bool stopping = b.GetStopCountdown(ad, region) > 0;
    const bool lingering =
        b.IsRunningInRegion(ad, region) && b.GetTurnsToCancel(ad) > 0 && b.GetStartCountdown(ad, region) == 0;
    if (stopping || lingering) {
      prompts_.tell(kRunning);
      return;
    }
  }
  if (!prompts_.ask(kDeleteQuestion)) return;
  box().RemoveAd(ad);
  // Only a selected row's block is closed; an open production description stays.
  if (info_ >= 0) info_ = -1;
}

void TAdvertising::pageUp() {
  // Clamped at the first page.
  pageStart_ = std::max(0, pageStart_ - kRows);
  info_ = -1;
}

void TAdvertising::pageDown() {
  // Moves only when the down arrow would show, so a page never starts past the finished ads.
  if (!downArrowShown()) return;
  pageStart_ += kRows;
  info_ = -1;
}
