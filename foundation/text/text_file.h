// Whole-file reading and writing: byte files, and text files whose encoding
// is known by their byte-order mark. Text is always written as UTF-8 with a
// byte-order mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/text/byte_array.h"

// Files beyond this size are refused rather than read into memory.
constexpr uint64_t kMaxReadFileBytes = 512ull * 1024 * 1024;

// The whole file; true with no data for an empty file, false when it cannot
// be opened, is too large, or cannot be read completely.
bool ReadFileBytes(const std::wstring& path, ByteArray& bytes);
// The file decoded by its byte-order mark; the text is emptied first.
bool ReadTextFile(const std::wstring& path, std::wstring& text);

// Writes through a temporary file in the same folder that then replaces the
// old file, so a failed write never leaves a truncated file behind.
bool WriteFileBytes(const std::wstring& path, const void* bytes, size_t count);
bool WriteFileBytes(const std::wstring& path, const ByteArray& bytes);
// UTF-8 with a byte-order mark; an empty text gives an empty file.
bool WriteTextFile(const std::wstring& path, const std::wstring& text);

// Decodes the bytes of a text file: EF BB BF is UTF-8, FF FE UTF-16
// little-endian, FE FF UTF-16 big-endian; without a mark the text is UTF-8
// when its first two bytes are both non-zero, else UTF-16 little-endian.
// UTF-16 text ends at its first zero unit.
bool DecodeTextBytes(const uint8_t* bytes, size_t count, std::wstring& text);
