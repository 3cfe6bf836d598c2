#include "screens/setup/scenario_setup.h"

#include "engine/scenario_running_mates.h"
#include "engine/scenario_validator.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "screens/setup/scenario_elements.h"
#include "screens/turn/turn_timer.h"
#include "shared/text_lists.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

const char* const kCatalogue = "scenarios/scenarios.txt";
const char* const kGraphicsRoot = "graphics/scenario-specific/";
const char* const kStockGraphics = "united-states-2008";

TXmlNode* leadersOf(const TXmlNode* party) { return party ? party->getChildByName("leaders") : nullptr; }

std::string withoutTrailingSlash(std::string folder) {
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

}  // namespace

TScenarioSetup::TScenarioSetup() = default;
TScenarioSetup::~TScenarioSetup() = default;

bool TScenarioSetup::loadCatalogue(std::string& error) {
  scenarioList.Clear();
  try {
    loadScenarioList(scenarioList, kCatalogue);
  } catch (const std::exception&) {
    // The folders of "scenarios" still count when the list file is missing.
    for (const std::string& folder : ListFolder(GetCurrentDir() + "/scenarios", TListKind::Folders))
      scenarioList.Add(folder);
  }
  if (scenarioList.Count() == 0) {
    error = "No scenario was found in the folder \"scenarios\" (" + std::string(kCatalogue) + ").";
    return false;
  }
  return true;
}

bool TScenarioSetup::openScenario(const std::string& folder, std::string& error) {
  auto data = std::make_unique<TScenarioData>();
  try {
    data->load(withoutTrailingSlash(folder));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  if (!data->loaded || !data->getParties() || data->getParties()->getChildCount() == 0) {
    error = "The scenario \"" + folder + "\" has no parties (parties.xml).";
    return false;
  }
  // What these screens read is read as the game reads it, or the scenario
  // is refused here with the game's words.
  if (const std::vector<std::string> faults = TScenarioValidator::setUpNumberFaults(*data); !faults.empty()) {
    error = faults.front();
    return false;
  }
  scenarioData = std::move(data);
  scenarioFolder = withoutTrailingSlash(folder);
  setChildText(scenarioData->getScenario(), "scenariopath", "Scenarios\\" + scenarioFolder);
  readTexts();
  shownPartyIndex = 0;
  firstPanel = 0;
  resetPlayerTypes();
  // The hidden regionalism option is on whatever happened before.
  regionalismOn = 1;
  return true;
}

bool TScenarioSetup::changeScenario(const std::string& folder, std::string& error) {
  if (withoutTrailingSlash(folder) == scenarioFolder && scenarioData) return false;
  return openScenario(folder, error);
}

void TScenarioSetup::closeScenario() { scenarioData.reset(); }

void TScenarioSetup::readTexts() {
  const TXmlNode* s = scenarioData->getScenario();
  scenarioName = childText(s, "name");
  primariesIntroduction = childText(s, "primaries_introduction");
  generalElectionIntroduction = childText(s, "generalelection_introduction");
}

std::string TScenarioSetup::scenarioGraphicsFolder() const {
  const std::string stock = std::string(kGraphicsRoot) + kStockGraphics + "/";
  if (!scenarioData) return stock;
  const TXmlNode* bg = scenarioData->getScenario()->getChildByName("background_images");
  if (!bg) return stock;
  const std::string name = Trim(bg->getText());
  if (!IsSafeRelativePath(name)) return stock;
  const std::string folder = std::string(kGraphicsRoot) + name + "/";
  return FileExists(ResolvePath(folder + "ads.bmp")) ? folder : stock;
}

int TScenarioSetup::partyCount() const {
  return scenarioData && scenarioData->getParties() ? scenarioData->getParties()->getChildCount() : 0;
}

TXmlNode* TScenarioSetup::party(int index) const {
  return index >= 0 && index < partyCount() ? scenarioData->getParties()->getChild(index) : nullptr;
}

void TScenarioSetup::resetPlayerTypes() {
  panelNames.Clear();
  panelPictureFiles.Clear();
  humanCount = computerCount = partiesSelected = 0;
  if (!scenarioData) return;
  if (primariesMode)
    initCandidateTypes();
  else
    initPartyTypes();
  loadPanelEntries();
}

bool TScenarioSetup::isOn(const TXmlNode* node) { return childNumber(node, "default_on") != 0; }

void TScenarioSetup::initPartyTypes() {
  bool humanGiven = false;
  for (int p = 0; p < partyCount(); ++p) {
    TXmlNode* e = party(p);
    // A party no candidate of which has a running mate cannot take part: it
    // stays off, and the person plays the first party that can.
    const bool can = partyCanTakePart(*e, scenarioData->getPoliticalUnits());
    std::string type = can && isOn(e) ? "computer" : "off";
    if (can && !humanGiven) {
      type = "human";
      humanGiven = true;
    }
    setChildText(e, "status", type);
    setChildText(e, "leaders_selected", type == "off" ? "0" : "1");
    if (type == "human") ++humanCount;
    if (type == "computer") ++computerCount;
    if (type != "off") ++partiesSelected;
  }
}

void TScenarioSetup::initCandidateTypes() {
  TXmlNode* firstCandidate = nullptr;
  for (int p = 0; p < partyCount(); ++p) {
    TXmlNode* e = party(p);
    const bool partyOn = isOn(e);
    int selected = 0;
    TXmlNode* leaders = leadersOf(e);
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
      TXmlNode* candidate = leaders->getChild(c);
      if (!firstCandidate) firstCandidate = candidate;
      const bool on = partyOn && isOn(candidate);
      setChildText(candidate, "status", on ? "computer" : "off");
      if (on) ++selected;
    }
    setChildText(e, "leaders_selected", IntToStr(selected));
  }
  // The person plays the first candidate; a first party without candidates
  // hands that to the first candidate of a later party.
  if (firstCandidate) {
    TXmlNode* e = firstCandidate->parent->parent;
    if (childText(firstCandidate, "status") == "off")
      setChildText(e, "leaders_selected", IntToStr(static_cast<int>(childNumber(e, "leaders_selected")) + 1));
    setChildText(firstCandidate, "status", "human");
  }
  for (int p = 0; p < partyCount(); ++p) {
    TXmlNode* leaders = leadersOf(party(p));
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
      const std::string type = childText(leaders->getChild(c), "status");
      if (type == "human") ++humanCount;
      if (type == "computer") ++computerCount;
    }
    if (childNumber(party(p), "leaders_selected") > 0) ++partiesSelected;
  }
}

void TScenarioSetup::loadPanelEntries() {
  panelNames.Clear();
  panelPictureFiles.Clear();
  if (primariesMode) {
    const TXmlNode* leaders = leadersOf(party(shownPartyIndex));
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c) {
      const TXmlNode* candidate = leaders->getChild(c);
      panelNames.Add(childText(candidate, "firstname") + " " + childText(candidate, "lastname"));
      panelPictureFiles.Add(partyPicturePath(scenarioFolder, childText(candidate, "image_large"), true));
    }
  } else {
    for (int p = 0; p < partyCount(); ++p) {
      panelNames.Add(childText(party(p), "name"));
      panelPictureFiles.Add(partyPicturePath(scenarioFolder, childText(party(p), "picture"), false));
    }
  }
}

TXmlNode* TScenarioSetup::panelPlayer(int panel) const {
  const int entry = firstPanel + panel;
  if (panel < 0 || panel >= kPanels || entry >= entryCount()) return nullptr;
  if (!primariesMode) return party(entry);
  const TXmlNode* leaders = leadersOf(party(shownPartyIndex));
  return leaders && entry < leaders->getChildCount() ? leaders->getChild(entry) : nullptr;
}

TXmlNode* TScenarioSetup::partyOfPanel(int panel) const {
  TXmlNode* player = panelPlayer(panel);
  if (!player) return nullptr;
  return primariesMode ? party(shownPartyIndex) : player;
}

std::string TScenarioSetup::panelType(int panel) const {
  const std::string type = childText(panelPlayer(panel), "status");
  return type == "human" || type == "computer" ? type : "off";
}

void TScenarioSetup::cyclePlayerType(int panel) {
  TXmlNode* player = panelPlayer(panel);
  TXmlNode* owner = partyOfPanel(panel);
  if (!player || !owner) return;
  const std::string from = childText(player, "status");
  const int selected = static_cast<int>(childNumber(owner, "leaders_selected"));
  if (from == "human") {
    setChildText(player, "status", "computer");
    --humanCount;
    ++computerCount;
  } else if (from == "computer") {
    setChildText(player, "status", "off");
    --computerCount;
    setChildText(owner, "leaders_selected", IntToStr(selected - 1));
    if (selected - 1 == 0) --partiesSelected;
  } else if (from == "off") {
    if (!primariesMode && !partyCanTakePart(*owner, scenarioData->getPoliticalUnits())) return;
    if (networkGame && humanCount > 0) {
      setChildText(player, "status", "computer");
      ++computerCount;
    } else {
      setChildText(player, "status", "human");
      ++humanCount;
    }
    setChildText(owner, "leaders_selected", IntToStr(selected + 1));
    if (selected == 0) ++partiesSelected;
  }
}

void TScenarioSetup::previousPage() {
  if (previousPageShown()) firstPanel -= kPanels;
}

void TScenarioSetup::nextPage() {
  if (nextPageShown()) firstPanel += kPanels;
}

void TScenarioSetup::previousParty() {
  if (!previousPartyShown()) return;
  --shownPartyIndex;
  firstPanel = 0;
  loadPanelEntries();
}

void TScenarioSetup::nextParty() {
  if (!nextPartyShown()) return;
  ++shownPartyIndex;
  firstPanel = 0;
  loadPanelEntries();
}

void TScenarioSetup::setDefaultOptions() {
  primariesOn = economyOn = spiesOn = fogOfWarOn = regionalismOn = 1;
  dynamismOn = 0;
  primariesMode = true;
}

// The shown party and the page stay: turning the primaries back on shows
// the party that was shown before.
void TScenarioSetup::togglePrimaries() {
  primariesOn = 1 - primariesOn;
  primariesMode = primariesOn != 0;
  resetPlayerTypes();
}

void TScenarioSetup::moreTime() {
  int& s = secondsPerTurn;
  if (s >= 3600)
    s = 0;
  else
    s += s >= 600 ? 300 : s >= 300 ? 60 : s >= 120 ? 30 : 15;
}

void TScenarioSetup::lessTime() {
  int& s = secondsPerTurn;
  if (s <= 0)
    s = 3600;
  else
    s -= s > 600 ? 300 : s > 300 ? 60 : s > 120 ? 30 : 15;
}

std::string TScenarioSetup::difficultyText() const {
  static const char* const kLevels[] = {"Computer: Easy", "Computer: Medium", "Computer: Hard"};
  return kLevels[computerDifficulty >= 0 && computerDifficulty < 3 ? computerDifficulty : 1];
}

std::string TScenarioSetup::timeText(int seconds) {
  return seconds < 1 ? "Off" : formatMinutesSeconds(seconds);
}

void TScenarioSetup::writeSettings() {
  TXmlNode* s = scenarioData->getScenario();
  const std::pair<const char*, int> settings[] = {
      {"regionalism_on", regionalismOn},
      {"primaries_on", primariesOn},
      {"economy_on", economyOn},
      {"spies_on", spiesOn},
      {"fogofwar_on", fogOfWarOn},
      {"dynamism_on", dynamismOn},
      {"computer_difficulty", computerDifficulty},
      {"timed_game", secondsPerTurn},
  };
  for (const auto& [name, value] : settings) setChildText(s, name, IntToStr(value));
}

TScenarioSetup::TCheck TScenarioSetup::checkSetUp() {
  const int total = humanCount + computerCount;
  if (total > kMaxPlayers) return TCheck::tooManyPlayers;
  if (partiesSelected < 2) return TCheck::tooFewParties;
  if (total < 2) return TCheck::tooFewPlayers;
  if (scenarioData) writeSettings();
  if (humanCount < 1) return TCheck::noHuman;
  return TCheck::ok;
}

std::string TScenarioSetup::gameRefusal() const {
  if (!scenarioData) return "";
  const TScenarioValidator validator(scenarioData.get(), primariesMode, false);
  return validator.message();
}

std::string TScenarioSetup::checkMessage(TCheck check) {
  switch (check) {
    case TCheck::ok:
      return "";
    case TCheck::tooManyPlayers:
      return "Maximum number of players allowed is " + IntToStr(kMaxPlayers) +
             ". Please turn some players to the 'off' state.";
    case TCheck::tooFewParties:
      return "You need at least two parties selected!";
    case TCheck::tooFewPlayers:
      return "You need at least two players selected!";
    case TCheck::noHuman:
      return "You need at least one human player selected!";
  }
  return "";
}
