// What the offers screen does, apart from its window: the deal being put
// together for one target candidate (influence points given at once from
// their sources, one favour given or asked), the offers made this turn at
// two command points each, and taking one back.
//
// Influence points are never made or lost here: what a proposal takes
// from a source goes into the offer made, back to that same source when the
// proposal is given up for a removal or the screen goes, or into the
// candidate's own stock when he discards it on closing.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "screens/campaign/pip_table.h"

class TGameXml;
class TLeader;
class TOffer;
class TParty;
class TPlayer;

class TOffersPresenter {
 public:
  static constexpr int kOfferCost = 2;

  // At most one favour is chosen; the pact is both given and asked.
  enum class TItem { None, Pact, GiveViceLeader, GiveEndorsement, GiveWithdrawal, AskViceLeader, AskEndorsement,
                     AskWithdrawal };

  struct TOfferLine {
    TOffer* offer = nullptr;
    std::string text;
  };

  TOffersPresenter(TGameXml& game, TPlayer& player);
  // A proposal still in progress when the presenter goes hands its PIPs
  // back to their sources.
  ~TOffersPresenter();

  TLeader* target() const { return target_; }
  TParty* targetParty() const;
  int targetPartyIndex() const { return party_; }
  int targetCandidateIndex() const { return candidate_; }
  TLeader* source() const { return source_; }
  int pipsGiven() const { return pipsGiven_; }
  int pipsAsked() const { return pipsAsked_; }
  TItem item() const { return item_; }
  int pipOffset() const { return pipOffset_; }
  bool proposalInProgress() const { return pipsGiven_ > 0 || pipsAsked_ > 0 || item_ != TItem::None; }
  // Offers of this visit to human candidates of a networked game, in the
  // order made; owned by the offering candidate's list.
  const std::vector<TOffer*>& networkOffers() const { return networkOffers_; }

  // Navigation: an arrow is offered only when following it changes the
  // target (it never leads to the current candidate or nowhere); the party
  // arrows pass over parties with nobody else left in them.
  bool canStep(bool party, int direction) const;
  void step(bool party, int direction);
  bool canPagePips(int direction) const;
  void pagePips(int direction);

  std::array<TPipTableRow, 4> pipTable() const;
  void selectSource(int tableRow);
  // "Chance of Accepting:" and the percent for a computer target; both
  // empty for a human one.
  std::pair<std::string, std::string> chanceTexts() const;

  void givePip(bool left);
  void askPip(bool left);
  // The messages the toggle shows, refusal or note; empty for none.
  std::string toggle(TItem item);

  // A message when refused.
  std::string makeOffer();
  std::vector<TOfferLine> offerLines() const;
  // Takes back the offer of a line: its 2 CPs and its PIPs per source.
  void removeOffer(TOffer* offer);
  // Closing with a proposal in progress: its PIPs go to the candidate's
  // own entry, from whichever sources they were taken.
  void discardProposal();

 private:
  TLeader* own() const;
  TLeader* leaderAt(int party, int candidate) const;
  // Where a step from (party, candidate) settles once the current candidate
  // is passed over; false when nobody other than him is reached.
  bool settle(int& party, int& candidate) const;
  // Where an arrow leads; false when it would not change the target.
  bool stepTo(bool party, int direction, int& toParty, int& toCandidate) const;
  void resetProposal();
  void returnGivenPips();
  int stockAtStart(const TLeader* source) const;

  TGameXml& game_;
  TPlayer& player_;
  int party_ = 0;
  int candidate_ = 0;
  TLeader* target_ = nullptr;
  int pipOffset_ = 0;
  TLeader* source_ = nullptr;
  int pipsGiven_ = 0;
  int pipsAsked_ = 0;
  TItem item_ = TItem::None;
  std::vector<std::pair<TLeader*, int>> stock_;
  std::vector<TOffer*> networkOffers_;
};
