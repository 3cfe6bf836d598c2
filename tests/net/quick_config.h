// Session settings for the network tests: time-outs that only a hang
// reaches, however loaded the machine (no test here waits for one to run
// out; the transport's own tests check them on a fake clock), and a close
// that waits for the last frames to go. The test peer program uses them too.
#pragma once

#include <chrono>

#include "platform/dplay/peer_session.h"

namespace net_test {

inline net::TransportConfig quickConfig() {
  using namespace std::chrono_literals;
  net::TransportConfig c;
  c.connectTimeout = 30s;
  c.joinTimeout = 30s;
  c.pingInterval = 200ms;
  c.idleTimeout = 30s;
  c.rejoinWindow = 30s;
  c.closeFlush = 5s;
  return c;
}

}  // namespace net_test
