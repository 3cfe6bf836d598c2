#include "platform/forms/list_box.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Every row ItemHeight pixels high.
class TRowHeight : public QStyledItemDelegate {
 public:
  explicit TRowHeight(const int* height) : height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(*height_);
    return s;
  }

 private:
  const int* height_;
};
}  // namespace

void TItemStrings::Put(int index, std::string_view text) {
  TStringList::Put(index, text);
  if (OnChanged) OnChanged(Replaced, index);
}

void TItemStrings::Insert(int index, std::string_view text, void* object) {
  TStringList::Insert(index, text, object);
  if (OnChanged) OnChanged(Inserted, index);
}

void TItemStrings::Delete(int index) {
  TStringList::Delete(index);
  if (OnChanged) OnChanged(Deleted, index);
}

void TItemStrings::Clear() {
  TStringList::Clear();
  if (OnChanged) OnChanged(Cleared, -1);
}

TListBox::TListBox(TComponent* owner) : TWidgetControl(owner, new QListWidget), list_(static_cast<QListWidget*>(Handle())) {
  SetBounds(0, 0, 121, 97);
  list_->setItemDelegate(new TRowHeight(&itemHeight_));
  list_->setUniformItemSizes(true);
  applySelectionMode();
  items_->OnChanged = [this](TItemStrings::Change c, int i) { itemsChanged(c, i); };
  // A selection the user makes raises OnClick; so does a click that leaves
  // the selection as it was.
  QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] {
    if (updating_) return;
    clickedByChange_ = true;
    if (OnClick) OnClick(this);
  });
  QObject::connect(list_, &QListWidget::itemClicked, [this] {
    if (!std::exchange(clickedByChange_, false) && OnClick) OnClick(this);
  });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, [this] {
    if (OnDblClick) OnDblClick(this);
  });
}

TListBox::~TListBox() { items_->OnChanged = nullptr; }

TCanvas* TListBox::getCanvas() const {
  canvas_->Font->Assign(*Font);
  return canvas_.get();
}

void TListBox::itemsChanged(TItemStrings::Change change, int index) {
  Updating guard(this);
  switch (change) {
    case TItemStrings::Inserted:
      list_->insertItem(index, qtext(Items->Get(index)));
      break;
    case TItemStrings::Deleted:
      delete list_->takeItem(index);
      break;
    case TItemStrings::Replaced:
      list_->item(index)->setText(qtext(Items->Get(index)));
      break;
    case TItemStrings::Cleared:
      list_->clear();
      break;
  }
}

int TListBox::getItemIndex() const { return list_->currentRow(); }

void TListBox::setItemIndex(int index) {
  Updating guard(this);
  if (index < 0 || index >= Items->Count()) {
    list_->setCurrentRow(-1);
    if (!multiSelect_) list_->clearSelection();
    return;
  }
  if (multiSelect_)
    list_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  else
    list_->setCurrentRow(index);
}

void TListBox::setItemHeight(int height) {
  itemHeight_ = std::max(height, 1);
  list_->doItemsLayout();
}

void TListBox::applySelectionMode() {
  list_->setSelectionMode(!multiSelect_      ? QAbstractItemView::SingleSelection
                          : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::MultiSelection);
}

void TListBox::setMultiSelect(bool multi) {
  multiSelect_ = multi;
  applySelectionMode();
}

void TListBox::setExtendedSelect(bool extended) {
  extendedSelect_ = extended;
  applySelectionMode();
}

int TListBox::getSelCount() const { return multiSelect_ ? static_cast<int>(list_->selectedItems().size()) : -1; }

bool TListBox::Selected(int index) const {
  const QListWidgetItem* item = list_->item(index);
  return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
  QListWidgetItem* item = list_->item(index);
  if (!item) return;
  Updating guard(this);
  if (!multiSelect_ && selected) list_->clearSelection();
  item->setSelected(selected);
}

void TListBox::SelectAll() {
  Updating guard(this);
  if (multiSelect_) list_->selectAll();
}

void TListBox::ClearSelection() {
  Updating guard(this);
  list_->clearSelection();
}

int TListBox::getTopIndex() const {
  const QListWidgetItem* top = list_->itemAt(1, 1);
  return top ? list_->row(top) : 0;
}

void TListBox::setTopIndex(int index) {
  if (QListWidgetItem* item = list_->item(index)) list_->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int TListBox::ItemAtPos(int x, int y) const {
  const QListWidgetItem* item = list_->itemAt(x, y);
  return item ? list_->row(item) : -1;
}

bool TListBox::widgetEvent(QObject*, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) clickedByChange_ = false;
  return false;
}

void TListBox::applyLook() {
  TWidgetControl::applyLook();
  list_->doItemsLayout();
}

TComboBox::TComboBox(TComponent* owner) : TWidgetControl(owner, new QComboBox), combo_(static_cast<QComboBox*>(Handle())) {
  SetBounds(0, 0, 145, 21);
  setStyle(csDropDown);
  items_->OnChanged = [this](TItemStrings::Change c, int i) { itemsChanged(c, i); };
  // activated, not currentIndexChanged: only the user's choice counts.
  QObject::connect(combo_, &QComboBox::activated, [this] {
    if (!updating_ && OnChange) OnChange(this);
  });
}

TComboBox::~TComboBox() { items_->OnChanged = nullptr; }

void TComboBox::itemsChanged(TItemStrings::Change change, int index) {
  Updating guard(this);
  switch (change) {
    case TItemStrings::Inserted:
      combo_->insertItem(index, qtext(Items->Get(index)));
      break;
    case TItemStrings::Deleted:
      combo_->removeItem(index);
      break;
    case TItemStrings::Replaced:
      combo_->setItemText(index, qtext(Items->Get(index)));
      break;
    case TItemStrings::Cleared:
      combo_->clear();
      break;
  }
  // The class library's list shows no item until one is chosen.
  if (change == TItemStrings::Inserted && combo_->count() == 1) combo_->setCurrentIndex(-1);
}

int TComboBox::getItemIndex() const { return combo_->currentIndex(); }

void TComboBox::setItemIndex(int index) {
  Updating guard(this);
  combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

std::string TComboBox::getText() const { return combo_->currentText().toStdString(); }

void TComboBox::setText(std::string text) {
  Updating guard(this);
  if (combo_->isEditable()) {
    combo_->setEditText(qtext(text));
  } else {
    combo_->setCurrentIndex(combo_->findText(qtext(text), Qt::MatchFixedString));
  }
}

void TComboBox::setStyle(TComboBoxStyle style) {
  style_ = style;
  Updating guard(this);
  combo_->setEditable(style != csDropDownList);
  if (QLineEdit* edit = combo_->lineEdit()) {
    watch(edit);
    QObject::connect(edit, &QLineEdit::textEdited, [this] {
      if (OnChange) OnChange(this);
    });
  }
}
