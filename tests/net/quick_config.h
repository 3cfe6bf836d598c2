// Session time-outs short enough for tests, long enough for a loaded
// machine. The test peer program uses them too.
#pragma once

#include <chrono>

#include "platform/dplay/peer_session.h"

namespace net_test {

inline net::TransportConfig quickConfig() {
  using namespace std::chrono_literals;
  net::TransportConfig c;
  c.connectTimeout = 3000ms;
  c.joinTimeout = 5000ms;
  c.pingInterval = 200ms;
  c.idleTimeout = 5000ms;
  c.rejoinWindow = 3000ms;
  c.closeFlush = 300ms;
  return c;
}

}  // namespace net_test
