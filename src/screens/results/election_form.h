// The election-night screen: a thin face over TElectionNight. A map of the
// country coloured as results come in, a side panel with the clock and the
// figures of the selected region (or the nation), panels of the four
// leading candidates, a news ticker and four picture buttons (call
// messages, fast forward, pause, close). Two timers drive it: the vote
// timer ticks the count, the ticker timer scrolls the ticker and recomposes
// the face. Closing after the count hands every human who won or met his
// goals to the winner screen and reports his score through onGameEnded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/form.h"
#include "screens/results/election_night.h"
#include "shared/hot_spots.h"

class TBanner;
class TBitmap;
class TCanvas;
class TGameXml;
class TImage;
class TLabel;
class TLeader;
class TPlayer;
class TRandomSource;
class TShape;
class TTimer;

// What the high-score table takes of a finished game.
struct TGameEndScore {
  TPlayer* player = nullptr;
  int score = 0;
  std::string name;  // first and last name
  int totalElectoralVotes = 0;
  bool female = false;
  int popularPercent = 0;
  int electoralVotesWon = 0;
  std::string portraitPath;
};

class TelectionForm : public TForm {
 public:
  // mapBitmap: the main screen's clean map picture (copied). The scenario
  // folder names the region pictures, the graphics folder the winner
  // picture. Without a random source the screen seeds its own.
  TelectionForm(TComponent* owner, TGameXml* game, const TBitmap* mapBitmap, const std::string& scenarioFolder,
                const std::string& scenarioGraphicsFolder, TRandomSource* random = nullptr);
  ~TelectionForm() override;

  // The main screen wires these: a game ended with this score (the
  // high-score table), and the main screen's sound option.
  std::function<void(const TGameEndScore&)> onGameEnded;
  bool soundOn = true;

  TElectionNight& night() { return *night_; }
  TBanner* ticker() const { return ticker_.get(); }
  const TBitmap* backBuffer() const { return backBuffer_.get(); }
  const TBitmap* mapPicture() const;
  // The region shown in the side panel; the region count is the nation.
  int selectedUnit = 0;
  int statusKind = 1;
  int savedVoteInterval = 200;
  int savedTickerInterval = 20;

  TTimer* graphicalTimer;
  TTimer* BannerTimer;
  TImage* BannerImage;
  TImage* DisplayCallMessagesImage;
  TImage* FastForwardImage;
  TImage* PauseImage;
  TImage* continueImage;
  TImage* MapImage;
  TImage* PoliticalUnitPanelImage;
  TLabel* CurrentTimeLabel;
  TLabel* UpdatedTimeLabel;
  TLabel* PoliticalUnitNameLabel;
  TLabel* totalVotesStaticLabel;
  TLabel* totalVotesForPoliticalUnitLabel;
  TLabel* PoliticalUnitStatusLabel;
  TLabel* NumRacesAndEVLabel;
  TLabel* EVNeededLabel;
  TLabel* CheckMarkLabel0;
  TLabel* candidateNameTableLabel[16];
  TLabel* VoteTableLabel[16];
  TLabel* PercentTableLabel[16];
  TLabel* EvTableLabel[16];
  struct TCandidatePanel {
    TShape* frame;
    TShape* percentBar;
    TShape* voteBar;
    TImage* colourBox;
    TImage* portrait;
    TLabel* name;
    TLabel* party;
    TLabel* electoralVotes;
    TLabel* electoralVotesCaption;
    TLabel* calledVotes;
    TLabel* percent;
    TLabel* votes;
    TLabel* percentCaption;
    TLabel* votesCaption;
    int centreLeft;
  };
  TCandidatePanel panels[4];

  void FormShow(TObject* sender);
  void FormPaint(TObject* sender);
  void FormClose(TObject* sender);
  void FormMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void FormMouseMove(TObject* sender, TShiftState shift, int x, int y);
  void FormMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  // Map coordinates.
  void MapImageMouseUp(int x, int y);
  void graphicalTimerTick(TObject* sender);
  void BannerTimerTimer(TObject* sender);
  void PauseButtonClick(TObject* sender);
  void FastForwardButtonClick(TObject* sender);
  void DisplayCallMessagesButtonClick(TObject* sender);
  void continueImageClick(TObject* sender);

  void refreshMap();
  void refreshPanels();
  void showClock();
  void showUnitPanel();
  void showUnitStatus();
  std::string statusText(int kind) const;
  void composeScreen();
  // Where a box of that width stands when it tells of a region's call (and
  // of the call messages' switch), in screen coordinates.
  TPoint regionCallBoxPlace(int boxWidth) const;
  // The outcome sentence the winner screen shows a losing candidate.
  bool isCoalitionPartnerOfWinner(const TPlayer* player) const;
  bool isOfficialOpposition(const TPlayer* player) const;
  void showWinnerAndHighScores(int playerIndex, int score);

 private:
  TLabel* label(int left, int top, const std::string& font, int height, TColor colour);
  TImage* image(int left, int top, int width, int height);
  void buildControls();
  void drawButtonPictures();
  void showMessage(const std::string& text, TElectionNight::TMessageKind kind);
  void pauseTimers(int& vote, int& banner);
  void restoreTimers(int vote, int banner);
  TColor regionColour(int region) const;
  void drawRegionLabels(TBitmap& work);
  void fillCandidateTable(const TSeats& seats);
  void showCandidatePanels();
  void setPanelNames(TCandidatePanel& panel, const TLeader* candidate);
  void setPanelFigures(TCandidatePanel& panel, const TLeader* candidate);
  void layoutPanel(TCandidatePanel& panel);
  void setPanelPicture(TCandidatePanel& panel, TPlayer* player);
  void fillRegion(TCanvas* canvas, int region);
  // Labels skipping the hidden, each in its own font with a clear brush.
  void drawLabels(TCanvas* canvas, const THotSpotList& labels);
  void loadUnitPicture();
  bool nationSelected() const { return selectedUnit >= night_->regionCount(); }

  TGameXml* game_;
  std::string scenarioFolder_;
  std::string graphicsFolder_;
  std::unique_ptr<TRandomSource> ownRandom_;
  std::unique_ptr<TElectionNight> night_;
  std::unique_ptr<TBanner> ticker_;
  std::unique_ptr<TBitmap> backBuffer_;
  std::unique_ptr<TBitmap> mapCopy_;
  std::unique_ptr<TBitmap> lock_;
  THotSpotList frames_;
  THotSpotList panelShapes_;
  THotSpotList sideLabels_;
  THotSpotList tableLabels_;
  THotSpotList panelLabels_;
  THotSpotList colourBoxes_;
  THotSpotList portraits_;
  THotSpotList fixedImages_;
  THotSpotList buttons_;
};
