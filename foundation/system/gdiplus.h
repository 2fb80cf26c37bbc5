// GDI+ for the program: the headers (which want min and max in scope) and the
// process-wide session.
#pragma once

#include <windows.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <objidl.h>
#include <gdiplus.h>

class GdiplusSession {
 public:
  GdiplusSession();
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  ~GdiplusSession();
  bool ok() const { return status_ == Gdiplus::Ok; }

 private:
  Gdiplus::Status status_ = Gdiplus::GenericError;
  ULONG_PTR token_ = 0;
};

GdiplusSession& GetGdiplusSession();
