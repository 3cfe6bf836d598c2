// Answers the game's message boxes and the system boxes for one test and
// records what they said: "text [OK]" or "text [Yes/No]" for the game's box,
// "caption: text" for the system box.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "shared/message_dialog.h"

class BoxRecorder {
 public:
  BoxRecorder() {
    oldMaker_ = SetMessageDialogMaker([this](TComponent*) -> std::unique_ptr<TMessageDialog> {
      return std::make_unique<Dialog>(*this);
    });
    oldHook_ = Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, int flags) {
      system.push_back(caption + ": " + text);
      return flags == MB_YESNO ? IDYES : IDOK;
    });
  }
  ~BoxRecorder() {
    SetMessageDialogMaker(oldMaker_);
    Application->SetMessageBoxHook(oldHook_);
  }

  // Answers for the game's Yes/No boxes, in order; Yes when none is left.
  std::deque<int> answers;
  std::vector<std::string> game;
  std::vector<std::string> system;
  // The tops given to placed boxes, in order.
  std::vector<int> tops;

 private:
  class Dialog : public TMessageDialog {
   public:
    explicit Dialog(BoxRecorder& r) : r_(r) {}
    void setMessage(const std::string& text, bool okOnly) override {
      text_ = text;
      okOnly_ = okOnly;
    }
    void placeTop(int top) override { r_.tops.push_back(top); }
    int ShowModal() override {
      r_.game.push_back(text_ + (okOnly_ ? " [OK]" : " [Yes/No]"));
      if (okOnly_) return 1;
      int answer = 6;
      if (!r_.answers.empty()) {
        answer = r_.answers.front();
        r_.answers.pop_front();
      }
      return answer;
    }

   private:
    BoxRecorder& r_;
    std::string text_;
    bool okOnly_ = true;
  };

  TMessageDialogMaker oldMaker_;
  TMessageBoxHook oldHook_;
};
