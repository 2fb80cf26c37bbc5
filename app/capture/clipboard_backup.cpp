/*
 * Copies the clipboard's memory blocks into entries_ and later gives them back. Backup walks the
 * formats and drops everything if the user gives input meanwhile; Restore empties the clipboard
 * and passes each block on. Since Restore leaves entries_ alone when it cannot open the clipboard,
 * a caller can simply call it again.
 */
#include "app/capture/clipboard_backup.h"

#include <cstring>

#include "app/capture/clipboard.h"

namespace {

// One byte less than 4 MiB. A larger block is skipped without failing the backup, so Restore
// cannot bring it back.
constexpr SIZE_T kMaxBackupBlockBytes = 0x3FFFFF;

DWORD LastInputTime() {
  LASTINPUTINFO info = {sizeof(info)};
  // If the query fails each time, both times compared in Backup are 0 and count as no input.
  return ::GetLastInputInfo(&info) ? info.dwTime : 0;
}

// A movable copy of a clipboard block, or null.
HGLOBAL CopyBlock(HANDLE source, SIZE_T size) {
  platform::GlobalMemory copy(::GlobalAlloc(GMEM_MOVEABLE, size));
  if (!copy) return nullptr;
  const void* from = ::GlobalLock(source);
  if (!from) return nullptr;
  void* to = ::GlobalLock(copy.get());
  if (to) {
    std::memcpy(to, from, size);
    ::GlobalUnlock(copy.get());
  }
  ::GlobalUnlock(source);
  // Without a release, the copy is freed when its handle goes out of scope.
  return to ? copy.release() : nullptr;
}

}  // namespace

bool ClipboardBackup::IsCopyableFormat(UINT format) {
  switch (format) {
    case CF_BITMAP:
    case CF_METAFILEPICT:
    case CF_PALETTE:
    case CF_ENHMETAFILE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE:
      return false;
    default:
      // This leaves out the private and GDI object formats, 0x200 to 0x3FF, as one range.
      // CF_UNICODETEXT (13) lies below it and registered formats (from 0xC000) above, so both are
      // copied.
      return format < CF_PRIVATEFIRST || format > CF_GDIOBJLAST;
  }
}

bool ClipboardBackup::Backup() {
  Free();
  if (::CountClipboardFormats() == 0) return true;
  ClipboardOpening clipboard;
  if (!clipboard.Open()) return false;
  const DWORD inputTime = LastInputTime();
  for (UINT format = ::EnumClipboardFormats(0); format != 0;
       format = ::EnumClipboardFormats(format)) {
    if (!IsCopyableFormat(format)) continue;
    // This may make the owning program render the data now, which can take time; the input check
    // follows it for each format.
    HANDLE data = ::GetClipboardData(format);
    if (!data) continue;
    // The user started typing or clicking: the keys about to be simulated
    // would mix with theirs.
    if (LastInputTime() != inputTime) {
      Free();
      return false;
    }
    const SIZE_T size = ::GlobalSize(data);
    if (size < 1 || size > kMaxBackupBlockBytes) continue;
    HGLOBAL copy = CopyBlock(data, size);
    if (!copy) continue;
    entries_.push_back({format, platform::GlobalMemory(copy)});
  }
  return true;
}

bool ClipboardBackup::Restore() {
  ClipboardOpening clipboard;
  if (!clipboard.Open()) return false;
  ::EmptyClipboard();
  for (Entry& entry : entries_) {
    // A block that the clipboard refuses is freed with its entry.
    if (::SetClipboardData(entry.format, entry.data.get())) entry.data.release();
  }
  entries_.clear();
  return true;
}

void ClipboardBackup::Free() { entries_.clear(); }
