/*
 * Shows the program's name and version, the scrolling credits and a line that tells whether a
 * newer version exists. Opening the window starts a thread that runs this same object's Run, which
 * asks the server and stores the answer under a mutex. ShowVersionResult then formats the stored
 * answer for the line, and a change of language does so again. OnInitDialog registers the window
 * with the language pack, the message filters and the skin, and OnDestroy takes all of that back
 * and waits for the thread.
 */
#include "app/windows/about/about_window.h"

#include <commctrl.h>

#include "app/program_version.h"
#include "app/update/update_server.h"
#include "app/windows/about/about_texts.h"
#include "foundation/locale/language_pack.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "platform/gui/window_util.h"
#include "services/net/http_helpers.h"
#include "ui/draw/dpi.h"
#include "ui/skin/skin.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/ui_fonts.h"

namespace windows {
namespace {

constexpr unsigned kAboutCaption = 178;
constexpr unsigned kCheckingForUpdates = 183;

std::wstring ProgramLocalesFolder() {
  std::wstring path;
  // An empty path makes the credits leave out the translators.
  return GetModuleDirPath(L"Locales", path) ? path : std::wstring();
}

}  // namespace

AboutWindow::AboutWindow() : WindowBase(IDD_ABOUT) {}

AboutWindow::~AboutWindow() {
  Close();
  // The thread works on this object's members, so it must have ended before they are destroyed.
  checkThread_.Join();
}

bool AboutWindow::IsNetworkAvailable() { return IsNetworkAlive(); }

std::wstring AboutWindow::version_text() const {
  std::lock_guard<std::mutex> lock(versionLock_);
  return versionText_;
}

bool AboutWindow::OnInitDialog(HWND focus, LPARAM param) {
  {
    std::lock_guard<std::mutex> lock(versionLock_);
    // An answer from an earlier opening is dropped, so the line does not show it while the new
    // check runs.
    versionText_.clear();
  }
  checkThread_.Start(this);
  credits_.Attach(GetItem(IDC_ABOUT_CREDITS));
  credits_.Restart();
  OnLocaleChanged();
  GetLanguagePack().AddObserver(this);
  skin::ApplySkin(hwnd());
  AddMessageFilter(this);
  credits_.SetText(BuildCreditsText(ProgramLocalesFolder()));
  wingui::CenterWindow(hwnd());
  return true;
}

void AboutWindow::Run() {
  std::wstring answer;
  // Without a network the answer stays empty, which FormatVersionLine turns into the line for an
  // unavailable server.
  if (IsNetworkAvailable())
    HttpGetText(L"/version", GetUpdateServerSettings().server, L"", answer, CP_UTF8,
                kHttpBypassCache);
  {
    // The lock is released before the result is shown: ShowVersionResult takes the same mutex
    // through version_text(), and a std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> lock(versionLock_);
    versionText_ = answer;
  }
  ShowVersionResult();
}

void AboutWindow::ShowVersionResult() {
  // From the check thread this is a send into the UI thread, which keeps
  // handling messages while it waits for this thread on WM_DESTROY.
  HWND window = hwnd();
  if (!window || !::IsWindow(window)) return;
  if (HWND line = ::GetDlgItem(window, IDC_ABOUT_VERSION_LINE))
    wingui::SetText(line, FormatVersionLine(version_text(), app::kProgramVersion));
}

void AboutWindow::OnLocaleChanged() {
  if (!IsWindow()) return;
  wingui::SetText(hwnd(), GetLocalizedString(kAboutCaption));
  wingui::SetText(GetItem(IDC_ABOUT_VERSION_LINE), GetLocalizedString(kCheckingForUpdates));
  // The line was just overwritten, so an answer that has already arrived is formatted again in the
  // new language.
  if (!version_text().empty()) ShowVersionResult();
}

void AboutWindow::OnCommand(UINT code, UINT id, HWND control) {
  // IsDialogMessageW turns Enter and Escape into these ids, so the keys can close the window like
  // a button.
  if (id == IDOK || id == IDCANCEL) Close();
}

LRESULT AboutWindow::OnNotify(int id, NMHDR& header) {
  // The link answers to the mouse and to the Enter key alike; other notifications are marked as
  // not handled.
  if (header.idFrom == IDC_ABOUT_VERSION_LINE &&
      (header.code == NM_CLICK || header.code == NM_RETURN)) {
    const std::wstring url = GetUpdateServerSettings().server + L"/download";
    const std::wstring browser = GetOptions().GetDefaultBrowserPath();
    if (launcher_)
      OpenUrl(browser, url, *launcher_);
    else
      OpenUrl(browser, url);
    return 0;
  }
  SetHandled(false);
  return 0;
}

void AboutWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd(), &paint);
  if (dc) PaintBand(dc);
  ::EndPaint(hwnd(), &paint);
}

void AboutWindow::PaintBand(HDC dc) {
  RECT band = wingui::GetClientRect(hwnd());
  // The band reaches from the top of the client area to the upper edge of the credits, so painting
  // leaves the credits control alone.
  band.bottom = wingui::GetChildRect(GetItem(IDC_ABOUT_CREDITS)).top;
  theme::ColorTheme& colors = *theme::GetColorTheme();
  HBRUSH back = ::CreateSolidBrush(colors.ClientBackColor());
  ::FillRect(dc, &band, back);
  ::DeleteObject(back);

  LOGFONTW caption{};
  ::GetObjectW(theme::GetCaptionFont(), sizeof(caption), &caption);
  const int grow = ui::ScaleForDpi(20);
  // A negative height means the character height, a positive one the cell height, so growing moves
  // away from zero: with 20 to add, -16 becomes -36 and 16 becomes 36.
  caption.lfHeight = caption.lfHeight < 0 ? caption.lfHeight - grow : caption.lfHeight + grow;
  caption.lfQuality = ANTIALIASED_QUALITY;
  HFONT nameFont = ::CreateFontIndirectW(&caption);

  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, colors.GetButtonColors(0).Text);
  const UINT format = DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;
  // If the larger font could not be created, the normal caption font stands in. The first
  // selection returns the original font, which is put back at the end.
  HGDIOBJ oldFont = ::SelectObject(dc, nameFont ? nameFont : theme::GetCaptionFont());
  RECT name = band;
  name.top += ui::ScaleForDpi(4);
  ::DrawTextW(dc, app::kProductName, -1, &name, format);
  ::SelectObject(dc, theme::GetDialogFont());
  RECT version = band;
  version.top += ui::ScaleForDpi(50);
  ::DrawTextW(dc, app::kProgramVersion, -1, &version, format);
  ::SelectObject(dc, oldFont);
  // Deleted only after the old font is selected again, as a font must not be deleted while a
  // device context uses it.
  if (nameFont) ::DeleteObject(nameFont);
}

bool AboutWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The wheel scrolls the credits even when the message arrives at the dialog itself.
  if (msg == WM_MOUSEWHEEL && credits_.attached()) {
    credits_.Wheel(wparam);
    result = 0;
    return true;
  }
  return WindowBase::ProcessMessage(msg, wparam, lparam, result);
}

void AboutWindow::OnDestroy() {
  // The credits stop before they let go of their control, which is still there at this point.
  credits_.Stop();
  credits_.Detach();
  RemoveMessageFilter(this);
  skin::RemoveSkin(hwnd());
  GetLanguagePack().RemoveObserver(this);
  // Run may still be using the window, so its destruction goes on only when the thread has ended.
  checkThread_.Join();
}

bool AboutWindow::PreTranslateMessage(MSG& msg) {
  if (!IsWindow() || !msg.hwnd) return false;
  // The filter is also offered messages of other windows, which must pass untouched; only this
  // window and its children get dialog keys such as Tab.
  if (msg.hwnd != hwnd() && !::IsChild(hwnd(), msg.hwnd)) return false;
  return ::IsDialogMessageW(hwnd(), &msg) != FALSE;
}

}  // namespace windows
