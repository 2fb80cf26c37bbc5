// Owner of a BSTR.
#pragma once

#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Holds one BSTR and frees it on destruction: copying allocates a second string, while moving and
// Detach leave null behind. Lengths come from SysStringLen rather than a search for a terminator,
// so text with embedded nulls keeps its full length.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text)
      : s_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr& other)
      : s_(other.s_ ? ::SysAllocStringLen(other.s_, other.length()) : nullptr) {}
  Bstr(Bstr&& other) noexcept : s_(std::exchange(other.s_, nullptr)) {}
  // Taking the argument by value makes the copy or move before the swap; the old string is then
  // freed with the parameter, and self-assignment is harmless.
  Bstr& operator=(Bstr other) {
    std::swap(s_, other.s_);
    return *this;
  }
  ~Bstr() { ::SysFreeString(s_); }

  static Bstr Attach(BSTR s) {
    Bstr result;
    result.s_ = s;
    return result;
  }
  BSTR Detach() { return std::exchange(s_, nullptr); }

  BSTR get() const { return s_; }
  BSTR* put() {
    ::SysFreeString(std::exchange(s_, nullptr));
    // The old string is already freed and s_ is null here, so the callee's write cannot leak it.
    return &s_;
  }
  UINT length() const { return s_ ? ::SysStringLen(s_) : 0; }
  bool empty() const { return length() == 0; }
  std::wstring str() const { return s_ ? std::wstring(s_, length()) : std::wstring(); }

 private:
  BSTR s_ = nullptr;
};

}  // namespace platform
