/*
 * Takes a window's picture from the screen and saves it as a PNG file, and loads a shipped
 * language pack so such pictures can show its texts. Saving does nothing and succeeds when no
 * folder is named, so tests may call it unconditionally.
 */
#include "tests/support/contact_sheet.h"

#include "foundation/image/image_file.h"
#include "foundation/locale/language_pack.h"
#include "foundation/text/text_file.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"

namespace testing_support {

std::wstring ContactSheetFolder() { return FolderFromEnvironment(L"VERBALYNX_SCREENSHOT_DIR"); }

bool LoadShippedLanguagePack(const std::wstring& folder) {
  std::wstring text;
  // A parse adds to what the pack holds, so texts loaded before would win.
  GetLanguagePack().Clear();
  return ReadTextFile(ProgramFolder() + L"\\Locales\\" + folder + L"\\lang.json", text) &&
         GetLanguagePack().Parse(text);
}

bool SaveContactSheetPicture(HWND window, const std::wstring& name) {
  const std::wstring folder = ContactSheetFolder();
  if (folder.empty()) return true;
  ::CreateDirectoryW(folder.c_str(), nullptr);
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  // Three rounds of messages and 50 ms pauses let late painting and timers reach the screen, since
  // the picture is copied from there.
  for (int i = 0; i < 3; ++i) {
    PumpPending();
    ::Sleep(50);
  }
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  // The previous bitmap is selected back before saving, because a bitmap must not be in a device
  // context while its bits are read.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  const bool saved = SaveBitmapToFile(
      kImagePng, bitmap, folder + L"\\" + name + L"-" + std::to_wstring(dpi) + L".png");
  ::DeleteObject(bitmap);
  return saved;
}

}  // namespace testing_support
