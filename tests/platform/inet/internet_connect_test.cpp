// Reading the game list over HTTP: bodies come back whole, and every way a
// request can go wrong ends as a failure within its bounds.
#include "platform/inet/internet_connect.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

namespace {

using namespace std::chrono_literals;
using kzt_test::FakeHttpServer;
using kzt_test::HttpReply;

TEST(InternetConnect, ReturnsTheBodyWithOurAgentAndTheQueryAsSent) {
  // The explicit length of 16 keeps the embedded NUL, where the C-string constructor would stop
  // before it.
  std::string withNul = std::string("<games>\0</games>", 16);
  FakeHttpServer server([&](const std::string&) { return HttpReply{200, withNul}; });
  TSInternetConnect inet;
  inet.open(5000);
  // escape turns "a b&c" into "a%20b%26c", so the & stays inside the game name instead of starting
  // another query parameter.
  std::string query = "/online_test/gameconnect.php5?methodname=creategame&gamename=" + TSInternetConnect::escape("a b&c");
  auto body = inet.get(server.url() + query);
  ASSERT_TRUE(body);
  EXPECT_EQ(*body, withNul);  // a NUL byte cuts nothing
  ASSERT_EQ(server.targets().size(), 1u);
  // The server saw the target exactly as it was built, with no further encoding.
  EXPECT_EQ(server.targets()[0], "/online_test/gameconnect.php5?methodname=creategame&gamename=a%20b%26c");
  EXPECT_EQ(server.agents()[0], inet.settings().agent);
}

TEST(InternetConnect, FailuresAreBoundedAndSayWhy) {
  TSInternetConnect inet;
  TInternetSettings s;
  // 1u << 20 is 1048576, the cap named in the error text; the 2 MB case (2u << 20 = 2097152 bytes)
  // exceeds it.
  s.maxBodyBytes = 1u << 20;
  struct Case {
    const char* name;
    HttpReply reply;
    long totalTimeoutMs;
    const char* error;
  } cases[] = {
      {"error status", {500, "oops"}, 60000, "HTTP status 500"},
      {"2 MB body", {200, std::string(2u << 20, 'x')}, 60000, "reply larger than 1048576 bytes"},
      // The server never answers: only the total time-out ends the request.
      {"no answer within the total time-out", {200, "<games/>", true}, 300, "Timeout was reached"},
  };
  // One connection object is reused, given new settings for each case, and each case gets a fresh
  // server.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    s.totalTimeoutMs = c.totalTimeoutMs;
    inet.setSettings(s);
    FakeHttpServer server([&](const std::string&) { return c.reply; });
    std::string error;
    EXPECT_FALSE(inet.get(server.url() + "/x", &error));
    EXPECT_EQ(error, c.error);
  }
  std::uint16_t closedPort;
  { closedPort = FakeHttpServer([](const std::string&) { return HttpReply{}; }).port(); }
  std::string error;
  EXPECT_FALSE(inet.get("http://127.0.0.1:" + std::to_string(closedPort) + "/x", &error));
  EXPECT_FALSE(error.empty());
  // A file URL fails like any other bad request.
  EXPECT_FALSE(inet.get("file:///etc/passwd", &error));  // only http and https
}

TEST(InternetConnect, EscapesEverythingButUnreservedCharacters) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Friday-game_1.0~", "Friday-game_1.0~"},
      {"a b&c", "a%20b%26c"},
      {"x&isprivate=0", "x%26isprivate%3D0"},
      {"#/?%+", "%23%2F%3F%25%2B"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"", ""},
  };
  // Letters, digits and - _ . ~ pass through unchanged. Every other byte becomes %XX in upper-case
  // hex, so a UTF-8 é becomes %C3%A9, one escape per byte.
  for (auto& c : cases) EXPECT_EQ(TSInternetConnect::escape(c.in), c.out) << c.in;
}

}  // namespace
