/*
 * Keeps one proposal from the current player's candidate to one other candidate and turns it into
 * offers. The constructor picks the first other candidate as target and snapshots the candidate's
 * influence points per source into stock_; givePip then moves points out of those holdings one at
 * a time, and the snapshot is what the give and take checks, makeOffer and returnGivenPips measure
 * against. makeOffer, removeOffer and discardProposal each end with resetProposal, which takes a
 * new snapshot, and the destructor hands back points still held by an unsent proposal.
 */
#include "screens/campaign/offers_screen.h"

#include <algorithm>
#include <memory>

#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "shared/number_list.h"

namespace {

// The candidate's delegates from contests held, against the majority of his
// party's poll; a missing poll locks nothing.
bool nominationLocked(const TLeader& candidate) {
  const TPlayer* p = candidate.player;
  const TPollData* poll = p ? p->primaryPoll.get() : nullptr;
  const TSeats* nation = poll ? poll->GetRegionSeats(nullptr) : nullptr;
  const int majority = nation ? nation->GetMajority() : 0;
  // With no poll or no national seats both sides are zero and the test passes; otherwise, with a
  // majority of 1200, 1200 seats lock the nomination and 1199 do not.
  return (poll ? poll->GetTotalSeats(&candidate, nullptr) : 0) >= majority;
}

// Adds the word after a " + " separator unless the text is still empty; an unset item adds
// nothing.
void appendItem(std::string& text, bool set, const char* word) {
  if (!set) return;
  if (!text.empty()) text += " + ";
  text += word;
}

// A PIP count below 1 adds no PIP part, so an empty result means that side holds nothing;
// offerLines relies on this to drop its For part.
std::string dealText(int pips, bool pact, bool viceLeader, bool endorsement, bool withdrawal) {
  std::string text = pips >= 1 ? std::to_string(pips) + " PIPs" : "";
  appendItem(text, pact, " N/A Pact");
  appendItem(text, viceLeader, " Vice-President");
  appendItem(text, endorsement, " Endorsement");
  appendItem(text, withdrawal, " Withdrawal");
  return text;
}

}  // namespace

// The PIP source starts as the candidate himself. settle from (0, 0) finds the first other
// candidate in list order; if none exists the three target fields are left untouched.
TOffersPresenter::TOffersPresenter(TGameXml& game, TPlayer& player) : game_(game), player_(player) {
  source_ = own();
  int p = 0, c = 0;
  if (settle(p, c)) {
    party_ = p;
    candidate_ = c;
    target_ = leaderAt(p, c);
  }
  resetProposal();
}

// Closing with an unsent proposal gives each source back what was taken from it.
TOffersPresenter::~TOffersPresenter() { returnGivenPips(); }

TLeader* TOffersPresenter::own() const { return player_.leader.get(); }

TParty* TOffersPresenter::targetParty() const { return game_.parties ? game_.parties->GetParty(party_) : nullptr; }

// Null when there is no party list, no such party, or the index is outside the party's candidates.
TLeader* TOffersPresenter::leaderAt(int party, int candidate) const {
  const TParty* p = game_.parties ? game_.parties->GetParty(party) : nullptr;
  return p && candidate >= 0 && candidate < p->GetLeaderCount() ? p->GetLeader(candidate) : nullptr;
}

bool TOffersPresenter::settle(int& party, int& candidate) const {
  // Parties and their candidates in list order, as the arrows and labels
  // show them; the current candidate and empty places are passed over.
  const int parties = game_.parties ? game_.parties->GetCount() : 0;
  // Scans forward from (party, candidate), restarting at candidate 0 in each later party, and
  // writes back the first place holding a leader other than the current candidate; on false the
  // arguments are left unchanged.
  for (int p = party, c = candidate; p < parties; ++p, c = 0)
    for (; c < game_.parties->GetParty(p)->GetLeaderCount(); ++c)
      if (TLeader* l = leaderAt(p, c); l && l != own()) {
        party = p;
        candidate = c;
        return true;
      }
  return false;
}

// Nothing moves while there is no target.
bool TOffersPresenter::stepTo(bool party, int direction, int& toParty, int& toCandidate) const {
  if (!target_ || !game_.parties) return false;
  const int parties = game_.parties->GetCount();
  // A party step lands on the first other candidate of the nearest party in that direction that
  // has one: from party 2 stepping −1, with party 1 holding only the current candidate, it reaches
  // party 0.
  if (party) {
    // A party left without candidates by withdrawals, or with none but the
    // current candidate, is passed over in either direction.
    for (int p = party_ + direction; p >= 0 && p < parties; p += direction)
      for (int c = 0; c < game_.parties->GetParty(p)->GetLeaderCount(); ++c)
        if (TLeader* l = leaderAt(p, c); l && l != own()) {
          toParty = p;
          toCandidate = c;
          return true;
        }
    return false;
  }
  // A candidate step moves one place within the party, then settle moves forward past the current
  // candidate or an empty place, possibly into the next party. In [A, own, B] with target B, step
  // −1 reaches own, settle goes on to B, the target, so the step fails; in [A, own] with target A,
  // step +1 reaches the next party's first other candidate. A step past either end of the party
  // fails.
  int p = party_, c = candidate_ + direction;
  if (c < 0 || c >= game_.parties->GetParty(p)->GetLeaderCount() || !settle(p, c) || leaderAt(p, c) == target_)
    return false;
  toParty = p;
  toCandidate = c;
  return true;
}

// A dry run of stepTo into throwaway outputs.
bool TOffersPresenter::canStep(bool party, int direction) const {
  int p = 0, c = 0;
  return stepTo(party, direction, p, c);
}

void TOffersPresenter::step(bool party, int direction) {
  int p = 0, c = 0;
  if (!stepTo(party, direction, p, c)) return;
  party_ = p;
  candidate_ = c;
  target_ = leaderAt(p, c);
}

// Pages of four: back while the offset is above 0, forward while entries remain past the page;
// with 9 entries, offset 4 can go on (8 < 9) but offset 8 cannot.
bool TOffersPresenter::canPagePips(int direction) const {
  const TNumberList<int>* pips = own()->relations->influencePoints.get();
  return direction < 0 ? pipOffset_ > 0 : pips && pipOffset_ + 4 < pips->Count();
}

void TOffersPresenter::pagePips(int direction) {
  if (canPagePips(direction)) pipOffset_ += direction < 0 ? -4 : 4;
}

std::array<TPipTableRow, 4> TOffersPresenter::pipTable() const {
  return pipTableRows(*own()->relations, pipOffset_);
}

// A row out of range or without a source leaves the current source unchanged.
void TOffersPresenter::selectSource(int tableRow) {
  if (tableRow < 0 || tableRow >= 4) return;
  if (TLeader* s = pipTable()[static_cast<size_t>(tableRow)].source) source_ = s;
}

std::pair<std::string, std::string> TOffersPresenter::chanceTexts() const {
  const TPlayer* targetPlayer = target_ ? target_->player : nullptr;
  // Odds show only for a target whose player has control 1; otherwise both labels get empty text.
  // The chance is floored at −100 before formatting, so −250 shows as "-100%".
  if (!targetPlayer || targetPlayer->control != 1) return {};
  const int chance = game_.getOfferAcceptanceChance(
      own(), target_, item_ == TItem::AskViceLeader, item_ == TItem::GiveViceLeader, item_ == TItem::AskWithdrawal,
      item_ == TItem::GiveWithdrawal, item_ == TItem::AskEndorsement, item_ == TItem::GiveEndorsement,
      item_ == TItem::Pact, pipsAsked_, pipsGiven_);
  return {"Chance of Accepting:", std::to_string(std::max(chance, -100)) + "%"};
}

// The snapshot amount for a source, or −1 when the source was not in the snapshot, so no point can
// be given from it.
int TOffersPresenter::stockAtStart(const TLeader* source) const {
  for (const auto& [leader, amount] : stock_)
    if (leader == source) return amount;
  return -1;
}

void TOffersPresenter::givePip(bool left) {
  if (!source_) return;
  TRelations& relations = *own()->relations;
  const int held = relations.GetPIPs(source_);
  // A left click moves one point from the current source into the proposal while it holds some; a
  // right click returns one only while the source is below its snapshot. Snapshot 5: two lefts
  // leave 3 held and pipsGiven_ 2, then a right gives 4 and 1.
  if (left) {
    if (held > 0 && stockAtStart(source_) >= held) {
      ++pipsGiven_;
      relations.AddPIPs(source_, -1);
    }
  } else if (pipsGiven_ > 0 && held < stockAtStart(source_)) {
    --pipsGiven_;
    relations.AddPIPs(source_, 1);
  }
}

// Asked points have no upper bound here; a right click never takes them below zero.
void TOffersPresenter::askPip(bool left) {
  if (left)
    ++pipsAsked_;
  else if (pipsAsked_ > 0)
    --pipsAsked_;
}

std::string TOffersPresenter::toggle(TItem item) {
  const TLeader& me = *own();
  const std::string name = target_ ? target_->lastName : std::string();
  // True when the candidate's own party holds only him.
  const bool lastInParty = me.party && me.party->GetLeaderCount() == 1;
  // A refusal returns before item_ is touched, so the current choice stays as it was; these checks
  // run on every click on the item.
  switch (item) {
    case TItem::GiveViceLeader:
      if (player_.viceLeader)
        return "This button offers a Vice-Presidential spot. However, you already have a Vice-Presidential candidate!";
      if (!nominationLocked(me))
        return "You must first have your party's nomination locked up before you can offer other players the "
               "Vice-Presidential spot on your ticket.";
      break;
    case TItem::AskViceLeader:
      if (!target_) return "";
      if (target_->player && target_->player->viceLeader)
        return "This button asks for a Vice-Presidential spot. However, " + name +
               " already has a Vice-Presidential candidate!";
      if (lastInParty) return "You are the last candidate in your party!";
      if (!nominationLocked(*target_)) {
        // Any nonzero sex picks the female pronouns.
        const bool she = target_->sex != 0;
        return name + " must first have the party's nomination locked up before " + (she ? "she" : "he") +
               " will consider accepting an offer for you to be the Vice-Presidential spot on " + (she ? "her" : "his") +
               " ticket.";
      }
      break;
    case TItem::GiveEndorsement:
    case TItem::GiveWithdrawal:
      if (lastInParty) return "You are the last candidate in your party!";
      break;
    default:
      break;
  }
  // Only one item at a time: clicking the chosen item clears it, another replaces it. Notes come
  // back only when an item is switched on; clearing returns empty.
  item_ = item_ == item ? TItem::None : item;
  if (item_ != item) return "";
  switch (item) {
    case TItem::GiveEndorsement:
      return "Note: if accepted, you will endorse " + name + ", and be removed from the game.";
    case TItem::GiveWithdrawal:
      return "Note: if accepted, you will withdraw, and be removed from the game.";
    case TItem::AskViceLeader:
      return "Note: if accepted, you will become " + name +
             "'s Vice-Presidential candidate, and will have the option of continuing the game as " + name + ".";
    default:
      return "";
  }
}

// A target, enough CPs for kOfferCost and no earlier offer to this target in the candidate's list
// are all checked before anything is spent.
std::string TOffersPresenter::makeOffer() {
  HQ& hq = *player_.hq;
  if (!target_) return "";
  if (!hq.CanSpendCP(kOfferCost)) return "Not enough CPs available! You need 2 CPs to make an offer.";
  TRelations& relations = *own()->relations;
  for (const auto& offer : relations.offers)
    if (offer->toLeader == target_) return "You can only make one offer per player per turn.";
  // Given points per source are the snapshot minus the current holding, each floored at 0:
  // snapshot 5 and holding 3 give 2 from that source.
  auto given = std::make_unique<TNumberList<int>>();
  if (const TNumberList<int>* pips = relations.influencePoints.get())
    for (int i = 0; i < pips->Count(); ++i) {
      const auto* source = static_cast<const TLeader*>(pips->GetData(i));
      given->Add(std::max(0, stockAtStart(source)) - std::max(0, pips->GetValue(i)), pips->GetData(i));
    }
  const bool pact = item_ == TItem::Pact;
  auto offer = std::make_unique<TOffer>(own(), target_, std::move(given), pipsAsked_, pact,
                                        item_ == TItem::GiveViceLeader, item_ == TItem::GiveEndorsement,
                                        item_ == TItem::GiveWithdrawal, pact, item_ == TItem::AskViceLeader,
                                        item_ == TItem::AskEndorsement, item_ == TItem::AskWithdrawal);
  // The candidate's offers list owns the offer; networkOffers_ keeps a second, non-owning pointer
  // in a networked game when the target has control 0.
  offer->state = TOffer::kOpen;
  hq.SpendCP(kOfferCost);
  if (target_->control == 0 && game_.networked) networkOffers_.push_back(offer.get());
  relations.offers.push_back(std::move(offer));
  // The PIPs now travel with the offer.
  pipsGiven_ = 0;
  // The new snapshot takes the reduced holdings as its base, so returnGivenPips and the destructor
  // no longer hand back points that left with the offer.
  resetProposal();
  return "";
}

// Scans every candidate's offers for those from the current candidate, in party then candidate
// order, and builds one line each as "To: name, given     For: asked     Cost: 2 CPs", dropping
// the For part when nothing is asked.
std::vector<TOffersPresenter::TOfferLine> TOffersPresenter::offerLines() const {
  std::vector<TOfferLine> lines;
  if (!game_.parties) return lines;
  for (int p = 0; p < game_.parties->GetCount(); ++p) {
    const TParty* party = game_.parties->GetParty(p);
    for (int c = 0; c < party->GetLeaderCount(); ++c) {
      const TLeader* holder = party->GetLeader(c);
      if (!holder || !holder->relations) continue;
      for (const auto& offer : holder->relations->offers) {
        if (offer->fromLeader != own()) continue;
        const std::string given = dealText(offer->GetGivenPipsTotal(), offer->givePact, offer->giveViceLeader,
                                           offer->giveEndorsement, offer->giveWithdrawal);
        const std::string asked = dealText(offer->askedPips, offer->askPact, offer->askViceLeader,
                                           offer->askEndorsement, offer->askWithdrawal);
        lines.push_back({offer.get(), "To: " + (offer->toLeader ? offer->toLeader->lastName : std::string()) + ", " +
                                          given + (asked.empty() ? "" : "     For: " + asked) +
                                          "     Cost: 2 CPs"});
      }
    }
  }
  return lines;
}

// Only an offer in the candidate's own list is found.
void TOffersPresenter::removeOffer(TOffer* offer) {
  TRelations& relations = *own()->relations;
  const auto it = std::find_if(relations.offers.begin(), relations.offers.end(),
                               [&](const std::unique_ptr<TOffer>& o) { return o.get() == offer; });
  // An offer the engine has settled has already paid out or handed its PIPs
  // back; taking it back as well would count them twice.
  if (it == relations.offers.end() || offer->state != TOffer::kOpen) return;
  // A proposal in progress gives its PIPs back before the list is rebuilt.
  returnGivenPips();
  // The CP cost comes back and each source with a positive amount in the offer gets its points
  // back; these reads come before the erase, which destroys the offer. networkOffers_ drops the
  // pointer too, and resetProposal then snapshots the refunded holdings.
  player_.hq->RefundCP(kOfferCost);
  if (const TNumberList<int>* items = offer->givenPips.get())
    for (int i = 0; i < items->Count(); ++i)
      if (items->GetValue(i) > 0 && items->GetData(i))
        relations.AddPIPs(static_cast<TLeader*>(items->GetData(i)), items->GetValue(i));
  networkOffers_.erase(std::remove(networkOffers_.begin(), networkOffers_.end(), offer), networkOffers_.end());
  relations.offers.erase(it);
  resetProposal();
}

void TOffersPresenter::discardProposal() {
  // A discarded proposal pays back into the candidate's own stock, whoever
  // the points were taken from.
  if (pipsGiven_ > 0) own()->relations->AddPIPs(own(), pipsGiven_);
  pipsGiven_ = 0;
  resetProposal();
}

void TOffersPresenter::returnGivenPips() {
  // Each source gets back what the proposal took from it, so PIPs keep
  // whose they are.
  TRelations& relations = *own()->relations;
  if (pipsGiven_ > 0)
    for (const auto& [source, amount] : stock_) {
      // Snapshot 5 with 3 now held returns 2; a source at or above its snapshot gets nothing.
      const int taken = amount - std::max(0, relations.GetPIPs(source));
      if (taken > 0) relations.AddPIPs(source, taken);
    }
  pipsGiven_ = 0;
}

// The snapshot holds one (source, amount) pair per influence point entry; with no influence point
// list it stays empty.
void TOffersPresenter::resetProposal() {
  pipsGiven_ = 0;
  pipsAsked_ = 0;
  item_ = TItem::None;
  stock_.clear();
  if (const TNumberList<int>* pips = own()->relations->influencePoints.get())
    for (int i = 0; i < pips->Count(); ++i)
      stock_.emplace_back(static_cast<TLeader*>(pips->GetData(i)), pips->GetValue(i));
}
