// The main screen as the turn cycle's host: the done button and the turn
// timer lead into the one turn guard; the curtain between hot-seat players,
// the screens a turn opens (summary, spin, players, election night) and the
// network half's turn are reached from here.
#include "engine/game_xml.h"
#include "platform/forms/button.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/shape.h"
#include "platform/forms/timer.h"
#include "screens/campaign/spin_meisters_form.h"
#include "screens/information/players_info_form.h"
#include "screens/main/activity_panel.h"
#include "screens/main/main_form.h"
#include "screens/results/election_night_opener.h"
#include "screens/turn/turn_cycle.h"
#include "screens/turn/turn_guard.h"
#include "screens/turn/turn_host.h"
#include "screens/turn/turn_timer.h"

namespace {

class TMainFormTurn final : public TTurnHost {
 public:
  explicit TMainFormTurn(TmainForm& form) : form_(form), timer_(form.host()) {
    timer_.label = form.TimeRemainingLabel;
    timer_.timer = form.TurnTimer;
  }

  TTurnTimer& timer() { return timer_; }

  // The timer's copy of the screen's members, which the start flow, a load
  // and the close query change.
  void syncTimer() {
    timer_.timedGame = form_.timedGame;
    timer_.secondsPerTurn = form_.secondsPerTurn;
    timer_.quitting = form_.quitting;
    timer_.soundOn = form_.soundOn != 0;
    timer_.exemptWindows.clear();
    if (form_.activityPanel) timer_.exemptWindows.push_back(form_.activityPanel.get());
    if (form_.network)
      if (const TComponent* chat = form_.network->chatWindow()) timer_.exemptWindows.push_back(chat);
  }

  TMainScreenHost& screen() override { return form_.host(); }
  TTurnGuard& turnGuard() override { return guard_; }

  void stopTurnTimer() override { timer_.stop(); }
  void startTurnTimer() override {
    syncTimer();
    timer_.start();
    form_.secondsLeft = timer_.secondsLeft;
  }
  void closeActivityForm() override { form_.closeActivityPanel(); }
  void showCurtain(bool shown) override {
    form_.nextPlayerShape->ShowHint = !shown;
    form_.drawScreen();
    form_.Repaint();
  }
  void redrawAll() override { form_.redrawAll(); }
  int belowMapTop() override {
    return form_.Top + form_.mapImage->Top + form_.mapImage->Height + (form_.Height - form_.ClientHeight) + 8;
  }

  bool networkGame() override { return form_.network != nullptr; }
  bool networkClient() override { return form_.network && form_.network->client(); }
  void networkTurn() override {
    if (!form_.network) return;
    // The wait lets the mouse through to the screen: a command taken then
    // (Options, Quit) could free the game this turn still holds.
    struct Busy {
      bool& b;
      explicit Busy(bool& busy) : b(busy) { b = true; }
      ~Busy() { b = false; }
    } busy(form_.busy);
    form_.network->networkTurn();
  }
  bool quitting() override { return form_.network && form_.network->quitting(); }
  void freeNetwork() override {
    form_.network.reset();
    form_.networkGame = false;
  }
  void sendViceLeaderChoice(const std::string& viceLeaderId) override {
    if (form_.network) form_.network->sendViceLeaderChoice(viceLeaderId);
  }

  void playersButtonClick() override { ::playersButtonClick(form_.host()); }
  void showTurnSummary() override {
    ::showTurnSummary(&form_, form_.game.get());
    form_.Repaint();
  }
  void showSpinScreen(int newsBox) override {
    TspinMeistersForm spin(&form_, form_.screenView());
    spin.setDay(newsBox);
    spin.ShowModal();
    form_.Update();
  }
  void showElectionNight() override {
    openElectionNight(&form_, form_.game.get(), form_.mapView ? &form_.mapView->mapBitmap : nullptr,
                      form_.scenarioFolder, form_.scenarioGraphicsFolder, form_.soundOn != 0);
  }

 private:
  TmainForm& form_;
  TTurnGuard guard_;
  TTurnTimer timer_;
};

TMainFormTurn& turnOf(std::unique_ptr<TTurnHost>& turn) { return static_cast<TMainFormTurn&>(*turn); }

}  // namespace

void TmainForm::wireTurnCycle() {
  turn_ = std::make_unique<TMainFormTurn>(*this);
  doneButton->OnClick = [this](TObject* sender) { doneButtonClick(sender); };
  TurnTimer->OnTimer = [this](TObject* sender) { TurnTimerTimer(sender); };
}

TTurnHost& TmainForm::turnHost() { return *turn_; }

void TmainForm::doneButtonClick(TObject*) { turn_->turnGuard().endTurn(*turn_); }

void TmainForm::TurnTimerTimer(TObject*) {
  // The other machines are being waited for: the turn is already ending.
  if (network && network->exchangeRunning()) return;
  TMainFormTurn& turn = turnOf(turn_);
  turn.syncTimer();
  turn.timer().tick();
  secondsLeft = turn.timer().secondsLeft;
}

void TmainForm::startTurnTimer() { turn_->startTurnTimer(); }
