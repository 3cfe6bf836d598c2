// One element of an XML document: name, text, attributes and children, the
// whole subtree owned by it. Text is held as plain UTF-8, exactly as parsed
// or set, without control characters; it is escaped only when written.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/rtl/datetime.h"
#include "shared/xml/xml_attribute.h"

class TStrings;

class TXmlNode {
 public:
  // The deepest nesting a document may have; far beyond any scenario. Also
  // the most indentation levels written.
  static constexpr int kMaxDepth = 64;

  explicit TXmlNode(TXmlNode* parent = nullptr);
  ~TXmlNode();
  TXmlNode(const TXmlNode&) = delete;
  TXmlNode& operator=(const TXmlNode&) = delete;

  // Appends the child, which becomes this node's: its parent, index and the
  // depths of its whole subtree are set. Returns its index.
  int addChild(std::unique_ptr<TXmlNode> node);
  // Unlinks the child (found by identity) and hands it back; the remaining
  // children are renumbered. Null when it is not a child of this node.
  std::unique_ptr<TXmlNode> removeChild(TXmlNode* node);
  void setDepth(int newDepth);
  // Makes this node a deep copy of the source: its own attributes and
  // children are dropped, then name, text, attributes and children copied.
  // Index, depth and parent stay this node's own. Returns this node.
  TXmlNode& copyFrom(const TXmlNode& source);
  // Whether the node has children now; a node without is written as a leaf.
  bool hasChildren() const { return !children.empty(); }

  int getChildCount() const { return static_cast<int>(children.size()); }
  TXmlNode* getChild(int i) const;
  // Exact, case-sensitive name; the first match in document order.
  int indexOfChild(std::string_view elementName) const;
  TXmlNode* getChildByName(std::string_view elementName) const;
  // Direct children only; an empty element name matches any child.
  TXmlNode* findChildByAttribute(std::string_view elementName, std::string_view attributeName,
                                 std::string_view value) const;
  // Depth first through the subtree, this node first; an empty element name
  // matches any node.
  TXmlNode* findNodeByAttribute(std::string_view elementName, std::string_view attributeName, std::string_view value);
  // Depth first, this node first; the element name must match exactly.
  TXmlNode* findNodeByText(std::string_view elementName, std::string_view text);

  // Attributes are found by name in constant time once an element has more
  // than a few, so a large element reads in linear time. Rename one through
  // removeAttribute and setAttribute, not by writing its name.
  int getAttributeCount() const { return static_cast<int>(attributes.size()); }
  int indexOfAttribute(std::string_view attributeName) const;
  TXmlAttribute* getAttribute(int i) const;
  TXmlAttribute* getAttributeByName(std::string_view attributeName) const;
  // Adds the attribute, or replaces the one of the same name in its place.
  // Returns its index.
  int setAttribute(std::string name, std::string value);
  int putAttribute(std::unique_ptr<TXmlAttribute> attribute);
  // From expat's null-terminated name, value, name, value ... array.
  void setAttributes(const char** nameValuePairs);
  void removeAttribute(int i);
  void removeAttributeObject(TXmlAttribute* attribute);

  // Control characters (tabs and line breaks among them) are not kept.
  void setText(std::string_view newText);
  void appendText(std::string_view more);
  const std::string& getText() const { return text; }
  // Optional leading blanks, an optional "-" and digits, nothing else;
  // 0 for any other text.
  int getInt() const;
  // "." or "," as the decimal point; 0.0 for an empty text; raises
  // EConvertError for anything that is not a number.
  double getReal() const;
  // "mm/dd/yyyy"; raises EConvertError for anything that is not a date.
  TDateTime getDate() const;

  // Indentation of three blanks per depth level (at most kMaxDepth levels),
  // then the start tag.
  std::string getStartTagText() const;
  // One element a line: a node with children as its start tag, the
  // children's lines and its end tag; a leaf as start tag, trimmed text and
  // end tag on one line.
  void writeLines(TStrings& lines) const;

  std::string name;
  // The enclosing element; null for a root. Not owned.
  TXmlNode* parent = nullptr;
  // Position in the parent's child list.
  int index = 0;
  // 0 for a root, the parent's depth + 1 below.
  int depth = 0;

 private:
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Below this many attributes a search beats the index.
  static constexpr int kIndexedAttributes = 8;
  // Rebuilt from the list, or emptied while the list is short.
  void indexAttributes();

  std::string text;
  std::vector<std::unique_ptr<TXmlAttribute>> attributes;
  // Name to position, kept only for elements of many attributes.
  std::unordered_map<std::string, int, TNameHash, std::equal_to<>> attributeIndex;
  std::vector<std::unique_ptr<TXmlNode>> children;
};
