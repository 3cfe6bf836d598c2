/*
 * Works out, from a scenario folder's XML alone, which pictures the game will ask for and at what
 * size, lists each region's fill seeds, and checks a drawn map by flood-filling it from those
 * seeds. `open` and `text` read every XML file; `open` throws on any load failure and `text` turns
 * a missing node into an empty string. `checkMap` and `writeContactSheet` both save their PNG
 * output through `savePng`, which makes the build's pictures folder first. The two expectation
 * functions depend only on the XML, so a test can compare them against whatever the generator
 * wrote.
 */
#include "picture_checks.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "shared/xml/xml_dom.h"

namespace assets_test {

namespace {

std::unique_ptr<TXmlDom> open(const std::string& file) {
  auto dom = std::make_unique<TXmlDom>();
  // A file that fails to load throws, so callers never see a half-read document; the message
  // starts with the file's path, followed by the parser's error text.
  if (!dom->loadFromFile(file)) throw std::runtime_error(file + ": " + dom->errorText);
  return dom;
}

std::string text(const TXmlNode* node, const char* child) {
  // A null parent or a missing child both give an empty string, so optional fields need no
  // separate checks.
  const TXmlNode* c = node ? node->getChildByName(child) : nullptr;
  return c ? c->getText() : "";
}

// The nation is taken to be the root's first child; its own `political_units` child holds the
// regions.
const TXmlNode* nationOf(const TXmlDom& units) { return units.root->getChild(0); }

}  // namespace

std::vector<ExpectedPicture> expectedScenarioPictures(const std::string& folder) {
  // The map and scenario pictures have fixed sizes and are listed first, whatever the XML says.
  std::vector<ExpectedPicture> out{{"map.bmp", 501, 381}, {"scenario.bmp", 66, 110}};
  const auto parties = open(folder + "/parties.xml");
  for (int p = 0; p < parties->root->getChildCount(); ++p) {
    const TXmlNode* party = parties->root->getChild(p);
    // Each party adds its emblem at 101 x 101 before its candidates are examined.
    out.push_back({"party_images/" + text(party, "picture"), 101, 101});
    // Running mates carry portraits only where the scenario names them.
    for (const char* list : {"leaders", "viceleaders"}) {
      const TXmlNode* people = party->getChildByName(list);
      for (int i = 0; people && i < people->getChildCount(); ++i) {
        const TXmlNode* person = people->getChild(i);
        // Only a `image_large` or `image_small` child that is present adds a portrait, at 75 x 87
        // or 32 x 32 respectively. A person with neither adds nothing.
        if (person->getChildByName("image_large"))
          out.push_back({"Party_images/Candidates/" + text(person, "image_large"), 75, 87});
        if (person->getChildByName("image_small"))
          out.push_back({"Party_images/Candidates/" + text(person, "image_small"), 32, 32});
      }
    }
  }
  const auto activities = open(folder + "/activities.xml");
  for (const char* side : {"leaders", "viceleaders"}) {
    // A missing `leaders` or `viceleaders` list adds nothing, because the loop condition checks
    // `list` first.
    const TXmlNode* list = activities->root->getChildByName(side);
    for (int i = 0; list && i < list->getChildCount(); ++i)
      out.push_back({"activity_images/" + text(list->getChild(i), "picture"), 32, 32});
  }
  const auto issues = open(folder + "/issues.xml");
  for (int i = 0; i < issues->root->getChildCount(); ++i) {
    std::string picture = text(issues->root->getChild(i), "picture");
    // An issue without a picture falls back to a name built from its zero-based index. For
    // example, the third issue with an empty `picture` expects `issue_images/issue2.bmp`.
    out.push_back({"issue_images/" + (picture.empty() ? "issue" + std::to_string(i) + ".bmp" : picture), 32, 32});
  }
  const auto units = open(folder + "/political_units.xml");
  const TXmlNode* nation = nationOf(*units);
  const TXmlNode* regions = nation->getChildByName("political_units");
  // Every region's logo comes first, then the nation's logo last, all at 38 x 28. With no regions
  // list, only the nation's logo is expected.
  for (int i = 0; regions && i < regions->getChildCount(); ++i)
    out.push_back({"region_images/" + text(regions->getChild(i), "logo"), 38, 28});
  out.push_back({"region_images/" + text(nation, "logo"), 38, 28});
  return out;
}

std::vector<RegionSeeds> regionSeeds(const std::string& folder) {
  std::vector<RegionSeeds> out;
  const auto units = open(folder + "/political_units.xml");
  const TXmlNode* regions = nationOf(*units)->getChildByName("political_units");
  for (int i = 0; regions && i < regions->getChildCount(); ++i) {
    const TXmlNode* unit = regions->getChild(i);
    // The region starts with no seeds. A unit with no `map`, or a `map` without `fill_positions`,
    // keeps an empty seed list but is still returned.
    RegionSeeds region{text(unit, "name"), {}};
    const TXmlNode* map = unit->getChildByName("map");
    const TXmlNode* seeds = map ? map->getChildByName("fill_positions") : nullptr;
    for (int k = 0; seeds && k < seeds->getChildCount(); ++k) {
      const TXmlNode* p = seeds->getChild(k);
      // Each fill position gives one seed from its `x` and `y` children, in document order.
      region.seeds.push_back({p->getChildByName("x")->getInt(), p->getChildByName("y")->getInt()});
    }
    out.push_back(std::move(region));
  }
  return out;
}

namespace {

void savePng(const QImage& image, const std::string& pngName) {
  // The output folder is created before each save, so the first check to run needs no setup.
  ForceDirectories(std::string(KZT_BUILD_DIR) + "/pictures");
  image.save(QString::fromStdString(std::string(KZT_BUILD_DIR) + "/pictures/" + pngName), "PNG");
}

}  // namespace

void writeContactSheet(const std::vector<std::string>& files, const std::string& pngName) {
  constexpr int kSheetWidth = 640;
  std::vector<std::unique_ptr<TBitmap>> pictures;
  // Pictures are laid out left to right with a 4-pixel gap between them. `rowHeight` tracks the
  // tallest picture in the current row, so the next row starts 4 pixels below it.
  int x = 0, y = 0, rowHeight = 0;
  std::vector<TPoint> places;
  for (const std::string& file : files) {
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromFile(file);
    // A picture that would run past 640 pixels starts a new row. For example, with 101-wide
    // emblems the x positions go 0, 105, 210, 315, 420, 525; the seventh would end at 731, so it
    // wraps to x = 0.
    if (x + picture->Width > kSheetWidth) x = 0, y += rowHeight + 4, rowHeight = 0;
    places.push_back({x, y});
    x += picture->Width + 4;
    rowHeight = std::max(rowHeight, static_cast<int>(picture->Height));
    pictures.push_back(std::move(picture));
  }
  // The sheet is only as tall as the last row's bottom; an empty file list gives a 640 x 0 sheet.
  TBitmap sheet(kSheetWidth, y + rowHeight);
  // Grey is painted behind the pictures so their white or transparent edges stay visible.
  sheet.Canvas->Brush->Color = RGB(200, 200, 200);
  sheet.Canvas->FillRect(Rect(0, 0, sheet.Width, sheet.Height));
  for (size_t i = 0; i < pictures.size(); ++i) sheet.Canvas->Draw(places[i].x, places[i].y, pictures[i].get());
  savePng(sheet.Image(), pngName);
}

std::vector<std::string> checkMap(const std::string& mapFile, const std::vector<RegionSeeds>& regions,
                                  const std::string& pngName) {
  std::vector<std::string> faults;
  TBitmap map;
  map.LoadFromFile(mapFile);
  savePng(map.Image(), pngName);

  // Each click works on a fresh copy of the loaded map, so earlier fills never affect later
  // checks. The red fill spreads until it meets black, mirroring the click this check stands in
  // for.
  auto clickAt = [&](TPoint at) {
    auto work = std::make_unique<TBitmap>();
    work->Assign(&map);
    work->Canvas->Brush->Color = clRed;
    work->Canvas->FloodFill(at.x, at.y, clBlack, fsBorder);
    return work;
  };
  auto where = [](TPoint p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; };
  for (const RegionSeeds& region : regions)
    for (const TPoint seed : region.seeds) {
      const auto work = clickAt(seed);
      // A fill that leaves the seed pixel unchanged means the seed sits on a black line, so it
      // reports a seed on a border.
      if (work->Canvas->Pixels[seed.x][seed.y] != clRed)
        faults.push_back(region.name + ": the seed " + where(seed) + " is on a border");
      // The sea is taken to include pixel (0, 0); red there means the fill escaped its region.
      if (work->Canvas->Pixels[0][0] == clRed)
        faults.push_back(region.name + ": a fill from " + where(seed) + " leaks into the sea");
      for (const RegionSeeds& other : regions)
        for (const TPoint p : other.seeds)
          if (&other != &region && work->Canvas->Pixels[p.x][p.y] == clRed)
            faults.push_back(region.name + ": a fill from " + where(seed) + " reaches " + other.name);
    }
  // A final fill from the sea corner must reach no seed at all, which catches a region left open
  // to the sea even when its own fills look sound.
  const auto sea = clickAt({0, 0});
  for (const RegionSeeds& region : regions)
    for (const TPoint p : region.seeds)
      if (sea->Canvas->Pixels[p.x][p.y] == clRed) faults.push_back("a fill from (0, 0) reaches " + region.name);
  return faults;
}

}  // namespace assets_test
