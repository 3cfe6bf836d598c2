// Small helpers the scenario readers and the scenario validator share:
// following a path of child names, and the `id` attribute.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scenario_ranges.h"

class TXmlNode;

// Follows "a/b/c" through direct children by exact name, the first of each
// name; null when a step is missing or the node is null.
TXmlNode* childAt(const TXmlNode* node, std::string_view path);
// The same, for an element the validator has already required; a missing
// one raises EScenarioError (a reader must never dereference null).
TXmlNode* need(const TXmlNode* node, std::string_view path);
// The value of the attribute, "" when there is none.
std::string attributeOf(const TXmlNode* node, std::string_view attribute);
inline std::string idOf(const TXmlNode* node) { return attributeOf(node, "id"); }
// The text, number, real and date of a required child. A number is read
// within its range of the scenario range table (by its file, its element's
// name and, where one name means two things in a file, the role of the
// element around it): a text that is no number as the table's reader takes
// it, or one outside the range, raises EScenarioError with numberFault's
// message.
const std::string& textAt(const TXmlNode* node, std::string_view path);
int intAt(const TXmlNode* node, std::string_view path, std::string_view role = {});
double realAt(const TXmlNode* node, std::string_view path, std::string_view role = {});
// The same for an element at hand (an optional one, found already).
int intOf(const TXmlNode* at, std::string_view role = {});
double realOf(const TXmlNode* at, std::string_view role = {});
// A number element as the readers read it; nullopt when the element is
// missing or its text does not read within its range.
std::optional<double> numberOf(const TXmlNode* at, std::string_view role = {});
// A whole-number element holding a number with a fraction ("2.5"): the
// integer reading takes it as 0.
bool fractionReadsAsZero(const TXmlNode* at, std::string_view role = {});
// What the readers raise, and the validator records, for a number element
// whose text does not read within its range: "<file>, <element> in
// <parent>: '<text>' is outside <low> .. <high>" (or "is not a number");
// nullopt when it reads.
std::optional<std::string> numberFault(const TXmlNode* at, std::string_view role = {});
// What the validator warns of for a number element that reads as 0 because
// it holds no number (scenarioElementReadsEmpty) and 0 is within its range:
// "<file>, <element> in <parent>: '' reads as 0"; nullopt otherwise.
std::optional<std::string> emptyNumberWarning(const TXmlNode* at, std::string_view role = {});
// Every warning of a number element that reads: emptyNumberWarning, or an
// amount written with what may be a thousands separator
// (scenarioSeparatorNote): "<file>, <element> in <parent>: '800,000' reads
// as 800: ...".
std::optional<std::string> numberWarning(const TXmlNode* at, std::string_view role = {});
// The same for a number attribute, its range found by the attribute's name
// with the element's name as the role: "<file>, <element> in <parent>,
// attribute <name>: ...". Its text reads as a whole-number element's does
// (" 1 " is 1, an empty text 0); an attribute that is not there is
// "missing".
std::optional<std::string> attributeNumberFault(const TXmlNode* node, std::string_view attribute);
// emptyNumberWarning for a number attribute: "<file>, <element> in
// <parent>, attribute <name>: '' reads as 0".
std::optional<std::string> emptyAttributeWarning(const TXmlNode* node, std::string_view attribute);
int intOfAttribute(const TXmlNode* node, std::string_view attribute);
// An element the readers find by its name, written more than once under
// one parent: the readers take the first. "<file>, <element> in <parent>:
// written <n> times; the first, '<text>', is read" for the first of them
// (its text left out when they hold elements); nullopt otherwise.
std::optional<std::string> repeatedElementWarning(const TXmlNode* at);
// The refusal of regions whose population or eligible voters, each within
// an int, add up past one (both sums formed in 64 bits), naming the sum
// that is past.
std::string regionSumFault(const TXmlNode* list, long long population, long long voters);
// The table's range of the element (with the role); raises std::logic_error
// for an element the table lacks, a reader's fault.
const TNumberRange& numberRangeOf(const TXmlNode* at, std::string_view role = {});
// Where a node sits, for a message: its element and the one around it, and
// when neither has an id, the nearest element around them that has one.
std::string placeOf(const TXmlNode* node);
// The scenario file a node was read from: its root element's name.
std::string fileOf(const TXmlNode* node);
double dateAt(const TXmlNode* node, std::string_view path);
// An endorser's date written "-1", no date (blanks around it passed over, as
// around a date).
bool isNoDate(const TXmlNode* at);

// Where the readers find things, shared with the validator so that it checks
// exactly what the game will read.
// A general election's ballot parties: every `party` element anywhere below
// the ballot, in document order.
std::vector<const TXmlNode*> ballotParties(const TXmlNode* ballot);
bool ballotHoldsParty(const TXmlNode* ballot, std::string_view partyId);
// Whether the game reads a region's contest element (the rest of one it
// does not read is never looked at): a general election always; a primary
// or caucus only with the primaries, and only for a party in the game.
bool contestIsRead(const TXmlNode* contest, bool primaries,
                   const std::function<bool(const std::string& partyId)>& partyInGame);
// Whether the game keeps an endorser of these days (whole days; no end
// date: nullopt): one that ends before it starts (an end of day 0 aside),
// or before the game's first day, is dropped.
bool endorserIsKept(int startDay, std::optional<int> endDay, int gameStartDay);
// The regions an endorser's <political_units_affected> gives values to, as
// the game reads them. `regions` are the nation's direct children in order
// (id and name); an entry names one of them by id, or all of them by "-1";
// an id that names none is passed over. A region takes the values of the
// last entry that reaches it, in the place of the first region of its name.
struct TEndorserRegions {
  // By region: the entry whose momentum, foot soldiers and chance it takes;
  // null when none reaches it.
  std::vector<const TXmlNode*> entryOf;
  // The regions reached, in the order they were first reached.
  std::vector<int> reached;
  // The last entry the game took named every region.
  bool allRegions = false;
};
struct TRegionKey {
  std::string id;
  std::string name;
};
TEndorserRegions endorserRegions(const TXmlNode* affected, const std::vector<TRegionKey>& regions);
// The `party` element of parties.xml with that id, anywhere below the root
// (its candidates and running mates are read from it); null when none.
TXmlNode* partyElement(const TXmlNode* partiesRoot, std::string_view partyId);
