/*
 * Carries out the main screen's button commands as free functions over TMainScreenHost and its
 * view state: viewing-mode toggles, the poll panel, targeting command points, the primaries
 * delegate list, the activity-panel decision and what follows the modal screens and the options
 * menu. Most commands change the view or the current player's HQ, then ask the host to refresh its
 * HUD, map or screen. rebuildPrimaryPartyList and takeLoadedView keep pollMode, partyList,
 * selectedParty and selectedPartyIndex in step, and shownPoll reads them to pick the poll shown.
 */
#include "screens/main/main_commands.h"

#include <algorithm>

#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/elections/seats.h"
#include "data/news_polls/poll_data.h"
#include "data/player/player.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "engine/game_xml.h"
#include "platform/forms/form.h"
#include "platform/forms/image.h"
#include "platform/rtl/strings.h"
#include "screens/kit/load_form.h"
#include "screens/main/main_screen_host.h"
#include "screens/setup/help_launcher.h"
#include "screens/setup/options_form.h"
#include "screens/turn/save_load_flow.h"
#include "shared/messages.h"
#include "shared/number_list.h"

// Read only by the OnlineHelp branch of optionsResult, which opens it in the default browser.
std::string onlineHelpUrl = "https://stumpwick.example.org/help/";

// Nothing in this file reads the table: each row names a handler, its screen, its inputs in words
// and the follow-up after it closes.
const std::vector<TScreenOpener> kMainScreenOpeners = {
    {"regionalMomentumButtonClick", "TregionalIssuesForm", "game, selectedRegion", TFollowUp::None, true},
    {"pollingButtonClick", "TpollForm", "", TFollowUp::Hud, true},
    {"spinButtonClick", "TspinMeistersForm", "", TFollowUp::Hud, true},
    {"researchButtonClick", "TresearchForm", "", TFollowUp::HudBeforeFree, true},
    {"themeButtonClick", "TthemeForm", "", TFollowUp::Hud, true},
    {"platformButtonClick", "TplatformForm", "selectedRegion", TFollowUp::Hud, true},
    {"endorsersButtonClick", "TendorsersForm", "", TFollowUp::Hud, true},
    {"fsButtonClick", "TFootSoldiersForm", "game, current player, selectedRegion (footSoldiersAllowed first)",
     TFollowUp::HudAndMap, true},
    {"crusadersButtonClick", "TcrusaderForm", "", TFollowUp::Hud, true},
    {"adsButtonClick", "TadvertisingForm", "", TFollowUp::HudAndMap, true},
    {"graphsButtonClick", "TgraphsForm", "", TFollowUp::Hud, true},
    {"playersButtonClick", "TplayersInfoForm", "multiPlayer", TFollowUp::Players, true},
    {"recapButtonClick", "TturnSummaryForm", "", TFollowUp::Hud, true},
    {"strategyButtonClick", "TElectoralStrategyForm", "", TFollowUp::Strategy, true},
    {"PredictionToolButtonClick", "TPredictionForm (no global pointer)", "", TFollowUp::None, true},
    {"optionsButtonClick", "ToptionsForm", "the options", TFollowUp::Options, true},
    // Not modal: a child window of the main screen, toggled by its buttons.
    {"LeaderActivityButtonClick / ViceLeaderActivityButtonClick", "TActivtyForm", "game, leader or running mate",
     TFollowUp::None, true},
};

namespace {

// Null when no game is loaded; every caller checks the result before using the player.
TPlayer* currentPlayer(TMainScreenHost& host) { return host.game() ? host.game()->currentPlayer : nullptr; }

// A second click on the same mode returns to the main view: with mode 2, viewMode 2 becomes 0
// while 4 becomes 2.
void toggle(TMainViewState& view, int mode) { view.viewMode = view.viewMode == mode ? 0 : mode; }

void refreshPanels(TMainScreenHost& host) {
  host.refreshHud();
  host.refreshMap();
}

// Moves the selection to another party of the primary list and starts that party's poll list from
// its top.
void selectParty(TMainScreenHost& host, int index) {
  TMainViewState& view = host.view();
  // The arrows that lead here are hidden at the ends of the list; a stray
  // click must still never index past it.
  if (index < 0 || index >= static_cast<int>(view.partyList.size())) return;
  view.selectedPartyIndex = index;
  view.selectedParty = view.partyList[static_cast<size_t>(index)];
  view.pollListOffset = 0;
  refreshPanels(host);
}

// Runs after either targeting arrow whether or not the change happened, so the HUD and screen
// redraw even after a message box.
void afterTargeting(TMainScreenHost& host) {
  host.refreshHud();
  host.drawScreen();
  host.repaint();
}

}  // namespace

// --- viewing modes ---

void fsViewingModeButtonClick(TMainViewState& view) { view.viewMode = view.viewMode == 1 ? 0 : 1; }
void adViewingModeButtonClick(TMainViewState& view) { toggle(view, 2); }
void momentumViewingModeButtonClick(TMainViewState& view) { toggle(view, 4); }
void ballotViewingModeButtonClick(TMainViewState& view) { toggle(view, 5); }
void MainViewModeButtonClick(TMainViewState& view) { view.viewMode = 0; }

// --- poll panel ---

void percentagesUpButtonClick(TMainScreenHost& host) {
  // In primaries mode (pollMode 1) the arrows scroll the poll list, otherwise the party list, four
  // rows per click.
  TMainViewState& view = host.view();
  (view.pollMode == 1 ? view.pollListOffset : view.partyListOffset) -= 4;
  refreshPanels(host);
}

void percentagesDownButtonClick(TMainScreenHost& host) {
  TMainViewState& view = host.view();
  (view.pollMode == 1 ? view.pollListOffset : view.partyListOffset) += 4;
  refreshPanels(host);
}

void PollModeButtonClick(TMainScreenHost& host) {
  TMainViewState& view = host.view();
  if (view.partyList.empty()) return;  // the button is hidden then
  // From 0 the mode becomes 1, and from 1 it returns to 0.
  view.pollMode = view.pollMode == 1 ? 0 : view.pollMode + 1;
  TPlayer* player = currentPlayer(host);
  const TParty* own = player && player->leader ? player->leader->party : nullptr;
  // The current player's own party is selected when it is listed, else the first party; the list
  // cannot be empty after the check above.
  const auto found = std::find(view.partyList.begin(), view.partyList.end(), own);
  view.selectedPartyIndex = found == view.partyList.end() ? 0 : static_cast<int>(found - view.partyList.begin());
  view.selectedParty = view.partyList[static_cast<size_t>(view.selectedPartyIndex)];
  view.pollListOffset = 0;
  refreshPanels(host);
}

void nextPartyButtonClick(TMainScreenHost& host) { selectParty(host, host.view().selectedPartyIndex + 1); }
void previousPartyButtonClick(TMainScreenHost& host) { selectParty(host, host.view().selectedPartyIndex - 1); }

void rebuildPrimaryPartyList(TGameXml* game, TMainViewState& view) {
  view.partyList.clear();
  if (game && game->primaries_on && game->parties)
    for (int i = 0; i < game->parties->GetCount(); ++i)
      if (TParty* party = game->parties->GetParty(i); party && !party->conventionHeld) view.partyList.push_back(party);
  // A null selectedParty is never in the list, so a view with no selected party also falls back to
  // pollMode 0.
  if (std::find(view.partyList.begin(), view.partyList.end(), view.selectedParty) == view.partyList.end())
    view.pollMode = 0;
}

// Order matters: pollMode is forced to 1 in a primaries game before the rebuild, which may set it
// back to 0 when the saved party is no longer listed.
void takeLoadedView(const TSaveHeader& header, TGameXml* game, TMainViewState& view) {
  view.selectedRegion = header.selectedRegion;
  view.pollMode = header.pollMode;
  view.pollListOffset = header.pollListOffset;
  view.partyListOffset = 0;
  view.selectedParty = game && game->parties ? game->parties->GetPartyByName(header.selectedPartyId) : nullptr;
  if (game && game->primaries_on) view.pollMode = 1;
  rebuildPrimaryPartyList(game, view);
  // When the saved party is unlisted the index is 0, while selectedParty keeps the saved party.
  const auto found = std::find(view.partyList.begin(), view.partyList.end(), view.selectedParty);
  view.selectedPartyIndex = found == view.partyList.end() ? 0 : static_cast<int>(found - view.partyList.begin());
}

// No current player means no poll; general mode shows the player's general poll, primaries mode
// the player's primary poll for their own party, else the selected party's latest poll.
TPollData* shownPoll(TGameXml* game, const TMainViewState& view) {
  TPlayer* player = game ? game->currentPlayer : nullptr;
  if (!player) return nullptr;
  if (view.pollMode == 0) return player->generalPoll.get();
  if (player->leader && view.selectedParty == player->leader->party) return player->primaryPoll.get();
  return view.selectedParty ? view.selectedParty->GetLatestPoll() : nullptr;
}

bool lockedSeatsButtonHidden(const TMainViewState& view) { return view.pollMode != 1; }

// --- targeting points ---

void lessTargetingPointsButtonClick(TMainScreenHost& host) {
  TPlayer* player = currentPlayer(host);
  if (!player || !player->hq) return;
  HQ& hq = *player->hq;
  // Below 1 targeting CP there is nothing to give back.
  if (hq.GetTargetingCP() < 1) {
    showMessageBox("Already using 0 CPs for targeting!", host.mainForm());
  } else if (hq.GetTargetingPointsFree() > 9) {
    // The refund comes before the targeting CP is lowered; both change by exactly one.
    hq.RefundCP(1);
    hq.AddTargetingCP(-1);
  } else {
    showMessageBox(
        "You need to free up some Targeting Points before you can reduce the CPs that you are using for "
        "Targeting Points.",
        host.mainForm());
  }
  afterTargeting(host);
}

void moreTargetingPointsButtonClick(TMainScreenHost& host) {
  TPlayer* player = currentPlayer(host);
  if (!player || !player->hq) return;
  HQ& hq = *player->hq;
  // The CP is spent and moved to targeting only when the HQ reports it can be spent.
  if (hq.CanSpendCP(1)) {
    hq.SpendCP(1);
    hq.AddTargetingCP(1);
  } else {
    showMessageBox("No more CPs available!", host.mainForm());
  }
  afterTargeting(host);
}

std::string targetingPointsText(const HQ& hq) {
  return "Targeting Points: " + std::to_string(hq.GetTargetingPointsUsed()) + "/" +
         std::to_string(hq.GetTargetingPointsTotal()) + " used";
}

// Example: a 100, b 300 and a 60-pixel label give 100 + 100 - 30 = 170.
int targetingPointsLabelLeft(int a, int b, int labelWidth) { return a + (b - a) / 2 - labelWidth / 2; }

// --- delegates ---

std::optional<TDelegatesList> delegatesList(TGameXml* game, const TMainViewState& view) {
  // Only primaries mode with a selected party has delegates; a missing poll or nation also yields
  // no list.
  if (view.pollMode != 1 || !game || !view.selectedParty) return std::nullopt;
  TPollData* poll = shownPoll(game, view);
  TPoliticalUnit* nation = game->nation.get();
  if (!poll || !nation) return std::nullopt;
  // Delegates won in the contests already held, summed over the counting
  // regions: the nation's own entry holds none until the convention.
  TNumberList<int> confirmed;
  confirmed.SetSorted(1);
  int confirmedSum = 0;
  for (TLeader* leader : view.selectedParty->leaders) {
    const int won = poll->GetTotalSeats(leader, nullptr);
    confirmed.Add(won, leader);
    // The running total is what the caption subtracts from the nation's seats to show those still
    // open.
    confirmedSum += won;
  }
  TDelegatesList list;
  for (int i = 0; i < confirmed.Count(); ++i) {
    const auto* leader = static_cast<const TLeader*>(confirmed.GetData(i));
    // Each line pairs the delegates already won with the poll's estimate for the whole nation, as
    // in "Surname - 120 (Est.: 300)".
    list.lines.push_back(leader->lastName + " - " + std::to_string(confirmed.GetValue(i)) + " (Est.: " +
                         std::to_string(poll->GetSeats(leader, nation)) + ")");
  }
  list.title = "Confirmed Delegates For " + view.selectedParty->name + " Primaries.";
  const TSeats* seats = poll->GetRegionSeats(nation);
  const int majority = seats ? seats->GetMajority() : 0;
  list.caption = std::to_string(majority) + " Delegates Needed For Majority." +
                 " (Available: " + std::to_string(poll->GetSeats(nullptr, nation) - confirmedSum) + ")";
  return list;
}

void evButtonClick(TMainScreenHost& host) {
  const std::optional<TDelegatesList> list = delegatesList(host.game(), host.view());
  if (!list) return;
  TStringList items;
  for (const std::string& line : list->lines) items.Add(line);
  TloadForm dialog(host.mainForm());
  dialog.setup(list->title, list->caption, &items);
  dialog.cancelOnImage->Visible = false;
  dialog.ShowModal();
}

// --- activity panel ---

TActivityAction activityButtonClick(TMainViewState& view, bool panelVisible, bool leaderButton) {
  // The running mate's button counts as the candidate's when it closes.
  view.activityForLeader = leaderButton || panelVisible;
  // Example: the running mate's button with the panel visible sets activityForLeader true and
  // closes; with the panel hidden it sets false and opens for the running mate.
  if (panelVisible) return TActivityAction::Close;
  return view.activityForLeader ? TActivityAction::OpenForLeader : TActivityAction::OpenForViceLeader;
}

// --- screens and their aftermath ---

bool footSoldiersAllowed(TMainScreenHost& host) {
  // Without a game the check passes; the nation is the region numbered getNumRegions().
  if (!host.game() || host.view().selectedRegion != host.game()->getNumRegions()) return true;
  showMessageBox("Select a region by clicking on the main map first.", host.mainForm());
  return false;
}

void playersScreenClosed(TMainScreenHost& host, int runningMatePipCost, int runningMateEnergyCost) {
  if (TPlayer* player = currentPlayer(host); player && player->leader && player->leader->relations) {
    auto& offers = player->leader->relations->offers;
    // Only offers whose state is 4 are erased; null entries are kept.
    std::erase_if(offers, [](const std::unique_ptr<TOffer>& offer) { return offer && offer->state == 4; });
  }
  // The costs are stored in the view even when there is no current player.
  host.view().runningMatePipCost = runningMatePipCost;
  host.view().runningMateEnergyCost = runningMateEnergyCost;
  host.refreshHud();
}

void strategyScreenClosed(TMainScreenHost& host) {
  host.refreshHud();
  TGameXml* game = host.game();
  // Yields a region's first fill position, or null when the region, its description or its
  // positions are missing.
  auto firstSeed = [](const TPoliticalUnit* region) -> const TPoint* {
    if (!region || !region->description || region->description->fill_positions.empty()) return nullptr;
    return &region->description->fill_positions.front();
  };
  if (game) {
    const int nation = game->getNumRegions();
    // With the nation selected, the leader's region is clicked first when the leader's location is
    // a real region, then a click at 0,0 follows; otherwise the selected region is clicked again.
    if (host.view().selectedRegion == nation) {
      TPlayer* player = game->currentPlayer;
      const int where = player && player->leader ? player->leader->location : -1;
      if (const TPoint* seed = where >= 0 && where < nation ? firstSeed(game->getRegion(where)) : nullptr)
        host.clickMap(seed->x, seed->y);
      host.clickMap(0, 0);
    } else if (const TPoint* seed = firstSeed(game->getRegion(host.view().selectedRegion))) {
      host.clickMap(seed->x, seed->y);
    }
  }
  host.drawScreen();
  host.repaint();
}

void optionsButtonClick(TMainScreenHost& host) {
  int result = 0;
  {
    ToptionsForm form(host.mainForm(), host.gameOptions());
    result = form.ShowModal();
    // Options are applied only when the menu closes with Done; the other results are commands
    // handled afterwards.
    if (result == TOptionsPresenter::Done) host.applyOptions(form.applied);
    host.mainForm()->Update();
  }
  optionsResult(host, result);
}

void optionsResult(TMainScreenHost& host, int result) {
  // The map is refreshed for every result, before any command runs.
  host.refreshMap();
  switch (result) {
    case TOptionsPresenter::Quit:
      host.freeGame();
      host.closeMainScreen();
      break;
    case TOptionsPresenter::NewGame:
      host.freeGame();
      host.runStartFlow();
      break;
    case TOptionsPresenter::Load:
      loadGame(host);
      break;
    case TOptionsPresenter::Save:
      saveGameAs(host);
      break;
    case TOptionsPresenter::Help:
      helpButtonClick(host);
      break;
    case TOptionsPresenter::OnlineHelp:
      showMessageBox(std::string("You will now go to the latest ") + "online help through your default web-browser." +
                         " You can also view the local help file by pressing F1 while in " + "Stumpwick" + ".",
                     host.mainForm());
      // The message comes first, then the browser opens the configured page.
      openUrlInBrowser(onlineHelpUrl);
      break;
    default:
      break;
  }
}

void helpButtonClick(TMainScreenHost& host) { showHelpContents(host.mainForm()->HelpContext); }

void closeButtonClick(TMainScreenHost& host) { host.closeMainScreen(); }
