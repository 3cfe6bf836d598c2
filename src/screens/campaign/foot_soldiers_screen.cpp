/*
 * Turns one region's foot soldiers box into the screen's texts and carries out the screen's two
 * clicks. Each call reads the box afresh through the player's region info, so the texts follow the
 * latest recruiting, tasks and poll lead. row builds one soldier's line, and texts gathers five of
 * them with the recruiting bar, the morale line and the governor line. recruitClick toggles
 * recruiting and settles command points with the player's headquarters, and changeTaskClick cycles
 * a soldier's task unless the lead rule holds it to fundraising.
 */
#include "screens/campaign/foot_soldiers_screen.h"

#include <cmath>

#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/region_info.h"
#include "engine/game_xml.h"
#include "shared/chance.h"

TFootSoldiersPresenter::TFootSoldiersPresenter(TGameXml& game, TPlayer& player, int region)
    : game_(game), player_(player), region_(region) {}

FootSoldiersBox& TFootSoldiersPresenter::box() const { return *player_.GetRegionInfo(region_)->GetFootSoldiersBox(); }

int TFootSoldiersPresenter::moraleOffset() const {
  // A fifth of the national momentum, truncated toward zero: 37 gives 7, and -12 gives -2 rather
  // than -3.
  return static_cast<int>(std::trunc(0.2 * game_.getNationalMomentum(player_.playerIndex)));
}

std::string TFootSoldiersPresenter::regionName() const {
  const TPoliticalUnit* region = game_.getRegion(region_);
  return region && region->description ? region->description->name : std::string();
}

int TFootSoldiersPresenter::commitment() const { return box().GetRecruitCommitment(game_.daysPerTurn); }

TFootSoldierRow TFootSoldiersPresenter::row(int i) const {
  const FootSoldiersBox& b = box();
  TFootSoldierRow r;
  // Slots past the box's count stay unfilled with blank texts, which the form shows as an empty
  // row.
  if (i >= b.GetCount()) return r;
  r.filled = true;
  r.activity = b.GetTaskText(i);
  const TPollData* poll = player_.generalPoll.get();
  // A lead margin above 9 (10 qualifies, 9 does not) shows a soldier who is not fundraising as
  // AutoFundraising, and the money line below then applies to him as well.
  if (poll && poll->GetLeadMargin(player_.leader.get(), game_.getRegion(region_)) > 9 && !b.IsFundraising(i))
    r.activity = kAutoFundraising;
  if (b.IsFundraising(i) || r.activity == kAutoFundraising) {
    const double raised = game_.computeFootSoldierFundraising(&player_, region_, false, player_.playerIndex);
    r.power = game_.currency_symbol + " " + thousandsText(static_cast<int>(std::trunc(raised))) + "/day";
  } else {
    // The power call takes only the region and the morale offset, so every campaigning row shows
    // the same figure.
    r.power = "Power: " + std::to_string(player_.GetFootSoldierPower(region_, moraleOffset()));
    r.focus = "(Using Theme)  (" + game_.currency_symbol + " " + thousandsText(b.GetDailyCost(i)) + "/day)";
  }
  r.daysLeft = "Days Left: " + std::to_string(b.GetDaysLeft(i));
  return r;
}

TFootSoldierTexts TFootSoldiersPresenter::texts() const {
  const FootSoldiersBox& b = box();
  TFootSoldierTexts t;
  t.regionLine = "State Machine: " + regionName();
  t.recruiting = b.IsRecruiting();
  if (t.recruiting) {
    t.progress = b.GetRecruitProgress();
    t.progressNeeded = b.GetRecruitProgressNeeded();
    t.headline = "Creating Foot Soldier ...";
    t.cpPerDay = "(1 CP/day)";
    t.progressText = std::to_string(t.progress) + "/" + std::to_string(t.progressNeeded);
  }
  for (int i = 0; i < static_cast<int>(t.rows.size()); ++i) t.rows[static_cast<size_t>(i)] = row(i);
  const int offset = moraleOffset();
  t.morale = "Morale Power Bonus: " + b.GetMoraleText(offset) + " " + std::to_string(b.GetMoraleLevel(offset));
  const TPoliticalUnit* region = game_.getRegion(region_);
  const TParty* party = player_.leader->party;
  // The governor line appears only outside primaries, when the player's party holds the region's
  // governorship, and it reads mayoral for D.C.
  if (!game_.primaries_on && party && region && region->description &&
      party->id == region->description->party_with_governor)
    t.governor = regionName() == "D.C." ? "Mayoral Power: 1" : "Governor Power: 1";
  return t;
}

TFootSoldiersPresenter::TOutcome TFootSoldiersPresenter::recruitClick() {
  FootSoldiersBox& b = box();
  HQ& hq = *player_.hq;
  TOutcome out;
  if (!b.CanAddFootSoldier()) return out;
  // Stopping gives back what this turn's count charges for the recruit:
  // the one rule, taken while the recruit is still under way.
  const int charged = commitment();
  if (!b.ToggleRecruiting(false)) {
    hq.RefundCP(charged);
    return out;
  }
  // Read again after the toggle, so the charge reflects the box with recruiting switched on; if
  // headquarters cannot pay, recruiting is switched back off and nothing is spent.
  const int need = commitment();
  if (hq.CanSpendCP(need)) {
    hq.SpendCP(need);
    out.started = true;
  } else {
    b.ToggleRecruiting(false);
    out.message = "Not enough CPs!";
  }
  return out;
}

TFootSoldiersPresenter::TOutcome TFootSoldiersPresenter::changeTaskClick(int i) {
  TOutcome out;
  if (i < 0 || i >= box().GetCount()) return out;
  // row(i) reapplies the lead rule, so a soldier held to fundraising keeps his task and the player
  // is told why.
  if (row(i).activity == kAutoFundraising)
    out.message = "Foot Soldiers in states with a significant lead will only fundraise.";
  else
    box().CycleTask(i);
  return out;
}
