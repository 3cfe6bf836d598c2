#include "shared/xml/dexpatpp.h"

#include <expat.h>

#include <new>

namespace {

dexpatpp* self(void* userData) { return static_cast<dexpatpp*>(userData); }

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
  static void XMLCALL onNotation(void* u, const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                                 const XML_Char* publicId) {
    guarded(u, [&](dexpatpp* d) { d->notationDecl(notationName, base, systemId, publicId); });
  }
};

dexpatpp::dexpatpp() : parser(XML_ParserCreate(nullptr)) { bind(); }

dexpatpp::~dexpatpp() {
  if (parser) XML_ParserFree(parser);
}

void dexpatpp::bind() {
  if (!parser) return;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, dexpatppCallbacks::onStart, dexpatppCallbacks::onEnd);
  XML_SetCharacterDataHandler(parser, dexpatppCallbacks::onText);
  XML_SetProcessingInstructionHandler(parser, dexpatppCallbacks::onInstruction);
  // With a default handler, references to entities declared in a DTD are
  // handed to it instead of being expanded into the text.
  XML_SetDefaultHandler(parser, dexpatppCallbacks::onDefault);
  XML_SetUnparsedEntityDeclHandler(parser, dexpatppCallbacks::onUnparsedEntity);
  XML_SetNotationDeclHandler(parser, dexpatppCallbacks::onNotation);
}

int dexpatpp::parse(const char* data, int length, bool isFinal) {
  if (!parser) return 0;
  return XML_Parse(parser, data, length, isFinal ? 1 : 0) == XML_STATUS_OK ? 1 : 0;
}

void dexpatpp::reset() {
  outOfMemory = false;
  // A reset clears the handlers and the user data too.
  if (parser && XML_ParserReset(parser, nullptr)) bind();
}

void dexpatpp::stop() {
  if (parser) XML_StopParser(parser, XML_FALSE);
}

int dexpatpp::errorLine() const { return parser ? static_cast<int>(XML_GetCurrentLineNumber(parser)) : 0; }

std::string dexpatpp::errorReason() const {
  if (!parser) return "no XML parser";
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
