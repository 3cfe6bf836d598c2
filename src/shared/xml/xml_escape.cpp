/*
 * Turns raw text into XML-safe text, one character at a time, with the output reserved at the
 * input's size since most characters pass through unchanged.
 */
#include "shared/xml/xml_escape.h"

std::string xmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // Bytes 0x80 and above pass, so UTF-8 survives; other control bytes below 0x20 are
        // dropped.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
  }
  return out;
}
