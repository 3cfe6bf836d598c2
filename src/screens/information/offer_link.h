// What the players screen needs of a network game to send offers to people
// on other machines and hear their answers. The network layer implements
// it over its session object; the screen never sees the session itself.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class TStrings;

struct TOfferPeer {
  // 2 while the player is still playing the current turn.
  int status = 0;
  std::string playerName;
  std::string candidateName;
};

class TOfferLink {
 public:
  using TAnswerHandler = std::function<void(std::uint32_t sender)>;

  virtual ~TOfferLink() = default;
  // The record of a network player; none when no player has that id (he
  // never joined, or he has left).
  virtual std::optional<TOfferPeer> findPlayer(std::uint32_t id) = 0;
  virtual void sendMakeOffer(std::uint32_t id, const TStrings& lines) = 0;
  // The handlers of the accept and reject answers; empty ones clear them.
  // The sender is the id the session stamped on the answer.
  virtual void setAnswerHandlers(TAnswerHandler accept, TAnswerHandler reject) = 0;
  // One pass over the application's and the network's waiting messages.
  virtual void pump() = 0;
};
