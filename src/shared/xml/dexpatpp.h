// One expat parser bound to an object: expat's callbacks become virtual calls
// on it. Subclasses override the slots they need; the others do nothing.
#pragma once

#include <string>

struct XML_ParserStruct;

class dexpatpp {
 public:
  dexpatpp();
  virtual ~dexpatpp();
  dexpatpp(const dexpatpp&) = delete;
  dexpatpp& operator=(const dexpatpp&) = delete;

  // Hands a piece of the document to the parser; isFinal marks its end, so a
  // document that stops inside an element fails. Returns expat's status
  // (non-zero on success); 0 when there is no parser.
  int parse(const char* data, int length, bool isFinal);
  // Makes the parser ready for a new document.
  void reset();
  // From inside a handler: the running parse stops and fails.
  void stop();
  // Where and why the last parse failed.
  int errorLine() const;
  std::string errorReason() const;

 protected:
  virtual void startElement(const char* name, const char** attributes);
  virtual void endElement(const char* name);
  virtual void characterData(const char* text, int length);
  virtual void processingInstruction(const char* target, const char* data);
  virtual void defaultHandler(const char* text, int length);
  virtual void unparsedEntityDecl(const char* entityName, const char* base, const char* systemId, const char* publicId,
                                  const char* notationName);
  virtual void notationDecl(const char* notationName, const char* base, const char* systemId, const char* publicId);

 private:
  friend struct dexpatppCallbacks;
  void bind();

  XML_ParserStruct* parser = nullptr;
  // A handler ran out of memory during the parse.
  bool outOfMemory = false;
};
