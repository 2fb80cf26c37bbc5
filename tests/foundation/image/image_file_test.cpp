/*
 * Saves GDI bitmaps and icons through SaveBitmapToFile and SaveIconToFile, then checks the bytes
 * that reached the disk. The fixture demands a working GDI+ session and lends each test a
 * temporary folder; MakeBitmap supplies pixels, and Word and Dword pick fields out of the file
 * read back. Bitmap files are judged by their leading signature alone. Icon files are checked
 * field by field as one image: 22 bytes of directory, a 40-byte header, the colour rows, then the
 * mask rows.
 */
#include "foundation/image/image_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/system/gdiplus.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::TempFolder;

// A top-down 32-bit DIB section filled with one colour.
HBITMAP MakeBitmap(int width, int height, uint32_t colour) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // The negative height puts the top row first. At 32 bits a row has no padding, so the fill below
  // can treat the pixels as one run of width * height values.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // On failure the null handle goes back to the caller; a bitmap that was made is the caller's to
  // delete.
  if (bitmap != nullptr) {
    auto* pixels = static_cast<uint32_t*>(bits);
    for (int i = 0; i < width * height; ++i) pixels[i] = colour;
  }
  return bitmap;
}

uint16_t Word(const std::string& bytes, size_t at) {
  uint16_t value;
  std::memcpy(&value, bytes.data() + at, 2);
  return value;
}

uint32_t Dword(const std::string& bytes, size_t at) {
  uint32_t value;
  // Copying works at any offset, such as 14 or 22, which are not multiples of 4. Nothing checks
  // the range, so the icon tests assert the file size first.
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

class ImageFileTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a session.
  void SetUp() override { ASSERT_TRUE(GetGdiplusSession().ok()); }
  TempFolder folder_;
};

TEST_F(ImageFileTest, EveryFormatWritesItsSignature) {
  HBITMAP bitmap = MakeBitmap(8, 6, 0x00336699);
  ASSERT_NE(bitmap, nullptr);
  struct Case {
    int format;
    std::string signature;
  };
  const Case cases[] = {
      {kImageBmp, "BM"},
      {kImageJpeg, "\xFF\xD8\xFF"},
      {kImageGif, "GIF8"},
      {kImageTiff, ""},  // either byte order, checked below
      {kImagePng, "\x89PNG\r\n\x1A\n"},
      {7, "BM"},
      {-1, "BM"},
  };
  for (const Case& c : cases) {
    // The name has no extension, for example "image7", so only the format argument can decide what
    // is written.
    const std::wstring path = folder_.Child(L"image" + std::to_wstring(c.format));
    ASSERT_TRUE(SaveBitmapToFile(c.format, bitmap, path)) << c.format;
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
    if (c.format == kImageTiff) {
      // The explicit length of 4 keeps the zero byte inside the signature; without it "MM\0*"
      // would end after two characters.
      EXPECT_TRUE(bytes.compare(0, 4, std::string("II*\0", 4)) == 0 ||
                  bytes.compare(0, 4, std::string("MM\0*", 4)) == 0);
    } else {
      EXPECT_EQ(bytes.compare(0, c.signature.size(), c.signature), 0) << c.format;
    }
  }
  EXPECT_FALSE(SaveBitmapToFile(kImagePng, nullptr, folder_.Child(L"none.png")));
  EXPECT_FALSE(SaveBitmapToFile(kImagePng, bitmap, folder_.Child(L"missing\\x.png")));
  ::DeleteObject(bitmap);
}

TEST_F(ImageFileTest, EncodersAreFoundByExactMimeType) {
  CLSID png, bmp;
  EXPECT_TRUE(GetEncoderClsid(L"image/png", &png));
  EXPECT_TRUE(GetEncoderClsid(L"image/bmp", &bmp));
  EXPECT_FALSE(IsEqualCLSID(png, bmp));
  CLSID none;
  // The comparison minds case, and "image/png2" rules out a match on the beginning alone.
  EXPECT_FALSE(GetEncoderClsid(L"IMAGE/PNG", &none));
  EXPECT_FALSE(GetEncoderClsid(L"image/png2", &none));
  EXPECT_FALSE(GetEncoderClsid(L"image/png", nullptr));
}

TEST_F(ImageFileTest, ColourIconBecomesAnIconFile) {
  const int size = 32;
  HBITMAP colour = MakeBitmap(size, size, 0xFF204080);
  // One bit per pixel: 32 / 8 = 4 bytes a row, 128 bytes in all. Zero bits mark every pixel as
  // opaque.
  std::vector<uint8_t> maskBits((size / 8) * size, 0);
  HBITMAP mask = ::CreateBitmap(size, size, 1, 1, maskBits.data());
  ICONINFO info = {TRUE, 0, 0, mask, colour};
  // The icon gets its own copies of both bitmaps, so they can be deleted before the result is
  // checked.
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(colour);
  ::DeleteObject(mask);
  ASSERT_NE(icon, nullptr);

  const std::wstring path = folder_.Child(L"Service.ico");
  ASSERT_TRUE(SaveIconToFile(icon, path));
  ::DestroyIcon(icon);
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
  const size_t colourSize = size * size * 4, maskSize = 4 * size;
  // For 32 by 32 this is 22 + 40 + 4096 + 128 = 4286 bytes.
  ASSERT_EQ(bytes.size(), 22 + 40 + colourSize + maskSize);
  EXPECT_EQ(Word(bytes, 0), 0);
  EXPECT_EQ(Word(bytes, 2), 1);
  EXPECT_EQ(Word(bytes, 4), 1);
  EXPECT_EQ(static_cast<uint8_t>(bytes[6]), size);
  EXPECT_EQ(static_cast<uint8_t>(bytes[7]), size);
  EXPECT_EQ(Word(bytes, 12), 32);
  EXPECT_EQ(Dword(bytes, 14), 40 + colourSize + maskSize);
  EXPECT_EQ(Dword(bytes, 18), 22u);
  EXPECT_EQ(Dword(bytes, 22), 40u);                             // header size
  EXPECT_EQ(static_cast<int32_t>(Dword(bytes, 30)), 2 * size);  // height doubled
  EXPECT_EQ(Word(bytes, 36), 32);                               // bits per pixel
  EXPECT_EQ(Dword(bytes, 42), colourSize + maskSize);           // image size
  // The top byte is masked off, so 0xFF204080 is compared as 0x204080 whatever the alpha.
  EXPECT_EQ(Dword(bytes, 62) & 0x00FFFFFF, 0x204080u);          // first pixel

  HICON loaded = static_cast<HICON>(
      ::LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
  EXPECT_NE(loaded, nullptr);
  if (loaded) ::DestroyIcon(loaded);
}

TEST_F(ImageFileTest, MonochromeIconIsWrittenFromItsMask) {
  const int size = 32;
  // AND plane all zero (opaque), XOR plane all ones (white).
  std::vector<uint8_t> andPlane((size / 8) * size, 0x00), xorPlane((size / 8) * size, 0xFF);
  HICON icon = ::CreateIcon(nullptr, size, size, 1, 1, andPlane.data(), xorPlane.data());
  ASSERT_NE(icon, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(::GetIconInfo(icon, &info));
  // GetIconInfo hands out bitmaps that the caller must delete. Whether a colour bitmap came back
  // only feeds the failure message further down.
  const bool hasColour = info.hbmColor != nullptr;
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);

  const std::wstring path = folder_.Child(L"mono.ico");
  ASSERT_TRUE(SaveIconToFile(icon, path));
  ::DestroyIcon(icon);
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
  ASSERT_EQ(bytes.size(), 22 + 40 + size * size * 4 + 4 * size);
  EXPECT_EQ(static_cast<uint8_t>(bytes[6]), size);
  EXPECT_EQ(static_cast<uint8_t>(bytes[7]), size);
  EXPECT_EQ(Dword(bytes, 62) & 0x00FFFFFF, 0xFFFFFFu) << "colour bitmap present: " << hasColour;
  // The mask starts after 62 + 4096 = 4158 bytes.
  EXPECT_EQ(Dword(bytes, 62 + size * size * 4), 0u);  // the opaque AND mask
}

TEST_F(ImageFileTest, IconFailuresLeaveNoFile) {
  const std::wstring path = folder_.Child(L"none.ico");
  EXPECT_FALSE(SaveIconToFile(nullptr, path));
  EXPECT_EQ(::GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  // A shared system icon must not be destroyed, hence no DestroyIcon in this test.
  HICON icon = static_cast<HICON>(
      ::LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 0, 0, LR_SHARED | LR_DEFAULTSIZE));
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(SaveIconToFile(icon, folder_.Child(L"missing\\x.ico")));
  // A system icon saves too.
  EXPECT_TRUE(SaveIconToFile(icon, path));
}

}  // namespace
