// Main menus. A TMainMenu set as a form's Menu shows its items as a menu
// bar above the client area: an item with children opens a drop-down, an
// item without children is clickable on the bar itself. "-" as a caption
// is a separator. Shortcuts are dispatched by the form: the key reaches the
// menu before any control, except the editing keys (Ctrl+X, Ctrl+C,
// Ctrl+V, Ctrl+Z, Ctrl+A) while an edit has the focus, which keep their
// editing meaning there. Disabled or hidden items (or items under one)
// take no clicks and no shortcuts.
#pragma once

#include <QMenuBar>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/component.h"
#include "platform/forms/events.h"
#include "platform/gfx/property.h"

class QAction;
class QMenu;
class QWidget;
class TWidgetControl;

constexpr int scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// A shortcut value: the virtual key plus scShift, scCtrl, scAlt.
int ShortCut(unsigned short key, TShiftState shift);
// "Ctrl+O" style text of a shortcut.
std::string ShortCutToText(int shortCut);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  std::string getCaption() const { return caption_; }
  void setCaption(std::string caption);
  int getShortCut() const { return shortCut_; }
  void setShortCut(int shortCut);
  bool getEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool getVisible() const { return visible_; }
  void setVisible(bool visible);
  bool getChecked() const { return checked_; }
  void setChecked(bool checked);

  TProperty<std::string, TMenuItem, &TMenuItem::getCaption, &TMenuItem::setCaption> Caption{this};
  TProperty<int, TMenuItem, &TMenuItem::getShortCut, &TMenuItem::setShortCut> ShortCut{this};
  TProperty<bool, TMenuItem, &TMenuItem::getEnabled, &TMenuItem::setEnabled> Enabled{this};
  TProperty<bool, TMenuItem, &TMenuItem::getVisible, &TMenuItem::setVisible> Visible{this};
  TProperty<bool, TMenuItem, &TMenuItem::getChecked, &TMenuItem::setChecked> Checked{this};
  TNotifyEvent OnClick;

  // Appends a child (not owned: its owner frees it).
  void Add(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
  TMenuItem* Parent() const { return parent_; }
  // Runs OnClick when the item and the items above it are enabled.
  void Click();
  // This item or one below it with the shortcut, usable; null if none.
  TMenuItem* FindShortCut(int shortCut);
  QAction* Action() const { return action_.get(); }

 private:
  friend class TMainMenu;
  bool usable() const;
  void updateText();
  void showIn(QWidget* container);

  std::unique_ptr<QAction> action_;
  std::unique_ptr<QMenu> menu_;
  QPointer<QMenuBar> bar_;  // the root item's bar
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  std::string caption_;
  int shortCut_ = 0;
  bool enabled_ = true, visible_ = true, checked_ = false;
};

class TMainMenu : public TComponent {
  std::unique_ptr<TMenuItem> root_ = std::make_unique<TMenuItem>(nullptr);

 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  // The bar's items are the children of this root.
  TMenuItem* const Items;

  // Clicks the usable item with the shortcut; false when there is none or
  // the focused control keeps the key for itself.
  bool DispatchShortCut(int shortCut, const TWidgetControl* focused);
  // The bar shown in a window (made on first use, inside that window).
  QMenuBar* Bar(QWidget* window);

 private:
  // Lives inside the form's window, which may free it first.
  QPointer<QMenuBar> bar_;
};
