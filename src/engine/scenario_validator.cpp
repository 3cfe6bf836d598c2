/*
 * Checks the documents of a scenario, as read into TScenarioData, before a game is built from
 * them, collecting faults and warnings with the file each belongs to. The constructor works in a
 * fixed order: it stops early when nothing was read or a root element is misnamed, then settles
 * the mode and the pictures' folder, gathers every id into `ids` so that later lookups resolve
 * whatever the file order, runs one check per document, judges the start screens' choices into
 * `choices`, and, when nothing is faulted and trials are asked for, builds a trial game in both
 * modes. `reading` tells whether the documents are judged as a file just opened, where who plays
 * is left to the set-up, or as a set-up already written. asInPlay diverts the faults a file shows
 * only once one of its candidates is put in play into `faultsOf`, which judgeChoices turns into
 * verdicts on each choice.
 */
#include "engine/scenario_validator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "data/ads/ad_types.h"
#include "data/elections/election_event.h"
#include "data/regions/political_unit.h"
#include "data/saved_blocks.h"
#include "data/world/event_condition.h"
#include "data/world/issue.h"
#include "data/world/money_scale.h"
#include "engine/game_xml.h"
#include "engine/scenario_running_mates.h"
#include "engine/scenario_xml.h"
#include "platform/rtl/random.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

// The file names under which messages are filed; the constructor also requires each document's
// root element to be named as its file without ".xml".
constexpr std::string_view kScenario = "scenario.xml";
constexpr std::string_view kIssues = "issues.xml";
constexpr std::string_view kUnits = "political_units.xml";
constexpr std::string_view kPercentages = "percentages.xml";
constexpr std::string_view kParties = "parties.xml";
constexpr std::string_view kRelations = "relations.xml";
constexpr std::string_view kEvents = "events.xml";
constexpr std::string_view kAds = "ads.xml";
constexpr std::string_view kActivities = "activities.xml";
constexpr std::string_view kEndorsers = "endorsers.xml";

// The ids the first four issues must carry, slot by slot in this order; checkIssues faults any
// other id in those slots.
const char* const kAttributeIds[] = {"leadership", "integrity", "experience", "issue_familiarity"};
// Activity names a candidate's activity list must hold; checkActivities compares them with the
// written names in lower case, so "barnstorming" also counts.
const char* const kLeaderTemplates[] = {"Barnstorming", "develop campaign",         "fundraiser",
                                        "debate prep",  "Practise Issue Knowledge", "policy speech"};
// The same for the running mates' activity list, which needs fewer of them.
const char* const kViceLeaderTemplates[] = {"Barnstorming", "develop campaign", "fundraiser", "debate prep"};
// Each is read as "attributes/<name>" of every candidate checked in play, and must be a number.
const char* const kAttributeElements[] = {"charisma",   "stamina",           "leadership", "integrity",
                                          "experience", "issue_familiarity", "debating"};

// quoted("party", "p1") gives party "p1", the form in which every message names an element by its
// id.
std::string quoted(std::string_view kind, const std::string& id) { return std::string(kind) + " \"" + id + "\""; }

// An element of a list named by its id; one without an id (a stray element
// the author left there) by its element name, so that he finds it.
std::string named(std::string_view kind, const TXmlNode* node) {
  const std::string id = idOf(node);
  return id.empty() ? std::string(kind) + " <" + node->name + "> without an id" : quoted(kind, id);
}

// Joins a place and a finer place: in("", "x") is "x", in("party \"p1\"", "convention") is party
// "p1", convention.
std::string in(const std::string& where, const std::string& more) { return where.empty() ? more : where + ", " + more; }

// True as soon as one child of the list has its status in play by statusInPlay; an empty list
// gives false.
bool hasCandidateInPlay(const TXmlNode* leaders) {
  for (int k = 0; k < leaders->getChildCount(); ++k)
    if (statusInPlay(*leaders->getChild(k))) return true;
  return false;
}

// The numbers the set-up screens read of every party and candidate, in play
// or not (the switches that start them on, and the goals), with their roles.
void forEachSetUpNumber(const TScenarioData& data,
                        const std::function<void(const TXmlNode* at, std::string_view role)>& visit) {
  // Absent elements are passed over, so `visit` sees only the numbers that are written; the
  // switches go with an empty role and the goals with "goals". setUpNumberFaults and the
  // constructor's empty-switch warnings both walk this one list, so they agree on which numbers
  // count.
  const auto each = [&visit](const TXmlNode* at, std::string_view role) {
    if (at) visit(at, role);
  };
  const TXmlNode* parties = data.getParties();
  // A missing parties document, or a party without <leaders>, gives no visits for it rather than a
  // step through a null list.
  for (int i = 0; parties && i < parties->getChildCount(); ++i) {
    const TXmlNode* party = parties->getChild(i);
    each(childAt(party, "default_on"), {});
    const TXmlNode* leaders = childAt(party, "leaders");
    for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
      const TXmlNode* leader = leaders->getChild(k);
      each(childAt(leader, "default_on"), {});
      if (const TXmlNode* goals = childAt(leader, "goals"))
        for (std::string_view key : kNumberGoals) each(childAt(goals, key), "goals");
    }
  }
}

// True only when the element's text parses as a date by TryStrToDate; the element must exist.
bool isDate(const TXmlNode* node) {
  TDateTime date;
  return TryStrToDate(node->getText(), date);
}

}  // namespace

// `primariesMode` overrides the file's own switch when given; `trialBuilds` asks for a trial game
// in each mode once the checks find no fault.
TScenarioValidator::TScenarioValidator(const TScenarioData* data_, std::optional<bool> primariesMode, bool trialBuilds,
                                       TReading reading_)
    : data(data_), reading(reading_) {
  // Every later step reads the documents through `data`, so a null, unread or scenario-less set
  // records one fault and stops at once.
  if (!data || !data->loaded || !data->getScenario()) {
    fault("", "", "no scenario folder was read");
    return;
  }
  // Messages name a number's file by its root element.
  for (const auto& [file, root] : roots(*data))
    if (root->name + ".xml" != file) fault(file, "", "the root element is <" + root->name + ">, not <" +
                                                     std::string(file.substr(0, file.size() - 4)) + ">");
  // Later messages file a number by its root element's name, so with any root misnamed no further
  // check runs and only the naming faults are told.
  if (!errors.empty()) return;
  // What reading the files passed over.
  for (const TScenarioData::TReadWarning& w : data->readWarnings) warnings.push_back({w.file, w.text});
  const TXmlNode* s = data->getScenario();
  // The caller's mode wins; otherwise <primaries_on> decides, where a 1 gives primaries and a 0, a
  // missing element or a text that is not a number gives none.
  const TXmlNode* switchOn = childAt(s, "primaries_on");
  const std::optional<double> on = numberOf(switchOn);
  primaries = primariesMode ? *primariesMode : on && *on != 0;
  // The pictures' folder is the <scenariopath> text when that is not empty, else the folder the
  // documents were read from.
  const TXmlNode* path = childAt(s, "scenariopath");
  scenarioFolder = path && !path->getText().empty() ? path->getText() : data->path;
  // Backslashes become slashes and trailing slashes go, so "a\b\" becomes "a/b" and joining folder
  // + "/" + name gives one separator.
  for (char& c : scenarioFolder)
    if (c == '\\') c = '/';
  while (!scenarioFolder.empty() && scenarioFolder.back() == '/') scenarioFolder.pop_back();

  // Every id first, so that references are checked whatever the file order.
  const TXmlNode* issues = data->getIssues();
  // unique faults a repeated id; an element without an id counts under "", so two of them in one
  // list are told as a duplicated "".
  for (int i = 0; i < issues->getChildCount(); ++i) unique(kIssues, "", idOf(issues->getChild(i)), ids.issues);
  // The nation is the first element of the units document and its regions the children of its
  // <political_units>.
  const TXmlNode* nation = data->getPoliticalUnits()->getChild(0);
  if (const TXmlNode* list = childAt(nation, "political_units"))
    for (int i = 0; i < list->getChildCount(); ++i) unique(kUnits, "", idOf(list->getChild(i)), ids.regions);
  const TXmlNode* parties = data->getParties();
  for (int i = 0; i < parties->getChildCount(); ++i) {
    const TXmlNode* party = parties->getChild(i);
    const std::string partyId = idOf(party);
    unique(kParties, "", partyId, ids.parties);
    // A party is in play when <leaders_selected> reads above 0.
    const std::optional<double> selected = numberOf(childAt(party, "leaders_selected"));
    // Reading the file, the count is the set-up's to write: one that does
    // not read leaves the party to the set-up, judged as in play.
    const bool counted = selected ? *selected > 0 : reading == TReading::file;
    // Only the first party element with an id can be in play, as partyElement finds that one; a
    // later duplicate's candidates are never judged.
    const bool partyInPlay = counted && partyElement(parties, partyId) == party;
    if (partyInPlay) ids.partiesInPlay.insert(partyId);
    const std::string where = quoted("party", partyId);
    if (const TXmlNode* leaders = childAt(party, "leaders"))
      for (int k = 0; k < leaders->getChildCount(); ++k) {
        const TXmlNode* leader = leaders->getChild(k);
        // One set holds the candidates of every party, so an id repeated across two parties is a
        // fault as well.
        unique(kParties, where, idOf(leader), ids.candidates);
        // Kept per party, so that checkLeader and checkPercentages can tell a rival of the same
        // party from another party's candidate.
        ids.candidatesOf[partyId].insert(idOf(leader));
        // candidatesInPlay holds those in play as written; candidatesJudged adds, reading a file,
        // every candidate of a party in play, since a set-up may put any of them in. Example:
        // party in play with A in play and B off, read as a file: both judged, only A in play.
        if (partyInPlay && statusInPlay(*leader)) ids.candidatesInPlay.insert(idOf(leader));
        if (partyInPlay && (reading == TReading::file || statusInPlay(*leader))) ids.candidatesJudged.insert(idOf(leader));
      }
    // Running mates' ids too are unique across all parties.
    if (const TXmlNode* mates = childAt(party, "viceleaders"))
      for (int k = 0; k < mates->getChildCount(); ++k)
        unique(kParties, where, idOf(mates->getChild(k)), ids.runningMates);
  }
  const TXmlNode* ads = data->getAds();
  for (int i = 0; i < ads->getChildCount(); ++i) unique(kAds, "", idOf(ads->getChild(i)), ids.adTypes);
  if (const TXmlNode* scripted = childAt(data->getEvents(), "scripted_events"))
    for (int i = 0; i < scripted->getChildCount(); ++i) unique(kEvents, "", idOf(scripted->getChild(i)), ids.events);

  // Every element of every document is held to kMaxListEntries children, at any depth.
  for (const auto& [file, root] : roots(*data)) checkListSizes(root);
  // The set-up numbers are checked for every party and candidate, in play or not, since the start
  // screens read them all.
  for (const std::string& wrong : setUpNumberFaults(*data)) recordFault(kParties, wrong);
  // An empty switch starts its party or candidate off, a 0 the author did
  // not write.
  forEachSetUpNumber(*data, [this](const TXmlNode* at, std::string_view role) {
    if (std::optional<std::string> empty = emptyNumberWarning(at, role))
      warnings.push_back({std::string(kParties), *empty});
  });
  // Each check reads the ids gathered above; judgeChoices comes after checkParties and
  // checkPercentages, whose asInPlay calls fill the `faultsOf` it reads.
  checkSettings();
  checkIssues();
  checkRegions();
  checkParties();
  checkPercentages();
  checkRelations();
  checkEvents();
  checkAds();
  checkActivities();
  checkEndorsers();
  judgeChoices();
  // Trials run only on documents without a fault; a trial can add faults of its own.
  if (errors.empty() && trialBuilds) buildInEveryMode();
}

// Does nothing when no fault was found; otherwise throws the first fault's text with the count of
// the others, filed under the first fault's file.
void TScenarioValidator::check() const {
  if (errors.empty()) return;
  throw EScenarioError(message(), errors.front().file);
}

// Example: three faults give the first's text followed by " (and 2 more faults)"; none gives "".
std::string TScenarioValidator::message() const {
  if (errors.empty()) return "";
  std::string text = errors.front().text;
  if (errors.size() > 1) text += " (and " + std::to_string(errors.size() - 1) + " more faults)";
  return text;
}

// Pairs each document with the file name its messages use; the constructor checks the roots' names
// against these and checkListSizes walks each.
std::vector<std::pair<std::string_view, const TXmlNode*>> TScenarioValidator::roots(const TScenarioData& data) {
  return {{kScenario, data.getScenario()},     {kIssues, data.getIssues()},
          {kUnits, data.getPoliticalUnits()},  {kPercentages, data.getPercentages()},
          {kParties, data.getParties()},       {kRelations, data.getRelations()},
          {kEvents, data.getEvents()},         {kAds, data.getAds()},
          {kActivities, data.getActivities()}, {kEndorsers, data.getEndorsers()}};
}

void TScenarioValidator::buildInEveryMode() {
  // A trial on a seed of its own, so that validating draws nothing from the
  // game's random numbers; the program-wide money scale is put back.
  const int moneyScale = GetMoneyScale();
  // The trial writes the default set-up into the documents themselves; both documents it changes
  // are copied beforehand and put back after each mode.
  TScenarioData* documents = const_cast<TScenarioData*>(data);
  // The scenario's own mode comes first, so that a fault of the mode it is played in is the one
  // told first.
  for (const bool withPrimaries : {primaries, !primaries}) {
    TScopedRandom seeded(std::make_unique<TSeededRandom>(1));
    // The file is built as the start screens set it up by default, and
    // left as it was written.
    TXmlNode parties(nullptr), settings(nullptr);
    if (reading == TReading::file) {
      // The mode judged by the constructor reuses `choices`; the other mode is judged afresh from
      // the documents.
      const TSetUpChoices mode = withPrimaries == primaries ? choices : TSetUpChoices(*data, withPrimaries);
      // A verdict means no default set-up of the file plays in that mode: it is recorded with its
      // mode and the loop ends without building anything.
      if (!mode.verdict.empty()) {
        recordFault(mode.verdictFile, mode.verdict + (withPrimaries ? " (in a game with the primaries)" : " (in a game without the primaries)"));
        break;
      }
      // Copies are taken before setUpByDefault writes the parties document and "primaries_on" into
      // the settings; the restore below follows the try, so an EScenarioError from the trial still
      // leaves the documents as written.
      parties.copyFrom(*data->getParties());
      settings.copyFrom(*data->getScenario());
      setUpByDefault(*documents, withPrimaries, mode);
    }
    try {
      // Building the game is the whole trial: the object is dropped at once and only an
      // EScenarioError it throws matters.
      TGameXml game(documents, false, TGameXml::TTrial{withPrimaries});
    } catch (const EScenarioError& e) {
      // Told in the mode it comes from: the other mode's may not be the
      // one the scenario is played in.
      recordFault(e.fileName, std::string(e.what()) + (withPrimaries ? " (in a game with the primaries)"
                                                                     : " (in a game without the primaries)"));
    }
    if (reading == TReading::file) {
      documents->getParties()->copyFrom(parties);
      documents->getScenario()->copyFrom(settings);
    }
    // A mode that brought a fault ends the trials; the other mode is then not built.
    if (!errors.empty()) break;
  }
  // Building a game may change the program-wide money scale, so the value read before the loop is
  // set again after both modes.
  SetMoneyScale(moneyScale);
}

// --- recording ---

void TScenarioValidator::fault(std::string_view file, const std::string& where, const std::string& what) {
  // Example: fault("parties.xml", "party \"p1\"", "x") files parties.xml: party "p1": x; an empty
  // `where` drops its part.
  errors.push_back({std::string(file), std::string(file) + ": " + (where.empty() ? "" : where + ": ") + what});
}

void TScenarioValidator::warn(std::string_view file, const std::string& where, const std::string& what) {
  warnings.push_back({std::string(file), std::string(file) + ": " + (where.empty() ? "" : where + ": ") + what});
}

const TXmlNode* TScenarioValidator::need(std::string_view file, const std::string& where, const TXmlNode* node,
                                         std::string_view path) {
  // Returns the element at `path` below `node`, or null with a fault naming the path.
  const TXmlNode* found = childAt(node, path);
  if (!found) fault(file, where, "missing element <" + std::string(path) + ">");
  // Each step of the path is found by its name: of several, the first.
  for (const TXmlNode* step = found; step && step != node; step = step->parent) repeated(file, step);
  return found;
}

void TScenarioValidator::repeated(std::string_view file, const TXmlNode* at) {
  // Each element looked at by any check is warned about as repeated at most once, however many
  // paths pass through it.
  if (!toldRepeated.insert(at).second) return;
  if (std::optional<std::string> twice = repeatedElementWarning(at)) warnings.push_back({std::string(file), *twice});
}

void TScenarioValidator::needAll(std::string_view file, const std::string& where, const TXmlNode* node,
                                 std::initializer_list<std::string_view> paths) {
  // Every path is looked up, so one missing element does not hide the others.
  for (std::string_view path : paths) need(file, where, node, path);
}

void TScenarioValidator::needDate(std::string_view file, const std::string& where, const TXmlNode* node,
                                  std::string_view path, bool minusOneAllowed) {
  const TXmlNode* found = need(file, where, node, path);
  // With `minusOneAllowed` a value isNoDate accepts passes without being a date; a missing element
  // is faulted by need alone, not again here.
  if (found && !(minusOneAllowed && isNoDate(found)) && !isDate(found))
    fault(file, where, "<" + std::string(path) + "> is not a date mm/dd/yyyy: \"" + found->getText() + "\"");
}

const TXmlNode* TScenarioValidator::number(std::string_view file, const std::string& where, const TXmlNode* node,
                                           std::string_view path, std::string_view role) {
  // Returns the element only when present and a valid number; callers use null to skip what
  // depends on its value, such as adding up ad credits.
  const TXmlNode* found = need(file, where, node, path);
  if (!found) return nullptr;
  return checkedNumber(file, found, role) ? found : nullptr;
}

bool TScenarioValidator::checkedNumber(std::string_view file, const TXmlNode* at, std::string_view role) {
  repeated(file, at);
  // A number with a fault gets no warning; a warning is looked for only on one that reads.
  if (std::optional<std::string> wrong = numberFault(at, role)) {
    recordFault(file, *wrong);
    return false;
  }
  if (std::optional<std::string> note = numberWarning(at, role)) warnings.push_back({std::string(file), *note});
  return true;
}

bool TScenarioValidator::checkedAttribute(std::string_view file, const TXmlNode* node, std::string_view attribute) {
  // Same rule for a number held in an attribute: the empty-attribute warning is looked for only
  // when there is no fault.
  if (std::optional<std::string> wrong = attributeNumberFault(node, attribute)) {
    recordFault(file, *wrong);
    return false;
  }
  if (std::optional<std::string> empty = emptyAttributeWarning(node, attribute))
    warnings.push_back({std::string(file), *empty});
  return true;
}

void TScenarioValidator::numbers(std::string_view file, const std::string& where, const TXmlNode* node,
                                 std::initializer_list<std::string_view> paths) {
  for (std::string_view path : paths) number(file, where, node, path);
}

void TScenarioValidator::keyword(std::string_view file, const TXmlNode* at, TKeyword kind, std::string_view attribute) {
  // An empty `attribute` checks the element's own text against the keyword kind; otherwise the
  // named attribute's value.
  const std::optional<std::string> note =
      attribute.empty() ? keywordWarning(at, kind) : keywordAttributeWarning(at, attribute, kind);
  if (note) warnings.push_back({std::string(file), *note});
}

void TScenarioValidator::optionalNumber(const TXmlNode* node, std::string_view path) {
  // An absent element is no fault; a present one is checked under the file it belongs to by
  // fileOf, with the default role.
  if (const TXmlNode* found = childAt(node, path)) checkedNumber(fileOf(found), found);
}

void TScenarioValidator::recordWarning(std::string_view file, const std::string& message) {
  warnings.push_back({std::string(file), message});
}

void TScenarioValidator::negativeMoney(const TXmlNode* at) {
  // Only a number that reads and is below 0 warns; the message shows it truncated toward zero, so
  // "-12.7" reads as -12.
  const std::optional<double> money = numberOf(at);
  if (!money || *money >= 0) return;
  recordWarning(fileOf(at), fileOf(at) + ", " + placeOf(at) + ": '" + at->getText() + "' reads as " +
                                scenarioRangeBound(std::trunc(*money)) + ": the campaign starts in debt");
}

void TScenarioValidator::recordFault(std::string_view file, const std::string& message) {
  // Unlike fault and warn, the message is kept as given, with no file or place put in front.
  errors.push_back({std::string(file), message});
}

bool TScenarioValidator::skipUnknown(std::string_view file, const std::string& where, const std::string& id,
                                     const std::set<std::string>& known, std::string_view what) {
  // Returns whether the id is known; an unknown one is only warned, as the reader skips it, and
  // callers skip what depends on it.
  if (known.count(id)) return true;
  warn(file, where, "unknown " + std::string(what) + " id \"" + id + "\": skipped");
  return false;
}

void TScenarioValidator::needKnown(std::string_view file, const std::string& where, const std::string& id,
                                   const std::set<std::string>& known, std::string_view what) {
  // An unknown id here is a fault, not a skip.
  if (!known.count(id)) fault(file, where, "unknown " + std::string(what) + " id \"" + id + "\"");
}

void TScenarioValidator::unique(std::string_view file, const std::string& where, const std::string& id,
                                std::set<std::string>& seen) {
  // Fills `seen` as it goes: the first use of an id is kept, each later one is faulted.
  if (!seen.insert(id).second) fault(file, where, "duplicated id \"" + id + "\"");
}

bool TScenarioValidator::picture(std::string_view file, const std::string& where, const TXmlNode* node,
                                 std::string_view path, const std::string& folder, bool missingIsFault) {
  const TXmlNode* found = need(file, where, node, path);
  // Returns true only when the element exists, its name stays in its folder and, with a folder
  // given, the file is found; an empty folder checks the name alone.
  if (!found) return false;
  const std::string& name = found->getText();
  if (!IsSafeName(name)) {
    fault(file, where, "picture name \"" + name + "\" leaves its folder");
    return false;
  }
  if (folder.empty()) return true;
  if (!FileExists(ResolvePath(folder + "/" + name))) {
    // `missingIsFault` chooses between a fault and a warning for a file that is not found; either
    // way the result is false.
    if (missingIsFault)
      fault(file, where, "missing picture file " + folder + "/" + name);
    else
      warn(file, where, "missing picture file " + folder + "/" + name);
    return false;
  }
  return true;
}

// --- the files ---

double TScenarioValidator::setUpNumber(const TXmlNode* node, std::string_view child) {
  // An absent element or a text that is not a number reads as 0.
  return numberOf(childAt(node, child)).value_or(0);
}

std::vector<std::string> TScenarioValidator::setUpNumberFaults(const TScenarioData& data) {
  std::vector<std::string> faults;
  // The messages of numberFault for each number forEachSetUpNumber visits, in its order of parties
  // and candidates.
  forEachSetUpNumber(data, [&faults](const TXmlNode* at, std::string_view role) {
    if (std::optional<std::string> wrong = numberFault(at, role)) faults.push_back(*wrong);
  });
  return faults;
}

void TScenarioValidator::checkListSizes(const TXmlNode* node) {
  // A list over the limit is faulted and its children are still walked, so deeper lists are told
  // too.
  if (node->getChildCount() > kMaxListEntries)
    recordFault(fileOf(node), fileOf(node) + ", " + placeOf(node) + ": holds " +
                                  std::to_string(node->getChildCount()) + " entries; a save keeps at most " +
                                  std::to_string(kMaxListEntries));
  for (int i = 0; i < node->getChildCount(); ++i) checkListSizes(node->getChild(i));
}

void TScenarioValidator::checkSettings() {
  const TXmlNode* s = data->getScenario();
  // These settings must be present; their text is not checked here beyond the poll day's keyword.
  needAll(kScenario, "", s,
          {"name", "leader/position", "leader/institution", "leader/appointed_by", "currency_symbol",
           "pollresults_day"});
  keyword(kScenario, childAt(s, "pollresults_day"), TKeyword::PollDay);
  // Each of these settings must be a number.
  numbers(kScenario, "", s,
          {"regionalism_on", "economy_on", "spies_on", "fogofwar_on", "primaries_on", "dynamism_on",
           "computer_difficulty", "base_cp", "advertising/max_per_player", "advertising/pac",
           "advertising/ban_days_before_election", "money_coefficient", "fundraising_coefficient", "economy/initial"});
  // Each economy target needs a speed keyword and two numbers, and is named in messages by its
  // place counting from 1.
  if (const TXmlNode* targets = need(kScenario, "", s, "economy/targets")) {
    for (int i = 0; i < targets->getChildCount(); ++i) {
      const std::string where = "economy target " + std::to_string(i + 1);
      keyword(kScenario, need(kScenario, where, targets->getChild(i), "speed"), TKeyword::EconomySpeed);
      numbers(kScenario, where, targets->getChild(i), {"economy_target", "chance"});
    }
  }
  // Without the primaries they are not read (2.0 each).
  if (primaries) numbers(kScenario, "", s, {"intra_party_coefficient", "inter_party_coefficient"});
  // The primaries' start date is read only with the primaries; the general election's dates
  // always.
  if (primaries) needDate(kScenario, "", s, "primaries/start_date");
  needDate(kScenario, "", s, "general_election/start_date");
  needDate(kScenario, "", s, "general_election/end_date");
  // Dates are compared only when no fault has been found in any file so far, so that dateAt reads
  // only dates already checked. Without the primaries `start` is the general election's start, so
  // only the end can come before it.
  if (errors.empty()) {
    const TDateTime start = dateAt(s, primaries ? "primaries/start_date" : "general_election/start_date");
    const TDateTime general = dateAt(s, "general_election/start_date");
    const TDateTime end = dateAt(s, "general_election/end_date");
    if (end < general || end < start) fault(kScenario, "", "<general_election/end_date> comes before the start");
    if (general < start) fault(kScenario, "", "<general_election/start_date> comes before <primaries/start_date>");
  }
  // Debates are optional; each needs a date, a language and a qualifying percent.
  if (const TXmlNode* debates = childAt(s, "debates")) {
    const auto debate = [&](const TXmlNode* d, const std::string& where) {
      needDate(kScenario, where, d, "date");
      need(kScenario, where, d, "language");
      number(kScenario, where, d, "percent_to_qualify");
    };
    // Primaries debates are read only with the primaries.
    if (const TXmlNode* p = childAt(debates, "primaries"); p && primaries)
      for (int i = 0; i < p->getChildCount(); ++i) {
        const TXmlNode* party = p->getChild(i);
        // The debates of a party the game does not hold are not read; one
        // left out of this game is no news.
        if (!ids.parties.count(idOf(party)))
          warn(kScenario, "debates", "unknown party id \"" + idOf(party) + "\": its debates are skipped");
        // An unknown party is warned and skipped, a known party not in play is skipped without a
        // word.
        if (!ids.partiesInPlay.count(idOf(party))) continue;
        for (int k = 0; k < party->getChildCount(); ++k)
          debate(party->getChild(k),
                 in(quoted("primaries debates of", idOf(party)), "debate " + std::to_string(k + 1)));
      }
    if (const TXmlNode* g = childAt(debates, "general_election"))
      for (int i = 0; i < g->getChildCount(); ++i) debate(g->getChild(i), "general debate " + std::to_string(i + 1));
  }
  if (const TXmlNode* list = childAt(s, "interviewers")) {
    // A pending invitation is saved by the interviewer's name.
    std::set<std::string> names;
    for (int i = 0; i < list->getChildCount(); ++i) {
      const std::string where = "interviewer " + std::to_string(i + 1);
      needAll(kScenario, where, list->getChild(i), {"name", "stance", "visibility", "contentiousness"});
      keyword(kScenario, childAt(list->getChild(i), "stance"), TKeyword::Ideology);
      keyword(kScenario, childAt(list->getChild(i), "visibility"), TKeyword::InterviewLevel);
      keyword(kScenario, childAt(list->getChild(i), "contentiousness"), TKeyword::InterviewLevel);
      // Names are compared exactly as written, so "Ann" and "ann" are two interviewers.
      if (const TXmlNode* name = childAt(list->getChild(i), "name"))
        if (!names.insert(name->getText()).second)
          fault(kScenario, where, "duplicated interviewer name \"" + name->getText() + "\"");
    }
  }
}

void TScenarioValidator::checkIssues() {
  const TXmlNode* root = data->getIssues();
  // The count must equal kIssueSlots; the checks below still run over whatever is there.
  if (root->getChildCount() != kIssueSlots)
    fault(kIssues, "", "holds " + std::to_string(root->getChildCount()) + " issues; a scenario needs exactly 22");
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* issue = root->getChild(i);
    const std::string where = quoted("issue", idOf(issue));
    // Slots 0 to 3 must hold the attribute ids in kAttributeIds order.
    if (i < 4 && idOf(issue) != kAttributeIds[i])
      fault(kIssues, where, "slot " + std::to_string(i) + " must be the attribute \"" + kAttributeIds[i] + "\"");
    needAll(kIssues, where, issue, {"name", "type"});
    // The readers tell an attribute from an issue by this word alone.
    if (const TXmlNode* type = childAt(issue, "type"); type && i < 4 && isIssueNotAttribute(type->getText()))
      fault(kIssues, where,
            "<type> \"" + type->getText() + "\" is not ATTRIBUTE: slot " + std::to_string(i) +
                " holds a candidate attribute (the first four do)");
    if (const TXmlNode* positions = childAt(issue, "positions"))
      for (int k = 0; k < positions->getChildCount(); ++k)
      {
        const std::string at = in(where, quoted("position", idOf(positions->getChild(k))));
        needAll(kIssues, at, positions->getChild(k), {"name", "description"});
        // Position names are checked as ideology keywords only under issues whose type marks an
        // issue rather than an attribute.
        if (const TXmlNode* type = childAt(issue, "type"); type && isIssueNotAttribute(type->getText()))
          keyword(kIssues, childAt(positions->getChild(k), "name"), TKeyword::Ideology);
        number(kIssues, at, positions->getChild(k), "fundraising");
      }
    // An issue's picture is optional and only its name is checked, not whether the file exists.
    if (const TXmlNode* file = childAt(issue, "picture"); file && !IsSafeName(file->getText()))
      fault(kIssues, where, "picture name \"" + file->getText() + "\" leaves its folder");
  }
}

void TScenarioValidator::checkRegions() {
  const TXmlNode* root = data->getPoliticalUnits();
  const TXmlNode* nation = root->getChild(0);
  // Without a nation nothing else of the units document can be read.
  if (!nation) {
    fault(kUnits, "", "holds no nation");
    return;
  }
  // The nation is the first element, whatever its name.
  const std::string nationName = named("nation", nation);
  checkUnit(nation, nationName, true);
  const TXmlNode* list = need(kUnits, nationName, nation, "political_units");
  if (!list) return;
  // No regions is faulted, but too many is checked as well.
  if (list->getChildCount() == 0) fault(kUnits, nationName, "has no regions");
  if (list->getChildCount() > kMaxRegions)
    fault(kUnits, "", "too many regions in scenario: " + std::to_string(list->getChildCount()) + ", at most 150");
  // Summed in long long, so that totals past int's range are caught below instead of wrapping.
  long long population = 0, voters = 0;
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* region = list->getChild(i);
    const std::string where = quoted("region", idOf(region));
    if (const TXmlNode* below = childAt(region, "political_units"); below && below->getChildCount() > 0)
      fault(kUnits, where, "has regions of its own; only one level of regions below the nation is allowed");
    checkUnit(region, where, false);
    // Only counts that read as numbers are added; a faulty one is told by checkUnit.
    for (auto [path, sum] : {std::pair{"population", &population}, std::pair{"eligible_voters", &voters}})
      if (const TXmlNode* count = childAt(region, path); count && !numberFault(count)) *sum += intOf(count);
    // Read as written: more voters than people is most likely a slip of a
    // digit, which changes every share of the region.
    const TXmlNode* people = childAt(region, "population");
    const TXmlNode* electorate = childAt(region, "eligible_voters");
    if (people && electorate && !numberFault(people) && !numberFault(electorate) &&
        intOf(electorate) > intOf(people))
      recordWarning(kUnits, fileOf(electorate) + ", " + placeOf(electorate) + ": " +
                                std::to_string(intOf(electorate)) + " eligible voters, more than the population of " +
                                std::to_string(intOf(people)) + ": read as written");
  }
  // Either total above int's largest value is one fault, worded by regionSumFault.
  if (population > std::numeric_limits<int>::max() || voters > std::numeric_limits<int>::max())
    recordFault(kUnits, regionSumFault(list, population, voters));
}

void TScenarioValidator::checkUnit(const TXmlNode* unit, const std::string& where, bool isNation) {
  // Every unit, the nation included, needs these elements present.
  needAll(kUnits, where, unit,
          {"name", "layer", "abbreviation", "capital", "motto", "party_with_existing_majority", "party_with_governor",
           "nickname", "blurb", "map"});
  numbers(kUnits, where, unit, {"year_of_entry", "poll_open_time"});
  if (const TXmlNode* map = childAt(unit, "map")) {
    if (const TXmlNode* fills = childAt(map, "fill_positions"))
      for (int i = 0; i < fills->getChildCount(); ++i)
        numbers(kUnits, in(where, "fill position " + std::to_string(i + 1)), fills->getChild(i), {"x", "y"});
    if (const TXmlNode* label = childAt(map, "abbreviation_position"))
      numbers(kUnits, in(where, "abbreviation position"), label, {"x", "y"});
  }
  // Flag and logo names are checked only for staying in their folder, with no file lookup as the
  // folder is empty; a missing element is a fault.
  picture(kUnits, where, unit, "flag", "", true);
  picture(kUnits, where, unit, "logo", "", true);
  // The nation may list no city; a region may not.
  if (const TXmlNode* cities = need(kUnits, where, unit, "cities"); cities && cities->getChildCount() == 0 && !isNation)
    fault(kUnits, where, "<cities> lists no city");
  const TXmlNode* centres = need(kUnits, where, unit, "issue_centers");
  const TXmlNode* issues = data->getIssues();
  if (isNation) {
    // The profile read depends on the mode, and every issue needs an entry with it in the nation's
    // <issue_centers>.
    const char* profile = primaries ? "initial_primaries_profile" : "initial_generalelection_profile";
    for (int i = 0; centres && i < issues->getChildCount(); ++i) {
      const std::string id = idOf(issues->getChild(i));
      const TXmlNode* entry = centres->findChildByAttribute("issue", "id", id);
      if (!entry)
        fault(kUnits, where, "<issue_centers> lacks issue \"" + id + "\"");
      else if (const TXmlNode* word = need(kUnits, in(where, quoted("issue", id)), entry, profile);
               word && parseImportance(UpperCase(word->getText())) == kUnknownKeyword)
        // Kept as the parser gives it, and saved so: the issue weighs far
        // more than a very high one until it decays.
        warn(kUnits, in(where, quoted("issue", id)),
             "<" + std::string(profile) + "> \"" + word->getText() +
                 "\" is not LOW, MEDIUM, HIGH or VERY HIGH: the issue's importance reads as 255");
    }
    // The nation stops here: population, voters, centres and contests are checked for regions
    // only.
    return;
  }
  numbers(kUnits, where, unit, {"population", "eligible_voters"});
  // A missing slot in a region is only warned, and a centre is an ideology keyword only for issues
  // that are not attributes.
  for (int i = 0; centres && i < issues->getChildCount(); ++i) {
    const TXmlNode* definition = issues->getChild(i);
    const std::string id = idOf(definition);
    const TXmlNode* entry = const_cast<TXmlNode*>(centres)->findNodeByAttribute("issue", "id", id);
    if (!entry)
      warn(kUnits, in(where, "issue_centers"), "lacks issue \"" + id + "\": the region has no slot for it");
    else if (const TXmlNode* type = childAt(definition, "type"); type && isIssueNotAttribute(type->getText()))
      keyword(kUnits, need(kUnits, in(where, quoted("issue", id)), entry, "center"), TKeyword::Ideology);
  }
  const TXmlNode* contests = need(kUnits, where, unit, "election_events");
  if (!contests) return;
  // A region also takes a placeholder for each contest of the nation it
  // lacks (each party's primaries and the general): a save keeps them all.
  constexpr int kOwnContests = TPoliticalUnit::kMaxLoadedContests - kMaxCandidates - 1;
  int generals = 0;
  int kept = 0;
  for (int i = 0; i < contests->getChildCount(); ++i) {
    const TXmlNode* e = contests->getChild(i);
    const std::string at = in(where, "election event " + std::to_string(i + 1));
    const TXmlNode* type = need(kUnits, at, e, "type");
    if (!type) continue;
    keyword(kUnits, type, TKeyword::ElectionKind);
    // Seat checks run only for contests the game reads.
    const auto seats = [&] {
      keyword(kUnits, need(kUnits, at, e, "seat/type"), TKeyword::SeatAllocation);
      number(kUnits, at, e, "seat/number");
      optionalNumber(e, "seat/cut_off");
    };
    // Parties on a general election's ballot are checked for every general; a primary's party only
    // with the primaries.
    const bool general = parseElectionKind(type->getText()) == TElectionEvent::kGeneral;
    if (general) {
      ++generals;
      for (const TXmlNode* party : ballotParties(childAt(e, "ballot")))
        skipUnknown(kUnits, in(at, "ballot"), idOf(party), ids.parties, "party");
    } else if (primaries) {
      const TXmlNode* party = need(kUnits, at, e, "party");
      if (party) skipUnknown(kUnits, at, idOf(party), ids.parties, "party");
    }
    // The rest of a contest the game does not read is never looked at.
    if (!contestIsRead(e, primaries, [&](const std::string& id) { return ids.partiesInPlay.count(id) > 0; }))
      continue;
    seats();
    ++kept;
    // A general contest needs no date, profile bonus or open/closed keyword.
    if (general) continue;
    optionalNumber(e, "profile_bonus");
    needDate(kUnits, at, e, "date");
    keyword(kUnits, need(kUnits, at, e, "open_closed"), TKeyword::OpenClosed);
  }
  // Example: with kOwnContests the loaded limit less kMaxCandidates and 1, a region whose read
  // contests go past it leaves no room for the nation's placeholders.
  if (kept > kOwnContests)
    fault(kUnits, where,
          "<election_events> holds " + std::to_string(kept) + " contests the game reads; at most " +
              std::to_string(kOwnContests) + ", with the nation's placeholders within what a save keeps");
  if (generals != 1)
    warn(kUnits, in(where, "election_events"),
         std::to_string(generals) + " GENERAL election events, not one: " +
             (generals == 0 ? "the region takes a placeholder contest" : "each is a contest of its own"));
}

void TScenarioValidator::checkParties() {
  const TXmlNode* root = data->getParties();
  const std::string logos = scenarioFolder + "/party_images";
  // `inPlay` counts the candidates checked in play over all parties; `crusaderNames` the crusaders
  // of those candidates.
  int inPlay = 0;
  int crusaderNames = 0;
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* party = root->getChild(i);
    const std::string where = quoted("party", idOf(party));
    // Reading a file, a party is left out only when <leaders_selected> reads 0 or less; absent or
    // unreadable keeps it, as in the constructor. Judging a set-up, the count must read above 0
    // and a bad one is faulted.
    if (reading == TReading::file) {
      const std::optional<double> selected = numberOf(childAt(party, "leaders_selected"));
      if (selected && *selected <= 0) continue;
    } else if (!number(kParties, where, party, "leaders_selected") || intAt(party, "leaders_selected") <= 0) {
      continue;
    }
    // The candidates are read from the `party` element found by this id.
    if (partyElement(root, idOf(party)) != party) {
      fault(kParties, where, "is not the first <party> element with its id; its candidates cannot be read");
      continue;
    }
    // Without a candidate the party cannot take part, whatever else it
    // lacks (a convention, with the primaries): that is told first.
    const TXmlNode* leaders = childAt(party, "leaders");
    // A missing <leaders> is faulted in both readings; judging a set-up, a list with nobody in
    // play is too.
    if (!leaders)
      fault(kParties, where, "takes part but has no candidates: missing element <leaders>");
    else if (reading == TReading::setUp && !hasCandidateInPlay(leaders))
      fault(kParties, where, "takes part but has no candidate in play");
    needAll(kParties, where, party, {"name", "abbreviation", "color"});
    numbers(kParties, where, party,
            {"funds", "established", "fundraising_coefficient", "generalelection_block_grant", "incumbent"});
    // A negative fund only warns: the party starts in debt.
    negativeMoney(childAt(party, "funds"));
    picture(kParties, where, party, "picture", logos, true);
    // "-1" in the regional units is accepted and is not looked up as a region.
    if (const TXmlNode* units = need(kParties, where, party, "regional_party_political_units"))
      for (int k = 0; k < units->getChildCount(); ++k)
        if (idOf(units->getChild(k)) != "-1" && !ids.regions.count(idOf(units->getChild(k))))
          warn(kParties, in(where, "regional units"),
               "unknown region id \"" + idOf(units->getChild(k)) + "\": dropped");
    // The convention is optional without the primaries and required with them.
    if (const TXmlNode* convention = childAt(party, "convention")) {
      const std::string at = in(where, "convention");
      needDate(kParties, at, convention, "start_date");
      needDate(kParties, at, convention, "end_date");
      needDate(kParties, at, convention, "nomination_date");
      need(kParties, at, convention, "location");
      if (const TXmlNode* host = need(kParties, at, convention, "political_unit"))
        needKnown(kParties, at, idOf(host), ids.regions, "region");
    } else if (primaries) {
      fault(kParties, where, "missing element <convention> (needed with primaries)");
    }
    // Platform entries with an unknown issue are warned and skipped; the rest are checked as
    // ideology keywords.
    if (const TXmlNode* platform = childAt(party, "platform"))
      for (int k = 0; k < platform->getChildCount(); ++k)
        if (skipUnknown(kParties, in(where, "platform"), idOf(platform->getChild(k)), ids.issues, "issue"))
          keyword(kParties, platform->getChild(k), TKeyword::Ideology);
    // Ad credits are read only without the primaries; example: entries of 3 and 5 credits add up
    // to 8, compared with kMaxLoadedTexts.
    if (!primaries)
      if (const TXmlNode* credits = need(kParties, where, party, "advertising/ad_credits")) {
        long long granted = 0;
        for (int k = 0; k < credits->getChildCount(); ++k) {
          const std::string id = idOf(credits->getChild(k));
          // Granted as named: no ad type draws on them.
          if (!ids.adTypes.count(id))
            warn(kParties, in(where, "ad credits"), "unknown ad type id \"" + id + "\": its credits are never used");
          // Credits count toward the total only when they read as numbers.
          if (number(kParties, in(where, "ad credits"), credits->getChild(k), "credits"))
            granted += intOf(childAt(credits->getChild(k), "credits"));
        }
        // Each candidate keeps one line a credit in a save.
        if (granted > kMaxLoadedTexts)
          fault(kParties, in(where, "ad credits"),
                std::to_string(granted) + " credits; a save keeps at most " + std::to_string(kMaxLoadedTexts));
      }
    // An entry with the id of a candidate in play is not read: it stands
    // for him, until a set-up puts him off.
    if (need(kParties, where, party, "viceleaders")) {
      // Reading the file, an entry under any candidate's id is left to the
      // choices: which of them is off is the set-up's.
      const TCandidateInPlay asWritten = [this](const TXmlNode& leader) {
        return reading == TReading::file || statusInPlay(leader);
      };
      for (const TXmlNode* mate : partyRunningMateElements(*party, asWritten)) {
        const std::string at = in(where, quoted("running mate", idOf(mate)));
        // Entries that are read now get all their faults recorded at once.
        for (const std::string& wrong : runningMateFaults(*mate, data->getPoliticalUnits(), at))
          recordFault(kParties, wrong);
        std::vector<std::pair<const TXmlNode*, std::string_view>> read;
        for (const TRunningMateNumber& n : kRunningMateNumbers) read.emplace_back(childAt(mate, n.path), n.role);
        if (const TXmlNode* bonuses = childAt(mate, "percentage_bonuses"))
          for (int b = 0; b < bonuses->getChildCount(); ++b)
            read.emplace_back(childAt(bonuses->getChild(b), "bonus"), "");
        // A number with a fault is passed over; only warnings on numbers that read are added here.
        for (const auto& [number, role] : read)
          if (number && !numberFault(number, role))
            if (std::optional<std::string> note = numberWarning(number, role))
              warnings.push_back({std::string(kParties), *note});
        homeRegion(mate, at);
        keyword(kParties, childAt(mate, "how_well_known"), TKeyword::Level);
        keyword(kParties, childAt(mate, "sex"), TKeyword::Sex);
      }
    }
    // The party-level checks above run even without <leaders>; candidate checks need the list.
    if (!leaders) continue;
    int partyInPlay = 0;
    // Shared by all of the party's candidates, so two cannot both select the same running mate.
    std::set<std::string> takenMates;
    for (int k = 0; k < leaders->getChildCount(); ++k) {
      const TXmlNode* leader = leaders->getChild(k);
      const std::string at = in(where, quoted("leader", idOf(leader)));
      // The start screens write who plays.
      if (reading == TReading::setUp && (!need(kParties, at, leader, "status") || !statusInPlay(*leader))) continue;
      // Only judged candidates are checked: reading a file that is every candidate of a party in
      // play, judging a set-up those in play.
      if (!ids.candidatesJudged.count(idOf(leader))) continue;
      ++partyInPlay;
      // Crusaders are counted whether or not the candidate's checks divert their faults.
      if (const TXmlNode* crusaders = childAt(leader, "crusaders")) crusaderNames += crusaders->getChildCount();
      // Faults of a candidate the file leaves off become faults of putting him in play, instead of
      // stopping the scenario.
      asInPlay(idOf(leader), [&] {
        checkLeader(leader, party, at, takenMates);
        if (primaries) flagColour(childAt(leader, "leader_color"), at);
      });
    }
    // Without the primaries every candidate wears the party's colour.
    if (!primaries && partyInPlay > 0) flagColour(childAt(party, "color"), where);
    inPlay += partyInPlay;
  }
  // Without a candidate there is nobody to play, to own a region or to win.
  if (inPlay == 0) fault(kParties, "", "no party takes part (<leaders_selected> above 0) with a candidate in play");
  // The set-up's own check holds a game to 32 players.
  if (inPlay > kMaxCandidates && reading == TReading::setUp) fault(kParties, "", std::to_string(inPlay) + " candidates in play; at most 32 can play");
  // Every crusader's name goes into the game's pool of names, one line each
  // in a save.
  if (crusaderNames > kMaxLoadedTexts)
    fault(kParties, "", std::to_string(crusaderNames) + " crusaders of the candidates in play; a save keeps at most " +
                            std::to_string(kMaxLoadedTexts) + " names");
}

void TScenarioValidator::flagColour(const TXmlNode* colour, const std::string& where) {
  if (!colour) return;
  // Named by its element and word, so that the author finds what to change.
  const std::string word = colour->getText();
  const std::string named = "<" + colour->name + "> \"" + word + "\"";
  // A colour word that leaves the folder is faulted and no flag is looked for.
  if (!IsSafeName(word)) return fault(kParties, where, named + " leaves the flags' folder");
  // Example: the word "red" needs graphics/map_icons/flag_president_red.bmp and flag_veep_red.bmp;
  // the first one missing is the one faulted.
  for (const char* which : {"flag_president_", "flag_veep_"}) {
    const std::string file = std::string("graphics/map_icons/") + which + word + ".bmp";
    if (!FileExists(ResolvePath(file)))
      return fault(kParties, where, named + " has no flag: missing picture file " + file);
  }
}

void TScenarioValidator::asInPlay(const std::string& leaderId, const std::function<void()>& check) {
  // Example: with 2 faults before and 3 added by `check`, a candidate off as written in a file
  // gets the 3 texts as his in-play faults and the list returns to 2. Warnings are never moved.
  const size_t before = errors.size();
  check();
  // One in play as written is the author's to mend: refused as before.
  if (reading != TReading::file || ids.candidatesInPlay.count(leaderId)) return;
  for (size_t k = before; k < errors.size(); ++k) faultsOf[leaderId].inPlay.push_back(errors[k].text);
  errors.resize(before);
}

void TScenarioValidator::judgeChoices() {
  const TXmlNode* root = data->getParties();
  // Parties in play that are also the first element with their id, the ones checkParties judged.
  std::vector<const TXmlNode*> inPlay;
  for (int i = 0; i < root->getChildCount(); ++i)
    if (ids.partiesInPlay.count(idOf(root->getChild(i))) && partyElement(root, idOf(root->getChild(i))) == root->getChild(i))
      inPlay.push_back(root->getChild(i));
  // Each entry under a candidate's id, read as a running mate once he is
  // off (one off in this set-up is read now, and told above).
  for (const TXmlNode* party : inPlay) {
    const TXmlNode* leaders = childAt(party, "leaders");
    const TXmlNode* list = childAt(party, "viceleaders");
    for (int k = 0; leaders && list && k < list->getChildCount(); ++k) {
      const TXmlNode* entry = list->getChild(k);
      // Entries naming a candidate of the same party, who is judged and not stood in for by an
      // empty entry, keep their faults as that candidate's faults once off.
      const TXmlNode* candidate = leaders->findChildByAttribute("", "id", idOf(entry));
      if (!candidate || isStandIn(*party, *entry) || !ids.candidatesJudged.count(idOf(candidate))) continue;
      faultsOf[idOf(candidate)].off = runningMateFaults(
          *entry, data->getPoliticalUnits(), in(quoted("party", idOf(party)), quoted("running mate", idOf(entry))));
    }
  }
  // The faults of every candidate, both ways, feed the choices the start screens and the trials
  // use.
  choices = TSetUpChoices(faultsOf, data->getPoliticalUnits(), primaries);
  // Reading the file: a game needs two parties, and a party no set-up of
  // which plays stays out.
  if (reading == TReading::file && inPlay.size() >= 2) {
    std::string out;
    int parties = 0;
    for (const TXmlNode* party : inPlay)
      if (choices.partyCanPlay(*party))
        ++parties;
      else
        out += "; party \"" + idOf(party) + "\": " + choices.whyNot(*party);
    if (parties < 2)
      fault(kParties, "", "fewer than two parties can take part (" + std::to_string(parties) + ")" + out);
  }
  for (const TXmlNode* party : inPlay) {
    const TXmlNode* leaders = childAt(party, "leaders");
    if (!leaders) continue;
    // Who a set-up can keep in play: without the primaries the one chosen,
    // a candidate with a running mate to take; with them any.
    std::vector<const TXmlNode*> keepers;
    for (int k = 0; k < leaders->getChildCount(); ++k) keepers.push_back(leaders->getChild(k));
    if (!primaries) keepers = choices.choosable(*party);
    // A party nobody can be kept for brings no choice faults.
    if (keepers.empty()) continue;
    const bool plays = choices.partyCanPlay(*party);
    const std::string none = "no set-up of the party's players plays";
    // Whether a set-up keeps the party in play without this candidate.
    const auto othersKeep = [&](const TXmlNode* leader) {
      const bool kept = std::find(keepers.begin(), keepers.end(), leader) != keepers.end();
      return keepers.size() > (kept ? 1u : 0u);
    };
    // The entries in the order of the party's list, then the candidates.
    const TXmlNode* list = childAt(party, "viceleaders");
    for (int e = 0; list && e < list->getChildCount(); ++e) {
      const TXmlNode* leader = leaders->findChildByAttribute("", "id", idOf(list->getChild(e)));
      if (!leader || !othersKeep(leader)) continue;
      const std::string when = "read as a running mate once leader \"" + idOf(leader) + "\" is off";
      // When some set-up of the party plays, these faults only warn that such a set-up is refused;
      // when none does, they are faults, worded for the mode.
      for (const std::string& fault : choices.of(*leader).off)
        if (plays)
          warnings.push_back({std::string(kParties), fault + " (" + when + "; a set-up that puts " +
                                                        pronounsOf(leader).him + " off is refused)"});
        else if (!primaries)
          recordFault(kParties, fault + " (" + when + ", as every choice of the party's candidate puts one such " +
                                    "candidate off)");
        else
          recordFault(kParties, fault + " (" + when + "; " + none + ")");
    }
    // The in-play faults of each keeper, in list order, on the same rule.
    for (int k = 0; k < leaders->getChildCount(); ++k) {
      const TXmlNode* leader = leaders->getChild(k);
      if (std::find(keepers.begin(), keepers.end(), leader) == keepers.end()) continue;
      for (const std::string& fault : choices.of(*leader).inPlay)
        if (plays)
          warnings.push_back({std::string(kParties), fault + " (once leader \"" + idOf(leader) +
                                                        "\" is in play: a set-up that puts " +
                                                        pronounsOf(leader).him + " in play is refused)"});
        else
          recordFault(kParties, fault + " (" + none + ")");
    }
  }
}

void TScenarioValidator::homeRegion(const TXmlNode* person, const std::string& where) {
  const TXmlNode* home = childAt(person, "home_political_unit");
  // An unknown home region only warns; the message tells where he starts instead.
  if (home && !ids.regions.count(idOf(home)))
    warn(kParties, where, "unknown home region id \"" + idOf(home) + "\": starts in region 0");
}

void TScenarioValidator::checkLeader(const TXmlNode* leader, const TXmlNode* party, const std::string& where,
                                     std::set<std::string>& takenMates) {
  const std::string portraits = scenarioFolder + "/party_images/candidates";
  // Every candidate checked needs these elements; the keywords and numbers follow.
  needAll(kParties, where, leader, {"title", "firstname", "lastname", "how_well_known", "sex", "goals"});
  keyword(kParties, childAt(leader, "how_well_known"), TKeyword::Level);
  keyword(kParties, childAt(leader, "sex"), TKeyword::Sex);
  numbers(kParties, where, leader, {"established_primaries", "age", "language_bonus"});
  for (const char* a : kAttributeElements) number(kParties, where, leader, std::string("attributes/") + a);
  // A missing large portrait is a fault, a missing small one only a warning.
  picture(kParties, where, leader, "image_large", portraits, true);
  picture(kParties, where, leader, "image_small", portraits, false);
  homeRegion(leader, where);
  // Each bonus names a region, which must be known, and carries a number.
  if (const TXmlNode* bonuses = childAt(leader, "percentage_bonuses"))
    for (int b = 0; b < bonuses->getChildCount(); ++b) {
      needKnown(kParties, where, idOf(bonuses->getChild(b)), ids.regions, "region");
      number(kParties, where, bonuses->getChild(b), "bonus");
    }
  if (const TXmlNode* crusaders = need(kParties, where, leader, "crusaders"))
    for (int c = 0; c < crusaders->getChildCount(); ++c) {
      const std::string at = in(where, "crusader " + std::to_string(c + 1));
      needAll(kParties, at, crusaders->getChild(c), {"first_name", "last_name"});
      // The crusader's cost is checked in its own role, the other crusader numbers in the default
      // one.
      number(kParties, at, crusaders->getChild(c), "political_points_cost", "crusader");
      numbers(kParties, at, crusaders->getChild(c), {"base_power", "last_for_days"});
    }
  if (const TXmlNode* platform = need(kParties, where, leader, "platform"))
    for (int p = 0; p < platform->getChildCount(); ++p) {
      needKnown(kParties, in(where, "platform"), idOf(platform->getChild(p)), ids.issues, "issue");
      keyword(kParties, platform->getChild(p), TKeyword::Ideology);
    }
  // With the primaries the candidate's money, points, colour and own running-mate list are read;
  // <selected_veep> is not.
  if (primaries) {
    // Read with the primaries only.
    numbers(kParties, where, leader, {"starting_funds", "political_influence_points"});
    negativeMoney(childAt(leader, "starting_funds"));
    need(kParties, where, leader, "leader_color");
    if (need(kParties, where, leader, "viceleaders")) {
      // The game keeps his list as written and offers of it only the mates
      // in his party's pool once he is nominated.
      const TPronouns words = pronounsOf(leader);
      // Every id in his list that is not among the mates reachable from his party is warned; an
      // empty reach is warned once more.
      const std::vector<std::string> reachable = reachableRunningMates(*party, *leader);
      for (const std::string& id : runningMateList(*leader))
        if (std::find(reachable.begin(), reachable.end(), id) == reachable.end())
          warn(kParties, where,
               "<viceleaders> names \"" + id +
                   "\", neither a running mate of the party nor a rival in play: never offered to " + words.him);
      // The game still plays him: a computer nominee draws any mate of the
      // party, a person's nominee is told he has none to choose.
      if (reachable.empty())
        warn(kParties, where,
             std::string("<viceleaders> names no running mate of the party: played by a person, ") + words.he +
                 " has none to choose once nominated");
    }
    return;
  }
  // The candidate selection chooses his running mate and writes it.
  if (reading == TReading::file) return;
  // Judging a set-up without the primaries, each candidate needs a <selected_veep>.
  const TXmlNode* veep = need(kParties, where, leader, "selected_veep");
  if (!veep) return;
  const std::string& chosen = veep->getText();
  const std::vector<std::string> mates = partyRunningMateIds(*party);
  // An id among the party's running mates is accepted once; a second candidate selecting it is
  // faulted.
  if (std::find(mates.begin(), mates.end(), chosen) != mates.end()) {
    if (!takenMates.insert(chosen).second)
      fault(kParties, where, "<selected_veep> \"" + chosen + "\" is already another candidate's");
    return;
  }
  // Told by what the id names, so that the author sees what he wrote.
  const TXmlNode* list = childAt(party, "viceleaders");
  const TXmlNode* entry = list ? list->findChildByAttribute("", "id", chosen) : nullptr;
  if (chosen == idOf(leader))
    fault(kParties, where,
          "<selected_veep> \"" + chosen + "\" names the candidate " + pronounsOf(leader).himself +
              ", not a running mate");
  else if (ids.candidatesInPlay.count(chosen) && ids.candidatesOf.at(idOf(party)).count(chosen))
    fault(kParties, where, "<selected_veep> \"" + chosen + "\" names a rival candidate in play, not a running mate");
  else if (entry && isStandIn(*party, *entry))
    fault(kParties, where,
          "<selected_veep> \"" + chosen + "\" names a candidate's stand-in, an entry with no fields, not a running "
          "mate");
  else
    fault(kParties, where, "<selected_veep> names no running mate of the party: \"" + chosen + "\"");
}

void TScenarioValidator::missingShares(const std::string& where, const TXmlNode* parties) {
  const TXmlNode* partiesRoot = data->getParties();
  for (int p = 0; p < partiesRoot->getChildCount(); ++p) {
    const std::string partyId = idOf(partiesRoot->getChild(p));
    // Only parties in play, and only their first element, are looked for in a region's shares.
    if (!ids.partiesInPlay.count(partyId) || partyElement(partiesRoot, partyId) != partiesRoot->getChild(p)) continue;
    const TXmlNode* entry = parties->findChildByAttribute("", "id", partyId);
    if (!entry) {
      warn(kPercentages, where,
           "no starting shares for party \"" + partyId + "\": its candidates start the region without voters");
      continue;
    }
    // With the primaries each candidate in play has shares of its own.
    const TXmlNode* leaders = primaries ? childAt(entry, "primaries/leaders") : nullptr;
    const TXmlNode* own = childAt(partiesRoot->getChild(p), "leaders");
    for (int k = 0; leaders && own && k < own->getChildCount(); ++k) {
      const std::string id = idOf(own->getChild(k));
      if (ids.candidatesInPlay.count(id) && !leaders->findChildByAttribute("", "id", id))
        warn(kPercentages, in(where, quoted("party", partyId)),
             "no starting shares for candidate \"" + id +
                 "\" in the primaries: the candidate starts the region without voters");
    }
  }
}

void TScenarioValidator::checkPercentages() {
  const TXmlNode* root = data->getPercentages();
  number(kPercentages, "", root, "universal_alienated");
  // need returns a const element; the lookup below is made on a non-const one.
  TXmlNode* units = const_cast<TXmlNode*>(need(kPercentages, "", root, "political_units"));
  if (!units) return;
  const TXmlNode* list = childAt(data->getPoliticalUnits()->getChild(0), "political_units");
  // Every region of the nation is looked up in the shares; a region with none only warns.
  for (int i = 0; list && i < list->getChildCount(); ++i) {
    const std::string regionId = idOf(list->getChild(i));
    const std::string where = quoted("region", regionId);
    const TXmlNode* region = units->findNodeByAttribute("political_unit", "id", regionId);
    if (!region) {
      warn(kPercentages, where, "no starting shares: the region starts without voters");
      continue;
    }
    const TXmlNode* parties = need(kPercentages, where, region, "parties");
    if (parties) missingShares(where, parties);
    for (int p = 0; parties && p < parties->getChildCount(); ++p) {
      const TXmlNode* party = parties->getChild(p);
      const std::string at = in(where, quoted("party", idOf(party)));
      // An unknown party is warned and skipped, a known one not in play skipped without a word.
      if (!skipUnknown(kPercentages, where, idOf(party), ids.parties, "party")) continue;
      if (!ids.partiesInPlay.count(idOf(party))) continue;
      const auto shares = [&](const TXmlNode* e, const std::string& w) {
        numbers(kPercentages, w, e, {"starting_percentage", "committed", "undecided", "leaning", "alienated"});
      };
      // Without the primaries only the general election's five shares are read.
      if (!primaries) {
        if (const TXmlNode* g = need(kPercentages, at, party, "general_election"))
          shares(g, in(at, "general_election"));
        continue;
      }
      const TXmlNode* p2 = need(kPercentages, at, party, "primaries");
      if (!p2) continue;
      // With the primaries the party's own starting percentage, then its candidates' entries.
      number(kPercentages, in(at, "primaries"), p2, "starting_percentage");
      // Only the party's own candidates in play are read; one left out of
      // this game ("off") is no news.
      if (const TXmlNode* leaders = need(kPercentages, in(at, "primaries"), p2, "leaders"))
        for (int k = 0; k < leaders->getChildCount(); ++k) {
          const TXmlNode* leader = leaders->getChild(k);
          const std::string id = idOf(leader);
          // Unknown candidates and another party's are warned; a judged one's shares are checked
          // through asInPlay, so faults of a candidate off as written go to his choices.
          if (!ids.candidates.count(id))
            skipUnknown(kPercentages, at, id, ids.candidates, "candidate");
          else if (!ids.candidatesOf[idOf(party)].count(id))
            warn(kPercentages, at, "candidate id \"" + id + "\" is another party's: skipped");
          else if (ids.candidatesJudged.count(id))
            asInPlay(id, [&] { shares(leader, in(at, quoted("leader", id))); });
        }
    }
  }
}

void TScenarioValidator::checkRelations() {
  const TXmlNode* root = data->getRelations();
  // These four settings must be numbers.
  numbers(kRelations, "", root, {"coalition_offers", "endorsement_offers", "non_aggression_offers", "viceleader_offers"});
  if (const TXmlNode* list = need(kRelations, "", root, "leaders"))
    for (int i = 0; i < list->getChildCount(); ++i) {
      const std::string where = "relation " + std::to_string(i + 1);
      // Both ends are looked up, so both unknown ids are warned; the keyword is checked only when
      // both are known.
      const bool from = skipUnknown(kRelations, where, attributeOf(list->getChild(i), "from"), ids.candidates, "candidate");
      const bool to = skipUnknown(kRelations, where, attributeOf(list->getChild(i), "to"), ids.candidates, "candidate");
      if (from && to) keyword(kRelations, list->getChild(i), TKeyword::Relation);
    }
}

void TScenarioValidator::checkEvents() {
  const TXmlNode* root = data->getEvents();
  if (const TXmlNode* random = childAt(root, "random_events")) {
    // An "on" that fails to read counts as 0, and then no simple event is checked.
    const bool read = checkedAttribute(kEvents, random, "on");
    const int on = read ? intOfAttribute(random, "on") : 0;
    if (const TXmlNode* simple = childAt(random, "simple_issue_events"); simple && on != 0)
      for (int i = 0; i < simple->getChildCount(); ++i) {
        const TXmlNode* item = simple->getChild(i);
        const std::string where = quoted("simple event", idOf(item));
        // A simple event is named by an issue id; an unknown one is skipped.
        if (!skipUnknown(kEvents, where, idOf(item), ids.issues, "issue")) continue;
        // A headline is drawn from the list: an empty one cannot be used.
        if (const TXmlNode* headlines = childAt(item, "headlines"); headlines && headlines->getChildCount() == 0)
          fault(kEvents, where, "<headlines> lists no headline");
      }
  }
  const TXmlNode* scripted = childAt(root, "scripted_events");
  for (int i = 0; scripted && i < scripted->getChildCount(); ++i) {
    const TXmlNode* e = scripted->getChild(i);
    const std::string where = named("scripted event", e);
    numbers(kEvents, where, e, {"times_can_occur", "will_occur", "chance_occurs"});
    needDate(kEvents, where, e, "start_date");
    needDate(kEvents, where, e, "end_date");
    if (const TXmlNode* conditions = childAt(e, "conditions"))
      for (int k = 0; k < conditions->getChildCount(); ++k) {
        const TXmlNode* condition = conditions->getChild(k);
        // The condition's first child names what it tests: a candidate for a "who" condition, an
        // event otherwise.
        const TXmlNode* subject = condition->getChild(0);
        keyword(kEvents, condition, TKeyword::ConditionKind, "type");
        const bool who = parseConditionKind(attributeOf(condition, "type")) == TEventCondition::kWho;
        // The game finds no such candidate and the condition never holds
        // (the event never occurs), as for a candidate out of the race.
        if (subject && who && !ids.candidates.count(idOf(subject)))
          warn(kEvents, where, "unknown candidate id \"" + idOf(subject) + "\": the event never occurs");
        else if (subject && !who && !ids.events.count(idOf(subject)))
          warn(kEvents, where,
               "unknown event id \"" + idOf(subject) + "\": it never occurs (\"event_occurred\" never holds, "
               "\"event_not_occurred\" always does)");
      }
    if (const TXmlNode* outcomes = childAt(e, "outcomes"))
      for (int k = 0; k < outcomes->getChildCount(); ++k) {
        const TXmlNode* o = outcomes->getChild(k);
        const std::string at = in(where, "outcome " + std::to_string(k + 1));
        needAll(kEvents, at, o, {"target_issue_center", "headline", "issue_affected"});
        keyword(kEvents, childAt(o, "target_issue_center"), TKeyword::Ideology);
        numbers(kEvents, at, o,
                {"chance", "profile_change", "chance_issue_center_moves", "distance_issue_center_moves",
                 "momentum_change"});
        // The first child of each effect holds its amount, checked as a number in the "effect"
        // role; an effect with no child is passed over.
        if (const TXmlNode* effects = childAt(o, "effects"))
          for (int f = 0; f < effects->getChildCount(); ++f)
            if (const TXmlNode* amount = effects->getChild(f)->getChild(0))
              checkedNumber(kEvents, amount, "effect");
      }
  }
}

void TScenarioValidator::checkAds() {
  const TXmlNode* root = data->getAds();
  // No ad type is a fault; the loop below then has nothing to check.
  if (root->getChildCount() == 0) fault(kAds, "", "holds no ad type; a scenario needs at least one");
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* ad = root->getChild(i);
    const std::string where = quoted("ad", idOf(ad));
    needAll(kAds, where, ad, {"name", "description"});
    numbers(kAds, where, ad,
            {"universal_distribution", "base_power", "attack_backfire_chance", "attack_power_bonus", "turns_to_start",
             "turns_to_cancel", "max_turns_can_run", "immediately_available", "cost_coefficient"});
    const TXmlNode* qualities = need(kAds, where, ad, "ad_qualities");
    if (!qualities) continue;
    // More qualities than a save keeps is a fault, but each of them is still checked.
    if (qualities->getChildCount() > TAdType::kMaxQualities)
      fault(kAds, where,
            "<ad_qualities> holds " + std::to_string(qualities->getChildCount()) +
                " qualities; a save keeps at most " + std::to_string(TAdType::kMaxQualities));
    // Every quality is read, not only the three the game needs.
    for (int k = 0; k < qualities->getChildCount(); ++k) {
      const std::string at = in(where, "quality " + std::to_string(k + 1));
      need(kAds, at, qualities->getChild(k), "name");
      numbers(kAds, at, qualities->getChild(k), {"budget", "turns_to_make", "chance_of_success"});
    }
    // Each level must be the text of a quality's own <name>, two levels below <ad_qualities>; a
    // match found deeper or elsewhere counts as lacking.
    for (const char* level : {"LOW", "MED", "HIGH"}) {
      const TXmlNode* quality = const_cast<TXmlNode*>(qualities)->findNodeByText("name", level);
      if (!quality || quality->parent == nullptr || quality->parent->parent != qualities) {
        fault(kAds, where, std::string("<ad_qualities> lacks the quality ") + level);
        continue;
      }
    }
  }
}

void TScenarioValidator::checkActivities() {
  const TXmlNode* root = data->getActivities();
  const std::string pictures = scenarioFolder + "/activity_images";
  // Candidates' activities first, then running mates', each with its own name set and required
  // names.
  for (const bool mates : {false, true}) {
    const char* listName = mates ? "viceleaders" : "leaders";
    const TXmlNode* list = need(kActivities, "", root, listName);
    if (!list) continue;
    std::set<std::string> names;
    for (int i = 0; i < list->getChildCount(); ++i) {
      const TXmlNode* a = list->getChild(i);
      const std::string where = std::string(listName) + " " + quoted("activity", idOf(a));
      need(kActivities, where, a, "name");
      numbers(kActivities, where, a,
              {"energy_points", "command_points", "base_power", "chance_national_news", "chance_backfire",
               "has_issue_focus", "requires_location"});
      // A running mate's cost with a fraction that reads as 0 is warned instead of checked as a
      // number.
      if (const TXmlNode* cost = childAt(a, "cost"); mates && cost && fractionReadsAsZero(cost, listName))
        warn(kActivities, where, "<cost> '" + cost->getText() + "' reads as 0: a running mate's cost is a whole number");
      else
        number(kActivities, where, a, "cost", listName);
      picture(kActivities, where, a, "picture", pictures, true);
      // Names are kept in lower case, so the required names match whatever their case.
      if (const TXmlNode* n = childAt(a, "name")) names.insert(LowerCase(n->getText()));
    }
    const auto lacks = [&](const char* name) {
      if (!names.count(LowerCase(name)))
        fault(kActivities, listName, std::string("lacks the activity \"") + name + "\" the game needs");
    };
    if (mates)
      for (const char* name : kViceLeaderTemplates) lacks(name);
    else
      for (const char* name : kLeaderTemplates) lacks(name);
  }
}

void TScenarioValidator::checkEndorsers() {
  const TXmlNode* root = data->getEndorsers();
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* e = root->getChild(i);
    const std::string where = quoted("endorser", idOf(e));
    needAll(kEndorsers, where, e, {"name", "description"});
    numbers(kEndorsers, where, e, {"pp_effect", "monetary_bonus"});
    // Both dates may be the no-date value isNoDate accepts.
    needDate(kEndorsers, where, e, "start_date", true);
    needDate(kEndorsers, where, e, "end_date", true);
    if (const TXmlNode* affected = need(kEndorsers, where, e, "political_units_affected"))
      for (int k = 0; k < affected->getChildCount(); ++k) {
        const TXmlNode* item = affected->getChild(k);
        // "-1" is not looked up as a region; the momentum and foot soldiers are checked either
        // way.
        if (idOf(item) != "-1") skipUnknown(kEndorsers, where, idOf(item), ids.regions, "region");
        number(kEndorsers, where, item, "momentum");
        // The chance attribute is checked only when written.
        const TXmlNode* soldiers = number(kEndorsers, where, item, "footsoldiers");
        // Absent, it is 100.
        if (soldiers && soldiers->getAttributeByName("chance")) checkedAttribute(kEndorsers, soldiers, "chance");
      }
    if (const TXmlNode* issues = need(kEndorsers, where, e, "issues")) {
      // Only the first child of <issues> is read; none is a fault.
      const TXmlNode* issue = issues->getChild(0);
      if (!issue) {
        fault(kEndorsers, where, "<issues> names no issue");
      } else {
        if (idOf(issue) != "-1") skipUnknown(kEndorsers, where, idOf(issue), ids.issues, "issue");
        keyword(kEndorsers, need(kEndorsers, where, issue, "favored_position"), TKeyword::Ideology);
      }
    }
    // A stance is read for a party or candidate in play only; one of this
    // game's left out ("off", or its party not taking part) is no news.
    for (const char* stances : {"party_stance", "leader_stance"})
      if (const TXmlNode* list = need(kEndorsers, where, e, stances))
        for (int k = 0; k < list->getChildCount(); ++k) {
          // The list is told by its first letter: "party_stance" against "leader_stance".
          const bool party = stances[0] == 'p';
          const std::string id = idOf(list->getChild(k));
          // An initial stance is checked only for a known id also in play as written; others are
          // skipped.
          if (skipUnknown(kEndorsers, in(where, stances), id, party ? ids.parties : ids.candidates,
                          party ? "party" : "candidate") &&
              (party ? ids.partiesInPlay : ids.candidatesInPlay).count(id))
            keyword(kEndorsers, need(kEndorsers, where, list->getChild(k), "initial_stance"), TKeyword::Stance);
        }
  }
  // Runs after the per-endorser checks, over the endorsers whose dates read.
  checkEndorserMomentum();
}

void TScenarioValidator::checkEndorserMomentum() {
  // Holds at compile time that the endorsers' limit, plus 10, stays within an issue's momentum
  // limit.
  static_assert(kMaxEndorserMomentum + 10 <= kMaxIssueMomentum);
  // The game's first day is the primaries' start with them, else the general election's; without a
  // date that reads nothing is summed.
  const TXmlNode* first = childAt(data->getScenario(), primaries ? "primaries/start_date" : "general_election/start_date");
  if (!first || !isDate(first)) return;
  const int gameStart = WholeDay(first->getDate());
  // Each region's id and name, in list order, as endorserRegions reads them.
  std::vector<TRegionKey> regionKeys;
  if (const TXmlNode* list = childAt(data->getPoliticalUnits()->getChild(0), "political_units"))
    for (int i = 0; i < list->getChildCount(); ++i) {
      const TXmlNode* name = childAt(list->getChild(i), "name");
      regionKeys.push_back({idOf(list->getChild(i)), name ? name->getText() : std::string()});
    }
  // By issue id ("" for none: each endorsement draws the region's issue),
  // then by region: the momentum the kept endorsers add up, each way.
  std::map<std::string, std::map<std::string, std::pair<long long, long long>>> sums;
  const TXmlNode* root = data->getEndorsers();
  for (int i = 0; i < root->getChildCount(); ++i) {
    const TXmlNode* e = root->getChild(i);
    const TXmlNode* startAt = childAt(e, "start_date");
    const TXmlNode* endAt = childAt(e, "end_date");
    // Endorsers with a date missing or not reading are left out; a no-date start counts as day 0.
    if (!startAt || !endAt) continue;
    const bool starts = !isNoDate(startAt);
    const bool ends = !isNoDate(endAt);
    if ((starts && !isDate(startAt)) || (ends && !isDate(endAt))) continue;
    const int start = starts ? WholeDay(startAt->getDate()) : 0;
    // The reader drops these: their momentum never enters play.
    if (!endorserIsKept(start, ends ? std::optional<int>(WholeDay(endAt->getDate())) : std::nullopt, gameStart)) continue;
    const TXmlNode* issues = childAt(e, "issues");
    std::string issue = issues && issues->getChild(0) ? idOf(issues->getChild(0)) : "";
    // An unknown issue id joins the "" group of endorsements that draw the region's issue.
    if (!ids.issues.count(issue)) issue.clear();
    // Each region's momentum as the reader reads it.
    const TEndorserRegions affected = endorserRegions(childAt(e, "political_units_affected"), regionKeys);
    for (const int r : affected.reached) {
      const std::optional<double> momentum = numberOf(childAt(affected.entryOf[static_cast<size_t>(r)], "momentum"));
      if (!momentum) continue;
      // Truncated toward zero, then split by sign: 5 adds to the first sum, -3 adds 3 to the
      // second.
      const long long m = static_cast<long long>(*momentum);
      auto& sum = sums[issue][regionKeys[static_cast<size_t>(r)].id];
      (m > 0 ? sum.first : sum.second) += m > 0 ? m : -m;
    }
  }
  for (const std::string& region : ids.regions) {
    // Example: "" sums (4, 0) in a region and issue X (3, 2): the largest is 4 + 3 = 7 each way
    // considered, compared with kMaxEndorserMomentum.
    const auto& drawn = sums[""][region];
    long long most = std::max(drawn.first, drawn.second);
    for (const auto& [issue, byRegion] : sums) {
      if (issue.empty()) continue;
      const auto at = byRegion.find(region);
      if (at != byRegion.end())
        most = std::max({most, drawn.first + at->second.first, drawn.second + at->second.second});
    }
    // One fault per region over the limit, naming the region's id.
    if (most > kMaxEndorserMomentum)
      fault(kEndorsers, quoted("region", region),
            "the endorsers' momentum adds up to " + std::to_string(most) + " on one issue; at most " +
                scenarioRangeBound(kMaxEndorserMomentum) + " each way, so that a candidate's momentum there stays "
                "within what a save keeps");
  }
}
