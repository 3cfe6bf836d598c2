// Lists of items: the visible list box and the combo box. Items is a
// string list whose Objects travel with their lines; the control shows the
// lines as they change. Deleting the focused item leaves a list box with no
// item focused or selected (ItemIndex -1) until the user picks one again.
//
// Change events:
// - TListBox::OnClick fires on the user's selecting (a click, even on the
//   selected item, or the arrow keys), never when code sets ItemIndex,
//   Selected or Items. OnDblClick fires on a double click on an item.
// - TComboBox::OnChange fires only when the user picks an item (even the
//   one shown); setting ItemIndex, Text or Items from code fires nothing.
#pragma once

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/widget_control.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/strings.h"

class QComboBox;
class QListWidget;

// A string list that reports each change to the control showing it.
class TItemStrings : public TStringList {
 public:
  enum Change { Inserted, Deleted, Replaced, Cleared };
  std::function<void(Change, int index)> OnChanged;

  void Put(int index, std::string_view text) override;
  void Insert(int index, std::string_view text, void* object = nullptr) override;
  void Delete(int index) override;
  void Clear() override;
};

class TListBox : public TWidgetControl {
  std::unique_ptr<TItemStrings> items_ = std::make_unique<TItemStrings>();
  QImage scratch_{1, 1, QImage::Format_RGB32};
  std::unique_ptr<TCanvas> canvas_ = std::make_unique<TCanvas>(&scratch_);

 public:
  explicit TListBox(TComponent* owner);
  ~TListBox() override;

  // A canvas in the list's font, for measuring.
  TCanvas* getCanvas() const;
  int getItemIndex() const;
  void setItemIndex(int index);
  int getItemHeight() const { return itemHeight_; }
  void setItemHeight(int height);
  bool getMultiSelect() const { return multiSelect_; }
  void setMultiSelect(bool multi);
  bool getExtendedSelect() const { return extendedSelect_; }
  void setExtendedSelect(bool extended);
  int getSelCount() const;
  int getTopIndex() const;
  void setTopIndex(int index);

  TStrings* const Items = items_.get();
  TReadOnlyProperty<TCanvas*, TListBox, &TListBox::getCanvas> Canvas{this};
  // The focused item (single selection: the selected one); -1 for none.
  TProperty<int, TListBox, &TListBox::getItemIndex, &TListBox::setItemIndex> ItemIndex{this};
  TProperty<int, TListBox, &TListBox::getItemHeight, &TListBox::setItemHeight> ItemHeight{this};
  // MultiSelect alone: a click toggles an item. With ExtendedSelect (the
  // default): Ctrl and Shift clicks, and the focused item apart from the
  // selection.
  TProperty<bool, TListBox, &TListBox::getMultiSelect, &TListBox::setMultiSelect> MultiSelect{this};
  TProperty<bool, TListBox, &TListBox::getExtendedSelect, &TListBox::setExtendedSelect> ExtendedSelect{this};
  TReadOnlyProperty<int, TListBox, &TListBox::getSelCount> SelCount{this};
  TProperty<int, TListBox, &TListBox::getTopIndex, &TListBox::setTopIndex> TopIndex{this};

  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  void SelectAll();
  void ClearSelection();
  // The item at a point of the list, -1 for none.
  int ItemAtPos(int x, int y) const;

  // Tab stops in dialog units of the list's font (a quarter of its average
  // character width): a tab in a line moves the rest of the line to the next
  // stop. Empty stops show tabs as the font draws them.
  void SetTabStops(const std::vector<int>& dialogUnits);
  // The stops in pixels from the text's left edge, for the current font.
  std::vector<int> TabStopPixels() const;
  QListWidget* List() const { return list_; }

 protected:
  void applyLook() override;
  bool widgetEvent(QObject* watched, QEvent* event) override;

 private:
  void itemsChanged(TItemStrings::Change change, int index);
  void applySelectionMode();

  QListWidget* list_;
  int itemHeight_ = 13;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  bool clickedByChange_ = false;
  std::vector<int> tabStops_;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TWidgetControl {
  std::unique_ptr<TItemStrings> items_ = std::make_unique<TItemStrings>();

 public:
  explicit TComboBox(TComponent* owner);
  ~TComboBox() override;

  int getItemIndex() const;
  void setItemIndex(int index);
  std::string getText() const;
  void setText(std::string text);
  TComboBoxStyle getStyle() const { return style_; }
  void setStyle(TComboBoxStyle style);

  TStrings* const Items = items_.get();
  TProperty<int, TComboBox, &TComboBox::getItemIndex, &TComboBox::setItemIndex> ItemIndex{this};
  // The shown text: the chosen item's, or what is typed (csDropDown).
  TProperty<std::string, TComboBox, &TComboBox::getText, &TComboBox::setText> Text{this};
  TProperty<TComboBoxStyle, TComboBox, &TComboBox::getStyle, &TComboBox::setStyle> Style{this};
  TNotifyEvent OnChange;

  QComboBox* Combo() const { return combo_; }

 private:
  void itemsChanged(TItemStrings::Change change, int index);

  QComboBox* combo_;
  TComboBoxStyle style_ = csDropDown;
};
