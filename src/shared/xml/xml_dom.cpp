#include "shared/xml/xml_dom.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/sysutils.h"

namespace {

// Whether the document says how its bytes are to be read: a byte-order mark
// of UTF-16 or an encoding in its XML declaration.
bool declaresEncoding(std::string_view text) {
  if (text.size() >= 2 && ((text[0] == '\xFE' && text[1] == '\xFF') || (text[0] == '\xFF' && text[1] == '\xFE')))
    return true;
  if (text.substr(0, 5) != "<?xml") return false;
  const size_t end = text.find("?>");
  return text.substr(0, end).find("encoding") != std::string_view::npos;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether the declaration names the Windows code page as the encoding.
bool declaresWindows1252(std::string_view text) {
  if (text.substr(0, 5) != "<?xml") return false;
  const std::string declaration = LowerCase(text.substr(0, text.find("?>")));
  return declaration.find("windows-1252") != std::string::npos || declaration.find("cp1252") != std::string::npos;
}

// The Windows code page gives these bytes no character: they are read as
// invisible control characters, which a name then holds unseen.
bool hasNoCharacterIn1252(unsigned char b) { return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D; }

// "line <n>: ..." for the first such byte of a text read with the code
// page, and how many more it holds; nullopt when it has none.
std::optional<std::string> bytesWithoutCharacter(std::string_view text) {
  size_t first = std::string_view::npos;
  int more = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (hasNoCharacterIn1252(static_cast<unsigned char>(text[i]))) {
      if (first == std::string_view::npos)
        first = i;
      else
        ++more;
    }
  if (first == std::string_view::npos) return std::nullopt;
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[first])));
  const long line = std::count(text.begin(), text.begin() + static_cast<long>(first), '\n') + 1;
  return "line " + std::to_string(line) + ": the byte " + hex +
         (more > 0 ? " (and " + std::to_string(more) + " more such bytes)" : std::string()) +
         " has no character in Windows-1252: read as an invisible control character";
}

// The attributes of the start tag at `at` of the text, counted as the parser
// reads them; 0 when no start tag begins there.
long long attributesOfTagAt(std::string_view text, long long at) {
  if (at < 0 || static_cast<size_t>(at) >= text.size() || text[static_cast<size_t>(at)] != '<') return 0;
  size_t i = static_cast<size_t>(at) + 1;
  while (i < text.size() && !isBlank(text[i]) && text[i] != '>' && text[i] != '/') ++i;
  long long count = 0;
  for (;;) {
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size() || text[i] == '>' || text[i] == '/') return count;
    i = text.find('=', i);
    if (i == std::string_view::npos) return count;
    ++i;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return count;
    i = text.find(text[i], i + 1);
    if (i == std::string_view::npos) return count;
    ++i;
    ++count;
  }
}

// What the parser may hold while it reads a text of this many bytes: its
// buffer, which grows by doubling to hold the text (at most twice its
// size), the names, values and text the tree keeps, and room for the most
// elements and attributes a document may give (one element of that many
// attributes of distinct names takes about 25 MB). What the tree keeps of
// a document comes from its own bytes, so every document up to 64 MB fits
// (the buffer takes at most 32 MB beyond the text); only the defaults and
// entities of a document type can make it keep more. A start tag of
// millions of attributes asks for far more at once and is refused before
// the parser builds them.
size_t parserMemoryFor(size_t inputBytes) {
  constexpr size_t kWorkBytes = size_t{32} << 20;
  return inputBytes > (SIZE_MAX - kWorkBytes) / 2 ? SIZE_MAX : 2 * inputBytes + kWorkBytes;
}

size_t lengthOf(const char* s) { return s ? std::strlen(s) : 0; }

bool isPredefinedEntity(std::string_view name) {
  return name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos";
}

// The text without the zero bytes of a text of two bytes a letter, so that
// its markup is found as in one of one byte.
std::string withoutZeros(std::string_view input) {
  std::string text;
  text.reserve(input.size());
  for (char c : input)
    if (c != '\0') text += c;
  return text;
}

struct TReference {
  int line;
  std::string name;
};

// The first reference in the text (an attribute value's, an entity value's
// or a default's included; comments, character data sections and
// instructions passed over) to an entity the document does not declare.
// A parser that reads a document without declarations it names outside
// passes such a reference over silently where it stands in an attribute
// value. The text comes without its zero bytes (withoutZeros), so that a
// text of two bytes a letter is read too.
std::optional<TReference> undeclaredReference(const std::string& text, const std::set<std::string>& declared) {
  const auto skip = [&](size_t at, std::string_view open, std::string_view close) -> size_t {
    if (text.compare(at, open.size(), open) != 0) return std::string::npos;
    const size_t end = text.find(close, at + open.size());
    return end == std::string::npos ? text.size() : end + close.size();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      size_t past = skip(i, "<!--", "-->");
      if (past == std::string::npos) past = skip(i, "<![CDATA[", "]]>");
      if (past == std::string::npos) past = skip(i, "<?", "?>");
      i = past == std::string::npos ? i + 1 : past;
      continue;
    }
    if (text[i] != '&' || i + 1 >= text.size() || text[i + 1] == '#') {
      ++i;
      continue;
    }
    const size_t end = text.find_first_of(";&< \t\r\n\"'", i + 1);
    if (end != std::string::npos && text[end] == ';') {
      const std::string_view name(text.data() + i + 1, end - i - 1);
      if (!isPredefinedEntity(name) && !declared.count(std::string(name)))
        return TReference{static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(i), '\n')) + 1,
                          std::string(name)};
    }
    ++i;
  }
  return std::nullopt;
}

bool isNameEnd(char c) { return isBlank(c) || c == '"' || c == '\''; }

// The line of the text's first declaration of the entity (a parameter
// entity's when `parameter`); 0 when it has none.
int declarationLine(const std::string& text, std::string_view name, bool parameter) {
  for (size_t at = text.find("<!ENTITY"); at != std::string::npos; at = text.find("<!ENTITY", at + 1)) {
    size_t i = at + 8;
    if (i >= text.size() || !isBlank(text[i])) continue;
    while (i < text.size() && isBlank(text[i])) ++i;
    if (parameter) {
      if (i >= text.size() || text[i] != '%') continue;
      ++i;
      while (i < text.size() && isBlank(text[i])) ++i;
    }
    if (text.compare(i, name.size(), name) != 0 || i + name.size() >= text.size() || !isNameEnd(text[i + name.size()]))
      continue;
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 1;
  }
  return 0;
}

// Why the text's use of an entity is refused: it is declared nowhere the
// parser read. One declared after a parameter entity whose declarations lie
// outside is declared, but not read: those declarations might have declared
// it first.
std::string undeclaredReason(const std::string& text, const std::string& entity,
                             const dexpatpp::TUnreadReference& unread) {
  const bool parameter = !entity.empty() && entity[0] == '%';
  const std::string name = parameter ? entity.substr(1) : entity;
  const std::string told = std::string(parameter ? "the parameter entity \"" : "the entity \"") + name + "\"";
  const int line = unread.name.empty() ? 0 : declarationLine(text, name, parameter);
  if (line > 0 && line >= unread.line)
    return told + " is declared on line " + IntToStr(line) + ", after the parameter entity \"" + unread.name +
           "\" on line " + IntToStr(unread.line) +
           " whose declarations lie outside the file: no declaration after it is read";
  return told + " is not declared in the file";
}

}  // namespace

TXmlDom::TXmlDom() = default;

TXmlDom::~TXmlDom() = default;

bool TXmlDom::loadFromFile(const std::string& name) {
  fileName = name;
  return parseText(ReadFileBytes(name));
}

bool TXmlDom::parseText(const std::string& text) {
  root.reset();
  current = nullptr;
  inElement = false;
  errorText.clear();
  warnings.clear();
  items = 0;
  sourceText = text;
  if (parsed) reset();
  parsed = true;

  // Text that is not UTF-8 and does not say what it is was written with the
  // Windows code page; anything else goes to the parser as it is.
  const bool asIs = IsValidUtf8(text) || declaresEncoding(text);
  const std::string converted = asIs ? std::string() : Cp1252ToUtf8(text);
  const std::string& input = asIs ? text : converted;
  const bool fits = input.size() <= static_cast<size_t>(INT_MAX);
  sourceBytes = input.size();
  setMemoryLimit(memoryUsed() + parserMemoryFor(input.size()));
  const bool ok = fits && parse(input.data(), static_cast<int>(input.size()), true) != 0;
  current = nullptr;
  inElement = false;
  std::optional<TReference> undeclared;
  const std::string markup = passedOverDeclarations().empty() ? std::string() : withoutZeros(input);
  if (ok && root && !passedOverDeclarations().empty()) undeclared = undeclaredReference(markup, declaredEntities());
  if (ok && root && !undeclared) {
    for (const TPassedOver& p : passedOverDeclarations())
      warnings.push_back((fileName.empty() ? "" : fileName + ", ") + "line " + IntToStr(p.line) + ": " + p.what);
    if (!asIs || declaresWindows1252(text))
      if (std::optional<std::string> unseen = bytesWithoutCharacter(text))
        warnings.push_back((fileName.empty() ? "" : fileName + ", ") + *unseen);
    return true;
  }
  if (undeclared) {
    root.reset();
    errorText = (fileName.empty() ? "" : fileName + ", ") + "line " + IntToStr(undeclared->line) + ": " +
                undeclaredReason(markup, undeclared->name, firstUnreadParameterEntity());
    return false;
  }

  // Half a tree is worse than none: callers would take it for the document.
  root.reset();
  errorText = fileName.empty() ? "" : fileName + ", ";
  std::string reason = errorReason();
  if (!undeclaredEntity().empty())
    reason = undeclaredReason(withoutZeros(input), undeclaredEntity(), firstUnreadParameterEntity());
  if (memoryRefused() && !refused()) {
    // The parser holds a start tag's attributes before we see any of them:
    // a tag of too many is told as such, whatever ran out first.
    if (overBudget(attributesOfTagAt(input, errorByteIndex())))
      reason = tooMany();
    else
      reason = tooLarge();
  }
  errorText += fits ? "line " + IntToStr(errorLine()) + ": " + reason : "document too large";
  return false;
}

void TXmlDom::writeLines(TStrings& lines) const {
  if (root) root->writeLines(lines);
}

std::string TXmlDom::getFileText() const {
  TStringList lines;
  writeLines(lines);
  std::string bytes;
  for (int i = 0; i < lines.Count(); ++i) {
    bytes += lines[i];
    bytes += "\r\n";
  }
  return bytes;
}

void TXmlDom::saveToFile(const std::string& name) {
  fileName = name;
  WriteFileBytes(name, getFileText());
}

void TXmlDom::startElement(const char* name, const char** attributes) {
  inElement = true;
  if (!current && root) current = root.get();
  if (current && current->depth + 1 >= TXmlNode::kMaxDepth) {
    refuse("elements nested deeper than " + IntToStr(TXmlNode::kMaxDepth) + " levels");
    return;
  }
  // The element's attributes are counted before any of them is built.
  int attributeCount = 0;
  for (const char** p = attributes; p && p[0] && p[1]; p += 2) ++attributeCount;
  if (overBudget(attributeCount)) {
    refuse(tooMany());
    return;
  }
  items += 1 + attributeCount;
  // Defaulted attributes come in the list too: a document type may give
  // every element a long one.
  size_t bytes = lengthOf(name);
  for (const char** p = attributes; p && p[0] && p[1]; p += 2) bytes += lengthOf(p[0]) + lengthOf(p[1]);
  if (!keep(bytes)) {
    refuse(tooLarge());
    return;
  }
  auto node = std::make_unique<TXmlNode>(current);
  node->name = name;
  node->setAttributes(attributes);
  TXmlNode* added = node.get();
  if (!root)
    root = std::move(node);
  else
    current->addChild(std::move(node));
  current = added;
}

bool TXmlDom::overBudget(long long attributes) {
  // The element itself and its attributes.
  if (attributes < maxItems - items) return false;
  items = maxItems + 1;
  return true;
}

std::string TXmlDom::tooMany() const { return "more than " + IntToStr(maxItems) + " elements and attributes"; }

std::string TXmlDom::tooLarge() const {
  const std::string limit = std::to_string(parserMemoryFor(sourceBytes) >> 20) + " MB";
  return hasDocumentType() ? "with the defaults and entities of its document type it needs more than " + limit
                           : "the parser needs more than " + limit + " to read it";
}

void TXmlDom::endElement(const char*) {
  if (current) current = current->parent;
  // Text after a child's end tag is not its parent's.
  inElement = false;
}

void TXmlDom::characterData(const char* text, int length) {
  if (!inElement || !current || length <= 0) return;
  if (!keep(static_cast<size_t>(length))) {
    refuse(tooLarge());
    return;
  }
  current->appendText(std::string_view(text, static_cast<size_t>(length)));
}
