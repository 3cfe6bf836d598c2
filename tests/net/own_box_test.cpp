// A box this machine opens outside any frame's handler (a wait's own error)
// holds the frames back as a box a frame opened does; once it closes, the
// window hears at once that frames wait, though no further frame comes to
// tell it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/form.h"
#include "protocol_fixture.h"

namespace net_test {
namespace {

TEST_F(ProtocolTest, FramesThatCameUnderAWaitsOwnBoxAreTakenOnceItCloses) {
  enter(TSessionPhase::GameStart);
  TForm window(nullptr);
  int posts = 0;
  // As the main screen does: each notification runs the pump.
  window.OnMessage = [&](TObject*, unsigned msg, intptr_t, intptr_t) {
    if (msg != WM_NETWORK_NOTIFY) return;
    ++posts;
    alice->processMessages();
  };
  alice->setNotifyWindow(&window);
  std::vector<std::string> seen;
  alice->statusMessageCallback = [&](const std::string& t) { seen.push_back(t); };
  alice->whileBoxOpen([&] {
    host->sendStatusMessage("sent while the box is up", 0);
    // The box's own loop runs the network's notifications: the frame waits.
    Application->ProcessMessages();
    EXPECT_GE(posts, 1);
    EXPECT_TRUE(seen.empty());
  });
  EXPECT_EQ(alice->inboxSize(), 1u);
  posts = 0;
  Application->ProcessMessages();
  EXPECT_GE(posts, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"sent while the box is up"}));
  EXPECT_EQ(alice->inboxSize(), 0u);
  alice->setNotifyWindow(nullptr);
}

}  // namespace
}  // namespace net_test
