/*
 * Tests the main screen's commands as free functions over a TMainViewState and a FakeMainScreen
 * host, which records each refresh or other call it receives as a string in its log. The Commands
 * fixture builds a MiniGame, makes it the host's running game with the first player to move, and
 * builds the primary party list before each test. BoxRecorder catches the message boxes a command
 * shows, and Application->ScriptModal answers any modal screen a command opens. Most tests drive
 * the same view through a sequence of clicks, so each step depends on the state the previous one
 * left.
 */
#include "screens/main/main_commands.h"

#include <gtest/gtest.h>

#include <set>

#include "box_recorder.h"
#include "data/campaign/hq.h"
#include "data/candidates/leader.h"
#include "data/candidates/parties.h"
#include "data/candidates/party.h"
#include "data/player/player.h"
#include "data/world/offer.h"
#include "data/world/relations.h"
#include "fake_main_screen.h"
#include "mini_game.h"
#include "platform/forms/image.h"
#include "platform/forms/list_box.h"
#include "screens/kit/load_form.h"
#include "screens/setup/options_form.h"

namespace {

using Log = std::vector<std::string>;

// Each button sets its own mode, or returns to the normal map (0) when that mode is already shown.
// For example, ballot from 1 gives 5, and ballot from 5 gives 0.
TEST(MainCommands, ViewingModesToggleAgainstTheNormalMap) {
  struct Case {
    void (*click)(TMainViewState&);
    int before;
    int after;
  };
  for (const Case& c : {Case{fsViewingModeButtonClick, 0, 1}, Case{fsViewingModeButtonClick, 1, 0},
                        Case{fsViewingModeButtonClick, 4, 1}, Case{adViewingModeButtonClick, 2, 0},
                        Case{adViewingModeButtonClick, 5, 2}, Case{momentumViewingModeButtonClick, 0, 4},
                        Case{momentumViewingModeButtonClick, 4, 0}, Case{ballotViewingModeButtonClick, 1, 5},
                        Case{ballotViewingModeButtonClick, 5, 0}, Case{MainViewModeButtonClick, 5, 0}}) {
    TMainViewState view;
    view.viewMode = c.before;
    c.click(view);
    EXPECT_EQ(view.viewMode, c.after) << c.before;
  }
}

TEST(MainCommands, ActivityButtonsOpenAPanelOrCloseTheOneShown) {
  TMainViewState view;
  bool visible = false;
  // The lambda models the panel: any Close result hides it, and either Open result shows it.
  auto click = [&](bool leaderButton) {
    const TActivityAction action = activityButtonClick(view, visible, leaderButton);
    visible = action != TActivityAction::Close;
    return action;
  };
  EXPECT_EQ(click(true), TActivityAction::OpenForLeader);
  EXPECT_EQ(click(true), TActivityAction::Close);
  EXPECT_EQ(click(true), TActivityAction::OpenForLeader);
  // With a panel shown, either button closes it, and the leader flag stays as it was.
  EXPECT_EQ(click(false), TActivityAction::Close);  // the mate's button only closes the candidate's panel
  EXPECT_TRUE(view.activityForLeader);
  EXPECT_EQ(click(false), TActivityAction::OpenForViceLeader);
  EXPECT_FALSE(view.activityForLeader);
  EXPECT_EQ(click(true), TActivityAction::Close);
}

// The arguments are left, right and width: 100 + (201 - 100) / 2 - 51 / 2 = 100 + 50 - 25 = 125,
// because both halves truncate. When the arrows meet at 100, a width of 10 gives 95.
TEST(MainCommands, TheTargetingLabelIsCentredBetweenTheArrowsTruncatingHalves) {
  EXPECT_EQ(targetingPointsLabelLeft(100, 201, 51), 100 + 50 - 25);
  EXPECT_EQ(targetingPointsLabelLeft(100, 100, 10), 95);
}

// Starts with no region selected: an index of getNumRegions() lies past every region, and the
// foot-soldier test below treats it as no selection.
struct Commands : MiniGame {
  void SetUp() override {
    Build(true);
    host.running = game.get();
    game->currentPlayer = game->players[0].get();
    host.state.selectedRegion = game->getNumRegions();
    rebuildPrimaryPartyList(game.get(), host.state);
    host.log.clear();
  }
  TPlayer& player() { return *game->currentPlayer; }
  FakeMainScreen host;
};

TEST_F(Commands, ThePollPanelStepsThroughThePartiesAndNeverPastTheirEnds) {
  TMainViewState& view = host.state;
  ASSERT_GE(view.partyList.size(), 2u);
  // The primaries mode opens on the current player's own party, which shows his primary poll.
  PollModeButtonClick(host);
  EXPECT_EQ(view.pollMode, 1);
  EXPECT_EQ(view.selectedParty, player().leader->party);
  EXPECT_EQ(view.partyList[static_cast<size_t>(view.selectedPartyIndex)], view.selectedParty);
  EXPECT_EQ(shownPoll(game.get(), view), player().primaryPoll.get());
  EXPECT_FALSE(lockedSeatsButtonHidden(view));

  // A stale list offset of 8 must reset to 0 when the party changes.
  view.pollListOffset = 8;
  view.selectedPartyIndex = 0;
  nextPartyButtonClick(host);
  EXPECT_EQ(view.selectedPartyIndex, 1);
  EXPECT_EQ(view.selectedParty, view.partyList[1]);
  EXPECT_EQ(view.pollListOffset, 0);
  // For the player's own party the shown poll is his primary poll, so this check applies to other
  // parties only.
  if (view.selectedParty != player().leader->party) {
    EXPECT_EQ(shownPoll(game.get(), view), view.selectedParty->GetLatestPoll());
  }
  view.selectedPartyIndex = static_cast<int>(view.partyList.size()) - 1;
  host.log.clear();
  // Clicks past either end of the list leave the index alone and log nothing.
  nextPartyButtonClick(host);  // a stray click at the end
  EXPECT_EQ(view.selectedPartyIndex, static_cast<int>(view.partyList.size()) - 1);
  view.selectedPartyIndex = 0;
  previousPartyButtonClick(host);
  EXPECT_EQ(view.selectedPartyIndex, 0);
  EXPECT_TRUE(host.log.empty());

  // In primaries mode, scrolling down moves the poll list by 4 (0 to 4).
  percentagesDownButtonClick(host);
  EXPECT_EQ(view.pollListOffset, 4);
  // In general mode the same buttons scroll the party list instead: down, up, down leaves it at 4.
  // Each of the four clicks logs one HUD refresh and one map refresh.
  view.pollMode = 0;
  percentagesDownButtonClick(host);
  percentagesUpButtonClick(host);
  percentagesDownButtonClick(host);
  EXPECT_EQ(view.partyListOffset, 4);
  EXPECT_EQ(host.takeLog(), (Log{"refreshHud", "refreshMap", "refreshHud", "refreshMap", "refreshHud", "refreshMap",
                                 "refreshHud", "refreshMap"}));
  EXPECT_EQ(shownPoll(game.get(), view), player().generalPoll.get());
  EXPECT_TRUE(lockedSeatsButtonHidden(view));
}

// The selected party is the one dropped, so the panel can no longer show its primary.
TEST_F(Commands, APartyWhoseConventionIsHeldLeavesTheListAndThePanelTurnsToTheGeneralElection) {
  TMainViewState& view = host.state;
  const size_t before = view.partyList.size();
  view.pollMode = 1;
  view.selectedParty = view.partyList[0];
  view.partyList[0]->conventionHeld = true;
  rebuildPrimaryPartyList(game.get(), view);
  EXPECT_EQ(view.partyList.size(), before - 1);
  EXPECT_EQ(view.pollMode, 0);
  // With primaries off no party is listed. A poll-mode click then has no party to select, so the
  // mode stays 0.
  game->primaries_on = false;
  rebuildPrimaryPartyList(game.get(), view);
  EXPECT_TRUE(view.partyList.empty());
  PollModeButtonClick(host);  // hidden with no parties: nothing to index
  EXPECT_EQ(view.pollMode, 0);
}

// The saved pollMode of 0 is overridden: the saved party is still in its primaries, so the
// primaries view returns with that party's index. The party-list offset is reset to 0, and the
// region and poll offset are taken from the header.
TEST_F(Commands, ALoadedGameWithPrimariesShowsThePrimariesWhileTheSavedPartyHoldsThem) {
  TMainViewState& view = host.state;
  TParty* second = view.partyList[1];
  TSaveHeader header;
  header.pollMode = 0;
  header.selectedRegion = 2;
  header.pollListOffset = 4;
  header.selectedPartyId = second->id;
  view.partyListOffset = 8;
  takeLoadedView(header, game.get(), view);
  EXPECT_EQ(view.pollMode, 1);
  EXPECT_EQ(view.selectedParty, second);
  EXPECT_EQ(view.selectedPartyIndex, 1);
  EXPECT_EQ(view.selectedRegion, 2);
  EXPECT_EQ(view.pollListOffset, 4);
  EXPECT_EQ(view.partyListOffset, 0);
  // Once the party's convention is held, or the saved id matches no party, the loaded view falls
  // back to the general election at index 0.
  second->conventionHeld = true;
  takeLoadedView(header, game.get(), view);
  EXPECT_EQ(view.pollMode, 0);
  header.selectedPartyId = "no such party";
  second->conventionHeld = false;
  takeLoadedView(header, game.get(), view);
  EXPECT_EQ(view.pollMode, 0);
  EXPECT_EQ(view.selectedPartyIndex, 0);
}

TEST_F(Commands, TargetingPointsRefuseWithTheirMessagesAndTradeOneCommandPoint) {
  HQ& hq = *player().hq;
  BoxRecorder boxes;
  // With nothing left to remove, the refusal box is shown and the screen is still refreshed and
  // repainted.
  hq.targetingCP = 0;
  lessTargetingPointsButtonClick(host);
  EXPECT_EQ(boxes.game, Log{"Already using 0 CPs for targeting! [OK]"});
  EXPECT_EQ(host.takeLog(), (Log{"refreshHud", "drawScreen", "repaint"}));

  // One command point is in targeting, counted as spent.
  hq.targetingCP = 1;
  hq.cpSpent = 1;
  // Fill targets until exactly 9 points are free, then free one more.
  for (int region = 0; hq.GetTargetingPointsFree() > 9 && region < hq.regionCount; ++region) {
    hq.targetingSlots[static_cast<size_t>(region)] = 1;
    hq.targetingTable[static_cast<size_t>(region)][0] = 1;
  }
  // With 9 points free, the command point cannot go and the box asks for targets to be freed. With
  // 10 free it can go, and the point returns to the available ones.
  ASSERT_EQ(hq.GetTargetingPointsFree(), 9);
  boxes.game.clear();
  lessTargetingPointsButtonClick(host);
  EXPECT_EQ(hq.GetTargetingCP(), 1);
  ASSERT_EQ(boxes.game.size(), 1u);
  EXPECT_EQ(boxes.game[0].substr(0, 30), "You need to free up some Targe");
  // One point fewer in use: exactly 10 free, and the command point goes back.
  for (int region = hq.regionCount - 1; region >= 0; --region)
    if (hq.targetingTable[static_cast<size_t>(region)][0] != 0) {
      hq.targetingTable[static_cast<size_t>(region)][0] = 0;
      break;
    }
  ASSERT_EQ(hq.GetTargetingPointsFree(), 10);
  const int cpFree = hq.GetAvailableCP();
  const int used = hq.GetTargetingPointsUsed();
  lessTargetingPointsButtonClick(host);
  EXPECT_EQ(hq.GetTargetingCP(), 0);
  EXPECT_EQ(hq.GetAvailableCP(), cpFree + 1);
  EXPECT_EQ(targetingPointsText(hq),
            "Targeting Points: " + std::to_string(used) + "/" + std::to_string(hq.GetTargetingPointsTotal()) + " used");

  boxes.game.clear();
  // No command point left to spend: the box refuses. One more in the total is taken at once,
  // leaving none available.
  hq.cpTotal = hq.cpSpent;
  moreTargetingPointsButtonClick(host);
  EXPECT_EQ(boxes.game, Log{"No more CPs available! [OK]"});
  EXPECT_EQ(hq.GetTargetingCP(), 0);
  hq.cpTotal = hq.cpSpent + 1;
  moreTargetingPointsButtonClick(host);
  EXPECT_EQ(hq.GetTargetingCP(), 1);
  EXPECT_EQ(hq.GetAvailableCP(), 0);
}

// Outside primaries mode there is no list, and clicking the button opens nothing.
TEST_F(Commands, TheDelegatesListShowsOnlyInPrimariesModeWithoutCancel) {
  TMainViewState& view = host.state;
  view.pollMode = 0;
  EXPECT_FALSE(delegatesList(game.get(), view));
  evButtonClick(host);  // nothing opens
  PollModeButtonClick(host);
  const std::optional<TDelegatesList> list = delegatesList(game.get(), view);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->title, "Confirmed Delegates For " + view.selectedParty->name + " Primaries.");
  EXPECT_NE(list->caption.find(" Delegates Needed For Majority. (Available: "), std::string::npos);
  ASSERT_EQ(list->lines.size(), view.selectedParty->leaders.size());
  EXPECT_NE(list->lines[0].find(" - 0 (Est.: "), std::string::npos);
  bool cancelShown = true;
  std::string title;
  // The delegates list opens in the load dialog; the script records whether its cancel image shows
  // and what its title is.
  Application->ScriptModal([&](TForm& form) {
    auto& dialog = dynamic_cast<TloadForm&>(form);
    cancelShown = dialog.cancelOnImage->Visible;
    title = dialog.title();
    form.ModalResult = 1;
  });
  evButtonClick(host);
  EXPECT_FALSE(cancelShown);
  EXPECT_EQ(title, list->title);
}

TEST_F(Commands, FootSoldiersNeedARegionAndThePlayersScreenPurgesRejectedOffers) {
  BoxRecorder boxes;
  EXPECT_FALSE(footSoldiersAllowed(host));
  EXPECT_EQ(boxes.game, Log{"Select a region by clicking on the main map first. [OK]"});
  host.state.selectedRegion = 0;
  EXPECT_TRUE(footSoldiersAllowed(host));

  auto& offers = player().leader->relations->offers;
  // Two offers have state 4. Closing the players screen purges those two and keeps the others in
  // order, then stores the running mate's pip and energy costs.
  for (int state : {1, 4, 3, 4}) {
    offers.push_back(std::make_unique<TOffer>());
    offers.back()->state = state;
  }
  playersScreenClosed(host, 2, 100);
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0]->state, 1);
  EXPECT_EQ(offers[1]->state, 3);
  EXPECT_EQ(host.state.runningMatePipCost, 2);
  EXPECT_EQ(host.state.runningMateEnergyCost, 100);
  EXPECT_EQ(host.takeLog(), Log{"refreshHud"});
}

// The script stands in for the options screen's own closing, so the player's options file is not
// written.
TEST_F(Commands, TheOptionsMenuAppliesOptionsOnlyWhenDoneAndCarriesOutItsCommand) {
  BoxRecorder boxes;
  host.options.soundOn = 0;
  // Done: the options applied, nothing more than the map refreshed.
  Application->ScriptModal([](TForm& form) {
    // What the close picture leaves, without writing the player's file.
    dynamic_cast<ToptionsForm&>(form).applied.soundOn = 1;
    form.ModalResult = 1;
  });
  optionsButtonClick(host);
  EXPECT_EQ(host.options.soundOn, 1);
  EXPECT_EQ(host.takeLog(), (Log{"applyOptions", "refreshMap"}));
  struct Case {
    int result;
    Log log;
  };
  // Result 2 frees the game and closes the screen, 3 frees it and starts the opening flow, and an
  // unlisted result such as 9 only refreshes the map. The running game is set again before each
  // case.
  for (const Case& c : {Case{2, {"refreshMap", "freeGame", "close"}}, Case{3, {"refreshMap", "freeGame", "startFlow"}},
                        Case{9, {"refreshMap"}}}) {
    host.running = game.get();
    optionsResult(host, c.result);
    EXPECT_EQ(host.takeLog(), c.log) << c.result;
  }
  // Online help: the notice, then the browser.
  onlineHelpUrl = "not a web address";  // refused by the opener: nothing starts
  // The notice appears even though the opener refuses the address.
  optionsResult(host, 7);
  ASSERT_EQ(boxes.game.size(), 1u);
  EXPECT_EQ(boxes.game[0],
            "You will now go to the latest online help through your default web-browser. You can also view the local "
            "help file by pressing F1 while in Stumpwick. [OK]");
}

// Each handler name must appear exactly once in kMainScreenOpeners, and every named handler must
// be present.
TEST(MainScreenOpeners, EveryModalScreenOfTheMainScreenIsListedOnce) {
  std::set<std::string> handlers;
  for (const TScreenOpener& o : kMainScreenOpeners) EXPECT_TRUE(handlers.insert(o.handler).second) << o.handler;
  for (const char* handler : {"regionalMomentumButtonClick", "pollingButtonClick", "spinButtonClick",
                              "researchButtonClick", "themeButtonClick", "platformButtonClick", "endorsersButtonClick",
                              "fsButtonClick", "crusadersButtonClick", "adsButtonClick", "graphsButtonClick",
                              "playersButtonClick", "recapButtonClick", "strategyButtonClick",
                              "PredictionToolButtonClick", "optionsButtonClick"})
    EXPECT_EQ(handlers.count(handler), 1u) << handler;
}

}  // namespace
