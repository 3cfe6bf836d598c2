// A whole game on the small bundled scenario in which the one human plays
// the crusaders, foot soldiers, endorsers and offers screens every turn by
// script; influence points are conserved by every screen action and the
// turn's command points never run over.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ads/endorser_offer_box.h"
#include "data/ads/endorsers.h"
#include "data/campaign/crusaders_box.h"
#include "data/campaign/foot_soldiers_box.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/player/player.h"
#include "data/regions/region_info.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "info_screen_fixture.h"
#include "picture_output.h"
#include "platform/gfx/bitmap.h"
#include "platform/rtl/random.h"
#include "screens/campaign/crusaders_screen.h"
#include "screens/campaign/endorsers_form.h"
#include "screens/campaign/endorsers_screen.h"
#include "screens/campaign/foot_soldiers_screen.h"
#include "screens/campaign/footsoldiers_form.h"
#include "screens/campaign/hq_form.h"
#include "screens/campaign/offers_form.h"
#include "screens/campaign/offers_screen.h"
#include "shared/number_list.h"
#include "staged_scenario.h"

namespace {

// Every influence point of the game: held by a candidate, carried by an
// offer between candidates, offered to an endorser, or paid for a hire
// that is still under way (a cancel gives it back).
long long allPips(const TGameXml& game) {
  long long total = 0;
  for (const auto& player : game.players) {
    const CrusadersBox& hiring = *player->hq->crusaders;
    if (hiring.IsHiring()) total += player->leader->FindCrusaderTemplate(hiring.pendingName).cost;
    const TRelations& r = *player->leader->relations;
    if (r.influencePoints)
      for (int k = 0; k < r.influencePoints->Count(); ++k) total += std::max(0, r.influencePoints->GetValue(k));
    for (const auto& offer : r.offers)
      if (offer->state == TOffer::kOpen) total += offer->GetGivenPipsTotal();
  }
  for (int e = 0; e < game.endorsers->GetCount(); ++e)
    for (const auto& offer : game.endorsers->GetEndorser(e)->offers)
      if (offer->pips) total += offer->pips->Sum();
  return total;
}

class CampaignGame : public InfoScreen {
 protected:
  // One screen action: no influence point made or lost, no command point
  // spent beyond the turn's.
  template <class Action>
  void Act(const char* what, Action action) {
    const long long before = allPips(*game);
    action();
    EXPECT_EQ(allPips(*game), before) << what << ", turn " << game->turnNumber;
    EXPECT_LE(human->hq->cpSpent, human->hq->cpTotal) << what << ", turn " << game->turnNumber;
    EXPECT_GE(human->hq->cpSpent, 0) << what;
  }

  void PlayTurn(int turn) {
    const int region = turn % game->getNumRegions();
    TCrusadersPresenter crusaders(*game, *human);
    Act("crusaders", [&] {
      hires += crusaders.hireClick([&](const std::string&, const std::string&, const std::vector<std::string>& lines) {
        return lines.empty() ? -1 : turn % static_cast<int>(lines.size());
      }).hired;
    });
    TFootSoldiersPresenter soldiers(*game, *human, region);
    Act("foot soldiers", [&] {
      soldiers.recruitClick();
      soldiers.changeTaskClick(0);
    });
    TEndorsersPresenter endorsers(*game, *human, turn % 2 ? region : game->getNumRegions());
    Act("endorsers", [&] {
      endorsers.influence(0);
      endorsers.offerCP(true);
      endorsers.offerPIP(true);
      endorsers.offerPIP(true);
      endorsers.offerPIP(false);
    });
    Act("offers", [&] {
      TOffersPresenter offers(*game, *human);
      if (turn % 3 == 2 && !offers.offerLines().empty()) offers.removeOffer(offers.offerLines()[0].offer);
      offers.step(true, turn % 2 ? 1 : -1);
      offers.givePip(true);
      offers.askPip(true);
      offers.toggle(TOffersPresenter::TItem::Pact);
      offersMade += offers.makeOffer().empty() && offers.target();
      offers.givePip(true);  // left in the proposal when the screen goes
    });
  }

  void SavePictures() {
    TMainScreenView v;
    v.game = game.get();
    v.selectedRegion = 0;
    {
      TcrusaderForm form(nullptr, v);
      form.Show();
      SavePicture(*form.backBuffer(), "crusaders_form_midgame.png");
      form.Hide();
    }
    {
      TFootSoldiersForm form(nullptr, v);
      form.game = game.get();
      form.player = human;
      form.regionIndex = 0;
      form.Show();
      SavePicture(*form.backBuffer(), "foot_soldiers_form_midgame.png");
      form.Hide();
    }
    {
      TendorsersForm form(nullptr, v);
      form.Show();
      SavePicture(*form.backBuffer(), "endorsers_form_midgame.png");
      form.Hide();
    }
    {
      TOffersForm form(nullptr, game.get());
      form.Show();
      SavePicture(*form.backBuffer(), "offers_form_midgame.png");
      form.Hide();
    }
  }

  std::unique_ptr<TStagedScenario> bundled;
  std::unique_ptr<TScenarioData> scenario;
  std::unique_ptr<TGameXml> game;
  TPlayer* human = nullptr;
  int hires = 0;
  int offersMade = 0;
};

TEST_F(CampaignGame, AHumanUsesTheCampaignScreensEveryTurnToElectionNight) {
  bundled = std::make_unique<TStagedScenario>(BundledScenario("vantmark"), "vantmark");
  scenario = bundled->Load();
  TStagedScenario::SetSetting(*scenario, "primaries_on", "1");
  TScopedRandom seeded(std::make_unique<TSeededRandom>(17));
  game = std::make_unique<TGameXml>(scenario.get(), false);
  for (const auto& p : game->players) p->control = p->leader->control = 1;
  human = game->getPlayer(0);
  human->control = human->leader->control = 0;
  const std::string id = human->leader->id;
  game->beginGame();
  int turnsPlayed = 0;
  for (int turn = 0; !game->isGameOver(); ++turn) {
    ASSERT_LT(turn, 1000);
    human = game->getPlayerByName(id);
    if (human && !human->outOfRace) {
      game->currentPlayer = human;
      PlayTurn(turn);
      if (turn == 3) SavePictures();
      ++turnsPlayed;
    }
    TScopedRandom turnSeed(std::make_unique<TSeededRandom>(1000 + turn));
    game->processTurn();
    if (HasFailure()) return;
  }
  EXPECT_GT(turnsPlayed, 3);
  // The screens did their work on the way, not only refused.
  EXPECT_GT(hires, 0);
  EXPECT_GT(offersMade, 0);
  EXPECT_EQ(WholeDay(game->today), WholeDay(game->electionDay) + 1);
}

}  // namespace
