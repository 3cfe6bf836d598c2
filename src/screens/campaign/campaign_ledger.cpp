/*
 * Holds the command-point charges and the insight snapshot. The charges are plain arithmetic on
 * the activity or research, and commit and release pass straight to the headquarters.
 * TInsightState copies the player's insight flags when it is built, so restore can write them
 * back.
 */
#include "screens/campaign/campaign_ledger.h"

#include "data/activities/activity.h"
#include "data/activities/policy_speeches_box.h"
#include "data/activities/research.h"
#include "data/ads/ad_box.h"
#include "data/campaign/hq.h"
#include "data/player/player.h"

int activityCharge(const TActivity& activity) { return activity.commandPoints; }

int researchCharge(const Research& research, int daysPerTurn) {
  // A rate of 3 over a 7-day turn charges 21; a research that is not running charges 0.
  return research.IsResearching() ? research.GetRate() * daysPerTurn : 0;
}

int newResearchCharge(int daysPerTurn) { return daysPerTurn; }

bool commitCP(HQ& hq, int n) { return hq.SpendCP(n); }

void releaseCP(HQ& hq, int n) { hq.RefundCP(n); }

namespace {
// The ad in production, or -1; asking the box without one reports an error.
int adMaking(const TPlayer* player) {
  return player && player->adBox && player->adBox->IsMakingAd() ? player->adBox->getNumAdMaking() : -1;
}
}  // namespace

TInsightState::TInsightState(TPlayer* player) : player_(player) {
  if (!player_) return;
  if (player_->policySpeeches) speechInsight_ = player_->policySpeeches->IsInsightInUse();
  if (player_->research)
    for (const auto& b : player_->research->breakthroughs) marks_.push_back({b->inUse, b->usedWhere});
  adMaking_ = adMaking(player_);
  if (adMaking_ >= 0) adUsesInsight_ = player_->adBox->GetUsesInsight(adMaking_);
}

void TInsightState::restore() const {
  if (!player_) return;
  if (player_->policySpeeches) player_->policySpeeches->SetInsightInUse(speechInsight_);
  if (player_->research) {
    auto& found = player_->research->breakthroughs;
    // Only the indices that both lists have are restored.
    for (size_t i = 0; i < found.size() && i < marks_.size(); ++i) {
      found[i]->inUse = marks_[i].inUse;
      found[i]->usedWhere = marks_[i].usedWhere;
    }
  }
  // The ad's flag is written back only if the same ad is still in production.
  if (adMaking_ >= 0 && adMaking_ == adMaking(player_)) player_->adBox->SetUsesInsight(adMaking_, adUsesInsight_);
}
