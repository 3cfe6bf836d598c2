/*
 * Keeps one process-wide maker for message boxes. MakeMessageDialog uses it when one is installed,
 * and otherwise returns a box that hands the text to the application's system message box.
 */
#include "shared/message_dialog.h"

#include <utility>

#include "platform/forms/application.h"

namespace {

TMessageDialogMaker maker;

// The system box with the same buttons and answers.
class TSystemMessageDialog : public TMessageDialog {
 public:
  void setMessage(const std::string& text, bool okOnly) override {
    text_ = text;
    okOnly_ = okOnly;
  }
  // okOnly picks MB_OK or MB_YESNO, and the system box's result is returned unchanged.
  int ShowModal() override { return Application->MessageBox(text_, "Message", okOnly_ ? MB_OK : MB_YESNO); }

 private:
  std::string text_;
  bool okOnly_ = true;
};

}  // namespace

TMessageDialogMaker SetMessageDialogMaker(TMessageDialogMaker newMaker) {
  return std::exchange(maker, std::move(newMaker));
}

std::unique_ptr<TMessageDialog> MakeMessageDialog(TComponent* owner) {
  if (maker) return maker(owner);
  return std::make_unique<TSystemMessageDialog>();
}
