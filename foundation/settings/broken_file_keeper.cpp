#include "foundation/settings/broken_file_keeper.h"

#include <windows.h>

#include "foundation/json/parser.h"
#include "foundation/text/text_file.h"

namespace settings {
namespace {

// Only a file that is not there counts as missing; one that is there but
// cannot be opened is a file to keep.
bool IsMissing(const std::wstring& path) {
  if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  const DWORD error = ::GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

BrokenFileKeeper::ReadResult BrokenFileKeeper::Read(const std::wstring& path,
                                                    std::unique_ptr<json::Value>& root) {
  root.reset();
  broken_ = false;
  if (IsMissing(path)) return ReadResult::kMissing;
  std::wstring text;
  bool clean = false;
  if (ReadTextFile(path, text)) root = json::Parse(text, &clean);
  broken_ = !clean;
  return root ? ReadResult::kParsed : ReadResult::kUnreadable;
}

bool BrokenFileKeeper::BeforeSave(const std::wstring& path) {
  if (!broken_) return true;
  // A copy rather than a move: the file stays in place until the new one
  // has been written.
  const std::wstring kept = path + kSuffix;
  if (!::CopyFileW(path.c_str(), kept.c_str(), FALSE) && !IsMissing(path)) return false;
  broken_ = false;
  return true;
}

}  // namespace settings
