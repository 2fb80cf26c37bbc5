/*
 * Checks how text and byte files are decoded, written and replaced, using real files in a
 * temporary folder. Reading picks the encoding from the byte order mark or, without one, from the
 * first two bytes; writing produces UTF-8 with a mark. A write must either replace the old file
 * completely or leave it untouched, with no temporary file left in both cases. Output variables
 * start with stale content where a test needs to show that they are overwritten.
 */
#include "foundation/text/text_file.h"

#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_paths.h"

namespace {

using testing_support::TempFolder;

struct DecodeCase {
  const char* name;
  // A std::string with its own length, since many cases contain zero bytes.
  std::string bytes;
  std::wstring text;
};

// Takes int because values such as 0xEF do not fit a signed char and would be a narrowing error in
// a braced list.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes.push_back(static_cast<char>(v));
  return bytes;
}

TEST(TextFileTest, DecodesByByteOrderMark) {
  // Without a mark, a zero among the first two bytes means little-endian UTF-16: 41 00 42 00 gives
  // "AB" and 00 41 gives the single unit 0x4100. If both are non-zero the bytes are UTF-8, where a
  // later zero is kept, whereas UTF-16 text ends at its first zero unit.
  const DecodeCase cases[] = {
      {"empty file", "", L""},
      {"utf-8 mark only", Bytes({0xEF, 0xBB, 0xBF}), L""},
      {"utf-8 mark and text", Bytes({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9}), L"a\u00E9"},
      {"one byte is utf-8", "a", L"a"},
      {"utf-16le mark", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42, 0x00}), L"AB"},
      {"utf-16le mark only", Bytes({0xFF, 0xFE}), L""},
      {"utf-16be mark", Bytes({0xFE, 0xFF, 0x00, 0x41, 0x00, 0x42}), L"AB"},
      {"utf-16be non-ascii", Bytes({0xFE, 0xFF, 0x4E, 0x2D}), L"\u4E2D"},
      {"no mark, second byte zero", Bytes({0x41, 0x00, 0x42, 0x00}), L"AB"},
      {"no mark, first byte zero", Bytes({0x00, 0x41}), L"\u4100"},
      {"no mark, both non-zero keeps zeros", Bytes({0x41, 0x42, 0x00, 0x43}),
       std::wstring(L"AB\0C", 4)},
      {"utf-16 stops at zero unit", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x00, 0x00, 0x42, 0x00}), L"A"},
      {"utf-16 odd last byte ignored", Bytes({0xFF, 0xFE, 0x41, 0x00, 0x42}), L"A"},
      {"utf-16 surrogate pair", Bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), L"\U0001F600"},
  };
  TempFolder folder;
  // Each case is decoded from memory and then read from a file, and both ways must agree.
  for (const DecodeCase& c : cases) {
    std::wstring text = L"stale";
    EXPECT_TRUE(
        DecodeTextBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), text))
        << c.name;
    EXPECT_EQ(text, c.text) << c.name;

    const std::wstring path = folder.Child(L"case.txt");
    ASSERT_TRUE(testing_support::WriteFileBytes(path, c.bytes));
    text = L"stale";
    EXPECT_TRUE(ReadTextFile(path, text)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
}

TEST(TextFileTest, WritesUtf8WithMarkAndReadsItBack) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"out.json");
  std::string bytes;

  ASSERT_TRUE(WriteTextFile(path, L""));
  ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
  // An empty text gives an empty file without a mark; the mark appears as soon as there is one
  // character.
  EXPECT_EQ(bytes, "");

  ASSERT_TRUE(WriteTextFile(path, L"a"));
  ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, Bytes({0xEF, 0xBB, 0xBF, 0x61}));

  // Mixes two- to four-byte characters with a CR LF pair, which must come back without line end
  // conversion.
  const std::wstring text = L"\u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600\r\n\u4E2D";
  ASSERT_TRUE(WriteTextFile(path, text));
  std::wstring read;
  ASSERT_TRUE(ReadTextFile(path, read));
  EXPECT_EQ(read, text);

  // A shorter text replaces a longer file entirely, and no temporary file stays behind.
  ASSERT_TRUE(WriteTextFile(path, L"b"));
  ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
  EXPECT_EQ(bytes, Bytes({0xEF, 0xBB, 0xBF, 0x62}));
  WIN32_FIND_DATAW found;
  HANDLE find = ::FindFirstFileW(folder.Child(L"*.tmp").c_str(), &found);
  // An invalid handle is the wanted result here: the search found no match.
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
}

TEST(TextFileTest, ByteFilesRoundTripAndFailCleanly) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"data.bin");
  // The zeros at both ends would be lost if the data were handled as a terminated string.
  const ByteArray data = {0, 1, 2, 0xFF, 0};
  ASSERT_TRUE(WriteFileBytes(path, data));
  ByteArray read = {9};
  ASSERT_TRUE(ReadFileBytes(path, read));
  EXPECT_EQ(read, data);

  // A null pointer is accepted with size zero and empties the existing file.
  ASSERT_TRUE(WriteFileBytes(path, nullptr, 0));
  read = {9};
  ASSERT_TRUE(ReadFileBytes(path, read));
  EXPECT_TRUE(read.empty());

  std::wstring text = L"stale";
  EXPECT_FALSE(ReadFileBytes(folder.Child(L"missing.bin"), read));
  EXPECT_FALSE(ReadTextFile(folder.Child(L"missing.txt"), text));
  // A failed read clears the text, so a caller never mistakes old content for the file's.
  EXPECT_TRUE(text.empty());
  // Missing parent folders are not created.
  EXPECT_FALSE(WriteTextFile(folder.Child(L"no-such-folder\\x.txt"), L"x"));
}

TEST(TextFileTest, ReadsAFileThatAnotherHandleHoldsOpen) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"held.txt");
  ASSERT_TRUE(WriteTextFile(path, L"held"));
  // This handle has read access and denies writing, so ReadTextFile must share reading and must
  // not ask for write access itself.
  HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  std::wstring text;
  EXPECT_TRUE(ReadTextFile(path, text));
  EXPECT_EQ(text, L"held");
  ::CloseHandle(holder);
}

TEST(TextFileTest, FailedReplaceKeepsTheOldFile) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"Options.json");
  ASSERT_TRUE(WriteTextFile(path, L"old"));
  // Open without delete sharing, so the new file cannot be moved over it.
  HANDLE holder = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // The replacement is refused while the handle is open, and the caller has to learn of it from
  // the return value.
  EXPECT_FALSE(WriteTextFile(path, L"new and longer"));
  ::CloseHandle(holder);
  std::wstring text;
  ASSERT_TRUE(ReadTextFile(path, text));
  // The old text survives whole, which rules out writing into the target file directly.
  EXPECT_EQ(text, L"old");
  HANDLE find;
  WIN32_FIND_DATAW found;
  find = ::FindFirstFileW(folder.Child(L"*.tmp").c_str(), &found);
  // The temporary file has to be removed on the failure path as well.
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);
  if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
}

TEST(TextFileTest, RefusesAFileTooLargeToHold) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"huge.bin");
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Sparse where the file system allows it, so the test needs no disk space.
  DWORD returned = 0;
  ::DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER size;
  size.QuadPart = 5ll * 1024 * 1024 * 1024;  // beyond 32 bits, so no truncated size passes
  // Moving the file pointer and setting the end there gives the file its length without writing
  // data. Cut to 32 bits, 5 GiB would look like 1 GiB, a size that might well be accepted.
  ASSERT_TRUE(::SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
  ASSERT_TRUE(::SetEndOfFile(file));
  ::CloseHandle(file);
  ByteArray bytes;
  // The refusal must come as a plain false with an empty result, not as an exception or a partial
  // read.
  EXPECT_FALSE(ReadFileBytes(path, bytes));
  EXPECT_TRUE(bytes.empty());
  std::wstring text;
  EXPECT_FALSE(ReadTextFile(path, text));
}

}  // namespace
