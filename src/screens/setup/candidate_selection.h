// The state and rules of the candidate selection screen, apart from any
// painting. Selection mode (a game without primaries) walks the parties in
// play, lets the player choose each one's candidate and running mate, and
// writes the choice into the parties document: every candidate of the
// party gets a "status" (the chosen one the party's, the others "off") and
// the chosen one a "selected_veep". View mode shows one candidate and
// writes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scenario_set_up_choices.h"

class TScenarioData;
class TXmlNode;

// The lines the screen shows for the candidate or running mate in view.
struct TCandidateDetails {
  std::string partyName;
  std::string name;
  std::string description;
  std::string age;
  std::string homeRegion;
  std::vector<std::string> attributes;  // leadership .. stamina, then debating
  std::string goal;
  std::string funds;
  bool euro = false;
  bool fundsShown = true;
  std::string control;  // "Human", "Computer" or "Off"
  std::string established;
  std::string runningMateName;
  std::string logoFile;
  std::string portraitFile;  // empty for a running mate (the VEEP box)
};

class TCandidateSelection {
 public:
  enum class TState { open, ok, cancelled };

  // Set by the opener before the screen shows.
  bool viewMode = false;
  TScenarioData* scenarioData = nullptr;
  std::string scenarioFolder;
  TXmlNode* viewedCandidate = nullptr;
  // What each choice meets, judged on the scenario as it opened; judged
  // here on the documents as they are when none is given.
  const TSetUpChoices* choices = nullptr;

  int currentParty = 0;
  int currentCandidate = 0;
  // Index into the candidate's own "viceleaders" list; -1 for none.
  int runningMate = -1;
  // The matching "viceleader" element of the party.
  TXmlNode* runningMateElement = nullptr;
  bool runningMateView = false;
  TState state = TState::open;

  // At each showing: back to the first party in play (selection mode) or
  // to the given candidate; may close at once when no party is in play.
  void start();
  TXmlNode* party() const;
  TXmlNode* candidate() const;
  int candidateCount() const;
  std::string candidateName() const;  // firstname + " " + lastname
  // Change: the next running mate the party can resolve, wrapping; false
  // when the choice did not change.
  bool nextRunningMate();
  // Change Player: every candidate of the party, "firstname lastname".
  std::vector<std::string> candidateNames() const;
  void selectCandidate(int index);
  // Change Player: the candidate chosen, unless the game would refuse him
  // (the refusal then names the entry, the cause and the choices that
  // play, and the candidate stays).
  bool chooseCandidate(int index, std::string& refusal);
  // The party's candidates whose choice the game plays.
  std::vector<int> playingCandidates() const;
  void toggleRunningMateView() { runningMateView = !runningMateView && runningMate >= 0; }
  // OK. Selection mode refuses a candidate without a running mate (the
  // engine needs one), with the message to show; otherwise writes the
  // choice and moves to the next party in play, or closes.
  bool confirm(std::string& refusal);
  // Back: the previous party in play, or cancelled before the first.
  void back();
  void cancel() { state = TState::cancelled; }
  // Back is offered only when a party in play comes before this one.
  bool backShown() const;
  TCandidateDetails details() const;

 private:
  bool inPlay(int partyIndex) const;
  void goToCurrentParty();
  const TSetUpChoices& judged() const;
  mutable std::unique_ptr<TSetUpChoices> ownChoices_;
};
