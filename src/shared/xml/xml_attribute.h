// One attribute of an XML element.
#pragma once

#include <string>

class TXmlAttribute {
 public:
  TXmlAttribute(std::string name, std::string value);

  // name="value", the value escaped so that the line reads back the same.
  std::string getAssignmentText() const;

  std::string name;
  // As the parser gave it or the caller set it; escaped only when written.
  std::string value;
  // Position in the element's attribute list.
  int index = 0;
};
