// The campaign screens on the mini game: player 0 (a human) plays his turn
// with 20 command points of which none are spent yet.
#pragma once

#include <string>

#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "info_screen_fixture.h"
#include "platform/rtl/random.h"

class CampaignScreen : public InfoScreen {
 protected:
  using InfoScreen::InfoScreen;
  TPlayer& Start(bool primaries = true, int cp = 20) {
    view = BuildView(primaries);
    for (int i = 0; i < game->getNumPlayers(); ++i) {
      game->getPlayer(i)->control = i == 0 ? 0 : 1;
      game->getPlayer(i)->leader->control = i == 0 ? 0 : 1;
    }
    game->beginGame();
    player = game->getPlayer(0);
    game->currentPlayer = player;
    player->hq->cpTotal = cp;
    player->hq->cpSpent = 0;
    return *player;
  }
  TLeader& Leader(int i) const { return *game->getPlayer(i)->leader; }
  int OwnPips() const { return player->leader->relations->GetPIPs(player->leader.get()); }
  int AllPips() const { return player->leader->relations->GetPIPs(); }
  // The engine's count of the turn's points agrees with what the screens
  // spent and refunded.
  void ExpectLedgerHolds() {
    const int spent = player->hq->cpSpent;
    game->countHqUsage();
    EXPECT_EQ(player->hq->cpSpent, spent);
    player->hq->cpSpent = spent;
  }

  TMainScreenView view;
  TPlayer* player = nullptr;
  TScopedRandom seeded{std::make_unique<TSeededRandom>(7)};
};
