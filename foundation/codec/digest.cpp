/*
 * Computes MD5 digests and random numbers through CryptoAPI, opening a temporary provider context
 * for each call. The context needs no stored key container, and the owners release the handles on
 * every return path.
 */
#include "foundation/codec/digest.h"

#include "foundation/codec/crypt_handles.h"

namespace {

constexpr DWORD kMd5Size = 16;

}  // namespace

bool Md5Digest(const uint8_t* bytes, size_t count, ByteArray& digest) {
  digest.clear();
  if (bytes == nullptr && count > 0) return false;
  codec::CryptContext provider;
  if (!provider.Acquire(PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) return false;
  codec::CryptHash hash;
  if (!hash.Create(provider.get(), CALG_MD5)) return false;
  static const BYTE kNothing = 0;
  // Empty input may come with a null pointer, so a valid address stands in and the loop hashes
  // zero bytes once.
  const BYTE* data = count > 0 ? bytes : &kNothing;
  size_t left = count;
  do {
    // CryptHashData takes a 32-bit length, hence pieces of at most 256 MiB: 600 MiB goes in as
    // 256, 256 and 88.
    const DWORD chunk = left > 0x10000000u ? 0x10000000u : static_cast<DWORD>(left);
    if (!::CryptHashData(hash.get(), data, chunk, 0)) return false;
    data += chunk;
    left -= chunk;
  } while (left > 0);
  DWORD size = 0;
  DWORD sizeLength = sizeof(size);
  if (!::CryptGetHashParam(hash.get(), HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &sizeLength,
                           0) ||
      size != kMd5Size)
    return false;
  BYTE value[kMd5Size];
  DWORD valueLength = kMd5Size;
  if (!::CryptGetHashParam(hash.get(), HP_HASHVAL, value, &valueLength, 0) ||
      valueLength != kMd5Size)
    return false;
  digest.assign(value, value + kMd5Size);
  return true;
}

bool Md5Digest(const ByteArray& bytes, ByteArray& digest) {
  return Md5Digest(bytes.data(), bytes.size(), digest);
}

uint64_t RandomUInt64() {
  codec::CryptContext provider;
  uint64_t value = 0;
  if (provider.Acquire(PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT) &&
      ::CryptGenRandom(provider.get(), sizeof(value), reinterpret_cast<BYTE*>(&value)))
    return value;
  return ::GetTickCount();
}
