/*
 * Loads icons from the program's resources and from a file and measures the bitmaps behind the
 * handles. Failed loads must give a null handle.
 */
#include "foundation/system/icons.h"

#include <gtest/gtest.h>

#include "resource.h"
#include "tests/support/test_paths.h"

namespace {

// GetIconInfo hands out copies of the bitmaps, which the caller must delete. A monochrome icon has
// no colour bitmap and stacks two masks in one, so a 16 pixel icon reports a mask height of 32.
SIZE IconSize(HICON icon) {
  ICONINFO info = {};
  SIZE size = {};
  if (!::GetIconInfo(icon, &info)) return size;
  BITMAP bitmap = {};
  ::GetObjectW(info.hbmMask, sizeof(bitmap), &bitmap);
  size.cx = bitmap.bmWidth;
  size.cy = info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2;
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
  return size;
}

TEST(Icons, ResourceAndFileIconsAtTheirSizes) {
  HICON shared = LoadIconById(IDI_DICTIONARY_DEFAULT, 32);
  ASSERT_NE(nullptr, shared);
  EXPECT_EQ(32, IconSize(shared).cx);
  EXPECT_EQ(nullptr, LoadIconById(9999, 16));

  HICON file = LoadIconFromFile(testing_support::SourceFolder() + L"\\resources\\Verbalynx.ico");
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(16, IconSize(file).cx);
  EXPECT_EQ(16, IconSize(file).cy);
  ::DestroyIcon(file);
  EXPECT_EQ(nullptr, LoadIconFromFile(L"Z:\\no\\such\\icon.ico"));
}

}  // namespace
