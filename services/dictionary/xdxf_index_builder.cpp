/*
 * Turns an XDXF file into header strings, an icon path and index entries for the headwords it
 * finds, holding one block of the file in memory at a time. Scan reads block by block; ReadHeader
 * takes its texts from the first block, and ScanBlock turns headwords into keys and tells Scan
 * where the next block must begin. The keys lie in pooled chunks that the entries only view. Scan
 * leaves just offsets in the entries, so TakeEntries must follow a successful Scan, and only once:
 * it derives the lengths from neighbouring offsets and moves the list out.
 */
#include "services/dictionary/xdxf_index_builder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/text/encoding.h"
#include "platform/win/unique_handle.h"
#include "services/dictionary/xdxf_text.h"

namespace dictionary {
namespace {

constexpr size_t kPoolChunk = 1u << 20;  // units

bool FileExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FolderOf(const std::wstring& path) {
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring Decode(std::string_view bytes) {
  std::wstring text;
  // A failed conversion gives an empty string, whatever it left in the output.
  if (!Utf8ToWide(bytes.data(), bytes.size(), text)) text.clear();
  return text;
}

// The text between the quote after the attribute name and the next quote.
bool FindAttribute(std::string_view block, std::string_view name, std::wstring& value) {
  // The name includes the equals sign and the opening quote, so the value starts right behind the
  // match: lang_to="RUS" yields RUS.
  size_t at = block.find(name);
  if (at == std::string_view::npos) return false;
  at += name.size();
  size_t end = block.find('"', at);
  if (end == std::string_view::npos) return false;
  value = Decode(block.substr(at, end - at));
  return true;
}

// The text between the ">" that ends the opening tag and the closing tag.
bool FindElement(std::string_view block, std::string_view open, std::string_view close,
                 std::wstring& value) {
  size_t at = block.find(open);
  if (at == std::string_view::npos) return false;
  // The opening tag is passed without its ">", so that a tag with attributes matches too.
  at = block.find('>', at + open.size());
  if (at == std::string_view::npos) return false;
  ++at;
  size_t end = block.find(close, at);
  if (end == std::string_view::npos) return false;
  value = Decode(block.substr(at, end - at));
  return true;
}

}  // namespace

void XdxfIndexBuilder::ReadHeader(std::string_view block, const std::wstring& path) {
  have_languages_ = FindAttribute(block, "lang_from=\"", header_.source_language) &&
                    FindAttribute(block, "lang_to=\"", header_.target_language);
  const std::wstring folder = FolderOf(path);
  // FindElement writes its output only on success, so the second tag is tried when the first is
  // absent, and the folder path is used when both are.
  if (!FindElement(block, "<full_name", "</full_name>", header_.title) &&
      !FindElement(block, "<full_title", "</full_title>", header_.title))
    header_.title = folder;
  if (!FindElement(block, "<description", "</description>", header_.description))
    header_.description.clear();
  // The first file that exists wins, so the 16 pixel name is preferred.
  for (const wchar_t* name : {L"icon16.png", L"icon32.png"}) {
    std::wstring candidate = folder + L"\\" + name;
    if (FileExists(candidate)) {
      icon_path_ = candidate;
      break;
    }
  }
}

wchar_t* XdxfIndexBuilder::PoolKey(const std::wstring& key) {
  // A key never spans two chunks: with 4 units left, a key of 10 opens a new chunk and the 4 stay
  // unused. A key longer than kPoolChunk gets a chunk of its own size.
  if (chunks_.empty() || chunk_size_ - chunk_used_ < key.size()) {
    chunk_size_ = std::max(kPoolChunk, key.size());
    chunks_.push_back(std::make_unique<wchar_t[]>(chunk_size_));
    chunk_used_ = 0;
  }
  wchar_t* at = chunks_.back().get() + chunk_used_;
  std::copy(key.begin(), key.end(), at);
  chunk_used_ += key.size();
  return at;
}

uint64_t XdxfIndexBuilder::ScanBlock(std::string_view block, uint64_t block_offset, bool cut) {
  size_t pos = 0;
  for (;;) {
    const size_t ar = block.find("<ar", pos);
    if (ar == std::string_view::npos) break;
    const size_t k = block.find("<k>", ar + 3);
    const size_t k_end = k == std::string_view::npos ? k : block.find("</k>", k + 3);
    // With the article at the very start of the block, returning its offset would make Scan read
    // the same block forever, so only a later position is handed back.
    if (k_end == std::string_view::npos) {
      // A headword cut off by the block's end: the next block starts with
      // this article, so it is neither lost nor merged into the one before.
      if (cut && ar > 0) return block_offset + ar;
      break;
    }
    MakeHeadwordKey(block.substr(k + 3, k_end - k - 3), key_, scratch_);
    IndexEntry entry;
    entry.key = std::wstring_view(PoolKey(key_), key_.size());
    // The cast loses nothing, because Scan refuses files whose size exceeds 32 bits.
    entry.value1 = static_cast<uint32_t>(block_offset + ar);
    entries_.push_back(entry);
    // The search resumes behind the first headword, so further headwords of the same article get
    // no entry.
    pos = k_end + 4;
  }
  return block_offset + block.size();
}

bool XdxfIndexBuilder::Scan(const std::wstring& path) {
  platform::FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return false;
  LARGE_INTEGER size = {};
  if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return false;
  // Offsets and lengths are stored as 32-bit values.
  if (static_cast<uint64_t>(size.QuadPart) > UINT32_MAX) return false;
  file_size_ = static_cast<uint64_t>(size.QuadPart);

  std::unique_ptr<char[]> buffer(new char[kBlockSize]);
  uint64_t offset = 0;
  bool first = true;
  while (offset < file_size_) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    DWORD read = 0;
    // Each round seeks explicitly, since the next block usually starts before the point where the
    // last read ended.
    if (!::SetFilePointerEx(file.get(), at, nullptr, FILE_BEGIN) ||
        !::ReadFile(file.get(), buffer.get(), static_cast<DWORD>(kBlockSize), &read, nullptr) ||
        read == 0)
      return false;
    std::string_view block(buffer.get(), read);
    const bool cut = read == kBlockSize && offset + read < file_size_;
    if (cut) {
      // A cut block is shortened to its last line break, which keeps a tag within one line whole.
      // If that break is at index 1048000, the block has 1048001 bytes and the rest is read again
      // in the next round.
      size_t line_end = block.find_last_of("\r\n");
      if (line_end == std::string_view::npos) return false;
      block = block.substr(0, line_end + 1);
    }
    if (first) {
      ReadHeader(block, path);
      if (!have_languages_) return false;
      first = false;
    }
    const uint64_t next = ScanBlock(block, offset, cut);
    if (offset + block.size() >= file_size_) {
      // The last article has no successor to end it, so its end is taken from the final closing
      // tag, 5 being that tag's length.
      size_t close = block.rfind("</ar>");
      last_article_end_ = close == std::string_view::npos ? file_size_ : offset + close + 5;
    }
    offset = next;
  }
  return !entries_.empty();
}

std::vector<IndexEntry> XdxfIndexBuilder::TakeEntries() {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const uint64_t start = entries_[i].value1;
    uint64_t end = i + 1 < entries_.size() ? entries_[i + 1].value1 : last_article_end_;
    // An unclosed last article can start after the final closing tag; it then runs to the end of
    // the file. Otherwise offsets 500 and 720 give the first entry a length of 220.
    if (end <= start) end = file_size_;
    entries_[i].value2 = static_cast<uint32_t>(end - start);
  }
  return std::move(entries_);
}

}  // namespace dictionary
