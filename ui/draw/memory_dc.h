// Off-screen painting: draw into a bitmap with the target's coordinates,
// then copy it over in one piece so the screen never shows half a paint.
#pragma once

#include <windows.h>

#include "platform/win/unique_handle.h"

namespace ui {

class MemoryDC {
 public:
  // Begins at once; with copyOnEnd the destructor copies the picture to the
  // target before ending.
  MemoryDC(HDC target, const RECT& rect, bool copyOnEnd);
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  ~MemoryDC();

  // A compatible context and bitmap of the rectangle's size, with the
  // viewport moved so that drawing uses the target's coordinates. False when
  // either cannot be made (or it has begun already).
  bool Begin();
  // Copies the rectangle to the context, or to the target when none is given.
  void Blit(HDC dc = nullptr) const;
  // Puts the old bitmap back and frees the context and the bitmap.
  void End();

  // The context to draw into; null when Begin failed.
  HDC dc() const { return memory_.get(); }
  operator HDC() const { return memory_.get(); }
  const RECT& rect() const { return rect_; }

 private:
  platform::MemoryDc memory_;
  HDC target_;
  platform::Bitmap bitmap_;
  HGDIOBJ oldBitmap_ = nullptr;
  RECT rect_;
  bool copyOnEnd_;
};

}  // namespace ui
