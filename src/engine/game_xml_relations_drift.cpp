// The daily drift of relations between candidates: themes aimed at a rival
// sour them, time slowly mends them. Levels are kept raw (read clamped).
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "data/activities/theme.h"
#include "engine/game_xml.h"
#include "shared/chance.h"

void TGameXml::changeRelation(int amount, int a, int b) {
  TPlayer* pa = getPlayer(a);
  TPlayer* pb = getPlayer(b);
  if (!pa || !pb) return;
  pa->leader->relations->ChangeRelationLevel(b, amount);
  pb->leader->relations->ChangeRelationLevel(a, amount);
}

void TGameXml::themeAttacksSourRelations() {
  for (int i = 0; i < getNumPlayers(); ++i) {
    const TPlayer& player = *players[i];
    if (player.outOfRace) continue;
    for (int slot = 0; slot < Theme::kSlots; ++slot) {
      const int who = player.theme->GetSlotWho(slot);
      if (!player.theme->IsSlotUsed(slot) || who == i || !isValidPlayerIndex(who)) continue;
      if (chance(33)) changeRelation(-1, i, who);
    }
  }
}

void TGameXml::driftRelations() {
  for (int i = 0; i < getNumPlayers(); ++i)
    for (int j = i + 1; j < getNumPlayers(); ++j)
      if (!players[i]->outOfRace && !players[j]->outOfRace && chance(33)) changeRelation(1, i, j);
}
