// Small helpers the scenario readers and the scenario validator share:
// following a path of child names, and the `id` attribute.
#pragma once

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
// The same for a number attribute, its range found by the attribute's name
// with the element's name as the role: "<file>, <element> in <parent>,
// attribute <name>: ...".
std::optional<std::string> attributeNumberFault(const TXmlNode* node, std::string_view attribute);
int intOfAttribute(const TXmlNode* node, std::string_view attribute);
// The refusal of regions whose population or eligible voters, each within
// an int, add up past one (both sums formed in 64 bits).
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

// Where the readers find things, shared with the validator so that it checks
// exactly what the game will read.
// A general election's ballot parties: every `party` element anywhere below
// the ballot, in document order.
std::vector<const TXmlNode*> ballotParties(const TXmlNode* ballot);
bool ballotHoldsParty(const TXmlNode* ballot, std::string_view partyId);
// The `party` element of parties.xml with that id, anywhere below the root
// (its candidates and running mates are read from it); null when none.
TXmlNode* partyElement(const TXmlNode* partiesRoot, std::string_view partyId);
