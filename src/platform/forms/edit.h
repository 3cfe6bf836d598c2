// One-line and multi-line text controls.
//
// Change events: OnChange fires whenever the text really changes, typed or
// set by code (Text, Lines, a TUpDown step); setting the same text again
// fires nothing. MaxLength limits typing only: a longer text set by code
// is shown whole, never cut (cutting would rewrite bound data).
#pragma once

#include <memory>
#include <string>

#include "platform/forms/widget_control.h"
#include "platform/rtl/strings.h"

class QLineEdit;
class QPlainTextEdit;

class TEdit : public TWidgetControl {
 public:
  explicit TEdit(TComponent* owner);
  ~TEdit() override;

  std::string getText() const;
  void setText(std::string text);
  int getMaxLength() const { return maxLength_; }
  void setMaxLength(int length) { maxLength_ = std::max(length, 0); }
  bool getReadOnly() const;
  void setReadOnly(bool readOnly);

  TProperty<std::string, TEdit, &TEdit::getText, &TEdit::setText> Text{this};
  // 0: no limit.
  TProperty<int, TEdit, &TEdit::getMaxLength, &TEdit::setMaxLength> MaxLength{this};
  TProperty<bool, TEdit, &TEdit::getReadOnly, &TEdit::setReadOnly> ReadOnly{this};
  TNotifyEvent OnChange;

  // Shows the text as bullets (a password); Text stays the typed text.
  void SetMasked(bool masked);
  bool Masked() const;
  void SelectAll();
  void Clear() { Text = ""; }
  bool WantsShortCut(int shortCut) const override;
  QLineEdit* LineEdit() const { return edit_; }

 private:
  QLineEdit* edit_;
  int maxLength_ = 0;
  int shownLength_ = 0;  // the text's length before the edit being checked
};

class TMemo : public TWidgetControl {
  class MemoLines;
  std::unique_ptr<MemoLines> lines_;

 public:
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  // Lines joined by CR LF (no break after the last).
  std::string getText() const;
  void setText(std::string text);
  int getMaxLength() const { return maxLength_; }
  void setMaxLength(int length);
  bool getReadOnly() const;
  void setReadOnly(bool readOnly);
  bool getWordWrap() const { return wordWrap_; }
  void setWordWrap(bool wrap);

  TProperty<std::string, TMemo, &TMemo::getText, &TMemo::setText> Text{this};
  TProperty<int, TMemo, &TMemo::getMaxLength, &TMemo::setMaxLength> MaxLength{this};
  TProperty<bool, TMemo, &TMemo::getReadOnly, &TMemo::setReadOnly> ReadOnly{this};
  TProperty<bool, TMemo, &TMemo::getWordWrap, &TMemo::setWordWrap> WordWrap{this};
  // The text as lines; changing them changes the text.
  TStrings* const Lines;
  TNotifyEvent OnChange;

  void Clear() { Text = ""; }
  bool WantsShortCut(int shortCut) const override;
  QPlainTextEdit* TextEdit() const { return edit_; }

  // A log kept at most this many lines (0: any): an appended line past it
  // drops the oldest.
  void SetMaxLines(int lines);
  // Adds one line at the end without rebuilding the text: its cost is the
  // line's, however long the memo is.
  void AppendLine(const std::string& line);
  int LineCount() const;

 private:
  QPlainTextEdit* edit_;
  int maxLength_ = 0;
  bool wordWrap_ = true;
  std::string accepted_;  // the text before the last edit
};
