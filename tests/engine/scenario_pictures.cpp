/*
 * Draws plain bitmaps for the pictures a written scenario names, and stages a whole game folder
 * around them. DrawScenarioPictures parses parties.xml and activities.xml back. It draws each
 * party picture, leader image and activity picture at a fixed size, plus two flag bitmaps for each
 * distinct party or leader colour. TScenarioGameFolder copies a scenario's files into a fresh
 * temporary folder, draws their pictures, then makes that folder current; its destructor restores
 * the previous working folder and deletes the tree.
 */
#include "scenario_pictures.h"

#include <filesystem>
#include <memory>
#include <set>
#include <stdlib.h>

#include "engine/scenario_xml.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "shared/xml/xml_dom.h"
#include "shared/xml/xml_node.h"

namespace {

void drawPicture(const std::string& path, int width, int height, TColor colour) {
  // Names come from the scenario, which a fuzz target changes at will.
  if (path.find("..") != std::string::npos) return;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  TBitmap bitmap(width, height);
  bitmap.Canvas->Brush->Color = colour;
  bitmap.Canvas->FillRect(Rect(0, 0, width, height));
  bitmap.SaveToFile(path);
}

std::unique_ptr<TXmlDom> parse(const std::string& path) {
  auto dom = std::make_unique<TXmlDom>();
  dom->loadFromFile(path);
  return dom;
}

}  // namespace

void DrawScenarioPictures(const std::string& folder, const std::string& flags) {
  int shade = 0;
  // Each drawing takes the next colour: n = 0 gives (40, 30, 20) and n = 1 gives (77, 83, 91);
  // each channel stays at its base plus 0 to 199.
  const auto next = [&shade] {
    const int n = shade++;
    return RGB(40 + (n * 37) % 200, 30 + (n * 53) % 200, 20 + (n * 71) % 200);
  };
  // A set, so a colour shared by several parties or leaders has its flags drawn only once.
  std::set<std::string> colours;
  const auto parties = parse(folder + "/parties.xml");
  // When the parties file yields no root, nothing is drawn for parties or flags.
  for (int i = 0; parties->root && i < parties->root->getChildCount(); ++i) {
    const TXmlNode* party = parties->root->getChild(i);
    if (const TXmlNode* picture = childAt(party, "picture"))
      drawPicture(folder + "/party_images/" + picture->getText(), 101, 101, next());
    if (const TXmlNode* colour = childAt(party, "color")) colours.insert(colour->getText());
    const TXmlNode* leaders = childAt(party, "leaders");
    for (int k = 0; leaders && k < leaders->getChildCount(); ++k) {
      const TXmlNode* leader = leaders->getChild(k);
      if (const TXmlNode* large = childAt(leader, "image_large"))
        drawPicture(folder + "/party_images/candidates/" + large->getText(), 75, 87, next());
      if (const TXmlNode* small = childAt(leader, "image_small"))
        drawPicture(folder + "/party_images/candidates/" + small->getText(), 32, 32, next());
      if (const TXmlNode* colour = childAt(leader, "leader_color")) colours.insert(colour->getText());
    }
  }
  for (const std::string& colour : colours)
    for (const char* which : {"president", "veep"})
      drawPicture(flags + "/flag_" + which + "_" + colour + ".bmp", 17, 25, next());
  const auto activities = parse(folder + "/activities.xml");
  for (const char* list : {"leaders", "viceleaders"}) {
    const TXmlNode* items = childAt(activities->root.get(), list);
    for (int i = 0; items && i < items->getChildCount(); ++i)
      if (const TXmlNode* picture = childAt(items->getChild(i), "picture"))
        drawPicture(folder + "/activity_images/" + picture->getText(), 60, 40, next());
  }
}

TScenarioGameFolder::TScenarioGameFolder(const std::string& source, const std::string& name) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "kzt-folder-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so the pattern must be a writable buffer.
  root = mkdtemp(pattern.data());
  const fs::path folder = root / "scenarios" / name;
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
  DrawScenarioPictures(folder.string(), (root / "graphics/map_icons").string());
  // The working folder changes last, after the copying and drawing, which use paths under root.
  previous = fs::current_path();
  fs::current_path(root);
}

TScenarioGameFolder::~TScenarioGameFolder() {
  std::error_code ignored;
  // The error_code overloads keep the destructor from throwing; the old working folder is restored
  // before the tree is removed, so the process no longer sits inside it.
  std::filesystem::current_path(previous, ignored);
  std::filesystem::remove_all(root, ignored);
}
