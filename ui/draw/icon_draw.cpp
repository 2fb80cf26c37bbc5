/*
 * Draws an icon into a 32-bit off-screen bitmap first, because its pixels have to be read before
 * the blend can be chosen. DrawSmallIcon passes a fixed size to DrawIconScaled, which scales and
 * centres it, and DrawIconAlpha then renders and blends.
 */
#include "ui/draw/icon_draw.h"

#include <cstdint>

#include "platform/win/unique_handle.h"
#include "ui/draw/dpi.h"

namespace ui {

void DrawIconAlpha(HDC dc, const RECT& destination, HICON icon, SIZE iconSize, BYTE alpha) {
  if (!icon || iconSize.cx <= 0 || iconSize.cy <= 0) return;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = iconSize.cx;
  // The negative height makes the rows run from the top down, so pixels[0] is the top left corner.
  info.bmiHeader.biHeight = -iconSize.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  platform::Bitmap bitmap(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  platform::MemoryDc memory(::CreateCompatibleDC(dc));
  if (!bitmap || !memory || !bits) return;
  // Declared after the bitmap and the context, so it is destroyed before either of them.
  platform::SelectObjectScope select(memory.get(), bitmap.get());
  ::DrawIconEx(memory.get(), 0, 0, icon, iconSize.cx, iconSize.cy, 0, nullptr, DI_NORMAL);
  ::GdiFlush();

  // Corners that stay black were transparent: the icon carries its own alpha.
  const uint32_t* pixels = static_cast<const uint32_t*>(bits);
  const int w = iconSize.cx, h = iconSize.cy;
  // For a 16 x 16 icon these are the indexes 0, 15, 240 and 255.
  const uint32_t corners[] = {pixels[0], pixels[w - 1], pixels[(h - 1) * w],
                              pixels[(h - 1) * w + w - 1]};
  bool perPixel = false;
  // The mask drops the alpha byte; a single black corner is enough.
  for (uint32_t pixel : corners) perPixel = perPixel || (pixel & 0xFFFFFF) == 0;

  BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, static_cast<BYTE>(perPixel ? AC_SRC_ALPHA : 0)};
  ::AlphaBlend(dc, destination.left, destination.top, destination.right - destination.left,
               destination.bottom - destination.top, memory.get(), 0, 0, w, h, blend);
}

int DrawIconScaled(HDC dc, HICON icon, SIZE iconSize, const RECT& rect, bool enabled) {
  if (!icon) return rect.left;
  SIZE size = {ScaleIconSizeForDpi(iconSize.cx), ScaleIconSizeForDpi(iconSize.cy)};
  RECT destination;
  // A 16 pixel icon in a rectangle from 0 to 40 runs from 12 to 28. An icon larger than the
  // rectangle sticks out on both sides.
  destination.left = rect.left + (rect.right - rect.left - size.cx) / 2;
  destination.top = rect.top + (rect.bottom - rect.top - size.cy) / 2;
  destination.right = destination.left + size.cx;
  destination.bottom = destination.top + size.cy;
  // 92 of 255 is about 36 percent opacity.
  DrawIconAlpha(dc, destination, icon, size, enabled ? 255 : 92);
  return rect.right;
}

int DrawSmallIcon(HDC dc, HICON icon, const RECT& rect, bool enabled) {
  return DrawIconScaled(dc, icon, SIZE{16, 16}, rect, enabled);
}

}  // namespace ui
