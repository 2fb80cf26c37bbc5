/*
 * Runs the real options window against a temporary data folder and drives its controls with the
 * messages a user's actions would cause. SetUp creates the recorder window, OpenPage makes it the
 * parent of the options window, and Apply returns the codes the recorder heard. Helpers that
 * address a page's controls go through page_, so they work only between OpenPage and Close. The
 * free functions at the end copy a window's pixels from the screen and choose the folder for the
 * pictures.
 */
#include "tests/app/windows/options_pages/general_pages_fixture.h"

#include <commctrl.h>

#include "foundation/image/image_file.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "tests/support/message_pump.h"

namespace general_pages_tests {

// A child of HWND_MESSAGE is a message-only window: it never appears on the screen but still
// receives messages addressed to it.
HWND ChangeRecorder::Create() {
  wingui::WindowClassInfo info;
  info.name = L"VerbalynxTest_GeneralPagesApplication";
  wingui::RegisterWindowClass(info);
  wingui::CreateArgs args;
  args.className = info.name;
  args.parent = HWND_MESSAGE;
  return Window::Create(args);
}

bool ChangeRecorder::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The code travels in wparam. Returning true ends the handling here; other messages go on to the
  // base class.
  if (msg == WM_OPTIONS_CHANGED) {
    codes.push_back(static_cast<int>(wparam));
    result = 0;
    return true;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

void GeneralPagesTest::SetUp() {
  // The temporary folder is set first, so that what follows does not work on the user's own data.
  SetDataDirForTesting(data_.path());
  GetOptions().SetDefaults();
  ASSERT_NE(app_.Create(), nullptr);
}

void GeneralPagesTest::TearDown() {
  // The window goes before the language pack and the options are reset, so no page is left showing
  // state that changes under it.
  Close();
  GetLanguagePack().Clear();
  GetOptions().SetDefaults();
  SetDataDirForTesting(L"");
}

void GeneralPagesTest::OpenPage(std::unique_ptr<windows::PageBase> page, int windowId) {
  // The pointer is taken before the page is moved away. The window owns the page from then on, and
  // page_ only borrows it until Close.
  page_ = page.get();
  windows::OptionsPageEntry entry;
  entry.page = std::move(page);
  entry.windowId = windowId;
  entry.caption = L"Page";
  std::vector<windows::OptionsPageEntry> pages;
  pages.push_back(std::move(entry));
  window_ = std::make_unique<windows::OptionsWindow>(std::move(pages));
  ASSERT_TRUE(window_->Show(app_.hwnd()));
  testing_support::PumpPending();
  // Codes heard while the window opened are dropped, so a test sees only what it causes itself.
  app_.codes.clear();
}

void GeneralPagesTest::Close() {
  window_.reset();
  page_ = nullptr;
}

// The command goes straight to the dialog, so it arrives even when the Apply button is disabled.
// SendMessageW returns only after the dialog has handled it, and the codes are read after that.
std::vector<int> GeneralPagesTest::Apply() {
  app_.codes.clear();
  HWND apply = ::GetDlgItem(Dialog(), windows::kOptionsApply);
  ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(windows::kOptionsApply, BN_CLICKED),
                 reinterpret_cast<LPARAM>(apply));
  return app_.codes;
}

bool GeneralPagesTest::ApplyEnabled() const {
  return ::IsWindowEnabled(::GetDlgItem(Dialog(), windows::kOptionsApply)) != FALSE;
}

void GeneralPagesTest::DisableApply() const {
  ::EnableWindow(::GetDlgItem(Dialog(), windows::kOptionsApply), FALSE);
}

HWND GeneralPagesTest::Item(int id) const { return ::GetDlgItem(page_->hwnd(), id); }

void GeneralPagesTest::Click(int id) const { ::SendMessageW(Item(id), BM_CLICK, 0, 0); }

// CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand; without it the page
// would not hear of the choice. When no item matches, nothing is changed and false is returned.
bool GeneralPagesTest::ChooseText(int id, const std::wstring& text) const {
  HWND combo = Item(id);
  const LRESULT index = ::SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
  if (index == CB_ERR) return false;
  ::SendMessageW(combo, CB_SETCURSEL, index, 0);
  ::SendMessageW(page_->hwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
  return true;
}

std::wstring GeneralPagesTest::ComboText(int id) const {
  HWND combo = Item(id);
  const LRESULT index = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  // A combo without a selection gives an empty text.
  if (index == CB_ERR) return L"";
  wchar_t text[256] = {};
  ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

void GeneralPagesTest::SetText(int id, const std::wstring& text) const {
  ::SetWindowTextW(Item(id), text.c_str());
}

std::wstring GeneralPagesTest::Text(int id) const { return wingui::GetText(Item(id)); }

// Copies pixels from the screen, not from the window, so the window has to be visible and
// uncovered. It is repainted with its children and frame, and pending messages are handled, before
// the copy.
bool SaveWindowPicture(HWND window, const std::wstring& path) {
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  testing_support::PumpPending();
  RECT rect = wingui::GetWindowRect(window);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  // The previous object is kept so it can be put back: the bitmap should be out of the device
  // context before it is saved and deleted.
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  const size_t slash = path.find_last_of(L'\\');
  // Only the last folder level is created. The result is ignored because the folder may exist
  // already.
  if (slash != std::wstring::npos) ::CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  const bool saved = SaveBitmapToFile(kImagePng, bitmap, path);
  ::DeleteObject(bitmap);
  return saved;
}

std::wstring ScreenshotFolder() {
  std::wstring bin = testing_support::FolderFromEnvironment(L"VERBALYNX_BIN_DIR");
  if (bin.empty()) return L"";
  const size_t slash = bin.find_last_of(L'\\');
  // The folder lies beside the named one: C:\build\bin gives C:\build\screenshots.
  return (slash == std::wstring::npos ? bin : bin.substr(0, slash)) + L"\\screenshots";
}

}  // namespace general_pages_tests
