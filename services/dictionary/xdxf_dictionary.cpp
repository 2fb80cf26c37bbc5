/*
 * Opens a dictionary together with its index and turns index hits into article texts. An index at
 * least as new as the dictionary is reused, otherwise one is built. Lookup gets an offset and a
 * length for each hit and reads that stretch of the open file. When the index proves corrupt or a
 * hit cannot be read, it is rebuilt and the look-up repeated, at most once per opening, which
 * index_built_ keeps track of.
 */
#include "services/dictionary/xdxf_dictionary.h"

#include <windows.h>

#include "foundation/text/encoding.h"
#include "services/dictionary/xdxf_index_builder.h"
#include "services/dictionary/xdxf_text.h"

namespace dictionary {
namespace {

bool HasXdxfExtension(const std::wstring& path) {
  // Separators are searched along with the dot, so that a dot in a folder name, as in
  // "a.xdxf\words", is not taken for the extension.
  size_t dot = path.find_last_of(L".\\/");
  if (dot == std::wstring::npos || path[dot] != L'.') return false;
  return ::CompareStringOrdinal(path.c_str() + dot, -1, L".xdxf", -1, TRUE) == CSTR_EQUAL;
}

bool LastWriteTime(const std::wstring& path, ULARGE_INTEGER& time) {
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
  time.LowPart = data.ftLastWriteTime.dwLowDateTime;
  time.HighPart = data.ftLastWriteTime.dwHighDateTime;
  return true;
}

// A dictionary replaced at the same path must not be served from the index
// of the old one.
bool IndexIsCurrent(const std::wstring& path, const std::wstring& index_path) {
  ULARGE_INTEGER dictionary = {}, index = {};
  if (!LastWriteTime(path, dictionary) || !LastWriteTime(index_path, index)) return false;
  // Equal times count as current; a missing index has already failed above and leads to a build.
  return dictionary.QuadPart <= index.QuadPart;
}

}  // namespace

XdxfDictionary::~XdxfDictionary() { Close(); }

bool XdxfDictionary::Open(const std::wstring& path, const std::wstring& index_path) {
  Close();
  if (path.empty() || index_path.empty()) return false;
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return false;
  if (!HasXdxfExtension(path)) return false;

  // Sharing for reading only keeps others from writing to the file while it is open, so the
  // offsets in the index stay valid.
  file_.reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size = {};
  if (!file_ || !::GetFileSizeEx(file_.get(), &size)) {
    Close();
    return false;
  }
  file_size_ = static_cast<uint64_t>(size.QuadPart);

  // RebuildIndex works from these stored paths, so they are set even when the existing index is
  // accepted.
  path_ = path;
  index_path_ = index_path;
  if (IndexIsCurrent(path, index_path) && index_.Open(index_path) &&
      index_.LoadHeaderStrings(header_))
    return true;
  index_.Close();
  header_ = DictionaryHeaderStrings();
  if (!BuildIndex(path, index_path)) {
    Close();
    return false;
  }
  // A fresh index that still misses articles would come out the same again, so this rules out a
  // rebuild.
  index_built_ = true;
  return true;
}

bool XdxfDictionary::RebuildIndex() {
  if (index_built_ || path_.empty()) return false;
  // Set before the attempt, so that a failed rebuild is not tried again at every look-up.
  index_built_ = true;
  index_.Close();
  return BuildIndex(path_, index_path_);
}

bool XdxfDictionary::BuildIndex(const std::wstring& path, const std::wstring& index_path) {
  DictionaryHeaderStrings header;
  std::wstring icon_path;
  {
    // The entries only view their keys' characters, so the builder stays alive through the sort
    // and Create; the scope then releases it before the index is opened.
    XdxfIndexBuilder builder;
    if (!builder.Scan(path)) return false;
    std::vector<IndexEntry> entries = builder.TakeEntries();
    SortIndexEntries(entries);
    header = builder.header();
    icon_path = builder.icon_path();
    if (!index_.Create(index_path, entries, DictionaryIndexFile::SaveHeaderStrings(header)))
      return false;
  }
  if (!index_.Open(index_path)) {
    ::DeleteFileW(index_path.c_str());
    return false;
  }
  // The members change only after the new index has opened.
  header_ = std::move(header);
  icon_path_ = std::move(icon_path);
  return true;
}

void XdxfDictionary::Close() {
  file_.reset();
  file_size_ = 0;
  index_.Close();
  header_ = DictionaryHeaderStrings();
  icon_path_.clear();
  path_.clear();
  index_path_.clear();
  index_built_ = false;
}

bool XdxfDictionary::ReadArticle(uint32_t offset, uint32_t length, std::wstring& article) {
  article.clear();
  // Every article begins with its "<ar" tag; anything else means an index
  // that does not belong to this file.
  if (static_cast<uint64_t>(offset) + length > file_size_ || length < 3) return false;
  std::string bytes(length, '\0');
  LARGE_INTEGER at;
  at.QuadPart = offset;
  DWORD read = 0;
  if (!::SetFilePointerEx(file_.get(), at, nullptr, FILE_BEGIN)) return false;
  if (!::ReadFile(file_.get(), bytes.data(), length, &read, nullptr) || read != length ||
      bytes.compare(0, 3, "<ar") != 0)
    return false;
  return Utf8ToWide(bytes, article);
}

bool XdxfDictionary::Lookup(const std::wstring& word, size_t max_results, bool exact,
                            DictionaryResults& results) {
  results.clear();
  if (!file_ || !index_.IsOpen()) return false;
  std::wstring key;
  // The index order tells case apart, so the word is lowered before it is searched.
  LowerCaseKey(word, key);
  std::vector<IndexSearchResult> hits;
  const bool found = index_.Search(key, max_results, exact, hits);
  // A plain miss ends here, while a miss in a corrupt index goes on to the rebuild.
  if (!found && !index_.corrupt()) return false;
  const size_t hit_count = hits.size();
  for (IndexSearchResult& hit : hits) {
    DictionaryResult result;
    if (!ReadArticle(hit.value1, hit.value2, result.article)) continue;
    result.headword = std::move(hit.key);
    results.push_back(std::move(result));
  }
  // With three hits and two readable articles the index is rebuilt and the search starts over with
  // cleared results. The second call cannot recurse again, as RebuildIndex then returns false. If
  // the rebuild fails, the articles already read are still returned.
  if ((index_.corrupt() || results.size() < hit_count) && RebuildIndex())
    return Lookup(word, max_results, exact, results);
  return !results.empty();
}

}  // namespace dictionary
