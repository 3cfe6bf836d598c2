// The day's news that the state of the campaign makes by itself: the
// economy, campaigns that attack too much, campaigns out of money, who leads
// the weekly poll; and the ranking of today's box.
#include <string>
#include <utility>
#include <vector>

#include "data/activities/theme.h"
#include "data/ads/ad_box.h"
#include "data/campaign/spies_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/news_polls/news_box.h"
#include "data/news_polls/news_story.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/percentages.h"
#include "data/regions/political_unit.h"
#include "data/regions/vote_categories.h"
#include "data/world/economy.h"
#include "data/world/issue.h"
#include "engine/game_xml.h"
#include "platform/rtl/random.h"
#include "shared/chance.h"

namespace {

// These slot numbers are passed as the second argument of AddStory: economy stories use the
// experience slot, the others the general slot.
constexpr int kExperienceSlot = 2;
constexpr int kGeneralSlot = 0;

}  // namespace

// The argument is ignored. Without an economy the value is taken as 3. A value outside the
// economy's range gives an empty string. Language 1 selects the German names, and the name is
// indexed by the value minus kMinValue.
std::string TGameXml::getEconomyText(int) const {
  static const char* const english[] = {"Very Weak", "Weak", "Mediocre", "Strong", "Very Strong"};
  static const char* const german[] = {"Sehr schwach", "Schwach", "Mittelmäßig", "Stark", "Sehr stark"};
  const int value = economy ? economy->value : 3;
  if (value < TEconomy::kMinValue || value > TEconomy::kMaxValue) return std::string();
  return (language == 1 ? german : english)[value - TEconomy::kMinValue];
}

void TGameXml::updateEconomy() {
  if (!economy) return;
  const int before = economy->value;
  economy->Advance();
  // No story and no message unless Advance actually changed the value.
  if (economy->value == before) return;
  const bool fallen = economy->value < before;

  TParty* party = nullptr;
  // The first incumbent party found is used. Without one, no story is made, but the message below
  // still goes out.
  for (int i = 0; parties && i < parties->GetCount() && !party; ++i)
    if (parties->GetParty(i)->incumbent) party = parties->GetParty(i);
  if (party) {
    TLeader* credited = nullptr;
    if (primaries_on) {
      const TPollData* poll = party->GetLatestPoll();
      const TPercentages* shares = poll ? poll->GetRegionPercentages(nation.get()) : nullptr;
      if (shares) {
        std::vector<TLeader*> close;
        shares->GetCloseCandidates(close, false, -1);
        // During primaries, one of the close candidates in the party's latest national poll is
        // credited at random, or the top-ranked one when none is close. Without primaries, the
        // party's first leader is credited.
        credited = close.empty() ? shares->GetRankedCandidate(1) : close[Random(static_cast<int>(close.size()))];
      }
    } else {
      credited = party->GetLeader(0);
    }
    std::string headline = party->name;
    // A fall to a value of 1 or less adds the gloomy phrase, and a rise above 3 adds the booming
    // one.
    if (fallen)
      headline += economy->value <= 1 ? " Bad For Economy! Economy Looks Gloomy" : " Bad For Economy!";
    else
      headline += economy->value > 3 ? " Good For Economy! Economy Booming!" : " Good For Economy!";
    const int who = credited ? getPlayerNumber(credited) : -1;
    // A credited candidate without a player, or one out of the race, gives a story that names
    // nobody and changes no momentum.
    if (who < 0 || isOutOfRace(credited)) {
      todaysNews->AddStory(TNewsStory::kNobody, kExperienceSlot, 3, -1, headline, TNewsStory::kOneDay);
    } else {
      todaysNews->AddStory(who, kExperienceSlot, 3, 1, headline, TNewsStory::kOneDay);
      // On his own "experience" record, by player number (a record that
      // keeps no entry for him is left alone). Kept within -2 .. 2 like
      // every other change of momentum; left unbounded, a long slide of the
      // economy would pile it up.
      if (TIssue* experience = credited->FindIssuePosition("experience"); experience && who < experience->GetMomentumCount())
        experience->SetMomentum(who, clampSum(experience->GetMomentum(who), fallen ? -1 : 1, -2, 2));
    }
  }
  // This message goes out on every change of the economy.
  addPlayerMessage(-1, "Economic indicators change!", false);
}

void TGameXml::checkNegativeTheme() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    const TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    int attacks = 0;
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      // A used slot counts as an attack when it names another valid player. A slot aimed at its
      // own player is never counted, which is how pacts retarget slots.
      const int who = player.theme->GetSlotWho(slot);
      if (player.theme->IsSlotUsed(slot) && who != i && isValidPlayerIndex(who)) ++attacks;
    }
    // 2 percent per attacking slot, drawn even when there are none. Candidates with an established
    // level below 3 must also pass 20 percent per level. For example, three attacks at level 1
    // give 6 percent times 20 percent, or 1.2 percent.
    if (!chance(2 * attacks)) continue;
    const int established = player.leader->establishedLevel;
    if (established < 3 && !chance(established * 20)) continue;
    addPlayerMessage(i, "We received a negative news article because our theme is attacking other candidates.", true);
    // Stories about candidates established above 3 get weight 3, the others 2.
    todaysNews->AddStory(i, kGeneralSlot, established > 3 ? 3 : 2, -1,
                         player.leader->lastName + " Campaign Too Negative?", TNewsStory::kOrdinary);
  }
}

void TGameXml::checkOutOfMoney() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    TPlayer& player = *players[i];
    TLeader& leader = *player.leader;
    if (player.outOfRace || leader.funds >= 0) continue;
    // Announced once per player, by the flag. It needs starting funds above money_coefficient
    // times 10000, and either a human candidate or more than 2 days left. A computer candidate
    // broke in the last two days is not announced.
    if (!player.outOfMoneyAnnounced && leader.startingFunds > money_coefficient * 10000 &&
        (player.control == 0 || getDaysToElection() > 2)) {
      player.outOfMoneyAnnounced = 1;
      addPlayerMessage(i, "Our campaign is out of money!", true);
      todaysNews->AddStory(i, kGeneralSlot, 3, -1, leader.lastName + "'s Campaign Out Of Funds!",
                           TNewsStory::kOrdinary);
    }
    // Every day that funds stay negative, the ad in production is removed, all ads are halted,
    // private polls are cancelled, spin on today's stories is zeroed and every spy is removed.
    AdBox& ads = *player.adBox;
    if (ads.IsMakingAd()) ads.RemoveAd(ads.getNumAdMaking());
    for (int ad = 0; ad < ads.GetCount(); ++ad) ads.SetHalted(ad, 1);
    player.privatePollsOrdered = 0;
    for (int s = 0; s < todaysNews->GetCount(); ++s) player.SetSpinPoints(todaysNews->GetStory(s), 0);
    while (player.spies->GetCount() > 0) player.spies->RemoveSpy(0);
  }
}

void TGameXml::reportPollLeads() {
  // Needs the previous poll to compare with.
  if (pollHistory.size() < 2) return;
  const TPollData& previous = *pollHistory[pollHistory.size() - 2];
  const TPollData& current = *pollHistory.back();
  const TPoliticalUnit* country = nation.get();
  TLeader* formerLeader = previous.GetFrontRunner(country);
  TLeader* front = current.GetFrontRunner(country);
  if (!front) return;
  TLeader* rival = current.GetTopRival(country, front);
  double a = current.GetPercent(front, country, VoteCategory::kTotal, -1);
  double b = rival ? current.GetPercent(rival, country, VoteCategory::kTotal, -1) : 0;
  // Against a rival of another party, party shares replace candidate shares and the pair is
  // reordered so front belongs to the leading party.
  if (rival && rival->party != front->party) {
    a = current.GetPartyPercent(front->party, country, VoteCategory::kTotal, -1);
    b = current.GetPartyPercent(rival->party, country, VoteCategory::kTotal, -1);
    if (b > a) {
      std::swap(front, rival);
      std::swap(a, b);
    }
    // The former leader is whichever of the two has the party that ranked first in the previous
    // poll. When that was neither of their parties it is rival, so a lead of 2 or more reads as a
    // lead change.
    formerLeader = previous.GetRankedParty(1, country) == front->party ? front : rival;
  }
  // For example, shares of 41 and 30 give d = 11, which is "Comfortably Ahead". 50 and 49 give
  // "Even", unless the lead changed hands.
  const double d = a - b;
  std::string headline;
  int spin = 0;
  // With nobody else in the race the headlines that name a rival are not
  // given: a lead change or a commanding lead still are.
  if (formerLeader != front && d >= 2) {
    headline = front->lastName + " Takes Lead in Polls!";
    spin = 1;
  } else if (!rival) {
    if (d > 16) headline = front->lastName + " Has Commanding Leads In Polls";
  } else if (d <= 2) {
    headline = front->lastName + " And " + rival->lastName + " Even In Polls";
  } else if (d > 16) {
    headline = front->lastName + " Has Commanding Leads In Polls";
  } else if (d > 8) {
    headline = front->lastName + " Comfortably Ahead Of " + rival->lastName + " In Polls";
  } else {
    headline = front->lastName + " Ahead Of " + rival->lastName + " In Polls";
  }
  if (headline.empty()) return;
  // Only a lead change carries a spin of 1.
  todaysNews->AddStory(getPlayerNumber(front), kGeneralSlot, 3, spin, headline, TNewsStory::kOrdinary);
}

void TGameXml::updateNewsBox() {
  todaysNews->RankStories(this);
  // Stories are ranked first and then all marked as no longer new.
  for (int s = 0; s < todaysNews->GetCount(); ++s) todaysNews->SetNew(s, 0);
}
