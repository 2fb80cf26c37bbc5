/*
 * Turns an object key into a table hash. HashKey feeds the raw bytes of the key to HalfSipHash
 * with the seed that ProcessSeed fixes on its first call. Equal keys therefore hash alike while
 * the process lives, which a table of slots depends on, but not from one run to the next, so a
 * hash must not be saved.
 */
#include "foundation/json/key_hash.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "foundation/codec/digest.h"

namespace json {
namespace {

struct HashSeed {
  uint32_t k0;
  uint32_t k1;
};

const HashSeed& ProcessSeed() {
  static const HashSeed seed = [] {
    LARGE_INTEGER counter = {};
    ::QueryPerformanceCounter(&counter);
    const uint64_t random = RandomUInt64() ^ static_cast<uint64_t>(counter.QuadPart);
    return HashSeed{static_cast<uint32_t>(random), static_cast<uint32_t>(random >> 32)};
  }();
  return seed;
}

// The count must stay within 1 to 31, since shifting 32 bits by 32 is undefined.
inline uint32_t Rotate(uint32_t x, int bits) { return (x << bits) | (x >> (32 - bits)); }

inline void Round(uint32_t& v0, uint32_t& v1, uint32_t& v2, uint32_t& v3) {
  v0 += v1;
  v1 = Rotate(v1, 5);
  v1 ^= v0;
  v0 = Rotate(v0, 16);
  v2 += v3;
  v3 = Rotate(v3, 8);
  v3 ^= v2;
  v0 += v3;
  v3 = Rotate(v3, 7);
  v3 ^= v0;
  v2 += v1;
  v1 = Rotate(v1, 13);
  v1 ^= v2;
  v2 = Rotate(v2, 16);
}

// HalfSipHash-1-3: the 32-bit member of the SipHash family, made for hash
// tables on 32-bit processors.
uint32_t HalfSipHash(const HashSeed& seed, const uint8_t* bytes, size_t length) {
  uint32_t v0 = seed.k0;
  uint32_t v1 = seed.k1;
  uint32_t v2 = seed.k0 ^ 0x6c796765u;
  uint32_t v3 = seed.k1 ^ 0x74656462u;
  const size_t whole = length & ~static_cast<size_t>(3);
  for (size_t at = 0; at < whole; at += 4) {
    uint32_t word;
    std::memcpy(&word, bytes + at, 4);
    v3 ^= word;
    Round(v0, v1, v2, v3);
    v0 ^= word;
  }
  // The top byte carries the length modulo 256, the low bytes the zero to three left over: six
  // bytes ending in 0x41 0x00 give 0x06000041.
  uint32_t last = static_cast<uint32_t>(length) << 24;
  for (size_t i = 0; i < (length & 3); ++i)
    last |= static_cast<uint32_t>(bytes[whole + i]) << (8 * i);
  v3 ^= last;
  Round(v0, v1, v2, v3);
  v0 ^= last;
  v2 ^= 0xff;
  Round(v0, v1, v2, v3);
  Round(v0, v1, v2, v3);
  Round(v0, v1, v2, v3);
  return v1 ^ v3;
}

}  // namespace

size_t HashKey(std::wstring_view key) {
  return HalfSipHash(ProcessSeed(), reinterpret_cast<const uint8_t*>(key.data()),
                     key.size() * sizeof(wchar_t));
}

}  // namespace json
