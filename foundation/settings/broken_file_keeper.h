// The program's own JSON files (settings, translation history, look-up
// history) are read leniently, so a damaged file still gives what it can.
// Whatever the reading stepped over would be lost at the next save; so a file
// that did not read cleanly is kept beside as "<name>.bad" before the first
// save writes over it.
#pragma once

#include <memory>
#include <string>

#include "foundation/json/value.h"

namespace settings {

class BrokenFileKeeper {
 public:
  enum class ReadResult {
    kMissing,     // no such file: nothing to keep
    kParsed,      // a root value; broken() tells whether it read cleanly
    kUnreadable,  // there but not readable, or without any value
  };

  // Reads and parses the file; the root is null unless kParsed.
  ReadResult Read(const std::wstring& path, std::unique_ptr<json::Value>& root);
  // For a reader that finds a root of the wrong kind or drops a damaged part.
  void MarkBroken() { broken_ = true; }
  bool broken() const { return broken_; }
  // Call before writing over the file: a broken one is copied beside first.
  // False when that copy failed, and the file must then not be written.
  bool BeforeSave(const std::wstring& path);

  static constexpr const wchar_t* kSuffix = L".bad";

 private:
  bool broken_ = false;
};

}  // namespace settings
