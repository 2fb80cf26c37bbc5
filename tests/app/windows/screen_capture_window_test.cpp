// The screen-capture window as a real window over the Xvfb screen, driven by
// posted mouse messages and sent keys, with stand-ins for the application
// window and the save dialog.
#include "app/windows/screen_capture/screen_capture_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/capture/clipboard.h"
#include "app/tasks/ocr_tasks.h"
#include "foundation/image/image_file.h"
#include "foundation/settings/options.h"
#include "foundation/system/gdiplus.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "ui/draw/screen_capture.h"
#include "tests/support/contact_sheet.h"
#include "foundation/locale/language_pack.h"

namespace {

using app_windows_tests::RequestWindow;
using testing_support::PumpPending;
using windows::ScreenCaptureMenu;
using windows::ScreenCaptureWindow;

// Keeps the tasks it is handed and the busy-indicator switches it is told.
class ApplicationStandIn : public RequestWindow {
 public:
  // Ownership sits here, so a task outlives the capture window that sent it and a test can inspect
  // it after closing. The list is not cleared between two captures in one test, which is why the
  // second task is found at index 1.
  std::vector<std::unique_ptr<windows::tasks::Task>> tasks;
  std::vector<WPARAM> progress;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (msg == WM_RUN_TASK) {
      // The message carries a raw pointer in wparam, and the unique_ptr takes it over. The sender
      // must not delete the task once this handler has run, or it would be freed twice.
      tasks.emplace_back(reinterpret_cast<windows::tasks::Task*>(wparam));
      result = 0;
      return true;
    }
    if (msg == WM_SHOW_PROGRESS) {
      progress.push_back(wparam);
      result = 0;
      return true;
    }
    return RequestWindow::ProcessMessage(msg, wparam, lparam, result);
  }
};

// A null handle, or one that is no bitmap, gives {-1, -1}. A failed capture or an absent clipboard
// format then shows up as a wrong size in the expectation instead of needing a separate check.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  if (!bitmap || !::GetObjectW(bitmap, sizeof(info), &info)) return SIZE{-1, -1};
  return SIZE{info.bmWidth, info.bmHeight};
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// The keys held down for GetKeyState on this thread while it lives.
class HeldKeys {
 public:
  // The table is read twice: saved_ keeps the original for the destructor, while state gets the
  // high bit 0x80, which GetKeyState reports as "down", for the listed keys. Keys not listed keep
  // their present state.
  explicit HeldKeys(std::initializer_list<int> keys) {
    ::GetKeyboardState(saved_);
    BYTE state[256];
    ::GetKeyboardState(state);
    for (int key : keys) state[key] = 0x80;
    ::SetKeyboardState(state);
  }
  // Tests put the object in its own block so that this runs before the next step. A Ctrl left down
  // would turn a later plain key into a shortcut.
  ~HeldKeys() { ::SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

// The path as the window offered it, taken before the answer overwrites it.
std::wstring dialogProposed;
std::wstring dialogAnswer;
// Counts from 1 like the index of the Windows file dialogs: 1 stands for PNG, 2 for JPEG and 3 for
// BMP.
DWORD dialogFilter = 1;
int dialogCalls = 0;

// Path is both input and output: it arrives with the proposal and leaves with the chosen name. On
// a cancel neither path nor filterIndex is touched.
bool FakeSaveDialog(HWND, const wchar_t*, DWORD& filterIndex, std::wstring& path) {
  ++dialogCalls;
  dialogProposed = path;
  if (dialogAnswer.empty()) return false;
  path = dialogAnswer;
  filterIndex = dialogFilter;
  return true;
}

std::vector<std::wstring> edited;
// Starts no program and reports success, so a test learns from the list alone whether an editor
// was asked for and with which file.
bool FakeEditor(const std::wstring& path) {
  edited.push_back(path);
  return true;
}

class ScreenCaptureWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GetGdiplusSession().ok());
    // The options and the dialog variables are globals shared by the tests, so they are put into a
    // known state before the window opens. Several tests read the 46 back from the window, the
    // task or the options.
    GetOptions().ocr_language = 46;
    GetOptions().save_image_path.clear();
    GetOptions().disabled_languages.clear();
    ASSERT_NE(app_.Create(), nullptr);
    dialogCalls = 0;
    dialogAnswer.clear();
    dialogFilter = 1;
    edited.clear();
    windows::SetSaveImageDialogForTesting(&FakeSaveDialog);
    windows::SetImageEditorForTesting(&FakeEditor);
  }
  void TearDown() override {
    window_.Close();
    windows::SetSaveImageDialogForTesting(nullptr);
    windows::SetImageEditorForTesting(nullptr);
    windows::SetOcrLanguagesForTesting(nullptr);
  }

  // A failed ASSERT leaves just this helper, and the calling test goes on. The pump at the end
  // delivers what showing the window has queued, so tests start from a settled window. It can be
  // called again after a close.
  void Open() {
    ASSERT_TRUE(window_.Show(app_.hwnd()));
    ASSERT_TRUE(window_.IsWindow());
    ASSERT_TRUE(window_.hasPhotograph());
    PumpPending();
  }
  // The message takes the way through the queue that real mouse input takes, and the pump makes
  // its effects visible before the next expectation. Coordinates are relative to the capture
  // window.
  void Post(UINT msg, WPARAM keys, int x, int y) {
    ::PostMessageW(window_.hwnd(), msg, keys, At(x, y));
    PumpPending();
  }
  // Sends a press, a move to the midpoint, a move to the end and a release: (300, 250) to (100,
  // 100) passes through (200, 175). Modifier keys go with the release alone, since upKeys is not
  // used for the press or the moves.
  void Drag(int x1, int y1, int x2, int y2, WPARAM upKeys = 0) {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, x1, y1);
    Post(WM_MOUSEMOVE, MK_LBUTTON, (x1 + x2) / 2, (y1 + y2) / 2);
    Post(WM_MOUSEMOVE, MK_LBUTTON, x2, y2);
    Post(WM_LBUTTONUP, upKeys, x2, y2);
  }
  // Sent rather than posted, so the handler runs inside this call, while a HeldKeys in the
  // caller's block is still alive.
  void Key(UINT key) {
    ::SendMessageW(window_.hwnd(), WM_KEYDOWN, key, 1);
    PumpPending();
  }
  bool Closed() const { return !window_.IsWindow(); }

  // Declared before window_ and therefore destroyed after it, so the application window outlasts
  // the capture window that was shown with it.
  ApplicationStandIn app_;
  ScreenCaptureWindow window_;
};

bool Same(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != FALSE; }

TEST_F(ScreenCaptureWindowTest, CoversTheVirtualScreenOnTopWithTheBusyIndicatorHiddenMeanwhile) {
  Open();
  wchar_t name[64] = {};
  ::GetClassNameW(window_.hwnd(), name, 64);
  EXPECT_STREQ(name, L"Verbalynx_ScreenCaptureWindow");
  const RECT screen = ui::GetVirtualScreenRect();
  EXPECT_TRUE(Same(wingui::GetWindowRect(window_.hwnd()), screen));
  EXPECT_TRUE(Same(window_.screen(), screen));
  EXPECT_TRUE(::GetWindowLongW(window_.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  // One message with 0 and one with 1, in this order and nothing else. Both have arrived by the
  // end of Open, so the indicator is back while the capture window is still up.
  EXPECT_EQ(app_.progress, (std::vector<WPARAM>{0, 1}));
  EXPECT_EQ(window_.ocrLanguage(), 46);
  EXPECT_FALSE(::IsWindowVisible(window_.bar().hwnd()));
  // The whole photograph for the empty selection.
  platform::Bitmap whole(window_.CreateAreaBitmap());
  const SIZE size = BitmapSize(whole.get());
  EXPECT_EQ(size.cx, screen.right - screen.left);
  EXPECT_EQ(size.cy, screen.bottom - screen.top);
}

TEST_F(ScreenCaptureWindowTest, DragMoveAndResizeShapeTheSelectionAndTheBitmap) {
  Open();
  Drag(300, 250, 100, 100);  // drawn backwards
  EXPECT_EQ(window_.state(), windows::kCaptureIdle);
  // The press was at the bottom right and the release at the top left, yet the rectangle comes out
  // ordered. Right and bottom are exclusive, which gives a bitmap of 300 - 100 = 200 by 250 - 100
  // = 150 pixels.
  EXPECT_TRUE(Same(window_.selection(), RECT{100, 100, 300, 250}));
  platform::Bitmap area(window_.CreateAreaBitmap());
  EXPECT_EQ(BitmapSize(area.get()).cx, 200);
  EXPECT_EQ(BitmapSize(area.get()).cy, 150);

  // The bar sits right-aligned below the selection.
  ASSERT_TRUE(::IsWindowVisible(window_.bar().hwnd()));
  // The bar's rectangle is in screen coordinates and the selection is relative to the capture
  // window. Mapping the two corners makes them comparable even when the virtual screen does not
  // start at (0, 0).
  RECT bar = wingui::GetWindowRect(window_.bar().hwnd());
  ::MapWindowPoints(nullptr, window_.hwnd(), reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.right, 300);
  EXPECT_EQ(bar.top, 250 + window_.gap());

  // The pointer travels by (20, 10), and both corners shift by that amount: 100 becomes 120, 250
  // becomes 260. The size stays 200 by 150.
  Drag(150, 150, 170, 160);  // inside: moves
  EXPECT_TRUE(Same(window_.selection(), RECT{120, 110, 320, 260}));

  // The press lands one pixel outside the corner (320, 260) and still catches the handle. The
  // corner then goes to the pointer itself: releasing at (340, 300) gives exactly that corner, not
  // one shifted by the distance travelled, which would be (339, 299).
  Post(WM_LBUTTONDOWN, MK_LBUTTON, 321, 261);  // handle 5, bottom right
  EXPECT_EQ(window_.state(), windows::kCaptureResizing);
  EXPECT_EQ(window_.activeHandle(), 5);
  Post(WM_MOUSEMOVE, MK_LBUTTON, 340, 300);
  Post(WM_LBUTTONUP, 0, 340, 300);
  EXPECT_TRUE(Same(window_.selection(), RECT{120, 110, 340, 300}));

  // A move past the screen's edge is cut off there.
  const RECT bounds = window_.screen();
  const int right = bounds.right - bounds.left;
  // The pointer moves by right - 200, so the left edge goes from 120 to right - 80 and the right
  // edge from 340 to right + 140. On a screen 1280 wide that is 1200 to 1420, cut to 1200 to 1280:
  // the selection loses width instead of being pushed back.
  Drag(200, 200, 200 + right - 200, 200);
  EXPECT_TRUE(Same(window_.selection(), RECT{right - 80, 110, right, 300}));
  EXPECT_FALSE(Closed());
}

TEST_F(ScreenCaptureWindowTest, AClickSelectsTheWindowUnderThePointer) {
  // Never activated, so that its going costs no wait for the foreground.
  HWND other =
      ::CreateWindowExW(WS_EX_NOACTIVATE, L"Static", L"other", WS_POPUP | WS_BORDER | WS_VISIBLE,
                        400, 300, 250, 120, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  Open();
  // GetWindowRect answers in screen coordinates. The shift by the origin of the virtual screen
  // turns them into the capture window's own, in which hover and selection are kept.
  RECT expected = wingui::GetWindowRect(other);
  ::OffsetRect(&expected, -window_.screen().left, -window_.screen().top);
  const int x = expected.left + 30;
  const int y = expected.top + 30;
  Post(WM_MOUSEMOVE, 0, x, y);
  EXPECT_TRUE(Same(window_.hover(), expected));
  // Press and release at the same point with no move between them count as a click, which takes
  // over the hovered rectangle instead of drawing an empty one.
  Post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
  Post(WM_LBUTTONUP, 0, x, y);
  EXPECT_TRUE(Same(window_.selection(), expected));
  EXPECT_TRUE(::IsRectEmpty(&window_.hover()));
  // Inside the selection nothing else is offered.
  Post(WM_MOUSEMOVE, 0, x, y);
  EXPECT_TRUE(::IsRectEmpty(&window_.hover()));
  ::DestroyWindow(other);
}

TEST_F(ScreenCaptureWindowTest, CtrlDragCopiesThePictureAndCloses) {
  Open();
  // Replaces whatever an earlier test left on the clipboard. Without it an old bitmap could stand
  // in for a copy that did not happen; with it, a missing copy reads as size -1.
  ASSERT_TRUE(SetClipboardText(L"before"));
  Drag(10, 20, 74, 52, MK_CONTROL);
  EXPECT_TRUE(Closed());
  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The handle belongs to the clipboard, so it is measured before CloseClipboard and not deleted.
  const SIZE size = BitmapSize(static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)));
  ::CloseClipboard();
  // 74 - 10 = 64 wide and 52 - 20 = 32 high.
  EXPECT_EQ(size.cx, 64);
  EXPECT_EQ(size.cy, 32);
  EXPECT_EQ(GetOptions().ocr_language, 46);
}

TEST_F(ScreenCaptureWindowTest, CtrlCWithoutSelectionCopiesTheWholeScreen) {
  Open();
  {
    HeldKeys ctrl{VK_CONTROL};
    Key('C');
  }
  EXPECT_TRUE(Closed());
  ASSERT_TRUE(::OpenClipboard(nullptr));
  const SIZE size = BitmapSize(static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)));
  ::CloseClipboard();
  const RECT screen = ui::GetVirtualScreenRect();
  EXPECT_EQ(size.cx, screen.right - screen.left);
  EXPECT_EQ(size.cy, screen.bottom - screen.top);
}

TEST_F(ScreenCaptureWindowTest, KeysStepClearSelectAllAndClose) {
  Open();
  Drag(10, 10, 11, 40);  // one pixel wide
  {
    // Shift with an arrow resizes. The selection is already one pixel wide, so the left step is
    // refused and no empty or inverted rectangle results.
    HeldKeys shift{VK_SHIFT};
    Key(VK_LEFT);
  }
  EXPECT_TRUE(Same(window_.selection(), RECT{10, 10, 11, 40}));
  // Without Shift the arrows move the whole selection by one pixel: right gives 11 to 12 across,
  // down gives 11 to 41.
  Key(VK_RIGHT);
  Key(VK_DOWN);
  EXPECT_TRUE(Same(window_.selection(), RECT{11, 11, 12, 41}));
  // Delete drops the selection and hides the bar but leaves the window open, as the Ctrl+A that
  // follows needs it.
  Key(VK_DELETE);
  EXPECT_TRUE(::IsRectEmpty(&window_.selection()));
  EXPECT_FALSE(::IsWindowVisible(window_.bar().hwnd()));
  {
    HeldKeys ctrl{VK_CONTROL};
    Key('A');
  }
  const RECT screen = window_.screen();
  EXPECT_TRUE(Same(window_.selection(),
                   RECT{0, 0, screen.right - screen.left, screen.bottom - screen.top}));
  // The bar has no room below or above the whole screen: it goes inside.
  EXPECT_TRUE(::IsWindowVisible(window_.bar().hwnd()));

  window_.SetOcrLanguage(23);
  EXPECT_EQ(window_.bar().FindButton(windows::kCaptureButtonLanguage)->text, GetLanguageName(23));
  Key(VK_ESCAPE);
  EXPECT_TRUE(Closed());
  // The language picked inside the window is in the options after Escape too, so cancelling the
  // capture does not undo that choice.
  EXPECT_EQ(GetOptions().ocr_language, 23);
}

TEST_F(ScreenCaptureWindowTest, TranslateAndCopyTextHandTheAreaToTheWorkerOnlyWhenIdle) {
  Open();
  Drag(50, 60, 90, 80);
  // While the application is busy, Return does nothing: the window stays open with its selection,
  // so the same key works once idle is true again.
  app_.idle = false;
  Key(VK_RETURN);
  EXPECT_FALSE(Closed());
  EXPECT_TRUE(app_.tasks.empty());

  app_.idle = true;
  Key(VK_RETURN);
  EXPECT_TRUE(Closed());
  PumpPending();
  ASSERT_EQ(app_.tasks.size(), 1u);
  // The cast tells which kind of task was sent: Return leads to TaskOcr, Ctrl+Shift+C to the task
  // that copies the text.
  auto* ocr = dynamic_cast<windows::tasks::TaskOcr*>(app_.tasks[0].get());
  ASSERT_NE(ocr, nullptr);
  EXPECT_EQ(ocr->target(), app_.hwnd());
  EXPECT_EQ(ocr->language(), 46);
  // 90 - 50 = 40 and 80 - 60 = 20: the task holds the selected area, not the whole photograph.
  EXPECT_EQ(BitmapSize(ocr->bitmap()).cx, 40);
  EXPECT_EQ(BitmapSize(ocr->bitmap()).cy, 20);

  Open();
  Drag(50, 60, 90, 80);
  {
    HeldKeys keys{VK_CONTROL, VK_SHIFT};
    Key('C');
  }
  EXPECT_TRUE(Closed());
  PumpPending();
  ASSERT_EQ(app_.tasks.size(), 2u);
  EXPECT_NE(dynamic_cast<windows::tasks::TaskOcrCopyImageTextToClipboard*>(app_.tasks[1].get()),
            nullptr);
}

TEST_F(ScreenCaptureWindowTest, SaveWritesTheChosenFormatAndRemembersThePath) {
  testing_support::TempFolder folder;
  GetOptions().save_image_path = L"C:\\pictures\\old.png";
  Open();
  Drag(0, 0, 30, 20);

  // Cancelling leaves everything as it was.
  {
    HeldKeys ctrl{VK_CONTROL};
    Key('S');
  }
  EXPECT_EQ(dialogCalls, 1);
  // The remembered path is offered without its extension, so that the filter chosen in the dialog
  // can decide the new one.
  EXPECT_EQ(dialogProposed, L"C:\\pictures\\old");
  EXPECT_FALSE(Closed());

  // The window is still open after the cancel, so the second Ctrl+S saves the same selection.
  // Filter 2 adds ".jpeg" to the bare name "shot".
  dialogAnswer = folder.Child(L"shot");
  dialogFilter = 2;
  {
    HeldKeys ctrl{VK_CONTROL};
    Key('S');
  }
  EXPECT_TRUE(Closed());
  const std::wstring saved = folder.Child(L"shot.jpeg");
  EXPECT_EQ(GetOptions().save_image_path, saved);
  EXPECT_NE(::GetFileAttributesW(saved.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(edited.empty());

  Open();
  Drag(0, 0, 30, 20);
  // The extension already fits filter 3 apart from its case, so the name is kept as typed and no
  // second ".bmp" is added.
  dialogAnswer = folder.Child(L"edit.BMP");
  dialogFilter = 3;
  {
    HeldKeys keys{VK_CONTROL, VK_SHIFT};
    Key('S');
  }
  EXPECT_TRUE(Closed());
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], folder.Child(L"edit.BMP"));
  EXPECT_NE(::GetFileAttributesW(edited[0].c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(SaveImagePathTest, TheFilterGivesFormatAndMissingExtension) {
  // Just the filter's own extension counts as present, whatever its case: "a.jpg" with filter 2
  // becomes "a.jpg.jpeg". An index outside the three filters, here 9, falls back to PNG.
  const struct {
    const wchar_t* chosen;
    DWORD filter;
    const wchar_t* path;
    int format;
  } cases[] = {
      {L"a", 1, L"a.png", kImagePng},           {L"a.PNG", 1, L"a.PNG", kImagePng},
      {L"a.jpg", 2, L"a.jpg.jpeg", kImageJpeg}, {L"a.jpeg", 2, L"a.jpeg", kImageJpeg},
      {L"a.png", 3, L"a.png.bmp", kImageBmp},   {L"a", 9, L"a.png", kImagePng},
  };
  for (const auto& c : cases) {
    // Starts at a value outside the expected formats, so a call that left it unset would fail the
    // check below.
    int format = -1;
    EXPECT_EQ(windows::SaveImagePathFor(c.chosen, c.filter, format), c.path) << c.chosen;
    EXPECT_EQ(format, c.format) << c.chosen;
  }
}

TEST(ScreenCaptureMenuTest, LanguagesLeaveOutTheDisabledOnesAndFallBackToEnglish) {
  const std::vector<LanguageId> offered{17, 46, 23};
  windows::SetOcrLanguagesForTesting(&offered);
  GetOptions().disabled_languages = {46};
  // The remaining languages keep the order in which they were offered: 46 drops out from between
  // 17 and 23.
  EXPECT_EQ(windows::OcrMenuLanguages(), (std::vector<LanguageId>{17, 23}));

  ScreenCaptureMenu menu;
  // 23 is the language to tick and false says that nothing is selected. The language ids serve as
  // command ids in the submenu, so the lookups below find an item by its language.
  ASSERT_TRUE(menu.Build(23, false));
  HMENU languages = menu.languageMenu();
  ASSERT_NE(languages, nullptr);
  EXPECT_EQ(::GetMenuItemCount(languages), 2);
  EXPECT_EQ(::GetMenuState(languages, 23, MF_BYCOMMAND) & MF_CHECKED,
            static_cast<UINT>(MF_CHECKED));
  EXPECT_EQ(::GetMenuState(languages, 17, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // Without a selection only "Select all" and "Close" stay enabled.
  for (UINT id : {120u, 130u, 140u, 150u, 160u, 180u})
    EXPECT_TRUE(::GetMenuState(menu.menu(), id, MF_BYCOMMAND) & MF_GRAYED) << id;
  for (UINT id : {170u, 190u})
    EXPECT_FALSE(::GetMenuState(menu.menu(), id, MF_BYCOMMAND) & MF_GRAYED) << id;
  wchar_t text[64] = {};
  ::GetMenuStringW(menu.menu(), 140, text, 64, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"Copy text\tCtrl+Shift+C");

  // With every offered language disabled the list is not left empty: English, 17, comes back
  // although it is disabled too.
  GetOptions().disabled_languages = {17, 46, 23};
  EXPECT_EQ(windows::OcrMenuLanguages(), (std::vector<LanguageId>{17}));
  // Building again replaces the earlier entries, so one item is left rather than three. The
  // requested 46 is not in the list and is not added.
  ASSERT_TRUE(menu.BuildLanguages(46));
  EXPECT_EQ(::GetMenuItemCount(menu.languageMenu()), 1);
  EXPECT_EQ(::GetMenuItemID(menu.languageMenu(), 0), 17u);
  // This test runs without the window fixture, so it has to undo its changes to the shared options
  // and language list itself.
  GetOptions().disabled_languages.clear();
  windows::SetOcrLanguagesForTesting(nullptr);
}

// A picture of a selection with its bar for the contact sheet, with the
// German pack's texts.
TEST_F(ScreenCaptureWindowTest, ContactSheetInGerman) {
  // Skips before the German pack is loaded, so a run without a picture folder leaves the shared
  // language pack untouched.
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  Open();
  Drag(100, 100, 420, 260);
  HWND bar = window_.bar().hwnd();
  ASSERT_TRUE(::IsWindowVisible(bar));
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(bar, L"capture-bar-de"));
  // The pack is shared by the whole process. Left loaded, it would give German texts to later
  // tests that compare English ones.
  GetLanguagePack().Clear();
}

}  // namespace
