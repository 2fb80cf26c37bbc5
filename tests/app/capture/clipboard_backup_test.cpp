/*
 * Checks the clipboard backup against the real system clipboard: contents are put there, backed
 * up, replaced and restored, then read back. The cases cover what is copied and what is left out,
 * an empty clipboard, one held by another thread, and user input that arrives while a format is
 * being rendered. The clipboard is shared with other programs, so each test sets its own contents
 * first and the fixture empties it afterwards.
 */
#include "app/capture/clipboard_backup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/capture/clipboard_window.h"
#include "tests/app/capture/capture_fixture.h"

using namespace capture_test;

namespace {

class ClipboardBackupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(GetClipboardWindow().hwnd()); }
  void TearDown() override { EmptyTheClipboard(); }

  static bool Holds(const ClipboardBackup& backup, UINT format) {
    return std::any_of(backup.entries().begin(), backup.entries().end(),
                       [format](const ClipboardBackup::Entry& e) { return e.format == format; });
  }
};

TEST_F(ClipboardBackupTest, RestoresEveryFormatByteForByte) {
  // The length is given because the data starts with a null byte: 4 escaped bytes and the 8 of "
  // payload" make 12.
  const std::string binary("\x00\x01\xFF\x7F payload", 12);
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"previous")}, {TestFormat(), binary}}));
  ClipboardBackup backup;
  ASSERT_TRUE(backup.Backup());
  EXPECT_TRUE(Holds(backup, CF_UNICODETEXT));
  EXPECT_TRUE(Holds(backup, TestFormat()));

  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"captured")}}));
  ASSERT_TRUE(backup.Restore());
  EXPECT_TRUE(backup.entries().empty());
  EXPECT_EQ(L"previous", ReadClipboardText());
  std::string bytes;
  ASSERT_TRUE(ReadClipboardBytes(TestFormat(), bytes));
  // The block read back may be larger than 12 bytes, so only the first 12 are compared.
  EXPECT_EQ(binary, bytes.substr(0, binary.size()));
}

TEST_F(ClipboardBackupTest, AnEmptyClipboardEndsEmpty) {
  ASSERT_TRUE(EmptyTheClipboard());
  ClipboardBackup backup;
  ASSERT_TRUE(backup.Backup());
  EXPECT_TRUE(backup.entries().empty());
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"captured")}}));
  ASSERT_TRUE(backup.Restore());
  // The captured text must be gone too: restoring an empty backup still empties the clipboard.
  EXPECT_EQ(0, ::CountClipboardFormats());
}

TEST_F(ClipboardBackupTest, CopiesOnlyPlainMemoryOfABoundedSize) {
  platform::WindowDc screen(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen.get(), 4, 4);
  const UINT large = ::RegisterClipboardFormatW(L"VerbalynxCaptureTestLarge");
  const UINT largest = ::RegisterClipboardFormatW(L"VerbalynxCaptureTestLargest");
  // The two large sizes lie on both sides of the limit: 0x400000 bytes are left out, one byte less
  // is kept.
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"text")},
                              {CF_PRIVATEFIRST, "private"},
                              {large, std::string(0x400000, 'x')},
                              {largest, std::string(0x3FFFFF, 'y')}}));
  // Opened without emptying, so the bitmap joins the four formats above; it is a GDI handle and
  // cannot go through the memory blocks of PutOnClipboard.
  ASSERT_TRUE(::OpenClipboard(GetClipboardWindow().hwnd()));
  ASSERT_TRUE(::SetClipboardData(CF_BITMAP, bitmap));
  // Memory under a GDI-object format is still taken for a GDI handle.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_TRUE(::SetClipboardData(CF_GDIOBJFIRST, block));
  ::CloseClipboard();

  ClipboardBackup backup;
  ASSERT_TRUE(backup.Backup());
  EXPECT_TRUE(Holds(backup, CF_UNICODETEXT));
  EXPECT_TRUE(Holds(backup, largest));
  EXPECT_FALSE(Holds(backup, large));
  EXPECT_FALSE(Holds(backup, CF_BITMAP));
  EXPECT_FALSE(Holds(backup, CF_PRIVATEFIRST));
  EXPECT_FALSE(Holds(backup, CF_GDIOBJFIRST));

  ASSERT_TRUE(backup.Restore());
  EXPECT_EQ(L"text", ReadClipboardText());
  EXPECT_FALSE(::IsClipboardFormatAvailable(large));
}

TEST_F(ClipboardBackupTest, FailsWhileAnotherThreadHoldsTheClipboard) {
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"previous")}}));
  ClipboardHolder holder;
  ASSERT_TRUE(holder.holding());
  ClipboardBackup backup;
  EXPECT_FALSE(backup.Backup());
  EXPECT_TRUE(backup.entries().empty());
}

// The owner of a format rendered on demand: while the backup asks for it,
// the user "moves the mouse".
class DelayedRenderOwner {
 public:
  DelayedRenderOwner() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VerbalynxCaptureTestRenderOwner";
    ::RegisterClassW(&wc);
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
  }
  ~DelayedRenderOwner() { ::DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }

 private:
  // The system sends WM_RENDERFORMAT while the backup has the clipboard open, so the data is set
  // without opening it here.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_RENDERFORMAT) {
      INPUT move = {};
      move.type = INPUT_MOUSE;
      move.mi.dx = 1;
      move.mi.dwFlags = MOUSEEVENTF_MOVE;
      ::SendInput(1, &move, sizeof(move));
      HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, 4);
      ::SetClipboardData(static_cast<UINT>(wparam), block);
      return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  HWND hwnd_;
};

TEST_F(ClipboardBackupTest, UserInputDuringTheBackupDropsIt) {
  DelayedRenderOwner owner;
  // Emptying the clipboard under this window makes it the owner; the null data then promises the
  // format, which is rendered when somebody asks for it.
  ASSERT_TRUE(::OpenClipboard(owner.hwnd()));
  ::EmptyClipboard();
  ::SetClipboardData(TestFormat(), nullptr);
  ::CloseClipboard();
  // The input made while rendering must fall on a later tick than the last
  // input before the backup.
  ::Sleep(50);

  ClipboardBackup backup;
  bool backedUp = true;
  // The backup runs on a second thread because the render request has to be handled by the owner
  // window on this one.
  ASSERT_TRUE(RunWhilePumping([&] { backedUp = backup.Backup(); }));
  EXPECT_FALSE(backedUp);
  EXPECT_TRUE(backup.entries().empty());
  // The clipboard must be closed on this path as well.
  EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());
  // Done while the owner still lives, since TearDown runs after its destructor.
  EmptyTheClipboard();
}

}  // namespace
