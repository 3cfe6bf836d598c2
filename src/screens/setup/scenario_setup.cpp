/*
 * TScenarioSetup holds the set-up state of one opened scenario. openScenario loads the folder's
 * documents and refuses them when their numbers do not read or when neither primaries mode can
 * play. It also keeps a TSetUpChoices verdict for each mode. Player types are written straight
 * into the parties document as status children, on each party without primaries or on each leader
 * with them, and leaders_selected is kept beside them. countPlayers recounts after each change,
 * and checkSetUp tests those counts before writeSettings copies the options into the scenario
 * element.
 */
#include "screens/setup/scenario_setup.h"

#include <cctype>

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

std::string nameOf(const TXmlNode* person) {
  return childText(person, "firstname") + " " + childText(person, "lastname");
}

std::string capitalised(std::string word) {
  if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
  return word;
}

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
    // Any exception from the list file, not only a missing file, falls back to listing the
    // folders.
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
  // The verdict of each mode on the file as it opened, before the set-up
  // writes into it.
  TSetUpChoices with(*data, true), without(*data, false);
  refusal.clear();
  // Three cases. If the chosen mode plays, nothing changes. If it does not but the other mode
  // does, the set-up switches mode and keeps a refusal to show. If neither plays, the chosen
  // mode's verdict becomes the error.
  if (!(primariesMode ? with : without).verdict.empty()) {
    if (!(primariesMode ? without : with).verdict.empty()) {
      error = (primariesMode ? with : without).verdict;
      return false;
    }
    // The screen starts on a choice that plays.
    refusal = "This scenario plays only " + std::string(primariesMode ? "without" : "with") +
              " the primaries: " + (primariesMode ? with : without).verdict;
    // primariesOn is set to match the flipped mode: 0 when primaries were on, 1 when they were
    // off.
    primariesOn = primariesMode ? 0 : 1;
    primariesMode = !primariesMode;
  }
  // The previous scenario's documents and verdicts are replaced only here, after every refusal has
  // been passed. A refused folder leaves them as they were, though refusal has already been
  // cleared.
  choicesWith = std::move(with);
  choicesWithout = std::move(without);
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
  // Reopening the folder already open returns false with no error, so the player's changes to it
  // stay.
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
  // The stock folder is returned when the scenario names no background folder, names one that is
  // not a safe relative path, or names one without an ads.bmp.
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
  // The defaults, each a choice the game plays.
  setUpByDefault(*scenarioData, primariesMode, choices());
  countPlayers();
  loadPanelEntries();
}

void TScenarioSetup::countPlayers() {
  humanCount = computerCount = partiesSelected = 0;
  for (int p = 0; p < partyCount(); ++p) {
    TXmlNode* e = party(p);
    const auto count = [this](const std::string& type) {
      if (type == "human") ++humanCount;
      if (type == "computer") ++computerCount;
    };
    if (!primariesMode) {
      count(childText(e, "status"));
    } else {
      TXmlNode* leaders = leadersOf(e);
      for (int c = 0; leaders && c < leaders->getChildCount(); ++c) count(childText(leaders->getChild(c), "status"));
    }
    // partiesSelected counts the parties whose leaders_selected reads above 0, in either mode.
    if (childNumber(e, "leaders_selected") > 0) ++partiesSelected;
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
  // entry counts from firstPanel, so panel 2 on the second page is entry kPanels + 2.
  if (panel < 0 || panel >= kPanels || entry >= entryCount()) return nullptr;
  if (!primariesMode) return party(entry);
  const TXmlNode* leaders = leadersOf(party(shownPartyIndex));
  return leaders && entry < leaders->getChildCount() ? leaders->getChild(entry) : nullptr;
}

TXmlNode* TScenarioSetup::partyOfPanel(int panel) const {
  TXmlNode* player = panelPlayer(panel);
  if (!player) return nullptr;
  // With primaries the panel's player is a leader, so its party is the shown one. Without
  // primaries the player is the party itself.
  return primariesMode ? party(shownPartyIndex) : player;
}

std::string TScenarioSetup::panelType(int panel) const {
  const std::string type = childText(panelPlayer(panel), "status");
  return type == "human" || type == "computer" ? type : "off";
}

std::string TScenarioSetup::nextType(TXmlNode* player, TXmlNode* owner, const std::string& to) {
  const TSetUpChoices& judged = choices();
  if (!primariesMode) {
    // Returns the refusal text, or "" when the change may go ahead. Without primaries, putting a
    // party off is always allowed.
    if (to == "off" || judged.partyCanPlay(*owner)) return "";
    return childText(owner, "name") + " cannot take part: " + judged.whyNot(*owner) + ". It stays off.";
  }
  // The refusal is judged with the change applied. The changed leader counts as in play unless it
  // is going off, and every other leader counts as its current status says.
  const TChoiceRefusal why = judged.partyRefusal(
      *owner, [&](const TXmlNode& leader) { return &leader == player ? to != "off" : statusInPlay(leader); });
  if (!why) return "";
  const std::string name = nameOf(player);
  const TPronouns words = pronounsOf(player);
  // Three cases: another leader must come into play first; this leader cannot go off while the
  // party plays; or this leader cannot play at all.
  if (why.leader != player)
    return name + " cannot take part while " + nameOf(why.leader) + " is off: " + why.text + ". Put " +
           nameOf(why.leader) + " in play first.";
  if (to == "off")
    return name + " cannot be off while " + childText(owner, "name") + " takes part: " + why.text + ". " +
           capitalised(words.he) + " stays in play, or every candidate of the party is put off.";
  return name + " cannot take part: " + why.text + ". " + capitalised(words.he) + " stays off.";
}

void TScenarioSetup::cyclePlayerType(int panel) {
  refusal.clear();
  TXmlNode* player = panelPlayer(panel);
  TXmlNode* owner = partyOfPanel(panel);
  if (!player || !owner) return;
  const std::string from = childText(player, "status");
  if (from != "human" && from != "computer" && from != "off") return;
  // In a network game that already counts a human, off leads on to computer instead of human.
  const std::string on = networkGame && humanCount > 0 ? "computer" : "human";
  std::string to = from == "human" ? "computer" : from == "computer" ? "off" : on;
  // A type the game would refuse is told and passed over: off goes on to
  // the next type, a player who cannot take part stays off.
  if (std::string why = nextType(player, owner, to); !why.empty()) {
    refusal = std::move(why);
    if (to != "off") return;
    // The on type is set without a second check, and refusal still holds the off refusal. From
    // computer in a network game with a human, on is computer again, so nothing changes.
    to = on;
    if (to == from) return;
  }
  setChildText(player, "status", to);
  if (primariesMode) {
    // leaders_selected becomes the number of the party's leaders for which statusInPlay holds, for
    // example 2 when it holds for two of three.
    int selected = 0;
    TXmlNode* leaders = leadersOf(owner);
    for (int c = 0; leaders && c < leaders->getChildCount(); ++c) selected += statusInPlay(*leaders->getChild(c));
    setChildText(owner, "leaders_selected", IntToStr(selected));
  } else {
    setChildText(owner, "leaders_selected", to == "off" ? "0" : "1");
  }
  countPlayers();
}

void TScenarioSetup::previousPage() {
  // Paging moves by a whole page and only when the matching ...Shown test allows. Since firstPanel
  // also restarts at 0, it stays a multiple of kPanels.
  if (previousPageShown()) firstPanel -= kPanels;
}

void TScenarioSetup::nextPage() {
  if (nextPageShown()) firstPanel += kPanels;
}

void TScenarioSetup::previousParty() {
  if (!previousPartyShown()) return;
  // Changing party goes back to the party's first page and rebuilds the panel lists.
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
  // Only the options are reset. primariesMode is set, but the player types are not rebuilt here.
  primariesOn = economyOn = spiesOn = fogOfWarOn = regionalismOn = 1;
  dynamismOn = 0;
  primariesMode = true;
}

// The shown party and the page stay: turning the primaries back on shows
// the party that was shown before.
void TScenarioSetup::togglePrimaries() {
  refusal.clear();
  // The other mode's verdict from opening decides. With no scenario open, the switch is always
  // allowed.
  if (const TSetUpChoices& other = primariesMode ? choicesWithout : choicesWith; scenarioData && !other.verdict.empty()) {
    refusal = "This scenario cannot be played " + std::string(primariesMode ? "without" : "with") +
              " the primaries: " + other.verdict;
    return;
  }
  // primariesOn flips between 0 and 1, primariesMode follows it, and then the types are reset to
  // the new mode's defaults.
  primariesOn = 1 - primariesOn;
  primariesMode = primariesOn != 0;
  resetPlayerTypes();
}

void TScenarioSetup::moreTime() {
  int& s = secondsPerTurn;
  // The step grows with the time: 15 below 120, 30 from 120, 60 from 300, 300 from 600. From 3300,
  // +300 gives 3600, and the next press wraps to 0, shown as Off.
  if (s >= 3600)
    s = 0;
  else
    s += s >= 600 ? 300 : s >= 300 ? 60 : s >= 120 ? 30 : 15;
}

void TScenarioSetup::lessTime() {
  int& s = secondsPerTurn;
  // The steps mirror moreTime with strict tests, so a step back undoes the step up. From 600, -60
  // gives 540, just as +60 from 540 gave 600. 0 wraps to 3600.
  if (s <= 0)
    s = 3600;
  else
    s -= s > 600 ? 300 : s > 300 ? 60 : s > 120 ? 30 : 15;
}

std::string TScenarioSetup::difficultyText() const {
  static const char* const kLevels[] = {"Computer: Easy", "Computer: Medium", "Computer: Hard"};
  // An out-of-range difficulty reads as Medium.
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
  // The checks run in this order, so too many players is reported before too few parties. The
  // settings are written once the player counts pass, even when no human is among them.
  if (total > kMaxPlayers) return TCheck::tooManyPlayers;
  if (partiesSelected < 2) return TCheck::tooFewParties;
  if (total < 2) return TCheck::tooFewPlayers;
  if (scenarioData) writeSettings();
  if (humanCount < 1) return TCheck::noHuman;
  return TCheck::ok;
}

std::string TScenarioSetup::gameRefusal() const {
  if (!scenarioData) return "";
  // A fresh validator judges the document as the set-up has changed it, in the chosen mode.
  const TScenarioValidator validator(scenarioData.get(), primariesMode, false);
  return validator.message();
}

std::string TScenarioSetup::checkText(TCheck check) const {
  std::string text = checkMessage(check);
  if (check != TCheck::tooFewParties) return text;
  // Only for too few parties: every party that is off and could not take part is named with its
  // reason.
  for (int p = 0; p < partyCount(); ++p)
    if (childNumber(party(p), "leaders_selected") <= 0 && !choices().partyCanPlay(*party(p)))
      text += " " + childText(party(p), "name") + " cannot take part: " + choices().whyNot(*party(p)) + ".";
  return text;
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
  // Reached only for a value outside the enum's cases.
  return "";
}
