// One expat parser bound to an object: expat's callbacks become virtual calls
// on it. Subclasses override the slots they need; the others do nothing.
//
// The parser's own memory is counted: it allocates through this object and
// may hold at most memoryLimit bytes at once; an allocation past it fails
// the parse as expat's own shortage does. What a subclass keeps of the
// document counts in the same memory (keep). Entities declared in the
// document are expanded into its text, within expat's amplification limits
// (kMaxAmplification). Nothing is read from any file the document names:
// declarations kept outside it (a document type's, a parameter entity's)
// are passed over, each noted once in passedOver however often the
// document refers to it, and the document is read without them; an entity
// the text uses whose text lies outside, or that the document does not
// declare, fails the parse. A document declared in Windows-1252 is read as
// one that does not say what it is (Cp1252ToUtf8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct XML_ParserStruct;

class dexpatpp {
 public:
  // An entity's expansion may make the text at most this many times the
  // document's own bytes, once it passes expat's threshold (8 MB): the
  // text is held in the tree, so it may not grow without bound.
  static constexpr float kMaxAmplification = 4.0f;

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
  // From inside a handler: the parse stops and fails for this reason (the
  // first one given counts).
  void refuse(const std::string& reason);
  // A handler refused the document (refuse).
  bool refused() const { return !refusal.empty(); }
  // Where and why the last parse failed.
  int errorLine() const;
  std::string errorReason() const;
  // The byte of the input at which the failing piece starts; -1 when none.
  long long errorByteIndex() const;

  // The most the parser may hold at once (unbounded at first); the bytes it
  // holds now, and the most it held since the last parse began.
  void setMemoryLimit(size_t bytes) { memory.limit = bytes; }
  size_t memoryLimit() const { return memory.limit; }
  size_t memoryUsed() const { return memory.used; }
  size_t memoryPeak() const { return memory.peak; }
  // The last parse failed because the parser would have held more.
  bool memoryRefused() const { return memory.refused; }
  // The document being read declares a document type.
  bool hasDocumentType() const { return documentType; }
  // Declarations outside the document that the last parse passed over,
  // once each: the line of the declaration that names them (the document
  // type's own, or the parameter entity's) and what was passed over, the
  // outside file's name cut to kMaxNamedId bytes. They count in the
  // parser's memory.
  struct TPassedOver {
    int line;
    std::string what;
  };
  const std::vector<TPassedOver>& passedOverDeclarations() const { return passedOver; }
  static constexpr size_t kMaxNamedId = 60;
  // The first parameter entity the last parse did not read (its text lies
  // outside the file) and the line that refers to it: the parser reads no
  // declaration after it, since it might have declared the same names first.
  // Empty name when there was none.
  struct TUnreadReference {
    std::string name;
    int line = 0;
  };
  const TUnreadReference& firstUnreadParameterEntity() const { return firstUnread; }
  // The entity whose reference the parse refused as declared nowhere it
  // read ("%name" for a parameter entity); empty when none was.
  const std::string& undeclaredEntity() const { return undeclared; }
  // Bytes the handlers keep (keep), the notes of what was passed over
  // among them.
  size_t keptBytes() const { return kept; }
  // The general entities the last parse found declared (outside declarations
  // passed over declare none).
  const std::set<std::string>& declaredEntities() const { return declared; }

  // The parser's own allocations, counted by the allocator it is given, and
  // what the handlers keep.
  struct TParserMemory {
    size_t limit = SIZE_MAX;
    size_t used = 0;
    size_t peak = 0;
    bool refused = false;
  };

 protected:
  virtual void startElement(const char* name, const char** attributes);
  virtual void endElement(const char* name);
  virtual void characterData(const char* text, int length);
  virtual void processingInstruction(const char* target, const char* data);
  virtual void defaultHandler(const char* text, int length);
  virtual void unparsedEntityDecl(const char* entityName, const char* base, const char* systemId, const char* publicId,
                                  const char* notationName);
  virtual void notationDecl(const char* notationName, const char* base, const char* systemId, const char* publicId);
  // From inside a handler: the handler keeps this many bytes of the
  // document (names, values, text, with the defaults and entities of its
  // document type expanded). They count in the parser's memory until the
  // next reset; false, and the memory marked refused, when they would pass
  // its limit.
  bool keep(size_t bytes);

 private:
  friend struct dexpatppCallbacks;
  void bind();
  // Adds what was passed over, kept as keep keeps; false when it does not
  // fit.
  bool note(int line, std::string what);

  TParserMemory memory;
  XML_ParserStruct* parser = nullptr;
  // A handler ran out of memory during the parse.
  bool outOfMemory = false;
  // Why a handler stopped the parse; empty when expat itself refused.
  std::string refusal;
  // Bytes kept by handlers since the last reset.
  size_t kept = 0;
  bool documentType = false;
  int documentTypeLine = 0;
  std::vector<TPassedOver> passedOver;
  std::set<std::string> declared;
  // Notes for what was passed over: the outside parameter entities the
  // document declares, by the id text expat keeps for the declaration and
  // hands back at each reference to it.
  struct TOutsideEntity {
    std::string name;
    int line;
    bool told = false;
  };
  std::map<const void*, TOutsideEntity> outsideEntities;
  bool documentTypeTold = false;
  TUnreadReference firstUnread;
  std::string undeclared;
};
