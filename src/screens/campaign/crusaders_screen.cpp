/*
 * Computes the crusaders panel's texts and handles its hire button for one player. texts gives the
 * hiring headline and progress only while a hire is under way, then fills rows up to the lesser of
 * the row array's size and the box's count. hireClick either cancels a hire in progress and
 * refunds its command points, or picks an available crusader, checks influence points, hires, and
 * charges the commitment. A hire whose points cannot be spent is undone.
 */
#include "screens/campaign/crusaders_screen.h"

#include "data/activities/theme.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/rtl/strings.h"
#include "shared/chance.h"

TCrusadersPresenter::TCrusadersPresenter(TGameXml& game, TPlayer& player) : game_(game), player_(player) {}

CrusadersBox& TCrusadersPresenter::box() const { return *player_.hq->crusaders; }

// Both the charge and the refund use this value, so they agree.
int TCrusadersPresenter::commitment() const { return box().GetHiringCommitment(game_.daysPerTurn); }

TCrusaderTexts TCrusadersPresenter::texts() const {
  const CrusadersBox& b = box();
  TCrusaderTexts t;
  t.hiring = b.IsHiring();
  if (t.hiring) {
    t.progress = b.GetHiringProgress();
    t.progressNeeded = b.GetHiringProgressNeeded();
    t.headline = "Creating Crusader ...";
    t.cpPerDay = "(" + std::to_string(b.GetHiringCPPerDay()) + " CP/Day)";
    t.progressText = std::to_string(t.progress) + "/" + std::to_string(t.progressNeeded);
    const CrusaderStruct pending = player_.leader->FindCrusaderTemplate(b.pendingName);
    // A cost of 1 reads "1 PIP"; any other cost reads as plural, such as "2 PIPs".
    t.pipCost = std::to_string(pending.cost) + " PIP" + (pending.cost > 1 ? "s" : "");
    if (pending.days >= 1) t.lastsFor = "Lasts For: " + std::to_string(pending.days) + " Days";
  }
  const std::string strategy = player_.primaryStrategyKind != 0 ? "Primaries" : "General Election";
  // Rows past the box's count stay unfilled.
  for (int row = 0; row < static_cast<int>(t.rows.size()) && row < b.GetCount(); ++row) {
    TCrusaderRow& r = t.rows[static_cast<size_t>(row)];
    r.filled = true;
    const TPoliticalUnit* region = game_.getRegion(b.GetRegion(row));
    // A region that is missing, or has no description, leaves its name empty.
    r.activity = b.GetStatusText(row) + " in " + (region && region->description ? region->description->name : std::string()) + " (Using " + strategy +
                 " " + b.GetModeText(row) + ")";
    r.name = b.GetName(row);
    if (b.GetDaysLeft(row) >= 1) r.name += " - " + std::to_string(b.GetDaysLeft(row)) + " days left";
    // Resting crusaders get no power line.
    if (!b.IsResting(row)) {
      std::string powers;
      // One power per theme slot, joined by "/", such as "12/8/5 Power".
      for (int slot = 0; slot < Theme::kSlots; ++slot) {
        if (slot > 0) powers += "/";
        powers += std::to_string(game_.getBarnstormPower(player_.playerIndex, player_.theme->GetSlotIssue(slot),
                                                         player_.theme->GetSlotWho(slot), 2, b.GetRegion(row), row));
      }
      r.power = powers + " Power (Using Theme) (" + game_.currency_symbol + " " +
                thousandsText(50 * game_.money_coefficient) + "/day)";
    }
  }
  return t;
}

TCrusadersPresenter::TOutcome TCrusadersPresenter::hireClick(const TPicker& pick) {
  CrusadersBox& b = box();
  HQ& hq = *player_.hq;
  TOutcome out;
  // The default outcome is not hired and carries no message.
  if (!b.CanHire()) return out;
  if (b.IsHiring()) {
    // The same rule the turn's count charged by, taken before the hire goes.
    const int refund = commitment();
    game_.dismissCrusader(player_.playerIndex, "");
    hq.RefundCP(refund);
    return out;
  }
  TStringList names;
  game_.getAvailableCrusaders(player_.playerIndex, names);
  if (names.Count() == 0) {
    out.message = "There are no available Crusaders.";
    return out;
  }
  std::vector<std::string> lines;
  for (int i = 0; i < names.Count(); ++i) {
    const CrusaderStruct c = player_.leader->FindCrusaderTemplate(names[i]);
    lines.push_back(names[i] + "   PIPs : " + std::to_string(c.cost) + "   Base Power : " + std::to_string(c.basePower));
  }
  // Without a picker, the choice is -1 and nothing happens.
  const int chosen = pick ? pick("Available Crusaders", "Select Crusader To Create", lines) : -1;
  if (chosen < 0 || chosen >= names.Count()) return out;
  const std::string name = names[chosen];
  TLeader& leader = *player_.leader;
  // A hire is refused only when the cost exceeds the points; exactly enough points is allowed.
  if (leader.relations->GetPIPs(&leader) - leader.FindCrusaderTemplate(name).cost < 0) {
    out.message = "Insufficient Political Influence Points to create " + name;
    return out;
  }
  if (!game_.hireCrusader(player_.playerIndex, name)) return out;
  const int need = commitment();
  // The charge is read only after the hire, from the box's new hiring. A zero charge undoes the
  // hire too and reports "Not enough CPs!".
  if (need > 0 && hq.CanSpendCP(need)) {
    hq.SpendCP(need);
    out.hired = true;
  } else {
    game_.dismissCrusader(player_.playerIndex, "");
    out.message = "Not enough CPs!";
  }
  return out;
}
