/*
 * Drives the screen that places one of the current player's ads in regions. It builds one display
 * line per region, and it switches the ad on or off region by region through the game. Each action
 * first checks for a pact with the ad's target, an ad ban, a halted or backfired ad, and
 * per-region run limits, and tells the player through prompts_. open() resets the free-credit mode
 * and the strategy choice before the first fill. Every change ends with fillLines(), which
 * rebuilds lines_ and counts the rebuild in fills_. freeCreditMode_ is handed to each switch, and
 * fillLines can switch it off.
 */
#include "screens/campaign/ad_strategy.h"

#include <algorithm>

#include "data/ads/ad_box.h"
#include "data/candidates/electoral_strategy.h"
#include "data/candidates/leader.h"
#include "data/elections/election_event.h"
#include "data/elections/seats.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "shared/chance.h"

namespace {

constexpr int kNameWidth = 31;

std::string padLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

// A name longer than 31 characters keeps 29 and gets "..". Seats "12" becomes " 12" before the
// name. With three seat digits or fewer, the start is 1 + 3 + 1 + 31 + 1 = 37 characters wide.
std::string adStrategyLineStart(const std::string& seats, const std::string& name) {
  std::string shown = name.size() > kNameWidth ? name.substr(0, kNameWidth - 2) + ".." : name;
  shown.resize(kNameWidth, ' ');
  std::string line(1, ' ');
  (((line += padLeft(seats, 3)) += ' ') += shown) += ' ';
  return line;
}

TAdStrategy::TAdStrategy(TGameXml* game, int adIndex, bool primariesView, TParty* viewParty, TScreenPrompts prompts)
    : game_(game), ad_(adIndex), primariesView_(primariesView), viewParty_(viewParty), prompts_(std::move(prompts)) {}

TPlayer* TAdStrategy::player() const { return game_->currentPlayer; }
AdBox& TAdStrategy::box() const { return *player()->adBox; }

TPoliticalUnit* TAdStrategy::region(int line) const { return game_->getRegion(line); }

// With a general strategy the list is limited to both its count and the region count; with none,
// every region has a line.
int TAdStrategy::lineCount() const {
  const ElectoralStrategy* strategy = player()->generalStrategy.get();
  const int regions = game_->getNumRegions();
  return strategy ? std::min(strategy->GetCount(), regions) : regions;
}

bool TAdStrategy::universal() const { return box().IsUniversal(ad_) != 0; }

std::string TAdStrategy::title() const { return universal() ? "Select To Run Ad" : "Select Regions To Run Ad In"; }

std::string TAdStrategy::hint() const {
  return universal() ? "Click 'Add to Ad' to add all regions, 'Remove from Ad' to remove all regions. Press F1 for help."
                     : "Click a line to select / deselect a region. You can click multiple lines. Press F1 for help.";
}

int TAdStrategy::powerIn(int region) const {
  const AdBox& b = box();
  return game_->getAdPower(b.GetFocus(ad_), player()->playerIndex, b.GetTargetPlayer(ad_), region, b.GetPower(ad_),
                           b.GetAttackPowerBonus(ad_));
}

bool TAdStrategy::reachedLimit(int region) const {
  const int limit = box().GetMaxTurnsCanRun(ad_);
  // -1 means the ad has no run limit.
  return limit != -1 && box().GetRunsInRegion(ad_, region) >= limit;
}

void TAdStrategy::switchRegion(int region, bool on) {
  game_->setAdInRegion(player()->playerIndex, ad_, region, on ? 1 : 0, freeCreditMode_);
}

// When the ad's target has a pact with the player, the ad is switched off in every region before
// the lines are built.
void TAdStrategy::open() {
  freeCreditMode_ = false;
  generalStrategy_ = !primariesView_;
  if (!checkPact())
    for (int line = 0; line < lineCount(); ++line) switchRegion(line, false);
  fillLines();
}

bool TAdStrategy::checkPact() {
  const int target = box().GetTargetPlayer(ad_);
  if (target == -1) return true;
  const TPlayer* targetPlayer = game_->getPlayer(target);
  const TLeader* self = player()->leader.get();
  // Missing data counts as no pact: only a pact that is present refuses the ad, and the player is
  // told first.
  if (!targetPlayer || !self || !self->relations || !self->relations->HasPact(targetPlayer->leader.get())) return true;
  prompts_.tell("You are in a Non-Aggression Pact with " + targetPlayer->leader->lastName +
                ". Please select a different Ad to run.");
  return false;
}

void TAdStrategy::fillLines() {
  ++fills_;
  lines_.clear();
  const AdBox& b = box();
  // Outside the primaries view the contest is looked up for a null party.
  const TParty* contestParty = primariesView_ ? viewParty_ : nullptr;
  for (int line = 0; line < lineCount(); ++line) {
    const TPoliticalUnit* r = region(line);
    // A missing region ends the list, so lines_ can hold fewer lines than lineCount().
    if (!r) break;
    // A region holding no contest for the party on view shows no seats.
    const TElectionEvent* contest = r->GetElectionEventForParty(contestParty);
    const std::string seats =
        contest && contest->GetSeats() ? std::to_string(contest->GetSeats()->totalSeats) : std::string();
    const std::string& name = r->description->name;
    const std::string& display = r->description->GetDisplayName();
    std::string text = adStrategyLineStart(seats, display != name ? name + " (" + display + ")" : name);
    if (game_->regionalism_on)
      text += " Power: " + std::to_string(powerIn(line)) + ", ";
    else
      text += "  ";
    text += b.GetRegionStatusText(ad_, line);
    const int runs = b.GetRunsInRegion(ad_, line);
    if (runs > 0 && b.GetMaxTurnsCanRun(ad_) != -1)
      text += ", " + std::to_string(runs) + "/" + std::to_string(b.GetMaxTurnsCanRun(ad_)) + " turns";
    if (b.UsesFreeCreditsInRegion(ad_, line)) text += " FREE";
    lines_.push_back(text);
  }
  const double credits = b.GetFreeCreditsLeft(b.GetName(ad_));
  freeCreditsShown_ = credits > 0;
  if (freeCreditsShown_) {
    freeCreditsText_ = "Free Credits Available: " + formatRealThousands(credits, 2);
  } else {
    freeCreditsText_.clear();
    // Once no free credits remain, free-credit mode ends, so later switches are not made as free.
    freeCreditMode_ = false;
  }
}

bool TAdStrategy::unhalt(bool tellRunAgain) {
  AdBox& b = box();
  if (!b.IsHalted(ad_)) return true;
  // Funds are checked before backfire. The halt is cleared only when both checks pass, and a
  // refusal leaves the ad halted.
  if (player()->leader->GetFunds() < 1) {
    prompts_.tell(kNoFunds);
    return false;
  }
  if (b.HasBackfired(ad_)) {
    prompts_.tell(kBackfired);
    return false;
  }
  b.SetHalted(ad_, 0);
  if (tellRunAgain) prompts_.tell(kRunAgain);
  return true;
}

int TAdStrategy::addSelected(const std::vector<int>& selected, int focused) {
  // Returns -1 when refused. Otherwise it returns the number of regions switched on, which can be
  // 0 when every selected line is out of range or at its limit.
  if (!checkPact()) return -1;
  // A universal ad ignores the selection and goes through addAll, which checks the pact and the
  // ban itself.
  if (universal()) return addAll();
  if (!game_->areAdsAllowed()) {
    prompts_.tell(kBanned);
    return -1;
  }
  if (!unhalt(false)) return -1;
  if (focused < 0 || selected.empty()) {
    prompts_.tell(kSelectFirst);
    return -1;
  }
  bool noted = false;
  int added = 0;
  for (int line : selected) {
    if (line < 0 || line >= lineCount()) continue;
    if (reachedLimit(line)) {
      prompts_.tell("This ad has been run the maximum number of times for " + region(line)->description->name +
                    ", so won't be run there.");
      continue;
    }
    // A zero-power region is still switched on; the player is told only once per call.
    if (!noted && powerIn(line) == 0) {
      noted = true;
      prompts_.tell(kPowerZero);
    }
    switchRegion(line, true);
    ++added;
  }
  fillLines();
  return added;
}

int TAdStrategy::addAll() {
  if (!checkPact()) return -1;
  if (!game_->areAdsAllowed()) {
    prompts_.tell(kBanned);
    return -1;
  }
  if (!unhalt(true)) return -1;
  const bool everywhere = universal();
  bool limitTold = false, noted = false;
  int added = 0;
  for (int line = 0; line < lineCount(); ++line) {
    if (reachedLimit(line)) {
      if (!limitTold)
        prompts_.tell(everywhere ? "This ad has been run the maximum number of times, and so won't be run."
                                 : "This ad has been run the maximum number of times for some of the regions "
                                   "selected, and won't be run there.");
      limitTold = true;
      continue;
    }
    // Zero power is reported only for regional ads: a universal one runs everywhere, whatever each
    // region's power.
    if (!everywhere && !noted && powerIn(line) == 0) {
      noted = true;
      prompts_.tell(kPowerZero);
    }
    switchRegion(line, true);
    ++added;
  }
  fillLines();
  return added;
}

void TAdStrategy::removeSelected(const std::vector<int>& selected, int focused) {
  // Removal skips the pact, ban and halt checks.
  if (universal()) {
    removeAll();
    return;
  }
  if (focused < 0 || selected.empty()) {
    prompts_.tell(kSelectFirst);
    return;
  }
  for (int line : selected)
    if (line >= 0 && line < lineCount()) switchRegion(line, false);
  fillLines();
}

void TAdStrategy::removeAll() {
  for (int line = 0; line < lineCount(); ++line) switchRegion(line, false);
  fillLines();
}

void TAdStrategy::toggleFreeCredits() {
  freeCreditMode_ = !freeCreditMode_;
  if (freeCreditMode_) prompts_.tell(kFreeMode);
  fillLines();
}

std::vector<int> TAdStrategy::strategyLines() const {
  const TPlayer* p = player();
  const ElectoralStrategy* strategy = generalStrategy_ ? p->generalStrategy.get() : p->primaryStrategy.get();
  // The general strategy looks contests up with no party; the primaries strategy uses the leader's
  // party.
  const TParty* party = generalStrategy_ ? nullptr : p->leader->party;
  std::vector<int> out;
  if (!strategy) return out;
  for (int line = 0; line < lineCount(); ++line) {
    const TPoliticalUnit* r = region(line);
    const TElectionEvent* contest = r ? r->GetElectionEventForParty(party) : nullptr;
    // Only regions whose contest is not yet held and that the strategy targets are chosen.
    if (contest && !contest->held && strategy->IsTargeted(r)) out.push_back(line);
  }
  return out;
}

void TAdStrategy::addStrategyRegions() {
  const std::vector<int> chosen = strategyLines();
  if (chosen.empty()) {
    prompts_.tell(kEmptyStrategy);
    return;
  }
  // The strategy's lines become the selection with the first as the
  // focused line, so the add cannot fail for want of one; success is told
  // only when regions were switched on.
  if (addSelected(chosen, chosen.front()) > 0)
    prompts_.tell(std::string("Regions from your ") + (generalStrategy_ ? "Electoral College" : "Primaries") +
                  " Strategy added.");
}
