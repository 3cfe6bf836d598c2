/*
 * Backs the list box and the combo box with Qt widgets. Each control owns a TItemStrings whose
 * OnChanged callback mirrors every insert, delete, replace and clear into the widget row at the
 * same index, which keeps the strings and the rows in step. Changes made from code run inside an
 * Updating guard, and the signal handlers skip their events while updating_ is set, so that only
 * the user raises OnClick or OnChange. A custom delegate fixes the row height and places
 * tab-separated fields at tab stops.
 */
#include "platform/forms/list_box.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {
// The length is passed explicitly, so the view need not be null-terminated.
QString qtext(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// Every row ItemHeight pixels high; with tab stops, the fields of a line
// start at the stops.
class TRowHeight : public QStyledItemDelegate {
 public:
  // Keeps a pointer to the list box's height field rather than a copy, so setItemHeight takes
  // effect at the next layout without replacing the delegate.
  TRowHeight(const int* height, const TListBox* owner) : height_(height), owner_(owner) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(*height_);
    return s;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    const std::vector<int> stops = owner_->TabStopPixels();
    // Lines without a tab, or a list with no stops, are drawn by Qt as usual.
    if (stops.empty() || !text.contains('\t')) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // Draws the background, selection and focus with the text blanked, then draws each field
    // itself inside the area the style reserves for text.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QStyle* style = plain.widget ? plain.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, plain.widget);
    painter->save();
    painter->setFont(plain.font);
    painter->setPen(plain.palette.color(QPalette::Normal, (option.state & QStyle::State_Selected)
                                                              ? QPalette::HighlightedText
                                                              : QPalette::Text));
    const QFontMetrics metrics(plain.font);
    const QStringList fields = text.split('\t');
    int x = 0;
    for (int f = 0; f < fields.size(); ++f) {
      if (f > 0) {
        // The first stop past the end of the text so far; past the last stop
        // the field follows after a space.
        const auto next = std::find_if(stops.begin(), stops.end(), [x](int stop) { return stop > x; });
        // With stops {40, 80} and a first field 50 wide, the second field starts at 80. Once the
        // text passes 80, each later field starts one space width after the end.
        x = next != stops.end() ? *next : x + metrics.horizontalAdvance(' ');
      }
      painter->drawText(QRect(area.left() + x, area.top(), area.width() - x, area.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fields[f]);
      // x is where the text so far ends, measured from the area's left edge.
      x += metrics.horizontalAdvance(fields[f]);
    }
    painter->restore();
  }

 private:
  const int* height_;
  const TListBox* owner_;
};
}  // namespace

void TItemStrings::Put(int index, std::string_view text) {
  TStringList::Put(index, text);
  // The callback runs after the list has changed, so the handler reads the new text at index.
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
  // Clear reports index -1, since no single row is meant.
  if (OnChanged) OnChanged(Cleared, -1);
}

TListBox::TListBox(TComponent* owner) : TWidgetControl(owner, new QListWidget), list_(static_cast<QListWidget*>(Handle())) {
  SetBounds(0, 0, 121, 97);
  list_->setItemDelegate(new TRowHeight(&itemHeight_, this));
  // Uniform sizes let the view take every row's height from a single item.
  list_->setUniformItemSizes(true);
  applySelectionMode();
  items_->OnChanged = [this](TItemStrings::Change c, int i) { itemsChanged(c, i); };
  // A selection the user makes raises OnClick; so does a click that leaves
  // the selection as it was.
  QObject::connect(list_, &QListWidget::itemSelectionChanged, [this] {
    if (updating_) return;
    // This flag lets the itemClicked signal that follows skip its OnClick, so a click that changes
    // the selection raises one event, not two.
    clickedByChange_ = true;
    if (OnClick) OnClick(this);
  });
  QObject::connect(list_, &QListWidget::itemClicked, [this] {
    // The flag is read and reset in one step. A click on the item already selected changes
    // nothing, so the flag is false and OnClick fires here.
    if (!std::exchange(clickedByChange_, false) && OnClick) OnClick(this);
  });
  QObject::connect(list_, &QListWidget::itemDoubleClicked, [this] {
    if (OnDblClick) OnDblClick(this);
  });
}

// Clears the callback before the members are destroyed, so the string list no longer calls back
// into this control.
TListBox::~TListBox() { items_->OnChanged = nullptr; }

TCanvas* TListBox::getCanvas() const {
  canvas_->Font->Assign(*Font);
  return canvas_.get();
}

void TListBox::itemsChanged(TItemStrings::Change change, int index) {
  // Selection signals caused by these row changes raise no OnClick while the guard is held.
  Updating guard(this);
  switch (change) {
    case TItemStrings::Inserted:
      list_->insertItem(index, qtext(Items->Get(index)));
      break;
    case TItemStrings::Deleted:
      // A deleted focused item leaves no item focused or selected, where the
      // view would move both to a neighbour the user never picked.
      if (list_->currentRow() == index)
        list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      // takeItem removes the row and hands the item back, so it is deleted here.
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
  // Any index out of range, -1 included, clears the focus. In single-select mode it also clears
  // the selection, while multi-select keeps its selected items.
  if (index < 0 || index >= Items->Count()) {
    list_->setCurrentRow(-1);
    if (!multiSelect_) list_->clearSelection();
    return;
  }
  // In multi-select mode, ItemIndex moves only the focus (NoUpdate) and leaves the selection as it
  // is.
  if (multiSelect_)
    list_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
  else
    list_->setCurrentRow(index);
}

void TListBox::setItemHeight(int height) {
  // Heights below 1 become 1. Laying the rows out again makes the delegate's new size hint take
  // effect.
  itemHeight_ = std::max(height, 1);
  list_->doItemsLayout();
}

void TListBox::applySelectionMode() {
  // With MultiSelect off, selection is single whatever ExtendedSelect says. With it on,
  // ExtendedSelect chooses Ctrl and Shift extension over click-to-toggle.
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

// Single-select mode reports -1 rather than a count.
int TListBox::getSelCount() const { return multiSelect_ ? static_cast<int>(list_->selectedItems().size()) : -1; }

bool TListBox::Selected(int index) const {
  const QListWidgetItem* item = list_->item(index);
  return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool selected) {
  QListWidgetItem* item = list_->item(index);
  if (!item) return;
  Updating guard(this);
  // In single-select mode, selecting an item first clears the others, so at most one item is
  // selected.
  if (!multiSelect_ && selected) list_->clearSelection();
  item->setSelected(selected);
}

void TListBox::SelectAll() {
  Updating guard(this);
  // Does nothing unless MultiSelect is on.
  if (multiSelect_) list_->selectAll();
}

void TListBox::ClearSelection() {
  Updating guard(this);
  list_->clearSelection();
}

int TListBox::getTopIndex() const {
  // Probes the point (1, 1) of the viewport; an empty list gives 0.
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

void TListBox::SetTabStops(const std::vector<int>& dialogUnits) {
  tabStops_ = dialogUnits;
  list_->viewport()->update();
}

std::vector<int> TListBox::TabStopPixels() const {
  // The dialog base unit: the mean width of the 52 letters, rounded.
  const QFontMetrics metrics(Font->toQFont());
  // The summed advances divided by 26 give twice the mean, and adding 1 before halving rounds it:
  // a sum of 390 gives (15 + 1) / 2 = 8.
  const int average = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  std::vector<int> pixels;
  // A dialog unit is a quarter of the base, so with a base of 8 a stop at 16 units lies 32 pixels
  // in.
  for (const int units : tabStops_) pixels.push_back(units * average / 4);
  return pixels;
}

bool TListBox::widgetEvent(QObject*, QEvent* event) {
  // A press clears any flag left by a selection change that had no click after it, such as one
  // made with the arrow keys, so the next click's OnClick is not swallowed.
  if (event->type() == QEvent::MouseButtonPress) clickedByChange_ = false;
  return false;
}

void TListBox::applyLook() {
  TWidgetControl::applyLook();
  // A new look can change the font, so the rows are laid out again.
  list_->doItemsLayout();
}

TComboBox::TComboBox(TComponent* owner) : TWidgetControl(owner, new QComboBox), combo_(static_cast<QComboBox*>(Handle())) {
  SetBounds(0, 0, 145, 21);
  // The constructor goes through setStyle, so the default style also makes the combo editable and
  // hooks up its line edit.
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
  // Any index outside 0 to count-1 shows no item.
  combo_->setCurrentIndex(index >= 0 && index < combo_->count() ? index : -1);
}

std::string TComboBox::getText() const { return combo_->currentText().toStdString(); }

void TComboBox::setText(std::string text) {
  Updating guard(this);
  if (combo_->isEditable()) {
    combo_->setEditText(qtext(text));
  } else {
    // A non-editable combo can show only an item, so the text picks the first item matching it
    // without regard to case. With no match the index is -1 and nothing is shown.
    combo_->setCurrentIndex(combo_->findText(qtext(text), Qt::MatchFixedString));
  }
}

void TComboBox::setStyle(TComboBoxStyle style) {
  style_ = style;
  Updating guard(this);
  combo_->setEditable(style != csDropDownList);
  if (QLineEdit* edit = combo_->lineEdit()) {
    watch(edit);
    // textEdited fires on the user's typing but not on setEditText, so code-set text raises no
    // OnChange.
    QObject::connect(edit, &QLineEdit::textEdited, [this] {
      if (OnChange) OnChange(this);
    });
  }
}
