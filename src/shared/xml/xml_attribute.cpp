/*
 * Holds one attribute's name, raw value and list position, and writes it as an escaped assignment.
 */
#include "shared/xml/xml_attribute.h"

#include <utility>

#include "shared/xml/xml_escape.h"

TXmlAttribute::TXmlAttribute(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}

std::string TXmlAttribute::getAssignmentText() const { return name + "=\"" + xmlEscape(value) + "\""; }
