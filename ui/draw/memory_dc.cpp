/*
 * Begin, Blit and End use memory_ as the sign that painting is under way: Begin refuses while it
 * is set, the other two do nothing while it is null.
 */
#include "ui/draw/memory_dc.h"

namespace ui {

MemoryDC::MemoryDC(HDC target, const RECT& rect, bool copyOnEnd)
    : target_(target), rect_(rect), copyOnEnd_(copyOnEnd) {
  Begin();
}

MemoryDC::~MemoryDC() {
  if (copyOnEnd_ && memory_) Blit();
  End();
}

bool MemoryDC::Begin() {
  if (memory_) return false;
  const int width = rect_.right - rect_.left, height = rect_.bottom - rect_.top;
  platform::MemoryDc memory(::CreateCompatibleDC(target_));
  platform::Bitmap bitmap(::CreateCompatibleBitmap(target_, width, height));
  if (!memory || !bitmap) return false;
  oldBitmap_ = ::SelectObject(memory.get(), bitmap.get());
  ::SetViewportOrgEx(memory.get(), -rect_.left, -rect_.top, nullptr);
  // Stored once both handles exist, so a failed Begin leaves the members unchanged.
  memory_ = std::move(memory);
  bitmap_ = std::move(bitmap);
  return true;
}

// The source starts at the rectangle's own corner because the moved viewport maps that corner to
// bitmap pixel 0, 0.
void MemoryDC::Blit(HDC dc) const {
  if (!memory_) return;
  ::BitBlt(dc ? dc : target_, rect_.left, rect_.top, rect_.right - rect_.left,
           rect_.bottom - rect_.top, memory_.get(), rect_.left, rect_.top, SRCCOPY);
}

void MemoryDC::End() {
  if (!memory_) return;
  ::SelectObject(memory_.get(), oldBitmap_);
  oldBitmap_ = nullptr;
  memory_.reset();
  bitmap_.reset();
}

}  // namespace ui
