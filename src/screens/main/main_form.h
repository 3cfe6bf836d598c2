// The main game screen: the one window that lives as long as the game
// program runs. It owns the running game, the skin painter and every
// picture list of the screen. Its designed controls are all invisible
// records (bounds, hidden flag ShowHint, cursor, help text, action) that the
// compose step paints into a back buffer; the paint step copies that buffer
// to the window. The units by topic:
//   main_form.cpp            creation, first showing, closing, keys, pictures
//   main_form_hot_spots.cpp  the tables of hot spots, shapes and labels
//   main_form_paint.cpp      compose, seat bar, person icons, refresh order
//   main_form_panels.cpp     candidate, money, time and hint updaters
//   main_form_poll_panel.cpp poll panel, seats panel and campaign rows
//   main_form_start.cpp      the start flow's host: a new or loaded game
//                            taken over, the status box
//   main_form_commands.cpp   the buttons wired to their commands, the
//                            commands' host, options, save and load
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "screens/main/main_screen_host.h"
#include "screens/main/main_screen_network.h"
#include "screens/main/main_screen_view.h"
#include "screens/map/map_view.h"
#include "screens/setup/start_flow.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class MainGraphics;
class TBitmap;
class TButton;
class TGameXml;
class TImage;
class TImageList;
class TLabel;
class TLeader;
class TOpenDialog;
class TParty;
class TPlayer;
class TPollData;
class TPoliticalUnit;
class TSaveDialog;
class TScenarioData;
class TShape;
class TActivtyForm;
class TTimer;
class TTurnHost;
class TXmlNode;
class TmessageForm;

// The view state the commands share (selected region, view and poll modes,
// party list, offsets, running-mate costs, busy) is the TMainViewState base.
class TmainForm : public TForm, public TStartFlowHost, public TMainViewState {
 public:
  static constexpr const char* kApplicationTitle = "Stumpwick";
  static constexpr const char* kVersion = "1.7.3";
  static constexpr TColor kFormColour = 0x400000;  // RGB(0, 0, 64)
  static constexpr int kButtonCount = 34;
  static constexpr int kIconCount = 17;

  // Runs the creation steps. The game folder (made the current folder)
  // is the program's own unless one is given.
  explicit TmainForm(TComponent* owner, std::string gameFolder = "");
  ~TmainForm() override;

  // --- life cycle ----------------------------------------------------------
  void FormCreate(TObject* sender);
  void FormShow(TObject* sender);
  bool FormCloseQuery(TObject* sender);
  void FormKeyPress(TObject* sender, char& key);
  void FormPaint(TObject* sender);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

  void setTitle();
  // Maximised on a screen of at most 800 x 600, else a centred octagon.
  void setLayout(int screenWidth, int screenHeight);
  bool checkScreenSize(int screenWidth, int screenHeight) const;
  void createGraphics();
  void showIntro(const std::function<void()>& duringPause) override;
  // Set by the game's entry: the pictures only the main screen shows (its
  // buttons, backdrop and back buffer) are made while the intro waits out
  // of sight, not before the intro shows.
  static inline bool picturesDuringIntro = false;
  void loadScreenPictures();

  // --- start flow (the start screens until a game runs) -----------------------
  // Shows the start screen (the intro first on the first run) and whatever
  // its result leads to; returns when a game runs or the program closes.
  TStartFlow::TOutcome runStartFlow();
  TComponent* startFormsOwner() override { return this; }
  void resetForStartFlow() override;
  bool loadGame() override;
  void showStatusBox(const std::string& text) override;
  void closeStatusBox() override;
  void setTimedGame(int seconds) override;
  void freeGame() override;
  // Closes the activity panel however it goes (its button, the end of the
  // turn, the game freed): the map is the candidate's again.
  void closeActivityPanel();
  void adoptGame(std::unique_ptr<TGameXml> newGame, std::unique_ptr<TScenarioData> documents,
                 const std::string& folder, const std::string& graphicsFolder) override;
  int* selectedRegionSlot() override { return &selectedRegion; }
  void beginFirstTurn() override;
  void showLoadedGame() override;
  bool startNetworkFlow() override;
  void exitFromStartScreen() override;
  // A first turn begun while the window is still on its way to the screen
  // (the start flow runs in the show step) waits until it is there, so its
  // questions and summary stand over the painted main screen.
  void setVisible(bool visible) override;

  // The scenario's pictures; scenarioFolder must be set (and game for the
  // region pictures). Each reports a picture it cannot read and goes on.
  void loadIssueImages(TXmlNode* issues);
  void loadMap();
  void loadRegionImages();
  void resetMapToggles();
  // The scenario's lower-left picture, from scenarioGraphicsFolder.
  void loadCapitolImage();

  // --- hot spots, pictures, texts (creation steps) ---------------------------
  void loadButtonPictures();
  void setLabelTexts();
  void loadCursors();
  void assignLabelGroups();
  void setHoverTexts();
  void buildControlLists();

  // --- painting ---------------------------------------------------------------
  void drawScreen();
  void refreshHud();
  void redrawAll();
  // The full redraw opens on the whole country; a loaded game then goes back
  // to the region it was saved on, when that is one of the game's regions.
  void redrawAllOnRegion(int region);
  void drawSeatBar();
  void drawLeaderButtonIcon();
  void drawRunningMateButtonIcon();
  // The map at the current selection, then compose and paint.
  void reselectRegion();
  void refreshMap();
  void mapImageMouseUp(int x, int y);

  // --- panels -----------------------------------------------------------------
  void updateSeatsHint();
  void updateRegionHints();
  void updateEnergyBar();
  void updateEconomy();
  void updateHudIcons();
  void updateDate();
  void updateCandidatePanel();
  void updateMorale();
  void updateWhereabouts();
  void updateRegionTitle();
  void updateRegionImage();
  void updateTitleLabel();
  void centreKelmLabel();
  std::string regionInfoText() const;
  void updatePollPanel();
  void clearPollPanel();
  void updatePollHeader();
  void updatePollPercentages();
  void updatePollColourFrames();
  void updatePollChanges();
  void updatePartyNavigation();
  void updatePollToggles();
  void updateSeatCounts();
  void updateCampaignRows();
  void updateCampaignRow(TLeader* candidate, int row);
  void updateLockedSeatsButton();
  void updateTargetingPointsLabel();
  // The poll every panel and the map show; null before the first poll.
  TPollData* shownPoll() const;
  void rebuildPrimaryPartyList();

  // --- commands of this screen (main_form_commands.cpp) -----------------------
  // The main screen as its commands, the screens' openers, the save and
  // load flow and the turn timer see it.
  TMainScreenHost& host();
  // What the information screens read of the main screen.
  TMainScreenView screenView() const;
  // The two activity buttons.
  void activityButton(bool leaderButton);
  // Every button whose command exists calls it.
  void wireCommands();
  void closeButtonClick(TObject* sender);
  // The options file, read once at the first showing; a broken one is
  // reported and replaced by the defaults.
  void readOptionsFile();
  TGameOptions gameOptions() const;
  void applyOptions(const TGameOptions& options);
  // The header of a save, from the screen's members.
  TSaveHeader saveHeader() const;
  // A save read whole takes the running game's place.
  void adoptLoadedGame(TLoadedSave save);

  // --- the turn cycle (main_form_turn.cpp) -------------------------------------
  // The main screen as the turn cycle sees it; it holds the one turn guard
  // and the turn timer.
  TTurnHost& turnHost();
  // The done button (and the space key, and the timer at zero): the end of
  // the turn, refused while a turn is being ended or opened.
  void doneButtonClick(TObject* sender);
  void TurnTimerTimer(TObject* sender);
  void startTurnTimer();

  // --- network play -------------------------------------------------------------
  // Installed by the program; without one the start screen's network choice
  // leads back to the start screen.
  static TMainScreenNetworkFactory networkFactory;
  // The network half while a network game runs at this machine.
  std::unique_ptr<TMainScreenNetwork> network;

  // --- state (the names every screen uses) ------------------------------------
  // The scenario's documents the game was built from: the game links to
  // them, so they go only after it.
  std::unique_ptr<TScenarioData> gameScenarioData;
  std::unique_ptr<TGameXml> game;
  TScenarioData* scenarioData = nullptr;  // not owned
  bool networkGame = false;
  bool quitting = false;
  std::array<bool, 5> graphicsReceived{};
  bool autosave = false;
  bool timedGame = false;
  int secondsPerTurn = 0;
  int secondsLeft = 0;
  bool stopWaiting = false;
  bool gameStarted = false;
  // The non-modal box of "Creating game ..." and the like; none when shut.
  std::unique_ptr<TmessageForm> statusBox;
  // The day-by-day schedule, the one screen kept open without modality;
  // none while closed.
  std::unique_ptr<TActivtyForm> activityPanel;
  int normalWidth = 0;
  std::string programFolder;
  std::string scenarioFolder;
  std::string scenarioGraphicsFolder;
  int mapMode = 0;
  int soundOn = 1;
  int hoverHelpOn = 1;
  bool firstStartScreen = true;
  int showPercentageChanges = 0;
  int fiveColourMap = 0;
  std::unique_ptr<TBitmap> regionImage;
  std::unique_ptr<TImageList> issueImages;
  std::unique_ptr<TImageList> regionImages;
  std::unique_ptr<MainGraphics> graphics;
  int language = 0;
  // The back buffer, of the client size.
  std::unique_ptr<TBitmap> screenBitmap;
  // The map's click handling and rebuilding; holds the clean map picture.
  std::unique_ptr<TMapView> mapView;

  // --- designed controls --------------------------------------------------
  // Button hot spots, in list order (index = picture cell).
  TButton *adsButton, *platformButton, *fsButton, *optionsButton, *graphsButton, *playersButton, *recapButton,
      *fsViewingModeButton, *adViewingModeButton, *doneButton, *regionalMomentumButton, *endorsersButton,
      *themeButton, *crusadersButton, *pollingButton, *spinButton, *researchButton, *closeButton,
      *lessTargetingPointsButton, *moreTargetingPointsButton, *percentagesUpButton, *percentagesDownButton,
      *helpButton, *momentumViewingModeButton, *ballotViewingModeButton, *previousPartyButton, *nextPartyButton,
      *PredictionToolButton, *strategyButton, *PollModeButton, *LeaderActivityButton, *ViceLeaderActivityButton,
      *MainViewModeButton, *LockedSeatsButton;
  // Icon hot spots (help text; only evButton takes clicks).
  TButton *regionalMomentumIconButton, *regionalFSIconButton, *regionalAdsIconButton, *regionalCrusadersIconButton,
      *battlegroundIconButton, *fsHUDIconButton, *crusadersHUDIconButton, *adsHUDIconButton, *researchHUDIconButton,
      *cpIconButton, *moneyIconButton, *epIconButton, *evButton, *economyButton, *moneyEuroIconButton,
      *moneyPoundIconButton, *regionFlagButton;
  TImage *backgroundImage, *capitolImage, *portraitImage, *mapImage, *pIconImage;
  TShape *regionalPercentageShape0, *regionalPercentageShape1, *regionalPercentageShape2, *regionalPercentageShape3,
      *regionalPercentageShape, *upperRightTop_TSh, *upperRightLeft_TSh, *upperRightRight_TSh,
      *upperRightMiddleLeftShape, *upperRightLowerLeft_TSh, *upperRightBottom_TSh, *electoralVotesShape,
      *electoralVotesShape0, *electoralVotesShape1, *electoralVotesShape2, *electoralVotesShape3,
      *electoralVotesShape4, *economy_TSh, *epOuterShape, *epInnerShape, *playerPortrait_TSh, *TSh48, *flag_TSh,
      *map_TSh, *PollModeShape, *applicationTitleShape, *applicationFooterShape, *nextPlayerShape;
  TLabel *dateLabel, *daysLeftLabel, *regionLabel, *howMuchAheadLabel, *electoralVotesLabel, *NamePercentage0Label,
      *NamePercentage1Label, *NamePercentage2Label, *NamePercentage3Label, *NamePercentageUndecidedLabel,
      *publicPollPercentagesLabel0, *publicPollPercentagesLabel1, *publicPollPercentagesLabel2,
      *publicPollPercentagesLabel3, *publicPollUndecidedPercentageLabel, *numRegionalPercentage1Label,
      *numRegionalPercentage2Label, *numRegionalPercentage3Label, *numRegionalPercentage4Label,
      *PercentageUndecidedLabel, *changeRegionalPercentage1Label, *changeRegionalPercentage2Label,
      *changeRegionalPercentage3Label, *changeRegionalPercentage4Label, *changeRegionalPercentageUndecidedLabel,
      *changeRegionalPercentageNoneLabel, *mmtLabel0, *mmtLabel1, *mmtLabel2, *mmtLabel3, *fsLabel0, *fsLabel1,
      *fsLabel2, *fsLabel3, *adsLabel0, *adsLabel1, *adsLabel2, *adsLabel3, *cLabel0, *cLabel1, *cLabel2, *cLabel3,
      *electoralVotesTextLabel, *numElectVotes1stLabel, *numElectVotes2ndLabel, *numElectVotes3rdLabel,
      *numElectVotes4thLabel, *numElectVotesTooCloseLabel, *numConstituenciesTotalLabel, *changeElectVotes1stLabel,
      *changeElectVotes2ndLabel, *changeElectVotes3rdLabel, *changeElectVotes4thLabel,
      *changeElectVotesTooCloseLabel, *economyLabel, *LeaderNameLabel, *ViceLeaderNameLabel, *cpTitleLabel, *cpLabel,
      *moneyLabel, *moneyChangeLabel, *energyLabel, *energyPerTurnLabel, *WhereLeaderLabel, *WhereViceLeaderLabel,
      *targetingPointsLabel, *kelmLabel, *applicationTitleLabel, *displayHelpLabel, *partyNameLabel,
      *HighscoreLabel, *TimeRemainingLabel, *moraleLabel, *helpLabel;
  TSaveDialog* saveGameDialog;
  TOpenDialog* loadGameDialog;
  TTimer* TurnTimer;
  TTimer* showMessageTimer;
  std::unique_ptr<TImageList> buttonIconImageList;

  // Per-row groups of the panels.
  std::array<TLabel*, 4> electVotesLabels{}, namePercentageLabels{}, regionalPercentageLabels{},
      publicPollLabels{}, momentumLabels{}, footSoldierLabels{}, crusaderLabels{}, adsLabels{};
  std::array<TLabel*, 5> changeElectVotesLabels{};
  std::array<TLabel*, 6> changeRegionalPercentageLabels{};
  std::array<TShape*, 4> regionalPercentageShapes{};

  // The hot-spot lists in drawing and search order, with their pictures.
  THotSpotList buttonHotSpots, iconHotSpots, images, shapes, labels, pictureButtons;
  QUIBintArray buttonStates{kButtonCount};
  QUIBintArray pictureStates{0};
  std::unique_ptr<TImageList> buttonOnImages, buttonOffImages;

  // The player whose turn it is.
  TPlayer* currentPlayer() const;
  // The selected region, or the nation for the whole country.
  TPoliticalUnit* selectedUnit() const;

 private:
  void openFirstTurnOnScreen();
  bool firstTurnWaiting_ = false;
  bool screenPicturesLoaded_ = false;
  std::unique_ptr<TMainScreenHost> host_;
  // Holds the timer over host_, so it goes first.
  std::unique_ptr<TTurnHost> turn_;
  void wireTurnCycle();
  void createControls();
  void wireEvents();
  // The candidate of a poll row: pollListOffset + row of the selected party.
  TLeader* rowCandidate(int row) const;
  // The party of a general-election row: partyListOffset + row.
  TParty* rowParty(int row) const;
  // The form's view state handed to the map before it rebuilds.
  void syncMapView();
};

extern TmainForm* mainForm;
