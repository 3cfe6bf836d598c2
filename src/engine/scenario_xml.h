// Small helpers the scenario readers and the scenario validator share:
// following a path of child names, and the `id` attribute.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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
// The range a number of a scenario is read within when its field has no
// narrower one: far beyond any scenario, yet a few of them added or one
// multiplied by a percent stay within an int.
constexpr int kScenarioNumberLimit = 100'000'000;

// The text, number, real and date of a required child. A number is read
// within low .. high (the field's range): a number outside it, one no int
// or real can hold, or a real that is not finite raises EScenarioError
// naming the file, the element and the value. A whole-number field whose
// text is no number at all reads 0, as it always has.
const std::string& textAt(const TXmlNode* node, std::string_view path);
int intAt(const TXmlNode* node, std::string_view path, int low = -kScenarioNumberLimit,
          int high = kScenarioNumberLimit);
double realAt(const TXmlNode* node, std::string_view path, double low = -kScenarioNumberLimit,
              double high = kScenarioNumberLimit);
// Where a node sits, for a message: its element and the one around it.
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
