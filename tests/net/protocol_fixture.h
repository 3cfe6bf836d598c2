// A host and two clients in one memory session, every record created and
// every lobby's version written, as the lobby leaves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "memory_transport.h"
#include "platform/rtl/strings.h"

namespace net_test {

class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = hub.machine("host");
    alice = hub.machine("alice");
    bob = hub.machine("bob");
    ASSERT_TRUE(host->transport().hostSession("Hana", "Friday game", 4, ""));
    ASSERT_TRUE(alice->transport().connectSession("Alice", "Friday game", 2302, "127.0.0.1", ""));
    ASSERT_TRUE(bob->transport().connectSession("Bob", "Friday game", 2302, "127.0.0.1", ""));
    pump();
    hub.sent.clear();
  }
  void pump() { pumpAll({host.get(), alice.get(), bob.get()}); }
  // Every machine on to that part of the game, as its screens move it.
  void enter(TSessionPhase phase) {
    for (auto* mp : {host.get(), alice.get(), bob.get()}) mp->enterPhase(phase);
  }
  DPNID idOf(TMultiPlayer& mp) { return mp.getLocalPlayerId(); }
  MemoryTransport& tr(TMultiPlayer& mp) { return hub.transportOf(mp); }
  static TStringList lines(std::initializer_list<std::string> l) { return TStringList(l); }
  static std::vector<std::string> linesOf(const TStrings& s) {
    std::vector<std::string> out;
    for (int i = 0; i < s.Count(); ++i) out.push_back(s[i]);
    return out;
  }

  MemoryHub hub;
  std::unique_ptr<TMultiPlayer> host, alice, bob;
};

}  // namespace net_test
