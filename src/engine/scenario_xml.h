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
// The text, number, real and date of a required child.
const std::string& textAt(const TXmlNode* node, std::string_view path);
int intAt(const TXmlNode* node, std::string_view path);
double realAt(const TXmlNode* node, std::string_view path);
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
