// What each choice of the start screens meets in a scenario, judged on the
// file as it opens: the one rule by which the validator tells a file's
// verdict, the screens offer or refuse a choice and start on a default that
// plays, and the editor checks what it saves.
//
// A candidate of a party in play is either in play or off. In play, the
// game reads his own elements (with the primaries his starting shares too);
// off while his party plays, it reads his entry among the party's running
// mates as one (an entry with no fields stands for him and is never read).
// Without the primaries a choice of the party's candidate puts every other
// candidate off; with them each candidate is put in play or off on his own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scenario_running_mates.h"

class TScenarioData;
class TXmlNode;

struct TCandidateChoices {
  // The faults the game finds once he is in play.
  std::vector<std::string> inPlay;
  // The faults of his entry read as a running mate once he is off.
  std::vector<std::string> off;
};

// Why a set-up of a party is refused: the candidate whose state brings the
// faults, which state, and the first fault with the count of the others.
struct TChoiceRefusal {
  const TXmlNode* leader = nullptr;
  bool inPlay = false;
  bool noRunningMate = false;
  std::string text;
  explicit operator bool() const { return leader != nullptr; }
};

class TSetUpChoices {
 public:
  TSetUpChoices() = default;
  // The validator's judgement of the documents as they open, in the mode.
  TSetUpChoices(const TScenarioData& data, bool primaries);
  // From faults the validator collected (by candidate id).
  TSetUpChoices(std::map<std::string, TCandidateChoices> faults, const TXmlNode* politicalUnits, bool primaries);

  bool primaries = false;
  // "" when the file plays in this mode, else the validator's words, and
  // the file they name.
  std::string verdict;
  std::string verdictFile;

  const TCandidateChoices& of(const TXmlNode& leader) const;
  // Without the primaries: what choosing the candidate for his party meets;
  // empty when the game plays it.
  TChoiceRefusal choiceRefusal(const TXmlNode& party, const TXmlNode& leader) const;
  // The party's candidates with a running mate to take, and of them those
  // whose choice plays, in list order.
  std::vector<const TXmlNode*> choosable(const TXmlNode& party) const;
  std::vector<const TXmlNode*> playingChoices(const TXmlNode& party) const;
  // With the primaries: what the party's players meet, each in play as
  // `inPlay` says; empty when the game plays them (or none is in play).
  TChoiceRefusal partyRefusal(const TXmlNode& party, const TCandidateInPlay& inPlay) const;
  // Whether some set-up of the party plays with it taking part, and when
  // none does, why not, in the validator's words.
  bool partyCanPlay(const TXmlNode& party) const;
  std::string whyNot(const TXmlNode& party) const;

 private:
  std::map<std::string, TCandidateChoices> faults_;
  const TXmlNode* units_ = nullptr;
};

// The first fault and the count of the others, as the validator's message.
std::string firstOf(const std::vector<std::string>& faults);

// The start screens' default set-up of a scenario just opened, written
// into its parties document (and "primaries_on" into its settings): with
// the primaries, every candidate of a party on by default is a computer
// player when his own switch is on, without them every party on by default
// plays its first candidate whose choice plays, with his first running
// mate; the person plays the first candidate (party) that can. Where a
// switch would start a set-up the game refuses, the choice that plays is
// taken instead: a candidate whose entry must be read stays in play, one
// who cannot play stays off, a party with no choice that plays stays off.
void setUpByDefault(TScenarioData& data, bool primaries, const TSetUpChoices& choices);
