/*
 * Builds everything the endorsers screen shows from the game and the current player, and carries
 * out that player's offers. The constructor fixes the endorser list: a region's open endorsers, or
 * the ones in effect nationally. It also takes a snapshot of the player's influence-point stock
 * and counts the command points already offered. row() turns the current scroll offsets into
 * display rows, with candidates ranked per endorser by scores(). influence() must select an
 * endorser before offerCP() or offerPIP() do anything, and selectSource() picks which stock
 * offerPIP() draws from.
 */
#include "screens/campaign/endorsers_screen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "screens/kit/goal_texts.h"
#include "shared/chance.h"
#include "shared/messages.h"
#include "shared/number_list.h"

namespace {

// Empty when the index has no player or the player has no leader, so texts that append it just end
// before the name.
std::string lastNameOfPlayer(const TGameXml& game, int playerIndex) {
  const TPlayer* p = game.getPlayer(playerIndex);
  return p && p->leader ? p->leader->lastName : std::string();
}

}  // namespace

TEndorsersPresenter::TEndorsersPresenter(TGameXml& game, TPlayer& player, int selectedRegion)
    : game_(game), player_(player), region_(selectedRegion) {
  // Records the influence points held per source at opening. offerPIP() compares against this, so
  // one visit can neither give more than was held then nor take back more than it gave.
  if (const TNumberList<int>* pips = player_.leader->relations->influencePoints.get())
    for (int i = 0; i < pips->Count(); ++i)
      stockAtOpening_.emplace_back(static_cast<const TLeader*>(pips->GetData(i)), pips->GetValue(i));
  // The default source is whatever the first PIP-table row names. If that is null, offerPIP() does
  // nothing until selectSource() picks a row with a source.
  source_ = pipTable()[0].source;
  // Starts the counter from the total CP already offered, so the kMaxCPPerTurn cap also counts
  // offers made before this screen opened.
  cpThisTurn_ = offers().GetTotalCPOffered();
  TNumberList<int> list;
  // An index at or past the region count, or a region without a description, falls to the national
  // list, and region_ is then set to the region count.
  const TPoliticalUnit* region = region_ < game_.getNumRegions() ? game_.getRegion(region_) : nullptr;
  if (region && region->description) {
    captionName_ = region->description->name;
    caption_ = "Endorsers for " + captionName_;
    box().GetOpenInRegion(region->description->name, &list);
  } else {
    region_ = game_.getNumRegions();
    caption_ = "National Endorsers";
    box().GetEndorsementsInEffect(&list);
  }
  // shown_ holds endorser indices, taken from the list's values in list order; rows page through
  // it three at a time.
  for (int i = 0; i < list.Count(); ++i) shown_.push_back(list.GetValue(i));
}

EndorserOfferBox& TEndorsersPresenter::offers() const { return *player_.endorserOffers; }
TEndorsersBox& TEndorsersPresenter::box() const { return *game_.endorsers; }

// Ranks every player that has both a leader and an offer box by his score with this endorser,
// highest first. Players lacking either are left out, so the list can be shorter than the player
// count.
std::vector<std::pair<int, TLeader*>> TEndorsersPresenter::scores(int endorser) const {
  std::vector<std::pair<int, TLeader*>> list;
  for (int i = 0; i < game_.getNumPlayers(); ++i) {
    TPlayer* p = game_.getPlayer(i);
    if (p && p->leader && p->endorserOffers) list.emplace_back(p->endorserOffers->GetScore(endorser), p->leader.get());
  }
  // Ties keep the player order, so a column stays with its candidate.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  return list;
}

std::string TEndorsersPresenter::bonusLine(int e) const {
  const TEndorsersBox& b = box();
  if (b.EndorsementMade(e)) return "Endorsed " + lastNameOfPlayer(game_, b.GetEndorsedCandidate(e)) + "!";
  std::vector<std::string> parts;
  if (b.GetMonetaryBonus(e) != 0)
    parts.push_back("Financial (" + game_.currency_symbol + " " + thousandsText(b.GetMonetaryBonus(e)) + ")");
  const TPoliticalUnit* region = game_.getRegion(region_);
  const TPoliticalUnitIssues* issues = region ? region->issues.get() : nullptr;
  // The momentum shown is weighted by how much the region cares about the endorser's issue. A
  // general endorser (issue below 0) uses the average importance and is marked as an estimate.
  // With no issue data the weight stays 0 and the momentum part is dropped.
  double weight = 0;
  if (issues && b.GetIssue(e) >= 0) {
    const TIssue* issue = issues->GetIssue(b.GetIssue(e));
    weight = issue ? issue->importance : 0;
  } else if (issues) {
    weight = issues->GetAverageImportance();
  }
  // For example, momentum 2.6 weighted by importance 1.5 gives 3.9, which rounds to 4.
  const int momentum = static_cast<int>(roundTo(b.GetMomentum(e, region_) * weight, 0));
  if (momentum != 0)
    parts.push_back("Momentum (" + signedNumberText(momentum, false, "") + (b.GetIssue(e) < 0 ? " est." : "") + ")");
  // The chance is a percentage: a chance of 40 with 250 foot soldiers gives 100, and the product
  // is truncated toward zero.
  const int soldiers = static_cast<int>(b.GetChance(e, region_) * b.GetFootSoldiers(e, region_) * 0.01);
  if (soldiers != 0) parts.push_back("Footsoldiers (" + thousandsText(soldiers) + ") ");
  // With no parts the line ends at this prefix.
  std::string line = "Endorsement gives ... ";
  for (size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? ", " : "") + parts[i];
  return line;
}

TEndorserRow TEndorsersPresenter::row(int r) const {
  TEndorserRow row;
  const int at = endorserOffset_ + r;
  // Rows off the page or past the end of shown_ come back default, with endorser -1, which marks
  // an empty row.
  if (r < 0 || r >= kRows || at < 0 || at >= static_cast<int>(shown_.size())) return row;
  const int e = shown_[static_cast<size_t>(at)];
  const TEndorsersBox& b = box();
  row.endorser = e;
  row.issue = b.GetIssue(e);
  row.influenceHidden = b.EndorsementMade(e);
  row.detailsHidden = b.GetDescription(e) == "none";

  const std::string& status = b.GetStatus(e);
  row.name = b.GetName(e);
  // A non-open status adds the status and the last name of the candidate it concerns. "endorsed"
  // then gets an exclamation mark, "decided" is tagged 2, "leaning" 1, and any other status 0.
  if (status != "open") {
    const std::string who = lastNameOfPlayer(game_, b.GetStatusCandidate(e));
    row.name = row.name.empty() ? "Endorser: " + status + " " + who : row.name + ": " + status + " " + who;
    if (status == "endorsed")
      row.name += "!";
    else
      row.name += " (" + signedNumberText(status == "decided" ? 2 : status == "leaning" ? 1 : 0, false, "") + ")";
  }
  row.issueLine = game_.getIssueNameOrGeneral(row.issue) + " - " + spectrumName(b.GetFavoredPosition(e));
  // The deadline shows only while the endorser has a date flag and has not yet endorsed.
  if (b.GetEndDateFlag(e) && !b.EndorsementMade(e))
    row.issueLine += " - Endorses by " + longDateText(0, b.GetEndDate(e), true, false);
  row.bonus = bonusLine(e);

  const auto list = scores(e);
  // Column c shows the candidate ranked candidateOffset_ + c. For example, with offset 4 and six
  // ranked candidates, columns 0 and 1 show ranks 4 and 5, and columns 2 and 3 stay unfilled.
  for (int c = 0; c < kColumns; ++c) {
    const int p = candidateOffset_ + c;
    if (p >= static_cast<int>(list.size())) continue;
    TEndorserColumn& col = row.columns[static_cast<size_t>(c)];
    const TLeader* leader = list[static_cast<size_t>(p)].second;
    col.filled = true;
    // The player number is -1 when the leader has no player.
    col.player = leader->player ? leader->player->playerIndex : -1;
    col.name = leader->lastName;
    col.score = list[static_cast<size_t>(p)].first;
    // A general endorser's column shows the player's overall spectrum position, named after the
    // rounded value and followed by the exact value to one decimal. Otherwise it shows the
    // leader's stand on the issue, or stays blank if he has none.
    if (row.issue < 0) {
      const double s = game_.getSpectrumPosition(col.player);
      col.position = spectrumName(static_cast<int>(roundTo(s, 0))) + " (" + formatRealThousands(s, 1) + ")";
    } else if (const TIssue* stand = leader->GetIssuePosition(row.issue)) {
      col.position = spectrumName(stand->position);
    }
  }
  return row;
}

// Builds each visible row to compare its endorser with the selection, so a selected endorser
// scrolled off the page gives -1.
int TEndorsersPresenter::highlightedRow() const {
  for (int r = 0; r < kRows; ++r)
    if (selected_ >= 0 && row(r).endorser == selected_) return r;
  return -1;
}

bool TEndorsersPresenter::playersUpHidden() const { return shown_.empty() || candidateOffset_ == 0; }
// For example, with 6 players, offset 0 shows the down arrow, while offset 4 hides it because 4 +
// 4 >= 6.
bool TEndorsersPresenter::playersDownHidden() const {
  return shown_.empty() || candidateOffset_ + kColumns >= game_.getNumPlayers();
}
bool TEndorsersPresenter::endorsersUpHidden() const {
  // The up arrow needs a nonzero offset and more than two endorsers listed.
  return shown_.empty() || !(endorserOffset_ > 0 && shown_.size() > 2);
}
bool TEndorsersPresenter::endorsersDownHidden() const {
  return shown_.empty() || endorserOffset_ + kRows >= static_cast<int>(shown_.size());
}

// Moves a whole page of four columns, and only when that arrow is shown, so the offset stays a
// non-negative multiple of kColumns.
void TEndorsersPresenter::scrollPlayers(int direction) {
  if ((direction < 0 && !playersUpHidden()) || (direction > 0 && !playersDownHidden()))
    candidateOffset_ += direction < 0 ? -kColumns : kColumns;
}

// Pages by three rows only while the arrow in that direction is shown; the max keeps the offset
// from going negative.
void TEndorsersPresenter::scrollEndorsers(int direction) {
  if ((direction < 0 && !endorsersUpHidden()) || (direction > 0 && !endorsersDownHidden()))
    endorserOffset_ = std::max(0, endorserOffset_ + (direction < 0 ? -kRows : kRows));
}

std::array<TPipTableRow, 4> TEndorsersPresenter::pipTable() const {
  return pipTableRows(*player_.leader->relations, 0);
}

// Sums the PIPs in this player's offer to the selected endorser. The result is 0 when there is no
// selection, no offer or no PIP list.
int TEndorsersPresenter::pipsOffered() const {
  const TEndorser* e = selected_ >= 0 ? box().GetEndorser(selected_) : nullptr;
  const int i = e ? e->FindOffer(player_.leader.get()) : -1;
  if (i < 0 || !e->offers[static_cast<size_t>(i)]->pips) return 0;
  return e->offers[static_cast<size_t>(i)]->pips->Sum();
}

int TEndorsersPresenter::cpsOffered() const { return selected_ >= 0 ? offers().GetCPOffered(selected_) : 0; }

std::string TEndorsersPresenter::offerHeading() const {
  if (selected_ < 0) return "";
  const std::string issue = game_.getIssueNameOrGeneral(box().GetIssue(selected_));
  const std::string& name = box().GetName(selected_);
  return name.empty() ? issue : issue + " - " + name;
}

// An empty row does nothing. An endorser that has already endorsed is refused with a message and
// leaves the selection as it was.
std::string TEndorsersPresenter::influence(int r) {
  const int e = row(r).endorser;
  if (e < 0) return "";
  if (box().EndorsementMade(e)) return "This endorser has already endorsed someone!";
  selected_ = e;
  return "";
}

void TEndorsersPresenter::selectSource(int tableRow) {
  // Rows outside the four, or rows without a source, leave the current source unchanged.
  if (tableRow < 0 || tableRow >= 4) return;
  if (TLeader* s = pipTable()[static_cast<size_t>(tableRow)].source) source_ = s;
}

std::string TEndorsersPresenter::offerCP(bool left) {
  if (selected_ < 0) return "";
  HQ& hq = *player_.hq;
  // Offering spends one HQ CP and counts toward the per-turn cap; either refusal leaves everything
  // unchanged. Taking back refunds one and lowers the count, and only where this endorser holds CP
  // from the player.
  if (left) {
    if (cpThisTurn_ >= kMaxCPPerTurn) return "You have reached the maximum number of CPs you can offer per turn!";
    if (!hq.SpendCP(1)) return "Not enough CPs!";
    ++cpThisTurn_;
    offers().ChangeCPOffered(selected_, 1);
  } else if (cpsOffered() > 0) {
    hq.RefundCP(1);
    --cpThisTurn_;
    offers().ChangeCPOffered(selected_, -1);
  }
  return "";
}

// Returns -1 for a source absent at opening, which makes offerPIP() refuse to give from it, since
// any positive holding exceeds -1.
int TEndorsersPresenter::heldAtOpening(const TLeader* source) const {
  for (const auto& [leader, amount] : stockAtOpening_)
    if (leader == source) return amount;
  return -1;
}

void TEndorsersPresenter::offerPIP(bool left) {
  if (selected_ < 0 || !source_) return;
  TLeader* own = player_.leader.get();
  TRelations& relations = *own->relations;
  TEndorser* e = box().GetEndorser(selected_);
  // The endorser's score change per PIP, applied as each point is given or taken back.
  const int effect = box().GetPPEffectPerOffer(selected_);
  const int held = relations.GetPIPs(source_);
  const int i = e->FindOffer(own);
  TEndorsementOffer* offer = i >= 0 ? e->offers[static_cast<size_t>(i)].get() : nullptr;
  if (left) {
    // Refused when nothing is held, or when more is held than at opening. For example, with 3 held
    // at opening, offering twice leaves 2 held, and taking back is then allowed until the holding
    // returns to 3.
    if (held <= 0 || heldAtOpening(source_) < held) return;
    // The first PIP creates this player's offer to the endorser, with a PIP list keyed by his own
    // leader; later PIPs add to that entry.
    if (!offer) {
      auto pips = std::make_unique<TNumberList<int>>();
      pips->Add(1, own);
      e->offers.push_back(std::make_unique<TEndorsementOffer>(own, e, std::move(pips), cpThisTurn_));
    } else {
      if (!offer->pips) offer->pips = std::make_unique<TNumberList<int>>();
      const int k = offer->pips->IndexOfData(own);
      if (k < 0)
        offer->pips->Add(1, own);
      else
        offer->pips->SetValue(k, offer->pips->GetValue(k) + 1);
    }
    relations.AddPIPs(source_, -1);
    offers().ChangeScoreForOffer(selected_, 1, effect);
    return;
  }
  // Only PIPs this visit took from the source come back to it.
  const int k = offer && offer->pips ? offer->pips->IndexOfData(own) : -1;
  if (k < 0 || offer->pips->GetValue(k) <= 0 || held >= heldAtOpening(source_)) return;
  offer->pips->SetValue(k, offer->pips->GetValue(k) - 1);
  relations.AddPIPs(source_, 1);
  offers().ChangeScoreForOffer(selected_, 1, -effect);
}
