/*
 * Stores sorted headwords in a file as a tree of fixed-size pages and finds them again by exact
 * key or by prefix. Create passes the entries through TreeWriter, which keeps one open page per
 * level, and then writes the file header; Open checks that header and the root page before a
 * search can run. Search descends from the root to a leaf and follows the next links from there,
 * getting its pages through LoadPage. Searches change the page cache and a shared buffer, so two
 * threads must not search one object at the same time.
 */
#include "services/dictionary/dictionary_index_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[4] = {'V', 'X', 'D', 'I'};
// Page numbers are kept in 16 bits and 0 means no page, so a file holds at most 65535 pages.
constexpr uint32_t kMaxPageNumber = 0xFFFF;
// User data beyond this is not something the dictionary ever writes.
constexpr uint32_t kMaxUserData = 16u << 20;

// Lowest byte first: 0x00010203 is stored as 03 02 01 00.
void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const unsigned char* at) {
  return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
         (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

// Positioned through the file pointer: reads and writes given an OVERLAPPED
// offset take a much slower path on some systems.
bool Seek(HANDLE file, uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != FALSE;
}

// A size beyond 32 bits is cut by the cast, but the comparison with the uncut size then reports
// failure.
bool WriteAt(HANDLE file, uint64_t offset, const void* data, size_t size) {
  DWORD written = 0;
  return Seek(file, offset) &&
         ::WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

// ReadFile succeeds with fewer bytes at the end of the file; comparing the count turns that into a
// failure.
bool ReadAt(HANDLE file, uint64_t offset, void* data, size_t size) {
  DWORD read = 0;
  return Seek(file, offset) && ::ReadFile(file, data, static_cast<DWORD>(size), &read, nullptr) &&
         read == size;
}

// Writes the tree one page per level at a time; a page goes to the file once
// it is full, the last page of every level at the end.
class TreeWriter {
 public:
  TreeWriter(HANDLE file, uint64_t base) : file_(file), base_(base) {}

  // When a page is full, it is linked to a fresh number and written, its object restarts under
  // that number, and the level above gets the key that begins the new page. For example, leaf 1
  // fills up and gets next = 2, the leaf object becomes page 2, and a new level takes number 3
  // with entries for pages 1 and 2.
  bool Add(size_t level, std::wstring_view key, uint32_t value1, uint32_t value2) {
    if (level >= DictionaryIndexFile::kMaxLevels) return false;
    // Only the very first entry finds its level missing; higher levels are made below.
    if (level == levels_.size() && !NewLevel()) return false;
    IndexPage& page = *levels_[level];
    if (page.Append(key, value1, value2)) return true;
    // Here the keys are too long for the page. With one entry per page, a level would need as many
    // pages as the one beneath it and the tree would never narrow.
    if (page.header().count < 2) return false;

    // Copied now, because Reset reuses the page and the level above may still need this key.
    std::wstring full_first_key = page.first_key();
    const uint16_t full_number = page.header().number;
    uint16_t number = 0;
    if (!NextNumber(number)) return false;
    page.header().next = number;
    if (!Write(page)) return false;
    page.Reset(number, full_number);
    if (!page.Append(key, value1, value2)) return false;
    if (level + 1 == levels_.size()) {
      if (!NewLevel()) return false;
      // The page just written was the only one of its level, so no parent points to it yet.
      // Without this entry a descent from the root would miss it.
      if (!levels_[level + 1]->Append(full_first_key, full_number, 0)) return false;
    }
    // The parent may be full as well and then splits the same way, up to kMaxLevels.
    return Add(level + 1, key, number, 0);
  }

  bool Finish(uint16_t& root) {
    if (levels_.empty()) return false;
    for (auto& page : levels_) {
      // The last page of a level has no right neighbour, and Search ends its walk along the leaves
      // at 0.
      page->header().next = 0;
      if (!Write(*page)) return false;
    }
    // The top level has a single page, since a second one would have created a level above it.
    root = levels_.back()->header().number;
    return true;
  }

 private:
  bool NextNumber(uint16_t& number) {
    // The counter is wider than a page number so that it can pass 0xFFFF and be caught here
    // instead of wrapping to 0.
    if (next_number_ > kMaxPageNumber) return false;
    number = static_cast<uint16_t>(next_number_++);
    return true;
  }

  bool NewLevel() {
    if (levels_.size() >= DictionaryIndexFile::kMaxLevels) return false;
    uint16_t number = 0;
    if (!NextNumber(number)) return false;
    levels_.push_back(std::make_unique<IndexPage>(
        DictionaryIndexFile::kPageSize, static_cast<uint16_t>(levels_.size()), number, 0));
    return true;
  }

  bool Write(IndexPage& page) {
    page.WriteHeader();
    // Page 1 lies at base and page 3 two page sizes further on. Pages are not written in number
    // order, so each position is computed.
    uint64_t offset =
        base_ + static_cast<uint64_t>(page.header().number - 1) * DictionaryIndexFile::kPageSize;
    return WriteAt(file_, offset, page.bytes().data(), page.bytes().size());
  }

  HANDLE file_;
  uint64_t base_;
  uint32_t next_number_ = 1;
  std::vector<std::unique_ptr<IndexPage>> levels_;
};

bool PrefixMatches(std::wstring_view key, std::wstring_view entry) {
  // The key "car" is compared with the first three characters of "cart"; the entry "ca" is too
  // short to match.
  return entry.size() >= key.size() && CompareIndexKeys(key, entry.substr(0, key.size())) == 0;
}

bool Matches(std::wstring_view key, std::wstring_view entry, bool exact) {
  return exact ? CompareIndexKeys(key, entry) == 0 : PrefixMatches(key, entry);
}

}  // namespace

// The entries must already be in CompareIndexKeys order: pages are filled in the order given, and
// Search stops at the first entry that does not match.
bool DictionaryIndexFile::BuildTree(HANDLE file, uint64_t base,
                                    const std::vector<IndexEntry>& entries, uint16_t& root) {
  if (entries.empty()) return false;
  TreeWriter writer(file, base);
  for (const IndexEntry& entry : entries)
    if (!writer.Add(0, entry.key, entry.value1, entry.value2)) return false;
  return writer.Finish(root);
}

bool DictionaryIndexFile::Create(const std::wstring& path, const std::vector<IndexEntry>& entries,
                                 const std::string& user_data) {
  // If this object has the same path open, its own read handle would block opening the file for
  // writing.
  Close();
  if (user_data.size() > kMaxUserData) return false;
  platform::FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;

  const uint64_t base = kHeaderSize + user_data.size();
  uint16_t root = 0;
  bool ok = BuildTree(file.get(), base, entries, root);
  if (ok) {
    // The root is known only once the tree is written, so the header follows it. Offsets are magic
    // 0, version 4, root 8, two zero bytes at 10, page size 12 and user data size 16; Open reads
    // the same ones.
    std::string header(kMagic, 4);
    PutU32(header, kVersion);
    header.push_back(static_cast<char>(root & 0xFF));
    header.push_back(static_cast<char>(root >> 8));
    header.append(2, '\0');
    PutU32(header, kPageSize);
    PutU32(header, static_cast<uint32_t>(user_data.size()));
    ok =
        WriteAt(file.get(), 0, header.data(), header.size()) &&
        (user_data.empty() || WriteAt(file.get(), kHeaderSize, user_data.data(), user_data.size()));
  }
  // Closed here either way: a handle kept for writing would make Open fail.
  file.reset();
  // Works only after the reset above, as the handle was opened without any sharing, which bars
  // deletion too.
  if (!ok) ::DeleteFileW(path.c_str());
  return ok;
}

bool DictionaryIndexFile::Open(const std::wstring& path) {
  Close();
  platform::FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart < static_cast<LONGLONG>(kHeaderSize))
    return false;

  unsigned char header[kHeaderSize];
  if (!ReadAt(file.get(), 0, header, sizeof(header))) return false;
  const uint32_t version = GetU32(header + 4);
  const uint16_t root = static_cast<uint16_t>(header[8] | (header[9] << 8));
  const uint32_t page_size = GetU32(header + 12);
  const uint32_t user_size = GetU32(header + 16);
  if (std::memcmp(header, kMagic, 4) != 0 || version != kVersion || root == 0) return false;
  // The last test accepts only powers of two: 4096 & 4095 is 0, while 6144 & 6143 is 4096.
  if (page_size < kMinPageSize || page_size > kPageSize || (page_size & (page_size - 1)) != 0)
    return false;
  const uint64_t file_size = static_cast<uint64_t>(size.QuadPart);
  // The cap comes first, so the sum cannot overflow and the string below stays within 16 MiB.
  if (user_size > kMaxUserData || kHeaderSize + user_size > file_size) return false;

  std::string user_data(user_size, '\0');
  if (user_size > 0 && !ReadAt(file.get(), kHeaderSize, user_data.data(), user_size)) return false;
  // Only whole pages count; a shorter rest at the end of the file is ignored.
  const uint64_t pages = (file_size - kHeaderSize - user_size) / page_size;
  const uint32_t page_count = static_cast<uint32_t>(std::min<uint64_t>(pages, kMaxPageNumber));
  if (root > page_count) return false;

  // Members are set only after the header checks, so an earlier return leaves the object closed.
  file_ = std::move(file);
  root_ = root;
  page_size_ = page_size;
  page_count_ = page_count;
  user_data_ = std::move(user_data);
  // A header that passes its own checks can still disagree with the pages
  // (a changed page size): the root must read back as the page it names.
  const uint8_t* bytes = nullptr;
  IndexPageSummary* page = nullptr;
  if (!LoadPage(root_, bytes, page) || page->header().level >= kMaxLevels) {
    Close();
    return false;
  }
  return true;
}

void DictionaryIndexFile::Close() {
  file_.reset();
  // Summaries describe pages of the old file and must not survive into the next one.
  summaries_.clear();
  root_ = 0;
  page_size_ = 0;
  page_count_ = 0;
  corrupt_ = false;
  user_data_.clear();
}

bool DictionaryIndexFile::LoadPage(uint32_t number, const uint8_t*& bytes,
                                   IndexPageSummary*& page) {
  if (ReadPage(number, bytes, page)) return true;
  corrupt_ = true;
  return false;
}

// Inner pages stay in memory whole, leaves only as summaries, so each visit to a leaf reads its
// bytes again into page_buffer_. Those bytes hold only until the next read from disk, while the
// summary lives until Close.
bool DictionaryIndexFile::ReadPage(uint32_t number, const uint8_t*& bytes,
                                   IndexPageSummary*& page) {
  if (number == 0 || number > page_count_) return false;
  // Slot 0 stays unused, so a page number is its own index.
  if (summaries_.size() != page_count_ + 1) summaries_.resize(page_count_ + 1);
  std::unique_ptr<IndexPageSummary>& slot = summaries_[number];
  if (slot && !slot->kept_bytes().empty()) {
    bytes = slot->kept_bytes().data();
    page = slot.get();
    return true;
  }
  page_buffer_.resize(page_size_);
  uint64_t offset =
      kHeaderSize + user_data_.size() + static_cast<uint64_t>(number - 1) * page_size_;
  if (!ReadAt(file_.get(), offset, page_buffer_.data(), page_size_)) return false;
  if (!slot) {
    IndexPageHeader header;
    // A page that carries another number is rejected, which catches a wrong page size or a damaged
    // file.
    if (!ReadIndexPageHeader(page_buffer_.data(), page_size_, header) || header.number != number)
      return false;
    auto summary = std::make_unique<IndexPageSummary>();
    if (!summary->Build(page_buffer_.data(), header)) return false;
    if (header.level > 0) summary->kept_bytes() = page_buffer_;
    slot = std::move(summary);
    if (!slot->kept_bytes().empty()) {
      bytes = slot->kept_bytes().data();
      page = slot.get();
      return true;
    }
  }
  bytes = page_buffer_.data();
  page = slot.get();
  return true;
}

bool DictionaryIndexFile::Search(std::wstring_view key, size_t max_results, bool exact,
                                 std::vector<IndexSearchResult>& results) {
  using Position = IndexPageSummary::Position;
  results.clear();
  if (!file_ || root_ == 0) return false;

  // Every page is visited at most once per search, whatever the links say.
  uint32_t visits = 0;
  uint32_t number = root_;
  int expected_level = -1;
  const uint8_t* bytes = nullptr;
  IndexPageSummary* page = nullptr;
  IndexPageCursor cursor;
  bool has_previous = false;
  uint32_t previous = 0;
  for (;;) {
    if (++visits > page_count_ || !LoadPage(number, bytes, page)) return false;
    const IndexPageHeader& header = page->header();
    // The root may have any level below kMaxLevels; after it, each step down must lower the level
    // by exactly one.
    if (expected_level >= 0 ? header.level != expected_level : header.level >= kMaxLevels)
      return false;
    if (header.level == 0) break;
    // Matches may begin in the child before the first one whose key does not
    // sort before the key: duplicates and longer keys can end that child.
    Position where = page->FindFirstNotLess(bytes, key, cursor, has_previous, previous);
    if (where == Position::kCorrupt) return false;
    // With children starting at "apple", "car" and "dog", the key "car" is found at the second,
    // but the search enters "apple", which may end with another "car". Without a previous child
    // the key can only begin in the first. If every child starts below the key, the last one is
    // taken.
    if (where == Position::kFound)
      number = has_previous ? previous : cursor.value1();
    else if (has_previous)
      number = previous;
    else
      return false;
    expected_level = header.level - 1;
  }

  Position where = page->FindFirstNotLess(bytes, key, cursor, has_previous, previous);
  for (;;) {
    if (where == Position::kCorrupt) break;
    if (where == Position::kFound) {
      do {
        // Matches lie next to each other in key order, so the first mismatch ends the search.
        if (!Matches(key, cursor.key(), exact)) return !results.empty();
        // The limit is tested only once something was found, so a max_results of 0 still yields
        // one match.
        if (!results.empty() && results.size() >= max_results) return true;
        results.push_back({std::wstring(cursor.key()), cursor.value1(), cursor.value2()});
      } while (cursor.Next());
      if (cursor.corrupt()) break;
    }
    if (!results.empty() && results.size() >= max_results) return true;
    const uint32_t current = page->header().number;
    const uint32_t next = page->header().next;
    // Numbers are handed out in rising order, so a right neighbour has a higher one. Anything else
    // is the end of the chain or a bad link.
    if (next <= current) break;
    if (++visits > page_count_ || !LoadPage(next, bytes, page) || page->header().level != 0) break;
    if (results.empty()) {
      where = page->FindFirstNotLess(bytes, key, cursor, has_previous, previous);
    } else {
      // The matches continue from the leaf before, so reading starts at the first entry here
      // without a search.
      cursor.Start(bytes, page->header());
      where = cursor.Next() ? Position::kFound
                            : (cursor.corrupt() ? Position::kCorrupt : Position::kAllLess);
    }
  }
  // Damage met among the leaves ends the walk but keeps the matches found so far.
  return !results.empty();
}

// Reads four texts, each a 32-bit count of 16-bit units followed by the units. On false, the texts
// before the bad one have already been replaced.
bool DictionaryIndexFile::LoadHeaderStrings(DictionaryHeaderStrings& strings) const {
  std::wstring* fields[] = {&strings.source_language, &strings.target_language, &strings.title,
                            &strings.description};
  const auto* data = reinterpret_cast<const unsigned char*>(user_data_.data());
  const size_t size = user_data_.size();
  size_t at = 0;
  for (std::wstring* field : fields) {
    if (size - at < 4) return false;
    const uint64_t length = GetU32(data + at);
    at += 4;
    // The length is held in 64 bits, so doubling even 0xFFFFFFFF does not overflow.
    if (length * 2 > size - at) return false;
    field->resize(static_cast<size_t>(length));
    for (size_t i = 0; i < length; ++i, at += 2)
      (*field)[i] = static_cast<wchar_t>(data[at] | (data[at + 1] << 8));
  }
  return true;
}

// Must keep the field order of LoadHeaderStrings. The text "en" becomes 02 00 00 00 65 00 6E 00,
// and an empty one just four zero bytes.
std::string DictionaryIndexFile::SaveHeaderStrings(const DictionaryHeaderStrings& strings) {
  std::string out;
  for (const std::wstring* field :
       {&strings.source_language, &strings.target_language, &strings.title, &strings.description}) {
    PutU32(out, static_cast<uint32_t>(field->size()));
    for (wchar_t c : *field) {
      out.push_back(static_cast<char>(c & 0xFF));
      out.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
  }
  return out;
}
