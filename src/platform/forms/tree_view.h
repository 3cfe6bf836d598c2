// A tree of captioned nodes, each carrying a Data pointer (not owned).
//
// - Lazy children: a node with HasChildren set shows an expand mark with no
//   children yet; OnExpanding runs before it opens (also when code expands
//   it) and may fill it, or refuse with AllowExpansion = false.
// - Change event: OnChange fires whenever the selected node really changes:
//   the user's choice, code setting Selected, or the selection moving off a
//   node being deleted.
// - No in-place label editing.
// - Internal drag and drop (DragMode dmAutomatic): pressing on a node and
//   moving starts a drag of that node; each move runs OnDragOver, which
//   accepts or refuses (the pointer shows it); releasing over an accepting
//   place runs OnDragDrop. X and Y are coordinates in the tree's item area
//   (inside its frame); GetNodeAt gives the node under them. Source is the
//   tree itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/forms/widget_control.h"

class QTreeWidget;
class QTreeWidgetItem;
class TTreeNodes;
class TTreeView;

class TTreeNode {
 public:
  TTreeNode(TTreeNodes* owner, QTreeWidgetItem* item);

  std::string getText() const;
  void setText(std::string text);
  bool getHasChildren() const;
  void setHasChildren(bool has);
  bool getExpanded() const;
  void setExpanded(bool expanded);
  bool getSelected() const;
  void setSelected(bool selected);
  TTreeNode* getParent() const;

  TProperty<std::string, TTreeNode, &TTreeNode::getText, &TTreeNode::setText> Text{this};
  TProperty<bool, TTreeNode, &TTreeNode::getHasChildren, &TTreeNode::setHasChildren> HasChildren{this};
  TProperty<bool, TTreeNode, &TTreeNode::getExpanded, &TTreeNode::setExpanded> Expanded{this};
  TProperty<bool, TTreeNode, &TTreeNode::getSelected, &TTreeNode::setSelected> Selected{this};
  TReadOnlyProperty<TTreeNode*, TTreeNode, &TTreeNode::getParent> Parent{this};
  void* Data = nullptr;

  int Count() const;
  TTreeNode* Item(int index) const;
  TTreeNode* getFirstChild() const { return Item(0); }
  TTreeNode* getNextSibling() const;
  TTreeNode* getPrevSibling() const;
  // 0 for a top node.
  int Level() const;
  int Index() const;
  void Expand(bool recurse);
  void Collapse(bool recurse);
  void DeleteChildren();
  // Frees the node and its children.
  void Delete();
  TTreeView* TreeView() const;
  QTreeWidgetItem* WidgetItem() const { return item_; }

 private:
  TTreeNodes* owner_;
  QTreeWidgetItem* item_;
};

class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView* view);
  ~TTreeNodes();

  // A node after the last sibling of `sibling` (a top node when null).
  TTreeNode* Add(TTreeNode* sibling, const std::string& text);
  TTreeNode* AddObject(TTreeNode* sibling, const std::string& text, void* data);
  // A last child of `parent` (a top node when null).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text);
  TTreeNode* AddChildObject(TTreeNode* parent, const std::string& text, void* data);
  // A node just before `sibling`.
  TTreeNode* Insert(TTreeNode* sibling, const std::string& text);
  void Delete(TTreeNode* node);
  void Clear();
  // All nodes, and the node at a place in tree order (parents before their
  // children).
  int Count() const { return static_cast<int>(nodes_.size()); }
  TTreeNode* Item(int index) const;
  TTreeNode* GetFirstNode() const;
  TTreeView* Owner() const { return view_; }

  TTreeNode* NodeOf(const QTreeWidgetItem* item) const;

 private:
  friend class TTreeNode;
  TTreeNode* make(QTreeWidgetItem* parentItem, int index, const std::string& text, void* data);
  void forget(QTreeWidgetItem* item);

  TTreeView* view_;
  std::unordered_map<const QTreeWidgetItem*, std::unique_ptr<TTreeNode>> nodes_;
};

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;

class TTreeView : public TWidgetControl {
  std::unique_ptr<TTreeNodes> items_;

 public:
  explicit TTreeView(TComponent* owner);
  ~TTreeView() override;

  TTreeNode* getSelected() const;
  void setSelected(TTreeNode* node);
  int getIndent() const;
  void setIndent(int indent);
  TTreeNode* getTopItem() const;
  void setTopItem(TTreeNode* node);

  TTreeNodes* const Items;
  TProperty<TTreeNode*, TTreeView, &TTreeView::getSelected, &TTreeView::setSelected> Selected{this};
  TProperty<int, TTreeView, &TTreeView::getIndent, &TTreeView::setIndent> Indent{this};
  // The first node shown; setting it scrolls.
  TProperty<TTreeNode*, TTreeView, &TTreeView::getTopItem, &TTreeView::setTopItem> TopItem{this};
  TDragMode DragMode = dmManual;

  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVChangedEvent OnExpanded;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;

  // The node at a point of the item area, null for none.
  TTreeNode* GetNodeAt(int x, int y) const;
  bool Dragging() const { return dragging_; }
  QTreeWidget* Tree() const { return tree_; }

 private:
  friend class TTreeNodes;
  bool viewportEvent(QEvent* event);

  QTreeWidget* tree_;
  std::unique_ptr<QObject> hook_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool accepted_ = false;
  int pressX_ = 0, pressY_ = 0;
};
