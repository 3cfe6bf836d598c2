// The end of a turn: hand-over, autosave, the engine's turn, and what the
// turn produced (election night, the primaries' outcome, the funding of the
// general election), then the start of the next turn.
#include <algorithm>
#include <cmath>

#include "data/activities/policy_speeches_box.h"
#include "data/candidates/leader.h"
#include "data/candidates/party.h"
#include "data/candidates/vice_leader.h"
#include "data/news_polls/news_box.h"
#include "data/player/player.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/form.h"
#include "platform/rtl/datetime.h"
#include "screens/information/players_info.h"
#include "screens/main/main_commands.h"
#include "screens/turn/save_load_flow.h"
#include "screens/turn/turn_cycle.h"
#include "screens/turn/turn_guard.h"
#include "screens/turn/turn_host.h"
#include "shared/chance.h"
#include "shared/messages.h"

namespace {

TPlayer* current(TTurnHost& host) { return host.screen().game() ? host.screen().game()->currentPlayer : nullptr; }

// The candidate his party nominated; null before the convention.
TLeader* partyNominee(const TParty& party) {
  for (TLeader* candidate : party.leaders)
    if (candidate && candidate->nominee) return candidate;
  return nullptr;
}

constexpr const char* kLostText = "You have lost the primaries election and will be deleted from the game.";

}  // namespace

std::string moneyText(const TGameXml& game, int amount) { return game.currency_symbol + thousandsText(amount); }

bool isHumanLeft(const TGameXml& game) {
  for (const auto& player : game.players) {
    if (player->outOfRace) continue;
    if (player->control == 1 && player->takeOverPending) return true;
    if (player->control == 0 && (player.get() == game.currentPlayer || player->networkHuman == 0)) return true;
  }
  return false;
}

TTurnPrompts chooseTurnPrompts(const TGameXml& game) {
  TTurnPrompts prompts;
  const int index = game.currentPlayer ? game.currentPlayer->playerIndex : -1;
  if (!game.isLastLocalHuman(index)) {
    prompts.curtain = true;
    prompts.handOver = true;
  } else {
    prompts.curtain = game.getNumHumanPlayers() >= 2;
    prompts.processing = true;
  }
  return prompts;
}

namespace {

// The curtain stays until the player now at the machine answers.
void callToTurn(TTurnHost& host) {
  if (TPlayer* player = current(host); player && player->leader)
    showMessageBox("Click 'OK' for " + player->leader->lastName + "'s turn", host.screen().mainForm());
}

}  // namespace

void showHandOverPrompt(TTurnHost& host) { callToTurn(host); }

void showHotSeatPrompt(TTurnHost& host) {
  TGameXml* game = host.screen().game();
  TPlayer* player = current(host);
  if (!player || !player->leader) return;
  if (game->isFirstHumanPlayer(player->playerIndex) && game->hasSeveralLocalHumans()) callToTurn(host);
}

bool checkElectionDay(TTurnHost& host) {
  TGameXml* game = host.screen().game();
  if (WholeDay(game->today) < WholeDay(game->electionDay) + 1) return false;
  host.showElectionNight();
  host.screen().freeGame();
  host.screen().runStartFlow();
  return true;
}

void checkPollMode(TTurnHost& host) {
  TMainViewState& view = host.screen().view();
  if (host.screen().game()->primaries_on) return;
  if (view.pollMode != 0) view.pollListOffset = 0;
  view.pollMode = 0;
}

bool offerPublicFunding(TTurnHost& host, TPlayer* player) {
  if (!player || !player->leader || !player->leader->party) return false;
  TGameXml& game = *host.screen().game();
  TLeader& candidate = *player->leader;
  const int f = candidate.GetFunds();
  const int p = candidate.party->funds;
  const double g = candidate.party->blockGrant;
  const std::string carryOver = f > 0 ? ", and can carry over any of your remaining funds from the primaries" : "";
  const std::string partyFunds = p >= 1 ? " You also receive party funds (" + moneyText(game, p) + ")." : "";
  const int withPartyFunds = static_cast<int>(std::trunc(static_cast<double>(p) + f));
  if (g == 0) {
    candidate.SetFunds(withPartyFunds);
    showMessageBox(candidate.lastName +
                       ", your party is not eligible for federal public funding. You can, however, fundraise an "
                       "unlimited amount in the general election" +
                       carryOver + "." + partyFunds,
                   host.screen().mainForm());
    return false;
  }
  const int grant = static_cast<int>(std::trunc(g));
  const std::string a = f > 0 ? "continue to use the funds you currently have (" + moneyText(game, f) + ")" : "";
  const std::string b = p >= 1 ? " receive party funds (" + moneyText(game, p) + ")" : "";
  const std::string alternative =
      a.empty() && b.empty() ? "" : " If you don't accept, you can " + a + (!a.empty() && !b.empty() ? " and" : "") + b + ".";
  const bool accepted =
      askYesNo(candidate.lastName + ", do you want to accept the federal block grant (" + moneyText(game, grant) +
                   ")? If you accept, you will not be able to fundraise additional amounts" +
                   (f > 0 ? " and will not be able to spend any of your remaining funds from the primaries" : "") +
                   "." + alternative,
               host.screen().mainForm());
  if (accepted) {
    candidate.SetFunds(grant);
    candidate.raisesOwnFunds = false;
    showMessageBox("Your funds have been set to " + moneyText(game, grant) + ".", host.screen().mainForm());
    return true;
  }
  candidate.SetFunds(withPartyFunds);
  showMessageBox("You have declined federal public funding. You can fundraise an unlimited amount in the general "
                 "election" +
                     carryOver + "." + partyFunds,
                 host.screen().mainForm());
  return false;
}

bool checkPrimariesOutcome(TTurnHost& host) {
  TGameXml* game = host.screen().game();
  TPlayer* player = current(host);
  if (!game->primaries_on || !player || !player->leader || !player->leader->party) return true;
  TLeader& candidate = *player->leader;
  TParty& party = *candidate.party;
  if (!party.conventionHeld) return true;
  TForm* owner = host.screen().mainForm();

  if (!candidate.nominee) {
    // The convention has already taken him out of the race; the handled
    // mark lets him hear it once, his later turns in the rotation just
    // passing on.
    if (!candidate.computerNominee) {
      candidate.computerNominee = true;
      player->outOfRace = true;
      // The convention's winner (the delegates of the poll may not have
      // decided it).
      TLeader* nominee = partyNominee(party);
      TPlayer* nomineePlayer = nominee ? nominee->player : nullptr;
      if (nomineePlayer && nomineePlayer->control == 1 && !host.networkGame()) {
        if (askYesNo(std::string(kLostText) + " Would you like to continue playing as " + nominee->firstName + " " +
                         nominee->lastName + "?",
                     owner))
          nomineePlayer->takeOverPending = true;
        else
          showMessageBox("Thanks for playing!", owner);
      } else {
        showMessageBox(std::string(kLostText) + " Thank you for playing!", owner);
      }
    }
    doneButtonClick(host);
    return false;
  }

  // The engine marks a computer nominee's nomination handled itself.
  if (candidate.computerNominee) return true;
  candidate.computerNominee = true;
  offerPublicFunding(host, player);
  candidate.colourWord = party.colour;
  candidate.relations->AddPIPs(&candidate, candidate.establishedLevel * 5);
  if (player->policySpeeches) player->policySpeeches->ResetAvailability();
  if (player->viceLeader) {
    showMessageBox("Congratulations on winning your party's nomination.", owner);
  } else {
    // Nobody to pick (his list names none still free): the players screen
    // says so; the nominee runs on without a running mate.
    showMessageBox(runningMatesToChoose(candidate).empty()
                       ? "Congratulations on winning your party's nomination."
                       : "Congratulations on winning your party's nomination.  You must now pick a Vice-Presidential "
                         "candidate.",
                   owner);
    host.playersButtonClick();
    if (player->viceLeader) {
      player->viceLeaderChosen = true;
      if (host.networkClient()) {
        host.sendViceLeaderChoice(player->viceLeader->id);
      } else {
        game->carriedNews->AddStory(player->playerIndex, 0, candidate.establishedLevel - 1, 1,
                                    candidate.lastName + " Chooses " + player->viceLeader->lastName +
                                        " As Vice-Presidential Candidate!",
                                    0);
        game->applyViceLeaderBonuses(player);
      }
    }
  }
  game->applyLeaderBonuses(player);
  TMainViewState& view = host.screen().view();
  candidate.relations->AddPIPs(&candidate, -view.runningMatePipCost);
  candidate.energy -= view.runningMateEnergyCost;
  view.pollMode = 0;
  return true;
}

void doneButtonClick(TTurnHost& host) {
  host.stopTurnTimer();
  host.closeActivityForm();
  TGameXml* game = host.screen().game();
  if (!game) return;
  if (!isHumanLeft(*game)) {
    host.screen().freeGame();
    host.screen().runStartFlow();
    return;
  }

  const TTurnPrompts prompts = chooseTurnPrompts(*game);
  if (prompts.curtain) host.showCurtain(true);
  if (prompts.processing) host.screen().showStatusBox("Processing turn ...");
  const bool autosave = host.screen().gameOptions().autosave && !host.networkGame();
  // A candidate out of the race (beaten at his convention) only passes his
  // turn on: a save of it would open a turn nobody plays, so the save waits
  // for the turn that follows.
  const bool passing = current(host) && current(host)->outOfRace;
  if (autosave && !passing) autosaveGame(host.screen());

  TMainViewState& view = host.screen().view();
  bool opened = true;
  if (host.networkGame())
    host.networkTurn();
  else
    opened = game->endPlayerTurn(&view.selectedRegion);

  if (TPlayer* player = current(host); game->primaries_on && player && player->leader) {
    view.selectedParty = player->leader->party;
    const auto found = std::find(view.partyList.begin(), view.partyList.end(), view.selectedParty);
    if (found != view.partyList.end()) view.selectedPartyIndex = static_cast<int>(found - view.partyList.begin());
    view.pollListOffset = 0;
  }
  if (autosave && passing && opened && !game->isGameOver()) autosaveGame(host.screen());
  host.screen().closeStatusBox();
  host.screen().repaint();

  if (host.quitting()) {
    // The game at this machine is over: neither its curtain nor the game
    // itself may outlast it into the start screens and the next game.
    host.showCurtain(false);
    host.freeNetwork();
    host.screen().freeGame();
    // A player who closed the window during the wait is leaving the
    // program: no start screen stands in the way of the close.
    if (!host.turnGuard().closePending()) host.screen().runStartFlow();
    return;
  }
  // The engine opened no turn before election day: nobody at this machine
  // plays any more.
  if (!opened && !game->isGameOver()) {
    host.showCurtain(false);
    host.screen().freeGame();
    host.screen().runStartFlow();
    return;
  }
  // From one human to the next the curtain must stay until the next one is
  // at the machine, or he would see the last one's screen go and his own
  // come up in front of the one leaving.
  if (opened && prompts.handOver)
    showHandOverPrompt(host);
  else if (opened)
    showHotSeatPrompt(host);
  host.showCurtain(false);
  if (checkElectionDay(host)) return;
  checkPollMode(host);
  showQueuedMessages(host);
  host.redrawAll();
  const int mapPollMode = view.pollMode;
  if (!checkPrimariesOutcome(host)) return;
  rebuildPrimaryPartyList(game, view);
  // The nomination, or a party list without the player's party, turns the
  // panels to the general election: the map drawn above must turn too.
  if (view.pollMode != mapPollMode) host.screen().reselectRegion();
  host.screen().refreshHud();
  showTurnNews(host);
  startOfTurn(host);
  host.startTurnTimer();
  host.screen().mainForm()->BringToFront();
}
