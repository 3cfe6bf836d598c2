/*
 * Tests that TMultiPlayerOfferLink, built over the host's TMultiPlayer, reports each player's
 * record and carries an offer to its receiver and the answer back to the link's handlers. The
 * fixture moves every machine into the Turns phase and makes Alice store the lines of any offer
 * she receives and accept it. Each test drives the host side through the link, then runs Alice's
 * messages and the link's pump in turn until the answer comes.
 */
#include "net/multi_player_offer_link.h"

#include <gtest/gtest.h>

#include "protocol_fixture.h"

namespace {

using net_test::ProtocolTest;

class OfferLink : public ProtocolTest {
 protected:
  // Alice's side, answering whatever reaches her.
  void SetUp() override {
    ProtocolTest::SetUp();
    enter(TSessionPhase::Turns);
    alice->makeOfferCallback = [this](const TStrings& offer) {
      received = linesOf(offer);
      // Alice's accept goes back to the host, so the host-side accept handler receives Alice's own
      // id.
      alice->sendAcceptOffer(idOf(*host));
    };
  }
  std::vector<std::string> received;
};

TEST_F(OfferLink, AnOfferGoesOutAndItsAnswerComesBackFromItsReceiver) {
  TMultiPlayerOfferLink link(*host);
  const DPNID a = idOf(*alice);
  host->findPlayer(a)->candidateName = "Edda Gillan";
  host->setPlayerStatus(a, 2);
  // Let the session carry the status change before the link reads the record.
  pump();
  const std::optional<TOfferPeer> peer = link.findPlayer(a);
  ASSERT_TRUE(peer);
  EXPECT_EQ(peer->status, 2);
  EXPECT_EQ(peer->playerName, "Alice");
  EXPECT_EQ(peer->candidateName, "Edda Gillan");
  // 4242 is no player's id here, so the lookup gives an empty optional.
  EXPECT_FALSE(link.findPlayer(4242));

  std::vector<std::string> answers;
  link.setAnswerHandlers([&](std::uint32_t id) { answers.push_back("accept " + std::to_string(id)); },
                         [&](std::uint32_t id) { answers.push_back("reject " + std::to_string(id)); });
  // An offer's first lines name its two candidates, which carry their players' ids.
  const std::string from = std::to_string(idOf(*host)), to = std::to_string(a);
  link.sendMakeOffer(a, lines({from, to, "1"}));
  // At most five rounds: Alice takes the offer in and answers it, then the link's pump hands the
  // answer to the handlers. The loop stops as soon as one answer is recorded.
  for (int i = 0; i < 5 && answers.empty(); ++i) {
    alice->processMessages();
    link.pump();
  }
  EXPECT_EQ(received, (std::vector<std::string>{from, to, "1"}));
  EXPECT_EQ(answers, std::vector<std::string>{"accept " + std::to_string(a)});
  // Passing nulls clears the host's accept and reject callbacks as well, which the next line
  // checks.
  link.setAnswerHandlers(nullptr, nullptr);
  EXPECT_FALSE(host->acceptOfferCallback || host->rejectOfferCallback);
}

TEST_F(OfferLink, APlayerWhoLeavesHasNoRecordAfterThePump) {
  // The wait for an answer ends on this, with no departure handler of its own.
  TMultiPlayerOfferLink link(*host);
  const DPNID a = idOf(*alice);
  ASSERT_TRUE(link.findPlayer(a));
  // Alice leaves the memory session; the link drops her record only when it is pumped.
  hub.leave(a);
  link.pump();
  EXPECT_FALSE(link.findPlayer(a));
}

}  // namespace
