// How a candidate's stands and attributes go down in a region: the match of
// a position with the region's centre or with his party's stand, and the
// power it lends to ads and activities.
#include <gtest/gtest.h>

#include "data/world/issue.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_issues.h"
#include "data/activities/theme.h"
#include "data/candidates/vice_leader.h"
#include "mini_game.h"

namespace {

constexpr int kSlot = 5;  // an issue
constexpr int kNorth = 0;

}  // namespace

class IssueEffects : public MiniGame {
 protected:
  void SetUp() override {
    // Outside the primaries every stand is measured by the region.
    Build(false);
    for (int p = 0; p < game->getNumPlayers(); ++p) {
      game->getPlayer(p)->leader->focusModifiers.setAllValues(0);
      game->getPlayer(p)->theme->issuePower.setAllValues(0);
    }
  }
  void centre(double c) { game->getRegion(kNorth)->issues->GetIssue(kSlot)->centre = c; }
  void stand(int player, int position) { game->getPlayer(player)->leader->GetIssuePosition(kSlot)->position = position; }
  TIssue* platform(TParty* party) {
    for (const auto& issue : party->issues)
      if (issue->id == game->nation->issues->GetIssue(kSlot)->id) return issue.get();
    return nullptr;
  }
};

// Player 0 (blue) speaks for himself or against player 2 (red).
TEST_F(IssueEffects, EachStanceForHimselfAndAgainstARival) {
  struct Case {
    double centre;
    int position;
    bool against;
    int effect;
  };
  const Case cases[] = {
      {4.6, 4, false, 1},  {4.6, 5, false, 0}, {4.6, 2, false, -1}, {4.6, 7, false, -2}, {4.6, 1, false, -2},
      {4.6, 4, true, -1},  {4.6, 3, true, 0},  {4.6, 6, true, 1},   {3.0, 7, true, 2},   {4.0, 1, true, 2},
  };
  for (const Case& c : cases) {
    centre(c.centre);
    stand(c.against ? 2 : 0, c.position);
    const int target = c.against ? 2 : -1;
    EXPECT_EQ(game->getIssueMatchInRegion(game->getRegion(kNorth), 0, kSlot, target), c.effect)
        << c.centre << " " << c.position << " " << c.against;
    EXPECT_EQ(game->getIssueEffect(0, target, kNorth, kSlot, false), c.effect)
        << c.centre << " " << c.position << " " << c.against;
  }
}

// Rivals for one nomination are weighed against the party's stand in the
// region (its platform moved a step toward the region's side).
TEST_F(IssueEffects, SamePartyBeforeItsConventionComparesWithTheParty) {
  game->primaries_on = true;
  TParty* blue = game->getPlayer(0)->leader->party;
  ASSERT_EQ(game->getPlayer(1)->leader->party, blue);
  platform(blue)->centre = 5;  // 4 in a region leaning below the middle
  centre(3.5);
  stand(1, 6);
  EXPECT_EQ(game->getIssueMatchWithParty(game->getRegion(kNorth), 0, kSlot, 1), 1);
  EXPECT_EQ(game->getIssueEffect(0, 1, kNorth, kSlot, false), 1);
  // Against the region's centre the same stand is 3 away.
  EXPECT_EQ(game->getIssueMatchInRegion(game->getRegion(kNorth), 0, kSlot, 1), 2);
  blue->conventionHeld = true;
  EXPECT_EQ(game->getIssueEffect(0, 1, kNorth, kSlot, false), 2);
  blue->conventionHeld = false;
  game->primaries_on = false;
  EXPECT_EQ(game->getIssueEffect(0, 1, kNorth, kSlot, false), 2);
  // Speaking for himself, he too is held to the party's stand (5 vs 4).
  game->primaries_on = true;
  stand(0, 5);
  EXPECT_EQ(game->getIssueEffect(0, -1, kNorth, kSlot, false), 0);
  stand(0, 4);
  EXPECT_EQ(game->getIssueEffect(0, -1, kNorth, kSlot, false), 1);
  // Another party's candidate is always measured by the region.
  stand(2, 6);
  EXPECT_EQ(game->getIssueEffect(0, 2, kNorth, kSlot, false), 2);
}

TEST_F(IssueEffects, AttributesFocusAndThemeAddUp) {
  TPlayer& actor = *game->getPlayer(0);
  TPlayer& rival = *game->getPlayer(2);
  actor.leader->leadership = 5;
  rival.leader->leadership = 4;
  actor.SetViceLeader(actor.leader->CreateViceLeader());
  actor.viceLeader->leadership = 1;
  EXPECT_EQ(game->getIssueEffect(0, -1, kNorth, 0, false), 2);
  EXPECT_EQ(game->getIssueEffect(0, -1, kNorth, 0, true), -2);
  EXPECT_EQ(game->getIssueEffect(0, 2, kNorth, 0, false), -1);
  // His focus modifier helps him; the rival's helps the rival.
  actor.leader->focusModifiers.setValue(0, 2);
  rival.leader->focusModifiers.setValue(0, 3);
  actor.theme->issuePower.setValue(0, 4);
  EXPECT_EQ(game->getIssueEffect(0, -1, kNorth, 0, false), 2 + 2 + 4);
  EXPECT_EQ(game->getIssueEffect(0, 2, kNorth, 0, false), -1 - 3 + 4);
}

TEST_F(IssueEffects, AdAndActivityPowerNeverBelowZero) {
  centre(4.6);
  stand(0, 7);  // -2 for himself
  game->getPlayer(0)->leader->focusModifiers.setValue(kSlot, -1);
  EXPECT_EQ(game->getAdPower(kSlot, 0, -1, kNorth, 1, 5), 0);  // 1 - 3
  EXPECT_EQ(game->getAdPower(kSlot, 0, -1, kNorth, 4, 5), 1);  // no attack bonus on himself
  EXPECT_EQ(game->addIssueEffect(kSlot, 0, -1, kNorth, 2, false), 0);
  EXPECT_EQ(game->addIssueEffect(kSlot, 0, -1, kNorth, 5, false), 2);
  stand(2, 4);  // -1 against him
  EXPECT_EQ(game->getAdPower(kSlot, 0, 2, kNorth, 1, 5), 5);  // 1 - 1 + 5
  EXPECT_EQ(game->getAdPower(kSlot, 0, 2, kNorth, 0, 0), 0);
  // The running mate's attribute counts only for activities.
  TPlayer& actor = *game->getPlayer(0);
  actor.leader->leadership = 3;
  actor.SetViceLeader(actor.leader->CreateViceLeader());
  actor.viceLeader->leadership = 5;
  EXPECT_EQ(game->addIssueEffect(0, 0, -1, kNorth, 1, true), 3);
  EXPECT_EQ(game->getAdPower(0, 0, -1, kNorth, 1, 0), 1);
}
