// The main screen's commands: what each button does to the game and the
// view, as functions over the main screen (TMainScreenHost), so the main
// screen only wires its buttons to them. The end of turn and the network
// handlers live elsewhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

class HQ;
class TGameXml;
class TMainScreenHost;
class TPollData;
struct TMainViewState;
struct TSaveHeader;

// The screens the main screen opens modally, each of a later piece of work.
// Every opener follows one pattern: create the screen owned by the main
// screen, set its global pointer and inputs, ShowModal, let the main window
// repaint (Update), free it, then the follow-up (openModalScreen in
// screens/screen_opener.h does all but the follow-up). Wire each when its
// screen lands; the table keeps the list whole.
enum class TFollowUp { None, Hud, HudAndMap, HudBeforeFree, Players, Strategy, Options };
struct TScreenOpener {
  const char* handler;
  const char* screen;
  const char* inputs;
  TFollowUp followUp;
  bool built;  // false until the screen exists
};
extern const std::vector<TScreenOpener> kMainScreenOpeners;

// --- viewing modes (no repaint: the next hover over the map does it) ---
void fsViewingModeButtonClick(TMainViewState& view);
void adViewingModeButtonClick(TMainViewState& view);
void momentumViewingModeButtonClick(TMainViewState& view);
void ballotViewingModeButtonClick(TMainViewState& view);
void MainViewModeButtonClick(TMainViewState& view);

// --- the poll panel ---
void percentagesUpButtonClick(TMainScreenHost& host);
void percentagesDownButtonClick(TMainScreenHost& host);
void PollModeButtonClick(TMainScreenHost& host);
void nextPartyButtonClick(TMainScreenHost& host);
void previousPartyButtonClick(TMainScreenHost& host);
// The parties whose convention has not been held, when primaries are on;
// the panel turns to the general election when the selected party is gone.
void rebuildPrimaryPartyList(TGameXml* game, TMainViewState& view);
// After a load: the view the save names. The panel shows the primaries in a
// game with primaries (whatever the save says) while the saved party still
// holds them.
void takeLoadedView(const TSaveHeader& header, TGameXml* game, TMainViewState& view);
// The poll every panel and the map show.
TPollData* shownPoll(TGameXml* game, const TMainViewState& view);
// The locked-seats button shows in primaries mode only.
bool lockedSeatsButtonHidden(const TMainViewState& view);

// --- targeting points (10 a command point) ---
void lessTargetingPointsButtonClick(TMainScreenHost& host);
void moreTargetingPointsButtonClick(TMainScreenHost& host);
// "Targeting Points: u/t used".
std::string targetingPointsText(const HQ& hq);
// Centred between the arrows: a the less button's right edge, b the more
// button's left edge.
int targetingPointsLabelLeft(int a, int b, int labelWidth);

// --- the delegates of the primaries ---
struct TDelegatesList {
  std::string title;
  std::string caption;
  std::vector<std::string> lines;
};
// Empty outside primaries mode.
std::optional<TDelegatesList> delegatesList(TGameXml* game, const TMainViewState& view);
// Shows the list in the pick-list dialog, without Cancel.
void evButtonClick(TMainScreenHost& host);

// --- the activity panel ---
// What a click on the candidate's (leaderButton) or the running mate's
// activity button does: a visible panel, whoever it shows, is closed and
// nothing opens; otherwise a panel opens for the button's person.
enum class TActivityAction { Close, OpenForLeader, OpenForViceLeader };
TActivityAction activityButtonClick(TMainViewState& view, bool panelVisible, bool leaderButton);

// --- screens and their aftermath ---
// False, after "Select a region by clicking on the main map first.", while
// the nation is selected.
bool footSoldiersAllowed(TMainScreenHost& host);
// After the players screen: the current candidate's rejected offers go, and
// the running mate's costs are kept for the end of turn.
void playersScreenClosed(TMainScreenHost& host, int runningMatePipCost, int runningMateEnergyCost);
// After the strategy screen: map clicks so that map and panels agree.
void strategyScreenClosed(TMainScreenHost& host);
// The options menu: opens it, applies the options it was closed with, then
// carries out its command.
void optionsButtonClick(TMainScreenHost& host);
void optionsResult(TMainScreenHost& host, int result);
// The online help page (a deployment setting).
extern std::string onlineHelpUrl;
void helpButtonClick(TMainScreenHost& host);
void closeButtonClick(TMainScreenHost& host);
