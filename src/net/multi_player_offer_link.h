// The players screen's side of network offers (TOfferLink) over the game's
// session object.
#pragma once

#include "screens/information/offer_link.h"

class TMultiPlayer;

class TMultiPlayerOfferLink : public TOfferLink {
 public:
  explicit TMultiPlayerOfferLink(TMultiPlayer& multiPlayer) : mp_(multiPlayer) {}

  std::optional<TOfferPeer> findPlayer(std::uint32_t id) override;
  void sendMakeOffer(std::uint32_t id, const TStrings& lines) override;
  void setAnswerHandlers(TAnswerHandler accept, TAnswerHandler reject) override;
  // Lets the application run for a moment (a wait must not spin the
  // processor), then dispatches the frames that wait.
  void pump() override;

 private:
  TMultiPlayer& mp_;
};
