// Writing icons and bitmaps to files.
#pragma once

#include <windows.h>

#include <string>

// Numbers of the image formats that bitmaps are saved in; any other number
// is taken as BMP.
enum ImageFormat : int {
  kImageBmp = 0,
  kImageJpeg = 1,
  kImageGif = 2,
  kImageTiff = 3,
  kImagePng = 4,
};

// One icon as a ".ico" file with a 32-bit image and its mask; monochrome
// icons (no colour bitmap) are written from their mask's image half.
bool SaveIconToFile(HICON icon, const std::wstring& path);

// The bitmap through the GDI+ encoder of the format (JPEG at quality 90).
bool SaveBitmapToFile(int format, HBITMAP bitmap, const std::wstring& path);

// The MIME type by which GDI+ knows the format's encoder; BMP for any unknown
// number.
const wchar_t* GetImageMimeType(int format);

// The class id of the installed GDI+ encoder whose MIME type is exactly the text.
bool GetEncoderClsid(const std::wstring& mimeType, CLSID* clsid);
