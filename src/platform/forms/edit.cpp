/*
 * Wraps a native single-line edit (TEdit) and a multi-line plain text edit (TMemo) as form
 * controls. Both stop typing at a maximum length while letting a longer text set by code shrink,
 * and both claim the usual clipboard and undo keys. TMemo stores newline text but reads and writes
 * CRLF text, and its Lines are a TStrings view that re-splits the text on every read and joins and
 * assigns it on every write.
 */
#include "platform/forms/edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include "platform/forms/menus.h"

namespace {

QString qtext(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// Typing may not make the text longer than the limit; a text that is
// already longer (set by code) may still shrink.
class TLengthLimit : public QValidator {
 public:
  // Reads through pointers, so later changes to the limit or shown length apply without
  // reinstalling the validator.
  TLengthLimit(const int* shown, const int* limit) : shown_(shown), limit_(limit) {}
  State validate(QString& input, int&) const override {
    // A limit of 0 means none. With limit 5 and 8 characters shown, deleting to 7 is accepted, but
    // typing a ninth is not.
    if (*limit_ > 0 && input.size() > *limit_ && input.size() > *shown_) return Invalid;
    return Acceptable;
  }

 private:
  const int* shown_;
  const int* limit_;
};

bool isEditShortCut(int sc) {
  // Cut, copy, paste, undo and select all, plus the Shift+Del, Ctrl+Ins and Shift+Ins clipboard
  // keys.
  return sc == (scCtrl | 'X') || sc == (scCtrl | 'C') || sc == (scCtrl | 'V') || sc == (scCtrl | 'Z') ||
         sc == (scCtrl | 'A') || sc == (scShift | VK_DELETE) || sc == (scCtrl | VK_INSERT) ||
         sc == (scShift | VK_INSERT);
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TWidgetControl(owner, new QLineEdit), edit_(static_cast<QLineEdit*>(Handle())) {
  SetBounds(0, 0, 121, 21);
  edit_->setValidator(new TLengthLimit(&shownLength_, &maxLength_));
  QObject::connect(edit_, &QLineEdit::textChanged, [this] {
    // Tracks every change, code-set ones too; this is the length the validator lets shrink.
    shownLength_ = static_cast<int>(edit_->text().size());
    if (OnChange) OnChange(this);
  });
}

TEdit::~TEdit() = default;

std::string TEdit::getText() const { return edit_->text().toStdString(); }

void TEdit::setText(std::string text) {
  const QString q = qtext(text);
  // Setting the same text again returns early and raises no textChanged.
  if (q == edit_->text()) return;
  Updating guard(this);
  edit_->setText(q);
}

bool TEdit::getReadOnly() const { return edit_->isReadOnly(); }

void TEdit::setReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

void TEdit::SetMasked(bool masked) { edit_->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal); }

bool TEdit::Masked() const { return edit_->echoMode() == QLineEdit::Password; }

void TEdit::SelectAll() { edit_->selectAll(); }

bool TEdit::WantsShortCut(int shortCut) const { return isEditShortCut(shortCut); }

// The memo's lines, read from and written to its text.
class TMemo::MemoLines : public TStrings {
 public:
  explicit MemoLines(TMemo* memo) : memo_(memo) {}
  // Every read re-splits the whole current text.
  int Count() const override { return refresh().Count(); }
  const std::string& Get(int index) const override { return refresh().Get(index); }
  void Put(int index, std::string_view text) override { change([&](TStringList& l) { l.Put(index, text); }); }
  void* GetObject(int index) const override { return refresh().GetObject(index); }
  // A memo cannot store objects; setting one does nothing.
  void PutObject(int, void*) override {}
  void Insert(int index, std::string_view text, void* object) override {
    change([&](TStringList& l) { l.Insert(index, text, object); });
  }
  void Delete(int index) override { change([&](TStringList& l) { l.Delete(index); }); }
  void Clear() override { memo_->Text = ""; }

 private:
  TStringList& refresh() const {
    cache_.SetText(memo_->Text());
    return cache_;
  }
  template <class F>
  void change(F f) {
    TStringList& l = refresh();
    f(l);
    std::string text;
    // Lines are joined with CRLF, which setText turns back into single newlines.
    for (int i = 0; i < l.Count(); ++i) text += (i ? "\r\n" : "") + l.Get(i);
    memo_->Text = text;
  }
  TMemo* memo_;
  mutable TStringList cache_;
};

TMemo::TMemo(TComponent* owner)
    : TWidgetControl(owner, new QPlainTextEdit),
      lines_(std::make_unique<MemoLines>(this)),
      Lines(lines_.get()),
      edit_(static_cast<QPlainTextEdit*>(Handle())) {
  SetBounds(0, 0, 185, 89);
  edit_->setTabChangesFocus(true);
  QObject::connect(edit_, &QPlainTextEdit::textChanged, [this] {
    // Only the length check needs the whole text: without one, a change
    // costs no more than itself.
    if (maxLength_ == 0) {
      if (OnChange) OnChange(this);
      return;
    }
    const std::string now = edit_->toPlainText().toStdString();
    // Typing stops at MaxLength: an edit that grows the text past it is
    // undone without a change event.
    if (!updating_ && maxLength_ > 0 && QString::fromStdString(now).size() > maxLength_ &&
        now.size() > accepted_.size()) {
      Updating guard(this);
      // The restore runs under the guard, so the nested textChanged it raises does not undo again.
      edit_->setPlainText(QString::fromStdString(accepted_));
      edit_->moveCursor(QTextCursor::End);
      return;
    }
    accepted_ = now;
    if (OnChange) OnChange(this);
  });
}

TMemo::~TMemo() = default;

std::string TMemo::getText() const {
  std::string text = edit_->toPlainText().toStdString();
  std::string out;
  for (char c : text) {
    // Qt's newlines read back as CRLF: "a\nb" becomes "a\r\nb".
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void TMemo::setText(std::string text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      plain += '\n';
      // A CR, alone or followed by LF, becomes one newline: "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      plain += text[i];
    }
  }
  const QString q = qtext(plain);
  // Setting the same text again returns early and raises no textChanged.
  if (q == edit_->toPlainText()) return;
  Updating guard(this);
  edit_->setPlainText(q);
}

void TMemo::setMaxLength(int length) {
  maxLength_ = std::max(length, 0);
  // The current text becomes the accepted baseline, so a memo already over the new limit keeps its
  // text and only further growth is undone.
  accepted_ = edit_->toPlainText().toStdString();
}

// Qt drops the oldest lines once the count is exceeded; 0 means no limit.
void TMemo::SetMaxLines(int lines) { edit_->setMaximumBlockCount(std::max(lines, 0)); }

void TMemo::AppendLine(const std::string& line) {
  std::string plain;
  plain.reserve(line.size());
  // One line: its own breaks would make it several.
  for (char c : line) plain += c == '\r' || c == '\n' ? ' ' : c;
  Updating guard(this);
  edit_->appendPlainText(qtext(plain));
}

int TMemo::LineCount() const {
  // An empty memo has one empty block.
  const QTextDocument* doc = edit_->document();
  // That case counts as 0 lines; "a\nb" gives 2.
  return doc->isEmpty() ? 0 : doc->blockCount();
}

bool TMemo::getReadOnly() const { return edit_->isReadOnly(); }

void TMemo::setReadOnly(bool readOnly) { edit_->setReadOnly(readOnly); }

void TMemo::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  edit_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::WantsShortCut(int shortCut) const { return isEditShortCut(shortCut); }
