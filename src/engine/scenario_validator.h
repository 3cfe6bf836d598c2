// Checks a scenario folder against every rule the scenario readers rely on,
// before a game is built from it. A fault refuses the scenario with a message
// naming the file, the element and what is wrong; a warning (a small
// portrait that is missing, a region without starting shares) is only told.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scenario_set_up_choices.h"
#include "engine/scenario_keywords.h"

class TScenarioData;
class TXmlNode;

struct TScenarioFinding {
  std::string file;
  // "<file>: <where>: <what>".
  std::string text;
};

class TScenarioValidator {
 public:
  static constexpr int kIssueSlots = 22;
  static constexpr int kMaxRegions = 150;
  static constexpr int kMaxCandidates = 32;

  // Runs every check, with the primaries as scenario.xml sets them unless a
  // mode is given; the findings are kept below. Where it finds no fault, it
  // then builds the game with the primaries on and off (trialBuilds), so
  // that a scenario it passes builds in every mode and one the game refuses
  // is refused here with the game's own message.
  //
  // What is judged: a set-up the start screens made (the game as it is
  // built), or the file as its author wrote it, whose players the screens
  // choose afresh: then every candidate of a party in play is judged in
  // play and off (choices below), a choice that meets a fault is told, and
  // only a party no choice of which plays is a fault; the trial builds
  // build the screens' default set-up.
  enum class TReading { setUp, file };
  explicit TScenarioValidator(const TScenarioData* data, std::optional<bool> primariesMode = std::nullopt,
                              bool trialBuilds = true, TReading reading = TReading::setUp);

  // Raises EScenarioError with message() when there is a fault. Warnings
  // are left to the caller, who tells them together.
  void check() const;
  // The first fault and the number of others, as check() raises it; "" when
  // there is none.
  std::string message() const;
  // The most entries of any list a scenario gives (the children of any one
  // element): the fewest a save keeps of a list read from a scenario (the
  // endorsers, the ad types, the debates, the activities and interviewers).
  static constexpr int kMaxListEntries = 1000;

  // The numbers the set-up screens read of every party and candidate, in
  // play or not (the switches that start them on, and the goals), each
  // text that does not read within its range told as the readers tell it.
  // The set-up refuses a scenario with one when it opens it; the validator
  // refuses it too.
  static std::vector<std::string> setUpNumberFaults(const TScenarioData& data);
  // One such number ("default_on", "leaders_selected") of a party or
  // candidate as the game reads it (numberOf); 0 when the node or child is
  // missing or does not read. The set-up screens and the editor's check,
  // which sets a scenario up as they do, read them through it.
  static double setUpNumber(const TXmlNode* node, std::string_view child);

  std::vector<TScenarioFinding> errors;
  std::vector<TScenarioFinding> warnings;
  // What each choice of a set-up meets, in this mode.
  TSetUpChoices choices;

 private:
  struct Ids {
    std::set<std::string> parties, partiesInPlay, candidates, runningMates, regions, issues, adTypes, events;
    // Each party's candidates, and those the game plays (of a party in
    // play, not "off").
    std::map<std::string, std::set<std::string>> candidatesOf;
    std::set<std::string> candidatesInPlay;
    // Those judged in play: the candidates in play, or reading the file,
    // every candidate of a party in play.
    std::set<std::string> candidatesJudged;
  };

  void fault(std::string_view file, const std::string& where, const std::string& what);
  void warn(std::string_view file, const std::string& where, const std::string& what);
  // Each returns the element, or null after recording the fault.
  const TXmlNode* need(std::string_view file, const std::string& where, const TXmlNode* node, std::string_view path);
  void needAll(std::string_view file, const std::string& where, const TXmlNode* node,
               std::initializer_list<std::string_view> paths);
  // A required number within its range (numberFault's message, as the
  // readers raise it); null after recording the fault.
  const TXmlNode* number(std::string_view file, const std::string& where, const TXmlNode* node,
                         std::string_view path, std::string_view role = {});
  void numbers(std::string_view file, const std::string& where, const TXmlNode* node,
               std::initializer_list<std::string_view> paths);
  // A number element the readers read: its fault recorded (false then), or
  // a warning when it holds no number and reads as 0.
  bool checkedNumber(std::string_view file, const TXmlNode* at, std::string_view role = {});
  // The same for a number attribute (attributeNumberFault,
  // emptyAttributeWarning).
  bool checkedAttribute(std::string_view file, const TXmlNode* node, std::string_view attribute);
  // A keyword the readers read (element text, or the attribute's value
  // when one is named): a word they do not know is a warning that names
  // the element, the word and what it reads as.
  void keyword(std::string_view file, const TXmlNode* at, TKeyword kind, std::string_view attribute = {});
  // A number read only when present (or only in the other mode).
  void optionalNumber(const TXmlNode* node, std::string_view path);
  void recordFault(std::string_view file, const std::string& message);
  void recordWarning(std::string_view file, const std::string& message);
  // Money a scenario gives below 0: read as written, and told.
  void negativeMoney(const TXmlNode* at);
  // An element found by its name that is written more than once: a warning,
  // once for each.
  void repeated(std::string_view file, const TXmlNode* at);
  // An id the readers skip when it names nothing: a warning; false then.
  bool skipUnknown(std::string_view file, const std::string& where, const std::string& id,
                   const std::set<std::string>& known, std::string_view what);
  void buildInEveryMode();
  static std::vector<std::pair<std::string_view, const TXmlNode*>> roots(const TScenarioData& data);
  void needDate(std::string_view file, const std::string& where, const TXmlNode* node, std::string_view path,
                bool minusOneAllowed = false);
  void needKnown(std::string_view file, const std::string& where, const std::string& id,
                 const std::set<std::string>& known, std::string_view what);
  void unique(std::string_view file, const std::string& where, const std::string& id, std::set<std::string>& seen);
  // A picture name that stays in its folder and a file that exists there.
  bool picture(std::string_view file, const std::string& where, const TXmlNode* node, std::string_view path,
               const std::string& folder, bool missingIsFault);

  void checkListSizes(const TXmlNode* node);
  void checkSettings();
  void checkIssues();
  void checkRegions();
  void checkUnit(const TXmlNode* unit, const std::string& where, bool isNation);
  void checkParties();
  // A colour word whose map flags the game lacks (or a name that leaves
  // their folder): a fault.
  void flagColour(const TXmlNode* colour, const std::string& where);
  // The party's entries under the ids of its candidates in play, each read
  // as a running mate once a set-up puts its candidate off, and (reading
  // the file) what each candidate in play meets: refused where no set-up of
  // this mode that plays the party plays, told where a choice meets it.
  void judgeChoices();
  // Runs a check of a candidate judged in play; reading the file, what it
  // finds of one "off" as written is what his being put in play meets, not
  // yet a fault.
  void asInPlay(const std::string& leaderId, const std::function<void()>& check);
  // A home region the game does not hold gives region 0: a warning.
  void homeRegion(const TXmlNode* person, const std::string& where);
  void checkLeader(const TXmlNode* leader, const TXmlNode* party, const std::string& where,
                   std::set<std::string>& takenMates);
  void checkPercentages();
  // A party or candidate in play a region's shares leave out starts there
  // without voters: a warning.
  void missingShares(const std::string& where, const TXmlNode* parties);
  void checkRelations();
  void checkEvents();
  void checkAds();
  void checkActivities();
  void checkEndorsers();
  void checkEndorserMomentum();

  const TScenarioData* data;
  std::set<const TXmlNode*> toldRepeated;
  bool primaries = false;
  TReading reading = TReading::setUp;
  std::map<std::string, TCandidateChoices> faultsOf;
  std::string scenarioFolder;
  Ids ids;
};
