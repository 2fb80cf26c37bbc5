/*
 * Opens the real modal dialog and tests it from inside its own message loop: text, closing
 * results, resizing, icon and links. CheckedInfoWindow posts itself a private message while the
 * dialog initialises, and when that message comes back it runs the check the test stored
 * beforehand. The check must see to it that the dialog ends, or DoModal would not return. What the
 * check leaves in captured locals or in RecordingLauncher is examined after DoModal returns.
 */
#include "app/windows/info_window.h"

#include <richedit.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/system/shell.h"
#include "foundation/text/string_util.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "tests/support/contact_sheet.h"
#include "foundation/locale/language_pack.h"

namespace {

using windows::InfoWindow;

// Lies in the WM_APP range, so it cannot clash with a system message or with the WM_USER numbers
// that window classes use for themselves.
constexpr UINT kRunCheck = WM_APP + 1;
constexpr wchar_t kAddress[] = L"https://www.example.com/help";

// Runs the test's checks once the modal loop is going, then the test ends it.
class CheckedInfoWindow : public InfoWindow {
 public:
  using InfoWindow::InfoWindow;
  // Has to be set before DoModal, because the message that runs it is posted during
  // initialisation. When it is empty the message is swallowed and nothing here ends the dialog.
  std::function<void(CheckedInfoWindow&)> check;

  HWND TextBox() const { return GetItem(IDC_INFO_TEXT); }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override {
    bool answer = InfoWindow::OnInitDialog(focus, param);
    // Posted, not sent: the check runs after OnInitDialog has returned, so it may resize or end
    // the dialog without cutting into initialisation.
    PostMsg(kRunCheck);
    return answer;
  }
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (msg == kRunCheck) {
      if (check) check(*this);
      return true;
    }
    return InfoWindow::ProcessMessage(msg, wparam, lparam, result);
  }
};

// Takes the place of the real launcher so that a test starts no browser. Both routes append to one
// list, so the address shows up whichever route the window takes, and both report success, so the
// caller has no failure to react to.
class RecordingLauncher : public UrlLauncher {
 public:
  bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters) override {
    // The program is dropped; the address is expected in the parameters.
    opened.push_back(parameters);
    return true;
  }
  bool OpenWithSystem(const std::wstring& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::wstring> opened;
};

std::wstring BoxText(HWND box) { return wingui::GetText(box); }

TEST(InfoWindowTest, ShowsTheCaptionAndTextOnTopAndEndsWithOk) {
  CheckedInfoWindow info(L"Service", L"Line one\r\nLine two");
  bool checked = false;
  info.check = [&](CheckedInfoWindow& window) {
    checked = true;
    EXPECT_EQ(wingui::GetText(window.hwnd()), L"Service");
    // The control keeps line breaks its own way.
    EXPECT_TRUE(EqualsIgnoringLineBreaks(BoxText(window.TextBox()).c_str(), L"Line oneLine two"))
        << BoxText(window.TextBox());
    EXPECT_TRUE(wingui::GetExStyle(window.hwnd()) & WS_EX_TOPMOST);
    EXPECT_TRUE(wingui::GetStyle(window.TextBox()) & ES_READONLY);
    // Without an icon the dialog keeps the one it had.
    EXPECT_EQ(window.SendMsg(WM_GETICON, ICON_SMALL, 0), 0);
    ::SendMessageW(::GetDlgItem(window.hwnd(), IDOK), BM_CLICK, 0, 0);
  };
  EXPECT_EQ(info.DoModal(nullptr), windows::kInfoClosedWithOk);
  // Shows that the expectations in the lambda really ran, since a dialog that ended early with the
  // right code would otherwise pass.
  EXPECT_TRUE(checked);
}

TEST(InfoWindowTest, CancelEscapeAndTheCloseBoxAllEndWithEight) {
  struct Case {
    const char* what;
    std::function<void(CheckedInfoWindow&)> act;
  } cases[] = {
      {"Cancel", [](CheckedInfoWindow& w) { w.SendMsg(WM_COMMAND, IDCANCEL, 0); }},
      {"close box", [](CheckedInfoWindow& w) { w.SendMsg(WM_CLOSE); }},
      {"Esc in the text",
       [](CheckedInfoWindow& w) { ::SendMessageW(w.TextBox(), WM_KEYDOWN, VK_ESCAPE, 1); }},
  };
  // A new window for each case, because the act ends the dialog it is given.
  for (const Case& c : cases) {
    CheckedInfoWindow info(L"Info", L"text");
    info.check = c.act;
    EXPECT_EQ(info.DoModal(nullptr), windows::kInfoCancelled) << c.what;
  }
}

TEST(InfoWindowTest, ResizingMovesTheButtonAndGrowsTheTextButNotBelowTheMinimum) {
  CheckedInfoWindow info(L"Info", L"text");
  info.check = [&](CheckedInfoWindow& window) {
    HWND dialog = window.hwnd();
    HWND ok = ::GetDlgItem(dialog, IDOK);
    // Child rects are taken before the resize, so the expectations are differences: a frame 100
    // wider and 60 higher moves the text box's right edge by 100 and its bottom by 60, while the
    // button shifts by both and keeps its width.
    const RECT box = wingui::GetChildRect(window.TextBox());
    const RECT button = wingui::GetChildRect(ok);
    const RECT frame = wingui::GetWindowRect(dialog);

    ::SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 100,
                   frame.bottom - frame.top + 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT grownBox = wingui::GetChildRect(window.TextBox());
    const RECT movedButton = wingui::GetChildRect(ok);
    EXPECT_EQ(grownBox.left, box.left);
    EXPECT_EQ(grownBox.top, box.top);
    EXPECT_EQ(grownBox.right, box.right + 100);
    EXPECT_EQ(grownBox.bottom, box.bottom + 60);
    EXPECT_EQ(movedButton.left, button.left + 100);
    EXPECT_EQ(movedButton.top, button.top + 60);
    EXPECT_EQ(movedButton.right - movedButton.left, button.right - button.left);

    ::SetWindowPos(dialog, nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The call above asks for 50 by 40, and the frame stops at 300 by 200, so the minimum also
    // holds for sizes set by code and not just for dragging.
    const RECT shrunk = wingui::GetWindowRect(dialog);
    EXPECT_EQ(shrunk.right - shrunk.left, 300);
    EXPECT_EQ(shrunk.bottom - shrunk.top, 200);
    window.EndDialog(windows::kInfoClosedWithOk);
  };
  EXPECT_EQ(info.GetMinSize().cx, 300);
  EXPECT_EQ(info.GetMinSize().cy, 200);
  EXPECT_EQ(info.DoModal(nullptr), windows::kInfoClosedWithOk);
}

TEST(InfoWindowTest, AGivenIconBecomesTheSmallIcon) {
  // A shared system icon, which must not be destroyed, so the test has no clean-up for it.
  HICON icon = ::LoadIconW(nullptr, IDI_INFORMATION);
  CheckedInfoWindow info(L"Info", L"text", icon);
  info.check = [&](CheckedInfoWindow& window) {
    EXPECT_EQ(reinterpret_cast<HICON>(window.SendMsg(WM_GETICON, ICON_SMALL, 0)), icon);
    window.EndDialog(windows::kInfoClosedWithOk);
  };
  EXPECT_EQ(info.DoModal(nullptr), windows::kInfoClosedWithOk);
}

TEST(InfoWindowTest, AWebAddressIsALinkThatOpensInTheBrowser) {
  const std::wstring text = std::wstring(L"See ") + kAddress + L" for more.";
  CheckedInfoWindow info(L"Info", text);
  RecordingLauncher launcher;
  info.SetUrlLauncher(&launcher);
  info.check = [&](CheckedInfoWindow& window) {
    HWND box = window.TextBox();
    // The address follows the four characters of "See ", so it starts at position 4. The end is
    // the position just after its last character, as CHARRANGE expects.
    const LONG start = 4;
    const LONG end = start + static_cast<LONG>(std::wstring(kAddress).size());
    // One selected character, from 6 to 7, is enough, because the format is asked for the
    // selection and the link effect should cover the address.
    CHARRANGE inside{start + 2, start + 3};
    ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&inside));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    ::SendMessageW(box, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE(format.dwEffects & CFE_LINK);

    // The control reports a click on the link to the dialog, which passes
    // it back to the control.
    ENLINK link{};
    link.nmhdr.hwndFrom = box;
    link.nmhdr.idFrom = IDC_INFO_TEXT;
    link.nmhdr.code = EN_LINK;
    link.msg = WM_LBUTTONUP;
    link.chrg = CHARRANGE{start, end};
    window.SendMsg(WM_NOTIFY, IDC_INFO_TEXT, reinterpret_cast<LPARAM>(&link));
    window.EndDialog(windows::kInfoClosedWithOk);
  };
  EXPECT_EQ(info.DoModal(nullptr), windows::kInfoClosedWithOk);
  // Stops the test before the first entry is read from an empty list, and shows that one click
  // opens the address once.
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], kAddress);
}

// A picture for the contact sheet, with German text.
TEST(InfoWindowTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  CheckedInfoWindow info(L"Über das Wörterbuch",
                         L"Englisch - Deutsch (XDXF)\r\nEinträge: 12345\r\n"
                         L"Ein Wörterbuch für die Übersetzung einzelner Wörter.");
  bool saved = false;
  info.check = [&](CheckedInfoWindow& window) {
    // The check runs before the modal loop first shows the dialog.
    ::ShowWindow(window.hwnd(), SW_SHOWNORMAL);
    // The result is kept for after the dialog has gone. The OK command that follows is posted, so
    // the check returns before the dialog begins to close.
    saved = testing_support::SaveContactSheetPicture(window.hwnd(), L"info-de");
    ::PostMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  info.DoModal(nullptr);
  EXPECT_TRUE(saved);
  // Empties the pack that was loaded above, so that its German texts do not reach the tests that
  // run later.
  GetLanguagePack().Clear();
}

}  // namespace
