/*
 * Starts GDI+ when the session is first requested and shuts it down at program exit if the start
 * succeeded.
 */
#include "foundation/system/gdiplus.h"

GdiplusSession::GdiplusSession() {
  Gdiplus::GdiplusStartupInput input;  // version 1, everything else zero
  status_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

GdiplusSession::~GdiplusSession() {
  if (ok()) Gdiplus::GdiplusShutdown(token_);
}

GdiplusSession& GetGdiplusSession() {
  static GdiplusSession session;
  return session;
}
