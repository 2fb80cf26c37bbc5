/*
 * Converts bytes to hexadecimal text and back. Both letter cases of the encoder share one loop
 * that differs only in its digit table, while decoding accepts either case and stops at the first
 * bad pair. The array overload sizes its buffer from the text and trims it to the count that the
 * buffer overload reports.
 */
#include "foundation/codec/hex.h"

namespace {

std::wstring ToHex(const uint8_t* bytes, size_t count, const wchar_t* digits) {
  std::wstring text;
  if (bytes == nullptr || count == 0) return text;
  text.resize(count * 2);
  for (size_t i = 0; i < count; ++i) {
    text[2 * i] = digits[bytes[i] >> 4];
    text[2 * i + 1] = digits[bytes[i] & 15];
  }
  return text;
}

// The -1 for any other character lets the caller test both digits with a simple sign check.
int DigitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

std::wstring BytesToUpperHex(const uint8_t* bytes, size_t count) {
  return ToHex(bytes, count, L"0123456789ABCDEF");
}

std::unique_ptr<json::String> BytesToUpperHexString(const uint8_t* bytes, size_t count) {
  return std::make_unique<json::String>(BytesToUpperHex(bytes, count));
}

std::wstring BytesToLowerHex(const uint8_t* bytes, size_t count) {
  return ToHex(bytes, count, L"0123456789abcdef");
}

std::wstring BytesToLowerHex(const ByteArray& bytes) {
  return BytesToLowerHex(bytes.data(), bytes.size());
}

bool HexToBytes(const std::wstring& text, uint8_t* buffer, size_t* count) {
  if (count == nullptr) return false;
  // An odd length rounds down here, so "ABC" passes with room for one byte; AB is then stored and
  // the lone C fails, leaving a count of 1.
  if (text.empty() || buffer == nullptr || *count < text.size() / 2) {
    *count = 0;
    return false;
  }
  size_t written = 0;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = DigitValue(text[i]);
    const int low = i + 1 < text.size() ? DigitValue(text[i + 1]) : -1;
    // A byte is stored only once both of its digits are known.
    if (high < 0 || low < 0 || written >= *count) {
      *count = written;
      return false;
    }
    // For "7f" this is 7 * 16 + 15 = 127.
    buffer[written++] = static_cast<uint8_t>(high << 4 | low);
  }
  *count = written;
  return true;
}

bool HexToBytes(const std::wstring& text, ByteArray& bytes) {
  bytes.assign(text.size() / 2, 0);
  size_t count = bytes.size();
  // An empty array has no buffer; any non-null pointer will do, nothing is written.
  uint8_t none = 0;
  const bool ok = HexToBytes(text, bytes.empty() ? &none : bytes.data(), &count);
  bytes.resize(count);
  bytes.shrink_to_fit();
  return ok;
}
