// The game's session object over the transport: the player list, loopback,
// contexts, the debug log and the texts the dialogs show.
#include "shared/directplay/dplayclass.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/rtl/files.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;

// Time-outs only a hang reaches, however loaded the machine: no test here
// waits for one to run out.
net::TransportConfig quickConfig() {
  net::TransportConfig c;
  c.joinTimeout = 30s;
  c.pingInterval = 100ms;
  c.idleTimeout = 30s;
  c.rejoinWindow = 30s;
  c.closeFlush = 5s;
  return c;
}

// Records what the callbacks see.
struct Owner {
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::pair<DPNID, std::uint32_t>> created;
  std::vector<DPNID> destroyed;
  std::vector<net::Frame> frames;
  std::vector<std::thread::id> frameThreads;
  std::set<std::string> refuse;  // names of players given no context

  void bind(TDirectPlayInterface& dp) {
    dp.playerCreatedCallback = [this](DPNID id, const std::string& name, std::uint32_t flags) {
      std::lock_guard l(m);
      created.push_back({id, flags});
      cv.notify_all();
      return !refuse.count(name);
    };
    dp.playerDestroyedCallback = [this](DPNID id) {
      std::lock_guard l(m);
      destroyed.push_back(id);
      cv.notify_all();
    };
    dp.frameReceivedCallback = [this](const net::Frame& f) {
      std::lock_guard l(m);
      frames.push_back(f);
      frameThreads.push_back(std::this_thread::get_id());
      cv.notify_all();
    };
  }
  template <class P>
  bool wait(P pred) {
    std::unique_lock l(m);
    return cv.wait_for(l, 60s, pred);
  }
};

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

net::Bytes bytesOf(const std::string& s) { return net::Bytes(s.begin(), s.end()); }

TEST(DirectPlay, TextsForIdsTypesAndErrors) {
  struct {
    std::uint32_t value;
    const char* text;
  } ids[] = {{0, "0"}, {1, "1"}, {2147483648u, "2147483648"}, {4294967295u, "4294967295"}};
  for (auto& c : ids) EXPECT_EQ(unsignedToText(c.value), c.text);
  EXPECT_EQ(messageTypeName(1035), "DP_USERMSG_CHAT");
  EXPECT_EQ(messageTypeName(1047), "DP_USERMSG_GRAPHIC");
  EXPECT_EQ(messageTypeName(1061), "DP_USERMSG_VERSIONNUMBER");
  EXPECT_EQ(messageTypeName(1062), "1062");
  EXPECT_EQ(messageTypeName(1034), "1034");
  EXPECT_EQ(directPlayErrorText(net::NetResult::SessionFull),
            "The request to connect to the host or server failed because the maximum number of players allotted for "
            "the session has been reached.");
  EXPECT_EQ(applicationIdFromText("{5BFDB060-06A4-11D0-9C4F-00A0C905425E}"), net::kDefaultApplicationId);
  EXPECT_FALSE(applicationIdFromText("5BFDB060"));
  EXPECT_FALSE(applicationIdFromText("{5BFDB060-06A4-11D0-9C4F-00A0C905425E0}"));
  EXPECT_FALSE(applicationIdFromText("{ZBFDB060-06A4-11D0-9C4F-00A0C905425E}"));
}

TEST(DirectPlay, AloneOnlyLoopbackDeliversAndNothingIsSent) {
  kzt_test::TempDir dir;
  Owner owner;  // outlives the interface that calls it
  TDirectPlayInterface dp(quickConfig(), dir.Path());
  owner.bind(dp);
  EXPECT_FALSE(dp.hostSession("H", "g", 0, ""));
  EXPECT_EQ(dp.getLastErrorText(), net::netErrorText(net::NetResult::Uninitialized));
  ASSERT_TRUE(dp.initialize(0));
  EXPECT_TRUE(dp.initialize(0));
  ASSERT_TRUE(dp.hostSession("Host", "g", 0, ""));
  EXPECT_NE(dp.port(), 0);
  EXPECT_TRUE(dp.isHost());

  auto before = dp.log().lines().size();
  EXPECT_TRUE(dp.sendMessageToAll(1035, bytesOf("nobody"), false));
  EXPECT_EQ(dp.log().lines().size(), before);
  EXPECT_TRUE(owner.frames.empty());

  ASSERT_TRUE(dp.sendMessage(987654, 1049, bytesOf("to nobody"), true));
  ASSERT_EQ(owner.frames.size(), 1u);
  EXPECT_EQ(owner.frames[0].target, 987654u);
  auto lines = dp.log().lines();
  EXPECT_EQ(lines.back(), "Unknown player in frame. From Id: " + unsignedToText(dp.ownId()) +
                              " To Id: 987654 Message: DP_USERMSG_STATUSMSG OriginalLen: 9 ActualLen: 9");
  owner.frames.clear();
  owner.frameThreads.clear();

  net::Bytes big(10001, 'x');
  EXPECT_TRUE(dp.sendMessageToAll(1037, big, true));
  ASSERT_EQ(owner.frames.size(), 1u);  // at once, on this thread
  EXPECT_EQ(owner.frameThreads[0], std::this_thread::get_id());
  EXPECT_EQ(owner.frames[0].payload, big);
  EXPECT_EQ(owner.frames[0].sender, dp.ownId());
}

TEST(DirectPlay, PlayerListLogAndContexts) {
  kzt_test::TempDir dir;
  Owner ho, jo;  // outlive the interfaces that call them
  TDirectPlayInterface host(quickConfig(), dir.Path());
  ho.bind(host);
  ASSERT_TRUE(host.initialize(0));
  ASSERT_TRUE(host.hostSession("Ho/st", "Friday game", 4, "hunter2"));

  auto joiner = std::make_unique<TDirectPlayInterface>(quickConfig(), dir.Path());
  jo.bind(*joiner);
  ASSERT_TRUE(joiner->initialize(0));
  EXPECT_FALSE(joiner->connectSession("Joe", "Friday game", host.port(), "127.0.0.1", "hunter3"));
  EXPECT_EQ(joiner->getLastErrorText(),
            "An invalid password was supplied when attempting to join a session that requires a password.");
  ASSERT_TRUE(joiner->connectSession(std::string(40, 'J'), "Friday game", host.port(), "127.0.0.1", "hunter2"));
  DPNID jid = joiner->ownId();
  EXPECT_FALSE(joiner->isHost());
  ASSERT_TRUE(ho.wait([&] { return ho.created.size() == 2; }));

  // Entry 0 first, then the players as reported, names cut to 32.
  auto list = joiner->players();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].dpnid, 0u);
  EXPECT_EQ(list[0].name, "Everyone");
  EXPECT_EQ(list[1].name, "Ho/st");
  EXPECT_EQ(list[1].flags, DPNPLAYER_HOST);
  EXPECT_EQ(list[2].name, std::string(32, 'J'));
  EXPECT_EQ(list[2].flags, DPNPLAYER_LOCAL);
  EXPECT_EQ(host.findPlayerEntry(jid)->name, std::string(32, 'J'));

  // Frames go both ways; the log line names both ends.
  ASSERT_TRUE(joiner->sendMessage(host.ownId(), 1043, bytesOf("orders"), false));
  ASSERT_TRUE(ho.wait([&] { return ho.frames.size() == 1; }));
  EXPECT_EQ(ho.frames[0].sender, jid);
  EXPECT_EQ(ho.frames[0].payload, bytesOf("orders"));
  net::Bytes state(50000, 's');
  ASSERT_TRUE(host.sendMessageToAll(1037, state, false));
  ASSERT_TRUE(jo.wait([&] { return jo.frames.size() == 1; }));
  EXPECT_EQ(jo.frames[0].payload, state);

  // The log file is named from the own name with path characters replaced,
  // sits in its folder, and never holds the password.
  std::string hostLog = dir.Path() + "/dplay_Ho_st.log";
  ASSERT_TRUE(FileExists(hostLog));
  std::string text = readFile(hostLog);
  EXPECT_NE(text.find("I am Name: Ho/st Id: " + unsignedToText(host.ownId())), std::string::npos);
  EXPECT_NE(text.find("Host is Name: Ho/st Id: "), std::string::npos);
  EXPECT_NE(text.find("From: " + std::string(32, 'J') + " To: Ho/st Message: DP_USERMSG_ENDTURN OriginalLen: 6 ActualLen: 6"),
            std::string::npos);
  EXPECT_NE(text.find("From: Ho/st To: Everyone Message: DP_USERMSG_STARTGAME OriginalLen: 50000 ActualLen: "),
            std::string::npos);
  for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
    EXPECT_EQ(readFile(entry.path()).find("hunter"), std::string::npos) << entry.path();

  // A departure leaves entry 0 and the host.
  joiner.reset();
  ASSERT_TRUE(ho.wait([&] { return ho.destroyed.size() == 1; }));
  EXPECT_EQ(ho.destroyed[0], jid);
  // The callback runs before the entry leaves the list, on the transport's thread.
  for (int i = 0; i < 6000 && host.findPlayerEntry(jid); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(host.findPlayerEntry(jid));
  EXPECT_EQ(host.players().size(), 2u);
  EXPECT_TRUE(host.findPlayerEntry(0));
}

TEST(DirectPlay, FramesFromAPlayerWithoutContextAreDropped) {
  kzt_test::TempDir dir;
  Owner ho, ao, bo;  // outlive the interfaces that call them
  TDirectPlayInterface host(quickConfig(), dir.Path());
  ho.bind(host);
  ASSERT_TRUE(host.initialize(0));
  ASSERT_TRUE(host.hostSession("Host", "g", 0, ""));
  TDirectPlayInterface a(quickConfig(), dir.Path()), b(quickConfig(), dir.Path());
  ao.bind(a);
  bo.bind(b);
  ASSERT_TRUE(a.initialize(0));
  ho.refuse.insert("B");
  ASSERT_TRUE(a.connectSession("A", "g", host.port(), "127.0.0.1", ""));
  ASSERT_TRUE(b.initialize(0));
  ASSERT_TRUE(b.connectSession("B", "g", host.port(), "127.0.0.1", ""));
  ASSERT_TRUE(b.sendMessage(host.ownId(), 1035, bytesOf("from b"), false));
  ASSERT_TRUE(a.sendMessage(host.ownId(), 1035, bytesOf("from a"), false));
  ASSERT_TRUE(ho.wait([&] { return ho.frames.size() == 1; }));
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(ho.frames.size(), 1u);
  EXPECT_EQ(ho.frames[0].payload, bytesOf("from a"));
}

TEST(DplayLog, AppendsEscapesAndRotatesOnce) {
  kzt_test::TempDir dir;
  TDplayLog log(dir.Path(), 200, 3);
  log.add("before the name");
  log.setOwnName("../../etc/x y");
  EXPECT_EQ(log.filePath(), dir.Path() + "/dplay_______etc_x_y.log");
  log.add("bell\x07 and newline\n");
  std::string text = readFile(log.filePath());
  EXPECT_EQ(text, "before the name\nbell\\x07 and newline\\x0A\n");
  for (int i = 0; i < 20; ++i) log.add("line " + std::to_string(i) + std::string(20, '.'));
  EXPECT_LE(readFile(log.filePath()).size(), 200u);
  EXPECT_TRUE(FileExists(log.filePath() + ".1"));
  EXPECT_NE(readFile(log.filePath()).find("line 19"), std::string::npos);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines().back().substr(0, 7), "line 19");
  // Lines from before the name was known went to the nameless file; the
  // named file and its one older generation are all there is besides.
  EXPECT_EQ(readFile(dir.Path() + "/dplay_.log"), "before the name\n");
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file();
  EXPECT_EQ(files, 3);
}

// A peer's megabyte line keeps a kilobyte in memory and in the file: a
// thousand of them hold about a megabyte, not a gigabyte.
TEST(DplayLog, CutsEachLineToItsBound) {
  kzt_test::TempDir dir;
  TDplayLog log(dir.Path(), 8u << 20, 1000);
  log.setOwnName("host");
  // Control characters take four bytes each once escaped: cut after that.
  for (const std::string& line : {std::string(1 << 20, 'x'), std::string(1 << 20, '\x01')}) log.add(line);
  const std::vector<std::string> lines = log.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(TDplayLog::kMostLineBytes, 'x') + " [cut]");
  EXPECT_EQ(lines[1].substr(0, 8), "\\x01\\x01");
  EXPECT_EQ(lines[1].size(), TDplayLog::kMostLineBytes + 6);
  EXPECT_EQ(readFile(log.filePath()).size(), 2 * (TDplayLog::kMostLineBytes + 7));
  log.add("short");
  EXPECT_EQ(log.lines().back(), "short");
}

}  // namespace
