// Small helpers the scenario readers and the scenario validator share:
// following a path of child names, and the `id` attribute.
#pragma once

#include <string>
#include <string_view>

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
