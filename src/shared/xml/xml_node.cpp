/*
 * Builds and serves an element tree in which each node owns its children and attributes through
 * unique_ptr. It keeps each child's parent, index and depth consistent as children are added or
 * removed. Attributes are found by name through a hash index once an element has more than
 * kIndexedAttributes of them. Text is stored without control characters and is escaped only when
 * writeLines turns the tree into indented lines. Freeing, depth updates, searches and writing use
 * explicit stacks instead of recursion, so their stack use does not grow with nesting depth.
 */
#include "shared/xml/xml_node.h"

#include <utility>

#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"
#include "shared/xml/xml_escape.h"

namespace {

// Bytes below 0x20 and DEL count as control; bytes of 0x80 and above do not, so multibyte UTF-8
// passes through appendPrintable intact.
bool isControl(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

void appendPrintable(std::string& to, std::string_view from) {
  for (const char c : from)
    if (!isControl(c)) to += c;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, an optional minus sign, then digits up to the end.
bool isPlainInteger(std::string_view t) {
  // Only spaces are skipped, so a leading tab fails. For example, "  -42" passes, while "-" fails
  // because i reaches the end right after the sign, and "4 2" fails on the inner blank.
  size_t i = t.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (t[i] == '-') ++i;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (!isDigit(t[i])) return false;
  return true;
}

// Capped, so that a tree built deeper than any document we read still
// writes in time linear in its size.
std::string indentation(int depth) {
  // Clamped to 0..kMaxDepth, so depth 100 gives 64 levels, which is 192 blanks.
  const int levels = depth < 0 ? 0 : depth < TXmlNode::kMaxDepth ? depth : TXmlNode::kMaxDepth;
  return std::string(static_cast<size_t>(levels) * 3, ' ');
}

// Depth-first, node first, children in order, without recursion: a hostile
// document may nest far deeper than the stack allows.
template <typename Node, typename Visit>
Node* firstInPreorder(Node* start, Visit matches) {
  // Children are pushed in reverse so that the first child is popped next, giving document order.
  // The result is the first match, or null when nothing matches.
  std::vector<Node*> pending{start};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (matches(*node)) return node;
    for (int i = node->getChildCount() - 1; i >= 0; --i) pending.push_back(node->getChild(i));
  }
  return nullptr;
}

}  // namespace

TXmlNode::TXmlNode(TXmlNode* parent) : parent(parent) {}

// Each popped node has its children moved onto pending before it is destroyed, so its own
// destructor finds an empty list and nested destructor calls go only one level deep.
TXmlNode::~TXmlNode() {
  // Frees the subtree level by level instead of recursing on its depth.
  std::vector<std::unique_ptr<TXmlNode>> pending = std::move(children);
  while (!pending.empty()) {
    std::unique_ptr<TXmlNode> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->children) pending.push_back(std::move(child));
    node->children.clear();
  }
}

int TXmlNode::addChild(std::unique_ptr<TXmlNode> node) {
  // A null node adds nothing and gives -1. The index is the old count, and setDepth renumbers the
  // whole moved subtree.
  if (!node) return -1;
  node->parent = this;
  node->index = getChildCount();
  node->setDepth(depth + 1);
  children.push_back(std::move(node));
  return children.back()->index;
}

// Matches by pointer identity and renumbers every remaining child; the removed node keeps its old
// depth until it is added somewhere.
std::unique_ptr<TXmlNode> TXmlNode::removeChild(TXmlNode* node) {
  for (auto it = children.begin(); it != children.end(); ++it) {
    if (it->get() != node) continue;
    std::unique_ptr<TXmlNode> removed = std::move(*it);
    children.erase(it);
    for (int i = 0; i < getChildCount(); ++i) children[i]->index = i;
    removed->parent = nullptr;
    return removed;
  }
  return nullptr;
}

TXmlNode& TXmlNode::copyFrom(const TXmlNode& source) {
  // The self-copy guard matters because clearing children first would destroy the source's subtree
  // before it is read. Attributes go through setAttribute so the name index is rebuilt, and
  // children go through addChild so index and depth are set.
  if (&source == this) return *this;
  attributes.clear();
  attributeIndex.clear();
  children.clear();
  name = source.name;
  text = source.text;
  for (const auto& a : source.attributes) setAttribute(a->name, a->value);
  for (const auto& child : source.children) {
    auto copy = std::make_unique<TXmlNode>(this);
    copy->copyFrom(*child);
    addChild(std::move(copy));
  }
  return *this;
}

// Each child takes its parent's already updated depth plus one. For example, setDepth(2) gives a
// child 3 and a grandchild 4.
void TXmlNode::setDepth(int newDepth) {
  depth = newDepth;
  std::vector<TXmlNode*> pending{this};
  while (!pending.empty()) {
    TXmlNode* node = pending.back();
    pending.pop_back();
    for (auto& child : node->children) {
      child->depth = node->depth + 1;
      pending.push_back(child.get());
    }
  }
}

TXmlNode* TXmlNode::getChild(int i) const { return i >= 0 && i < getChildCount() ? children[i].get() : nullptr; }

int TXmlNode::indexOfChild(std::string_view elementName) const {
  for (int i = 0; i < getChildCount(); ++i)
    if (children[i]->name == elementName) return i;
  return -1;
}

TXmlNode* TXmlNode::getChildByName(std::string_view elementName) const { return getChild(indexOfChild(elementName)); }

TXmlNode* TXmlNode::findChildByAttribute(std::string_view elementName, std::string_view attributeName,
                                         std::string_view value) const {
  for (const auto& child : children) {
    if (!elementName.empty() && child->name != elementName) continue;
    const TXmlAttribute* a = child->getAttributeByName(attributeName);
    if (a && a->value == value) return child.get();
  }
  return nullptr;
}

TXmlNode* TXmlNode::findNodeByAttribute(std::string_view elementName, std::string_view attributeName,
                                        std::string_view value) {
  return firstInPreorder(this, [&](const TXmlNode& node) {
    if (!elementName.empty() && node.name != elementName) return false;
    const TXmlAttribute* a = node.getAttributeByName(attributeName);
    return a && a->value == value;
  });
}

TXmlNode* TXmlNode::findNodeByText(std::string_view elementName, std::string_view wanted) {
  return firstInPreorder(this, [&](const TXmlNode& node) { return node.name == elementName && node.text == wanted; });
}

// The index is non-empty only above kIndexedAttributes attributes; otherwise a linear scan is
// used. The transparent hash lets a string_view be looked up without building a string.
int TXmlNode::indexOfAttribute(std::string_view attributeName) const {
  if (!attributeIndex.empty()) {
    const auto found = attributeIndex.find(attributeName);
    return found == attributeIndex.end() ? -1 : found->second;
  }
  for (int i = 0; i < getAttributeCount(); ++i)
    if (attributes[i]->name == attributeName) return i;
  return -1;
}

TXmlAttribute* TXmlNode::getAttribute(int i) const {
  return i >= 0 && i < getAttributeCount() ? attributes[i].get() : nullptr;
}

TXmlAttribute* TXmlNode::getAttributeByName(std::string_view attributeName) const {
  return getAttribute(indexOfAttribute(attributeName));
}

int TXmlNode::setAttribute(std::string name, std::string value) {
  return putAttribute(std::make_unique<TXmlAttribute>(std::move(name), std::move(value)));
}

// A replacement keeps the old position, so list order and index entries stay valid; only a new
// name appends. Appending the ninth attribute (9 > 8) builds the whole index, and later ones are
// added one entry at a time.
int TXmlNode::putAttribute(std::unique_ptr<TXmlAttribute> attribute) {
  if (!attribute) return -1;
  const int i = indexOfAttribute(attribute->name);
  if (i < 0) {
    attribute->index = getAttributeCount();
    attributes.push_back(std::move(attribute));
    if (!attributeIndex.empty())
      attributeIndex.emplace(attributes.back()->name, attributes.back()->index);
    else if (getAttributeCount() > kIndexedAttributes)
      indexAttributes();
    return attributes.back()->index;
  }
  attribute->index = i;
  attributes[i] = std::move(attribute);
  return i;
}

void TXmlNode::setAttributes(const char** nameValuePairs) {
  if (!nameValuePairs) return;
  // Stops at the first null name or value.
  for (const char** p = nameValuePairs; p[0] && p[1]; p += 2) setAttribute(p[0], p[1]);
}

// Later attributes shift down and are renumbered. The index is then rebuilt, or emptied when 8 or
// fewer remain.
void TXmlNode::removeAttribute(int i) {
  if (i < 0 || i >= getAttributeCount()) return;
  attributes.erase(attributes.begin() + i);
  for (int k = i; k < getAttributeCount(); ++k) attributes[k]->index = k;
  indexAttributes();
}

void TXmlNode::indexAttributes() {
  attributeIndex.clear();
  if (getAttributeCount() <= kIndexedAttributes) return;
  attributeIndex.reserve(attributes.size());
  for (const auto& a : attributes) attributeIndex.emplace(a->name, a->index);
}

void TXmlNode::removeAttributeObject(TXmlAttribute* attribute) {
  if (attribute && getAttribute(attribute->index) == attribute) removeAttribute(attribute->index);
}

void TXmlNode::setText(std::string_view newText) {
  text.clear();
  appendPrintable(text, newText);
}

void TXmlNode::appendText(std::string_view more) { appendPrintable(text, more); }

// Only plain integers reach StrToIntDef, so "3.5" or "12abc" give 0.
int TXmlNode::getInt() const { return isPlainInteger(text) ? StrToIntDef(text, 0) : 0; }

// Rethrown with the element name in front, so the message says which element held the bad number.
double TXmlNode::getReal() const {
  if (text.empty()) return 0.0;
  try {
    return StrToFloat(text);
  } catch (const EConvertError& e) {
    throw EConvertError(name + ": " + e.what());
  }
}

TDateTime TXmlNode::getDate() const {
  try {
    return StrToDate(text);
  } catch (const EConvertError& e) {
    throw EConvertError(name + ": " + e.what());
  }
}

// Attributes are written in list order, each value escaped by getAssignmentText.
std::string TXmlNode::getStartTagText() const {
  std::string tag = indentation(depth);
  (tag += '<') += name;
  for (const auto& a : attributes) (tag += ' ') += a->getAssignmentText();
  return tag += '>';
}

// Each stack entry holds a node with children and the index of its next child to enter. Leaves are
// written whole on one line and never pushed, and a node's end tag is added once all its children
// have been entered.
void TXmlNode::writeLines(TStrings& lines) const {
  // An explicit stack of (node, next child) in place of recursion.
  std::vector<std::pair<const TXmlNode*, int>> open;
  auto enter = [&](const TXmlNode* node) {
    if (!node->hasChildren()) {
      // The text is trimmed, then escaped. A node with children has its own text left unwritten.
      lines.Add(node->getStartTagText() + xmlEscape(Trim(node->text)) + "</" + node->name + ">");
      return;
    }
    lines.Add(node->getStartTagText());
    open.emplace_back(node, 0);
  };
  enter(this);
  while (!open.empty()) {
    auto& [node, next] = open.back();
    if (next < node->getChildCount()) {
      enter(node->children[next++].get());
      continue;
    }
    lines.Add(indentation(node->depth) + "</" + node->name + ">");
    open.pop_back();
  }
}
