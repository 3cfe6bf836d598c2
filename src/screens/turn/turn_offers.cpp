// Diplomacy settled at the start of a human's turn: coalition offers and
// withdrawals of other parties, the fate of the player's own deals, and the
// deals other candidates offer him. The answers go into the relations and
// offer records that the next turn's simulation acts on.
#include <memory>
#include <vector>

#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/form.h"
#include "screens/turn/turn_cycle.h"
#include "screens/turn/turn_host.h"
#include "shared/messages.h"

namespace {

// Gives an empty string when the player, his leader or the leader's party is missing.
std::string partyName(const TPlayer* player) {
  return player && player->leader && player->leader->party ? player->leader->party->name : "";
}

// Gives null unless both the player and his leader exist; the callers skip or stop on null.
TRelations* relationsOf(const TPlayer* player) {
  return player && player->leader ? player->leader->relations.get() : nullptr;
}

// Reads "<last name>'s <offer text>", using the fallback leader's name when the offer has no
// sender.
std::string offeredBy(const TOffer& offer, const TLeader& fallback) {
  return (offer.fromLeader ? offer.fromLeader->lastName : fallback.lastName) + "'s " + offer.GetText();
}

}  // namespace

// Handles each other player's pending coalition change toward player index: 1 is an offer, -1 a
// withdrawal, anything else is left alone. Each handled change is reset to 0, and a response is
// written into the other player's relations: 0 for an automatic refusal, 1 for accepted, 2 for
// declined and 3 for withdrawn. Partner flags are set on both sides so that the two relations
// agree.
void askCoalitionOffers(TTurnHost& host, int index) {
  TGameXml* game = host.screen().game();
  TPlayer* me = game ? game->getPlayer(index) : nullptr;
  TRelations* mine = relationsOf(me);
  if (!mine) return;
  const int n = game->getNumPlayers();
  for (int b = 0; b < n; ++b) {
    if (b == index) continue;
    TPlayer* other = game->getPlayer(b);
    TRelations* r = relationsOf(other);
    if (!r) continue;
    const std::string party = partyName(other);
    const int change = r->GetCoalitionChange(index);
    if (change == 1) {
      // A player already in a coalition refuses without being asked, and both the change and the
      // response go back to 0.
      if (mine->HasCoalitionPartner(n)) {
        showMessageBox("We must refuse the " + party +
                           " party coalition offer because we are already in a coalition with another party.",
                       host.screen().mainForm());
        r->SetCoalitionChange(index, 0);
        r->SetCoalitionResponse(index, 0);
        continue;
      }
      std::vector<std::string> others;
      // Lists the other parties also offering to this player this turn, leaving out the one being
      // asked about. Example: one such party gives the singular note; two give the plural note
      // with the names joined by ", ".
      for (int c = 0; c < n; ++c)
        if (c != index && c != b)
          if (TRelations* rc = relationsOf(game->getPlayer(c)); rc && rc->GetCoalitionChange(index) == 1)
            others.push_back(partyName(game->getPlayer(c)));
      std::string note;
      if (!others.empty()) {
        std::string names;
        for (const std::string& name : others) names += (names.empty() ? "" : ", ") + name;
        note = others.size() == 1
                   ? " (Note another party is also making a coalition offer to us this turn: " + names + ")"
                   : " (Note other parties are also making coalition offers to us this turn: " + names + ")";
      }
      const bool yes =
          askYesNo("The " + party + " party has offered to enter into a formal coalition with us. Should we accept?" +
                       note,
                   host.screen().mainForm());
      // The change is cleared before the answer is recorded, so the same offer is not put again
      // next turn.
      r->SetCoalitionChange(index, 0);
      if (yes) {
        r->SetCoalitionPartner(index, true);
        mine->SetCoalitionPartner(b, true);
        r->SetCoalitionResponse(index, 1);
      } else {
        r->SetCoalitionResponse(index, 2);
      }
    } else if (change == -1) {
      showMessageBox("The " + party + " party has withdrawn from our formal coalition!", host.screen().mainForm());
      r->SetCoalitionChange(index, 0);
      r->SetCoalitionPartner(index, false);
      mine->SetCoalitionPartner(b, false);
      r->SetCoalitionResponse(index, 3);
    }
  }
}

// Reports each of the player's own deals once, then frees it. Accepted and rejected deals only get
// a message. An unanswered deal also returns its points: each entry of givenPips pairs a leader
// with an amount, and that amount is added back in the sender's relations.
void reportOfferResults(TTurnHost& host, TPlayer* player) {
  TRelations* relations = relationsOf(player);
  if (!relations) return;
  // Taken off the candidate first: each deal goes once it is reported.
  std::vector<std::unique_ptr<TOffer>> offers = std::move(relations->offers);
  // A moved-from vector is left valid but unspecified, so it is cleared to be sure the list is
  // empty.
  relations->offers.clear();
  for (std::unique_ptr<TOffer>& offer : offers) {
    const std::string what = offeredBy(*offer, *player->leader);
    if (offer->state == TOffer::kAccepted) {
      showMessageBox(what + " has been accepted." + (offer->givePact ? " This will last for 20 turns." : ""),
                     host.screen().mainForm());
    } else if (offer->state == TOffer::kRejected) {
      showMessageBox(what + " has been rejected.", host.screen().mainForm());
    } else {
      // Nobody answered: the points the deal held go back where they came from.
      TLeader* from = offer->fromLeader ? offer->fromLeader : player->leader.get();
      if (offer->givenPips)
        for (int i = 0; i < offer->givenPips->Count(); ++i)
          from->relations->AddPIPs(static_cast<TLeader*>(offer->givenPips->GetData(i)),
                                   offer->givenPips->GetValue(i));
      showMessageBox(what + " was not considered.", host.screen().mainForm());
    }
    offer.reset();
  }
}

// Only in games that are not networked: every open deal aimed at this player's leader, in any
// player's list, is put to him and marked accepted or rejected. The deal stays in its list for the
// engine to settle.
void askDealOffers(TTurnHost& host, TPlayer* player) {
  if (host.networkGame() || !player || !player->leader) return;
  TGameXml* game = host.screen().game();
  const TLeader* target = player->leader.get();
  for (int s = 0; s < game->getNumPlayers(); ++s) {
    TRelations* r = relationsOf(game->getPlayer(s));
    if (!r) continue;
    for (size_t k = 0; k < r->offers.size(); ++k) {
      TOffer& offer = *r->offers[k];
      // A computer's answered deals stay in its list to be settled again;
      // asking them again would put the same question every turn.
      if (offer.toLeader != target || offer.state != TOffer::kOpen) continue;
      // The sender is the deal's fromLeader, or else the leader who owns the list.
      const std::string from = offer.fromLeader ? offer.fromLeader->lastName : game->getPlayer(s)->leader->lastName;
      const bool yes = askYesNo(from + " has offered: " + offer.GetText() + (offer.givePact ? " for 20 turns. " : "") +
                                    " Do you wish to Accept?",
                                host.screen().mainForm());
      offer.state = yes ? TOffer::kAccepted : TOffer::kRejected;
    }
  }
}
