// Reading and writing the scenario documents the set-up screens change in
// memory, and the paths of the scenario's pictures.
#pragma once

#include <string>
#include <string_view>

class TXmlNode;

// The child's text; "" when the node or child is missing.
std::string childText(const TXmlNode* node, std::string_view child);
// The child's number as the game reads it (numberOf); 0 when the node or
// child is missing. The set-up refuses, when it opens a scenario, one whose
// numbers it reads do not read (the validator's setUpNumberFaults), so the
// 0 stands only for a missing child.
double childNumber(const TXmlNode* node, std::string_view child);
// The node's "id" attribute; "" when there is none.
std::string idAttribute(const TXmlNode* node);
// Sets the child's text, making the child (at the end) when it is missing.
void setChildText(TXmlNode* node, std::string_view child, const std::string& text);
// "scenarios/" + folder + "/party_images/" (+ "candidates/") + file; ""
// when the file name from the scenario would leave that folder.
std::string partyPicturePath(const std::string& scenarioFolder, const std::string& file, bool candidate);
