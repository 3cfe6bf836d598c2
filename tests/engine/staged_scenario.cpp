/*
 * Builds a throwaway game folder for engine tests. The constructor copies a scenario's XML files
 * into scenarios/<name> under a temporary directory, draws its pictures there, and makes that
 * directory the working one until the destructor switches back. Tests then edit the copied files
 * as plain text through Replace or ReplaceElement before calling Load; SetSetting edits data that
 * is already loaded. GiveVantmarkRivalRunningMates rewrites a parties file in place by the same
 * find-and-replace approach.
 */
#include "staged_scenario.h"
#include "support/test_support.h"

#include <fstream>
#include <sstream>

#include "scenario_pictures.h"
#include "shared/xml/xml_node.h"

namespace fs = std::filesystem;

std::string MiniScenario() { return kzt_test::FixturePath("engine/mini"); }
std::string BundledScenario(const std::string& name) { return kzt_test::FixturePath("../../scenarios/" + name); }

TStagedScenario::TStagedScenario(const std::string& source, const std::string& name) {
  // An empty name takes the source folder's last path component, so a source of ".../vantmark"
  // stages as "vantmark".
  name_ = name.empty() ? fs::path(source).filename().string() : name;
  folder_ = dir_.Path() + "/scenarios/" + name_;
  fs::create_directories(folder_);
  // The iteration is not recursive, and only files ending in .xml are copied; pictures are drawn
  // rather than copied.
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().extension() == ".xml")
      fs::copy_file(entry.path(), folder_ + "/" + entry.path().filename().string());
  drawPictures();
  // The old working directory is saved before the switch so the destructor can restore it.
  previous_ = fs::current_path();
  fs::current_path(dir_.Path());
}

TStagedScenario::~TStagedScenario() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if the old directory can no longer
  // be entered.
  fs::current_path(previous_, ec);
}

void TStagedScenario::Replace(const std::string& file, const std::string& from, const std::string& to) const {
  std::ifstream in(File(file));
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  const auto at = content.find(from);
  // On failure the assertion returns from this function, so the file is left unwritten.
  ASSERT_NE(at, std::string::npos) << from << " not in " << file;
  content.replace(at, from.size(), to);
  std::ofstream(File(file), std::ios::trunc) << content;
}

void TStagedScenario::ReplaceElement(const std::string& file, const std::string& openTag,
                                     const std::string& element) const {
  std::ifstream in(File(file));
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  const auto at = content.find(openTag);
  ASSERT_NE(at, std::string::npos) << openTag << " not in " << file;
  // The tag name runs from after '<' to the first space or '>', so "<viceleader id=\"X\">" gives
  // "viceleader".
  const std::string tag = openTag.substr(1, openTag.find_first_of(" >") - 1);
  const auto end = content.find("</" + tag + ">", at);
  ASSERT_NE(end, std::string::npos);
  // The span ends after the first matching closing tag found after openTag; the "+ 3" counts the
  // "</" and ">" around the tag name.
  content.replace(at, end + tag.size() + 3 - at, element);
  std::ofstream(File(file), std::ios::trunc) << content;
}

// The path is relative to the game folder, not the scenario folder.
void TStagedScenario::Remove(const std::string& relative) const { fs::remove(dir_.Path() + "/" + relative); }

std::unique_ptr<TScenarioData> TStagedScenario::Load() const {
  return std::make_unique<TScenarioData>(name_, dir_.Path() + "/scenarios");
}

void TStagedScenario::SetSetting(TScenarioData& data, const std::string& element, const std::string& value) {
  TXmlNode* root = data.getScenario();
  TXmlNode* node = root->getChildByName(element);
  // A setting missing from scenario.xml is created as a new child of the root before its text is
  // set.
  if (!node) {
    auto made = std::make_unique<TXmlNode>();
    made->name = element;
    node = made.get();
    root->addChild(std::move(made));
  }
  node->setText(value);
}

void TStagedScenario::drawPictures() const { DrawScenarioPictures(folder_, dir_.Path() + "/graphics/map_icons"); }

namespace {

// A full running-mate entry under a candidate's id, named so that a mate
// read from it shows.
std::string fullEntry(const std::string& id) {
  return "<viceleader id=\"" + id + "\"><firstname>Entry</firstname><lastname>Of " + id +
         "</lastname><sex>male</sex><home_political_unit id=\"CAL\"/><age>50</age><language_bonus>0</language_bonus>"
         "<how_well_known>MEDIUM</how_well_known><political_points_cost>2</political_points_cost><attributes>"
         "<leadership>3</leadership><integrity>3</integrity><experience>3</experience><issue_familiarity>3"
         "</issue_familiarity><charisma>3</charisma><stamina>3</stamina><debating>3</debating></attributes>"
         "</viceleader>";
}

void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

}  // namespace

void GiveVantmarkRivalRunningMates(const std::string& partiesFile) {
  std::ifstream in(partiesFile);
  std::stringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  in.close();
  // In each row, the first id is the prefix of the party's own mates (BLUV1 to BLUV3); the other
  // three are candidate ids.
  const char* const parties[][4] = {{"BLUV", "BLU1", "BLU2", "BLU3"}, {"REDV", "RED1", "RED2", "RED3"}};
  for (const auto& party : parties) {
    std::string list = "<viceleaders>";
    for (int m = 1; m <= 3; ++m) list += std::string("<viceleader id=\"") + party[0] + std::to_string(m) + "\"/>";
    // Each candidate's list, in file order, gets his two rivals after the
    // party's three mates.
    for (int k = 1; k <= 3; ++k) {
      std::string rivals;
      for (int r = 1; r <= 3; ++r)
        if (r != k) rivals += std::string("<viceleader id=\"") + party[r] + "\"/>";
      // Writing the closing tag with a space stops the next search from matching a list already
      // done. For k=2, BLU1 and BLU3 are added to the second matching list.
      replaceFirst(text, list + "</viceleaders>", list + rivals + "</viceleaders >");
    }
  }
  // Each temporary "</viceleaders >" (15 characters) is turned back into a normal closing tag.
  for (std::string::size_type at; (at = text.find("</viceleaders >")) != std::string::npos;)
    text.replace(at, 15, "</viceleaders>");
  // The parties' own lists: Blue's the first, Red's the second.
  replaceFirst(text, "      </viceleaders>",
               "<viceleader id=\"BLU1\"/><viceleader id=\"BLU2\"/><viceleader id=\"BLU3\"/></viceleaders>");
  // With the first indented list already replaced, this search finds the second one, which is
  // Red's.
  replaceFirst(text, "      </viceleaders>",
               fullEntry("RED1") + fullEntry("RED2") + fullEntry("RED3") + "</viceleaders>");
  std::ofstream(partiesFile, std::ios::trunc) << text;
}
