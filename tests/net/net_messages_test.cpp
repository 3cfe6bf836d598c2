// The payload layouts byte by byte, the decoders' refusals, and the names
// from peers that may reach a path.
#include "net/net_messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "net/game_list.h"
#include "net/received_names.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "shared/xml/xml_dom.h"
#include "support/test_support.h"

namespace {

// The record is 792 bytes: the u32 id at 0, the host flag at 4, the player name at 5 (256 bytes),
// the candidate name at 261 (512 bytes), the version at 773 (15 bytes) and the status at 788
// (5+256=261, 261+512=773, 773+15=788, 788+4=792).
TEST(PlayerRecord, LaysOutItsFieldsAtTheirOffsets) {
  DP_PLAYERINFO_TYPE r;
  r.dpnid = 0x01020304;
  r.host = true;
  r.playerName = "Alice";
  r.candidateName = "Ada Lovelace";
  r.version = "1.7.3";
  r.status = kStatusTurnDone;
  const net::Bytes b = r.encode();
  ASSERT_EQ(b.size(), 792u);
  EXPECT_EQ(net::readU32(&b[0]), 0x01020304u);
  EXPECT_EQ(b[4], 1);
  // Texts are read as C strings from their offsets, which shows each one is zero-terminated inside
  // its field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[5])), "Alice");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[261])), "Ada Lovelace");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[773])), "1.7.3");
  EXPECT_EQ(net::readU32(&b[788]), 3u);
  auto back = DP_PLAYERINFO_TYPE::decode(b);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->encode(), b);
}

// When no byte is zero, each text takes its field minus one byte: 256-1=255, 512-1=511 and
// 15-1=14. Any size other than 792 is refused.
TEST(PlayerRecord, TextsWithoutTerminatorEndAtTheirField) {
  net::Bytes b(792, 'x');
  auto r = DP_PLAYERINFO_TYPE::decode(b);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->playerName, std::string(255, 'x'));
  EXPECT_EQ(r->candidateName, std::string(511, 'x'));
  EXPECT_EQ(r->version, std::string(14, 'x'));
  EXPECT_FALSE(DP_PLAYERINFO_TYPE::decode(net::Bytes(791)));
  EXPECT_FALSE(DP_PLAYERINFO_TYPE::decode(net::Bytes(793)));
  // Too long a text is cut to leave its terminator.
  DP_PLAYERINFO_TYPE longName;
  longName.version = "1.7.3-and-much-more";
  // The 19-character version keeps its first 14, the 15-byte field less its terminator.
  EXPECT_EQ(DP_PLAYERINFO_TYPE::decode(longName.encode())->version, "1.7.3-and-much");
}

TEST(TextPayloads, LinesSplitAsAStringListDoes) {
  struct Case {
    std::string wire;
    std::vector<std::string> lines;
  };
  // CRLF, a lone CR or a lone LF each end a line. A final terminator adds no empty line, an empty
  // payload gives no lines, and a lone "\r\n" gives one empty line.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},   {"a\rb\nc", {"a", "b", "c"}}, {"a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"", {}},                     {"\r\n", {""}},
  };
  for (const Case& c : cases) {
    TStringList lines;
    linesOfPayload(payloadOfText(c.wire), lines);
    EXPECT_EQ(kzt_test::LinesOf(lines), c.lines) << c.wire;
  }
  TStringList embedded;
  const std::string withNul("a\0b\r\n", 5);
  // The text ends at the first zero byte, so only "a" remains.
  linesOfPayload(payloadOfText(withNul), embedded);
  EXPECT_EQ(kzt_test::LinesOf(embedded), std::vector<std::string>{"a"});
  const TStringList sent = {"x", "", "y"};
  const net::Bytes wire = payloadOfLines(sent);
  // Every line, the last included, is ended with CRLF.
  EXPECT_EQ(std::string(wire.begin(), wire.end()), "x\r\n\r\ny\r\n");
}

TEST(PicturePayload, SizesAndPixelsRoundTrip) {
  TBitmap one(1, 1);
  one.Canvas->Pixels[0][0] = 0x00ABCDEF;
  // A picture is a 12-byte header of id, width and height, then 4 bytes per pixel, then 4 zero
  // bytes. For 1x1 that is 12+4+4=20; for 100x100 it is 12+40000+4=40016.
  EXPECT_EQ(encodePicture(0, one).size(), 20u);
  TBitmap map(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) map.Canvas->Pixels[x][y] = (x * 2) | (y << 8);
  const net::Bytes p = encodePicture(3, map);
  ASSERT_EQ(p.size(), 40016u);
  // Rows from the top, each from the left, then 4 zero bytes.
  EXPECT_EQ(net::readU32(&p[12 + 4 * (100 * 1 + 2)]), static_cast<std::uint32_t>(4 | (1 << 8)));
  EXPECT_EQ(net::readU32(&p[40012]), 0u);
  auto header = checkPicture(p);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->id, 3);
  TBitmap back;
  decodePicture(p, *header, back);
  ASSERT_EQ(back.Width, 100);
  for (int y : {0, 57, 99})
    for (int x : {0, 31, 99}) EXPECT_EQ(back.Canvas->Pixels[x][y], (x * 2) | (y << 8));
}

// Only the header and the length are looked at, so a payload of the right
// size is enough.
net::Bytes pictureOfSize(int id, std::int64_t width, std::int64_t height) {
  // Writes the three u32 header fields, then resizes to 16+4*w*h, the same total as a real
  // picture. The pixel bytes stay zero.
  net::Bytes p;
  net::ByteWriter w(p);
  w.u32(static_cast<std::uint32_t>(id));
  w.u32(static_cast<std::uint32_t>(width));
  w.u32(static_cast<std::uint32_t>(height));
  p.resize(static_cast<std::size_t>(16 + 4 * width * height));
  return p;
}

TEST(PicturePayload, EachSideIsBoundedAsAPictureFromAFile) {
  struct Case {
    int id;
    std::int64_t width, height;
    bool taken;
  };
  // The cases bound each side by id. Id 3 takes 4096 on either side, 4096x4096 included, but not
  // 4097. Ids 1 and 4 refuse 4097. Id 2 takes a width of 65535 but not 65536. Id 0 takes 7744x101.
  const Case cases[] = {
      {3, 4096, 1, true},  {3, 4097, 1, false},  {3, 1, 4096, true},   {3, 1, 4097, false}, {0, 7744, 101, true},
      {2, 65535, 1, true}, {2, 65536, 1, false}, {1, 30, 4097, false}, {4, 4097, 2, false}, {3, 4096, 4096, true},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto header = checkPicture(pictureOfSize(c.id, c.width, c.height), &error);
    EXPECT_EQ(header.has_value(), c.taken) << c.id << ": " << c.width << " x " << c.height << " " << error;
    if (!c.taken) {
      EXPECT_EQ(error, "picture size " + std::to_string(c.width) + " x " + std::to_string(c.height) + " out of range");
    }
  }
}

TEST(FilePayload, LayoutAndRefusals) {
  const std::string body = "BM12345";
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  // A file payload is the body plus 273 fixed bytes, with the body length as a u32 at offset 264.
  // An empty body gives exactly 273 bytes.
  net::Bytes p = encodeFile(0, "map.bmp", bytes);
  ASSERT_EQ(p.size(), body.size() + 273);
  EXPECT_EQ(net::readU32(&p[264]), body.size());
  auto f = decodeFile(p);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->name, "map.bmp");
  EXPECT_EQ(std::string(f->bytes.begin(), f->bytes.end()), body);
  EXPECT_EQ(encodeFile(0, "e.bmp", {}).size(), 273u);
  EXPECT_TRUE(decodeFile(encodeFile(0, "e.bmp", {}))->bytes.empty());

  std::string error;
  net::Bytes lying = p;
  // A stated length of 6 against 7 body bytes is refused with a "does not match" error.
  lying[264] = 6;
  EXPECT_FALSE(decodeFile(lying, &error));
  EXPECT_NE(error.find("does not match"), std::string::npos);
  net::Bytes unterminated = p;
  // Filling offsets 4 to 263 with 'a' leaves the name without a terminator, which is refused.
  std::fill(unterminated.begin() + 4, unterminated.begin() + 264, 'a');
  EXPECT_FALSE(decodeFile(unterminated));
  // 272 bytes are fewer than the fixed part, so decoding refuses them. idOfPayload refuses 3
  // bytes, and a payloadOfId value comes back unchanged.
  EXPECT_FALSE(decodeFile(net::Bytes(272)));
  EXPECT_FALSE(idOfPayload(net::Bytes(3)));
  EXPECT_EQ(*idOfPayload(payloadOfId(77)), 77u);
}

TEST(ReceivedNames, OnlyPlainPictureNamesPass) {
  for (const char* good : {"map.bmp", "Party_1-a.BMP", "x.y.bmp"}) EXPECT_TRUE(isPlainPictureName(good)) << good;
  // Refused here: path separators, a drive colon, a leading dot, "..", any extension but .bmp,
  // spaces, newlines, a bare ".bmp" and the empty name. Upper case "BMP" passes.
  for (const char* bad : {"../map.bmp", "..\\map.bmp", "a/b.bmp", "a\\b.bmp", "C:map.bmp", ".map.bmp", "a..b.bmp",
                          "map.exe", "map.bmp.sh", "m ap.bmp", "ma\np.bmp", ".bmp", ""})
    EXPECT_FALSE(isPlainPictureName(bad)) << bad;
  // Each of the dot, slash and space characters becomes '_'. An empty name becomes "_", and a long
  // name is cut to 64 characters.
  EXPECT_EQ(safeFolderComponent("../Friday game/"), "___Friday_game_");
  EXPECT_EQ(safeFolderComponent(""), "_");
  EXPECT_EQ(safeFolderComponent(std::string(100, 'a')).size(), 64u);
}

TEST(ReceivedNames, AHostFolderNamesOnlyAScenarioOfOurOwn) {
  kzt_test::TempDir dir;
  std::filesystem::create_directories(dir.Path() + "/Demo");
  const std::string scenarios = dir.Path() + "/";
  // Only the last folder of the host's path is used, after either separator. It names a local
  // folder only if that folder exists under scenarios, so "Other", ".." and "" are refused.
  EXPECT_EQ(localScenarioFolderFor("C:\\kzt\\scenarios\\Demo\\", scenarios), scenarios + "Demo/");
  EXPECT_EQ(localScenarioFolderFor("/home/h/kzt/scenarios/Demo", scenarios), scenarios + "Demo/");
  EXPECT_FALSE(localScenarioFolderFor("C:\\kzt\\scenarios\\Other\\", scenarios));
  EXPECT_FALSE(localScenarioFolderFor("C:\\kzt\\scenarios\\..\\", scenarios));
  EXPECT_FALSE(localScenarioFolderFor("", scenarios));
}

TEST(ReceivedNames, AReceivedFileIsWrittenWholeInsideItsFolder) {
  kzt_test::TempDir dir;
  const std::string body = "BM-new";
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size());
  dir.Write("map.bmp", "old");
  ASSERT_TRUE(saveReceivedFile(dir.Path(), "map.bmp", bytes));
  EXPECT_EQ(ReadFileBytes(dir.Path() + "/map.bmp"), body);
  std::string error;
  EXPECT_FALSE(saveReceivedFile(dir.Path() + "/sub", "../map.bmp", bytes, &error));
  EXPECT_NE(error.find("refused"), std::string::npos);
  // A peer's name of a megabyte is quoted by its first piece.
  const std::string huge = std::string(1 << 20, 'a') + "/../x.bmp";
  EXPECT_FALSE(saveReceivedFile(dir.Path(), huge, bytes, &error));
  // The error quotes the first 40 characters and the full length: 1<<20 = 1048576, plus 9 for
  // "/../x.bmp", gives 1048585.
  EXPECT_EQ(error, "refused file name '" + std::string(40, 'a') + "...' (1048585 bytes)");
  EXPECT_FALSE(saveReceivedFile(dir.Path() + "/missing", "x.bmp", bytes, &error));
  // Only the one file: no temporary left behind.
  EXPECT_EQ(ListFolder(dir.Path(), TListKind::All), std::vector<std::string>{"map.bmp"});
}

TEST(GameListRequests, ValuesAreEscapedAndOptionalKeysPlaced) {
  TGameListSettings s{"http://list.example", "/online_test/gameconnect.php5"};
  // The request URL is the server, then the path, then "?methodname=".
  EXPECT_EQ(gameListUrl(s), "http://list.example/online_test/gameconnect.php5?methodname=gamelist");
  TCreateGameQuery q;
  q.gameName = "x&isprivate=0";
  q.playerName = "Zoë #1";
  q.port = 2302;
  q.maxPlayers = 4;
  // Values are percent-encoded: '&' as %26, '=' as %3D, a space as %20, '#' as %23, and 'ë' as its
  // two UTF-8 bytes. That keeps "&isprivate=0" in a game name from becoming a key of its own.
  EXPECT_EQ(createGameUrl(s, q), "http://list.example/online_test/gameconnect.php5?methodname=creategame"
                                 "&gamename=x%26isprivate%3D0&username=Zo%C3%AB%20%231&port=2302&maxplayers=4"
                                 "&isprivate=0");
  q.localNetwork = true;
  q.machineName = "desk-1";
  q.isPrivate = true;
  q.secondsPerTurn = 90;
  // With these settings, machinename comes before gamename and timept is added. isprivate appears
  // in both requests.
  EXPECT_EQ(createGameUrl(s, q), "http://list.example/online_test/gameconnect.php5?methodname=creategame"
                                 "&machinename=desk-1&gamename=x%26isprivate%3D0&username=Zo%C3%AB%20%231"
                                 "&port=2302&maxplayers=4&isprivate=1&timept=90");
  // Taking a game off the list uses methodname=startgame.
  EXPECT_EQ(delistGameUrl(s, "a b"), "http://list.example/online_test/gameconnect.php5?methodname=startgame"
                                     "&gamename=a%20b");
}

TEST(GameListRequests, AListedAddressIsChecked) {
  struct Case {
    const char* ip;
    const char* port;
    bool ok;
  };
  // The cases accept a port only from 1 to 65535 and only as digits. A host is refused when it is
  // empty, holds a space or a '/', or starts with '-'. A bracketed IPv6 address passes.
  const Case cases[] = {{"192.0.2.10", "2302", true},  {"host-1.example", "1", true}, {"[2001:db8::1]", "65535", true},
                        {"192.0.2.10", "0", false},     {"192.0.2.10", "65536", false}, {"192.0.2.10", "x", false},
                        {"a b", "2302", false},         {"-oProxy", "2302", false},    {"", "2302", false},
                        {"x/../y", "2302", false}};
  for (const Case& c : cases) {
    TXmlDom dom;
    ASSERT_TRUE(dom.parseText(std::string("<game><ip>") + c.ip + "</ip><port>" + c.port + "</port></game>"));
    EXPECT_EQ(listedAddressOf(*dom.root).has_value(), c.ok) << c.ip << ":" << c.port;
  }
  TXmlDom longHost;
  ASSERT_TRUE(longHost.parseText("<game><ip>" + std::string(254, 'a') + "</ip><port>1</port></game>"));
  // A host name of 254 characters is refused.
  EXPECT_FALSE(listedAddressOf(*longHost.root));
  EXPECT_FALSE(computerName().empty());
}

}  // namespace
