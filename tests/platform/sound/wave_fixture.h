// A short silent wave file for sound tests.
#pragma once

#include <cstdint>
#include <string>

namespace kzt_test {

// 16-bit mono PCM of the given length.
inline std::string SilentWave(int milliseconds, int rate = 22050) {
  const uint32_t samples = static_cast<uint32_t>(rate) * milliseconds / 1000;
  const uint32_t dataBytes = samples * 2;
  std::string out;
  auto put = [&out](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out += "RIFF";
  put(36 + dataBytes, 4);
  out += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate) * 2, 4);
  put(2, 2);
  put(16, 2);
  out += "data";
  put(dataBytes, 4);
  out.append(dataBytes, '\0');
  return out;
}

}  // namespace kzt_test
