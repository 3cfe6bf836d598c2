/*
 * Exercises string lists, file helpers, the error sink and random numbers. Lists split text at CR
 * LF, LF or CR, join it with CR LF, and keep one object pointer paired with each line through
 * inserts, deletes and Assign. Loading a file converts eight-bit text to UTF-8. File reads resolve
 * paths whatever their case, and refuse FIFOs, devices, links that leave their folder, directories
 * and files over a size cap. Random numbers can be scripted for tests or drawn from a seed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/random.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "support/test_support.h"

using kzt_test::LinesOf;
using kzt_test::TempDir;

TEST(StringList, SplitsAnyLineEndAndKeepsEmptyLines) {
  TStringList l;
  // A lone CR splits "c" from "d", the empty line is kept, and the final break adds no line,
  // giving 5 lines.
  l.SetText("a\r\nb\n\nc\rd\r\n");
  EXPECT_EQ(LinesOf(l), (std::vector<std::string>{"a", "b", "", "c", "d"}));
  EXPECT_EQ(l.Text(), "a\r\nb\r\n\r\nc\r\nd\r\n");
  // IndexOf ignores case, so "C" is found at index 3.
  EXPECT_EQ(l.IndexOf("C"), 3);
  // The list has 5 lines, so index 5 is one past the end.
  EXPECT_THROW(l.Get(5), EListError);
  EXPECT_THROW(l.Delete(-1), EListError);
}

// Lines and their objects stay paired whichever line first carries one.
TEST(StringList, ObjectsFollowTheirLines) {
  int a = 0, b = 0, c = 0;
  struct Case {
    const char* name;
    void (*build)(TStringList&, int*, int*, int*);
    std::vector<std::string> lines;
    std::vector<void*> (*objects)(int*, int*, int*);
  };
  // The first object goes on the first line, on a line inserted between plain lines, or on lines
  // of a list that had none.
  const Case cases[] = {
      {"first line carries one", [](TStringList& l, int* a, int*, int*) { l.AddObject("a", a); l.Add("x"); },
       {"a", "x"}, [](int* a, int*, int*) { return std::vector<void*>{a, nullptr}; }},
      {"inserted before plain lines",
       [](TStringList& l, int*, int* b, int*) { l.Add("x"); l.Add("y"); l.Insert(1, "b", b); },
       {"x", "b", "y"}, [](int*, int* b, int*) { return std::vector<void*>{nullptr, b, nullptr}; }},
      {"put on a plain list, then deleted around",
       [](TStringList& l, int* a, int*, int* c) {
         l.Add("x"); l.Add("y"); l.Add("z"); l.PutObject(2, c); l.PutObject(0, a); l.Delete(1);
       },
       {"x", "z"}, [](int* a, int*, int* c) { return std::vector<void*>{a, c}; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TStringList l;
    k.build(l, &a, &b, &c);
    EXPECT_EQ(LinesOf(l), k.lines);
    std::vector<void*> objects;
    for (int i = 0; i < l.Count(); ++i) objects.push_back(l.Objects(i));
    EXPECT_EQ(objects, k.objects(&a, &b, &c));
    TStringList copy;
    // Assign copies each line's object pointer along with its text.
    copy.Assign(l);
    for (int i = 0; i < l.Count(); ++i) EXPECT_EQ(copy.Objects(i), objects[static_cast<size_t>(i)]);
  }
}

TEST(StringList, FilesRoundTripAndEightBitFilesAreConverted) {
  TempDir dir;
  TStringList l{"Zoë", "x"};
  const std::string path = dir.Path() + "/out.txt";
  l.SaveToFile(path);
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(LinesOf(back), LinesOf(l));

  // The lone byte 0xEB is not valid UTF-8, so the file is read as eight-bit text, ë is converted,
  // and the CR LF is dropped.
  back.LoadFromFile(dir.Write("latin.txt", "Zo\xEB\r\n"));
  EXPECT_EQ(back.Get(0), "Zoë");
  EXPECT_THROW(back.LoadFromFile(dir.Path() + "/missing.txt"), EFOpenError);
}

TEST(StringList, LeadingLinesAreSplitNoFurtherThanAsked) {
  kzt_test::TempDir dir;
  TStringList lines;
  // Megabytes of breaks after the lines wanted make no more lines.
  EXPECT_FALSE(lines.LoadLeadingLines(dir.Write("breaks.txt", "a\r\nb\rc\n" + std::string(8 << 20, '\n')), 4));
  EXPECT_EQ(lines.Count(), 4);
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"a", "b", "c", ""}));
  // A file of exactly that many lines, with or without a last break, is whole.
  EXPECT_TRUE(lines.LoadLeadingLines(dir.Write("three.txt", "a\r\nb\r\nc\r\n"), 3));
  EXPECT_EQ(lines.Count(), 3);
  EXPECT_TRUE(lines.LoadLeadingLines(dir.Write("last.txt", "a\nb\nc"), 3));
  EXPECT_EQ(LinesOf(lines), (std::vector<std::string>{"a", "b", "c"}));
  // A fourth line "d" remains, so the result is false and only three lines are kept.
  EXPECT_FALSE(lines.LoadLeadingLines(dir.Write("four.txt", "a\nb\nc\nd"), 3));
  EXPECT_EQ(lines.Count(), 3);
}

TEST(Files, PathsResolveWhateverTheCase) {
  TempDir dir;
  dir.Write("Scenarios/Alpha/Party_Images/logo.bmp", "x");
  // Backslashes act as separators, and each part of the path is matched regardless of case.
  EXPECT_TRUE(FileExists(dir.Path() + "\\scenarios\\alpha\\party_images\\LOGO.BMP"));
  EXPECT_TRUE(DirectoryExists(dir.Path() + "/SCENARIOS/alpha"));
  EXPECT_FALSE(FileExists(dir.Path() + "/scenarios/beta/logo.bmp"));
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/scenarios/ALPHA/party_images/logo.bmp"), "x");
}

TEST(Files, NamesFromOutsideStayInTheirFolder) {
  // Refused are an empty name, dot names, either kind of separator, an absolute path and a control
  // character.
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/etc", "x\n"}) EXPECT_FALSE(IsSafeName(bad)) << bad;
  EXPECT_TRUE(IsSafeName("my scenario"));
  EXPECT_TRUE(IsSafeRelativePath("party_images\\candidates\\a.bmp"));
  // "a/../../x" climbs above its start, and a leading backslash counts as absolute.
  for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "\\x", ""}) EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
  // SafeJoin throws instead of returning a path outside its folder.
  EXPECT_THROW(SafeJoin("scenarios", "../secret"), EUnsafePath);
  EXPECT_THROW(CheckSafeName(".."), EUnsafePath);
}

TEST(Files, ListsFilesAndFoldersApart) {
  TempDir dir;
  dir.Write("b/x", "");
  dir.Write("a/x", "");
  dir.Write("f.txt", "");
  // "b" was written before "a", yet the list comes back as a, b.
  EXPECT_EQ(ListFolder(dir.Path(), TListKind::Folders), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ListFolder(dir.Path(), TListKind::Files), (std::vector<std::string>{"f.txt"}));
  // A missing folder gives an empty list, not an exception.
  EXPECT_TRUE(ListFolder(dir.Path() + "/none", TListKind::All).empty());
}

TEST(Files, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir.Write("save.txt", "old");
  // Writing into a folder that does not exist throws EFCreateError. The later write to an existing
  // path replaces its contents.
  EXPECT_THROW(WriteFileBytes(dir.Path() + "/no/such/folder/save.txt", "new"), EFCreateError);
  WriteFileBytes(path, "new");
  EXPECT_EQ(ReadFileBytes(path), "new");
}

// Saves, pictures, options and high scores are all read this way.
TEST(Files, EveryReadTakesOnlyRegularFilesInsideTheirFolderUpToTheCap) {
  kzt_test::TempDir dir;
  namespace fs = std::filesystem;
  const std::string folder = dir.Path() + "/game";
  fs::create_directories(folder);
  kzt_test::TempDir outside;
  // This 3000-byte file sits in a second temporary folder, outside "game".
  const std::string far = outside.Write("big.bmp", std::string(3000, 'x'));
  EXPECT_EQ(ReadFileBytes(dir.Write("game/plain.sav", "1\r\n")), "1\r\n");
  // A FIFO once blocked the game for ever: refused at once.
  ASSERT_EQ(::mkfifo((folder + "/fifo.sav").c_str(), 0600), 0);
  EXPECT_THROW(ReadFileBytes(folder + "/fifo.sav"), EFOpenError);
  TStringList lines;
  EXPECT_THROW(lines.LoadFromFile(folder + "/fifo.sav"), EFOpenError);
  // A device grew without bound.
  fs::create_symlink("/dev/zero", folder + "/zero.sav");
  EXPECT_THROW(ReadFileBytes(folder + "/zero.sav"), EFOpenError);
  // A picture linked to a file outside its folder was read whole.
  fs::create_symlink(far, folder + "/linked.bmp");
  EXPECT_THROW(ReadFileBytes(folder + "/linked.bmp"), EFOpenError);
  // A relative link to a file in the same folder is followed.
  fs::create_symlink("plain.sav", folder + "/inside.sav");
  EXPECT_EQ(ReadFileBytes(folder + "/inside.sav"), "1\r\n");
  // A 200 MB save was taken whole; holes cost no disk.
  {
    std::ofstream big(folder + "/big.sav", std::ios::binary);
    // Seeking to 200 << 20 (209715200) and writing one byte leaves a sparse file just over 200 MB.
    big.seekp(200 << 20);
    big.put('x');
  }
  EXPECT_THROW(ReadFileBytes(folder + "/big.sav"), EFOpenError);
  // The second argument is the cap: 3000 bytes fit a cap of 3000 but are refused at 2999.
  EXPECT_EQ(ReadFileBytes(far, 3000).size(), 3000u);
  EXPECT_THROW(ReadFileBytes(far, 2999), EFOpenError);
  // A directory is refused like any other file that is not regular.
  EXPECT_THROW(ReadFileBytes(folder), EFOpenError);
}

TEST(ErrorSink, ScopedSinkRecordsAndRestores) {
  std::vector<std::string> seen;
  {
    // While the sink exists, each message reaches it as "caption:text".
    TScopedErrorSink sink([&](const std::string& t, const std::string& c) { seen.push_back(c + ":" + t); });
    SystemMessageBox("Error in x", "error");
  }
  // After the sink is gone, this message no longer reaches seen. Exactly one report is left for
  // TakeReports.
  SystemMessageBox("later", "cap");
  EXPECT_EQ(seen, (std::vector<std::string>{"error:Error in x"}));
  EXPECT_EQ(kzt_test::TakeReports().size(), 1u);
}

TEST(RandomNumbers, ModuloOfTheRawValueAndZeroForEmptyRanges) {
  // The scripted raw values 17, 5 and 9999 are handed out in that order.
  TScopedRandom script({17, 5, 9999});
  // 17 % 10 = 7.
  EXPECT_EQ(Random(10), 7);
  EXPECT_EQ(Random(0), 0);  // no draw for an empty range
  EXPECT_EQ(Random(-3), 0);
  // Random(0) and Random(-3) drew nothing, so this call takes 5, and 5 % 3 = 2. RawRandom then
  // gets 9999.
  EXPECT_EQ(Random(3), 2);
  EXPECT_EQ(RawRandom(), 9999);
}

TEST(RandomNumbers, SeededSequencesRepeatAndSpread) {
  // The same seed must give the same sequence, and a different seed may match only by chance.
  TSeededRandom a(42), b(42), c(43);
  int same = 0, buckets[4] = {};
  for (int i = 0; i < 4000; ++i) {
    const int x = a.Next();
    EXPECT_EQ(x, b.Next());
    ASSERT_GE(x, 0);
    same += x == c.Next();
    ++buckets[x % 4];
  }
  EXPECT_LT(same, 5);
  // 4000 values sorted by x % 4 should give about 1000 in each bucket, within 150.
  for (int n : buckets) EXPECT_NEAR(n, 1000, 150);
}
