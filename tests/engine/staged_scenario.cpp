#include "staged_scenario.h"

#include <fstream>
#include <sstream>

#include "scenario_pictures.h"
#include "shared/xml/xml_node.h"

namespace fs = std::filesystem;

std::string MiniScenario() { return kzt_test::FixturePath("engine/mini"); }
std::string BundledScenario(const std::string& name) { return kzt_test::FixturePath("../../scenarios/" + name); }

TStagedScenario::TStagedScenario(const std::string& source, const std::string& name) {
  name_ = name.empty() ? fs::path(source).filename().string() : name;
  folder_ = dir_.Path() + "/scenarios/" + name_;
  fs::create_directories(folder_);
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().extension() == ".xml")
      fs::copy_file(entry.path(), folder_ + "/" + entry.path().filename().string());
  drawPictures();
  previous_ = fs::current_path();
  fs::current_path(dir_.Path());
}

TStagedScenario::~TStagedScenario() {
  std::error_code ec;
  fs::current_path(previous_, ec);
}

void TStagedScenario::Replace(const std::string& file, const std::string& from, const std::string& to) const {
  std::ifstream in(File(file));
  std::stringstream text;
  text << in.rdbuf();
  std::string content = text.str();
  const auto at = content.find(from);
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
  const std::string tag = openTag.substr(1, openTag.find_first_of(" >") - 1);
  const auto end = content.find("</" + tag + ">", at);
  ASSERT_NE(end, std::string::npos);
  content.replace(at, end + tag.size() + 3 - at, element);
  std::ofstream(File(file), std::ios::trunc) << content;
}

void TStagedScenario::Remove(const std::string& relative) const { fs::remove(dir_.Path() + "/" + relative); }

std::unique_ptr<TScenarioData> TStagedScenario::Load() const {
  return std::make_unique<TScenarioData>(name_, dir_.Path() + "/scenarios");
}

void TStagedScenario::SetSetting(TScenarioData& data, const std::string& element, const std::string& value) {
  TXmlNode* root = data.getScenario();
  TXmlNode* node = root->getChildByName(element);
  if (!node) {
    auto made = std::make_unique<TXmlNode>();
    made->name = element;
    node = made.get();
    root->addChild(std::move(made));
  }
  node->setText(value);
}

void TStagedScenario::drawPictures() const { DrawScenarioPictures(folder_, dir_.Path() + "/graphics/map_icons"); }
