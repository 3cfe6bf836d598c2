// The main screen's network half as the game installs it: it owns the
// session object and the game half (TNetworkGame), and gives the game half
// the main screen itself: its game, folders, pictures, status box and boxes.
//
// start() shows the join screen and the lobby, then runs the start of the
// game. The session posts its window message to the main screen from its
// own thread; the main screen hands it to onNotify() on its own, which
// pumps the session and moves a running exchange on, so an exchange also
// advances while some other wait holds the thread.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/main/main_screen_network.h"
#include "screens/turn/network_game_host.h"

class TMultiPlayer;
class TNetworkGame;
class TOfferLink;
class TScenarioData;

class TMainNetwork final : public TMainScreenNetwork, public TNetworkGameHost {
 public:
  static constexpr const char* kBetaNotice =
      "Multiplayer is included for the purpose of public Beta testing. If you encounter a problem with "
      "Multiplayer, please let us know. We reserve the right to remove Multiplayer at a later date.";
  // Below "scenarios": where a client keeps what the host sends.
  static constexpr const char* kOnlineFolder = "online";

  // A session object of its own unless one is given (tests give one with
  // quicker time-outs).
  explicit TMainNetwork(TmainForm& form, std::unique_ptr<TMultiPlayer> multiPlayer = nullptr);
  ~TMainNetwork() override;
  TMainNetwork(const TMainNetwork&) = delete;
  TMainNetwork& operator=(const TMainNetwork&) = delete;

  // --- what the main screen calls ---
  bool start() override;
  bool client() const override;
  void networkTurn() override;
  bool quitting() const override;
  void quit() override;
  bool exchangeRunning() const override;
  void sendViceLeaderChoice(const std::string& viceLeaderId) override;
  void onNotify() override;
  void openChat() override;
  TOfferLink* offerLink() override;

  // --- start() in steps, for a caller that must not block ---
  // The beta notice, the join screen and the lobby; true when the lobby
  // closed to start the game.
  bool openSession();
  // Begins the start of the game; the session's messages carry it on.
  void beginGame();
  // Once the start exchange is through: the game shown, or let go when it
  // did not start. True while the game runs.
  bool finishStart();
  bool startPending() const { return startPending_; }

  TMultiPlayer& multiPlayer() { return *mp_; }
  // None before the lobby closed.
  TNetworkGame* networkGame() { return net_.get(); }

  // --- TNetworkGameHost over the main screen ---
  TForm* networkWindow() override;
  TGameXml* game() override;
  void setGame(std::unique_ptr<TGameXml> game) override;
  TScenarioData* scenarioData() override;
  std::string& scenarioFolder() override;
  std::string& scenarioGraphicsFolder() override;
  void loadScenarioPictures() override;
  TImageList& issueImages() override;
  TImageList& regionImages() override;
  TBitmap& mapBitmap() override;
  void loadCapitolImage() override;
  void setCapitolImage(const TBitmap& picture) override;
  void showNetworkPlayer(TPlayer* player, int pollMode) override;
  void showStatusBox(const std::string& text) override;
  void closeStatusBox() override;
  void showMessage(const std::string& text) override;
  bool askYesNo(const std::string& text) override;
  void closeMainScreen() override;

 private:
  TmainForm& form_;
  std::unique_ptr<TMultiPlayer> mp_;
  std::unique_ptr<TNetworkGame> net_;
  std::unique_ptr<TOfferLink> offerLink_;
  // The created game's scenario until the game built from it takes it.
  std::unique_ptr<TScenarioData> scenario_;
  bool startPending_ = false;
  bool started_ = false;
  bool polling_ = false;
};

// Installs the network half into the main screen.
TMainScreenNetworkFactory mainNetworkFactory();
