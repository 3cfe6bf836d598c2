// The main screen's buttons wired to their commands, and the main screen as
// the commands' host: the options it holds, the header of its saves and a
// loaded game taken over whole.
#include <functional>

#include "data/candidates/party.h"
#include "engine/game_xml.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/gfx/bitmap.h"
#include "screens/campaign/advertising_form.h"
#include "screens/campaign/electoral_strategy_form.h"
#include "screens/campaign/endorsers_form.h"
#include "screens/campaign/focus_chooser.h"
#include "screens/campaign/footsoldiers_form.h"
#include "screens/campaign/hq_form.h"
#include "screens/campaign/offers_form.h"
#include "screens/campaign/platform_form.h"
#include "screens/campaign/research_form.h"
#include "screens/campaign/spin_meisters_form.h"
#include "screens/information/players_info.h"
#include "screens/information/players_info_form.h"
#include "screens/information/poll_form.h"
#include "screens/information/regional_issues_form.h"
#include "screens/kit/form_kit.h"
#include "screens/main/activity_panel.h"
#include "screens/main/information_openers.h"
#include "screens/main/main_commands.h"
#include "screens/main/main_form.h"
#include "screens/map/main_map.h"
#include "screens/turn/save_load_flow.h"
#include "screens/turn/turn_summary_form.h"
#include "shared/xml/scenario_data.h"

namespace {

// TmainForm cannot derive from TMainScreenHost itself: its members `game`
// and the global `mainForm` would clash with the interface's functions of
// those names. This host forwards to it instead.
class TMainFormHost final : public TMainScreenHost {
 public:
  explicit TMainFormHost(TmainForm& form) : form_(form) {}

  TForm* mainForm() override { return &form_; }
  TGameXml* game() override { return form_.game.get(); }
  TMainViewState& view() override { return form_; }
  TMainScreenView screenView() override { return form_.screenView(); }
  TSaveHeader saveHeader() override { return form_.saveHeader(); }
  void adoptLoadedGame(TLoadedSave save) override { form_.adoptLoadedGame(std::move(save)); }
  void showStatusBox(const std::string& text) override { form_.showStatusBox(text); }
  void closeStatusBox() override { form_.closeStatusBox(); }
  TGameOptions gameOptions() override { return form_.gameOptions(); }
  void applyOptions(const TGameOptions& options) override { form_.applyOptions(options); }
  // A command's panels are shown at once: the face is composed only on a
  // hover change or a map rebuild, so a screen's close would leave the
  // face it covered (its points, its work icons) until the pointer moved.
  void refreshHud() override {
    form_.refreshHud();
    form_.drawScreen();
    form_.Repaint();
  }
  void refreshMap() override { form_.refreshMap(); }
  void reselectRegion() override { form_.reselectRegion(); }
  void drawScreen() override { form_.drawScreen(); }
  void repaint() override { form_.Repaint(); }
  void clickMap(int x, int y) override { form_.mapImageMouseUp(x, y); }
  void freeGame() override { form_.freeGame(); }
  void closeMainScreen() override { form_.Close(); }
  void runStartFlow() override { form_.runStartFlow(); }
  void doneButtonClick() override {
    if (form_.doneButton->OnClick) form_.doneButton->OnClick(&form_);
  }
  TOfferLink* offerLink() override { return form_.network ? form_.network->offerLink() : nullptr; }

 private:
  TmainForm& form_;
};

}  // namespace

TMainScreenHost& TmainForm::host() {
  if (!host_) host_ = std::make_unique<TMainFormHost>(*this);
  return *host_;
}

TMainScreenView TmainForm::screenView() const {
  TMainScreenView v;
  v.game = game.get();
  v.selectedRegion = selectedRegion;
  v.pollMode = pollMode;
  v.selectedParty = selectedParty;
  v.graphicsFolder = scenarioGraphicsFolder;
  v.issueImages = issueImages.get();
  v.regionImages = regionImages.get();
  v.cleanMap = mapView ? &mapView->mapBitmap : nullptr;
  v.fiveColourMap = fiveColourMap;
  return v;
}

void TmainForm::wireCommands() {
  auto wire = [](TButton* button, std::function<void()> command) {
    button->OnClick = [command = std::move(command)](TObject*) { command(); };
  };
  // The viewing modes repaint nothing themselves: the click also lands on
  // the map below them, which rebuilds it in the new mode.
  wire(fsViewingModeButton, [this] { ::fsViewingModeButtonClick(*this); });
  wire(adViewingModeButton, [this] { ::adViewingModeButtonClick(*this); });
  wire(momentumViewingModeButton, [this] { ::momentumViewingModeButtonClick(*this); });
  wire(ballotViewingModeButton, [this] { ::ballotViewingModeButtonClick(*this); });
  wire(MainViewModeButton, [this] { ::MainViewModeButtonClick(*this); });

  wire(percentagesUpButton, [this] { ::percentagesUpButtonClick(host()); });
  wire(percentagesDownButton, [this] { ::percentagesDownButtonClick(host()); });
  wire(PollModeButton, [this] { ::PollModeButtonClick(host()); });
  wire(nextPartyButton, [this] { ::nextPartyButtonClick(host()); });
  wire(previousPartyButton, [this] { ::previousPartyButtonClick(host()); });
  wire(lessTargetingPointsButton, [this] { ::lessTargetingPointsButtonClick(host()); });
  wire(moreTargetingPointsButton, [this] { ::moreTargetingPointsButtonClick(host()); });
  wire(evButton, [this] { ::evButtonClick(host()); });
  wire(LockedSeatsButton, [this] { ::evButtonClick(host()); });

  wire(optionsButton, [this] { ::optionsButtonClick(host()); });
  wire(helpButton, [this] { ::helpButtonClick(host()); });
  wire(themeButton, [this] { ::themeButtonClick(host()); });
  wire(graphsButton, [this] { ::graphsButtonClick(host()); });
  wire(PredictionToolButton, [this] { ::PredictionToolButtonClick(host()); });

  // The campaign and information screens.
  wire(playersButton, [this] { ::playersButtonClick(host()); });
  wire(pollingButton, [this] { ::pollingButtonClick(host()); });
  wire(recapButton, [this] { ::recapButtonClick(host()); });
  wire(crusadersButton, [this] { ::crusadersButtonClick(host()); });
  wire(fsButton, [this] { ::fsButtonClick(host()); });
  wire(endorsersButton, [this] { ::endorsersButtonClick(host()); });
  wire(researchButton, [this] { ::researchButtonClick(host(), screenView()); });
  wire(platformButton, [this] { ::platformButtonClick(host(), screenView()); });
  wire(regionalMomentumButton, [this] { ::regionalMomentumButtonClick(host(), screenView()); });
  wire(strategyButton, [this] { ::strategyButtonClick(host(), screenView()); });
  wire(spinButton, [this] { ::spinButtonClick(host(), screenView()); });
  wire(adsButton, [this] {
    const TMainScreenView view = screenView();
    ::adsButtonClick(host(), view, focusChooserFor(this, view));
  });
  wire(LeaderActivityButton, [this] { activityButton(true); });
  wire(ViceLeaderActivityButton, [this] { activityButton(false); });
  // The players screen's offers button.
  runOffersScreen = [this](TComponent* owner) {
    auto* form = dynamic_cast<TForm*>(owner);
    return openOffersScreen(form ? form : this, game.get());
  };
}

// The panel fills the upper right, from its shapes' top down to 4 pixels
// above the footer, over the main screen's background.
void TmainForm::activityButton(bool leaderButton) {
  TActivityPanelPlace place;
  const int left = upperRightLeft_TSh->Left;
  const int top = upperRightTop_TSh->Top;
  place.area = Rect(left, top, upperRightRight_TSh->Left + upperRightRight_TSh->Width + 1,
                     applicationFooterShape->Top - 4);
  place.background = backgroundImage->Picture->Bitmap;
  place.issueImages = issueImages.get();
  activityPanelButtonClick(host(), activityPanel, leaderButton, place);
}

// --- options -----------------------------------------------------------------

void TmainForm::readOptionsFile() {
  const TOptionsReading reading = ::readOptionsFile();
  if (!reading.problem.empty()) Application->MessageBox(reading.problem, "File Error", MB_OK);
  applyOptions(reading.options);
}

TGameOptions TmainForm::gameOptions() const {
  TGameOptions options;
  options.soundOn = soundOn;
  options.hoverHelpOn = hoverHelpOn;
  options.fiveColourMap = fiveColourMap;
  options.showPercentageChanges = showPercentageChanges;
  options.autosave = autosave;
  return options;
}

void TmainForm::applyOptions(const TGameOptions& options) {
  soundOn = options.soundOn;
  hoverHelpOn = options.hoverHelpOn;
  fiveColourMap = options.fiveColourMap;
  showPercentageChanges = options.showPercentageChanges;
  autosave = options.autosave;
  // The other screens play and hover through the kit.
  formKit.soundOn = soundOn != 0;
  formKit.hoverHelpOn = hoverHelpOn != 0;
}

// --- save and load -------------------------------------------------------------

TSaveHeader TmainForm::saveHeader() const {
  TSaveHeader h;
  h.scenarioFolder = scenarioFolder;
  h.pollMode = pollMode;
  h.selectedRegion = selectedRegion;
  h.mapMode = mapMode;
  h.soundOn = soundOn;
  h.hoverHelpOn = hoverHelpOn;
  h.autosave = autosave ? 1 : 0;
  h.timedGame = timedGame ? 1 : 0;
  h.secondsPerTurn = secondsPerTurn;
  h.moneyCoefficient = game ? game->money_coefficient : 1;
  h.hareNiemeyer = graphics->mainMap->hareNiemeyer;
  h.twoPartyPreferred = graphics->mainMap->twoPartyPreference;
  h.reservedMapSetting = graphics->mainMap->spareSetting;
  h.scenarioGraphicsFolder = scenarioGraphicsFolder;
  h.pollListOffset = pollListOffset;
  h.selectedPartyId = selectedParty ? selectedParty->id : std::string();
  return h;
}

void TmainForm::adoptLoadedGame(TLoadedSave save) {
  const TSaveHeader& h = save.header;
  freeGame();
  scenarioFolder = h.scenarioFolder;
  mapMode = h.mapMode;
  // The options saved with the game replace the options file's, so a loaded
  // game plays as it was saved; the five-colour map and "+-" are not saved
  // and stay.
  TGameOptions options = gameOptions();
  options.soundOn = h.soundOn;
  options.hoverHelpOn = h.hoverHelpOn;
  options.autosave = h.autosave != 0;
  applyOptions(options);
  timedGame = false;
  secondsPerTurn = 0;
  if (h.timedGame != 0) setTimedGame(h.secondsPerTurn);
  graphics->mainMap->hareNiemeyer = h.hareNiemeyer;
  graphics->mainMap->twoPartyPreference = h.twoPartyPreferred;
  graphics->mainMap->spareSetting = h.reservedMapSetting;
  scenarioGraphicsFolder = h.scenarioGraphicsFolder;

  gameScenarioData = std::move(save.scenarioData);
  scenarioData = gameScenarioData.get();
  game = std::move(save.game);
  mapImage->Picture->Assign(save.map.get());
  mapView->mapBitmap.Assign(save.map.get());
  loadIssueImages(scenarioData ? scenarioData->getIssues() : nullptr);
  loadRegionImages();
  if (save.capitol && !save.capitol->Empty()) capitolImage->Picture->Assign(save.capitol.get());

  takeLoadedView(h, game.get(), *this);
  redrawAllOnRegion(h.selectedRegion);
  startTurnTimer();
}

bool TmainForm::loadGame() { return ::loadGame(host()); }
