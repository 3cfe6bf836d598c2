// What the main screen's network half (TNetworkGame) needs of the main
// screen: the game it shows, the scenario's folders and pictures, the
// status box and the player's boxes. The main screen implements it; tests
// and the headless peer use small stand-ins.
#pragma once

#include <memory>
#include <string>

class TBitmap;
class TForm;
class TGameXml;
class TImageList;
class TPlayer;
class TScenarioData;

class TNetworkGameHost {
 public:
  virtual ~TNetworkGameHost() = default;

  // The window that receives the network's notify message and owns the
  // chat and connection windows.
  virtual TForm* networkWindow() = 0;
  virtual TGameXml* game() = 0;
  // Frees the game held (and what links to it) and shows this one.
  virtual void setGame(std::unique_ptr<TGameXml> game) = 0;
  // The host's scenario documents the game is built from; none on a client.
  virtual TScenarioData* scenarioData() = 0;
  // The scenario's folder name below "scenarios", and its picture folder.
  virtual std::string& scenarioFolder() = 0;
  virtual std::string& scenarioGraphicsFolder() = 0;
  // The host's issue, region and map pictures read from the scenario (the
  // game exists).
  virtual void loadScenarioPictures() = 0;
  virtual TImageList& issueImages() = 0;
  virtual TImageList& regionImages() = 0;
  // The clean map picture.
  virtual TBitmap& mapBitmap() = 0;
  // The lower-left picture, from the picture folder or as received.
  virtual void loadCapitolImage() = 0;
  virtual void setCapitolImage(const TBitmap& picture) = 0;
  // The player at this machine is shown: selected party, poll mode (1 for
  // the primaries), map mode 0.
  virtual void showNetworkPlayer(TPlayer* player, int pollMode) = 0;
  virtual void showStatusBox(const std::string& text) = 0;
  virtual void closeStatusBox() = 0;
  // The game's own boxes (OK, and Yes/No).
  virtual void showMessage(const std::string& text) = 0;
  virtual bool askYesNo(const std::string& text) = 0;
  virtual void closeMainScreen() = 0;
};
