// The main screen's life: creation in its fixed steps, the first showing,
// closing, keys, destruction, and the scenario pictures it shows.
#include "screens/main/main_form.h"
#include "screens/turn/network_notify.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/game_xml.h"
#include "data/regions/political_unit.h"
#include "data/regions/political_unit_description.h"
#include "platform/forms/application.h"
#include "platform/forms/button.h"
#include "platform/forms/dialogs.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/screen.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "screens/main/activity_panel.h"
#include "screens/kit/form_kit.h"
#include "screens/setup/help_launcher.h"
#include "screens/setup/intro_form.h"
#include "screens/kit/message_form.h"
#include "screens/turn/turn_guard.h"
#include "screens/turn/turn_host.h"
#include "shared/drawing.h"
#include "shared/messages.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

TmainForm* mainForm = nullptr;

namespace {

constexpr const char* kBackground = "graphics/general/background.bmp";

void reportPicture(const std::string& path, const std::exception& e) {
  SystemMessageBox("Cannot load the picture \"" + path + "\": " + e.what(), "File Error");
}

// One picture of a list: its file (empty when it has none) and whether it
// is keyed on its top-left pixel.
struct TListPicture {
  std::string path;
  bool keyed;
};

// The pictures in order, one cell each; the first that can be read sets the
// list's size. One that cannot be read keeps its place with a blank cell,
// so that cell i stays item i's.
void addPictures(TImageList* list, const std::vector<TListPicture>& pictures, bool masked) {
  std::vector<std::unique_ptr<TBitmap>> loaded;
  for (const TListPicture& p : pictures) {
    auto picture = std::make_unique<TBitmap>();
    try {
      if (!p.path.empty()) picture->LoadFromFile(p.path);
    } catch (const std::exception& e) {
      reportPicture(p.path, e);
    }
    if (picture->Empty()) picture.reset();
    loaded.push_back(std::move(picture));
  }
  const auto first = std::find_if(loaded.begin(), loaded.end(), [](const auto& p) { return p != nullptr; });
  list->Width = first != loaded.end() ? (*first)->Width : 1;
  list->Height = first != loaded.end() ? (*first)->Height : 1;
  for (size_t i = 0; i < loaded.size(); ++i) {
    TBitmap* picture = loaded[i].get();
    if (!picture) {
      TBitmap blank;
      blank.SetSize(list->getWidth(), list->getHeight());
      list->Add(&blank, nullptr);
    } else if (pictures[i].keyed || masked) {
      list->AddMasked(picture, picture->Canvas->Pixels[0][0]);
    } else {
      list->Add(picture, nullptr);
    }
  }
}

}  // namespace

TmainForm::TmainForm(TComponent* owner, std::string folder)
    : TForm(owner, 800, 600), programFolder(std::move(folder)) {
  mainForm = this;
  BorderStyle = bsNone;
  Color = kFormColour;
  Cursor = 1;
  HelpContext = 400;
  Font->Name = "MS Sans Serif";
  Font->Size = 8;
  createControls();
  applicationTitleLabel->Caption.clear();

  saveGameDialog = make<TSaveDialog>();
  saveGameDialog->Filter = "Stumpwick Save Game|*.sav";
  saveGameDialog->DefaultExt = "sav";
  loadGameDialog = make<TOpenDialog>();
  loadGameDialog->Filter = "Stumpwick Save Game|*.sav";
  TurnTimer = make<TTimer>();
  TurnTimer->Enabled = false;
  TurnTimer->Interval = 1000;
  showMessageTimer = make<TTimer>();
  showMessageTimer->Enabled = false;
  showMessageTimer->Interval = 1000;

  wireEvents();
  wireCommands();
  wireTurnCycle();
  FormCreate(this);
}

TmainForm::~TmainForm() {
  // The network half calls back into the screen and its game: it goes first.
  network.reset();
  // The lists and pictures go first, the game last of the screen's own.
  buttonOnImages.reset();
  buttonOffImages.reset();
  issueImages.reset();
  regionImages.reset();
  screenBitmap.reset();
  buttonHotSpots.clear();
  iconHotSpots.clear();
  images.clear();
  shapes.clear();
  labels.clear();
  mapView.reset();
  if (formKit.graphics == graphics.get()) formKit.graphics = nullptr;
  graphics.reset();
  regionImage.reset();
  partyList.clear();
  closeStatusBox();
  game.reset();
  gameScenarioData.reset();
  // The help viewer the game opened goes with it.
  helpLauncher.endViewer();
  if (formKit.mainScreen == this) {
    formKit.mainScreen = nullptr;
    formKit.mainKeyPress = nullptr;
  }
  if (mainForm == this) mainForm = nullptr;
}

void TmainForm::wireEvents() {
  OnShow = [this](TObject* s) { FormShow(s); };
  OnPaint = [this](TObject* s) { FormPaint(s); };
  OnCloseQuery = [this](TObject* s, bool& canClose) { canClose = FormCloseQuery(s); };
  OnKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseDown(s, b, shift, x, y); };
  OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { FormMouseMove(s, shift, x, y); };
  OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState shift, int x, int y) { FormMouseUp(s, b, shift, x, y); };
  closeButton->OnClick = [this](TObject* s) { closeButtonClick(s); };
  // The message boxes hand the Enter key on, so the chat opens over them.
  formKit.mainKeyPress = [this](TObject* s, char& key) { FormKeyPress(s, key); };
  // The network session posts this from its own thread; it arrives here.
  OnMessage = [this](TObject*, unsigned msg, intptr_t, intptr_t) {
    if (msg == kNetworkNotifyMessage && network) network->onNotify();
  };
}

void TmainForm::FormCreate(TObject*) {
  // A second copy of the program is harmless (each has its own folder
  // state), so no single-instance lock is taken.
  language = 0;
  if (programFolder.empty()) programFolder = std::filesystem::path(Application->ExeName).parent_path().string();
  if (!programFolder.empty() && programFolder.back() != '/') programFolder += '/';
  formKit.programFolder = programFolder;
  formKit.enterProgramFolder();
  formKit.mainScreen = this;
  setTitle();
  setLabelTexts();
  if (!FileExists(kBackground)) Application->Terminate();
  viewMode = 0;
  fiveColourMap = 0;
  showPercentageChanges = 0;
  firstStartScreen = true;
  formKit.dragging = false;
  loadCursors();
  assignLabelGroups();
  setHoverTexts();
  buildControlLists();
  setLayout(Screen->Width, Screen->Height);
  closeButton->Left = ClientWidth - closeButton->Width - 20;
  createGraphics();
  if (!picturesDuringIntro) loadScreenPictures();
  regionImage = std::make_unique<TBitmap>();
  partyList.clear();
  game.reset();
  networkGame = quitting = timedGame = stopWaiting = busy = gameStarted = false;
  graphicsReceived.fill(false);
  secondsPerTurn = secondsLeft = 0;
  normalWidth = Width;
}

void TmainForm::setTitle() {
  const std::string title = std::string(kApplicationTitle) + " - Version " + kVersion;
  Application->Title = title;
  applicationTitleLabel->Caption = title;
  Caption = title;
}

void TmainForm::setLayout(int screenWidth, int screenHeight) {
  if (screenWidth <= 800 && screenHeight <= 600) {
    WindowState = wsMaximized;
    return;
  }
  WindowState = wsNormal;
  BorderStyle = bsNone;
  ClientWidth = 800;
  ClientHeight = 600;
  Left = std::max(0, screenWidth / 2 - static_cast<int>(Width) / 2);
  Top = std::max(0, screenHeight / 2 - static_cast<int>(Height) / 2);
  setOctagonWindowRegion(this);
}

bool TmainForm::checkScreenSize(int screenWidth, int screenHeight) const {
  return screenWidth >= 800 && screenHeight >= 600;
}

void TmainForm::createGraphics() {
  graphics = std::make_unique<MainGraphics>();
  graphics->mainMap->twoPartyPreference = 0;
  graphics->mainMap->spareSetting = 0;
  graphics->loadSkin();
  graphics->regionImages = regionImages.get();
  formKit.graphics = graphics.get();
  // Sized with the screen's other pictures.
  screenBitmap = std::make_unique<TBitmap>();

  mapView = std::make_unique<TMapView>(*graphics->mainMap);
  mapView->mapImage = mapImage;
  mapView->helpLabel = helpLabel;
  mapView->fsButton = fsViewingModeButton;
  mapView->adsButton = adViewingModeButton;
  mapView->momentumButton = momentumViewingModeButton;
  mapView->ballotButton = ballotViewingModeButton;
  mapView->targetedButton = MainViewModeButton;
  // Those drawn over the map keep its poll changes from under them.
  for (const THotSpotList* list : {&buttonHotSpots, &iconHotSpots, &labels})
    mapView->settings.controlsOver.insert(mapView->settings.controlsOver.end(), list->begin(), list->end());
  // Region picks come back through the panel refresh.
  mapView->refreshHud = [this] {
    selectedRegion = mapView->selectedRegion;
    refreshHud();
  };
  mapView->drawScreen = [this] {
    drawScreen();
    Repaint();
  };
}

void TmainForm::loadScreenPictures() {
  if (screenPicturesLoaded_) return;
  screenPicturesLoaded_ = true;
  loadButtonPictures();
  // The backdrop: the frame bands and the background tile over the screen.
  TBitmap* backdrop = backgroundImage->Picture->Bitmap;
  backdrop->SetSize(800, 600);
  graphics->paintFrame(backdrop->Canvas, true, true, this);
  screenBitmap->SetSize(ClientWidth, ClientHeight);
}

void TmainForm::showIntro(const std::function<void()>& duringPause) {
  TintroForm intro(this);
  intro.duringPause = [&] {
    loadScreenPictures();
    if (duringPause) duringPause();
  };
  intro.ShowModal();
  // Had the intro ended before its pause, nothing else makes them.
  loadScreenPictures();
}

void TmainForm::FormShow(TObject*) {
  if (!checkScreenSize(Screen->Width, Screen->Height)) {
    showMessageBox(std::string(kApplicationTitle) +
                       " requires screen resolution be set at 800x600 or above. You can change this setting by "
                       "right-clicking on your Desktop, then clicking Properties, clicking Settings, and then "
                       "changing the resolution.",
                   this);
    Close();
    return;
  }
  mapMode = 0;
  Randomize();
  readOptionsFile();
  // The start flow shows the intro before its first start screen.
  if (runStartFlow() == TStartFlow::TOutcome::exit) return;
  centreFormOnScreen(this);
  buttonStates.setAllValues(0);
  drawScreen();
}

bool TmainForm::FormCloseQuery(TObject*) {
  // The other machines may never end their turns: a close during their wait
  // is answered now, and leaving ends the wait.
  const bool waiting = network && network->exchangeRunning();
  // Any other close during a turn is carried out once the turn is over: the
  // turn's frames still hold the game.
  if (!waiting && turnHost().turnGuard().deferClose()) return false;
  if (game && gameStarted) {
    if (!askYesNo("Are you sure you want to exit?", this)) return false;
    quitting = true;
  }
  if (!waiting) return true;
  network->quit();
  // The window goes once the turn has let go of the game.
  return !turnHost().turnGuard().deferClose();
}

void TmainForm::FormKeyPress(TObject*, char& key) {
  // The other machines are being waited for: the turn is already ending.
  if (network && network->exchangeRunning()) return;
  if (key == ' ') {
    // Between games there is no turn to end.
    if (game && doneButton->OnClick) doneButton->OnClick(this);
  } else if (key == '\r' && network) {
    network->openChat();
    key = 0;
  } else if (key == 'q') {
    // A leftover debug key once freed the game unasked; it now closes the
    // window through the close query, which asks while a game runs.
    Close();
  }
}

void TmainForm::closeButtonClick(TObject*) { Close(); }

// --- scenario pictures -------------------------------------------------------

void TmainForm::loadIssueImages(TXmlNode* issues) {
  issueImages = std::make_unique<TImageList>();
  if (!issues) return;
  const std::string folder = "scenarios/" + scenarioFolder + "/issue_images";
  std::vector<TListPicture> pictures;
  for (int i = 0; i < issues->getChildCount(); ++i) {
    TXmlNode* issue = issues->getChild(i);
    TXmlNode* picture = issue->getChildByName("picture");
    if (!picture) {
      auto made = std::make_unique<TXmlNode>();
      made->name = "picture";
      made->setText("issue" + std::to_string(i) + ".bmp");
      picture = made.get();
      issue->addChild(std::move(made));
    }
    const std::string name = picture->getText();
    if (!IsSafeRelativePath(name)) {
      SystemMessageBox("The issue picture \"" + name + "\" of scenarios/" + scenarioFolder +
                           "/issues.xml is not a file of the scenario's folder.",
                       "File Error");
      pictures.push_back({"", true});
      continue;
    }
    pictures.push_back({folder + "/" + name, true});
  }
  addPictures(issueImages.get(), pictures, true);
}

void TmainForm::loadMap() {
  const std::string path = "scenarios/" + scenarioFolder + "/map.bmp";
  try {
    mapImage->Picture->LoadFromFile(path);
  } catch (const std::exception& e) {
    reportPicture(path, e);
    return;
  }
  mapView->mapBitmap.Assign(mapImage->Picture->Bitmap);
}

void TmainForm::loadCapitolImage() {
  const std::string path = scenarioGraphicsFolder + "main-lower-left.bmp";
  try {
    capitolImage->Picture->LoadFromFile(path);
  } catch (const std::exception& e) {
    reportPicture(path, e);
  }
}

void TmainForm::loadRegionImages() {
  regionImages = std::make_unique<TImageList>();
  if (graphics) graphics->regionImages = regionImages.get();
  if (!game) return;
  const std::string folder = "scenarios/" + scenarioFolder + "/region_images/";
  auto logoPath = [&](const TPoliticalUnit* unit) -> std::string {
    const std::string logo = unit && unit->description ? unit->description->logo : std::string();
    if (!IsSafeRelativePath(logo)) {
      SystemMessageBox("The region picture \"" + logo + "\" of scenarios/" + scenarioFolder +
                           "/political_units.xml is not a file of the scenario's folder.",
                       "File Error");
      return {};
    }
    return folder + logo;
  };
  std::vector<TListPicture> pictures;
  for (int i = 0; i < game->getNumRegions(); ++i) pictures.push_back({logoPath(game->getRegion(i)), true});
  pictures.push_back({logoPath(game->nation.get()), false});
  addPictures(regionImages.get(), pictures, false);
}

void TmainForm::resetMapToggles() {
  graphics->mainMap->twoPartyPreference = 0;
  graphics->mainMap->spareSetting = 0;
}
