// Reading and writing the scenario documents the set-up screens change in
// memory, and the paths of the scenario's pictures.
#pragma once

#include <string>
#include <string_view>

class TXmlNode;

// The child's text or number; "" and 0 when the node or child is missing.
std::string childText(const TXmlNode* node, std::string_view child);
int childInt(const TXmlNode* node, std::string_view child);
// The node's "id" attribute; "" when there is none.
std::string idAttribute(const TXmlNode* node);
// Sets the child's text, making the child (at the end) when it is missing.
void setChildText(TXmlNode* node, std::string_view child, const std::string& text);
// "scenarios/" + folder + "/party_images/" (+ "candidates/") + file; ""
// when the file name from the scenario would leave that folder.
std::string partyPicturePath(const std::string& scenarioFolder, const std::string& file, bool candidate);
