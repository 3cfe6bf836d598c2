/*
 * Makes and checks the join proof, an HMAC-SHA256 keyed with the password cut to kMaxPasswordChars
 * characters over the nonce followed by "KZT-JOIN", and fills buffers with random bytes for
 * nonces, tokens and ids.
 */
#include "platform/dplay/join_proof.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <random>
#include <stdexcept>

namespace net {

std::string_view cutPassword(std::string_view password) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < password.size(); ++i) {
    // A byte of the form 10xxxxxx continues a character, so only lead bytes are counted and the
    // cut falls just before the lead byte of the 30th character.
    if ((static_cast<unsigned char>(password[i]) & 0xC0) == 0x80) continue;
    if (chars == kMaxPasswordChars) return password.substr(0, i);
    ++chars;
  }
  return password;
}

Bytes joinProof(std::string_view password, const Nonce& nonce) {
  std::string_view key = cutPassword(password);
  Bytes msg(nonce.begin(), nonce.end());
  for (char c : std::string_view("KZT-JOIN")) msg.push_back(static_cast<std::uint8_t>(c));
  Bytes out(32);
  unsigned int len = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), msg.data(), msg.size(), out.data(), &len) ||
      len != 32)
    throw std::runtime_error("HMAC-SHA256 failed");
  return out;
}

bool proofMatches(std::string_view password, const Nonce& nonce, std::span<const std::uint8_t> proof) {
  Bytes expected = joinProof(password, nonce);
  // The lengths are compared first, because CRYPTO_memcmp needs equal lengths; it then takes the
  // same time wherever the bytes differ.
  return proof.size() == expected.size() && CRYPTO_memcmp(proof.data(), expected.data(), expected.size()) == 0;
}

void secureRandom(std::span<std::uint8_t> out) {
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) == 1) return;
  std::random_device rd;  // /dev/urandom on Linux
  for (auto& b : out) b = static_cast<std::uint8_t>(rd());
}

}  // namespace net
