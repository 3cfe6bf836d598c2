// The main screen's network half as the main screen sees it. The network
// library builds it (the screens cannot depend on the network); the program
// installs the factory, so a build without it plays hot seat only. The main
// screen holds one from the start screen's network choice until the game at
// this machine ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TComponent;
class TOfferLink;
class TmainForm;

class TMainScreenNetwork {
 public:
  virtual ~TMainScreenNetwork() = default;

  // The join or create screens, the lobby and the start of the game; true
  // when a game runs at this machine (the main screen then holds it).
  virtual bool start() = 0;
  // A client's machine (not the host's).
  virtual bool client() const = 0;
  // The end of a turn over the network, in place of the engine's.
  virtual void networkTurn() = 0;
  // The game at this machine is over (the host ended it, or the player left).
  virtual bool quitting() const = 0;
  // The player confirmed leaving: every wait ends, and with it the game at
  // this machine.
  virtual void quit() = 0;
  // An exchange with the other machines runs: the main screen takes no key
  // or timer tick meanwhile, and a close ends the wait.
  virtual bool exchangeRunning() const = 0;
  virtual void sendViceLeaderChoice(const std::string& viceLeaderId) = 0;
  // The network's window message arrived.
  virtual void onNotify() = 0;
  // The Enter key: the chat window.
  virtual void openChat() = 0;
  // The chat window while it exists: it does not hold up the turn timer.
  virtual const TComponent* chatWindow() const { return nullptr; }
  // The players screen's side of offers to people at other machines.
  virtual TOfferLink* offerLink() { return nullptr; }
};

using TMainScreenNetworkFactory = std::function<std::unique_ptr<TMainScreenNetwork>(TmainForm&)>;
