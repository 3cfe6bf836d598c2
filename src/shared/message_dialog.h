// The game's own message box as the foundation sees it. The screen kit
// supplies the real box (TmessageForm) by installing a maker at start; until
// then, and in tests that install none, the system message box stands in.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TComponent;

class TMessageDialog {
 public:
  virtual ~TMessageDialog() = default;
  // OK alone, or Yes and No; the text wrapped into pages.
  virtual void setMessage(const std::string& text, bool okOnly) = 0;
  // 1 OK, 6 Yes, 7 No; anything else counts as no answer.
  virtual int ShowModal() = 0;
  // The window's top before it shows; boxes that cannot be placed ignore it.
  virtual void placeTop(int top) { (void)top; }
};

using TMessageDialogMaker = std::function<std::unique_ptr<TMessageDialog>(TComponent* owner)>;

// Installs the maker and returns the one it replaces.
TMessageDialogMaker SetMessageDialogMaker(TMessageDialogMaker maker);
// A new box owned by the owner: the installed maker's, else the system box's.
std::unique_ptr<TMessageDialog> MakeMessageDialog(TComponent* owner);
