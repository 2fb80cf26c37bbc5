// Owners for CryptoAPI provider contexts and hash objects.
#pragma once

#include <windows.h>
#include <wincrypt.h>

namespace codec {

// Holds a CryptoAPI provider context from a successful Acquire until destruction. Zero means
// nothing is held, and copying is barred so that one handle is never released twice.
class CryptContext {
 public:
  CryptContext() = default;
  CryptContext(const CryptContext&) = delete;
  CryptContext& operator=(const CryptContext&) = delete;
  ~CryptContext() {
    if (handle_ != 0) ::CryptReleaseContext(handle_, 0);
  }
  bool Acquire(DWORD type, DWORD flags) {
    return ::CryptAcquireContextW(&handle_, nullptr, nullptr, type, flags) != FALSE;
  }
  HCRYPTPROV get() const { return handle_; }

 private:
  HCRYPTPROV handle_ = 0;
};

// A hash depends on its provider, so declare it after the CryptContext: locals die in reverse
// order and the hash goes first.
class CryptHash {
 public:
  CryptHash() = default;
  CryptHash(const CryptHash&) = delete;
  CryptHash& operator=(const CryptHash&) = delete;
  ~CryptHash() {
    if (handle_ != 0) ::CryptDestroyHash(handle_);
  }
  bool Create(HCRYPTPROV provider, ALG_ID algorithm) {
    return ::CryptCreateHash(provider, algorithm, 0, 0, &handle_) != FALSE;
  }
  HCRYPTHASH get() const { return handle_; }

 private:
  HCRYPTHASH handle_ = 0;
};

}  // namespace codec
