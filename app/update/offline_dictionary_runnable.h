// The import of one offline dictionary on its thread: its index is built or
// checked and it is registered, with sent reports to the window that started
// it (WM_DICTIONARY_IMPORT_STARTED, then WM_DICTIONARY_IMPORT_FINISHED with
// the new record or 0).
#pragma once

#include <windows.h>

#include <string>

#include "foundation/base/runnable.h"

namespace windows {

class OfflineDictionaryRunnable : public base::Runnable {
 public:
  OfflineDictionaryRunnable(HWND target, std::wstring path)
      : target_(target), path_(std::move(path)) {}
  // Deletes itself at the end.
  void Run() override;

 private:
  HWND target_;
  std::wstring path_;
};

}  // namespace windows
