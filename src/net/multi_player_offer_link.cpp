/*
 * Adapts the session object to the players screen's offer interface: player lookups, outgoing
 * offers and the answer callbacks all pass straight through to it, and pump waits briefly before
 * dispatching queued frames.
 */
#include "net/multi_player_offer_link.h"

#include "net/multi_player.h"
#include "platform/forms/application.h"

std::optional<TOfferPeer> TMultiPlayerOfferLink::findPlayer(std::uint32_t id) {
  const DP_PLAYERINFO_TYPE* record = mp_.findPlayer(id);
  if (!record) return std::nullopt;
  return TOfferPeer{record->status, record->playerName, record->candidateName};
}

void TMultiPlayerOfferLink::sendMakeOffer(std::uint32_t id, const TStrings& lines) { mp_.sendMakeOffer(id, lines); }

// Replaces whatever answer callbacks the session held before.
void TMultiPlayerOfferLink::setAnswerHandlers(TAnswerHandler accept, TAnswerHandler reject) {
  mp_.acceptOfferCallback = std::move(accept);
  mp_.rejectOfferCallback = std::move(reject);
}

void TMultiPlayerOfferLink::pump() {
  Application->Delay(10);
  mp_.processMessages();
}
