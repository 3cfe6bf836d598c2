// Whole machines on 127.0.0.1: the real session transport, the fake
// game-list service, creating, finding and joining a game, and messages
// large enough to travel deflated.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "fake_game_list_server.h"
#include "net/multi_player.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"
#include "slot_recorder.h"
#include "quick_config.h"
#include "support/test_support.h"

namespace net_test {
namespace {

using namespace std::chrono_literals;

std::unique_ptr<TMultiPlayer> machine(const std::string& server) {
  auto mp = std::make_unique<TMultiPlayer>(std::make_unique<TDirectPlayTransport>(quickConfig(), ""));
  mp->initialize();
  mp->gameListSettings.server = server;
  return mp;
}

// Pumps the machines until the condition holds; false after the time-out.
bool until(const std::vector<TMultiPlayer*>& machines, const std::function<bool()>& done,
           std::chrono::milliseconds timeout = 120s) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    for (auto* mp : machines) mp->processMessages();
    if (done()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return false;
}

TEST(LoopbackGame, CreateFindJoinPlayAndLeave) {
  FakeGameListServer service;
  auto host = machine(service.server());
  auto client = machine(service.server());
  SlotRecorder h, c;
  h.attach(*host);
  c.attach(*client);

  ASSERT_TRUE(host->createGame("Hana", "Loop game", false, 60, 4, "pw")) << host->lastErrorText;
  ASSERT_NE(host->port, 0);
  ASSERT_EQ(service.games().size(), 1u);
  EXPECT_EQ(service.games()[0].port, host->port);

  int lists = 0;
  client->setGameListCallback([&] { ++lists; });
  ASSERT_EQ(lists, 1);
  ASSERT_TRUE(client->joinGame("Cleo", "Loop game", "pw", 0)) << client->lastErrorText;
  client->setGameListCallback(nullptr);
  std::vector<TMultiPlayer*> both = {host.get(), client.get()};
  ASSERT_TRUE(until(both, [&] { return host->getPlayerCount() == 2 && client->getPlayerCount() == 2; }));
  const DPNID H = host->getLocalPlayerId(), C = client->getLocalPlayerId();
  EXPECT_TRUE(client->findPlayer(H)->host);
  EXPECT_EQ(client->getSessionName(), "Loop game");

  // Lobby: versions and the request for records.
  for (auto* mp : both) {
    mp->findPlayer(mp->getLocalPlayerId())->version = "1.7.3";
    mp->sendPlayerInfo(mp->getLocalPlayerId());
  }
  c.calls.clear();
  client->requestPlayersInfo();
  // The host's answer is the client's own record coming back: until it
  // has come, the request may still be on its way and would meet the
  // game's start below, which takes no requests.
  const auto answered = [&] {
    return std::any_of(c.calls.begin(), c.calls.end(),
                       [&](const std::string& call) { return call.rfind("info " + unsignedToText(C) + " ", 0) == 0; });
  };
  ASSERT_TRUE(until(both, [&] {
    return host->findPlayer(C)->version == "1.7.3" && client->findPlayer(H)->version == "1.7.3" && answered();
  }));

  h.calls.clear();
  c.calls.clear();
  client->sendChat("hi there");
  // A map of 100 x 100 pixels and a game text of 12,000 bytes go deflated.
  TBitmap map(100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) map.Canvas->Pixels[x][y] = (x + y) % 7;
  map.Canvas->Pixels[99][99] = 0x00ABCDEF;
  TStringList state;
  for (int i = 0; i < 1200; ++i) state.Add("state line " + std::to_string(i));
  ASSERT_GE(state.Text().size(), 12000u);
  for (auto* mp : both) mp->enterPhase(TSessionPhase::GameStart);
  host->sendStartGame(state);
  host->sendGraphic(3, map);
  std::vector<std::string> gameLines;
  client->startGameCallback = [&](const TStrings& l) { gameLines = kzt_test::LinesOf(l); };
  const std::string chat = "chat " + unsignedToText(C) + " hi there";
  const std::string graphic = "graphic 3 100x100 " + std::to_string(0x00ABCDEF) + " transparent";
  auto saw = [](const SlotRecorder& r, const std::string& call) {
    return std::find(r.calls.begin(), r.calls.end(), call) != r.calls.end();
  };
  ASSERT_TRUE(until(both, [&] { return saw(h, chat) && saw(c, chat) && saw(c, graphic) && !gameLines.empty(); }));
  EXPECT_EQ(gameLines.size(), 1200u);
  EXPECT_EQ(gameLines[1199], state[1199]);

  // A forged record from the client about the host changes nothing.
  DP_PLAYERINFO_TYPE forged = *host->findPlayer(H);
  forged.status = kStatusTurnDone;
  client->transport().sendMessage(0, DP_USERMSG_PLAYERINFOCHANGED, forged.encode(), false);
  client->setPlayerStatus(C, kStatusTurnDone);
  ASSERT_TRUE(until(both, [&] { return host->findPlayer(C)->status == kStatusTurnDone; }));
  EXPECT_EQ(host->findPlayer(H)->status, kStatusCreated);
  EXPECT_EQ(host->droppedFrames(), 1u);

  // The client leaves.
  client.reset();
  ASSERT_TRUE(until({host.get()}, [&] { return host->getPlayerCount() == 1; }));
  EXPECT_EQ(h.calls.back(), "deleted Cleo");
}

}  // namespace
}  // namespace net_test
