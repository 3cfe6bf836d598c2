// Regional percentage bonuses: a candidate (or his running mate) draws a
// share of every rival's voters in the regions he is strong in.
#include "data/candidates/leader.h"
#include "data/candidates/vice_leader.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "engine/game_xml.h"

namespace {

template <typename Person>
void applyBonuses(const Person& source, TLeader* receiving, const std::vector<std::unique_ptr<TPlayer>>& players) {
  for (int b = 0; b < source.GetPercentageBonusCount(); ++b) {
    const auto [region, bonus] = source.GetPercentageBonus(b);
    if (!region) continue;
    for (const auto& other : players) {
      TLeader* rival = other->leader.get();
      if (!rival || rival == receiving) continue;
      // Undecided first, then leaning, then committed.
      for (int c = 2; c >= 0; --c) region->MoveVotes(receiving, rival, c, c, bonus, nullptr, false);
    }
  }
}

}  // namespace

void TGameXml::applyLeaderBonuses(TPlayer* player) {
  if (player && player->leader) applyBonuses(*player->leader, player->leader.get(), players);
}

void TGameXml::applyViceLeaderBonuses(TPlayer* player) {
  if (player && player->leader && player->viceLeader) applyBonuses(*player->viceLeader, player->leader.get(), players);
}
