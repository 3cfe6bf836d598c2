// The poll screen: how far the public polls can be trusted, how old the
// player's poll is, when the next public poll comes out, and private
// polling started or stopped. A thin face over TPollPresenter.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TGameXml;
class TImage;
class TImageList;
class TLabel;
class TMainScreenHost;
class TPlayer;
class TShape;

class TPollPresenter {
 public:
  TPollPresenter(TGameXml* game, TComponent* owner);

  // The current player of the game is the one polled for.
  void show();
  void refresh();
  // Command points that private polling costs a turn: 3 while the
  // primaries run, else 1.
  int commandPoints() const;
  // True when the screen closes.
  bool yes();
  void no();
  void buyNewPoll(bool on);

  std::string accuracy, accuracy2, daysSinceLastPoll, nextPoll, cost;
  // The cost lines, the question and the yes and no pictures.
  bool choiceShown = false;
  bool yesMarked = false;
  bool noMarked = false;
  TPlayer* player = nullptr;

 private:
  TGameXml* game_;
  TComponent* owner_;
};

class TpollForm : public TForm {
 public:
  TpollForm(TComponent* owner, TGameXml* game);
  ~TpollForm() override;

  TPollPresenter presenter;

  TLabel* daysSinceLastPollLabel;
  TLabel* daysUntilLabel;
  TLabel* publicPollPlusMinusLabel;
  TLabel* publicPollPlusMinusLabel2;
  TLabel* Label1;
  TLabel* costToBuyPollLabel;
  TLabel* Label5;
  TImage* pollEveryDayImage;
  TImage* notPollEveryDayImage;
  TShape* yesPollEveryDayShape;
  TShape* noPollEveryDayShape;
  TImage* doneImage;

  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void pollEveryDayImageClick(TObject* sender);
  void notPollEveryDayImageClick(TObject* sender);
  void doneImageClick(TObject* sender);
  void composeFace();

 private:
  void takeState();

  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{2};
};

extern TpollForm* pollForm;

// The polling button: the screen, then the main screen's panels.
void pollingButtonClick(TMainScreenHost& host);
