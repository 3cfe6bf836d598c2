// Endorsers at play: new endorsers announced, the score each candidate
// builds with each open endorser once a turn, the daily decision (endorse,
// take a stance, or let tied computer candidates bid) and what an
// endorsement brings.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/regions/region_info.h"
#include "data/world/issue.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

namespace {

// Runs the endorsers' side of the campaign: announcing endorsers the day before they open,
// building each candidate's score with each open endorser, deciding each day whether an endorser
// endorses, and applying an endorsement. processEndorsements first calls updateEndorserStances,
// which adds to scores only on turn days; CP offered counts once there, weighted by established
// level, and is then cleared. A score of 100 wins unless the top is tied, in which case players
// whose control is 1 may bid CP through breakEndorserTie toward the next turn's scores. An
// endorser's end date forces a decision on the day before it.
constexpr int kCommittedAndLeaning = 4;
// Once a region's foot soldiers, recruits included, reach this count, an endorser adds none there.
constexpr int kMaxFootSoldiersFromEndorser = 5;

bool startedBy(const TEndorser& endorser, TDateTime today) {
  // A start date of 0 counts as started from the outset.
  return endorser.startDate == 0 || WholeDay(endorser.startDate) <= WholeDay(today);
}

// Region names in a fixed, locale-free order: case-insensitive ASCII.
bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}

}  // namespace

void TGameXml::addNewEndorsers() {
  newEndorsersAvailable = false;
  bool national = false;
  std::vector<std::string> names;
  for (int e = 0; e < endorsers->GetCount(); ++e) {
    const TEndorser& endorser = *endorsers->GetEndorser(e);
    // Only endorsers opening tomorrow are announced, and one with start date 0 never is.
    if (endorser.startDate == 0 || WholeDay(endorser.startDate) - 1 != WholeDay(today)) continue;
    newEndorsersAvailable = true;
    if (endorser.AffectsAllRegions()) {
      national = true;
      continue;
    }
    const TStringList& regionNames = endorser.GetRegionNames();
    for (int i = 0; i < regionNames.Count(); ++i)
      if (std::find(names.begin(), names.end(), regionNames[i]) == names.end()) names.push_back(regionNames[i]);
  }
  if (!newEndorsersAvailable) return;
  // Duplicates are dropped by exact match, so names differing only in case both stay, and the
  // stable sort keeps their first-seen order.
  std::stable_sort(names.begin(), names.end(), lessNoCase);
  std::string text = "New endorsers available";
  if (national) text += " nationally";
  if (!names.empty()) {
    if (national) text += " and";
    text += " in ";
    // E.g. a national endorser plus regions B and A gives "New endorsers available nationally and
    // in A, B."
    for (std::size_t i = 0; i < names.size(); ++i) text += (i > 0 ? ", " : "") + names[i];
  }
  addPlayerMessage(-1, text + ".", false);
  addPlayerMessage(-1, "", false);
}

// The player index is ignored: availability depends only on the endorser having started.
bool TGameXml::isEndorserAvailableTo(int endorser, int /*playerIndex*/) const {
  const TEndorser* e = endorsers ? endorsers->GetEndorser(endorser) : nullptr;
  return e && startedBy(*e, today);
}

int TGameXml::getEndorserAffinity(int playerIndex, TEndorsersBox* box, int endorser) {
  const TPlayer* player = getPlayer(playerIndex);
  if (!player || !box || !box->GetEndorser(endorser)) return 0;
  const TLeader& candidate = *player->leader;
  // The newest public poll; before the first one there is no share yet.
  const double pct =
      pollHistory.empty() ? 0 : pollHistory.back()->GetPercent(&candidate, nation.get(), kCommittedAndLeaning, -1);
  // Standing is capped at 4: a 25% share with established level 3 gives 2.5 + 1.5 = 4.
  const int c = std::min(4, static_cast<int>(std::trunc(roundTo(pct * 0.1 + candidate.establishedLevel * 0.5, 0))));
  const int slot = box->GetIssue(endorser);
  const TIssue* stand = slot >= 0 ? candidate.GetIssuePosition(slot) : nullptr;
  // With no issue slot, or no stand on it, the candidate's spectrum position is used instead.
  const double pos = stand ? stand->position : getSpectrumPosition(playerIndex);
  // Each half point of distance from the favoured position costs 1, truncated: standing 4 and
  // distance 1.3 give 4 - 2 + 4 = 6. The result can be negative; updateEndorserStances floors what
  // it adds at 0.
  return c - std::abs(static_cast<int>(std::trunc((pos - box->GetFavoredPosition(endorser)) * 2))) + 4;
}

void TGameXml::updateEndorserStances() {
  // An absolute day number, not days since the start: once in every turn
  // window, though not always on the turn's first day.
  if (daysPerTurn <= 0 || WholeDay(today) % daysPerTurn != 0) return;
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    const TLeader& candidate = *player.leader;
    EndorserOfferBox& box = *player.endorserOffers;
    for (int e = 0; e < endorsers->GetCount(); ++e) {
      const TEndorser& endorser = *endorsers->GetEndorser(e);
      if (endorser.EndorsementMade() || !startedBy(endorser, today)) continue;
      // The candidate an endorser is decided on or leaning to gains 2 or 1 each turn day.
      if (endorser.GetStatusCandidate() == i) {
        if (endorser.GetStatus() == "decided")
          box.AddScore(e, 2);
        else if (endorser.GetStatus() == "leaning")
          box.AddScore(e, 1);
      }
      // E.g. 3 CP offered at established level 2 adds 6; clearing the offer keeps it from counting
      // again.
      box.AddScore(e, candidate.establishedLevel * box.GetCPOffered(e));
      box.SetCPOffered(e, 0);
      if (isEndorserAvailableTo(e, i)) {
        const int a = getEndorserAffinity(i, endorsers.get(), e);
        const double m = nation->issues->GetWeightedMomentumByLeader(&candidate);
        // E.g. affinity 4 and momentum 0.7 add trunc(5.7) = 5.
        box.AddScore(e, std::max(0, static_cast<int>(std::trunc(a + 1 + m))));
      }
    }
  }
}

void TGameXml::processEndorsements() {
  updateEndorserStances();
  bool endorsedToday = false;
  for (int e = 0; e < endorsers->GetCount(); ++e) {
    if (endorsers->EndorsementMade(e)) continue;
    TNumberList<int> scores;
    int atHundred = 0;
    for (const auto& player : players) {
      if (player->outOfRace) continue;
      const int score = player->endorserOffers->GetScore(e);
      scores.Add(score, player.get());
      if (score >= 100) ++atHundred;
    }
    scores.SetSorted(1);
    // On the day before the end date an endorsement is made even with a tie or with nobody at 100.
    const bool deadline = endorsers->GetEndDateFlag(e) && WholeDay(endorsers->GetEndDate(e)) == WholeDay(today) + 1;
    // Relies on the sorted list holding the top score first.
    const bool tiedAtHundred = atHundred >= 2 && scores.GetValue(0) == scores.GetValue(1);
    if ((atHundred >= 1 && !tiedAtHundred) || deadline) {
      if (auto* winner = static_cast<TPlayer*>(scores.GetData(0))) {
        // Only the first endorsement of the day is told to open with a blank message line.
        endorse(e, winner, !endorsedToday);
        endorsedToday = true;
      }
      continue;
    }
    // The stance looks at every candidate, out of the race or not.
    int highest = -1;
    int best = -1;
    int sharing = 0;
    for (int i = 0; i < getNumPlayers(); ++i) {
      const int score = players[i]->endorserOffers->GetScore(e);
      if (best < 0 || score > highest) {
        highest = score;
        best = i;
        sharing = 1;
      } else if (score == highest) {
        ++sharing;
      }
    }
    int second = -1;
    if (sharing >= 2) {
      // A shared lead counts as no lead, and the status falls to open.
      second = highest;
    } else {
      for (int i = 0; i < getNumPlayers(); ++i)
        if (i != best) second = std::max(second, players[i]->endorserOffers->GetScore(e));
    }
    const bool tie = sharing >= 2;
    // E.g. 60 against 10 is decided, 95 against 65 is decided through the 90 rule, and 70 against
    // 40 is leaning. With one player second stays -1, so 49 already decides.
    if (best >= 0 && !tie && highest >= second + 50)
      endorsers->SetStatus(e, "decided", best);
    else if (best >= 0 && !tie && highest >= second + 25)
      endorsers->SetStatus(e, highest >= 90 ? "decided" : "leaning", best);
    else
      endorsers->SetStatus(e, "open", -1);
    if (atHundred >= 1 && tiedAtHundred) breakEndorserTie(e, scores);
  }
  if (endorsedToday)
    for (int i = 0; i < getNumPlayers(); ++i) addPlayerMessage(i, "", true);
}

void TGameXml::endorse(int e, TPlayer* winner, bool firstToday) {
  TEndorser& endorser = *endorsers->GetEndorser(e);
  TLeader& w = *winner->leader;
  const int wi = winner->playerIndex;
  w.AddFunds(endorser.GetMonetaryBonus());

  int momentumSum = 0;
  int soldierSum = 0;
  for (int k = 0; k < getNumRegions(); ++k) {
    momentumSum += endorser.GetMomentum(k);
    soldierSum += endorser.GetFootSoldiers(k);
  }
  if (momentumSum != 0)
    for (int k = 0; k < getNumRegions(); ++k) {
      const int m = endorser.GetMomentum(k);
      if (m == 0) continue;
      // Without an endorser issue each region draws its own random slot, so regions can gain
      // momentum on different issues.
      const int slot = endorser.GetIssue() >= 0 ? endorser.GetIssue() : Random(TPoliticalUnitIssues::kSlots);
      if (TIssue* issue = regions[k]->issues->GetIssue(slot)) issue->SetMomentum(wi, issue->GetMomentum(wi) + m);
    }
  if (soldierSum != 0)
    for (int l = 0; l < getNumRegions(); ++l) {
      const int n = endorser.GetFootSoldiers(l);
      const RegionInfo* info = winner->GetRegionInfo(l);
      FootSoldiersBox* box = info ? info->GetFootSoldiersBox() : nullptr;
      for (int k = 0; k < n; ++k) {
        // chance(30) is rolled on every attempt, but only a player whose control is 1 can gain a
        // fundraiser.
        const bool fundraiser = chance(30) && winner->control == 1;
        // Each attempt succeeds at the region's endorser chance, and only while the box holds
        // fewer than five.
        if (box && box->GetCountWithRecruit() < kMaxFootSoldiersFromEndorser && chance(endorser.GetChance(l)))
          box->AddFootSoldier(fundraiser);
      }
    }

  endorsers->SetStatus(e, "endorsed", wi);
  // With no endorser issue the message says General, while the story is filed under a random
  // weighted national issue.
  const std::string issueName = endorser.GetIssue() < 0 ? "General" : getIssueNameOrRandom(endorser.GetIssue());
  const std::string& name = endorser.GetName();
  const std::string text = w.lastName + " was endorsed (" + issueName + (name.empty() ? "" : " - " + name) + ")!";
  for (int i = 0; i < getNumPlayers(); ++i) {
    if (firstToday) addPlayerMessage(i, "", true);
    addPlayerMessage(i, text, true);
  }
  const int slot = endorser.GetIssue() >= 0 ? endorser.GetIssue() : nation->issues->GetRandomWeightedIssue();
  const std::string headline =
      name.empty() ? w.lastName + " Endorsed On " + issueName + " Issue" : w.lastName + " Endorsed By " + name + "!";
  todaysNews->AddStory(wi, slot, 2, 0, headline, 0);

  // The losing bidders get their PIPs back; the winner's are spent.
  for (const auto& offer : endorser.offers) {
    // Offers with no candidate or no PIP list, and the winner's own, are skipped.
    if (!offer->candidate || offer->candidate == &w || !offer->pips) continue;
    for (int k = 0; k < offer->pips->Count(); ++k)
      offer->candidate->relations->AddPIPs(static_cast<TLeader*>(offer->pips->GetData(k)), offer->pips->GetValue(k));
  }
}

void TGameXml::breakEndorserTie(int endorser, TNumberList<int>& scores) {
  // Bidding happens only when the sorted list's top two scores are equal.
  if (scores.Count() < 2 || scores.GetValue(0) != scores.GetValue(1)) return;
  const int top = scores.GetValue(0);
  // Walks only the entries sharing the top score, so the list must be sorted top first.
  for (int i = 0; i < scores.Count() && scores.GetValue(i) == top; ++i) {
    auto* player = static_cast<TPlayer*>(scores.GetData(i));
    if (!player || player->control != 1) continue;
    // A draw of 0 bids nothing; other bids go ahead only if the HQ can spend them, and join the CP
    // offered that the next turn day scores.
    const int n = Random(6);
    if (n > 0 && player->hq->CanSpendCP(n)) {
      player->hq->SpendCP(n);
      player->endorserOffers->SetCPOffered(endorser, player->endorserOffers->GetCPOffered(endorser) + n);
    }
  }
}
