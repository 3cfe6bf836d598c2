#include "editor/scenario_check.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <unistd.h>

#include "data/candidates/colour_words.h"
#include "editor/person_elements.h"
#include "engine/game_xml.h"
#include "engine/scenario_running_mates.h"
#include "engine/scenario_validator.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"
#include "shared/xml/xml_node.h"

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"activities.xml", "ads.xml",         "endorsers.xml",       "events.xml",
                              "issues.xml",     "parties.xml",     "percentages.xml",     "political_units.xml",
                              "relations.xml",  "scenario.xml"};

const TXmlNode* rootOf(const TScenarioData& data, int file) {
  switch (file) {
    case 0: return data.getActivities();
    case 1: return data.getAds();
    case 2: return data.getEndorsers();
    case 3: return data.getEvents();
    case 4: return data.getIssues();
    case 5: return data.getParties();
    case 6: return data.getPercentages();
    case 7: return data.getPoliticalUnits();
    case 8: return data.getRelations();
    default: return data.getScenario();
  }
}

std::string textOf(const TXmlNode* element, const char* name) {
  const TXmlNode* child = element ? element->getChildByName(name) : nullptr;
  return child ? child->getText() : std::string();
}

void setText(TXmlNode* element, const char* name, const std::string& text) {
  TXmlNode* child = element->getChildByName(name);
  if (!child) {
    auto made = std::make_unique<TXmlNode>(element);
    made->name = name;
    child = element->getChild(element->addChild(std::move(made)));
  }
  child->setText(text);
}

// A running mate of the party the candidate may choose, null when none: the
// first his list offers, as the candidate selection screen starts.
const TXmlNode* firstMate(const TXmlNode* party, const TXmlNode* leader, const TXmlNode* politicalUnits) {
  const std::vector<std::string> own = runningMatesOfTheChosen(*party, *leader, politicalUnits);
  const TXmlNode* mates = party->getChildByName("viceleaders");
  return own.empty() || !mates ? nullptr : mates->findChildByAttribute("", "id", own.front());
}

// Whether a finding is only that a picture the game ships is missing where
// the check runs (the editor's folder need not hold the game's graphics): a
// map flag of a colour word the game has. A flag of any other word is a
// fault of the scenario, which the game refuses.
bool gamesOwnPicture(const std::string& finding) {
  const std::string missing = "missing picture file graphics/map_icons/flag_";
  const size_t at = finding.find(missing);
  if (at == std::string::npos) return false;
  std::string file = LowerCase(finding.substr(at + missing.size()));
  // What a set-up's choice meets is told after the file's name.
  if (const size_t end = file.find(".bmp"); end != std::string::npos) file.resize(end + 4);
  for (const std::string_view word : colourWordList())
    for (const char* which : {"president_", "veep_"})
      if (file == which + LowerCase(std::string(word)) + ".bmp") return true;
  return false;
}

// A temporary folder removed with its files when it goes.
class TCheckFolder {
 public:
  TCheckFolder() {
    static std::atomic<int> serial{0};
    parent_ = fs::temp_directory_path() /
              ("vexil-check-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    fs::create_directories(parent_ / "scenario");
  }
  ~TCheckFolder() {
    std::error_code ec;
    fs::remove_all(parent_, ec);
  }
  std::string parent() const { return parent_.string(); }
  std::string folder() const { return (parent_ / "scenario").string() + "/"; }

 private:
  fs::path parent_;
};

// The editor's own warnings: what the game reads but the author most likely
// did not mean. `withPrimaries`: the scenario is also played with them.
void editorFindings(const TScenarioData& data, std::vector<std::string>& warnings, bool withPrimaries) {
  const TXmlNode* parties = data.getParties();
  if (!parties) return;
  std::map<std::string, int> partyNames, leaderNames, mateNames;
  for (int p = 0; p < parties->getChildCount(); ++p) {
    const TXmlNode* party = parties->getChild(p);
    const std::string where = "parties.xml: party \"" + idOf(party) + "\"";
    const std::string name = Trim(textOf(party, "name"));
    if (name.empty()) warnings.push_back(where + ": the party has no name");
    else if (++partyNames[name] == 2) warnings.push_back(where + ": another party is also named \"" + name + "\"");
    const TXmlNode* leaders = party->getChildByName("leaders");
    const TXmlNode* mates = party->getChildByName("viceleaders");
    for (const auto& [list, kind, names] : {std::tuple{leaders, "leader", &leaderNames},
                                            std::tuple{mates, "running mate", &mateNames}})
      for (int k = 0; list && k < list->getChildCount(); ++k) {
        const TXmlNode* person = list->getChild(k);
        const std::string at = where + ", " + kind + " \"" + idOf(person) + "\"";
        const std::string full = Trim(personCaption(*person));
        const bool noFirst = Trim(textOf(person, "firstname")).empty();
        const bool noLast = Trim(textOf(person, "lastname")).empty();
        if (noFirst || noLast)
          warnings.push_back(at + ": the " + kind + " has no " +
                             (noFirst && noLast ? "first name and no last name"
                              : noLast          ? "last name"
                                                : "first name"));
        if (!full.empty() && ++(*names)[full] == 2)
          warnings.push_back(at + ": another " + std::string(kind) + " is also named \"" + full + "\"");
      }
    if (!leaders || leaders->getChildCount() == 0) {
      warnings.push_back(where + ": the party has no candidate; it cannot take part");
      continue;
    }
    // A running mate no candidate's list names is one no player can choose.
    std::set<std::string> listed;
    for (int k = 0; k < leaders->getChildCount(); ++k)
      for (const std::string& id : runningMateList(*leaders->getChild(k))) listed.insert(id);
    for (const std::string& id : partyRunningMates(*party))
      if (!listed.count(id)) {
        const TPronouns words = pronounsOf(mates->findChildByAttribute("", "id", id));
        warnings.push_back(where + ", running mate \"" + id + "\": no candidate's Vice Leaders page lists " +
                           words.him + ", so no player can choose " + words.him + "; add " + words.him +
                           " on the Vice Leaders page of a candidate of the party");
      }
    // The game reads the chosen mate without the primaries; one the list no
    // longer holds is not what the page shows.
    for (int k = 0; k < leaders->getChildCount(); ++k) {
      const TXmlNode* leader = leaders->getChild(k);
      const std::string chosen = textOf(leader, "selected_veep");
      const std::vector<std::string> own = runningMateList(*leader);
      if (!chosen.empty() && std::find(own.begin(), own.end(), chosen) == own.end())
        warnings.push_back(where + ", leader \"" + idOf(leader) + "\": <selected_veep> names \"" + chosen +
                           "\", a running mate " + pronounsOf(leader).his +
                           " Vice Leaders page does not list");
    }
    bool anyMate = false;
    for (int k = 0; k < leaders->getChildCount() && !anyMate; ++k)
      anyMate = firstMate(party, leaders->getChild(k), data.getPoliticalUnits());
    // With the primaries the nominee takes the beaten rivals as running
    // mates: the party plays there.
    if (!anyMate)
      warnings.push_back(where + ": no candidate of the party has a running mate to choose; " +
                         (withPrimaries ? "without the primaries " : "") +
                         "the party cannot take part in the general election");
  }
}

// The documents written as the editor writes them into a folder of the
// check, and read back as the game reads them.
std::unique_ptr<TScenarioData> writtenAndReadBack(const TScenarioData& data, const TCheckFolder& at) {
  for (int f = 0; f < static_cast<int>(std::size(kFiles)); ++f) {
    TStringList lines;
    if (const TXmlNode* root = rootOf(data, f)) root->writeLines(lines);
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) text += lines[i] + "\r\n";
    WriteFileBytes(at.folder() + kFiles[f], text);
  }
  auto copy = std::make_unique<TScenarioData>();
  copy->load("scenario", at.parent());
  return copy;
}

}  // namespace

std::string readWarningLine(const TScenarioData::TReadWarning& warning) {
  // The reader names the file by its path; the list names it as every
  // other finding does.
  const size_t at = warning.text.find(warning.file + ", line ");
  if (at == std::string::npos) return warning.file + ": " + warning.text;
  return warning.file + ": " + warning.text.substr(at + warning.file.size() + 2);
}

void setUpAsTheGame(TScenarioData& data, bool primaries) {
  setUpByDefault(data, primaries, TSetUpChoices(data, primaries));
}

TScenarioCheck checkScenario(const TScenarioData& data, const std::string& programFolder) {
  TScenarioCheck check;
  // The game reads its own pictures from its folder, as the working folder.
  std::error_code ec;
  const fs::path previous = fs::current_path(ec);
  if (!programFolder.empty() && fs::is_directory(programFolder)) fs::current_path(programFolder, ec);
  struct TBack {
    fs::path to;
    ~TBack() {
      std::error_code ignored;
      if (!to.empty()) fs::current_path(to, ignored);
    }
  } back{previous};
  const TXmlNode* settings = data.getScenario();
  if (!settings) {
    editorFindings(data, check.warnings, false);
    check.errors.emplace_back("scenario.xml: the file holds no settings");
    return check;
  }
  std::vector<bool> modes{false};
  const TXmlNode* primaries = settings->getChildByName("primaries");
  if (primaries && primaries->getChildByName("start_date")) modes.push_back(true);
  editorFindings(data, check.warnings, modes.size() > 1);
  // The copy checked below is written without what reading the files
  // passed over.
  for (const TScenarioData::TReadWarning& w : data.readWarnings) check.warnings.push_back(readWarningLine(w));
  // Each finding once, labelled with every mode it was found in.
  struct TFound {
    std::vector<std::string>* list;
    std::string text;
    bool with = false, without = false;
  };
  std::vector<TFound> found;
  const auto add = [&](std::vector<std::string>& to, bool withPrimaries, const std::string& text) {
    if (gamesOwnPicture(text)) return;
    auto same = std::find_if(found.begin(), found.end(), [&](const TFound& f) { return f.list == &to && f.text == text; });
    if (same == found.end()) same = found.insert(found.end(), TFound{&to, text});
    (withPrimaries ? same->with : same->without) = true;
  };
  const auto labelled = [&] {
    // A scenario that plays with the primaries is saved past what only a
    // game without them refuses (a party's bare entry under a candidate's
    // id, read as a running mate once the candidate selection has put that
    // candidate off, is such a fault): told, not refused.
    const bool primariesPlay =
        modes.size() > 1 && check.errors.empty() &&
        std::none_of(found.begin(), found.end(), [&](const TFound& f) { return f.list == &check.errors && f.with; });
    for (TFound& f : found)
      if (primariesPlay && f.list == &check.errors) {
        f.list = &check.warnings;
        f.text += " (the game refuses it without the primaries)";
        f.without = false;
      }
    for (const TFound& f : found)
      if (!f.with && !f.without)
        f.list->push_back(f.text);
      else
        f.list->push_back(f.text + (f.with && f.without ? " (with and without the primaries)"
                                  : f.with          ? " (with the primaries)"
                                                    : " (without the primaries)"));
    found.clear();
    return check;
  };
  for (const bool withPrimaries : modes) {
    TCheckFolder folder;
    std::unique_ptr<TScenarioData> copy;
    try {
      copy = writtenAndReadBack(data, folder);
    } catch (const std::exception& e) {
      check.errors.push_back(e.what());
      return labelled();
    }
    bool whole = true;
    for (int f = 0; f < static_cast<int>(std::size(kFiles)); ++f)
      if (!rootOf(*copy, f)) {
        check.errors.push_back(std::string(kFiles[f]) + ": the file holds no element");
        whole = false;
      }
    if (!whole) return labelled();
    // Pictures are looked for in the scenario's own folder.
    setText(copy->getScenario(), "scenariopath", data.path);
    // The file as the game's scenario screen judges it when it opens, in
    // each mode: each choice of its set-up screens, not one set-up.
    TScenarioValidator validator(copy.get(), withPrimaries, false, TScenarioValidator::TReading::file);
    for (const TScenarioFinding& f : validator.errors) add(check.errors, withPrimaries, f.text);
    for (const TScenarioFinding& f : validator.warnings) add(check.warnings, withPrimaries, f.text);
    if (!validator.errors.empty()) continue;
    setUpByDefault(*copy, withPrimaries, validator.choices);
    // The readers hold rules of their own (the ranges of the numbers): the
    // game is built from the copy as the start screens set it up by
    // default. Its warnings are the validator's, already listed.
    TScopedErrorSink quiet([](const std::string&, const std::string&) {});
    try {
      TGameXml game(copy.get(), false);
    } catch (const std::exception& e) {
      add(check.errors, withPrimaries, e.what());
    }
  }
  return labelled();
}
