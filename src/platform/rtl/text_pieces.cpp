#include "platform/rtl/text_pieces.h"

namespace {

// The longest head of the text within `most` bytes that ends on a whole
// UTF-8 character (a continuation byte is 10xxxxxx).
std::string_view headOf(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text;
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string QuotedPiece(std::string_view text) {
  std::string out(1, '\'');
  out += headOf(text, kQuotedPieceBytes);
  if (text.size() > kQuotedPieceBytes) {
    out += "...' (" + std::to_string(text.size()) + " bytes)";
    return out;
  }
  out += '\'';
  return out;
}

std::string CutText(std::string_view text, std::size_t most) {
  if (text.size() <= most) return std::string(text);
  std::string out(headOf(text, most));
  out += " [cut]";
  return out;
}
