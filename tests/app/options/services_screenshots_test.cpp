// Pictures of the services, appearance, exceptions and updates pages and of
// the exception editor for the contact sheet of the options window. Written
// only when VERBALYNX_SCREENSHOT_DIR names a folder; nothing compares them.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/update/update_info.h"
#include "app/windows/options/exception_editor.h"
#include "app/windows/options/options_window.h"
#include "foundation/image/image_file.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/options/services_test_host.h"
#include "tests/support/contact_sheet.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"

namespace {

using options_tests::Log;
using options_tests::PageHost;
using options_tests::RecordRegistry;

// Pumps three times with pauses, at least 300 ms in all, so that timers and repaints set off by
// one round are handled in the next.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    testing_support::PumpPending();
    ::Sleep(100);
  }
}

// Copies the window's rectangle from the screen, which brings in the frame but also anything lying
// on top. Callers therefore make the window topmost and let it settle first.
bool SaveWindowPicture(HWND window, const std::wstring& path) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::SelectObject(memory, old);
  // The bitmap was taken out of the memory DC beforehand, since GDI calls such as GetDIBits need
  // it unselected.
  const bool saved = SaveBitmapToFile(kImagePng, bitmap, path);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return saved;
}

TEST(OptionsScreenshots, ServicesAppearanceExceptionsAndUpdates) {
  const std::wstring folder = testing_support::FolderFromEnvironment(L"VERBALYNX_SCREENSHOT_DIR");
  if (folder.empty()) GTEST_SKIP() << "VERBALYNX_SCREENSHOT_DIR is not set";
  ::CreateDirectoryW(folder.c_str(), nullptr);
  ::LoadLibraryW(L"msftedit.dll");
  // Done before any window is created. The DPI also goes into the file names, as in
  // options-services-de-144.png, so runs at different scales can share a folder.
  ui::InitDpiScale();
  const std::wstring dpi = std::to_wstring(ui::GetScreenDpi());

  RecordRegistry registry;
  registry.AddScript(1, kCapabilityTranslate | kCapabilityDictionary, L"Online translator");
  registry.AddScript(2, kCapabilityTranslate, L"Second translator");
  registry.AddScript(3, kCapabilityTranslate | kCapabilityDictionary, L"Third service");
  registry.AddDictionary(4, L"English - German (XDXF)");
  Log log;
  PageHost host(log);
  GetOptions().SetServiceRegistry(&registry);
  GetOptions().disabled_services = {3};
  // Sample release data, set before the pages are created so that the updates page has something
  // to show.
  UpdateInfo update;
  update.downloads = {{L"https://127.0.0.1/setup.exe", L""}};
  update.version = L"1.1.0";
  update.date = L"2026-12-20";
  update.changeLog = L"- Faster start\r\n- New themes";
  update.olderReleases = {{L"1.0.0", L"2026-11-01", L"- First release"}};
  SetUpdateInfo(update);

  std::vector<windows::OptionsPageEntry> pages = windows::CreateOptionsPages();
  struct Shot {
    // Position in the list from CreateOptionsPages, where services is 3 and updates is 8.
    int index;
    const wchar_t* name;
  } shots[] = {{3, L"services"}, {5, L"appearance"}, {6, L"exceptions"}, {8, L"updates"}};
  windows::OptionsWindow window(std::move(pages));
  ASSERT_TRUE(window.Show(host.app()));
  ::SetWindowPos(window.hwnd(), HWND_TOPMOST, 10, 10, 0, 0, SWP_NOSIZE);
  // English first, then the shipped German pack, which the open window follows.
  for (const std::wstring language : {L"", L"-de"}) {
    if (!language.empty()) {
      // Loaded while the window is open, so the second round also pictures relocalizing in place.
      ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
    }
    for (const Shot& shot : shots) {
      window.SelectPage(shot.index);
      // Asked of the window, because the pages vector was moved into it.
      HWND page = window.pages()[shot.index].page->hwnd();
      if (shot.index == 3) {
        HWND list = ::GetDlgItem(page, IDC_SERVICES_LIST);
        // The three services with dictionaries fill rows 3 to 5, so in the default order row 4 can
        // move both ways and both buttons are drawn enabled. The import message then adds the
        // progress strip.
        ListView_SetItemState(list, 4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ::SendMessageW(page, WM_DICTIONARY_IMPORT_STARTED, 0, 0);
      }
      Settle();
      EXPECT_TRUE(SaveWindowPicture(
          window.hwnd(), folder + L"\\options-" + shot.name + language + L"-" + dpi + L".png"));
    }
  }
  window.Close();
  // Cleared after the window has closed and before the editor is created, so the editor is
  // pictured with its built-in texts.
  GetLanguagePack().Clear();

  windows::ExceptionWindow editor(ExceptionEntry{L"notepad.exe", L"Edit"});
  ASSERT_NE(editor.Create(nullptr), nullptr);
  ::SetWindowPos(editor.hwnd(), HWND_TOPMOST, 10, 10, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  Settle();
  EXPECT_TRUE(
      SaveWindowPicture(editor.hwnd(), folder + L"\\options-exception-editor-" + dpi + L".png"));
  editor.Destroy();
  // The update data is shared by the whole process and would otherwise reach later tests.
  ClearUpdateInfo();
}

}  // namespace
