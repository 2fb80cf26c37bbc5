/*
 * Finds an icon for a dictionary in three stages: the cached icon file, the dictionary's image
 * converted and written to that cache, and a copy of the program's own icon. A stage that fails at
 * any point falls through to the next, so a damaged cache file or image does not end the search.
 */
#include "services/script/dictionary_icon.h"

#include "foundation/image/image_file.h"
#include "foundation/system/gdiplus.h"
#include "foundation/system/icons.h"
#include "resources/resource.h"
#include "services/script/services_factory.h"

namespace {

// A directory of that name does not count as a file.
bool FileExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The image scaled to 16x16 as an icon, or none.
HICON IconFromImage(const std::wstring& image_path) {
  if (!GetGdiplusSession().ok()) return nullptr;
  Gdiplus::Bitmap image(image_path.c_str());
  if (image.GetLastStatus() != Gdiplus::Ok) return nullptr;
  Gdiplus::Bitmap small(16, 16, PixelFormat32bppARGB);
  {
    // The inner scope destroys the drawing object before the bitmap is turned into an icon, so
    // that drawing is finished by then.
    Gdiplus::Graphics graphics(&small);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    if (graphics.DrawImage(&image, 0, 0, 16, 16) != Gdiplus::Ok) return nullptr;
  }
  HICON icon = nullptr;
  if (small.GetHICON(&icon) != Gdiplus::Ok) return nullptr;
  return icon;
}

}  // namespace

HICON LoadOfflineDictionaryIcon(ServiceId id, const std::wstring& image_path) {
  std::wstring cached;
  const bool have_cache = DictionaryIndexPath(id, kDictionaryIconFile, cached);
  if (have_cache && FileExists(cached)) {
    if (HICON icon = LoadIconFromFile(cached)) return icon;
  }
  // Without a cache path the image is not tried at all, because the result is loaded back from the
  // cached file rather than returned directly.
  if (have_cache && !image_path.empty() && FileExists(image_path)) {
    platform::Icon converted(IconFromImage(image_path));
    if (converted && SaveIconToFile(converted.get(), cached)) {
      if (HICON icon = LoadIconFromFile(cached)) return icon;
    }
  }
  // The shared resource icon must not be destroyed, so the record gets a copy.
  HICON shared = LoadIconById(IDI_DICTIONARY_DEFAULT, 16);
  return shared ? ::CopyIcon(shared) : nullptr;
}
