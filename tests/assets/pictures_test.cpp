/*
 * Checks the generator's output pictures: map flags for every colour word, every picture a
 * scenario's XML names at its expected size, maps whose fills stay inside their regions, and
 * rejection of bad sources. Expectations come from `picture_checks`, which reads the source XML
 * rather than the generator's own tables. `copyTiny` builds altered copies of the tiny fixture for
 * the failure cases, and each test writes into its own temporary folder. `checkMap` and
 * `writeContactSheet` additionally save PNGs under the build folder for visual inspection.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/candidates/colour_words.h"
#include "generator/map_flags.h"
#include "generator/picture_kit.h"
#include "generator/region_map.h"
#include "generator/scenario_pictures.h"
#include "picture_checks.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "support/test_support.h"

using namespace assets_test;

namespace {

const std::string kTiny = kzt_test::FixturePath("xml/scenarios/tiny");

// A copy of the tiny scenario in dir/scenarios/tiny, with one text replaced
// in one of its files when asked.
std::string copyTiny(const kzt_test::TempDir& dir, const std::string& file = "", const std::string& from = "",
                     const std::string& to = "") {
  // Only the first occurrence of `from` is replaced. Text that is absent throws, so a case whose
  // fixture has drifted fails loudly instead of silently testing the unmodified scenario.
  for (const std::string& name : ListFolder(kTiny, TListKind::Files)) {
    std::string bytes = ReadFileBytes(kTiny + "/" + name);
    if (name == file) {
      const size_t at = bytes.find(from);
      if (at == std::string::npos) throw std::runtime_error(from + " not in " + file);
      bytes.replace(at, from.size(), to);
    }
    dir.Write("scenarios/tiny/" + name, bytes);
  }
  // The scenarios folder is returned, not the tiny folder, because `writeScenarioPictures` takes a
  // sources folder plus a scenario name.
  return dir.Path() + "/scenarios";
}

void expectPicturesAtSize(const std::string& scenarioSource, const std::string& built) {
  const std::vector<ExpectedPicture> expected = expectedScenarioPictures(scenarioSource);
  // An empty expectation list would let the loop pass vacuously, so it fails here first.
  ASSERT_FALSE(expected.empty());
  for (const ExpectedPicture& e : expected) {
    SCOPED_TRACE(built + "/" + e.path);
    TBitmap picture;
    ASSERT_NO_THROW(picture.LoadFromFile(built + "/" + e.path));
    EXPECT_EQ(picture.Width, e.width);
    EXPECT_EQ(picture.Height, e.height);
  }
}

std::set<std::pair<int, int>> opaquePixels(const TBitmap& flag) {
  std::set<std::pair<int, int>> mask;
  for (int y = 0; y < flag.Height; ++y)
    for (int x = 0; x < flag.Width; ++x)
      if (flag.Canvas->Pixels[x][y] != clWhite) mask.insert({x, y});
  return mask;
}

}  // namespace

// The flags the build drew: every colour word in both kinds, at 17 x 25,
// one shape per kind whatever the colour (so no colour leaves a white hole
// that would show through), the two shapes clearly apart.
TEST(MapFlags, BuiltForEveryColourWordWithWhiteAsTheOnlyTransparency) {
  // Indexed by the bool `veep`: slot 0 holds the president shape and slot 1 the vice-president
  // shape.
  std::set<std::pair<int, int>> shapes[2];
  for (const std::string_view word : colourWordList())
    for (const bool veep : {false, true}) {
      const std::string path = std::string(KZT_GAME_DIR) + "/graphics/map_icons/flag_" +
                               (veep ? "veep_" : "president_") + std::string(word) + ".bmp";
      SCOPED_TRACE(path);
      TBitmap flag;
      ASSERT_NO_THROW(flag.LoadFromFile(path));
      ASSERT_EQ(flag.Width, 17);
      ASSERT_EQ(flag.Height, 25);
      const auto mask = opaquePixels(flag);
      auto& shape = shapes[veep];
      // The first colour word fixes the reference shape for its kind, and every later colour must
      // match it exactly.
      if (shape.empty()) shape = mask;
      EXPECT_EQ(mask, shape) << "the flag's shape depends on its colour";
      // The cloth shows the colour itself.
      EXPECT_EQ(ColorToRGB(flag.Canvas->Pixels[6][4]), colourFromWord(word, 1));
    }
  for (const auto& shape : shapes) {
    // With 17 x 25 = 425 pixels, each shape must cover more than 85 and fewer than 318 pixels.
    EXPECT_GT(shape.size(), 17u * 25 / 5);
    EXPECT_LT(shape.size(), 17u * 25 * 3 / 4);
    EXPECT_TRUE(shape.contains({16, 20}) == false) << "the corner below the cloth is transparent";
  }
  std::vector<std::string> files;
  for (const std::string_view word : colourWordList())
    for (const char* kind : {"president_", "veep_"})
      files.push_back(std::string(KZT_GAME_DIR) + "/graphics/map_icons/flag_" + kind + std::string(word) + ".bmp");
  writeContactSheet(files, "map_flags.png");
  size_t differing = 0;
  // This counts the symmetric difference between the two shapes. At least 20 pixels must belong to
  // one shape but not the other.
  for (const auto& p : shapes[0]) differing += !shapes[1].contains(p);
  for (const auto& p : shapes[1]) differing += !shapes[0].contains(p);
  EXPECT_GE(differing, 20u) << "the two kinds must read apart";
}

TEST(ScenarioPictures, TinyScenarioGetsEveryPictureItsReadersNameAtItsSize) {
  kzt_test::TempDir out;
  // An empty warning list means the tiny scenario's sources raised no complaints.
  EXPECT_TRUE(writeScenarioPictures(kzt_test::FixturePath("xml/scenarios"), "tiny", out.Path()).empty());
  expectPicturesAtSize(kTiny, out.Path());
  std::vector<std::string> files;
  for (const ExpectedPicture& e : expectedScenarioPictures(kTiny))
    if (e.path != "map.bmp") files.push_back(out.Path() + "/" + e.path);
  writeContactSheet(files, "pictures_tiny.png");
  EXPECT_TRUE(checkMap(out.Path() + "/map.bmp", regionSeeds(kTiny), "map_tiny.png").empty());
}

// Straight stretches of coast inside the land's margin, longer than any arc
// of a region's reach (a radius of at most 170 stays within a pixel over
// about 37): sea cut out of the land, which shows as a blank box wherever
// the whole map is shown.
std::vector<std::string> straightCoasts(const std::string& mapFile) {
  TBitmap map;
  map.LoadFromFile(mapFile);
  const TCanvas* c = map.Canvas;
  // The sea colour is sampled at the corner, matching the sea check in `checkMap`.
  const TColor sea = c->GetPixel(0, 0);
  constexpr int kLongest = 60;
  std::vector<std::string> found;
  // Sea at (x, y) with the coast's black border at (x + dx, y + dy).
  const auto coast = [&](int x, int y, int dx, int dy) {
    return c->GetPixel(x, y) == sea && c->GetPixel(x + dx, y + dy) == clBlack;
  };
  // `side` places the black border below or above the sea for row scans, and right or left of it
  // for column scans.
  for (const int side : {-1, 1}) {
    for (int y = kMapMargin; y < kMapHeight - kMapMargin; ++y)
      for (int x = 0, run = 0; x < kMapWidth; ++x) {
        // `run` counts consecutive sea pixels that have black beside them and resets to zero on
        // any break. Reporting only when it equals 60 exactly gives one message per stretch
        // however long it runs.
        run = coast(x, y, 0, side) ? run + 1 : 0;
        if (run == kLongest) found.push_back("a straight coast along y = " + std::to_string(y) + " to x = " + std::to_string(x));
      }
    for (int x = kMapMargin; x < kMapWidth - kMapMargin; ++x)
      for (int y = 0, run = 0; y < kMapHeight; ++y) {
        run = coast(x, y, side, 0) ? run + 1 : 0;
        if (run == kLongest) found.push_back("a straight coast along x = " + std::to_string(x) + " to y = " + std::to_string(y));
      }
  }
  return found;
}

// Whatever scenarios the repository bundles, the build drew them all, their
// maps click right and are whole.
TEST(ScenarioPictures, BundledScenariosAreDrawnByTheBuild) {
  for (const std::string& folder : ListFolder(KZT_SOURCE_SCENARIOS, TListKind::Folders)) {
    const std::string source = std::string(KZT_SOURCE_SCENARIOS) + "/" + folder;
    // Folders without a `scenario.xml` are not treated as scenarios.
    if (!FileExists(source + "/scenario.xml")) continue;
    SCOPED_TRACE(folder);
    // Expectations come from the source folder, while the pictures checked are the ones the build
    // installed under the game folder.
    const std::string built = std::string(KZT_GAME_DIR) + "/scenarios/" + folder;
    expectPicturesAtSize(source, built);
    const auto faults = checkMap(built + "/map.bmp", regionSeeds(source), "map_" + folder + ".png");
    EXPECT_TRUE(faults.empty()) << faults.front();
    const auto cuts = straightCoasts(built + "/map.bmp");
    EXPECT_TRUE(cuts.empty()) << cuts.front();
  }
}

TEST(ScenarioPictures, TwoRunsGiveTheSameBytesAndPeopleDifferentFaces) {
  kzt_test::TempDir a, b;
  const std::string sources = kzt_test::FixturePath("xml/scenarios");
  writeScenarioPictures(sources, "tiny", a.Path());
  writeScenarioPictures(sources, "tiny", b.Path());
  int compared = 0;
  for (const ExpectedPicture& e : expectedScenarioPictures(kTiny)) {
    // Both runs must write byte-identical files, so the generator may not depend on anything that
    // changes between runs.
    EXPECT_EQ(ReadFileBytes(ResolvePath(a.Path() + "/" + e.path)), ReadFileBytes(ResolvePath(b.Path() + "/" + e.path)))
        << e.path;
    ++compared;
  }
  // More than 30 comparisons confirms the tiny fixture exercises enough pictures for the equality
  // to be meaningful.
  EXPECT_GT(compared, 30);
  const std::string portraits = a.Path() + "/party_images/Candidates/";
  // Two different candidates must not receive identical portraits at either size.
  EXPECT_NE(ReadFileBytes(portraits + "u_ashby_large.bmp"), ReadFileBytes(portraits + "c_tollan_large.bmp"));
  EXPECT_NE(ReadFileBytes(portraits + "u_ashby_small.bmp"), ReadFileBytes(portraits + "c_tollan_small.bmp"));
}

TEST(ScenarioPictures, JpegNamesGetJpegFiles) {
  kzt_test::TempDir dir;
  // Only the portrait's file name in `parties.xml` changes; every other source stays as in the
  // fixture.
  const std::string sources = copyTiny(dir, "parties.xml", "u_ashby_large.bmp", "u_ashby_large.JPG");
  writeScenarioPictures(sources, "tiny", dir.Path() + "/out");
  const std::string path = dir.Path() + "/out/party_images/Candidates/u_ashby_large.JPG";
  const std::string bytes = ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 2u);
  // The first two bytes FF D8 are the JPEG start-of-image marker, so the name's extension decided
  // the format rather than the default BMP.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
  TBitmap portrait;
  portrait.LoadFromFile(path);
  EXPECT_EQ(portrait.Width, 75);
  EXPECT_EQ(portrait.Height, 87);
}

TEST(ScenarioPictures, BadSourcesAreRefusedNamingTheFile) {
  const struct {
    const char* file;
    const char* from;
    const char* to;
    const char* says;
  } cases[] = {
      {"parties.xml", "<picture>union.bmp</picture>", "<picture>../../escape.bmp</picture>", "parties.xml"},
      {"activities.xml", "<picture>rest.bmp</picture>", "<picture>/tmp/rest.bmp</picture>", "activities.xml"},
      {"political_units.xml", "<x>250</x><y>200</y>", "<x>101</x><y>200</y>", "touch"},
      {"issues.xml", "<issues>", "<issues", "issues.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    kzt_test::TempDir dir;
    const std::string sources = copyTiny(dir, c.file, c.from, c.to);
    try {
      writeScenarioPictures(sources, "tiny", dir.Path() + "/out");
      ADD_FAILURE() << "accepted";
    } catch (const EGeneratorError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    // Whatever happened, nothing may be written to the spot the `..` path points at.
    EXPECT_FALSE(FileExists(dir.Path() + "/escape.bmp"));
  }
}

// A seed point the map cannot hold is named and left out; the rest of the
// map is drawn and still sound.
TEST(ScenarioPictures, SeedOffTheMapIsReportedAndLeftOut) {
  kzt_test::TempDir dir;
  // The seed is moved to x = 510, beyond the 501-pixel map width.
  const std::string sources = copyTiny(dir, "political_units.xml", "<x>100</x><y>200</y>", "<x>510</x><y>2</y>");
  const auto warnings = writeScenarioPictures(sources, "tiny", dir.Path() + "/out");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("political_units.xml"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("(510, 2) of North Fen"), std::string::npos) << warnings[0];
  auto regions = regionSeeds(sources + "/tiny");
  // The first region is taken to be the one whose seed moved. Its seeds are cleared so `checkMap`
  // does not probe a point outside the map.
  regions[0].seeds.clear();
  EXPECT_TRUE(checkMap(dir.Path() + "/out/map.bmp", regions, "map_seed_off.png").empty());
}

// Awkward layouts straight into the map drawer: crowded seeds, a region in
// several pieces with another between them, seeds hard by the margin, a
// label far from its seeds, many regions.
TEST(RegionMap, EveryLayoutKeepsEachFillInsideItsRegion) {
  std::vector<MapRegion> many;
  // A linear congruential generator with a fixed seed, so the "many" layout is identical on every
  // run.
  uint32_t state = 12345;
  for (int i = 0; i < 60; ++i) {
    state = state * 1103515245u + 12345u;
    // The higher bits are kept and reduced into range, giving x in 10..489 and y in 10..369.
    const int x = 10 + static_cast<int>((state >> 8) % 480);
    state = state * 1103515245u + 12345u;
    const int y = 10 + static_cast<int>((state >> 8) % 360);
    // Each region gets two close seeds, with its third member set 4 pixels right of the first
    // seed.
    many.push_back({"r" + std::to_string(i), {{x, y}, {x + 2, y + 1}}, {x + 4, y}});
  }
  const struct {
    const char* name;
    std::vector<MapRegion> regions;
  } layouts[] = {
      {"crowded", {{"a", {{200, 200}}, {}}, {"b", {{203, 200}}, {}}, {"c", {{201, 202}}, {}}, {"d", {{200, 197}}, {}}}},
      {"split", {{"west", {{60, 190}, {440, 190}}, {70, 170}}, {"middle", {{250, 190}}, {260, 170}}}},
      {"margin", {{"corner", {{3, 3}}, {}}, {"far", {{497, 377}}, {}}, {"edge", {{250, 3}}, {}}}},
      {"far label", {{"a", {{100, 100}}, {400, 300}}, {"b", {{300, 250}}, {}}}},
      {"many", many},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    kzt_test::TempDir dir;
    std::vector<std::string> warnings;
    const auto map = drawRegionMap(layout.regions, "test", warnings);
    EXPECT_TRUE(warnings.empty());
    // The drawer must always produce the 501 x 381 size that `expectedScenarioPictures` requires
    // for `map.bmp`.
    ASSERT_EQ(map->Width, 501);
    ASSERT_EQ(map->Height, 381);
    map->SaveToFile(dir.Path() + "/map.bmp");
    std::vector<RegionSeeds> seeds;
    // Each layout's regions are turned into the seed lists `checkMap` takes, with no XML involved.
    for (const MapRegion& r : layout.regions) seeds.push_back({r.name, r.seeds});
    const auto faults = checkMap(dir.Path() + "/map.bmp", seeds, std::string("map_layout_") + layout.name + ".png");
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}
