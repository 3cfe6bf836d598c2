// The game-list client against a fake service: listing, creating, joining
// and delisting, and every reply the service might get wrong.
#include <gtest/gtest.h>

#include "fake_game_list_server.h"
#include "memory_transport.h"
#include "shared/xml/xml_dom.h"

namespace net_test {
namespace {

class GameListClient : public ::testing::Test {
 protected:
  void SetUp() override {
    mp = hub.machine("me");
    // The machine's game list goes to the fake service before any fetch, so every query the tests
    // inspect lands in `service.queries()`.
    mp->gameListSettings.server = service.server();
    // Far above any local reply however loaded the machine; the one test of
    // the limit sets its own.
    TInternetSettings s;
    s.totalTimeoutMs = 60000;
    mp->internet().setSettings(s);
  }
  // Registers a consumer that counts its calls and returns the names listed.
  void listen() {
    // Registering a consumer fetches at once: right after the first `listen()`, `fetched` is 1.
    mp->setGameListCallback([this] { ++fetched; });
  }
  std::vector<std::string> listedNames() {
    std::vector<std::string> out;
    // Empty when no list has arrived or it has no root, as after an error document.
    if (!mp->gameList() || !mp->gameList()->root) return out;
    const TXmlNode& root = *mp->gameList()->root;
    // Names come in the root's child order, which the tests compare against the order in which
    // games were added to the service.
    for (int i = 0; i < root.getChildCount(); ++i) out.push_back(root.getChild(i)->getChildByName("name")->getText());
    return out;
  }
  // The transport the hub made for this machine; tests read its log and the host and port it
  // connected to.
  MemoryTransport& tr() { return hub.transportOf(*mp); }

  FakeGameListServer service;
  MemoryHub hub;
  // Members are destroyed in reverse order, so `mp` goes before `hub` and `service`.
  std::unique_ptr<TMultiPlayer> mp;
  int fetched = 0;
};

TEST_F(GameListClient, ListsNoneOneOrThreeGames) {
  listen();
  // The fetch made by `listen()` itself, with the service still empty.
  EXPECT_EQ(fetched, 1);
  EXPECT_TRUE(listedNames().empty());
  service.add({"Friday game", "Alice"});
  // Passing the machine's own timer id is what makes it fetch; a foreign id sends nothing, as the
  // next test shows.
  mp->fetchGameList(mp->gameListTimerId());
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Friday game"}));
  service.add({"Second", "Bob"});
  service.add({"Third & last", "Cy"});
  mp->fetchGameList(mp->gameListTimerId());
  // "Third & last" checks that an ampersand survives the XML round trip.
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"Friday game", "Second", "Third & last"}));
  EXPECT_EQ(fetched, 3);
  EXPECT_EQ(service.queries().back().at("methodname"), "gamelist");
}

TEST_F(GameListClient, OneTimerWhateverTheConsumers) {
  listen();
  const int id = mp->gameListTimerId();
  EXPECT_GE(id, 0);
  // Two registrations have now caused two queries, with `fetched` at 2.
  listen();  // a second registration fetches once more, with the same timer
  EXPECT_EQ(mp->gameListTimerId(), id);
  EXPECT_EQ(fetched, 2);
  // An id that isn't the game-list timer's is ignored, so the query count stays at 2.
  mp->fetchGameList(id + 100);  // a foreign timer
  EXPECT_EQ(service.queries().size(), 2u);
  // Clearing the consumer drops the timer (id -1), and the old id no longer fetches.
  mp->setGameListCallback(nullptr);
  EXPECT_EQ(mp->gameListTimerId(), -1);
  mp->fetchGameList(id);
  EXPECT_EQ(service.queries().size(), 2u);
}

TEST_F(GameListClient, RepliesItCannotReadKeepTheListWithAMessage) {
  service.add({"Friday game", "Alice"});
  listen();
  ASSERT_EQ(listedNames().size(), 1u);
  struct Case {
    const char* what;
    kzt_test::HttpReply reply;
  };
  // Each case must leave `fetched` at 1, keep the old list and set a "could not be read" message.
  const Case cases[] = {
      {"an empty body", {200, "", {}}},
      {"malformed XML", {200, "<games><game>", {}}},
      {"a server error", {500, "<games/>", {}}},
      // Never answered: only the reply limit ends the request.
      {"no reply within the limit", {200, "<games/>", true}},
      {"a document type", {200, "<!DOCTYPE g [<!ENTITY e \"x\">]><games>&e;</games>", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service.answer("gamelist", c.reply);
    TInternetSettings limit = mp->internet().settings();
    // Only the held reply shortens the limit, to 300 ms, so that case ends quickly instead of
    // after the fixture's 60 s.
    if (c.reply.hold) limit.totalTimeoutMs = 300;
    const TInternetSettings saved = mp->internet().settings();
    mp->internet().setSettings(limit);
    mp->fetchGameList(mp->gameListTimerId());
    // Restoring the saved settings keeps the later cases at the fixture's limit.
    mp->internet().setSettings(saved);
    if (c.reply.hold) {
      EXPECT_EQ(tr().log.back(), "Game list request failed: Timeout was reached");
    }
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Friday game"}));
    EXPECT_NE(mp->gameListMessage().find("could not be read"), std::string::npos);
  }
  // `std::nullopt` returns the service to its normal answer; the next fetch reaches the consumer
  // and clears the message.
  service.answer("gamelist", std::nullopt);
  mp->fetchGameList(mp->gameListTimerId());
  EXPECT_EQ(fetched, 2);
  EXPECT_EQ(mp->gameListMessage(), "");
}

// Unlike an unreadable reply, an error document reaches the consumer: the list empties and its
// text becomes the message.
TEST_F(GameListClient, AnErrorDocumentListsNoGames) {
  service.add({"Friday game", "Alice"});
  listen();
  service.answer("gamelist", kzt_test::HttpReply{200, "<error>Database is down</error>", {}});
  mp->fetchGameList(mp->gameListTimerId());
  EXPECT_EQ(fetched, 2);
  EXPECT_TRUE(listedNames().empty());
  EXPECT_EQ(mp->gameListMessage(), "Database is down");
}

TEST_F(GameListClient, CreatingListsTheGameWithItsValuesEscaped) {
  // A password makes the game private ("isprivate" 1), and 90 seconds makes it timed ("timept"
  // 90).
  ASSERT_TRUE(mp->createGame("Zoë", "x&isprivate=0", false, 90, 4, "secret"));
  EXPECT_TRUE(mp->isHost);
  EXPECT_TRUE(mp->timedGame);
  EXPECT_EQ(mp->secondsPerTurn, 90);
  EXPECT_EQ(mp->gameName, "x&isprivate=0");
  const Query q = service.queries().back();
  // The whole name "x&isprivate=0" arrives as one value and adds no second "isprivate", so the
  // query values are escaped.
  EXPECT_EQ(q, (Query{{"methodname", "creategame"},
                      {"gamename", "x&isprivate=0"},
                      {"username", "Zoë"},
                      {"port", "2302"},
                      {"maxplayers", "4"},
                      {"isprivate", "1"},
                      {"timept", "90"}}));
  // No password, no time limit, local network: the machine name comes first.
  hub.transportOf(*mp).closeSession();
  auto other = hub.machine("other");
  other->gameListSettings.server = service.server();
  ASSERT_TRUE(other->createGame("Bob", "LAN", true, 0, 2, ""));
  EXPECT_FALSE(other->timedGame);
  const std::string target = service.targets().back();
  // "machinename" is the first parameter after "methodname".
  EXPECT_EQ(target.find("?methodname=creategame&machinename="), target.find('?'));
  EXPECT_EQ(target.find("timept"), std::string::npos);
  EXPECT_EQ(service.queries().back().at("isprivate"), "0");
  EXPECT_EQ(service.queries().back().at("machinename"), computerName());
}

TEST_F(GameListClient, AFailedListingLeavesTheSession) {
  // An error document sets `lastErrorText` to its own text; an unreadable reply or a 503 gives the
  // generic sentence.
  service.answer("creategame", kzt_test::HttpReply{200, "<error>Name taken</error>", {}});
  EXPECT_FALSE(mp->createGame("Ann", "Taken", false, 0, 4, ""));
  EXPECT_EQ(mp->lastErrorText, "Name taken");
  EXPECT_FALSE(mp->isHost);
  // A `hub.host()` of 0 means no session is being hosted.
  EXPECT_EQ(hub.host(), 0u);
  for (const kzt_test::HttpReply& r : {kzt_test::HttpReply{200, "", {}}, kzt_test::HttpReply{200, "<ok", {}},
                                       kzt_test::HttpReply{503, "<ok/>", {}}}) {
    service.answer("creategame", r);
    EXPECT_FALSE(mp->createGame("Ann", "Taken", false, 0, 4, ""));
    EXPECT_EQ(mp->lastErrorText, "Unable to connect to game server.");
    EXPECT_EQ(hub.host(), 0u);
  }
  // A retry hosts afresh.
  service.answer("creategame", std::nullopt);
  EXPECT_TRUE(mp->createGame("Ann", "Taken", false, 0, 4, ""));
  EXPECT_EQ(hub.host(), mp->getLocalPlayerId());
  // A refusal of the session itself gives the transport's sentence.
  auto second = hub.machine("second");
  second->gameListSettings.server = service.server();
  EXPECT_FALSE(second->createGame("Ben", "Other", false, 0, 4, ""));
  EXPECT_EQ(second->lastErrorText, "A session is hosted already.");
}

TEST_F(GameListClient, JoiningTheChosenEntryOfDuplicateNames) {
  auto hostMachine = hub.machine("host");
  // A live session on the hub lets the join connect; the service entries only give it an address.
  ASSERT_TRUE(hostMachine->transport().hostSession("Hana", "Friday game", 4, ""));
  service.add({"Friday game", "Alice", "192.0.2.1", 4, 2400});
  service.add({"Friday game", "Hana", "192.0.2.2", 4, 2500});
  service.add({"Broken", "Eve", "a b", 4, 2600});
  listen();
  EXPECT_TRUE(mp->joinGame("Me", "Friday game", "", 1));
  EXPECT_EQ(tr().connectedHost, "192.0.2.2");
  EXPECT_EQ(tr().connectedPort, 2500);
  EXPECT_FALSE(mp->isHost);
  EXPECT_EQ(mp->gameName, "Friday game");
  // Without an entry, the first of that name.
  EXPECT_TRUE(mp->joinGame("Me", "Friday game", ""));
  EXPECT_EQ(tr().connectedHost, "192.0.2.1");

  // There are only two "Friday game" entries, so index 2 doesn't exist.
  EXPECT_FALSE(mp->joinGame("Me", "Friday game", "", 2));
  EXPECT_EQ(mp->lastErrorText, "Game does not exist.");
  EXPECT_FALSE(mp->joinGame("Me", "Nobody's", ""));
  EXPECT_EQ(mp->lastErrorText, "Game does not exist.");
  // The listed address "a b" is refused before any connection is tried.
  EXPECT_FALSE(mp->joinGame("Me", "Broken", ""));
  EXPECT_EQ(mp->lastErrorText, "The listed address of this game is not valid.");
}

TEST_F(GameListClient, StartingDelistsTheGame) {
  ASSERT_TRUE(mp->createGame("Ann", "Friday game", false, 0, 4, ""));
  ASSERT_EQ(service.games().size(), 1u);
  // Preparing the start sends "startgame" with the game's name, and the service removes the
  // listing.
  mp->sendPrepareStart();
  EXPECT_TRUE(service.games().empty());
  EXPECT_EQ(service.queries().back(), (Query{{"methodname", "startgame"}, {"gamename", "Friday game"}}));
}

}  // namespace
}  // namespace net_test
