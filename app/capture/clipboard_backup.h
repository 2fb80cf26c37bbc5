// A copy of the user's clipboard contents, taken before the program uses the
// clipboard for a capture or a paste and put back afterwards.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/win/unique_handle.h"

class ClipboardBackup {
 public:
  struct Entry {
    UINT format;
    platform::GlobalMemory data;
  };

  ClipboardBackup() = default;
  ClipboardBackup(const ClipboardBackup&) = delete;
  ClipboardBackup& operator=(const ClipboardBackup&) = delete;

  // Copies every format that is plain memory. Fails, keeping nothing, when
  // the clipboard cannot be opened or the user gives input meanwhile.
  bool Backup();
  // Empties the clipboard and hands it every copied block. Keeps the blocks
  // when the clipboard cannot be opened, so a later attempt can still
  // restore them.
  bool Restore();
  void Free();

  const std::vector<Entry>& entries() const { return entries_; }

  // False for formats whose data are GDI handles, owner-drawn or private and
  // so cannot be copied as bytes.
  static bool IsCopyableFormat(UINT format);

 private:
  std::vector<Entry> entries_;
};
