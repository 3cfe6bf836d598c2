#include "shared/xml/xml_dom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "platform/rtl/files.h"
#include "platform/rtl/strings.h"
#include "support/test_support.h"

namespace {

using kzt_test::LinesOf;

std::unique_ptr<TXmlDom> parsed(const std::string& text) {
  auto dom = std::make_unique<TXmlDom>();
  EXPECT_TRUE(dom->parseText(text)) << dom->errorText;
  return dom;
}

std::vector<std::string> written(const TXmlDom& dom) {
  TStringList lines;
  dom.writeLines(lines);
  return LinesOf(lines);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Names, attributes, children and leaf texts; the text of an element with
// children is not written, so it is not compared.
void expectSameTree(const TXmlNode& a, const TXmlNode& b) {
  EXPECT_EQ(a.name, b.name);
  ASSERT_EQ(a.getAttributeCount(), b.getAttributeCount()) << a.name;
  for (int i = 0; i < a.getAttributeCount(); ++i) {
    EXPECT_EQ(a.getAttribute(i)->name, b.getAttribute(i)->name);
    EXPECT_EQ(a.getAttribute(i)->value, b.getAttribute(i)->value);
  }
  ASSERT_EQ(a.getChildCount(), b.getChildCount()) << a.name;
  if (!a.hasChildren()) {
    EXPECT_EQ(a.getText(), b.getText()) << a.name;
  }
  for (int i = 0; i < a.getChildCount(); ++i) expectSameTree(*a.getChild(i), *b.getChild(i));
}

const char* const kParties =
    "<?xml version=\"1.0\"?>\n"
    "<!-- two parties -->\n"
    "<parties>\n"
    "   <party id=\"red\" kind=\"major\"><name>Red</name><seats>12</seats></party>\n"
    "   <party id=\"blue\"><name>Blue</name>\n"
    "      <leaders><leader id=\"b1\"><name>Red</name></leader></leaders>\n"
    "   </party>\n"
    "   <party id=\"red\"><name>Second red</name></party>\n"
    "</parties>\n";

TEST(XmlDomTest, BuildsTheTreeAndFindsElementsByNameAndAttribute) {
  auto dom = parsed(kParties);
  TXmlNode* root = dom->root.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "parties");
  EXPECT_EQ(root->parent, nullptr);
  ASSERT_EQ(root->getChildCount(), 3);

  // Exact name, first match; children in document order.
  TXmlNode* first = root->getChildByName("party");
  EXPECT_EQ(first, root->getChild(0));
  EXPECT_EQ(root->indexOfChild("party"), 0);
  EXPECT_EQ(root->getChildByName("Party"), nullptr);
  EXPECT_EQ(root->indexOfChild("nothing"), -1);
  EXPECT_EQ(root->getChild(3), nullptr);
  EXPECT_EQ(root->getChild(-1), nullptr);
  EXPECT_EQ(root->getChild(2)->getChildByName("name")->getText(), "Second red");

  TXmlNode* blue = root->getChild(1);
  EXPECT_EQ(blue->index, 1);
  EXPECT_EQ(blue->depth, 1);
  EXPECT_EQ(blue->parent, root);
  TXmlNode* leader = blue->getChildByName("leaders")->getChild(0);
  EXPECT_EQ(leader->depth, 3);
  EXPECT_EQ(leader->parent->parent, blue);

  EXPECT_EQ(first->getAttributeCount(), 2);
  EXPECT_EQ(first->getAttributeByName("kind")->value, "major");
  EXPECT_EQ(first->getAttributeByName("kind")->index, 1);
  EXPECT_EQ(first->getAttributeByName("missing"), nullptr);
  EXPECT_EQ(first->getChildByName("seats")->getInt(), 12);

  // Children only, first match; an empty element name matches any child.
  EXPECT_EQ(root->findChildByAttribute("party", "id", "red"), first);
  EXPECT_EQ(root->findChildByAttribute("", "id", "blue"), blue);
  EXPECT_EQ(root->findChildByAttribute("party", "id", "b1"), nullptr);
  // Whole subtree, depth first, the node itself first.
  EXPECT_EQ(root->findNodeByAttribute("", "id", "b1"), leader);
  EXPECT_EQ(root->findNodeByAttribute("party", "id", "b1"), nullptr);
  EXPECT_EQ(blue->findNodeByAttribute("party", "id", "blue"), blue);
  // No wildcard for the name; the first "Red" in document order.
  EXPECT_EQ(root->findNodeByText("name", "Red"), first->getChildByName("name"));
  EXPECT_EQ(root->findNodeByText("", "Red"), nullptr);
}

TEST(XmlDomTest, TextComesThroughAsPlainUtf8) {
  auto dom = parsed(
      "<r>\n"
      "  <entities>&amp; &lt; &gt; &quot; &apos;</entities>\n"
      "  <refs>&#65;&#233;&#x263A;</refs>\n"
      "  <accents>Valdéra Zoë ½</accents>\n"
      "  <cdata><![CDATA[a<b>&c]]></cdata>\n"
      "  <lines>one\n\ttwo</lines>\n"
      "  <mixed>before<child>inner</child>after</mixed>\n"
      "</r>");
  const TXmlNode* r = dom->root.get();
  EXPECT_EQ(r->getChildByName("entities")->getText(), "& < > \" '");
  EXPECT_EQ(r->getChildByName("refs")->getText(), "A\xC3\xA9\xE2\x98\xBA");
  EXPECT_EQ(r->getChildByName("accents")->getText(), "Valdéra Zoë ½");
  EXPECT_EQ(r->getChildByName("cdata")->getText(), "a<b>&c");
  // Line breaks and tabs are not kept.
  EXPECT_EQ(r->getChildByName("lines")->getText(), "onetwo");
  // Text after a child's end tag is not the parent's.
  EXPECT_EQ(r->getChildByName("mixed")->getText(), "before");
  EXPECT_EQ(r->getChildByName("mixed")->getChild(0)->getText(), "inner");
  // Text before the first child: the indentation blanks.
  EXPECT_EQ(r->getText(), "  ");
}

// An entity the document declares with its text is read into element text
// and attribute values alike, nested ones too, and so are declarations a
// parameter entity of the document holds; it was once dropped from element
// text without a word.
TEST(XmlDomTest, EntitiesDeclaredInTheDocumentAreReadIntoTheText) {
  auto dom = parsed(
      "<!DOCTYPE r [\n"
      "  <!ENTITY co \"Company\">\n"
      "  <!ENTITY full \"&co; &amp; Sons\">\n"
      "  <!ENTITY item \"<n>inner</n>\">\n"
      "  <!ENTITY % more \"<!ENTITY ltd 'Limited'>\">\n"
      "  %more;\n"
      "  <!ATTLIST n kind CDATA \"plain\">\n"
      "]>\n"
      "<r a=\"&co;\"><n>A &co; B</n><m>&full;</m><list>&item;</list><n kind=\"&ltd;\"/></r>");
  const TXmlNode* r = dom->root.get();
  EXPECT_EQ(r->getChildByName("n")->getText(), "A Company B");
  // Defaults the document type declares come into every element.
  auto kind = [](const TXmlNode* n) {
    const TXmlAttribute* a = n->getAttributeByName("kind");
    return a ? a->value : "(none)";
  };
  EXPECT_EQ(kind(r->getChildByName("n")), "plain");
  EXPECT_EQ(kind(r->getChild(3)), "Limited");
  EXPECT_EQ(kind(r->getChildByName("list")->getChild(0)), "plain");
  EXPECT_EQ(r->getChildByName("m")->getText(), "Company & Sons");
  EXPECT_EQ(r->getAttributeByName("a")->value, "Company");
  ASSERT_EQ(r->getChildByName("list")->getChildCount(), 1);
  EXPECT_EQ(r->getChildByName("list")->getChild(0)->getText(), "inner");
}

struct BadDocument {
  const char* what;
  std::string text;
  int line;
  const char* reason;
};

std::string laughs() {
  std::string dtd = "<!DOCTYPE r [<!ENTITY e0 \"laugh laugh\">";
  for (int i = 1; i <= 9; ++i) {
    dtd += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) dtd += "&e" + std::to_string(i - 1) + ";";
    dtd += "\">";
  }
  return dtd + "]>\n<r a=\"&e9;\"/>";
}

// An entity of 1 MB used twelve times in the text: 12 MB read from a
// document of 1 MB, past what the tree may take (at most four times the
// document, once past 8 MB).
std::string amplified() {
  std::string text = "<!DOCTYPE r [<!ENTITY big \"" + std::string(1 << 20, 'x') + "\">]>\n<r>";
  for (int i = 0; i < 12; ++i) text += "&big;";
  return text + "</r>";
}

// The text with two bytes a letter (UTF-16, low byte first), as a text
// editor may save it.
std::string utf16(const std::string& ascii) {
  std::string text = "\xFF\xFE";
  for (char c : ascii) (text += c) += '\0';
  return text;
}

// A document type may name declarations kept in another file (as XML
// tools write it): they are never fetched, and the document is read without
// them, told once for each, naming the file and the document type's line.
TEST(XmlDomTest, OutsideDeclarationsAreNotReadAndTheDocumentIsReadWithAWarning) {
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
    std::string attribute;
    std::string text0;
  } cases[] = {
      {"a document type of another file", "<?xml version=\"1.0\"?>\n<!DOCTYPE events SYSTEM \"events.dtd\">\n"
       "<events a=\"1 &amp; 2\"><n>x &lt; y</n></events>",
       {"events.xml, line 2: the document type's declarations in \"events.dtd\" lie outside the file: read without "
        "them"},
       "1 & 2", "x < y"},
      {"a public one with declarations of its own, said to stand alone",
       "<?xml version=\"1.0\" standalone=\"yes\"?>\n<!DOCTYPE events PUBLIC \"-//K//e\" \"http://example.org/e.dtd\" [\n"
       "<!ENTITY a \"1\"><!ATTLIST n kind CDATA \"plain\">]>\n<events a=\"&a;\"><n>&a;</n></events>",
       {"events.xml, line 2: the document type's declarations in \"http://example.org/e.dtd\" lie outside the file: "
        "read without them"},
       "1", "1"},
      // Told at its declaration, once however often the document refers
      // to it.
      {"a parameter entity of another file",
       "<!DOCTYPE events [\n<!ENTITY % defs SYSTEM \"defs.ent\">\n%defs;\n%defs;\n]>\n<events a=\"2\"><n>3</n></events>",
       {"events.xml, line 2: the parameter entity \"defs\" keeps its declarations in \"defs.ent\", outside the file: "
        "read without them"},
       "2", "3"},
      {"both", "<!DOCTYPE events SYSTEM \"a.dtd\" [\n<!ENTITY % defs SYSTEM \"b.ent\">\n%defs;\n]>\n<events a=\"\"><n/></events>",
       {"events.xml, line 2: the parameter entity \"defs\" keeps its declarations in \"b.ent\", outside the file: read "
        "without them",
        "events.xml, line 1: the document type's declarations in \"a.dtd\" lie outside the file: read without them"},
       "", ""},
      {"two parameter entities of the same file",
       "<!DOCTYPE events [\n<!ENTITY % a SYSTEM \"x.ent\">\n<!ENTITY % b SYSTEM \"x.ent\">\n%b;%a;%b;\n]>\n"
       "<events a=\"\"><n/></events>",
       {"events.xml, line 3: the parameter entity \"b\" keeps its declarations in \"x.ent\", outside the file: read "
        "without them",
        "events.xml, line 2: the parameter entity \"a\" keeps its declarations in \"x.ent\", outside the file: read "
        "without them"},
       "", ""},
      // Predefined entities need no declaration, in a text of two bytes a
      // letter as in one of one: its own entities are found there.
      {"the predefined entities", "<!DOCTYPE events SYSTEM \"e.dtd\">\n<events a=\"&apos;&quot;\"><n>&apos;</n></events>",
       {"events.xml, line 1: the document type's declarations in \"e.dtd\" lie outside the file: read without them"},
       "'\"", "'"},
      {"a text of two bytes a letter",
       utf16("<!DOCTYPE events SYSTEM \"e.dtd\" [<!ENTITY own \"mine\">]>\n<events a=\"&own;&apos;\"><n>&own;</n></events>"),
       {"events.xml, line 1: the document type's declarations in \"e.dtd\" lie outside the file: read without them"},
       "mine'", "mine"},
      // What only looks like a reference is text.
      {"comments and character data", "<!DOCTYPE events SYSTEM \"e.dtd\">\n<events a=\"&#38;x;\"><!-- &x; --><n><![CDATA[&x;]]></n></events>",
       {"events.xml, line 1: the document type's declarations in \"e.dtd\" lie outside the file: read without them"},
       "&x;", "&x;"},
      {"declarations of its own only", "<!DOCTYPE events [<!ENTITY a \"1\">]>\n<events a=\"&a;\"><n>&a;</n></events>", {},
       "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TXmlDom dom;
    dom.fileName = "events.xml";
    ASSERT_TRUE(dom.parseText(c.text)) << dom.errorText;
    EXPECT_EQ(dom.warnings, c.warnings);
    EXPECT_EQ(dom.root->getAttributeByName("a")->value, c.attribute);
    EXPECT_EQ(dom.root->getChildByName("n")->getText(), c.text0);
  }
  // The declarations a document gives itself still hold.
  auto dom = parsed("<!DOCTYPE events SYSTEM \"e.dtd\" [<!ATTLIST n kind CDATA \"plain\">]>\n<events><n/></events>");
  EXPECT_EQ(dom->root->getChildByName("n")->getAttributeByName("kind")->value, "plain");
  // A later text on the same document starts without them.
  ASSERT_TRUE(dom->parseText("<events/>")) << dom->errorText;
  EXPECT_TRUE(dom->warnings.empty());
}

// However often the document refers to an outside parameter entity, and
// however long its id, it is told once, in a line a person reads; what is
// told counts in the parser's memory, so references cannot grow it.
TEST(XmlDomTest, TenThousandReferencesToOneOutsideParameterEntityGiveOneShortWarning) {
  const std::string id(1024, 'x');
  std::string text = "<!DOCTYPE events [\n<!ENTITY % defs SYSTEM \"" + id + "\">\n";
  for (int i = 0; i < 10000; ++i) text += "%defs;\n";
  text += "]>\n<events/>";
  TXmlDom dom;
  dom.fileName = "events.xml";
  ASSERT_TRUE(dom.parseText(text)) << dom.errorText;
  ASSERT_EQ(dom.warnings.size(), 1u);
  EXPECT_EQ(dom.warnings[0], "events.xml, line 2: the parameter entity \"defs\" keeps its declarations in \"" +
                                 std::string(60, 'x') + "... (1024 bytes)\", outside the file: read without them");
  // The note is kept as the tree is: in the parser's memory, which a note
  // for each reference (1.5 MB) would pass here.
  EXPECT_GE(dom.keptBytes(), dom.warnings[0].size() - std::string("events.xml, ").size());
  EXPECT_LT(dom.keptBytes(), 4096u);
  EXPECT_LE(dom.memoryPeak(), dom.memoryLimit());
  // A name of several bytes a letter is not cut inside a letter.
  TXmlDom accents;
  ASSERT_TRUE(accents.parseText("<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + std::string(59, 'a') + "\xC3\xA9\xC3\xA9\">%p;]><r/>"));
  ASSERT_EQ(accents.warnings.size(), 1u);
  EXPECT_NE(accents.warnings[0].find("\"" + std::string(59, 'a') + "... (63 bytes)\""), std::string::npos)
      << accents.warnings[0];
}

// The notes of what was passed over are refused with the rest when they do
// not fit: a document of many outside declarations cannot hold more than
// the parser may.
TEST(XmlDomTest, NotesOfOutsideDeclarationsCountInTheParsersMemory) {
  // Each declared before the first is referred to: declarations after an
  // unread one are not read.
  std::string text = "<!DOCTYPE r [\n";
  for (int i = 0; i < 200; ++i) text += "<!ENTITY % p" + std::to_string(i) + " SYSTEM \"p" + std::to_string(i) + ".ent\">\n";
  for (int i = 0; i < 200; ++i) text += "%p" + std::to_string(i) + ";\n";
  text += "]><r/>";
  dexpatpp free;
  ASSERT_EQ(free.parse(text.data(), static_cast<int>(text.size()), true), 1);
  ASSERT_EQ(free.passedOverDeclarations().size(), 200u);
  size_t told = 0;
  for (const auto& p : free.passedOverDeclarations()) told += p.what.size();
  EXPECT_GE(free.keptBytes(), told);
  // The most it held, less what the notes take: refused.
  dexpatpp tight;
  tight.setMemoryLimit(free.memoryPeak() - told / 2);
  EXPECT_EQ(tight.parse(text.data(), static_cast<int>(text.size()), true), 0);
  EXPECT_TRUE(tight.memoryRefused());
}

TEST(XmlDomTest, RefusesBadDocumentsWithLineAndReason) {
  const BadDocument cases[] = {
      {"truncated inside an element", "<r>\n  <a>1</a>\n  <b>", 3, "no element found"},
      {"mismatched end tag", "<r>\n<a></b>\n</r>", 2, "mismatched tag"},
      {"empty text", "", 1, "no element found"},
      {"undefined entity", "<r>&nope;</r>", 1, "undefined entity"},
      {"second root", "<r/>\n<s/>", 2, "junk after document element"},
      {"unquoted attribute", "<r a=1/>", 1, "not well-formed"},
      {"entity amplification", laughs(), 2, "amplification"},
      {"entity amplified twelve times", amplified(), 2, "amplification"},
      {"entity from an outside file", "<!DOCTYPE r [<!ENTITY x SYSTEM \"/etc/hostname\">]>\n<r>\n&x;</r>", 3,
       "the entity of \"/etc/hostname\" lies outside the file"},
      // Declarations outside the document are not read, so the entities
      // they might declare are unknown wherever the text uses them.
      {"an entity of outside declarations in the text",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>&x;</r>", 3,
       "the entity \"x\" is not declared in the file"},
      {"an entity of outside declarations in an attribute", "<!DOCTYPE r SYSTEM \"r.dtd\">\n<r>\n<n a=\"b &x; c\"/></r>",
       3, "the entity \"x\" is not declared in the file"},
      {"an entity of outside declarations in a default",
       "<!DOCTYPE r SYSTEM \"r.dtd\" [\n<!ATTLIST n a CDATA \"&x;\">\n]>\n<r><n/></r>", 2,
       "the entity \"x\" is not declared in the file"},
      {"an entity of outside declarations in an entity's element",
       "<!DOCTYPE r SYSTEM \"r.dtd\" [\n<!ENTITY e \"<n a='&x;'/>\">\n]>\n<r>&e;</r>", 2,
       "the entity \"x\" is not declared in the file"},
      // Declarations after outside ones that were passed over are not read
      // either: the outside ones might have declared the entity first.
      {"an entity declared after an outside parameter entity",
       "<!DOCTYPE r [\n<!ENTITY % defs SYSTEM \"defs.ent\">\n%defs;\n<!ENTITY later \"x\">\n]>\n<r>\n&later;</r>", 7,
       "the entity \"later\" is declared on line 4, after the parameter entity \"defs\" on line 3 whose declarations "
       "lie outside the file: no declaration after it is read"},
      {"an entity declared after an outside parameter entity, used in an attribute",
       "<!DOCTYPE r [\n<!ENTITY % defs SYSTEM \"defs.ent\">\n<!ENTITY before \"x\">\n%defs;\n<!ENTITY\tlater\n'x'>\n]>\n"
       "<r a=\"&before;\">\n<n b=\"&later;\"/></r>",
       9,
       "the entity \"later\" is declared on line 5, after the parameter entity \"defs\" on line 4 whose declarations "
       "lie outside the file: no declaration after it is read"},
      {"a parameter entity declared after an outside one",
       "<!DOCTYPE r [\n<!ENTITY % defs SYSTEM \"defs.ent\">\n%defs;\n<!ENTITY % more \"\">\n%more;\n]>\n<r/>", 5,
       "the parameter entity \"more\" is declared on line 4, after the parameter entity \"defs\" on line 3"},
      {"an entity declared nowhere, after an outside parameter entity",
       "<!DOCTYPE r [\n<!ENTITY % defs SYSTEM \"defs.ent\">\n%defs;\n<!ENTITY lat \"x\">\n]>\n<r>\n&later;</r>", 7,
       "the entity \"later\" is not declared in the file"},
      {"entity declared nowhere in the file", "<!DOCTYPE r [<!ENTITY % none \"\"> %none;]>\n<r>\n<h>&x;</h></r>", 3,
       "the entity \"x\" is not declared in the file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TXmlDom dom;
    EXPECT_FALSE(dom.parseText(c.text));
    EXPECT_EQ(dom.root, nullptr);
    EXPECT_NE(dom.errorText.find("line " + std::to_string(c.line) + ": "), std::string::npos) << dom.errorText;
    EXPECT_NE(dom.errorText.find(c.reason), std::string::npos) << dom.errorText;
  }
}

TEST(XmlDomTest, LoadFromFileNamesTheFileInItsErrorAndRaisesForAMissingFile) {
  kzt_test::TempDir dir;
  const std::string bad = dir.Write("Broken.xml", "<r>\n<a>\n");
  TXmlDom dom;
  EXPECT_FALSE(dom.loadFromFile(dir.Path() + "/broken.xml"));
  EXPECT_EQ(dom.errorText, dir.Path() + "/broken.xml, line 3: no element found");

  TXmlDom missing;
  EXPECT_THROW(missing.loadFromFile(dir.Path() + "/none.xml"), EFOpenError);
  EXPECT_EQ(missing.root, nullptr);
}

TEST(XmlDomTest, ReadsTheCodePageTheFileDeclaresOrElseWindows1252) {
  kzt_test::TempDir dir;
  TXmlDom declared;
  ASSERT_TRUE(declared.loadFromFile(
      dir.Write("latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">Caf\xE9</r>")));
  EXPECT_EQ(declared.root->getText(), "Café");
  EXPECT_EQ(declared.root->getAttributeByName("a")->value, "é");

  TXmlDom undeclared;
  ASSERT_TRUE(undeclared.loadFromFile(dir.Write("cp.xml", "<r a=\"\x9C\x81\">\x80 5 \xE9t\xE9</r>")));
  EXPECT_EQ(undeclared.root->getText(), "€ 5 été");
  EXPECT_EQ(undeclared.root->getAttributeByName("a")->value, "œ\xC2\x81");

  // Windows-1252 said in the declaration reads as the same bytes unsaid.
  for (const char* name : {"windows-1252", "Windows-1252", "CP1252"}) {
    SCOPED_TRACE(name);
    TXmlDom said;
    ASSERT_TRUE(said.loadFromFile(dir.Write(
        "said.xml", std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?><r a=\"\x9C\x81\">\x80 5 \xE9t\xE9</r>")))
        << said.errorText;
    EXPECT_EQ(said.root->getText(), undeclared.root->getText());
    EXPECT_EQ(said.root->getAttributeByName("a")->value, undeclared.root->getAttributeByName("a")->value);
  }
  // The bytes the code page gives no character are read as invisible
  // control characters: told, with the line of the first.
  const std::string told = "line 1: the byte 0x81 has no character in Windows-1252: read as an invisible control character";
  EXPECT_EQ(undeclared.warnings, std::vector<std::string>{dir.Path() + "/cp.xml, " + told});
  TXmlDom saidWith;
  ASSERT_TRUE(saidWith.parseText("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<r>\n<n>Ada\x81</n><m>\x9D\x8D</m></r>"));
  EXPECT_EQ(saidWith.warnings,
            std::vector<std::string>{"line 3: the byte 0x81 (and 2 more such bytes) has no character in Windows-1252: "
                                     "read as an invisible control character"});
  TXmlDom plain;
  ASSERT_TRUE(plain.parseText("<r>\x80 5 \xE9t\xE9</r>"));
  EXPECT_EQ(plain.warnings, std::vector<std::string>{});
  // In UTF-8 the same byte is part of a character.
  TXmlDom utf8;
  ASSERT_TRUE(utf8.parseText("<r>\xC3\x81" "da</r>"));
  EXPECT_EQ(utf8.root->getText(), "\xC3\x81" "da");
  EXPECT_EQ(utf8.warnings, std::vector<std::string>{});
  TXmlDom unknown;
  EXPECT_FALSE(unknown.parseText("<?xml version=\"1.0\" encoding=\"windows-1250\"?><r/>"));
  EXPECT_NE(unknown.errorText.find("unknown encoding"), std::string::npos) << unknown.errorText;
}

TEST(XmlDomTest, WritesOneElementALineIndentedByDepth) {
  auto dom = parsed(
      "<parties>\n"
      "  <party id=\"1\">\n"
      "        Red   \n"
      "  </party>\n"
      "  <party id=\"2\"><name/><leaders><leader id=\"x\">Al  Bo</leader></leaders></party>\n"
      "</parties>");
  EXPECT_EQ(written(*dom), (std::vector<std::string>{
                               "<parties>",
                               "   <party id=\"1\">Red</party>",
                               "   <party id=\"2\">",
                               "      <name></name>",
                               "      <leaders>",
                               "         <leader id=\"x\">Al  Bo</leader>",
                               "      </leaders>",
                               "   </party>",
                               "</parties>",
                           }));

  TXmlDom empty;
  EXPECT_TRUE(written(empty).empty());
}

TEST(XmlDomTest, EscapesSpecialCharactersInTextAndAttributes) {
  TXmlDom dom;
  dom.root = std::make_unique<TXmlNode>();
  dom.root->name = "n";
  dom.root->setAttribute("a", "x&y \"q\" <t>");
  dom.root->setAttribute("b", "tab\there");
  dom.root->setText("a<b>&c \"d\"");
  EXPECT_EQ(written(dom),
            (std::vector<std::string>{
                "<n a=\"x&amp;y &quot;q&quot; &lt;t&gt;\" b=\"tab&#9;here\">a&lt;b&gt;&amp;c &quot;d&quot;</n>"}));

  // An "&amp;" read from a file goes back out as one, not as a bare "&".
  auto read = parsed("<r><p id=\"A&amp;B\">AT&amp;T</p></r>");
  EXPECT_EQ(read->root->getChild(0)->getAttributeByName("id")->value, "A&B");
  EXPECT_EQ(written(*read)[1], "   <p id=\"A&amp;B\">AT&amp;T</p>");
}

TEST(XmlDomTest, WrittenTreeReadsBackTheSame) {
  auto dom = parsed(
      "<scenario title=\"Zoë &amp; Åsa &lt;&quot;1&quot;&gt;\">\n"
      "  <name>Valdéra &#x263A; &amp; Co &lt;x&gt;</name>\n"
      "  <motto>We&#39;ll stand, 5% &quot;always&quot;</motto>\n"
      "  <regions>\n"
      "    <region id=\"é1\" note=\"a&#10;b\"><name>Ærø</name><empty/></region>\n"
      "  </regions>\n"
      "</scenario>");
  TXmlNode* region = dom->root->findNodeByAttribute("region", "id", "é1");
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->getAttributeByName("note")->value, "a\nb");
  // Changed in memory, as the editor does.
  region->getChildByName("name")->setText("Čapek & Søn");

  TXmlDom again;
  ASSERT_TRUE(again.parseText(joined(written(*dom)))) << again.errorText;
  expectSameTree(*dom->root, *again.root);
  EXPECT_EQ(again.root->getAttributeByName("title")->value, "Zoë & Åsa <\"1\">");
  EXPECT_EQ(written(again), written(*dom));
}

TEST(XmlDomTest, AnEmptiedElementIsWrittenAsALeafWithItsText) {
  auto dom = parsed("<r><list><item>1</item><item>2</item></list></r>");
  TXmlNode* list = dom->root->getChild(0);
  list->setText("none left");
  std::unique_ptr<TXmlNode> first = list->removeChild(list->getChild(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent, nullptr);
  EXPECT_EQ(list->getChild(0)->index, 0);
  EXPECT_EQ(list->removeChild(first.get()), nullptr);
  list->removeChild(list->getChild(0));

  EXPECT_FALSE(list->hasChildren());
  EXPECT_EQ(written(*dom), (std::vector<std::string>{"<r>", "   <list>none left</list>", "</r>"}));
  TXmlDom again;
  ASSERT_TRUE(again.parseText(joined(written(*dom))));
  EXPECT_EQ(again.root->getChild(0)->getText(), "none left");
}

TEST(XmlDomTest, AnAddedSubtreeTakesItsDepthsAndParent) {
  auto dom = parsed("<parties><party id=\"1\"><viceleaders/></party></parties>");
  TXmlNode* viceleaders = dom->root->getChild(0)->getChild(0);
  auto vice = std::make_unique<TXmlNode>();
  vice->name = "viceleader";
  vice->setAttribute("id", "v1");
  auto attributes = std::make_unique<TXmlNode>(vice.get());
  attributes->name = "attributes";
  auto leadership = std::make_unique<TXmlNode>(attributes.get());
  leadership->name = "leadership";
  leadership->setText("3");
  attributes->addChild(std::move(leadership));
  vice->addChild(std::move(attributes));
  TXmlNode* added = vice.get();
  EXPECT_EQ(viceleaders->addChild(std::move(vice)), 0);

  EXPECT_EQ(added->parent, viceleaders);
  EXPECT_EQ(added->depth, 3);
  EXPECT_EQ(written(*dom), (std::vector<std::string>{
                               "<parties>",
                               "   <party id=\"1\">",
                               "      <viceleaders>",
                               "         <viceleader id=\"v1\">",
                               "            <attributes>",
                               "               <leadership>3</leadership>",
                               "            </attributes>",
                               "         </viceleader>",
                               "      </viceleaders>",
                               "   </party>",
                               "</parties>",
                           }));
}

TEST(XmlDomTest, AttributesAreReplacedInPlaceAndRenumberedOnRemoval) {
  TXmlNode node;
  node.name = "n";
  EXPECT_EQ(node.setAttribute("a", "1"), 0);
  EXPECT_EQ(node.setAttribute("id", "old"), 1);
  EXPECT_EQ(node.setAttribute("c", "3"), 2);

  auto replacement = std::make_unique<TXmlAttribute>("id", "new");
  TXmlAttribute* kept = replacement.get();
  EXPECT_EQ(node.putAttribute(std::move(replacement)), 1);
  EXPECT_EQ(node.getAttributeCount(), 3);
  EXPECT_EQ(node.getAttribute(1), kept);
  EXPECT_EQ(node.getStartTagText(), "<n a=\"1\" id=\"new\" c=\"3\">");

  TXmlAttribute foreign("c", "3");
  node.removeAttributeObject(&foreign);
  node.removeAttributeObject(nullptr);
  node.removeAttribute(7);
  EXPECT_EQ(node.getAttributeCount(), 3);

  node.removeAttribute(0);
  ASSERT_EQ(node.getAttributeCount(), 2);
  EXPECT_EQ(node.getAttribute(0)->name, "id");
  EXPECT_EQ(node.getAttribute(0)->index, 0);
  EXPECT_EQ(node.getAttribute(1)->index, 1);
  node.removeAttributeObject(kept);
  EXPECT_EQ(node.getAttributeCount(), 1);
  EXPECT_EQ(node.getAttribute(0)->name, "c");
  EXPECT_EQ(node.getAttribute(0)->index, 0);
}

// Processor seconds this thread spends parsing the text, the best of two
// tries: processor time, not the clock on the wall, so that other work on a
// busy machine does not count.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double bestParseSeconds(const std::string& text) {
  double best = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const double start = threadSeconds();
    TXmlDom dom;
    EXPECT_TRUE(dom.parseText(text)) << dom.errorText;
    const double seconds = threadSeconds() - start;
    best = attempt == 0 ? seconds : std::min(best, seconds);
  }
  return best;
}

// 40,000 attributes once took 26 s and 100,000 more than five minutes:
// each was searched for among all before it. The same attributes spread over
// elements of eight (each found among a few) are the parser's linear work on
// this machine, measured beside it under the same load; one element of them
// all must cost no more than a few times that, where a search among all
// before would cost thousands of times more.
TEST(XmlDomTest, AnElementOfAHundredThousandAttributesReadsInLinearTime) {
  constexpr int kCount = 100000;
  std::string text = "<e";
  std::string spread = "<r><e";
  for (int i = 0; i < kCount; ++i) {
    const std::string attribute = " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += attribute;
    if (i > 0 && i % 8 == 0) spread += "/><e";
    spread += attribute;
  }
  text += "/>";
  spread += "/></r>";
  const double linear = bestParseSeconds(spread);
  const double one = bestParseSeconds(text);
  EXPECT_LT(one, 10 * linear + 0.5) << "one element " << one << " s, spread " << linear << " s";
  TXmlDom dom;
  ASSERT_TRUE(dom.parseText(text)) << dom.errorText;
  ASSERT_EQ(dom.root->getAttributeCount(), kCount);
  EXPECT_EQ(dom.root->indexOfAttribute("a99999"), 99999);
  EXPECT_EQ(dom.root->getAttributeByName("a4711")->value, "4711");
  EXPECT_EQ(dom.root->indexOfAttribute("b"), -1);
  // The index follows a replacement and a removal.
  EXPECT_EQ(dom.root->setAttribute("a5", "five"), 5);
  EXPECT_EQ(dom.root->getAttributeByName("a5")->value, "five");
  dom.root->removeAttribute(0);
  EXPECT_EQ(dom.root->indexOfAttribute("a0"), -1);
  EXPECT_EQ(dom.root->indexOfAttribute("a99999"), 99998);
  EXPECT_FALSE(TXmlDom().parseText("<e a=\"1\" a=\"2\"/>"));
}

TEST(XmlDomTest, ASecondTextReplacesTheFirstTree) {
  TXmlDom dom;
  ASSERT_TRUE(dom.parseText("<first><a/></first>"));
  ASSERT_TRUE(dom.parseText("<second/>")) << dom.errorText;
  EXPECT_EQ(dom.root->name, "second");
  EXPECT_EQ(dom.sourceText, "<second/>");
  EXPECT_FALSE(dom.parseText("<third>"));
  EXPECT_EQ(dom.root, nullptr);
  ASSERT_TRUE(dom.parseText("<fourth/>"));
  EXPECT_TRUE(dom.errorText.empty());
}

std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text;
}

// A document may nest 64 levels; one more is refused with the line and the
// reason, and leaves no tree, however deep it goes (a 600 KB document once
// overflowed the stack when its tree was freed).
TEST(XmlDomTest, RefusesElementsNestedDeeperThanTheLimit) {
  TXmlDom dom;
  EXPECT_TRUE(dom.parseText(nested(TXmlNode::kMaxDepth))) << dom.errorText;
  ASSERT_NE(dom.root, nullptr);
  for (const int depth : {TXmlNode::kMaxDepth + 1, 200000}) {
    SCOPED_TRACE(depth);
    dom.fileName = "deep.xml";
    EXPECT_FALSE(dom.parseText(nested(depth)));
    EXPECT_EQ(dom.root, nullptr);
    EXPECT_EQ(dom.errorText, "deep.xml, line 1: elements nested deeper than 64 levels");
  }
  // The parser is whole again for the next document.
  EXPECT_TRUE(dom.parseText("<b><c>x</c></b>")) << dom.errorText;
}

std::string withAttributes(const std::string& name, int count) {
  std::string text = "<" + name;
  for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"\"";
  return text + "/>";
}

// Attributes cost what elements cost and come out of the same budget: a
// document at it is read, one attribute more is refused before any of its
// nodes is built, however many attributes one element holds.
TEST(XmlDomTest, AttributesCountInTheElementsBudget) {
  TXmlDom dom;
  dom.maxItems = 10;
  // The root and two attributes, three elements of one, one bare element.
  const std::string atTheBudget = "<r a=\"1\" b=\"2\"><e c=\"3\"/><e c=\"4\"/><e c=\"5\"/><f/></r>";
  ASSERT_TRUE(dom.parseText(atTheBudget)) << dom.errorText;
  EXPECT_EQ(dom.itemCount(), 10);
  const std::string oneMore = "<r a=\"1\" b=\"2\"><e c=\"3\"/><e c=\"4\"/><e c=\"5\" d=\"6\"/><f/></r>";
  for (const std::string& over : {oneMore, withAttributes("r", 10)}) {
    SCOPED_TRACE(over);
    dom.fileName = "many.xml";
    EXPECT_FALSE(dom.parseText(over));
    EXPECT_EQ(dom.root, nullptr);
    EXPECT_EQ(dom.errorText, "many.xml, line 1: more than 10 elements and attributes");
  }
  EXPECT_TRUE(dom.parseText(withAttributes("r", 9))) << dom.errorText;

  // Millions of attributes on one element were once all built: the default
  // budget stops them.
  TXmlDom large;
  EXPECT_FALSE(large.parseText(withAttributes("r", TXmlDom::kMaxItems)));
  EXPECT_EQ(large.root, nullptr);
  EXPECT_NE(large.errorText.find("more than " + std::to_string(TXmlDom::kMaxItems) + " elements and attributes"),
            std::string::npos)
      << large.errorText;
  ASSERT_TRUE(large.parseText(withAttributes("r", TXmlDom::kMaxItems - 1))) << large.errorText;
  EXPECT_EQ(large.root->getAttributeCount(), TXmlDom::kMaxItems - 1);
}

// The parser's own memory is counted: past its limit an allocation fails,
// and the parse with it, as when memory runs out; within the limit the same
// parser reads the document.
TEST(XmlDomTest, TheParsersMemoryIsCountedAndHeldToItsLimit) {
  const std::string document = "<r a=\"" + std::string(100000, 'v') + "\"/>";
  dexpatpp parser;
  const size_t base = parser.memoryUsed();
  EXPECT_GT(base, 0u);
  parser.setMemoryLimit(base + 16384);
  EXPECT_EQ(parser.parse(document.data(), static_cast<int>(document.size()), true), 0);
  EXPECT_TRUE(parser.memoryRefused());
  EXPECT_EQ(parser.errorReason(), "out of memory");
  EXPECT_LE(parser.memoryPeak(), base + 16384);

  parser.reset();
  parser.setMemoryLimit(SIZE_MAX);
  EXPECT_EQ(parser.parse(document.data(), static_cast<int>(document.size()), true), 1);
  EXPECT_FALSE(parser.memoryRefused());
  // It held the value it read, and the buffer it read it from.
  EXPECT_GT(parser.memoryPeak(), base + 200000);
}

// "a" and five base-36 digits of the number: distinct names of six letters.
std::string attributeName(int i) {
  std::string name = "a00000";
  for (int k = 5; k >= 1; --k, i /= 36) name[static_cast<size_t>(k)] = "0123456789abcdefghijklmnopqrstuvwxyz"[i % 36];
  return name;
}

// One start tag of 6.2 million attributes in a file of 64 MB: the parser
// once built them all, 768 MB in 84 s, before the budget refused the
// element. Now it is refused with the same message while the parser holds
// little more than the text. (24 MB under the sanitizers: still far more
// attributes than the parser may hold, where the old reading held about
// twelve times the file.)
TEST(XmlDomTest, AStartTagOfMillionsOfAttributesIsRefusedWithinASmallMultipleOfTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr size_t kBytes = size_t{24} << 20;
#else
  constexpr size_t kBytes = size_t{64} << 20;
#endif
  constexpr int kAttributes = static_cast<int>(6200000 * (kBytes >> 20) / 64);
  std::string text = "<events><event";
  text.reserve(kBytes);
  for (int i = 0; i < kAttributes; ++i) ((text += ' ') += attributeName(i)) += "=\"\"";
  text += "/></events>\n";
  ASSERT_LE(text.size(), kBytes);
  text.resize(kBytes, ' ');
  kzt_test::TempDir dir;
  const std::string file = dir.Write("events.xml", text);
  text.clear();
  text.shrink_to_fit();

  TXmlDom dom;
  const auto started = std::chrono::steady_clock::now();
  const double processorStart = threadSeconds();
  EXPECT_FALSE(dom.loadFromFile(file));
  // For the record, not a limit: the reading's time and the parser's peak.
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
  RecordProperty("seconds", std::to_string(seconds.count()));
  RecordProperty("processor_seconds", std::to_string(threadSeconds() - processorStart));
  RecordProperty("parser_peak_bytes", std::to_string(dom.memoryPeak()));
  EXPECT_EQ(dom.errorText, file + ", line 1: more than 250000 elements and attributes");
  EXPECT_EQ(dom.root, nullptr);
  EXPECT_GT(dom.itemCount(), TXmlDom::kMaxItems);
  // The buffer holds the file (grown by doubling); the attributes were
  // never built.
  EXPECT_LT(dom.memoryPeak(), 2 * kBytes) << dom.memoryPeak();
  EXPECT_TRUE(dom.parseText("<r/>")) << dom.errorText;
}

// An events.xml of 30 MB whose document type gives every event a note of
// 16 KB by default: 60,000 events once took 3,284 MB and a minute, and
// were read. And one whose events each hold an entity of 600 bytes beside
// 300 of their own, three times the file in all (within expat's limit of
// four). Both are refused while the parser, with what the tree keeps, holds
// at most its budget for 30 MB: twice the file and 32 MB, 92 MB.
TEST(XmlDomTest, DefaultsAndEntitiesOfADocumentTypeCountInTheParsersMemory) {
  constexpr size_t kBytes = size_t{30} << 20;
  auto events = [&](const std::string& declarations, const std::string& event) {
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE events [\n" + declarations + "]>\n<events>\n";
    text.reserve(kBytes);
    while (text.size() + event.size() + 10 <= kBytes) text += event;
    text += "</events>\n";
    text.resize(kBytes, ' ');
    return text;
  };
  const struct {
    const char* shape;
    std::string text;
  } cases[] = {
      {"defaults", events("<!ATTLIST event note CDATA \"" + std::string(16 << 10, 'n') + "\">\n",
                          "<event id=\"e\" text=\"" + std::string(500, 't') + "\"/>\n")},
      {"entities", events("<!ENTITY story \"" + std::string(600, 's') + "\">\n",
                          "<event>" + std::string(300, 't') + "&story;</event>\n")},
  };
  kzt_test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    const std::string file = dir.Write("events.xml", c.text);
    TXmlDom dom;
    EXPECT_FALSE(dom.loadFromFile(file));
    RecordProperty(std::string("parser_peak_bytes_with_") + c.shape, std::to_string(dom.memoryPeak()));
    EXPECT_EQ(dom.root, nullptr);
    EXPECT_EQ(dom.errorText.rfind(file + ", line ", 0), 0u) << dom.errorText;
    const std::string reason = ": with the defaults and entities of its document type it needs more than 92 MB";
    EXPECT_TRUE(dom.errorText.ends_with(reason)) << dom.errorText;
    EXPECT_LE(dom.memoryPeak(), (size_t{92} << 20) + (size_t{1} << 20)) << dom.memoryPeak();
    // The same parser reads the next document.
    EXPECT_TRUE(dom.parseText("<r/>")) << dom.errorText;
  }
}

// A document whose handler runs out of memory at its n-th element.
class TShortOfMemoryDom : public TXmlDom {
 public:
  int failAt = 0;

 protected:
  void startElement(const char* name, const char** attributes) override {
    if (--failAt == 0) throw std::bad_alloc();
    TXmlDom::startElement(name, attributes);
  }
};

// Memory that runs out while the tree is built fails the parse with expat's
// own words for it: nothing is thrown through the parser, no half tree is
// kept, and the next document reads.
TEST(XmlDomTest, MemoryRunningOutWhileBuildingFailsTheParseWithoutThrowing) {
  TShortOfMemoryDom dom;
  dom.fileName = "short.xml";
  dom.failAt = 3;
  bool read = true;
  EXPECT_NO_THROW(read = dom.parseText("<r>\n<a/>\n<b/>\n<c/>\n</r>"));
  EXPECT_FALSE(read);
  EXPECT_EQ(dom.root, nullptr);
  EXPECT_EQ(dom.errorText, "short.xml, line 3: out of memory");
  dom.failAt = 0;
  EXPECT_TRUE(dom.parseText("<r><a/></r>")) << dom.errorText;
  ASSERT_NE(dom.root, nullptr);
  EXPECT_EQ(dom.root->getChildCount(), 1);
}

// A tree built by code has no depth limit: freeing, searching, re-rooting
// and writing it walk it without recursion, and writing stays linear (the
// indentation stops growing past the document limit).
TEST(XmlDomTest, AVeryDeepTreeIsFreedSearchedAndWrittenWithoutRecursion) {
  constexpr int kDepth = 100000;
  auto root = std::make_unique<TXmlNode>();
  root->name = "a";
  TXmlNode* deepest = root.get();
  for (int i = 1; i < kDepth; ++i) {
    auto child = std::make_unique<TXmlNode>();
    child->name = "a";
    TXmlNode* raw = child.get();
    deepest->addChild(std::move(child));
    deepest = raw;
  }
  deepest->setAttribute("id", "bottom");
  deepest->setText("end");
  EXPECT_EQ(deepest->depth, kDepth - 1);
  EXPECT_EQ(root->findNodeByAttribute("a", "id", "bottom"), deepest);
  EXPECT_EQ(root->findNodeByText("a", "end"), deepest);
  EXPECT_EQ(root->findNodeByAttribute("a", "id", "nowhere"), nullptr);

  // Hung below another node, the whole chain takes new depths.
  TXmlNode top;
  top.name = "top";
  top.addChild(std::move(root));
  EXPECT_EQ(deepest->depth, kDepth);

  TStringList lines;
  top.writeLines(lines);
  ASSERT_EQ(lines.Count(), 2 * kDepth + 1);
  const std::string widest(TXmlNode::kMaxDepth * 3, ' ');
  EXPECT_EQ(lines[kDepth], widest + "<a id=\"bottom\">end</a>");
  EXPECT_EQ(lines[kDepth + 1], widest + "</a>");
  EXPECT_EQ(lines[1], "   <a>");
  EXPECT_EQ(lines[2 * kDepth], "</top>");
}

}  // namespace

TEST(XmlDomTest, SavesCrlfLinesByteForByte) {
  // A running mate as the editor adds one: a branch at depth 3 under a party.
  auto dom = parsed("<parties><party id=\"p1\"><viceleaders/></party></parties>");
  TXmlNode* viceleaders = dom->root->getChild(0)->getChild(0);
  auto mate = std::make_unique<TXmlNode>();
  mate->name = "viceleader";
  mate->setAttribute("id", "46000_5");
  auto leaf = [&](TXmlNode& to, const char* name, const char* text) {
    auto n = std::make_unique<TXmlNode>();
    n->name = name;
    n->setText(text);
    TXmlNode* added = n.get();
    to.addChild(std::move(n));
    return added;
  };
  leaf(*mate, "firstname", "  New ");
  leaf(*mate, "home_political_unit", "")->setAttribute("id", "north");
  TXmlNode* attributes = leaf(*mate, "attributes", "");
  leaf(*attributes, "leadership", "3");
  viceleaders->addChild(std::move(mate));

  kzt_test::TempDir dir;
  const std::string file = dir.Path() + "/parties.xml";
  dom->saveToFile(file);
  EXPECT_EQ(dom->fileName, file);
  const std::string golden =
      "<parties>\r\n"
      "   <party id=\"p1\">\r\n"
      "      <viceleaders>\r\n"
      "         <viceleader id=\"46000_5\">\r\n"
      "            <firstname>New</firstname>\r\n"
      "            <home_political_unit id=\"north\"></home_political_unit>\r\n"
      "            <attributes>\r\n"
      "               <leadership>3</leadership>\r\n"
      "            </attributes>\r\n"
      "         </viceleader>\r\n"
      "      </viceleaders>\r\n"
      "   </party>\r\n"
      "</parties>\r\n";
  EXPECT_EQ(ReadFileBytes(file), golden);

  // A second save replaces the file with the same bytes.
  dom->saveToFile(file);
  EXPECT_EQ(ReadFileBytes(file), golden);

  EXPECT_THROW(dom->saveToFile(dir.Path() + "/no/such/folder/x.xml"), EFCreateError);
}

TEST(XmlDomTest, CopyFromMakesAnIndependentDeepCopyAtItsNewDepth) {
  auto dom = parsed(
      "<parties><party id=\"a\"><leaders><leader id=\"l1\" tag=\"x&amp;y\"><name> Al &amp; Bo </name>"
      "<goals><seats>3</seats><percentage>-1</percentage></goals></leader></leaders></party>"
      "<party id=\"b\"><list><old/></list></party></parties>");
  TXmlNode* source = dom->root->findNodeByAttribute("leader", "id", "l1");
  ASSERT_NE(source, nullptr);
  TXmlNode* list = dom->root->getChild(1)->getChild(0);

  // The target's own content goes; a copy added below a shallower parent
  // takes that parent's depths.
  auto copy = std::make_unique<TXmlNode>(dom->root.get());
  copy->setAttribute("stale", "1");
  copy->addChild(std::make_unique<TXmlNode>());
  EXPECT_EQ(&copy->copyFrom(*source), copy.get());
  copy->setAttribute("id", "l2");
  dom->root->getChild(1)->removeChild(list);
  dom->root->addChild(std::move(copy));

  EXPECT_EQ(source->getAttributeByName("id")->value, "l1");
  EXPECT_EQ(written(*dom), (std::vector<std::string>{
                               "<parties>",
                               "   <party id=\"a\">",
                               "      <leaders>",
                               "         <leader id=\"l1\" tag=\"x&amp;y\">",
                               "            <name>Al &amp; Bo</name>",
                               "            <goals>",
                               "               <seats>3</seats>",
                               "               <percentage>-1</percentage>",
                               "            </goals>",
                               "         </leader>",
                               "      </leaders>",
                               "   </party>",
                               "   <party id=\"b\"></party>",
                               "   <leader id=\"l2\" tag=\"x&amp;y\">",
                               "      <name>Al &amp; Bo</name>",
                               "      <goals>",
                               "         <seats>3</seats>",
                               "         <percentage>-1</percentage>",
                               "      </goals>",
                               "   </leader>",
                               "</parties>",
                           }));
  // The removed list was handed back and freed; its sibling's index moved.
  TXmlNode* added = dom->root->getChild(2);
  EXPECT_EQ(added->index, 2);
  EXPECT_EQ(added->getChild(1)->getChild(0)->parent, added->getChild(1));
  // Text is copied as held, not escaped twice.
  EXPECT_EQ(added->getChild(0)->getText(), " Al & Bo ");
}

