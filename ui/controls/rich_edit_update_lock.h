// Keeps the parent's change notices, the undo history or the screen out of a
// run of programmatic changes to a rich edit. Taken in the order event mask,
// undo, freeze, and given back in reverse.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <tom.h>

namespace controls {

class RichEditCtrl;

class RichEditUpdateLock {
 public:
  static constexpr unsigned kFreeze = 2;
  static constexpr unsigned kSuspendUndo = 4;
  static constexpr unsigned kNoChangeNotice = 8;

  RichEditUpdateLock(const RichEditCtrl& edit, unsigned flags);
  RichEditUpdateLock(const RichEditUpdateLock&) = delete;
  RichEditUpdateLock& operator=(const RichEditUpdateLock&) = delete;
  ~RichEditUpdateLock();

 private:
  HWND window_;
  ITextDocument* document_;
  unsigned flags_;
  LRESULT savedEventMask_ = 0;
};

}  // namespace controls
