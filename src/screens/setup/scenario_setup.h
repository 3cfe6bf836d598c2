// The state and rules of the scenario selection screen and its options
// panel, apart from any painting: the catalogue, the open scenario, who
// plays each party (or each candidate while the primaries are on), the game
// options, and the check behind OK that writes the choices into the
// scenario's documents for the engine. The scenario's files are never
// changed; everything is written into the documents in memory.
#pragma once

#include <memory>
#include <string>

#include "engine/scenario_set_up_choices.h"
#include "platform/rtl/strings.h"

class TScenarioData;
class TXmlNode;

class TScenarioSetup {
 public:
  static constexpr int kPanels = 4;
  static constexpr int kMaxPlayers = 32;

  TScenarioSetup();
  ~TScenarioSetup();

  // --- the catalogue and the open scenario ---
  TStringList scenarioList;
  // The catalogue entry of the open scenario.
  std::string scenarioFolder;
  std::unique_ptr<TScenarioData> scenarioData;
  std::string scenarioName;
  std::string primariesIntroduction;
  std::string generalElectionIntroduction;

  // Refills the catalogue from "scenarios/scenarios.txt" and the folders
  // of "scenarios"; false with the reason when it offers no scenario.
  bool loadCatalogue(std::string& error);
  // Opens the folder and starts its player types afresh. A folder that
  // cannot be read, or one no set-up of which plays (the validator's words),
  // is refused with the reason, and the open scenario (if any) stays as it
  // was. One that plays only in the other mode opens in it, told in
  // `refusal`.
  bool openScenario(const std::string& folder, std::string& error);
  // The catalogue entry chosen through Change Scenario: the open one again
  // changes nothing (false, no error); another is opened.
  bool changeScenario(const std::string& folder, std::string& error);
  // Cancel: the scenario is let go.
  void closeScenario();
  // "graphics/scenario-specific/" + the scenario's background folder + "/",
  // or the stock folder when the scenario names none, names one that would
  // leave that folder, or one without "ads.bmp".
  std::string scenarioGraphicsFolder() const;

  // --- players ---
  bool primariesMode = true;
  // Limits a machine to one human player.
  bool networkGame = false;
  int shownPartyIndex = 0;
  int firstPanel = 0;
  TStringList panelNames;
  TStringList panelPictureFiles;
  int humanCount = 0;
  int computerCount = 0;
  int partiesSelected = 0;

  // What each choice meets, judged on the scenario as it opened, in each
  // mode; and the one in force.
  TSetUpChoices choicesWith;
  TSetUpChoices choicesWithout;
  const TSetUpChoices& choices() const { return primariesMode ? choicesWith : choicesWithout; }
  // Why the last choice (a player type, the primaries) was refused, naming
  // the entry, the cause and a choice that plays; "" when it was taken.
  std::string refusal;

  void resetPlayerTypes();
  int partyCount() const;
  TXmlNode* party(int index) const;
  // What the panels page through: the shown party's candidates, or the
  // parties.
  int entryCount() const { return panelNames.Count(); }
  // The element holding the player's "status" for panel 0..3; null when the
  // panel is empty.
  TXmlNode* panelPlayer(int panel) const;
  // "human", "computer" or "off" ("off" also for no "status" element).
  std::string panelType(int panel) const;
  void cyclePlayerType(int panel);

  bool previousPageShown() const { return firstPanel > 0; }
  bool nextPageShown() const { return firstPanel + kPanels < entryCount(); }
  bool previousPartyShown() const { return primariesMode && shownPartyIndex > 0; }
  bool nextPartyShown() const { return primariesMode && shownPartyIndex < partyCount() - 1; }
  void previousPage();
  void nextPage();
  void previousParty();
  void nextParty();

  // --- options ---
  int primariesOn = 1;
  int economyOn = 1;
  int spiesOn = 1;
  int fogOfWarOn = 1;
  // Not offered: regionalism always on, dynamism always off.
  int regionalismOn = 1;
  int dynamismOn = 0;
  // 0 easy, 1 medium, 2 hard; kept across showings, as is secondsPerTurn.
  int computerDifficulty = 1;
  int secondsPerTurn = 0;

  // At each showing: every on/off option back to its default.
  void setDefaultOptions();
  // Switches between candidates and parties; the player types start again.
  // Refused (refusal set) when no set-up of the other mode plays.
  void togglePrimaries();
  void cycleDifficulty() { computerDifficulty = (computerDifficulty + 1) % 3; }
  void moreTime();
  void lessTime();
  bool difficultyShown() const { return computerCount > 0; }
  std::string difficultyText() const;
  // "Off" below one second, else "mm:ss".
  static std::string timeText(int seconds);

  // --- OK ---
  enum class TCheck { ok, tooManyPlayers, tooFewParties, tooFewPlayers, noHuman };
  // The checks in their order, the first failure answering; the settings
  // are written once the counts pass, before the human check.
  TCheck checkSetUp();
  static std::string checkMessage(TCheck check);
  // The message with, when too few parties take part, the faults that keep
  // the others out.
  std::string checkText(TCheck check) const;
  // Once the set-up is written (and, without the primaries, each party's
  // candidate chosen): the validator's words when the game would refuse to
  // build it, "" when it builds.
  std::string gameRefusal() const;

 private:
  void countPlayers();
  // The refusal of the player's next type, and the type taken instead.
  std::string nextType(TXmlNode* player, TXmlNode* owner, const std::string& from);
  void loadPanelEntries();
  void readTexts();
  void writeSettings();
  TXmlNode* partyOfPanel(int panel) const;
};
