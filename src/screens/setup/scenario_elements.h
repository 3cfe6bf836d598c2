// Reading and writing the scenario documents the set-up screens change in
// memory, and the paths of the scenario's pictures.
#pragma once

#include <string>
#include <string_view>

class TXmlNode;

// The child's text or number; "" and 0 when the node or child is missing.
std::string childText(const TXmlNode* node, std::string_view child);
int childInt(const TXmlNode* node, std::string_view child);
// A number of the scenario read as the game reads it (its range in the
// scenario range table, by its file, its name and the role of the element
// around it, as "goals"): the fallback when the child is missing or its
// text does not read within the range. The set-up refuses, when it opens a
// scenario, one whose numbers it reads do not read (the validator's
// setUpNumberFaults), so the fallback stands only for a missing child.
double scenarioNumberOr(const TXmlNode* node, std::string_view child, double fallback, std::string_view role = {});
// The first running mate of the party that the candidate's own list names
// (as the candidate selection offers them); null when none.
const TXmlNode* firstRunningMate(const TXmlNode* party, const TXmlNode* candidate);
// Without the primaries a party takes part through a candidate and his
// running mate: false when no candidate of the party has one to choose.
bool partyCanTakePart(const TXmlNode* party);
// The node's "id" attribute; "" when there is none.
std::string idAttribute(const TXmlNode* node);
// Sets the child's text, making the child (at the end) when it is missing.
void setChildText(TXmlNode* node, std::string_view child, const std::string& text);
// "scenarios/" + folder + "/party_images/" (+ "candidates/") + file; ""
// when the file name from the scenario would leave that folder.
std::string partyPicturePath(const std::string& scenarioFolder, const std::string& file, bool candidate);
