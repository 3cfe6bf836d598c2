/*
 * Turns the scenario XML files into the pictures they name, plus the pictures that every game
 * needs. writeScenarioPictures loads the scenario and then writes party logos, portraits,
 * activity, issue and region pictures, the map and the scenario picture in that order. Output
 * carries the output root and the prefix that error messages put before source file names.
 * writeGamePictures first writes the pictures shared by all scenarios, then each scenario folder
 * that holds a scenario.xml, and last the set-up screens, which need every scenario's background
 * list.
 */
#include "generator/scenario_pictures.h"

#include "data/candidates/colour_words.h"
#include "generator/map_flags.h"
#include "generator/picture_kit.h"
#include "generator/portraits.h"
#include "generator/region_map.h"
#include "generator/screen_pictures.h"
#include "generator/setup_screens.h"
#include "generator/skin.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/scenario_data.h"

namespace {

// A missing node or child gives an empty string, and the callers treat that as nothing given.
std::string childText(const TXmlNode* node, std::string_view name) {
  const TXmlNode* child = node ? node->getChildByName(name) : nullptr;
  return child ? child->getText() : std::string();
}

TPoint pointOf(const TXmlNode* node) {
  if (!node) return {};
  const TXmlNode* x = node->getChildByName("x");
  const TXmlNode* y = node->getChildByName("y");
  // A missing coordinate is read as 0, and a missing node as (0, 0), which the map treats as no
  // label.
  return {x ? x->getInt() : 0, y ? y->getInt() : 0};
}

std::string idOf(const TXmlNode* node) {
  // The node must not be null. A missing id attribute gives an empty id.
  const TXmlAttribute* id = node->getAttributeByName("id");
  return id ? id->value : std::string();
}

// folder is where pictures are written. sourceFolder is placed in front of source file names so
// that error messages and warnings show where the data came from.
struct Output {
  std::string folder;
  std::string sourceFolder;

  void write(const TBitmap& picture, const std::string& subFolder, const std::string& name,
             const std::string& sourceFile) const {
    // An empty sub-folder writes into the output root itself.
    writePicture(picture, subFolder.empty() ? folder : folder + "/" + subFolder, name, sourceFolder + sourceFile);
  }
};

void writePeople(const Output& out, const TXmlNode* list, TColor colour) {
  if (!list) return;
  for (int i = 0; i < list->getChildCount(); ++i) {
    const TXmlNode* person = list->getChild(i);
    const std::string first = childText(person, "firstname"), last = childText(person, "lastname");
    // The look key joins the id and the full name, so id "7" for "Ann Lee" gives "7|Ann Lee" with
    // the initials "AL". The sex is compared in upper case, so "female" also counts.
    PortraitLook look{idOf(person) + "|" + first + " " + last, initialsOf(first + " " + last), colour,
                      UpperCase(childText(person, "sex")) == "FEMALE"};
    // Each size is drawn only when the person names a file for it.
    if (const std::string large = childText(person, "image_large"); !large.empty())
      out.write(*drawPortrait(kLargePortraitWidth, kLargePortraitHeight, look), "party_images/Candidates", large,
                "parties.xml");
    if (const std::string small = childText(person, "image_small"); !small.empty())
      out.write(*drawPortrait(kSmallPortraitSize, kSmallPortraitSize, look), "party_images/Candidates", small,
                "parties.xml");
  }
}

void writeParties(const Output& out, const TXmlNode* parties) {
  for (int i = 0; i < parties->getChildCount(); ++i) {
    const TXmlNode* party = parties->getChild(i);
    const TColor colour = colourFromWord(childText(party, "color"), 1);
    if (const std::string logo = childText(party, "picture"); !logo.empty()) {
      std::string abbreviation = childText(party, "abbreviation");
      // Without an abbreviation, the logo shows the initials of the party name.
      if (abbreviation.empty()) abbreviation = initialsOf(childText(party, "name"));
      out.write(*drawPartyLogo(abbreviation, colour), "party_images", logo, "parties.xml");
    }
    writePeople(out, party->getChildByName("leaders"), colour);
    writePeople(out, party->getChildByName("viceleaders"), colour);
  }
}

void writeActivities(const Output& out, const TXmlNode* activities) {
  // Either list may be missing. The list && test in the loop then skips it.
  for (const char* side : {"leaders", "viceleaders"}) {
    const TXmlNode* list = activities->getChildByName(side);
    for (int i = 0; list && i < list->getChildCount(); ++i) {
      const TXmlNode* activity = list->getChild(i);
      const std::string picture = childText(activity, "picture");
      if (picture.empty()) continue;
      const std::string name = childText(activity, "name");
      // The colour comes from the activity's id, and the letters come from its name.
      out.write(*makeStandIn(kActivityPictureSize, kActivityPictureSize, initialsOf(name),
                             pastelColour(stableHash(idOf(activity)))),
                "activity_images", picture, "activities.xml");
    }
  }
}

void writeIssues(const Output& out, const TXmlNode* issues) {
  for (int i = 0; i < issues->getChildCount(); ++i) {
    const TXmlNode* issue = issues->getChild(i);
    std::string picture = childText(issue, "picture");
    // The main screen names a missing picture after the issue's position.
    if (picture.empty()) picture = "issue" + std::to_string(i) + ".bmp";
    const std::string name = childText(issue, "name");
    out.write(*makeStandIn(kIssuePictureSize, kIssuePictureSize, initialsOf(name), pastelColour(stableHash(name))),
              "issue_images", picture, "issues.xml");
  }
}

void writeUnits(const Output& out, const TXmlNode* units, std::vector<std::string>& warnings) {
  // The first child of the units file is taken as the nation. Without one the map cannot be drawn,
  // so this throws.
  const TXmlNode* nation = units->getChildCount() > 0 ? units->getChild(0) : nullptr;
  if (!nation) throw EGeneratorError(out.sourceFolder + "political_units.xml: the file names no nation");
  // A region picture is written only when a logo file is named. Its label falls back to the
  // initials of the name.
  auto regionPicture = [&](const TXmlNode* unit) {
    const std::string logo = childText(unit, "logo");
    if (logo.empty()) return;
    std::string label = childText(unit, "abbreviation");
    if (label.empty()) label = initialsOf(childText(unit, "name"));
    out.write(*makeStandIn(kRegionPictureWidth, kRegionPictureHeight, label,
                           pastelColour(stableHash(childText(unit, "name")))),
              "region_images", logo, "political_units.xml");
  };
  std::vector<MapRegion> regions;
  const TXmlNode* list = nation->getChildByName("political_units");
  for (int i = 0; list && i < list->getChildCount(); ++i) {
    const TXmlNode* unit = list->getChild(i);
    regionPicture(unit);
    MapRegion region;
    region.name = childText(unit, "name");
    const TXmlNode* map = unit->getChildByName("map");
    const TXmlNode* seeds = map ? map->getChildByName("fill_positions") : nullptr;
    // Every fill position becomes a seed. drawRegionMap decides which ones fit on the land.
    for (int k = 0; seeds && k < seeds->getChildCount(); ++k) region.seeds.push_back(pointOf(seeds->getChild(k)));
    region.label = pointOf(map ? map->getChildByName("abbreviation_position") : nullptr);
    regions.push_back(std::move(region));
  }
  // The nation's own picture uses the same rules as a region's picture.
  regionPicture(nation);
  // The map goes to the output root as map.bmp. Seeds off the land add warnings here instead of
  // failing the run.
  out.write(*drawRegionMap(regions, out.sourceFolder + "political_units.xml", warnings), "", "map.bmp",
            "political_units.xml");
}

}  // namespace

std::vector<std::string> writeScenarioPictures(const std::string& scenariosFolder, const std::string& folderName,
                                               const std::string& outFolder) {
  std::vector<std::string> warnings;
  TScenarioData data;
  try {
    // Load errors are rethrown as EGeneratorError, so callers handle a single exception type.
    data.load(folderName, scenariosFolder);
  } catch (const EScenarioError& e) {
    throw EGeneratorError(e.what());
  }
  const Output out{outFolder, data.path};
  writeParties(out, data.getParties());
  writeActivities(out, data.getActivities());
  writeIssues(out, data.getIssues());
  writeUnits(out, data.getPoliticalUnits(), warnings);
  // The scenario picture is written last, after the map.
  const std::string name = childText(data.getScenario(), "name");
  out.write(
      *makeStandIn(kScenarioPictureWidth, kScenarioPictureHeight, initialsOf(name), pastelColour(stableHash(name))), "",
      "scenario.bmp", "scenario.xml");
  return warnings;
}

GamePictures writeGamePictures(const std::string& sourceScenarios, const std::string& gameFolder) {
  // The flags, skin and screen pictures do not depend on any scenario, so they are written first.
  writeMapFlags(gameFolder);
  writeSkin(gameFolder);
  writeScreenPictures(gameFolder);
  GamePictures done;
  std::vector<std::string> backgrounds;
  for (const std::string& folder : ListFolder(sourceScenarios, TListKind::Folders)) {
    if (!FileExists(sourceScenarios + "/" + folder + "/scenario.xml")) continue;
    // This separate load only reads background_images. If it fails, no background is added and no
    // error escapes from this block.
    TScenarioData settings;
    try {
      settings.load(folder, sourceScenarios);
      backgrounds.push_back(Trim(childText(settings.getScenario(), "background_images")));
    } catch (const EScenarioError&) {
      // writeScenarioPictures reports the broken scenario below.
    }
    // If writeScenarioPictures throws, the exception leaves this function, and the remaining
    // scenarios and the set-up screens are not written.
    for (std::string& w : writeScenarioPictures(sourceScenarios, folder, gameFolder + "/scenarios/" + folder))
      done.warnings.push_back(std::move(w));
    ++done.scenarios;
  }
  // The set-up screens come last so they receive the trimmed background lists of every scenario
  // that loaded.
  writeSetUpScreens(gameFolder, backgrounds);
  return done;
}
