// Deals between candidates: offers settled on the first day of a turn, the
// computer candidates' answers and offers, what an accepted deal does to
// tickets, voters, delegates, PIPs, pacts, themes and ads, and coalitions.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/elections/convention.h"
#include "data/elections/seats.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/people.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "shared/chance.h"

namespace {

// The number of vote categories. The movers below go over all four, while countVoters reads only
// the first three.
constexpr int kCategories = 4;

// Voters of every category but the alienated.
double countVoters(const TPoliticalUnit& leaf, const TLeader* candidate) {
  // A unit without people has no voters.
  if (!leaf.people) return 0;
  double total = 0;
  for (int c = 0; c < 3; ++c) total += leaf.people->GetVotes(candidate, c, nullptr);
  return total;
}

// TOffer::IsValid without its holdings test: the offers screen takes the
// given PIPs from the offerer when the offer is made, so by now he no longer
// holds them and that test would refuse every honest offer.
bool settleable(const TOffer& offer) {
  if (!offer.fromLeader || !offer.toLeader || offer.fromLeader == offer.toLeader || offer.askedPips < 0) return false;
  const int n = offer.givenPips ? offer.givenPips->Count() : 0;
  for (int i = 0; i < n; ++i)
    if (!offer.givenPips->GetData(i) || offer.givenPips->GetValue(i) < 0) return false;
  return true;
}

// Integer mean of the two levels: 3 and 4 give 3.
int storyProfile(const TLeader& candidate) { return (candidate.establishedLevel + candidate.wellKnownLevel) / 2; }

}  // namespace

void TGameXml::resolveOffers() {
  // Offers are settled only on a turn's first day, after withdrawals have been removed.
  if (!isFirstDayOfTurn()) return;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer* maker = players[i].get();
    std::vector<std::unique_ptr<TOffer>>& offers = maker->leader->relations->offers;
    for (std::size_t k = 0; k < offers.size(); ++k) {
      TOffer* offer = offers[k].get();
      const int previous = offer->state;
      const TPlayer* target = playerOf(offer->toLeader);
      // Only offers to computer candidates are rolled here. A maker out of the race gets 0
      // percent, and a candidate out of the race never accepts.
      if (target && target->control == 1) {
        const int x = maker->outOfRace
                          ? 0
                          : getOfferAcceptanceChance(offer->fromLeader, offer->toLeader, offer->askViceLeader,
                                                     offer->giveViceLeader, offer->askWithdrawal, offer->giveWithdrawal,
                                                     offer->askEndorsement, offer->giveEndorsement, offer->givePact,
                                                     offer->askedPips, offer->GetGivenPipsTotal());
        const bool accepted = chance(x) && !maker->outOfRace && !target->outOfRace;
        offer->state = accepted ? TOffer::kAccepted : TOffer::kRejected;
      }
      // Every offer not accepted by now, open ones included, goes through rejectOffer, which
      // refunds the given PIPs. The state read before the roll is passed to acceptOffer, which
      // ignores it.
      if (offer->state == TOffer::kAccepted)
        acceptOffer(offer, previous);
      else
        rejectOffer(offer);
    }
    // A human's settled offers are shown and freed at the start of his turn.
    // A computer's stay and are settled again next turn, so a refused one
    // may yet be taken. Only a human makes an offer with PIPs in it; one
    // left behind when his player passed to the computer is freed, or its
    // PIPs would change hands again every turn.
    if (maker->control == 1)
      std::erase_if(offers, [](const std::unique_ptr<TOffer>& o) {
        return o->askedPips > 0 || (o->givenPips && o->givenPips->Count() > 0);
      });
  }
}

int TGameXml::getOfferAcceptanceChance(TLeader* from, TLeader* to, bool askedViceLeader, bool offeredViceLeader,
                                       bool askedWithdrawal, bool offeredWithdrawal, bool askedEndorsement,
                                       bool offeredEndorsement, bool offeredPact, int pipsAsked, int pipsOffered) {
  TPlayer* fromPlayer = playerOf(from);
  TPlayer* toPlayer = playerOf(to);
  if (!fromPlayer || !toPlayer) return 0;
  const int rel = to->relations->GetRelationLevel(fromPlayer->playerIndex);
  const int r = getIssueDistancePercent(from, to);
  const int po = pipsOffered;
  const int pa = pipsAsked;
  const bool sameParty = from->party == to->party;
  const int partyEstablished = to->party ? to->party->established : 0;

  // Offers asking for an endorsement or a withdrawal are judged only by the target's willingness
  // and are not clamped. For example, willingness 10, relation 70, distance 5, same party and
  // equal PIPs give 10 - 10 - 5 = -5. The divisions are integer: relation 71 costs 9, not 9.5.
  if (askedEndorsement || askedWithdrawal) {
    double h = getOfferWillingness(toPlayer);
    if (computer_difficulty == 2) h -= 25;
    if (computer_difficulty == 1) h -= 10;
    h += 5 * (po - pa);
    if (askedEndorsement) {
      h -= (90 - rel) / 2;
      h -= r;
      if (!sameParty) h -= 5 * partyEstablished;
    } else {
      h -= (90 - rel) / 4;
    }
    return static_cast<int>(std::trunc(h));
  }

  TPollData* poll = sameParty ? toPlayer->primaryPoll.get() : toPlayer->generalPoll.get();
  const TSeats* seats = poll ? poll->GetRegionSeats(nation.get()) : nullptr;
  // Without seats both ranks are 0, which counts as ranked in the top two below.
  const int rankT = seats ? seats->GetRank(to) : 0;
  const int rankF = seats ? seats->GetRank(from) : 0;
  const int m = seats && seats->GetPercentages() ? std::abs(seats->GetPercentages()->GetMargin(to, 0)) : 0;
  const int o = getTurnsUntilContest(sameParty ? to->party : nullptr);
  // The target is behind when he is not first and the turns until his contest plus 5 are fewer
  // than half his margin: a margin of 30 with 8 turns is 13 against 15, so behind.
  const bool behind = rankT != 1 && o + 5 < m / 2;

  int u = 5 * po - 5 * pa;
  const bool anythingElse = offeredPact || offeredEndorsement || askedEndorsement || offeredWithdrawal ||
                            askedWithdrawal || offeredViceLeader || askedViceLeader;
  // A pure PIP offer giving more than it asks is always taken.
  if (po > pa && !anythingElse) u = 100;
  if (offeredPact) {
    if (rankT <= 2 && !behind)
      u += rel / 4 - 45;
    else
      u -= 10;
  }
  if (offeredEndorsement) {
    u += rel / 4 - 4 * r;
    if (pa == 0) u += 50;
  }
  if (offeredWithdrawal) {
    u += 25;
    if (pa == 0) u += 100;
  }
  if (offeredViceLeader) {
    if (rankF == 1) {
      u += 50 + rel / 4 - r;
      if (!sameParty) u -= 20 * partyEstablished;
    } else {
      u -= 100;
    }
  }
  if (askedViceLeader) {
    if (sameParty) {
      if (rankF == 1)
        u += 75;
      else if (rankF > rankT)
        u += 25;
      else
        u -= 25 * (std::abs(rankF - rankT) - 1);
    } else {
      u -= 25 + 4 * r;
    }
    u += rel / 4;
  }
  // Late overrides: a vice leader slot is worthless to a party's only leader, or when the target
  // already has a running mate. A bare withdrawal offer that asks nothing is always taken.
  if (to->party && to->party->GetLeaderCount() == 1 && offeredViceLeader) u = 0;
  if (toPlayer->viceLeader && askedViceLeader) u = 0;
  if (offeredWithdrawal && !offeredPact && !offeredViceLeader && !askedViceLeader && pa == 0) u = 100;
  return std::clamp(u, -100, 100);
}

void TGameXml::rejectOffer(TOffer* offer) {
  // The given PIPs were taken from the offerer when the offer was made, so each rejection pays
  // them back.
  offer->state = TOffer::kRejected;
  if (offer->givenPips && offer->fromLeader)
    offer->fromLeader->relations->AddPIPs(offer->fromLeader, offer->GetGivenPipsTotal());
}

void TGameXml::cleanUpVoters(TLeader* withdrawing, TParty* partyFilter) {
  // First all of the candidate's support, category by category, is shared out among the remaining
  // candidates (of partyFilter only, when set), without the coefficients. Then whatever is left is
  // moved with no recipient.
  for (int c = 0; c < kCategories; ++c) redistributeSupport(nation.get(), withdrawing, partyFilter, false, c, c, 100);
  for (int c = 0; c < kCategories; ++c) nation->MoveVotes(nullptr, withdrawing, c, c, 100, nullptr, true);
}

// The running mate made of a candidate who stands down waits in his party's
// pool for a nominee.
void TGameXml::withdrawByDeal(TLeader* withdrawing, TParty* partyFilter) {
  // The running mate is added to the pool before the voters are cleaned up.
  if (withdrawing->party) withdrawing->party->AddViceLeader(withdrawing->CreateViceLeader());
  cleanUpVoters(withdrawing, partyFilter);
}

bool TGameXml::acceptOffer(TOffer* offer, int /*previousState*/) {
  TLeader* f = offer ? offer->fromLeader : nullptr;
  TLeader* t = offer ? offer->toLeader : nullptr;
  TPlayer* fp = playerOf(f);
  TPlayer* tp = playerOf(t);
  const int pa = offer ? offer->askedPips : 0;
  // The offer may come from a peer or a saved game: it is carried out only
  // when both candidates play here and each side can pay its share.
  if (!offer || !settleable(*offer) || !fp || !tp || (pa > 0 && t->relations->GetPIPs(t) < pa)) {
    if (offer) rejectOffer(offer);
    return false;
  }
  const int po = offer->GetGivenPipsTotal();
  TParty* filter = f->party == t->party ? t->party : nullptr;
  const int fi = fp->playerIndex;
  const int ti = tp->playerIndex;

  // The asked PIPs move from the target to the offerer, and the given total is credited to the
  // target.
  if (pa > 0 || offer->givenPips) {
    if (pa > 0) f->relations->AddPIPs(t, pa);
    t->relations->AddPIPs(t, -pa);
    t->relations->AddPIPs(f, po);
  }
  // Relations improve by 5 per given PIP, so 3 PIPs give +15.
  changeRelation(5 * po, fi, ti);

  if (offer->givePact) {
    f->relations->AddPact(t);
    t->relations->AddPact(f);
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      // Theme slots aimed at the new partner are pointed at their own player, which
      // checkNegativeTheme never counts as an attack.
      if (fp->theme->GetSlotWho(slot) == ti) fp->theme->SetSlotWho(fi, slot);
      if (tp->theme->GetSlotWho(slot) == fi) tp->theme->SetSlotWho(ti, slot);
    }
    const auto switchOff = [this](TPlayer& owner, int aimedAt) {
      for (int ad = 0; ad < owner.adBox->GetCount(); ++ad) {
        if (owner.adBox->GetTargetPlayer(ad) != aimedAt) continue;
        for (int region = 0; region < getNumRegions(); ++region)
          setAdInRegion(owner.playerIndex, ad, region, 0, owner.adBox->UsesFreeCreditsInRegion(ad, region));
      }
    };
    switchOff(*fp, ti);
    switchOff(*tp, fi);
  }

  // One candidate joins the other's ticket.
  const auto joinTicket = [&](TPlayer& head, TPlayer& mate) {
    // An earlier flag of the same offer may already have taken him out.
    if (mate.outOfRace) return;
    TLeader& h = *head.leader;
    TLeader& m = *mate.leader;
    head.SetViceLeader(m.CreateViceLeader());
    // The mate's voters split 50 percent to the head in each category, and the rest is shared out
    // by cleanUpVoters. His delegates all go to the head.
    for (int c = 0; c < kCategories; ++c) nation->MoveVotes(&h, &m, c, c, 50, nullptr, true);
    cleanUpVoters(&m, filter);
    const std::string headline = m.lastName + " Becomes " + h.lastName + "'s Vice-Presidential Candidate";
    todaysNews->AddStory(head.playerIndex, 0, storyProfile(m), 1, headline, 0);
    messageHumanPlayers(headline);
    mate.outOfRace = true;
    applyViceLeaderBonuses(&head);
    head.viceLeaderChosen = true;
    redistributeDelegates(nation.get(), &m, &h);
  };
  if (offer->giveViceLeader) joinTicket(*fp, *tp);
  if (offer->askViceLeader) {
    // Read before joinTicket marks the offerer out of the race. When a local human joins a
    // computer's ticket, that computer player is flagged, and endPlayerTurn then hands it to the
    // human.
    const bool takeOver = fp->control == 0 && !fp->networkHuman && tp->control == 1 && !fp->outOfRace;
    joinTicket(*tp, *fp);
    if (takeOver) tp->takeOverPending = true;
  }

  const auto endorseAndLeave = [&](TPlayer& leaving, TPlayer& endorsed) {
    if (leaving.outOfRace) return;
    TLeader& w = *leaving.leader;
    TLeader& e = *endorsed.leader;
    if (w.party) w.party->AddViceLeader(w.CreateViceLeader());
    // The endorsed candidate gets 30 percent of each category, and cleanUpVoters shares out the
    // rest.
    for (int c = 0; c < kCategories; ++c) nation->MoveVotes(&e, &w, c, c, 30, nullptr, true);
    cleanUpVoters(&w, filter);
    const std::string headline = w.lastName + " Endorses " + e.lastName + ", Withdraws from Race";
    todaysNews->AddStory(endorsed.playerIndex, 0, storyProfile(w), 1, headline, 0);
    messageHumanPlayers(headline);
    leaving.outOfRace = true;
    redistributeDelegates(nation.get(), &w, &e);
  };
  // The ticket, endorsement and withdrawal flags run in that order. Each checks outOfRace first,
  // so only the first one to remove a candidate acts on him.
  if (offer->giveEndorsement) endorseAndLeave(*fp, *tp);
  if (offer->askEndorsement) endorseAndLeave(*tp, *fp);

  const auto leave = [&](TPlayer& leaving) {
    if (leaving.outOfRace) return;
    TLeader& w = *leaving.leader;
    withdrawByDeal(&w, filter);
    const std::string headline = w.lastName + " Withdraws from Race";
    todaysNews->AddStory(leaving.playerIndex, 0, storyProfile(w), -1, headline, 0);
    messageHumanPlayers(headline);
    leaving.outOfRace = true;
    // Without a named recipient the delegates are redistributed by redistributeDelegates alone.
    redistributeDelegates(nation.get(), &w, nullptr);
  };
  if (offer->giveWithdrawal) leave(*fp);
  if (offer->askWithdrawal) leave(*tp);

  offer->state = TOffer::kAccepted;
  return true;
}

double TGameXml::redistributeSupport(TPoliticalUnit* region, TLeader* withdrawing, TParty* partyFilter,
                                     bool useCoefficient, int categoryA, int categoryB, double percent) {
  if (!region || !withdrawing) return 0;
  // A unit with children only sums what its children move.
  if (!region->children.empty()) {
    double moved = 0;
    for (const auto& child : region->children)
      moved +=
          redistributeSupport(child.get(), withdrawing, partyFilter, useCoefficient, categoryB, categoryA, percent);
    return moved;
  }
  const double v = countVoters(*region, withdrawing);
  if (v <= 0) return 0;
  std::vector<TLeader*> recipients;
  double distanceSum = 0;
  for (const auto& player : players) {
    TLeader* candidate = player->leader.get();
    if (candidate == withdrawing || player->outOfRace) continue;
    if (partyFilter && candidate->party != partyFilter) continue;
    recipients.push_back(candidate);
    distanceSum += withdrawing->GetDistanceTo(candidate);
  }
  if (recipients.empty()) return 0;
  std::vector<double> shares;
  for (TLeader* candidate : recipients)
    shares.push_back(distanceSum > 0 && recipients.size() > 1
                         ? 100 - withdrawing->GetDistanceTo(candidate) * 100 / distanceSum
                         : 100);
  if (recipients.size() > 1) {
    std::vector<double> byVoters(shares.size());
    double sum = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
      // With more than one recipient, the weights are scaled by each one's voters relative to the
      // withdrawing candidate's and then normalized to sum to 1. With 200 voters each against 100,
      // 75 and 25 become 150 and 50, then 0.75 and 0.25.
      byVoters[i] = shares[i] * countVoters(*region, recipients[i]) / v;
      sum += byVoters[i];
    }
    // When none of them has a voter here the voter weighting says nothing:
    // the distance weights alone share the voters out.
    if (sum > 0) {
      shares = byVoters;
    } else {
      sum = 0;
      for (double s : shares) sum += s;
    }
    for (double& s : shares) s = sum > 0 ? s / sum : 0;
  }
  double moved = 0;
  for (std::size_t i = 0; i < recipients.size(); ++i) {
    double amount = shares[i] * percent;
    if (useCoefficient) amount *= partyFilter ? intra_party_coefficient : inter_party_coefficient;
    // The result is the sum of what MoveVotes reports moving.
    moved += region->MoveVotes(recipients[i], withdrawing, categoryA, categoryB, amount, partyFilter, true);
  }
  return moved;
}

double TGameXml::getOfferWillingness(TPlayer* player) {
  TPollData* poll = player ? player->primaryPoll.get() : nullptr;
  const TSeats* seats = poll ? poll->GetRegionSeats(nation.get()) : nullptr;
  TLeader* r1 = seats ? seats->GetRankedCandidate(1) : nullptr;
  TLeader* r2 = seats ? seats->GetRankedCandidate(2) : nullptr;
  // -1000 when there is no poll, fewer than two ranked candidates, or the player is the leader.
  if (!r1 || !r2 || r1 == player->leader.get()) return -1000;
  const int a = poll->GetTotalSeats(r1, nullptr);
  const int b = poll->GetSeats(player->leader.get(), nation.get());
  const double mom = nation->issues->GetWeightedMomentumByLeader(player->leader.get());
  // For example, the leader on 99 seats, the player on 50 and momentum 1 give (100 - 50 - 10) *
  // 0.5 - 5 = 15. A leader without seats caps the result at -50.
  double result = (100 - static_cast<double>(b) / (a + 1) * 100 - 10 * mom) * 0.5 - 5;
  if (a <= 0) result = std::min(result, -50.0);
  return result;
}

void TGameXml::aiConsiderOffers(TPlayer* player) {
  if (!player || !primaries_on || !isFirstDayOfTurn()) return;
  TLeader* own = player->leader.get();
  TParty* party = own->party;
  if (!party || party->GetLeaderCount() <= 1) return;
  // Offers are considered only while the party's convention is more than 7 days away.
  if (!party->convention || DaysBetween(today, party->convention->startDate) <= 7) return;
  TPollData* poll = player->primaryPoll.get();
  const TSeats* seats = poll ? poll->GetRegionSeats(nation.get()) : nullptr;
  TLeader* r1 = seats ? seats->GetRankedCandidate(1) : nullptr;
  TLeader* r2 = seats ? seats->GetRankedCandidate(2) : nullptr;
  if (!r1 || !r2 || r1 == own) return;
  TPlayer* p1 = playerOf(r1);
  TPlayer* p2 = playerOf(r2);
  if (!p1 || !p2) return;
  const bool human1 = p1->control == 0;
  const int majority = seats->GetMajority();
  const int d1 = poll->GetTotalSeats(r1, nullptr);
  // The leader's delegates as a percent of the majority: 450 against 500 gives 90.
  const double share = majority > 0 ? static_cast<double>(d1) / majority * 100 : 0;
  double e = getOfferWillingness(player);
  if (human1) e -= 10;
  if (share >= 100) {
    e += 20;
    if (p1->control == 1) e += 10;
  }
  if (!chance(e)) return;

  const double position = getSpectrumPosition(player->playerIndex);
  const auto close = [&](TPlayer* x) {
    return std::abs(getSpectrumPosition(x->playerIndex) - position) <= 1 &&
           own->relations->GetRelationLevel(x->playerIndex) >= 51 && !x->outOfRace;
  };
  const auto offer = [&](TLeader* to, bool endorsement) {
    // Endorsement and its negation fill two adjacent flags, so each offer asks for exactly one of
    // the two. It is made on a first day, after resolveOffers has run, so it is settled on the
    // next turn's first day.
    own->relations->offers.push_back(std::make_unique<TOffer>(own, to, nullptr, 0, false, false, endorsement,
                                                              !endorsement, false, false, false, false));
    own->relations->offers.back()->state = TOffer::kOpen;
  };
  // The runner-up offers only 2 percent of the time to a human leader or a leader below 95 percent
  // of the majority. Otherwise he always offers.
  if (r2 == own) {
    if (human1) {
      if (chance(2)) offer(r1, false);
    } else if (share < 95) {
      if (chance(2)) offer(r1, close(p1));
    } else {
      offer(r1, close(p1));
    }
    return;
  }
  const int d2 = poll->GetTotalSeats(r2, nullptr);
  // Without delegates for the leader the ratio means nothing; the test
  // never holds then.
  if (d1 > 0 && static_cast<double>(d2) / d1 <= 0.5) {
    offer(r1, close(p1) && p1->control == 1);
    return;
  }
  // The candidate prefers a close computer leader, then a close runner-up, and otherwise makes the
  // leader the other kind of offer.
  if (close(p1) && p1->control == 1)
    offer(r1, true);
  else if (close(p2))
    offer(r2, true);
  else
    offer(r1, false);
}

void TGameXml::aiMakeOffers() {
  for (int i = 0; i < getNumPlayers(); ++i)
    if (players[i]->control == 1 && !players[i]->outOfRace) aiConsiderOffers(players[i].get());
}

void TGameXml::updateCoalitions() {
  for (int p = 0; p < getNumPlayers(); ++p) {
    TPlayer& player = *players[p];
    if (player.outOfRace) continue;
    TRelations& relations = *player.leader->relations;
    for (int i = 0; i < getNumPlayers(); ++i) {
      if (players[i]->outOfRace) continue;
      const int response = relations.GetCoalitionResponse(i);
      if (response == 0) continue;
      // Response 1 improves relations by 10, 2 lowers them by 10 and 3 by 25. resolveCoalition
      // reads the same response, so the reset to 0 must come after it.
      if (response == 1) changeRelation(10, p, i);
      if (response == 2) changeRelation(-10, p, i);
      if (response == 3) changeRelation(-25, p, i);
      resolveCoalition(&player, i);
      relations.SetCoalitionResponse(i, 0);
    }
  }
}

void TGameXml::resolveCoalition(TPlayer* player, int other) {
  TPlayer* partner = getPlayer(other);
  if (!player || !partner) return;
  const TLeader& p = *player->leader;
  const TLeader& i = *partner->leader;
  // A candidate without a party adds an empty abbreviation on his side of the pair.
  const std::string pair =
      (p.party ? p.party->abbreviation : std::string()) + "-" + (i.party ? i.party->abbreviation : std::string());
  std::string headline;
  switch (p.relations->GetCoalitionResponse(other)) {
    case 1:
      headline = pair + " Coalition!";
      break;
    case 2:
      headline = i.lastName + " Refuses " + p.lastName + " Coalition Offer";
      break;
    case 3:
      headline = p.lastName + " Withdraws From " + pair + " Coalition!";
      break;
    default:
      // Any other response gives no story.
      return;
  }
  todaysNews->AddStory(player->playerIndex, 0, 3, 0, headline, 0);
}
