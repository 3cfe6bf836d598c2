// What a message keeps of a text from outside (a file, a peer): a short
// piece, so that a message, and what a host keeps of it, stays short
// whatever the line held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Enough to recognise a number, an id or a name.
constexpr std::size_t kQuotedPieceBytes = 40;
// The text between single quotes; one longer than kQuotedPieceBytes is cut
// there (never inside a UTF-8 character) and marked: 'abc...' (1048576 bytes).
std::string QuotedPiece(std::string_view text);
// At most `most` bytes of the text (plus the mark): a longer one is cut, not
// inside a UTF-8 character, and ends with " [cut]".
std::string CutText(std::string_view text, std::size_t most);
