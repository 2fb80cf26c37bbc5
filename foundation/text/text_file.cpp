/*
 * Reads whole files into memory, decodes text by its first bytes, and replaces files in one step.
 * The reading side loads the bytes under a size limit and passes them to the decoder. The public
 * writers all end in one routine that takes a list of pieces, fills a temporary file and renames
 * it over the target, so the old content stays until the new is complete.
 */
#include "foundation/text/text_file.h"

#include <windows.h>

#include <atomic>
#include <new>

#include "foundation/text/encoding.h"
#include "platform/win/unique_handle.h"

namespace {

const uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

bool DecodeUtf16(const uint8_t* bytes, size_t count, bool bigEndian, std::wstring& text) {
  // An odd last byte is dropped by the division.
  const size_t units = count / 2;
  size_t length = 0;
  auto unitAt = [&](size_t i) -> wchar_t {
    const uint8_t first = bytes[2 * i];
    const uint8_t second = bytes[2 * i + 1];
    // Units are built from single bytes, so the data needs no alignment: 20 AC read big-endian
    // gives 0x20AC.
    return bigEndian ? static_cast<wchar_t>((first << 8) | second)
                     : static_cast<wchar_t>((second << 8) | first);
  };
  while (length < units && unitAt(length) != 0) ++length;
  try {
    text.resize(length);
  } catch (const std::bad_alloc&) {
    text.clear();
    return false;
  }
  for (size_t i = 0; i < length; ++i) text[i] = unitAt(i);
  return true;
}

// A name beside the target that no other writer of this process picks.
std::wstring TemporaryNameFor(const std::wstring& path) {
  // The process id keeps processes apart and the atomic counter keeps threads apart, even when
  // they write the same target.
  static std::atomic<unsigned> counter{0};
  return path + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
         std::to_wstring(counter++) + L".tmp";
}

// Writes the pieces in order into a fresh temporary file, flushes it and moves
// it over the target.
bool WriteFileAtomically(const std::wstring& path, const void* const* pieces, const size_t* sizes,
                         size_t pieceCount) {
  const std::wstring temporary = TemporaryNameFor(path);
  bool ok;
  {
    // The block ends the handle's life before the rename; opened without sharing, the file could
    // not be moved while still open.
    platform::FileHandle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    ok = true;
    for (size_t i = 0; ok && i < pieceCount; ++i) {
      const uint8_t* data = static_cast<const uint8_t*>(pieces[i]);
      size_t left = sizes[i];
      while (ok && left > 0) {
        // WriteFile takes a 32-bit count, so large pieces go out in steps of at most 1 GiB.
        const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD written = 0;
        // A short write counts as a failure, which also ends both loops.
        ok = ::WriteFile(file.get(), data, chunk, &written, nullptr) && written == chunk;
        data += chunk;
        left -= chunk;
      }
    }
    // The data must reach the disk before the rename, or a power loss could leave the new name on
    // incomplete content.
    if (ok) ok = ::FlushFileBuffers(file.get()) != FALSE;
  }
  if (ok)
    ok = ::MoveFileExW(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
  // Reached after a failed write, flush or move; the target has not been replaced then.
  if (!ok) ::DeleteFileW(temporary.c_str());
  return ok;
}

}  // namespace

bool ReadFileBytes(const std::wstring& path, ByteArray& bytes) {
  bytes.clear();
  // Sharing read and delete lets us read a file that another program holds open.
  platform::FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return false;
  if (size.QuadPart == 0) return true;
  // The limit also keeps the size within the DWORD that ReadFile takes.
  if (static_cast<uint64_t>(size.QuadPart) > kMaxReadFileBytes) return false;
  const DWORD length = static_cast<DWORD>(size.QuadPart);
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  DWORD read = 0;
  if (!::ReadFile(file.get(), bytes.data(), length, &read, nullptr) || read != length) {
    bytes.clear();
    bytes.shrink_to_fit();
    return false;
  }
  return true;
}

bool DecodeTextBytes(const uint8_t* bytes, size_t count, std::wstring& text) {
  text.clear();
  if (count == 0) return true;
  if (bytes == nullptr) return false;
  const char* chars = reinterpret_cast<const char*>(bytes);
  if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    return Utf8ToWide(chars + 3, count - 3, text);
  // A single byte can hold neither a UTF-16 mark nor the pair tested below.
  if (count < 2) return Utf8ToWide(chars, count, text);
  if (bytes[0] == 0xFF && bytes[1] == 0xFE) return DecodeUtf16(bytes + 2, count - 2, false, text);
  if (bytes[0] == 0xFE && bytes[1] == 0xFF) return DecodeUtf16(bytes + 2, count - 2, true, text);
  // A guess that works for Latin text: "Hi" in UTF-16 little-endian starts 48 00, and the zero
  // rules out UTF-8.
  if (bytes[0] != 0 && bytes[1] != 0) return Utf8ToWide(chars, count, text);
  return DecodeUtf16(bytes, count, false, text);
}

bool ReadTextFile(const std::wstring& path, std::wstring& text) {
  text.clear();
  ByteArray bytes;
  if (!ReadFileBytes(path, bytes)) return false;
  return DecodeTextBytes(bytes.data(), bytes.size(), text);
}

bool WriteFileBytes(const std::wstring& path, const void* bytes, size_t count) {
  if (bytes == nullptr && count > 0) return false;
  const void* pieces[] = {bytes};
  const size_t sizes[] = {count};
  return WriteFileAtomically(path, pieces, sizes, 1);
}

bool WriteFileBytes(const std::wstring& path, const ByteArray& bytes) {
  return WriteFileBytes(path, bytes.data(), bytes.size());
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text) {
  // No pieces are passed, so the file gets no byte-order mark either.
  if (text.empty()) return WriteFileAtomically(path, nullptr, nullptr, 0);
  std::string utf8;
  if (!WideToUtf8(text, utf8)) return false;
  // The mark and the text are separate pieces, which saves copying them into one buffer.
  const void* pieces[] = {kUtf8Bom, utf8.data()};
  const size_t sizes[] = {sizeof(kUtf8Bom), utf8.size()};
  return WriteFileAtomically(path, pieces, sizes, 2);
}
