// The information screens on the mini game: the game built from the staged
// scenario, the screens run in the game folder the build staged (its skin
// and button pictures), sound off, and the game's message box replaced by
// one that records its texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_xml.h"
#include "mini_game.h"
#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "screens/main/main_screen_view.h"
#include "shared/message_dialog.h"
#include "support/test_support.h"

// A click at the centre of a control, through the form's mouse handlers.
inline void Click(TForm& form, const TControl* c) {
  const int x = c->Left + c->Width / 2, y = c->Top + c->Height / 2;
  form.MouseDown(mbLeft, 0, x, y);
  form.MouseUp(mbLeft, 0, x, y);
}

class InfoScreen : public MiniGame {
 protected:
  using MiniGame::MiniGame;
  class RecordedBox : public TMessageDialog {
   public:
    explicit RecordedBox(std::vector<std::string>& log) : log_(log) {}
    void setMessage(const std::string& text, bool) override { log_.push_back(text); }
    int ShowModal() override { return 1; }

   private:
    std::vector<std::string>& log_;
  };

  void SetUp() override {
    formKit.programFolder = KZT_GAME_DIR;
    formKit.soundOn = false;
    oldMaker_ = SetMessageDialogMaker(
        [this](TComponent*) -> std::unique_ptr<TMessageDialog> { return std::make_unique<RecordedBox>(messages); });
  }
  void TearDown() override {
    // Every picture the screens load is there.
    for (const kzt_test::Report& report : kzt_test::TakeReports()) ADD_FAILURE() << report.text;
    SetMessageDialogMaker(oldMaker_);
    formKit.programFolder.clear();
  }

  TMainScreenView BuildView(bool primaries = false) {
    TGameXml& g = Build(primaries);
    g.currentPlayer = g.getPlayer(0);
    TMainScreenView view;
    view.game = &g;
    view.selectedRegion = g.getNumRegions();
    return view;
  }

  std::vector<std::string> messages;

 private:
  TMessageDialogMaker oldMaker_;
};
