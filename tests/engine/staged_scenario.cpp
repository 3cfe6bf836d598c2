#include "staged_scenario.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/scenario_xml.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "shared/xml/xml_dom.h"
#include "shared/xml/xml_node.h"

namespace fs = std::filesystem;

std::string MiniScenario() { return KZT_FIXTURES "/engine/mini"; }
std::string BundledScenario(const std::string& name) { return KZT_FIXTURES "/../../scenarios/" + name; }

TStagedScenario::TStagedScenario(const std::string& source, const std::string& name) {
  name_ = name.empty() ? fs::path(source).filename().string() : name;
  folder_ = dir_.Path() + "/scenarios/" + name_;
  fs::create_directories(folder_);
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().extension() == ".xml") fs::copy_file(entry.path(), folder_ + "/" + entry.path().filename().string());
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

namespace {

void drawPicture(const std::string& path, int width, int height, TColor colour) {
  fs::create_directories(fs::path(path).parent_path());
  TBitmap bitmap(width, height);
  bitmap.Canvas->Brush->Color = colour;
  bitmap.Canvas->FillRect(TRect(0, 0, width, height));
  bitmap.SaveToFile(path);
}

std::unique_ptr<TXmlDom> parse(const std::string& path) {
  auto dom = std::make_unique<TXmlDom>();
  dom->loadFromFile(path);
  return dom;
}

}  // namespace

// Each picture gets its own colour, so a test can tell the cells apart.
void TStagedScenario::drawPictures() const {
  int shade = 0;
  const auto next = [&shade] { return RGB(40 + (shade * 37) % 200, 30 + (shade * 53) % 200, 20 + (shade++ * 71) % 200); };
  std::set<std::string> colours;
  const auto parties = parse(File("parties.xml"));
  for (int i = 0; parties->root && i < parties->root->getChildCount(); ++i) {
    const TXmlNode* party = parties->root->getChild(i);
    if (const TXmlNode* picture = childAt(party, "picture"))
      drawPicture(folder_ + "/party_images/" + picture->getText(), 101, 101, next());
    if (const TXmlNode* colour = childAt(party, "color")) colours.insert(colour->getText());
    const TXmlNode* leaders = childAt(party, "leaders");
    for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
      const TXmlNode* leader = leaders->getChild(k);
      if (const TXmlNode* large = childAt(leader, "image_large"))
        drawPicture(folder_ + "/party_images/candidates/" + large->getText(), 75, 87, next());
      if (const TXmlNode* small = childAt(leader, "image_small"))
        drawPicture(folder_ + "/party_images/candidates/" + small->getText(), 32, 32, next());
      if (const TXmlNode* colour = childAt(leader, "leader_color")) colours.insert(colour->getText());
    }
  }
  for (const std::string& colour : colours)
    for (const char* which : {"president", "veep"})
      drawPicture(dir_.Path() + "/graphics/map_icons/flag_" + which + "_" + colour + ".bmp", 17, 25, next());
  const auto activities = parse(File("activities.xml"));
  for (const char* list : {"leaders", "viceleaders"}) {
    const TXmlNode* items = childAt(activities->root.get(), list);
    for (int i = 0; items && i < items->getChildCount(); ++i)
      if (const TXmlNode* picture = childAt(items->getChild(i), "picture"))
        drawPicture(folder_ + "/activity_images/" + picture->getText(), 60, 40, next());
  }
}
