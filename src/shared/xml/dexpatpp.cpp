#include "shared/xml/dexpatpp.h"

// The amplification limits are declared for a library built with DTD
// support, which every expat we link is (it expands declared entities).
#ifndef XML_DTD
#define XML_DTD 1
#endif
#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>
#include <string_view>

#include "platform/rtl/sysutils.h"

namespace {

dexpatpp* self(void* userData) { return static_cast<dexpatpp*>(userData); }

// An outside file's name as a message gives it: a name of any length would
// make the message as long.
std::string readableId(std::string_view id) {
  if (id.size() <= dexpatpp::kMaxNamedId) return std::string(id);
  size_t cut = dexpatpp::kMaxNamedId;
  // Not inside a character of several bytes.
  while (cut > 0 && (static_cast<unsigned char>(id[cut]) & 0xC0) == 0x80) --cut;
  return std::string(id.substr(0, cut)) + "... (" + std::to_string(id.size()) + " bytes)";
}

// Windows-1252 as a document declares it, read as Cp1252ToUtf8 reads a
// document that does not say what it is: each byte one character.
bool isWindows1252(const XML_Char* name) {
  std::string lower;
  for (const XML_Char* c = name; c && *c; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  return lower == "windows-1252" || lower == "cp1252";
}

int XMLCALL onUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
  if (!isWindows1252(name)) return XML_STATUS_ERROR;
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(std::string_view(&byte, 1));
    // One, two or three bytes: a character of the Basic Multilingual Plane.
    const auto at = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    int code = at(0);
    if (utf8.size() == 2) code = ((at(0) & 0x1F) << 6) | (at(1) & 0x3F);
    if (utf8.size() == 3) code = ((at(0) & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
    info->map[b] = code;
  }
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

using TParserMemory = dexpatpp::TParserMemory;

// expat's allocator takes no user data: the parser being called is charged
// for what it allocates, and each block remembers whom it was charged to.
thread_local TParserMemory* charged = nullptr;

struct TCharging {
  explicit TCharging(TParserMemory& memory) : previous(charged) { charged = &memory; }
  ~TCharging() { charged = previous; }
  TCharging(const TCharging&) = delete;
  TCharging& operator=(const TCharging&) = delete;
  TParserMemory* previous;
};

struct alignas(std::max_align_t) TBlockHeader {
  TParserMemory* owner;
  size_t size;
};

// Whether the owner may hold `more` bytes beyond what it holds.
bool admits(TParserMemory* owner, size_t more) {
  if (more > SIZE_MAX - sizeof(TBlockHeader)) return false;
  if (!owner || (more <= owner->limit && owner->used <= owner->limit - more)) return true;
  owner->refused = true;
  return false;
}

void held(TParserMemory* owner, size_t before, size_t after) {
  if (!owner) return;
  owner->used = owner->used - before + after;
  owner->peak = std::max(owner->peak, owner->used);
}

void* XMLCALL countedMalloc(size_t size) {
  TParserMemory* owner = charged;
  if (!admits(owner, size)) return nullptr;
  auto* block = static_cast<TBlockHeader*>(std::malloc(sizeof(TBlockHeader) + size));
  if (!block) return nullptr;
  *block = {owner, size};
  held(owner, 0, size);
  return block + 1;
}

void XMLCALL countedFree(void* p) {
  if (!p) return;
  TBlockHeader* block = static_cast<TBlockHeader*>(p) - 1;
  held(block->owner, block->size, 0);
  std::free(block);
}

void* XMLCALL countedRealloc(void* p, size_t size) {
  if (!p) return countedMalloc(size);
  TBlockHeader* block = static_cast<TBlockHeader*>(p) - 1;
  const TBlockHeader was = *block;
  if (size > was.size && !admits(was.owner, size - was.size)) return nullptr;
  auto* moved = static_cast<TBlockHeader*>(std::realloc(block, sizeof(TBlockHeader) + size));
  if (!moved) return nullptr;
  moved->size = size;
  held(was.owner, was.size, size);
  return moved + 1;
}

const XML_Memory_Handling_Suite kCountedMemory = {countedMalloc, countedRealloc, countedFree};

}  // namespace

// expat's static callbacks; each takes the object from the user data.
// A handler that runs out of memory stops the parse, which then fails as
// expat's own shortage does: nothing is thrown through expat's C frames.
struct dexpatppCallbacks {
  template <typename Handler>
  static void guarded(void* u, Handler handler) {
    try {
      handler(self(u));
    } catch (const std::bad_alloc&) {
      self(u)->outOfMemory = true;
      self(u)->stop();
    }
  }
  static void XMLCALL onStart(void* u, const XML_Char* name, const XML_Char** atts) {
    guarded(u, [&](dexpatpp* d) { d->startElement(name, atts); });
  }
  static void XMLCALL onEnd(void* u, const XML_Char* name) {
    guarded(u, [&](dexpatpp* d) { d->endElement(name); });
  }
  static void XMLCALL onText(void* u, const XML_Char* s, int len) {
    guarded(u, [&](dexpatpp* d) { d->characterData(s, len); });
  }
  static void XMLCALL onInstruction(void* u, const XML_Char* target, const XML_Char* data) {
    guarded(u, [&](dexpatpp* d) { d->processingInstruction(target, data); });
  }
  static void XMLCALL onDefault(void* u, const XML_Char* s, int len) {
    guarded(u, [&](dexpatpp* d) { d->defaultHandler(s, len); });
  }
  static void XMLCALL onUnparsedEntity(void* u, const XML_Char* entityName, const XML_Char* base,
                                       const XML_Char* systemId, const XML_Char* publicId,
                                       const XML_Char* notationName) {
    guarded(u, [&](dexpatpp* d) { d->unparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
  }
  // Reading a file the document names is not ours to do. An entity the
  // text uses is refused: its text would be lost unseen. Declarations
  // outside the file (the document type's own, or a parameter entity's) are
  // passed over and the document read without them, as a parser that does
  // not fetch them reads it, told once for each declaration however often
  // the document refers to it; what the text then uses of them is refused
  // as undeclared (onSkippedEntity).
  static int XMLCALL onExternalEntity(XML_Parser p, const XML_Char* context, const XML_Char*, const XML_Char* systemId,
                                      const XML_Char*) {
    dexpatpp* d = self(XML_GetUserData(p));
    try {
      const std::string named = readableId(systemId ? systemId : "");
      if (!context) {
        // A parameter entity is known by the id text expat kept for its
        // declaration; the document type's own declarations by none.
        const auto outside = d->outsideEntities.find(systemId);
        if (outside != d->outsideEntities.end()) {
          dexpatpp::TOutsideEntity& entity = outside->second;
          if (d->firstUnread.name.empty())
            d->firstUnread = {entity.name, static_cast<int>(XML_GetCurrentLineNumber(p))};
          if (entity.told) return XML_STATUS_OK;
          entity.told = true;
          return d->note(entity.line, "the parameter entity \"" + readableId(entity.name) +
                                          "\" keeps its declarations in \"" + named +
                                          "\", outside the file: read without them")
                     ? XML_STATUS_OK
                     : XML_STATUS_ERROR;
        }
        if (d->documentTypeTold) return XML_STATUS_OK;
        d->documentTypeTold = true;
        return d->note(d->documentTypeLine,
                       "the document type's declarations in \"" + named + "\" lie outside the file: read without them")
                   ? XML_STATUS_OK
                   : XML_STATUS_ERROR;
      }
      if (d->refusal.empty())
        d->refusal =
            "the entity of \"" + named + "\" lies outside the file; only entities declared with their text are read";
    } catch (const std::bad_alloc&) {
      d->outOfMemory = true;
    }
    return XML_STATUS_ERROR;
  }
  // The general entities the document declares, as the parser takes them
  // (unparsed entities are told to onUnparsedEntity instead), and the
  // parameter entities whose text lies outside, with their lines, for the one
  // warning their references give.
  static void XMLCALL onEntityDecl(void* u, const XML_Char* name, int isParameter, const XML_Char*, int,
                                   const XML_Char*, const XML_Char* systemId, const XML_Char*, const XML_Char*) {
    guarded(u, [&](dexpatpp* d) {
      const std::string entity = name;
      if (isParameter) {
        if (!systemId) return;
        if (!d->keep(entity.size() + sizeof(dexpatpp::TOutsideEntity))) return d->stop();
        d->outsideEntities[systemId] = {entity, static_cast<int>(XML_GetCurrentLineNumber(d->parser))};
        return;
      }
      // The name is kept twice, the parser's and ours.
      if (!d->keep(entity.size())) return d->stop();
      d->declared.insert(entity);
    });
  }
  static void XMLCALL onDocumentType(void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    dexpatpp* d = self(u);
    d->documentType = true;
    d->documentTypeLine = static_cast<int>(XML_GetCurrentLineNumber(d->parser));
  }
  // Only when the document refers to declarations outside it: what they
  // hold is unknown, and the text would be read without it.
  static void XMLCALL onSkippedEntity(void* u, const XML_Char* name, int isParameter) {
    guarded(u, [&](dexpatpp* d) {
      if (d->undeclared.empty()) d->undeclared = (isParameter ? "%" : "") + std::string(name);
      d->refuse(std::string("the entity \"") + name + "\" is not declared in the file");
    });
  }
  static void XMLCALL onNotation(void* u, const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                                 const XML_Char* publicId) {
    guarded(u, [&](dexpatpp* d) { d->notationDecl(notationName, base, systemId, publicId); });
  }
};

dexpatpp::dexpatpp() {
  TCharging charging(memory);
  parser = XML_ParserCreate_MM(nullptr, &kCountedMemory, nullptr);
  bind();
}

dexpatpp::~dexpatpp() {
  if (parser) XML_ParserFree(parser);
}

void dexpatpp::bind() {
  if (!parser) return;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, dexpatppCallbacks::onStart, dexpatppCallbacks::onEnd);
  XML_SetCharacterDataHandler(parser, dexpatppCallbacks::onText);
  XML_SetProcessingInstructionHandler(parser, dexpatppCallbacks::onInstruction);
  // Entities declared in the document are expanded into its text, not
  // handed to the default handler (whose text we drop).
  XML_SetDefaultHandlerExpand(parser, dexpatppCallbacks::onDefault);
  XML_SetExternalEntityRefHandler(parser, dexpatppCallbacks::onExternalEntity);
  // Every parameter entity goes through the handler above, or is expanded
  // when its text is in the document, so none is passed over unseen.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
  XML_SetStartDoctypeDeclHandler(parser, dexpatppCallbacks::onDocumentType);
  XML_SetSkippedEntityHandler(parser, dexpatppCallbacks::onSkippedEntity);
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, kMaxAmplification);
  XML_SetUnparsedEntityDeclHandler(parser, dexpatppCallbacks::onUnparsedEntity);
  XML_SetEntityDeclHandler(parser, dexpatppCallbacks::onEntityDecl);
  XML_SetNotationDeclHandler(parser, dexpatppCallbacks::onNotation);
  XML_SetUnknownEncodingHandler(parser, onUnknownEncoding, nullptr);
}

int dexpatpp::parse(const char* data, int length, bool isFinal) {
  if (!parser) return 0;
  TCharging charging(memory);
  memory.peak = memory.used;
  memory.refused = false;
  return XML_Parse(parser, data, length, isFinal ? 1 : 0) == XML_STATUS_OK ? 1 : 0;
}

void dexpatpp::reset() {
  outOfMemory = false;
  refusal.clear();
  passedOver.clear();
  declared.clear();
  outsideEntities.clear();
  documentTypeTold = false;
  firstUnread = {};
  undeclared.clear();
  documentType = false;
  memory.refused = false;
  held(&memory, kept, 0);
  kept = 0;
  TCharging charging(memory);
  // A reset clears the handlers, the user data and the limits too.
  if (parser && XML_ParserReset(parser, nullptr)) bind();
}

bool dexpatpp::note(int line, std::string what) {
  // The note and its place in the list.
  if (!keep(what.size() + sizeof(TPassedOver))) return false;
  passedOver.push_back({line, std::move(what)});
  return true;
}

bool dexpatpp::keep(size_t bytes) {
  if (!admits(&memory, bytes)) return false;
  held(&memory, 0, bytes);
  kept += bytes;
  return true;
}

void dexpatpp::stop() {
  if (parser) XML_StopParser(parser, XML_FALSE);
}

void dexpatpp::refuse(const std::string& reason) {
  if (refusal.empty()) refusal = reason;
  stop();
}

long long dexpatpp::errorByteIndex() const {
  return parser ? static_cast<long long>(XML_GetCurrentByteIndex(parser)) : -1;
}

int dexpatpp::errorLine() const { return parser ? static_cast<int>(XML_GetCurrentLineNumber(parser)) : 0; }

std::string dexpatpp::errorReason() const {
  if (!parser) return "no XML parser";
  if (!refusal.empty()) return refusal;
  if (outOfMemory) return XML_ErrorString(XML_ERROR_NO_MEMORY);
  const XML_LChar* reason = XML_ErrorString(XML_GetErrorCode(parser));
  return reason ? reason : "unknown error";
}

void dexpatpp::startElement(const char*, const char**) {}
void dexpatpp::endElement(const char*) {}
void dexpatpp::characterData(const char*, int) {}
void dexpatpp::processingInstruction(const char*, const char*) {}
void dexpatpp::defaultHandler(const char*, int) {}
void dexpatpp::unparsedEntityDecl(const char*, const char*, const char*, const char*, const char*) {}
void dexpatpp::notationDecl(const char*, const char*, const char*, const char*) {}
