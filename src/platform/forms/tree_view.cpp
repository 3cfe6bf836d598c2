/*
 * Mirrors a QTreeWidget as TTreeNode objects. TTreeNodes owns one node per QTreeWidgetItem in a
 * map keyed by the item, creates items through make and drops nodes when their items are deleted;
 * NodeOf turns an item back into its node, or null. Nodes read and write their state straight on
 * their item, so the widget holds structure, text and expansion. TTreeView turns Qt's current-item
 * and expansion signals into OnChange, OnExpanding and OnExpanded, and runs a drag within itself
 * from its viewport's mouse events.
 */
#include "platform/forms/tree_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>
#include <functional>

#include "platform/forms/keys.h"
#include "platform/forms/screen.h"

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;

// Adapts a std::function into a Qt event filter; returning true swallows the event.
class TEventHook : public QObject {
 public:
  explicit TEventHook(std::function<bool(QEvent*)> f) : f_(std::move(f)) {}
  bool eventFilter(QObject*, QEvent* e) override { return f_(e); }

 private:
  std::function<bool(QEvent*)> f_;
};
}  // namespace

TTreeNode::TTreeNode(TTreeNodes* owner, QTreeWidgetItem* item) : owner_(owner), item_(item) {}

std::string TTreeNode::getText() const { return item_->text(0).toStdString(); }
void TTreeNode::setText(std::string text) { item_->setText(0, QString::fromUtf8(text.c_str())); }

bool TTreeNode::getHasChildren() const {
  // A node has children when it has real ones or its expander is forced on, so a node filled on
  // expanding can show one while still empty.
  return item_->childCount() > 0 || item_->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

void TTreeNode::setHasChildren(bool has) {
  item_->setChildIndicatorPolicy(has ? QTreeWidgetItem::ShowIndicator
                                     : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool TTreeNode::getExpanded() const { return item_->isExpanded(); }
void TTreeNode::setExpanded(bool expanded) { item_->setExpanded(expanded); }
bool TTreeNode::getSelected() const { return TreeView()->Tree()->currentItem() == item_; }

void TTreeNode::setSelected(bool selected) {
  // Deselecting a node that is not the current one leaves the selection alone.
  if (selected)
    TreeView()->Selected = this;
  else if (getSelected())
    TreeView()->Selected = nullptr;
}

TTreeNode* TTreeNode::getParent() const { return owner_->NodeOf(item_->parent()); }
int TTreeNode::Count() const { return item_->childCount(); }
TTreeNode* TTreeNode::Item(int index) const { return owner_->NodeOf(item_->child(index)); }

namespace {
QTreeWidgetItem* siblingOf(QTreeWidgetItem* item, int delta) {
  QTreeWidgetItem* parent = item->parent();
  QTreeWidget* tree = item->treeWidget();
  const int index = (parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item)) + delta;
  // Past either end Qt returns null, so the first node's previous and the last node's next sibling
  // are null.
  return parent ? parent->child(index) : tree->topLevelItem(index);
}
}  // namespace

TTreeNode* TTreeNode::getNextSibling() const { return owner_->NodeOf(siblingOf(item_, 1)); }
TTreeNode* TTreeNode::getPrevSibling() const { return owner_->NodeOf(siblingOf(item_, -1)); }

int TTreeNode::Level() const {
  int level = 0;
  for (const QTreeWidgetItem* p = item_->parent(); p; p = p->parent()) ++level;
  return level;
}

int TTreeNode::Index() const {
  return item_->parent() ? item_->parent()->indexOfChild(item_) : item_->treeWidget()->indexOfTopLevelItem(item_);
}

void TTreeNode::Expand(bool recurse) {
  item_->setExpanded(true);
  if (recurse)
    for (int i = 0; i < Count(); ++i) Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  // Collapses children first, the reverse of Expand, which opens a node before its children.
  if (recurse)
    for (int i = 0; i < Count(); ++i) Item(i)->Collapse(true);
  item_->setExpanded(false);
}

// Deletes from the last child so the remaining children keep their indexes.
void TTreeNode::DeleteChildren() {
  while (Count() > 0) Item(Count() - 1)->Delete();
}

void TTreeNode::Delete() { owner_->Delete(this); }

TTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

TTreeNodes::TTreeNodes(TTreeView* view) : view_(view) {}

TTreeNodes::~TTreeNodes() = default;

TTreeNode* TTreeNodes::NodeOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const auto found = nodes_.find(item);
  return found == nodes_.end() ? nullptr : found->second.get();
}

TTreeNode* TTreeNodes::make(QTreeWidgetItem* parentItem, int index, const std::string& text, void* data) {
  auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(text.c_str())});
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  auto node = std::make_unique<TTreeNode>(this, item);
  node->Data = data;
  TTreeNode* raw = node.get();
  // The node is in nodes_ before the item joins the tree, so NodeOf finds it from any signal the
  // insertion raises.
  nodes_[item] = std::move(node);
  QTreeWidget* tree = view_->Tree();
  if (parentItem) {
    parentItem->insertChild(index < 0 ? parentItem->childCount() : index, item);
  } else {
    tree->insertTopLevelItem(index < 0 ? tree->topLevelItemCount() : index, item);
  }
  return raw;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, const std::string& text, void* data) {
  // Adds at the end of the sibling's level; with no sibling, at the end of the top level.
  return make(sibling ? sibling->WidgetItem()->parent() : nullptr, -1, text, data);
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const std::string& text) { return AddObject(sibling, text, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, const std::string& text, void* data) {
  return make(parent ? parent->WidgetItem() : nullptr, -1, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const std::string& text) {
  return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const std::string& text) {
  if (!sibling) return Add(nullptr, text);
  // Takes the sibling's index, so the new node goes just before it.
  return make(sibling->WidgetItem()->parent(), sibling->Index(), text, nullptr);
}

void TTreeNodes::forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
  nodes_.erase(item);
}

void TTreeNodes::Delete(TTreeNode* node) {
  if (!node) return;
  QTreeWidgetItem* item = node->WidgetItem();
  // Qt moves the selection (raising OnChange) while the item goes; the
  // nodes are forgotten after that.
  std::vector<QTreeWidgetItem*> doomed{item};
  // Gathers the item and all its descendants level by level; indexing rather than iterators,
  // because push_back grows the vector during the walk.
  for (size_t i = 0; i < doomed.size(); ++i)
    for (int c = 0; c < doomed[i]->childCount(); ++c) doomed.push_back(doomed[i]->child(c));
  std::vector<std::unique_ptr<TTreeNode>> keep;
  for (QTreeWidgetItem* d : doomed) {
    auto found = nodes_.find(d);
    // The nodes move into keep: during the delete NodeOf already returns null for doomed items,
    // while pointers a handler holds stay valid until keep is destroyed on return.
    if (found != nodes_.end()) keep.push_back(std::move(found->second));
  }
  delete item;
  for (QTreeWidgetItem* d : doomed) nodes_.erase(d);
}

void TTreeNodes::Clear() {
  QTreeWidget* tree = view_->Tree();
  while (tree->topLevelItemCount() > 0) Delete(NodeOf(tree->topLevelItem(tree->topLevelItemCount() - 1)));
}

// Counts nodes in pre-order over every level, collapsed ones included: with A holding A1, then B,
// index 1 is A1; null past the end.
TTreeNode* TTreeNodes::Item(int index) const {
  int n = 0;
  for (QTreeWidgetItemIterator it(view_->Tree()); *it; ++it, ++n)
    if (n == index) return NodeOf(*it);
  return nullptr;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return NodeOf(view_->Tree()->topLevelItem(0)); }

TTreeView::TTreeView(TComponent* owner)
    : TWidgetControl(owner, new QTreeWidget),
      items_(std::make_unique<TTreeNodes>(this)),
      Items(items_.get()),
      tree_(static_cast<QTreeWidget*>(Handle())) {
  SetBounds(0, 0, 121, 97);
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setDragEnabled(false);
  tree_->setIndentation(19);
  // current is null when nothing is selected, so OnChange can receive a null node.
  QObject::connect(tree_, &QTreeWidget::currentItemChanged, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
    if (OnChange) OnChange(this, Items->NodeOf(current));
  });
  QObject::connect(tree_, &QTreeWidget::itemExpanded, [this](QTreeWidgetItem* item) {
    TTreeNode* node = Items->NodeOf(item);
    if (!node) return;
    bool allow = true;
    if (OnExpanding) OnExpanding(this, node, allow);
    // Qt has already expanded the item; a refusal folds it back with signals blocked and skips
    // OnExpanded.
    if (!allow) {
      QSignalBlocker quiet(tree_);
      item->setExpanded(false);
      return;
    }
    if (OnExpanded) OnExpanded(this, node);
  });
  hook_ = std::make_unique<TEventHook>([this](QEvent* e) { return viewportEvent(e); });
  tree_->viewport()->installEventFilter(hook_.get());
}

TTreeView::~TTreeView() {
  if (Handle()) {
    tree_->viewport()->removeEventFilter(hook_.get());
    // Signals are blocked so clearing the items raises no OnChange while the view is being
    // destroyed.
    QSignalBlocker quiet(tree_);
    tree_->clear();
  }
}

TTreeNode* TTreeView::getSelected() const { return Items->NodeOf(tree_->currentItem()); }

void TTreeView::setSelected(TTreeNode* node) { tree_->setCurrentItem(node ? node->WidgetItem() : nullptr); }

int TTreeView::getIndent() const { return tree_->indentation(); }
void TTreeView::setIndent(int indent) { tree_->setIndentation(indent); }

// The row under a point just inside the viewport's top-left corner, null on an empty view.
TTreeNode* TTreeView::getTopItem() const { return Items->NodeOf(tree_->itemAt(2, 2)); }

void TTreeView::setTopItem(TTreeNode* node) {
  if (node) tree_->scrollToItem(node->WidgetItem(), QAbstractItemView::PositionAtTop);
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const { return Items->NodeOf(tree_->itemAt(x, y)); }

bool TTreeView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->position().toPoint();
      // Remembers whether the left button went down on a node; returning false lets the tree still
      // select it.
      pressed_ = e->button() == Qt::LeftButton && GetNodeAt(at.x(), at.y());
      pressX_ = at.x();
      pressY_ = at.y();
      return false;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->position().toPoint();
      if (!pressed_ || !(e->buttons() & Qt::LeftButton) || DragMode != dmAutomatic) return false;
      // The drag starts once the distance moved, horizontal plus vertical, reaches the platform's
      // start distance: with 10, moving 6 right and 4 down starts it.
      if (!dragging_ && std::abs(at.x() - pressX_) + std::abs(at.y() - pressY_) < QApplication::startDragDistance())
        return false;
      dragging_ = true;
      // accepted_ is reset on every move, so OnDragOver must accept each position again; the last
      // answer decides the drop.
      accepted_ = false;
      if (OnDragOver) OnDragOver(this, this, at.x(), at.y(), dsDragMove, accepted_);
      tree_->viewport()->setCursor(accepted_ ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
      return true;
    }
    case QEvent::MouseButtonRelease: {
      pressed_ = false;
      // A release without a drag goes on to the tree as a normal click.
      if (!dragging_) return false;
      auto* e = static_cast<QMouseEvent*>(event);
      const QPoint at = e->position().toPoint();
      dragging_ = false;
      tree_->viewport()->unsetCursor();
      if (accepted_ && OnDragDrop) OnDragDrop(this, this, at.x(), at.y());
      return true;
    }
    default:
      return false;
  }
}
