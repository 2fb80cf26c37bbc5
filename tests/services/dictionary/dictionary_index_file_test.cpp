/*
 * Builds index files in a temporary folder and checks them from two sides: the bytes on disk and
 * the results of searches. Build turns a key list, given in key order, into a file through Create;
 * a test then opens it, searches it and closes it before the path is written again. The corruption
 * tests write a good file, overwrite a few bytes at known offsets and open the result. They rely
 * on the layout spelled out in the golden test: header, user data, then 65536-byte pages numbered
 * from 1. The last test covers key order without a file.
 */
#include "services/dictionary/dictionary_index_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::TempFolder;
using testing_support::WriteFileBytes;

struct Key {
  std::wstring key;
  uint32_t value1;
  uint32_t value2;
};

bool Build(DictionaryIndexFile& index, const std::wstring& path, const std::vector<Key>& keys,
           const std::string& user_data = {}) {
  std::vector<IndexEntry> entries;
  for (const Key& k : keys) entries.push_back({k.key, k.value1, k.value2});
  return index.Create(path, entries, user_data);
}

// The zero padding makes text order equal number order: "w00009" sorts before "w00010", whereas
// "w9" would sort after "w10". It holds for numbers up to 99999. value1 repeats the number, so a
// result shows which key it came from.
std::vector<Key> Numbered(const wchar_t* prefix, int count, int first = 0) {
  std::vector<Key> keys;
  for (int i = first; i < first + count; ++i) {
    wchar_t text[32];
    swprintf(text, 32, L"%ls%05d", prefix, i);
    keys.push_back({text, static_cast<uint32_t>(i), 7});
  }
  return keys;
}

std::vector<std::wstring> KeysOf(const std::vector<IndexSearchResult>& results) {
  std::vector<std::wstring> keys;
  for (const auto& r : results) keys.push_back(r.key);
  return keys;
}

// Reads the entry count of page 1, which follows the header, the user data and the page's 2-byte
// level. Page 1 is the first leaf even when the tree has upper levels.
uint16_t LeafCount(const std::wstring& path, size_t user_size) {
  std::string bytes;
  ReadFileBytes(path, bytes);
  size_t at = DictionaryIndexFile::kHeaderSize + user_size + 2;
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Low byte first: 0x1234 is written as 34 12.
void Append16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
// Low half first, so all four bytes run from low to high: 65536 is written as 00 00 01 00.
void Append32(std::string& s, uint32_t v) {
  Append16(s, static_cast<uint16_t>(v & 0xFFFF));
  Append16(s, static_cast<uint16_t>(v >> 16));
}
// Writes one 16-bit unit per wchar_t and no terminator; callers add one where the format has it.
void AppendText(std::string& s, const std::wstring& text) {
  for (wchar_t c : text) Append16(s, static_cast<uint16_t>(c));
}

// The expected file is put together by hand rather than with the class, so a mistake shared by its
// writer and its reader still shows.
TEST(DictionaryIndexFileTest, WritesTheDocumentedBytes) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"golden.vdx");
  DictionaryHeaderStrings strings{L"en", L"de", L"T", L""};
  const std::string user = DictionaryIndexFile::SaveHeaderStrings(strings);
  DictionaryIndexFile index;
  ASSERT_TRUE(Build(
      index, path, {{L"abandon", 10, 20}, {L"abandoned", 30, 40}, {L"abandonment", 50, 60}}, user));

  std::string expected = "VXDI";
  Append32(expected, 1);
  Append16(expected, 1);  // root
  Append16(expected, 0);
  Append32(expected, 65536);
  // Size of the user data: four 4-byte lengths make 16, and the five characters of "en", "de" and
  // "T" make 10.
  Append32(expected, 26);
  // A header string is its length in characters followed by its text, with no terminator.
  Append32(expected, 2), AppendText(expected, L"en");
  Append32(expected, 2), AppendText(expected, L"de");
  Append32(expected, 1), AppendText(expected, L"T");
  Append32(expected, 0);
  std::string page;
  Append16(page, 0);                     // level
  Append16(page, 3);                     // entries
  // Each entry takes 1 byte for the shared count, 2 per stored character, 2 for the terminator and
  // 8 for the values. "abandon" needs 1 + 14 + 2 + 8 = 25, "ed" 15 and "ment" 19. The 12-byte page
  // header is not part of the sum.
  Append16(page, 25 + 15 + 19);          // used
  Append16(page, 1);                     // number
  Append16(page, 0), Append16(page, 0);  // previous, next
  page.push_back(0), AppendText(page, L"abandon"), Append16(page, 0);
  Append32(page, 10), Append32(page, 20);
  // The first 7 characters are shared with the previous key, so only "ed" is stored.
  page.push_back(7), AppendText(page, L"ed"), Append16(page, 0);
  Append32(page, 30), Append32(page, 40);
  // Counted against "abandoned", the key just before, not against the first key on the page;
  // "abandon" is common to both.
  page.push_back(7), AppendText(page, L"ment"), Append16(page, 0);
  Append32(page, 50), Append32(page, 60);
  page.resize(65536, '\0');
  expected += page;

  std::string actual;
  ASSERT_TRUE(ReadFileBytes(path, actual));
  ASSERT_EQ(actual.size(), expected.size());
  // EXPECT_TRUE keeps a mismatch from printing both 64 KiB strings.
  EXPECT_TRUE(actual == expected);

  ASSERT_TRUE(index.Open(path));
  DictionaryHeaderStrings read;
  ASSERT_TRUE(index.LoadHeaderStrings(read));
  EXPECT_EQ(read.source_language, L"en");
  EXPECT_EQ(read.target_language, L"de");
  EXPECT_EQ(read.title, L"T");
  EXPECT_EQ(read.description, L"");
}

TEST(DictionaryIndexFileTest, ExactAndPrefixSearchesOnOnePage) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"small.vdx");
  DictionaryIndexFile index;
  // Offsets that are multiples of 65536 store zero bytes right where a
  // duplicate's key text would begin.
  ASSERT_TRUE(Build(index, path,
                    {{L"apple", 1, 1},
                     {L"run", 0x10000, 5},
                     {L"run", 0x20000, 6},
                     {L"run out", 0x30000, 7},
                     {L"runner", 4, 8},
                     {L"zebra", 5, 9}}));
  ASSERT_TRUE(index.Open(path));
  std::vector<IndexSearchResult> results;

  // Both duplicates come back in the order they were built, and "run out" stays out of an exact
  // search.
  ASSERT_TRUE(index.Search(L"run", 10, true, results));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].value1, 0x10000u);
  EXPECT_EQ(results[1].value1, 0x20000u);
  EXPECT_EQ(results[1].value2, 6u);

  ASSERT_TRUE(index.Search(L"ru", 10, false, results));
  EXPECT_EQ(KeysOf(results), (std::vector<std::wstring>{L"run", L"run", L"run out", L"runner"}));
  // The vector still held four results, so a size of 2 shows that the limit works and that Search
  // empties the vector first.
  ASSERT_TRUE(index.Search(L"ru", 2, false, results));
  EXPECT_EQ(results.size(), 2u);
  // The first match is always taken.
  ASSERT_TRUE(index.Search(L"zebra", 0, true, results));
  EXPECT_EQ(results.size(), 1u);

  // Covers the places a missing key can fall: before the first entry, between entries ("b", and
  // "runs" after "runner") and behind the last.
  for (const wchar_t* missing : {L"aardvark", L"", L"runs", L"zz", L"b"})
    EXPECT_FALSE(index.Search(missing, 10, true, results)) << missing;
  EXPECT_FALSE(index.Search(L"a", 10, true, results));
  EXPECT_TRUE(index.Search(L"a", 10, false, results));
  // The whole text has to match: "zebra" is only the start of "zebras".
  EXPECT_FALSE(index.Search(L"zebras", 10, false, results));
}

// Finds out how many filler keys fit the first leaf, then varies their number so that the three
// equal keys slide over the leaf's end.
TEST(DictionaryIndexFileTest, DuplicatesSpanningTwoLeavesAreAllFound) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"dups.vdx");
  DictionaryIndexFile index;
  ASSERT_TRUE(Build(index, path, Numbered(L"a", 10000)));
  const int capacity = LeafCount(path, 0);
  ASSERT_GT(capacity, 1000);

  bool split_seen = false;
  for (int fillers = capacity - 4; fillers <= capacity; ++fillers) {
    std::vector<Key> keys = Numbered(L"a", fillers);
    for (uint32_t i = 0; i < 3; ++i) keys.push_back({L"m", 100 + i, 0});
    // Keys behind the duplicates make more leaves follow, so a search has to stop at the first
    // other key rather than at the end of the file.
    std::vector<Key> tail = Numbered(L"z", 5000);
    keys.insert(keys.end(), tail.begin(), tail.end());
    ASSERT_TRUE(Build(index, path, keys));
    const int first_leaf = LeafCount(path, 0);
    // True if the first leaf holds some of the three but not all: with 4950 fillers and a count of
    // 4952, two are on page 1 and the third is on the next leaf.
    split_seen |= first_leaf > fillers && first_leaf < fillers + 3;

    ASSERT_TRUE(index.Open(path));
    std::vector<IndexSearchResult> results;
    ASSERT_TRUE(index.Search(L"m", 10, true, results)) << fillers;
    ASSERT_EQ(results.size(), 3u) << fillers;
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(results[i].value1, 100 + i);
    ASSERT_TRUE(index.Search(L"m", 2, false, results));
    EXPECT_EQ(results.size(), 2u);
    // The next round writes the same path, so the file is let go first.
    index.Close();
  }
  // Without this the test could pass although no round had put the duplicates on two leaves.
  EXPECT_TRUE(split_seen);
}

TEST(DictionaryIndexFileTest, PrefixSearchesAcrossLeavesAndLevels) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"many.vdx");
  DictionaryIndexFile index;
  // Long keys make enough leaves for a tree of three levels.
  std::vector<Key> keys;
  // Neighbouring keys share at most their first five characters, so an entry stores at least 301
  // characters and takes at least 1 + 602 + 2 + 8 = 613 bytes. At most 106 fit on a page, and
  // 60000 keys need more than 560 leaves.
  const std::wstring padding(300, L'q');
  for (int i = 0; i < 60000; ++i) {
    wchar_t number[16];
    swprintf(number, 16, L"%05d", i);
    keys.push_back({std::wstring(L"k") + number + padding, static_cast<uint32_t>(i), 0});
  }
  ASSERT_TRUE(Build(index, path, keys));
  ASSERT_TRUE(index.Open(path));

  std::vector<IndexSearchResult> results;
  // The limit is above the number of keys, so the search has to walk every leaf. As value1 equals
  // the position, the loop below would catch a skipped, repeated or misplaced entry.
  ASSERT_TRUE(index.Search(L"k", 100000, false, results));
  ASSERT_EQ(results.size(), keys.size());
  for (size_t i = 0; i < results.size(); ++i) ASSERT_EQ(results[i].value1, i);

  ASSERT_TRUE(index.Search(L"k", 10, false, results));
  EXPECT_EQ(results.size(), 10u);
  // The ten keys from 31230 to 31239 match. The limit of 20 is higher, so it is the prefix that
  // ends the search.
  ASSERT_TRUE(index.Search(L"k3123", 20, false, results));
  ASSERT_EQ(results.size(), 10u);
  EXPECT_EQ(results.front().value1, 31230u);
  EXPECT_EQ(results.back().value1, 31239u);
  for (int probe : {0, 1, 29999, 45678, 59999}) {
    ASSERT_TRUE(index.Search(keys[probe].key, 10, true, results)) << probe;
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value1, static_cast<uint32_t>(probe));
  }
  // "j" sorts before the first key and "k60000" behind the last, so the descent is tried at both
  // ends of the tree.
  EXPECT_FALSE(index.Search(L"j", 10, false, results));
  EXPECT_FALSE(index.Search(L"k60000", 10, false, results));
}

TEST(DictionaryIndexFileTest, FailedBuildsLeaveNoFile) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"big.vdx");
  DictionaryIndexFile index;
  ASSERT_TRUE(WriteFileBytes(path, "old index"));
  // 40000 characters take 80000 bytes, more than a whole page, so the build fails. The old index
  // at that path is gone afterwards as well.
  EXPECT_FALSE(Build(index, path, {{L"a", 1, 1}, {std::wstring(40000, L'x'), 2, 2}}));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  // An empty key list counts as a failed build too.
  EXPECT_FALSE(Build(index, path, {}));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(index.Open(path));
}

TEST(DictionaryIndexFileTest, CorruptHeadersDoNotOpen) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"index.vdx");
  DictionaryIndexFile index;
  ASSERT_TRUE(Build(index, path, Numbered(L"w", 20), "user"));
  std::string good;
  ASSERT_TRUE(ReadFileBytes(path, good));

  struct Patch {
    const char* what;
    size_t offset;
    std::string bytes;
  };
  // Offsets in the header: 0 magic, 4 version, 8 root, 12 page size, 16 user data size. The
  // strings get explicit lengths because a zero byte would otherwise end them. Twenty keys fit one
  // leaf, so root 2 is already past the pages, and a user data size of 0x1FFFF is 131071, beyond
  // the file's end.
  const Patch patches[] = {
      {"magic", 0, "VXDJ"},
      {"version 2", 4, std::string("\x02\0\0\0", 4)},
      {"root 0", 8, std::string("\0\0", 2)},
      {"root past the pages", 8, std::string("\x02\0", 2)},
      {"page size 3", 12, std::string("\x03\0\0\0", 4)},
      {"page size 1024", 12, std::string("\0\x04\0\0", 4)},
      {"page size 128 KiB", 12, std::string("\0\0\x02\0", 4)},
      {"user data past the end", 16, std::string("\xff\xff\x01\0", 4)},
  };
  for (const Patch& patch : patches) {
    // Starts from the good bytes each time, so one patch at a time is tested.
    std::string bytes = good;
    bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    EXPECT_FALSE(index.Open(path)) << patch.what;
  }
  ASSERT_TRUE(WriteFileBytes(path, good.substr(0, 10)));
  EXPECT_FALSE(index.Open(path));
  // The untouched bytes open again, so the refusals came from the patches, and a failed Open
  // leaves the object usable.
  ASSERT_TRUE(WriteFileBytes(path, good));
  EXPECT_TRUE(index.Open(path));
  EXPECT_EQ(index.user_data(), "user");
  DictionaryHeaderStrings strings;
  // Open takes user data of any content. Only LoadHeaderStrings interprets it, and the four
  // letters read as a length promise far more text than there is.
  EXPECT_FALSE(index.LoadHeaderStrings(strings));
}

TEST(DictionaryIndexFileTest, CorruptPagesEndSearchesWithoutLooping) {
  TempFolder folder;
  const std::wstring path = folder.Child(L"index.vdx");
  DictionaryIndexFile index;
  ASSERT_TRUE(Build(index, path, Numbered(L"w", 12000)));
  std::string good;
  ASSERT_TRUE(ReadFileBytes(path, good));
  // There is no user data here, so page 1 starts right behind the header.
  const size_t page1 = DictionaryIndexFile::kHeaderSize;
  const size_t page2 = page1 + 65536;
  // Pages: 1 leaf, 2 leaf, 3 the root above them, 4 leaf, ...
  ASSERT_EQ(good[8], 3);

  struct Patch {
    const char* what;
    size_t offset;
    std::string bytes;
  };
  // Offsets within a page: 0 level, 2 entry count, 4 used bytes, 10 next leaf, 12 first entry. The
  // root is page 3; its first child number comes after the page header (12), the shared count (1),
  // a six-character key (12) and the terminator (2).
  const Patch patches[] = {
      {"next leaf points back", page2 + 10, std::string("\x01\0", 2)},
      {"next leaf points at itself", page2 + 10, std::string("\x02\0", 2)},
      {"entry count beyond the used bytes", page2 + 2, std::string("\xff\x7f", 2)},
      {"used bytes beyond the page", page2 + 4, std::string("\xff\xff", 2)},
      {"shared count beyond the previous key", page2 + 12, std::string("\x09", 1)},
      {"leaf marked as an upper level", page1, std::string("\x01\0", 2)},
      {"root names itself as child", page1 + 2 * 65536 + 12 + 1 + 12 + 2, std::string("\x03\0", 2)},
      {"leaf without a terminator", page1 + 12, std::string(65000, '\x41')},
  };
  for (const Patch& patch : patches) {
    std::string bytes = good;
    bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    // The header is intact, so the file opens; the damage shows only when a search reads the page.
    ASSERT_TRUE(index.Open(path)) << patch.what;
    std::vector<IndexSearchResult> results;
    // The result is ignored because matches found ahead of the damage may still be returned. With
    // a limit far above 12000, a search going round in circles would collect more entries than the
    // file has, which the next check catches.
    index.Search(L"w", 100000, false, results);
    EXPECT_LT(results.size(), 12000u) << patch.what;
    // Only has to return: the descent for an exact key passes through the root and can meet a
    // damaged page on the way.
    index.Search(L"w05000", 10, true, results);
    index.Close();
  }
}

TEST(IndexKeyOrderTest, SortsWithCaseAndWithoutDiacritics) {
  EXPECT_LT(CompareIndexKeys(L"run", L"run out"), 0);
  EXPECT_NE(CompareIndexKeys(L"run", L"Run"), 0);
  // Equal despite the diacritic, so both spellings count as duplicates of one key.
  EXPECT_EQ(CompareIndexKeys(L"r\u00fcn", L"run"), 0);

  std::vector<std::wstring> words = {L"zebra", L"run out", L"Run", L"r\u00fcn", L"apple",
                                     L"run",   L"",        L"b",   L"r\u00fcn", L"abc"};
  // value1 records each word's place in the unsorted list.
  std::vector<IndexEntry> entries;
  for (size_t i = 0; i < words.size(); ++i)
    entries.push_back({words[i], static_cast<uint32_t>(i), 0});
  SortIndexEntries(entries);
  ASSERT_EQ(entries.size(), words.size());
  for (size_t i = 1; i < entries.size(); ++i) {
    int order = CompareIndexKeys(entries[i - 1].key, entries[i].key);
    EXPECT_LE(order, 0) << i;
    // Equal keys must keep their original order: the "run" group, with and without the diacritic,
    // comes from places 3, 5 and 8 and has to stay so. "Run" is not part of it, since case counts.
    if (order == 0) {
      EXPECT_LT(entries[i - 1].value1, entries[i].value1) << i;
    }
  }
  EXPECT_EQ(entries.front().key, L"");
  EXPECT_EQ(entries.back().key, L"zebra");
}

}  // namespace
