// Standard dialogs: open and save a file, type a text. Each runs through
// TApplication::RunDialog, so tests answer them by script
// (TApplication::SetDialogHook).
#pragma once

#include <string>

#include "platform/forms/component.h"

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

  std::string Title;
  std::string InitialDir;
  // "desc|pattern;pattern|desc|pattern..."
  std::string Filter;
  // Added (with a dot) to a chosen name that has no extension; "bmp",
  // ".bmp" and "*.bmp" all mean the same.
  std::string DefaultExt;
  // The file proposed when the dialog opens (a name, or a path that names
  // its folder too); the chosen path after Execute returns true.
  std::string FileName;

  // Shows the dialog; false when cancelled (FileName is then unchanged).
  bool Execute();

 protected:
  virtual const char* kind() const { return "open"; }
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;

 protected:
  const char* kind() const override { return "save"; }
};

// Asks for a text; Cancel gives the default text back.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultText);
// Asks for a text; false on Cancel, leaving value as it was.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);
// Asks for a password with the typing masked; false on Cancel.
bool InputPassword(const std::string& caption, const std::string& prompt, std::string& value);
