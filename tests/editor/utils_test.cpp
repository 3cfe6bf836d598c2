/*
 * Checks the editor helpers: colour words turned into a plain and a lightened colour and painted
 * as a swatch, position words and numbers, identifiers made from text, element ids made from a
 * replaceable clock, and listing and copying scenario folders inside a TempDir. The id test swaps
 * the clock with setElementIdClock and clears it again at its end.
 */
#include "editor/utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(EditorUtilsTest, ColourWordsGiveTheirColourAndItsLightenedForm) {
  // brightenColour raises each channel, 17 becoming 22; channels already at 255 stay there.
  EXPECT_EQ(brightenColour(RGB(17, 17, 17)), RGB(22, 22, 22));
  EXPECT_EQ(brightenColour(RGB(255, 255, 255)), RGB(255, 255, 255));
  const struct {
    const char* word;
    TColor plain, light;
  } cases[] = {
      {"red", RGB(255, 0, 0), RGB(255, 0, 0)},
      {"Light-Blue", RGB(53, 154, 255), RGB(68, 199, 255)},
      {"light-blue", RGB(53, 154, 255), RGB(68, 199, 255)},
      {"YELLOW", RGB(252, 202, 3), RGB(255, 255, 3)},
      {"brown", RGB(164, 82, 0), RGB(212, 106, 0)},
      {"aqua", RGB(0, 128, 121), RGB(0, 165, 156)},
      {"green-alternate", RGB(128, 255, 0), RGB(165, 255, 0)},
      {"grey", clBlack, clBlack},
      {"", clBlack, clBlack},
  };
  for (const auto& c : cases) {
    // The second argument picks the form, 1 plain and 0 lightened; words match regardless of case,
    // and an unknown or empty word gives black both ways.
    EXPECT_EQ(colourFromName(c.word, 1), c.plain) << c.word;
    EXPECT_EQ(colourFromName(c.word, 0), c.light) << c.word;
  }
}

TEST(EditorUtilsTest, SwatchIsLightenedOnTopAndPlainBelowOnAnEvenHeight) {
  TBitmap swatch;
  // Asked for 41 by 41, the swatch keeps width 41 but is 40 high: rows 0 to 19 take the lightened
  // brown, rows 20 to 39 the plain one.
  paintColourSwatch(swatch, 41, 41, "brown");
  ASSERT_EQ(swatch.Width, 41);
  ASSERT_EQ(swatch.Height, 40);
  EXPECT_EQ(swatch.Canvas->Pixels[0][0], RGB(212, 106, 0));
  EXPECT_EQ(swatch.Canvas->Pixels[40][19], RGB(212, 106, 0));
  EXPECT_EQ(swatch.Canvas->Pixels[0][20], RGB(164, 82, 0));
  EXPECT_EQ(swatch.Canvas->Pixels[40][39], RGB(164, 82, 0));
  swatch.SaveToFile(kzt_test::PicturesFolder() + "/editor_swatch_brown.bmp");
}

TEST(EditorUtilsTest, PositionWordsAndNumbers) {
  const char* const words[] = {"Far-Left", "Left", "Center-Left", "Center", "Center-Right", "Right", "Far-Right"};
  // Each of 1 to 7 goes to its word and back to the same number; 0 and 8 read as "Unknown".
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(positionWord(n), words[n - 1]);
    EXPECT_EQ(positionNumber(words[n - 1]), n);
  }
  EXPECT_EQ(positionWord(0), "Unknown");
  EXPECT_EQ(positionWord(8), "Unknown");
  // Word lookup ignores case; "Centre" and the empty word are no position and give 255.
  EXPECT_EQ(positionNumber("far-left"), 1);
  EXPECT_EQ(positionNumber("CENTER-right"), 5);
  EXPECT_EQ(positionNumber("Centre"), 255);
  EXPECT_EQ(positionNumber(""), 255);
}

TEST(EditorUtilsTest, ToIdentifierKeepsTheLengthInCharacters) {
  // Dots and commas both become underscores, so both spellings give the same identifier.
  EXPECT_EQ(toIdentifier("12.5"), "12_5");
  EXPECT_EQ(toIdentifier("12,5"), "12_5");
  EXPECT_EQ(toIdentifier("A b-C"), "a_b_c");
  // Each non-ASCII character becomes one underscore whatever its byte length, so "İ" and "é" give
  // one '_' each while "I" lowercases to "i".
  EXPECT_EQ(toIdentifier("Iİé9"), "i__9");
  EXPECT_EQ(toIdentifier(""), "");
}

TEST(EditorUtilsTest, ElementIdsComeFromTheClockAndNeverRepeat) {
  TDateTime now = 46000.5;
  // Ids come from the clock's value with its point written as an underscore: 46000.5 gives
  // "46000_5".
  setElementIdClock([&] { return now; });
  const std::string first = newElementId();
  EXPECT_EQ(first, "46000_5");
  // The same millisecond, then a clock stepped back.
  const std::string second = newElementId();
  now = 45000.25;
  const std::string third = newElementId();
  std::set<std::string> ids{first, second, third};
  EXPECT_EQ(ids.size(), 3u);
  // An id already in the scenario is skipped.
  now = 47000.5;
  // The predicate reports ids already in the scenario; "47000_5" is taken, so the id made
  // continues with further digits, "0000" first.
  const std::string fourth = newElementId([](const std::string& id) { return id == "47000_5"; });
  EXPECT_NE(fourth, "47000_5");
  EXPECT_EQ(fourth.rfind("47000_50000", 0), 0u) << fourth;
  for (const std::string& id : {second, third, fourth})
    EXPECT_EQ(id.find_first_not_of("0123456789_"), std::string::npos) << id;
  // Clearing the hook matters: the lambda holds a reference to the local `now`, which ends with
  // this test.
  setElementIdClock({});
}

TEST(EditorUtilsTest, ListSubfoldersAddsEachFolderOnce) {
  kzt_test::TempDir dir;
  dir.Write("scenarios/Beta/a.xml", "x");
  dir.Write("scenarios/alpha/a.xml", "x");
  dir.Write("scenarios/scenarios.txt", "alpha");
  TStringList list;
  list.Add("BETA");
  // A name already in the list is matched regardless of case, so "Beta" is not added beside
  // "BETA"; the file scenarios.txt is not listed.
  listSubfolders(dir.Path() + "/scenarios", list);
  EXPECT_EQ(kzt_test::LinesOf(list), (std::vector<std::string>{"BETA", "alpha"}));
  TStringList again;
  // Trailing forward or back slashes read the same, so the second call adds nothing; a missing
  // folder adds nothing and raises nothing.
  listSubfolders(dir.Path() + "/scenarios/", again);
  listSubfolders(dir.Path() + "\\scenarios\\", again);
  EXPECT_EQ(kzt_test::LinesOf(again), (std::vector<std::string>{"Beta", "alpha"}));
  listSubfolders(dir.Path() + "/missing", again);
  EXPECT_EQ(again.Count(), 2);
}

TEST(EditorUtilsTest, CopyFolderFilesReplacesKeepsAndSkipsDotFolders) {
  kzt_test::TempDir dir;
  const std::string src = dir.Path() + "/scenarios/base";
  dir.Write("scenarios/base/parties.xml", "new parties");
  dir.Write("scenarios/base/party_images/candidates/a.bmp", "pic");
  dir.Write("scenarios/base/.svn/entries", "junk");
  dir.Write("scenarios/mine/parties.xml", "old parties");
  dir.Write("scenarios/mine/notes.txt", "mine");
  // Over an existing folder, same-named files are replaced, files only the target has are kept,
  // subfolders are copied and dot folders such as .svn are left out.
  copyFolderFiles(src, dir.Path() + "/scenarios/mine");
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/scenarios/mine/parties.xml"), "new parties");
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/scenarios/mine/notes.txt"), "mine");
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/scenarios/mine/party_images/candidates/a.bmp"), "pic");
  EXPECT_FALSE(fs::exists(dir.Path() + "/scenarios/mine/.svn"));

  copyFolderFiles(src, dir.Path() + "/scenarios/fresh");
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/scenarios/fresh/parties.xml"), "new parties");

  // Failures are raised, not skipped: no parent for the target, a target
  // inside the source, an unreadable file.
  EXPECT_THROW(copyFolderFiles(src, dir.Path() + "/no/parent/here"), EFCreateError);
  // A target that is the source or lies inside it raises EFCreateError, and nothing is made there.
  EXPECT_THROW(copyFolderFiles(src, src), EFCreateError);
  EXPECT_THROW(copyFolderFiles(src, src + "/party_images/x"), EFCreateError);
  EXPECT_FALSE(fs::exists(src + "/party_images/x"));
  EXPECT_THROW(copyFolderFiles(dir.Path() + "/nothing", dir.Path() + "/scenarios/other"), EFOpenError);
  // Root can still read a file with no permissions, so this step runs only for other users; the
  // permissions are given back afterwards.
  if (getuid() != 0) {
    fs::permissions(src + "/parties.xml", fs::perms::none);
    EXPECT_THROW(copyFolderFiles(src, dir.Path() + "/scenarios/third"), EFCreateError);
    fs::permissions(src + "/parties.xml", fs::perms::owner_all);
  }
}

}  // namespace
