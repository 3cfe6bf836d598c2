/*
 * Wraps menu items around Qt actions and dispatches keyboard shortcuts to them. A shortcut holds a
 * virtual key code in its low byte, with modifier flags OR'ed above it, and ShortCutToText renders
 * it beside the caption. Items form a tree through parent and child pointers: each child's action
 * goes into its parent's submenu, or onto the menu bar when the parent is TMainMenu's root.
 * DispatchShortCut searches that tree for an enabled, visible item with the shortcut and clicks
 * it, unless the focused control claims the key.
 */
#include "platform/forms/menus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "platform/forms/widget_control.h"

// Ctrl+S is 'S' with scCtrl set; a key with no shift keeps its bare code.
int ShortCut(unsigned short key, TShiftState shift) {
  int sc = key;
  if (shift & ssShift) sc |= scShift;
  if (shift & ssCtrl) sc |= scCtrl;
  if (shift & ssAlt) sc |= scAlt;
  return sc;
}

std::string ShortCutToText(int shortCut) {
  // 0 means no shortcut and renders as empty text.
  if (shortCut == 0) return {};
  std::string text;
  // Modifiers are always written in the order Ctrl, Shift, Alt, so a Ctrl and Shift shortcut on F5
  // reads "Ctrl+Shift+F5".
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scAlt) text += "Alt+";
  // The key is read from the low byte alone; any key not named below shows as '#' and its decimal
  // code.
  const int key = shortCut & 0xFF;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    text += static_cast<char>(key);
  else if (key >= VK_F1 && key < VK_F1 + 24)
    (text += 'F') += std::to_string(key - VK_F1 + 1);
  else if (key == VK_DELETE)
    text += "Del";
  else if (key == VK_INSERT)
    text += "Ins";
  else
    (text += '#') += std::to_string(key);
  return text;
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), action_(std::make_unique<QAction>()) {
  // Qt's triggered signal goes through Click, so a menu choice and a shortcut share the same
  // enabled and visible check.
  QObject::connect(action_.get(), &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem() {
  // Children are unlinked rather than deleted, and the item removes itself from its parent's list.
  for (TMenuItem* child : items_) child->parent_ = nullptr;
  if (parent_) std::erase(parent_->items_, this);
}

void TMenuItem::updateText() {
  // A separator shows no text (some styles draw a separator's text as a
  // section title).
  const bool separator = caption_ == "-";
  action_->setSeparator(separator);
  if (separator) {
    action_->setText({});
    return;
  }
  // The shortcut is shown, not registered with Qt: the form dispatches it.
  std::string text = caption_;
  if (shortCut_) (text += '\t') += ShortCutToText(shortCut_);
  action_->setText(QString::fromUtf8(text.c_str()));
}

void TMenuItem::setCaption(std::string caption) {
  caption_ = std::move(caption);
  updateText();
}

void TMenuItem::setShortCut(int shortCut) {
  shortCut_ = shortCut;
  updateText();
}

void TMenuItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  action_->setEnabled(enabled);
}

void TMenuItem::setVisible(bool visible) {
  visible_ = visible;
  action_->setVisible(visible);
}

void TMenuItem::setChecked(bool checked) {
  checked_ = checked;
  // Once checkable, an action stays checkable, so unchecking shows an empty check.
  action_->setCheckable(checked || action_->isCheckable());
  action_->setChecked(checked);
}

void TMenuItem::showIn(QWidget* container) { container->addAction(action_.get()); }

void TMenuItem::Add(TMenuItem* item) {
  // A null item, or one that already has a parent, is ignored, so each item has one place in the
  // tree.
  if (!item || item->parent_) return;
  item->parent_ = this;
  items_.push_back(item);
  // Children of the root go straight onto the bar once it exists. Under any other item, the first
  // child creates a submenu attached to the item's action.
  if (bar_) {
    item->showIn(bar_);
    return;
  }
  if (!menu_) {
    menu_ = std::make_unique<QMenu>();
    action_->setMenu(menu_.get());
  }
  item->showIn(menu_.get());
}

bool TMenuItem::usable() const {
  // An item is usable only when it and every ancestor are enabled and visible.
  for (const TMenuItem* m = this; m; m = m->parent_)
    if (!m->enabled_ || !m->visible_) return false;
  return true;
}

void TMenuItem::Click() {
  if (usable() && OnClick) OnClick(this);
}

TMenuItem* TMenuItem::FindShortCut(int shortCut) {
  if (shortCut == 0) return nullptr;
  // The search is depth-first, with this item before its children, so the first usable match in
  // tree order wins.
  if (shortCut_ == shortCut && usable()) return this;
  for (TMenuItem* child : items_)
    if (TMenuItem* found = child->FindShortCut(shortCut)) return found;
  return nullptr;
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), Items(root_.get()) {}

TMainMenu::~TMainMenu() { delete bar_.data(); }

bool TMainMenu::DispatchShortCut(int shortCut, const TWidgetControl* focused) {
  // A false return tells the caller the shortcut was not handled, which leaves the key to the
  // focused control.
  if (focused && focused->WantsShortCut(shortCut)) return false;
  TMenuItem* item = Items->FindShortCut(shortCut);
  if (!item) return false;
  item->Click();
  return true;
}

QMenuBar* TMainMenu::Bar(QWidget* window) {
  if (!bar_) {
    bar_ = new QMenuBar(window);
    root_->bar_ = bar_.data();
    // The bar is made on first request, and items added to the root before then are placed on it
    // here. Later items reach it through root_->bar_ in Add.
    for (TMenuItem* item : root_->items_) item->showIn(bar_.data());
  }
  // A later call with another window moves the same bar to that window.
  if (bar_->parentWidget() != window) bar_->setParent(window);
  return bar_.get();
}
