/*
 * Drives the exception editor with window messages, then drags its window picker across coloured
 * windows that the test creates. The file dialog is replaced by a preset path, so nothing waits
 * for a user. For the picker tests the screen is copied before the drag and compared afterwards,
 * because the picker draws its frame straight over other programs' windows and must remove it
 * again. These tests need a visible desktop and short waits for drawing to arrive; the mouse is
 * simulated by messages to the picker, and the real cursor is not moved.
 */
#include "app/windows/options/exception_editor.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/paths/path_util.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "tests/support/message_pump.h"

namespace {

using windows::ExceptionWindow;

class ScriptedEditor : public ExceptionWindow {
 public:
  using ExceptionWindow::ExceptionWindow;
  std::wstring chosenFile;

 protected:
  bool ChooseProgramFile(std::wstring& path) override {
    // No preset path acts like a cancelled dialog: the caller's path stays as it was.
    if (chosenFile.empty()) return false;
    path = chosenFile;
    return true;
  }
};

class ExceptionEditorTest : public ::testing::Test {
 protected:
  void Open(ExceptionEntry entry = {}) {
    editor_ = std::make_unique<ScriptedEditor>(std::move(entry));
    // The extended combo box class has to be registered before Create, or a control of that class
    // could not be made.
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_USEREX_CLASSES};
    ::InitCommonControlsEx(&classes);
    ASSERT_NE(editor_->Create(nullptr), nullptr);
    ::SetWindowPos(editor_->hwnd(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    testing_support::PumpPending();
  }
  void TearDown() override {
    // OK and Destroy leave the object alive without a window, so only a window that still exists
    // is destroyed here.
    if (editor_ && editor_->IsWindow()) editor_->Destroy();
  }
  HWND Item(int id) const { return editor_->GetItem(id); }
  std::wstring Program() const { return wingui::GetText(editor_->program_field()); }
  std::wstring Class() const { return wingui::GetText(Item(IDC_EXCEPTION_CLASS)); }
  void Command(int id) const {
    ::SendMessageW(editor_->hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Item(id)));
  }

  std::unique_ptr<ScriptedEditor> editor_;
};

std::wstring OwnProgramName() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return GetFileNamePart(path);
}

TEST_F(ExceptionEditorTest, ShowsTheEntryAndOkStoresTheTrimmedFields) {
  Open({L"a.exe", L"Notepad"});
  EXPECT_EQ(Program(), L"a.exe");
  EXPECT_EQ(Class(), L"Notepad");
  wingui::SetText(editor_->program_field(), L"  b.exe\t");
  wingui::SetText(Item(IDC_EXCEPTION_CLASS), L" Edit ");
  Command(IDOK);
  // The window is gone but the editor object is not, so the entry can still be read.
  EXPECT_FALSE(editor_->IsWindow());
  EXPECT_EQ(editor_->entry().program, L"b.exe");
  EXPECT_EQ(editor_->entry().windowClass, L"Edit");
}

TEST_F(ExceptionEditorTest, TheFileDialogGivesTheFileNameWithoutItsFolder) {
  Open();
  editor_->chosenFile = L"C:\\Program Files\\Tool\\tool.exe";
  Command(IDC_EXCEPTION_BROWSE);
  EXPECT_EQ(Program(), L"tool.exe");
}

TEST_F(ExceptionEditorTest, RunningProgramsAreListedOnceEach) {
  const std::vector<windows::RunningProgram> programs = windows::ListRunningPrograms();
  std::vector<std::wstring> names;
  for (const auto& program : programs) {
    // Each icon belongs to the caller, which destroys it below once it has been checked.
    EXPECT_NE(program.icon, nullptr);
    EXPECT_EQ(std::count(names.begin(), names.end(), program.name), 0) << "twice";
    names.push_back(program.name);
    ::DestroyIcon(program.icon);
  }
  // The test's own process is the one program sure to be running, so it must be listed, and just
  // once.
  EXPECT_EQ(std::count(names.begin(), names.end(), OwnProgramName()), 1);

  Open();
  HWND combo = Item(IDC_EXCEPTION_PROGRAM);
  EXPECT_EQ(::SendMessageW(combo, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(names.size()));
  EXPECT_EQ(Program(), L"") << "filling the list leaves the field alone";
}

TEST_F(ExceptionEditorTest, APickedWindowFillsTheFieldsAndNullTextsChangeNothing) {
  // The message carries the class name in wParam and the program name in lParam; a null in either
  // place keeps the field's present text.
  Open({L"keep.exe", L"Keep"});
  ::SendMessageW(editor_->hwnd(), WM_WINDOW_PICKED, 0, 0);
  EXPECT_EQ(Program(), L"keep.exe");
  EXPECT_EQ(Class(), L"Keep");
  ::SendMessageW(editor_->hwnd(), WM_WINDOW_PICKED, reinterpret_cast<WPARAM>(L"Cls"),
                 reinterpret_cast<LPARAM>(L"p.exe"));
  EXPECT_EQ(Program(), L"p.exe");
  EXPECT_EQ(Class(), L"Cls");
}

// ---- dragging the picker over windows of the test's own ----

constexpr wchar_t kTargetClass[] = L"VerbalynxTest_PickTarget";

HWND CreateTarget(int x, int y, COLORREF color) {
  // The static runs the registration once per process; registering the same class name a second
  // time would fail.
  static bool registered = [] {
    // No background brush is set, so DefWindowProcW erases nothing. A frame left behind by the
    // picker would stay visible and be caught by the comparison instead of being painted over.
    WNDCLASSW info = {};
    info.lpfnWndProc = ::DefWindowProcW;
    info.hInstance = ::GetModuleHandleW(nullptr);
    info.lpszClassName = kTargetClass;
    return ::RegisterClassW(&info) != 0;
  }();
  (void)registered;
  // Topmost keeps ordinary windows from covering the target, and a bare popup has no border, so
  // its client area is the full 160 by 120.
  HWND window = ::CreateWindowExW(WS_EX_TOPMOST, kTargetClass, L"", WS_POPUP | WS_VISIBLE, x, y,
                                  160, 120, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // Painted once, by hand: the window never repaints itself afterwards.
  HDC dc = ::GetDC(window);
  HBRUSH brush = ::CreateSolidBrush(color);
  RECT client{0, 0, 160, 120};
  ::FillRect(dc, &client, brush);
  ::DeleteObject(brush);
  ::ReleaseDC(window, dc);
  ::ValidateRect(window, nullptr);
  return window;
}

// The screen's pixels of a rectangle, as 32-bit values.
std::vector<uint32_t> Grab(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  // The negative height puts the top row first, so pixel i lies at x = i % width and y = i /
  // width. Rows of 32-bit pixels need no padding, which lets them be read as one array.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  ::GdiFlush();
  // GDI may hold the copy back in a batch, so it is flushed before the bits are read. The pixels
  // are copied here because deleting the bitmap frees its memory.
  std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                               static_cast<const uint32_t*>(bits) + width * height);
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

class WindowPickerTest : public ExceptionEditorTest {
 protected:
  void SetUp() override {
    Open();
    targets_ = {CreateTarget(600, 100, RGB(200, 40, 40)), CreateTarget(800, 100, RGB(40, 160, 40)),
                CreateTarget(600, 260, RGB(40, 40, 200))};
    // The targets must have reached the screen before the reference copy is taken, or their first
    // appearance would count as a difference.
    testing_support::PumpPending();
    ::Sleep(200);
    testing_support::PumpPending();
    // Holds all three targets with 10 pixels to spare: they span 600 to 960 across and 100 to 380
    // down.
    area_ = RECT{590, 90, 970, 390};
    before_ = Grab(area_);
    picker_ = Item(IDC_EXCEPTION_PICKER);
  }
  void TearDown() override {
    for (HWND target : targets_) ::DestroyWindow(target);
    ExceptionEditorTest::TearDown();
  }
  void Send(UINT msg, POINT screen) const {
    // Mouse messages carry client coordinates, and a target left of or above the picker gives
    // negative ones; they survive as signed 16-bit halves of lParam. On release the button is
    // already up, so MK_LBUTTON is left out.
    POINT client = screen;
    ::ScreenToClient(picker_, &client);
    ::SendMessageW(picker_, msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                   MAKELPARAM(client.x, client.y));
    Settle();
  }
  // Drawing reaches the screen when the system flushes the window's surface.
  static void Settle() {
    testing_support::PumpPending();
    ::Sleep(100);
    testing_support::PumpPending();
  }
  // Where the screen differs from before, for the failure message.
  std::string Differences() const {
    const std::vector<uint32_t> now = Grab(area_);
    const int width = area_.right - area_.left;
    std::string out;
    int count = 0;
    for (size_t i = 0; i < now.size(); ++i) {
      // The top byte of a BI_RGB pixel carries no colour, so it is masked out.
      if ((now[i] & 0xFFFFFF) == (before_[i] & 0xFFFFFF)) continue;
      // Every differing pixel is counted, but only the first five are written out to keep the
      // message short.
      if (++count <= 5)
        out += std::to_string(area_.left + i % width) + "," +
               std::to_string(area_.top + i / width) + " ";
    }
    return count ? std::to_string(count) + " pixels: " + out : std::string();
  }
  static POINT Centre(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  // A pixel on the frame's line, 2 pixels inside the left edge.
  static uint32_t FramePixel(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    // A one-pixel rectangle halfway down the 120 pixel edge, well away from the frame's corners.
    RECT one{rect.left + 2, rect.top + 60, rect.left + 3, rect.top + 61};
    return Grab(one)[0] & 0xFFFFFF;
  }

  std::vector<HWND> targets_;
  RECT area_{};
  std::vector<uint32_t> before_;
  HWND picker_ = nullptr;
};

TEST_F(WindowPickerTest, DraggingFramesTheWindowUnderTheCursorAndLeavesTheScreenAsItWas) {
  const uint32_t plain = FramePixel(targets_[0]);
  // The second pass shows that a release resets the picker fully and that a new drag works from
  // the same state.
  for (int pass = 0; pass < 2; ++pass) {
    Send(WM_LBUTTONDOWN, Centre(picker_));
    EXPECT_TRUE(editor_->picker().dragging());
    EXPECT_EQ(::GetCapture(), picker_);
    // Each move to another target has to take the frame off the previous one as well as draw the
    // new one.
    for (HWND target : targets_) {
      Send(WM_MOUSEMOVE, Centre(target));
      EXPECT_EQ(editor_->picker().picked(), target);
      EXPECT_EQ(Class(), kTargetClass);
      EXPECT_EQ(Program(), OwnProgramName());
    }
    Send(WM_MOUSEMOVE, Centre(targets_[0]));
    // The red target reads as 0xC82828, so the line over it becomes 0x37D7D7. Inverting the same
    // pixels again restores them.
    EXPECT_EQ(FramePixel(targets_[0]), ~plain & 0xFFFFFF) << "the frame inverts";
    Send(WM_LBUTTONUP, Centre(targets_[0]));
    EXPECT_FALSE(editor_->picker().dragging());
    EXPECT_EQ(editor_->picker().picked(), nullptr);
    EXPECT_NE(::GetCapture(), picker_);
    EXPECT_EQ(Differences(), "") << "pass " << pass << " left a frame behind";
  }
}

TEST_F(WindowPickerTest, ALostCaptureOrAClosedEditorEndsThePickLikeARelease) {
  Send(WM_LBUTTONDOWN, Centre(picker_));
  Send(WM_MOUSEMOVE, Centre(targets_[1]));
  // Without a window picked, and so framed, the checks that follow would prove nothing.
  ASSERT_EQ(editor_->picker().picked(), targets_[1]);
  ::SetCapture(targets_[2]);  // as when another window takes the mouse
  // Taking the capture makes Windows send WM_CAPTURECHANGED to the picker, which never gets a
  // button-up message here.
  Settle();
  EXPECT_FALSE(editor_->picker().dragging());
  EXPECT_EQ(editor_->picker().picked(), nullptr);
  ::ReleaseCapture();
  Settle();
  EXPECT_EQ(Differences(), "");

  // Closing the editor in the middle of a drag leaves nothing behind either.
  Send(WM_LBUTTONDOWN, Centre(picker_));
  Send(WM_MOUSEMOVE, Centre(targets_[0]));
  ASSERT_EQ(editor_->picker().picked(), targets_[0]);
  editor_->Destroy();
  Settle();
  // The picker's window no longer exists; its handle serves only as a value to compare.
  EXPECT_NE(::GetCapture(), picker_);
  EXPECT_EQ(Differences(), "");
}

}  // namespace
