/*
 * Writes icons as .ico files and bitmaps through GDI+ encoders. For an icon, the colour and mask
 * pixels are fetched with GetDIBits and the file is put together in memory, then written in one
 * call, so a failure before that leaves the target path untouched. For a bitmap, the format number
 * becomes a MIME type, that leads to the encoder's class id, and GDI+ does the saving.
 */
#include "foundation/image/image_file.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/system/gdiplus.h"
#include "foundation/text/text_file.h"
#include "platform/win/unique_handle.h"

namespace {

void Append(std::vector<uint8_t>& out, const void* data, size_t size) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// Values are copied in memory order, which on Windows is the little-endian order that the icon
// format uses.
void AppendWord(std::vector<uint8_t>& out, uint16_t value) { Append(out, &value, 2); }
void AppendDword(std::vector<uint8_t>& out, uint32_t value) { Append(out, &value, 4); }

// A 1-bit device-independent bitmap header with its two palette entries.
struct MonochromeInfo {
  BITMAPINFOHEADER header;
  RGBQUAD palette[2];
};

}  // namespace

bool SaveIconToFile(HICON icon, const std::wstring& path) {
  if (icon == nullptr) return false;
  ICONINFO info = {};
  if (!::GetIconInfo(icon, &info)) return false;
  // GetIconInfo hands us both bitmaps; they go with these owners on every path.
  platform::Bitmap colourBitmap(info.hbmColor);
  platform::Bitmap maskBitmap(info.hbmMask);
  if (!maskBitmap) return false;

  BITMAP mask = {};
  if (!::GetObjectW(maskBitmap.get(), sizeof(mask), &mask)) return false;
  // Without a colour bitmap the mask is twice as high: the AND mask above the image.
  const bool monochrome = !colourBitmap;
  LONG width = mask.bmWidth;
  LONG height = monochrome ? mask.bmHeight / 2 : mask.bmHeight;
  if (!monochrome) {
    BITMAP colour = {};
    if (!::GetObjectW(colourBitmap.get(), sizeof(colour), &colour)) return false;
    width = colour.bmWidth;
    height = colour.bmHeight;
  }
  if (width <= 0 || height <= 0) return false;

  platform::WindowDc screen(nullptr);
  if (!screen) return false;

  BITMAPINFO colourInfo = {};
  colourInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  colourInfo.bmiHeader.biWidth = width;
  // A positive height asks for bottom-up rows, the order in which icon files store them.
  colourInfo.bmiHeader.biHeight = monochrome ? height * 2 : height;
  colourInfo.bmiHeader.biPlanes = 1;
  colourInfo.bmiHeader.biBitCount = 32;
  colourInfo.bmiHeader.biCompression = BI_RGB;
  // At four bytes per pixel the rows are already aligned to 32 bits and need no padding.
  const size_t colourSize = static_cast<size_t>(width) * height * 4;
  std::vector<uint8_t> colourBits(colourSize);
  // Bottom-up rows: the image half of a monochrome mask is its lower half.
  HBITMAP colourSource = monochrome ? maskBitmap.get() : colourBitmap.get();
  // The return value is the number of rows copied, so a partial copy fails as well.
  if (::GetDIBits(screen.get(), colourSource, 0, static_cast<UINT>(height), colourBits.data(),
                  &colourInfo, DIB_RGB_COLORS) != height)
    return false;

  MonochromeInfo maskInfo = {};
  maskInfo.header.biSize = sizeof(BITMAPINFOHEADER);
  maskInfo.header.biWidth = width;
  maskInfo.header.biHeight = monochrome ? height * 2 : height;
  maskInfo.header.biPlanes = 1;
  maskInfo.header.biBitCount = 1;
  maskInfo.header.biCompression = BI_RGB;
  // 1-bit rows are padded to whole 32-bit units: a width of 32 takes 4 bytes, a width of 48 takes
  // 8.
  const size_t maskStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const size_t maskSize = maskStride * height;
  std::vector<uint8_t> maskBits(maskSize);
  // Counted from the bottom, a 32 by 32 monochrome icon has its image in rows 0 to 31 and its AND
  // mask in rows 32 to 63.
  const UINT firstMaskScan = monochrome ? static_cast<UINT>(height) : 0;
  if (::GetDIBits(screen.get(), maskBitmap.get(), firstMaskScan, static_cast<UINT>(height),
                  maskBits.data(), reinterpret_cast<BITMAPINFO*>(&maskInfo),
                  DIB_RGB_COLORS) != height)
    return false;

  std::vector<uint8_t> file;
  // The 22 bytes are a 6-byte file header and one 16-byte directory entry; 40 is the bitmap
  // header. A 32 by 32 icon takes 22 + 40 + 4096 + 128 = 4286 bytes.
  file.reserve(22 + 40 + colourSize + maskSize);
  AppendWord(file, 0);  // reserved
  AppendWord(file, 1);  // icon
  AppendWord(file, 1);  // one image
  // The entry has one byte for each dimension, and a size of 256 is stored as 0, as the format
  // prescribes.
  file.push_back(static_cast<uint8_t>(width & 0xFF));
  file.push_back(static_cast<uint8_t>(height & 0xFF));
  file.push_back(0);     // colour count
  file.push_back(0);     // reserved
  AppendWord(file, 0);   // planes
  AppendWord(file, 32);  // bits per pixel
  AppendDword(file, static_cast<uint32_t>(40 + colourSize + maskSize));
  // Offset of the image data, right behind the directory entry.
  AppendDword(file, 22);

  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = width;
  // Icon files count the colour rows and the mask rows together, hence twice the height.
  header.biHeight = height * 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(colourSize + maskSize);
  Append(file, &header, sizeof(header));
  Append(file, colourBits.data(), colourSize);
  Append(file, maskBits.data(), maskSize);
  return WriteFileBytes(path, file.data(), file.size());
}

const wchar_t* GetImageMimeType(int format) {
  switch (format) {
    case kImageJpeg:
      return L"image/jpeg";
    case kImageGif:
      return L"image/gif";
    case kImageTiff:
      return L"image/tiff";
    case kImagePng:
      return L"image/png";
    default:
      return L"image/bmp";
  }
}

bool GetEncoderClsid(const std::wstring& mimeType, CLSID* clsid) {
  if (clsid == nullptr) return false;
  UINT count = 0, size = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  // The size in bytes exceeds count structures, because the strings they point to lie in the same
  // block; the buffer must outlive the comparisons below.
  std::vector<uint8_t> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (encoders[i].MimeType != nullptr && mimeType == encoders[i].MimeType) {
      *clsid = encoders[i].Clsid;
      return true;
    }
  }
  return false;
}

bool SaveBitmapToFile(int format, HBITMAP bitmap, const std::wstring& path) {
  if (bitmap == nullptr || !GetGdiplusSession().ok()) return false;
  CLSID encoder;
  if (!GetEncoderClsid(GetImageMimeType(format), &encoder)) return false;
  Gdiplus::Bitmap image(bitmap, nullptr);
  // The constructor cannot return an error, so a failed conversion shows only in this status.
  if (image.GetLastStatus() != Gdiplus::Ok) return false;
  if (format == kImageJpeg) {
    // The parameter block stores a pointer to this variable, which must therefore stay alive until
    // Save returns.
    ULONG quality = 90;
    Gdiplus::EncoderParameters parameters;
    parameters.Count = 1;
    parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
    parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    parameters.Parameter[0].NumberOfValues = 1;
    parameters.Parameter[0].Value = &quality;
    return image.Save(path.c_str(), &encoder, &parameters) == Gdiplus::Ok;
  }
  return image.Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
}
