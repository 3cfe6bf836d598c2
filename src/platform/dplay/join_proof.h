// The password never travels: the host sends a random nonce and the joiner
// answers HMAC-SHA256(key = password, nonce || "KZT-JOIN").
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dplay/bytes.h"
#include "platform/dplay/link_codec.h"

namespace net {

// The longest password the join dialog passes on.
inline constexpr std::size_t kMaxPasswordChars = 29;

Bytes joinProof(std::string_view password, const Nonce& nonce);
// Constant-time comparison with the proof the password gives.
bool proofMatches(std::string_view password, const Nonce& nonce, std::span<const std::uint8_t> proof);
// Bytes from the system's secure random source.
void secureRandom(std::span<std::uint8_t> out);
// The password cut to 29 characters (UTF-8 aware).
std::string_view cutPassword(std::string_view password);

}  // namespace net
