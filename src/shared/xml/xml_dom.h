// One XML document: a tree of TXmlNode built by expat from a whole text.
// A text that is not a complete, well-formed document, nests elements
// deeper than TXmlNode::kMaxDepth, holds more elements and attributes than
// maxItems or needs more of the parser's memory (the names, values and text
// the tree keeps among it) than a small multiple of its size gives no tree
// at all and an error text naming the file, the line
// and the reason. The tree is freed, searched and
// written without recursion, so a deep tree built by code is safe too.
// Declarations a document keeps in another file are not read: the document
// is read without them, with a warning, and refused when its text uses an
// entity it does not declare.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shared/xml/dexpatpp.h"
#include "shared/xml/xml_node.h"

class TStrings;

class TXmlDom : public dexpatpp {
 public:
  TXmlDom();
  ~TXmlDom() override;

  // Reads the file (separators and letter case resolved) and parses it. A
  // file that cannot be read raises EFOpenError; a bad document gives false.
  bool loadFromFile(const std::string& name);
  // Parses one whole document, replacing any tree. On failure root is null
  // and errorText says where and why.
  bool parseText(const std::string& text);
  // The root's lines; nothing without a root.
  void writeLines(TStrings& lines) const;
  // The lines, each ended by CR LF (the last too), without declaration or
  // byte-order mark; empty without a root.
  std::string getFileText() const;
  // Keeps the name as fileName and writes getFileText() to it, replacing
  // the file; raises EFCreateError when it cannot be written.
  void saveToFile(const std::string& name);

  // Every element costs a node of a few hundred bytes, however short its
  // tag, and every attribute an entry of about the same, however short its
  // name and value: the elements and attributes a parse may build, counted
  // together. A scenario's files at the largest map the game holds (150
  // regions and the nation, 32 candidates, their issues and percentages)
  // need under 100,000 of them in all; no other document we read comes near.
  static constexpr int kMaxItems = 250000;
  int maxItems = kMaxItems;
  // Elements and attributes the last parse built (more than maxItems when
  // it was refused for them).
  int itemCount() const { return items; }

  // The text last handed to the parser and the file last loaded.
  std::string sourceText;
  std::string fileName;
  // Empty after a successful parse.
  std::string errorText;
  // What a successful parse passed over (declarations the document keeps
  // in another file), each naming the file and the line: "<file>, line
  // <n>: <what>".
  std::vector<std::string> warnings;
  // The document element. Callers may put a tree they built here.
  std::unique_ptr<TXmlNode> root;

 protected:
  void startElement(const char* name, const char** attributes) override;
  void endElement(const char* name) override;
  void characterData(const char* text, int length) override;

 private:
  TXmlNode* current = nullptr;
  bool inElement = false;
  bool parsed = false;
  int items = 0;
  // Whether an element of this many attributes passes the budget; when it
  // does not, the count is marked as past it.
  bool overBudget(long long attributes);
  std::string tooMany() const;
  std::string tooLarge() const;
  // The bytes the parser reads in the current parse.
  size_t sourceBytes = 0;
};
