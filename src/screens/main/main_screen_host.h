// The few things of the main screen that its commands, the save and load
// flow and the turn timer need. The main screen implements this interface
// and keeps its view state in a TMainViewState, so each command is a plain
// function over it, testable without the main screen itself.
#pragma once

#include <string>
#include <vector>

#include "screens/main/main_screen_view.h"
#include "screens/turn/save_game.h"
#include "shared/options_file.h"

class TForm;
class TGameXml;
class TOfferLink;
class TParty;

// What the commands read and change of the main screen's view.
struct TMainViewState {
  int selectedRegion = 0;  // the region count stands for the nation
  int viewMode = 0;        // 0 normal, 1 foot soldiers, 2 ads, 4 momentum, 5 ballot
  int pollMode = 0;        // 0 general election, 1 primaries of selectedParty
  std::vector<TParty*> partyList;  // parties still holding primaries
  int selectedPartyIndex = 0;
  TParty* selectedParty = nullptr;
  int pollListOffset = 0;   // first row of the primaries poll list
  int partyListOffset = 0;  // first row of the general-election poll list
  bool activityForLeader = true;
  int runningMatePipCost = 0;
  int runningMateEnergyCost = 0;
  bool busy = false;
};

class TMainScreenHost {
 public:
  virtual ~TMainScreenHost() = default;

  // The owner of every screen the commands open, and of their boxes.
  virtual TForm* mainForm() = 0;
  // The running game; null between games.
  virtual TGameXml* game() = 0;
  virtual TMainViewState& view() = 0;
  // What the information screens read: the game and the view; the main
  // screen adds its pictures.
  virtual TMainScreenView screenView() {
    TMainScreenView v;
    v.game = game();
    v.selectedRegion = view().selectedRegion;
    v.pollMode = view().pollMode;
    v.selectedParty = view().selectedParty;
    return v;
  }

  // --- saving and loading ---
  // The 17-line header from the main screen's members.
  virtual TSaveHeader saveHeader() = 0;
  // Puts a save read whole in play: frees the running game, takes the
  // header's members, the scenario, the map and pictures, rebuilds the
  // issue and region pictures and the primaries party list, redraws and
  // starts the turn timer.
  virtual void adoptLoadedGame(TLoadedSave save) = 0;
  // The non-modal "Please wait" box.
  virtual void showStatusBox(const std::string& text) = 0;
  virtual void closeStatusBox() = 0;

  // --- the player's options ---
  virtual TGameOptions gameOptions() = 0;
  virtual void applyOptions(const TGameOptions& options) = 0;

  // --- refreshing ---
  virtual void refreshHud() = 0;
  virtual void refreshMap() = 0;
  virtual void reselectRegion() = 0;
  // Composes the face; repaint() shows it.
  virtual void drawScreen() = 0;
  virtual void repaint() = 0;
  // The map's click handling at a point of the map picture.
  virtual void clickMap(int x, int y) = 0;

  // --- the game's life ---
  virtual void freeGame() = 0;
  // Closes the main window; its close query decides.
  virtual void closeMainScreen() = 0;
  virtual void runStartFlow() = 0;
  // Ends the turn as the done button does.
  virtual void doneButtonClick() = 0;

  // --- what the information screens borrow ---
  // The network game's side of offers; none outside network play.
  virtual TOfferLink* offerLink() { return nullptr; }
};
