#include "shared/xml/dexpatpp.h"

#include <expat.h>

namespace {

dexpatpp* self(void* userData) { return static_cast<dexpatpp*>(userData); }

}  // namespace

// expat's static callbacks; each takes the object from the user data.
struct dexpatppCallbacks {
  static void XMLCALL onStart(void* u, const XML_Char* name, const XML_Char** atts) {
    self(u)->startElement(name, atts);
  }
  static void XMLCALL onEnd(void* u, const XML_Char* name) { self(u)->endElement(name); }
  static void XMLCALL onText(void* u, const XML_Char* s, int len) { self(u)->characterData(s, len); }
  static void XMLCALL onInstruction(void* u, const XML_Char* target, const XML_Char* data) {
    self(u)->processingInstruction(target, data);
  }
  static void XMLCALL onDefault(void* u, const XML_Char* s, int len) { self(u)->defaultHandler(s, len); }
  static void XMLCALL onUnparsedEntity(void* u, const XML_Char* entityName, const XML_Char* base,
                                       const XML_Char* systemId, const XML_Char* publicId,
                                       const XML_Char* notationName) {
    self(u)->unparsedEntityDecl(entityName, base, systemId, publicId, notationName);
  }
  static void XMLCALL onNotation(void* u, const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                                 const XML_Char* publicId) {
    self(u)->notationDecl(notationName, base, systemId, publicId);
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
  // A reset clears the handlers and the user data too.
  if (parser && XML_ParserReset(parser, nullptr)) bind();
}

void dexpatpp::stop() {
  if (parser) XML_StopParser(parser, XML_FALSE);
}

int dexpatpp::errorLine() const { return parser ? static_cast<int>(XML_GetCurrentLineNumber(parser)) : 0; }

std::string dexpatpp::errorReason() const {
  if (!parser) return "no XML parser";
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
