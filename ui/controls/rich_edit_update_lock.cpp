/*
 * Quiets a rich edit for one scope: the constructor applies the flagged measures, the destructor
 * undoes them in reverse order.
 */
#include "ui/controls/rich_edit_update_lock.h"

#include "ui/controls/rich_edit_ctrl.h"

namespace controls {

RichEditUpdateLock::RichEditUpdateLock(const RichEditCtrl& edit, unsigned flags)
    : window_(edit.hwnd()), document_(edit.document()), flags_(flags) {
  if (flags_ & kNoChangeNotice) {
    // Saving the whole mask lets locks nest: an inner one restores a mask still lacking
    // ENM_CHANGE.
    savedEventMask_ = ::SendMessageW(window_, EM_GETEVENTMASK, 0, 0);
    ::SendMessageW(window_, EM_SETEVENTMASK, 0, savedEventMask_ & ~ENM_CHANGE);
  }
  // Without a text object model, only the event mask is handled.
  if (!document_) return;
  if (flags_ & kSuspendUndo) document_->Undo(tomSuspend, nullptr);
  if (flags_ & kFreeze) document_->Freeze(nullptr);
}

RichEditUpdateLock::~RichEditUpdateLock() {
  if (document_) {
    if (flags_ & kFreeze) document_->Unfreeze(nullptr);
    if (flags_ & kSuspendUndo) document_->Undo(tomResume, nullptr);
  }
  if (flags_ & kNoChangeNotice) ::SendMessageW(window_, EM_SETEVENTMASK, 0, savedEventMask_);
}

}  // namespace controls
