// Relations between candidates: changed both ways, soured by themes aimed
// at a rival, mended a little each day.
#include <gtest/gtest.h>

#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "data/activities/theme.h"
#include "mini_game.h"

using RelationsDrift = MiniGame;

namespace {

constexpr int kHit = 0;      // a draw that makes chance(33) succeed
constexpr int kMiss = 9999;  // and one that makes it fail

int raw(TGameXml& game, int a, int b) { return game.getPlayer(a)->leader->relations->relationLevel[b]; }

void setAll(TGameXml& game, int level) {
  for (int a = 0; a < game.getNumPlayers(); ++a)
    for (int b = 0; b < game.getNumPlayers(); ++b) game.getPlayer(a)->leader->relations->SetRelationLevel(b, level);
}

}  // namespace

TEST_F(RelationsDrift, ChangedAndSetBothWaysWithoutAClamp) {
  TGameXml& game = Build();
  setAll(game, 99);
  game.changeRelation(5, 0, 2);
  EXPECT_EQ(raw(game, 0, 2), 104);
  EXPECT_EQ(raw(game, 2, 0), 104);
  EXPECT_EQ(game.getPlayer(0)->leader->relations->GetRelationLevel(2), 100);
  EXPECT_EQ(raw(game, 0, 1), 99);
  game.changeRelation(5, 0, 9);  // no such player
  game.setRelationBothWays(game.getPlayer(1)->leader.get(), game.getPlayer(3)->leader.get(), 12);
  EXPECT_EQ(raw(game, 1, 3), 12);
  EXPECT_EQ(raw(game, 3, 1), 12);
}

TEST_F(RelationsDrift, ThemesAimedAtARivalSourTheRelation) {
  TGameXml& game = Build();
  setAll(game, 50);
  Theme& theme = *game.getPlayer(0)->theme;
  for (int slot = 0; slot < Theme::kSlots; ++slot) {
    ASSERT_TRUE(theme.SetSlotIssue(4 + slot, slot));
    theme.SetSlotWho(2, slot);
  }
  // A theme of player 3's aimed at himself draws nothing.
  game.getPlayer(3)->theme->SetSlotIssue(5, 0);
  game.getPlayer(3)->theme->SetSlotWho(3, 0);
  {
    auto source = std::make_unique<TScriptedRandom>(std::vector<int>{kHit, kMiss, kHit});
    TScriptedRandom* draws = source.get();
    TScopedRandom scoped(std::move(source));
    game.themeAttacksSourRelations();
    EXPECT_EQ(draws->Drawn(), 3);
  }
  EXPECT_EQ(raw(game, 0, 2), 48);
  EXPECT_EQ(raw(game, 2, 0), 48);
  {
    TScopedRandom scoped(std::vector<int>{kHit});
    game.themeAttacksSourRelations();
  }
  EXPECT_EQ(raw(game, 0, 2), 45);
  // Out of the race, his themes no longer hurt.
  game.getPlayer(0)->outOfRace = true;
  {
    TScopedRandom scoped(std::vector<int>{kHit});
    game.themeAttacksSourRelations();
  }
  EXPECT_EQ(raw(game, 0, 2), 45);
}

TEST_F(RelationsDrift, EveryPairInTheRaceDriftsUp) {
  TGameXml& game = Build();
  setAll(game, 50);
  game.getPlayer(1)->outOfRace = true;
  {
    // Pairs in order: (0,2) (0,3) (2,3).
    auto source = std::make_unique<TScriptedRandom>(std::vector<int>{kHit, kMiss, kHit});
    TScriptedRandom* draws = source.get();
    TScopedRandom scoped(std::move(source));
    game.driftRelations();
    EXPECT_EQ(draws->Drawn(), 3);
  }
  EXPECT_EQ(raw(game, 0, 2), 51);
  EXPECT_EQ(raw(game, 3, 0), 50);
  EXPECT_EQ(raw(game, 3, 2), 51);
  EXPECT_EQ(raw(game, 0, 1), 50);

  // About a third of a point a day.
  game.getPlayer(1)->outOfRace = false;
  setAll(game, 0);
  TScopedRandom seeded(std::make_unique<TSeededRandom>(11));
  for (int day = 0; day < 300; ++day) game.driftRelations();
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_NEAR(raw(game, a, b), 100, 25) << a << b;
      EXPECT_EQ(raw(game, a, b), raw(game, b, a));
    }
}
