// Text and attribute values as they must appear in written XML.
#pragma once

#include <string>
#include <string_view>

// "&", "<", ">" and '"' become entities, and tab, line feed and carriage
// return character references (a parser would turn them into blanks in an
// attribute value). Other control characters cannot appear in XML at all
// and are left out. Everything else, UTF-8 included, is kept as it is.
std::string xmlEscape(std::string_view text);
