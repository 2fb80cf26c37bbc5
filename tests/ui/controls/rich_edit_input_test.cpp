// What the rich edit does with keys, mouse clicks, drops, pastes and links,
// and what its parent hears of them.
#include <richedit.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/system/shell.h"
#include "foundation/window_messages.h"
#include "tests/support/rich_edit_host.h"

namespace {

using testing_support::RichEditHost;

// Ctrl held or not, as this thread's key state says.
void SetControlDown(bool down) {
  // The whole table is read first, so writing it back changes only the two Ctrl entries and leaves
  // the other keys as they were.
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  // The high bit, 0x80, marks a key as held. GetKeyState answers from this same table, so a
  // message sent straight to the control finds Ctrl down without any real key press.
  keys[VK_CONTROL] = down ? 0x80 : 0;
  keys[VK_LCONTROL] = down ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

// Each test gets a fresh host, but the key state belongs to the thread and outlives the fixture.
// That is why Ctrl is lifted both before and after a test.
class RichEditInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here makes gtest skip the test body, so the tests may use the edit
    // without checking the host again.
    ASSERT_TRUE(host_.ok());
    SetControlDown(false);
  }
  void TearDown() override { SetControlDown(false); }

  HWND editWindow() const { return host_.editWindow(); }
  controls::RichEditCtrl& edit() { return host_.edit(); }
  // These are running totals, not counts since the last call. A test that expects no further
  // notice compares with the same number again, as with 1 before and after the "d" in the Escape
  // test.
  int Notices(UINT msg) const { return host_.window().Count(msg); }
  std::wstring Text() {
    std::wstring text;
    edit().GetText(text);
    return text;
  }
  // SendMessage calls the window procedure directly and bypasses TranslateMessage, so a key down
  // does not produce its character. Tests that need one send WM_CHAR themselves. The 1 in lParam
  // is the repeat count.
  void Key(UINT msg, WPARAM key) { ::SendMessageW(editWindow(), msg, key, 1); }
  // One key pressed and released with its character, as typing gives it.
  void Type(WPARAM key, wchar_t ch) {
    Key(WM_KEYDOWN, key);
    if (ch) Key(WM_CHAR, ch);
    Key(WM_KEYUP, key);
  }
  // Equal ends give an empty selection, which is a caret.
  void PlaceCaret(int position) { ::SendMessageW(editWindow(), EM_SETSEL, position, position); }

  RichEditHost host_;
};

TEST_F(RichEditInputTest, EscapeNeverReachesTheTextAndTellsTheParentOnce) {
  edit().SetText(L"abc", kLanguageEnglish);
  PlaceCaret(3);
  // Both the key down and the character 27 are sent, so the single notice expected below also
  // shows that the pair is not reported twice.
  Type(VK_ESCAPE, 27);
  EXPECT_EQ(Text(), L"abc");
  ASSERT_EQ(Notices(WM_EDIT_ESCAPE), 1);
  // Index 0 requires the escape notice to be the first message the host recorded. Unlike the
  // typing notice, it carries no window handle.
  EXPECT_EQ(host_.window().messages[0].wparam, 0u);
  EXPECT_EQ(host_.window().messages[0].lparam, 0);
  Type('D', L'd');
  EXPECT_EQ(Text(), L"abcd");
  EXPECT_EQ(Notices(WM_EDIT_ESCAPE), 1);
}

TEST_F(RichEditInputTest, TypingNoticesWaitForTheirFlag) {
  // SetNotifyTyping is not called here. Both keys hit cases that count once the flag is on: an
  // empty box, then a caret at 0.
  Type('A', L'a');
  PlaceCaret(0);
  Type('B', L'b');
  EXPECT_EQ(Text(), L"ba");
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 0);
}

TEST_F(RichEditInputTest, TypingAtTheStartTellsTheParentUnlessTextWasJustDeleted) {
  edit().SetNotifyTyping(true);
  Type('A', L'a');  // into the empty box
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 1);
  // The typing notice names the edit it came from, and it must be the latest message recorded.
  EXPECT_EQ(host_.window().messages.back().wparam, reinterpret_cast<WPARAM>(editWindow()));

  Type('B', L'b');  // after the first character
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 1);

  PlaceCaret(0);
  Type('C', L'c');  // at the start with nothing selected
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 2);
  // "ab" with "c" typed at 0 gives "cab", so the notice does not swallow the character.
  EXPECT_EQ(Text(), L"cab");

  // This tab is typed at caret 1, after the "c", and the next one at 0. Only the second stands
  // where another character would have raised the count.
  Type(VK_TAB, L'\t');
  PlaceCaret(0);
  Type(VK_TAB, L'\t');  // a tab never counts
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 2);

  ::SendMessageW(editWindow(), EM_SETSEL, 0, 1);
  Type('D', L'd');  // a selection starting at 0 is no caret at the start
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 2);

  for (WPARAM deleting : {static_cast<WPARAM>(VK_BACK), static_cast<WPARAM>(VK_DELETE)}) {
    PlaceCaret(0);
    Key(WM_KEYDOWN, deleting);
    Key(WM_KEYUP, deleting);
    // The caret is put back at 0 so that this matches the case of "C" above in all but the delete
    // key before it.
    PlaceCaret(0);
    // The character comes without its own key down, so Backspace or Delete is still the last key
    // down the control has seen.
    Key(WM_CHAR, L'e');
    EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 2) << "after key " << deleting;
    Key(WM_KEYUP, 'E');
  }
}

TEST_F(RichEditInputTest, EmptyingTheBoxAndTypingAgainTellsTheParentEvenAfterBackspace) {
  edit().SetNotifyTyping(true);
  Type('A', L'a');
  ASSERT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 1);
  Type(VK_BACK, L'\b');
  ASSERT_TRUE(edit().IsEmpty());
  // The total is taken after the Backspace, so a notice from the deletion itself could not be
  // mistaken for the one that "b" must bring.
  int before = Notices(WM_EDIT_TEXT_CHANGED);
  Type('B', L'b');
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), before + 1);
}

TEST_F(RichEditInputTest, CtrlCharactersAndPasteAtTheStart) {
  edit().SetNotifyTyping(true);
  edit().SetText(L"text", kLanguageEnglish);
  PlaceCaret(0);
  SetControlDown(true);
  // A letter at caret 0 would be reported, but a control character typed with Ctrl held must not
  // be.
  Key(WM_CHAR, 1);  // Ctrl+A's character
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 0);
  // The caret is set again so that the paste starts at 0 whatever the character before did to the
  // selection.
  PlaceCaret(0);
  Key(WM_KEYDOWN, 'V');
  // The notice is due on the key down, before the release. At caret 2 the same keys leave the
  // total at 1. The pasted text is not checked, so the clipboard's content does not matter.
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 1);
  Key(WM_KEYUP, 'V');
  PlaceCaret(2);
  Key(WM_KEYDOWN, 'V');
  Key(WM_KEYUP, 'V');
  EXPECT_EQ(Notices(WM_EDIT_TEXT_CHANGED), 1);
}

TEST_F(RichEditInputTest, PaintingTellsTheParentFirst) {
  // Messages from creating the host are dropped so that the count speaks for this repaint alone.
  // UpdateWindow sends WM_PAINT before it returns, so no message loop is needed.
  host_.window().messages.clear();
  ::InvalidateRect(editWindow(), nullptr, TRUE);
  ::UpdateWindow(editWindow());
  ASSERT_GE(Notices(WM_EDIT_PAINTED), 1);
  for (const auto& message : host_.window().messages) {
    if (message.msg == WM_EDIT_PAINTED) {
      EXPECT_EQ(message.wparam, reinterpret_cast<WPARAM>(editWindow()));
    }
  }
}

// The drop callback's answers, as the control would ask them during a drag.
TEST_F(RichEditInputTest, OnlyARealDropClearsTheBoxAndOnlyWithClearOnDrop) {
  // The test drives a callback of its own, and SetWindow ties it to the box it may clear.
  controls::RichEditOleCallback callback;
  callback.SetWindow(editWindow());
  edit().SetText(L"old text", kLanguageEnglish);
  DWORD effect = DROPEFFECT_COPY;

  callback.GetDragDropEffect(FALSE, 0, &effect);  // clear-on-drop is off
  EXPECT_EQ(Text(), L"old text");

  edit().SetClearOnDrop(true);
  EXPECT_EQ(callback.GetDragDropEffect(FALSE, MK_LBUTTON, &effect), S_OK);  // still dragging
  // FALSE with a mouse button in the key state means the drag is still going on. MK_CONTROL is no
  // button, so it neither ends the drag here nor keeps the call below from being a drop.
  EXPECT_EQ(callback.GetDragDropEffect(FALSE, MK_RBUTTON | MK_CONTROL, &effect), S_OK);
  EXPECT_EQ(callback.GetDragDropEffect(TRUE, 0, &effect), S_OK);  // dragging out of the box
  EXPECT_EQ(Text(), L"old text");

  EXPECT_EQ(callback.GetDragDropEffect(FALSE, MK_CONTROL, &effect), S_OK);  // the drop
  EXPECT_TRUE(edit().IsEmpty());
  // Clearing the box leaves the offered effect alone, so the drop still goes through as a copy.
  EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_COPY));
}

TEST(RichEditOleCallbackTest, TakesEveryOfferAsUnicodeTextAndAnswersAsAFixedObject) {
  controls::RichEditOleCallback callback;
  // A file list is about as far from text as an offer gets, yet the callback must accept it and
  // rewrite the format. The second call varies the format, the operation and the "really" flag,
  // with the same answer.
  CLIPFORMAT format = CF_HDROP;
  EXPECT_EQ(callback.QueryAcceptData(nullptr, &format, 0, TRUE, nullptr), S_OK);
  EXPECT_EQ(format, CF_UNICODETEXT);
  format = static_cast<CLIPFORMAT>(::RegisterClipboardFormatW(L"Rich Text Format"));
  EXPECT_EQ(callback.QueryAcceptData(nullptr, &format, RECO_PASTE, FALSE, nullptr), S_OK);
  EXPECT_EQ(format, CF_UNICODETEXT);

  void* out = &callback;
  EXPECT_EQ(callback.QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  EXPECT_EQ(callback.QueryInterface(IID_IRichEditOleCallback, &out), S_OK);
  EXPECT_EQ(out, static_cast<IRichEditOleCallback*>(&callback));
  // The pointer still holds the callback from the query before, so the null below proves that a
  // refused query clears it, as COM requires.
  EXPECT_EQ(callback.QueryInterface(IID_IDataObject, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(callback.AddRef(), 1u);
  // Release answers 1, not 0: references do not govern this object's lifetime. Here it lives on
  // the stack, where a Release that deleted it would be fatal.
  EXPECT_EQ(callback.Release(), 1u);

  // Both pointers start out non-null, so finding null afterwards shows that the callback wrote
  // them.
  LPOLEINPLACEFRAME frame = reinterpret_cast<LPOLEINPLACEFRAME>(&callback);
  LPOLEINPLACEUIWINDOW document = reinterpret_cast<LPOLEINPLACEUIWINDOW>(&callback);
  EXPECT_EQ(callback.GetInPlaceContext(&frame, &document, nullptr), S_OK);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(document, nullptr);
  EXPECT_EQ(callback.GetContextMenu(0, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(callback.GetClipboardData(nullptr, 0, nullptr), E_NOTIMPL);
}

bool RunsUnderWine() {
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this function and that of Windows does not.
  return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

// Puts plain and rich text of different words on the clipboard.
bool PutRichAndPlainText() {
  // Opening fails while another window holds the clipboard; its content is then left as it was.
  if (!::OpenClipboard(nullptr)) return false;
  ::EmptyClipboard();
  const std::wstring plain = L"plain words";
  // The clipboard takes movable global memory and owns it once SetClipboardData succeeds, so it is
  // not freed here. The extra character is the terminating null: 11 characters need 24 bytes.
  HGLOBAL text = ::GlobalAlloc(GMEM_MOVEABLE, (plain.size() + 1) * sizeof(wchar_t));
  memcpy(::GlobalLock(text), plain.c_str(), (plain.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(text);
  ::SetClipboardData(CF_UNICODETEXT, text);
  // The words and the bold type both differ from the plain text, so the test can tell pasted rich
  // text by either. RTF is made of bytes, hence the narrow string.
  const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\b\\fs40 rich words\\par}";
  HGLOBAL rich = ::GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
  memcpy(::GlobalLock(rich), rtf.c_str(), rtf.size() + 1);
  ::GlobalUnlock(rich);
  ::SetClipboardData(::RegisterClipboardFormatW(L"Rich Text Format"), rich);
  ::CloseClipboard();
  return true;
}

TEST_F(RichEditInputTest, APasteOfRichTextInsertsItsPlainTextOnly) {
  if (RunsUnderWine()) GTEST_SKIP() << "Wine's rich edit pastes without asking the callback";
  ASSERT_TRUE(PutRichAndPlainText());
  ::SendMessageW(editWindow(), WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), L"plain words");
  // "plain words" is 11 characters long, so the range covers the whole paste.
  EXPECT_EQ(host_.Bold(0, 11), 0);
  ::OpenClipboard(nullptr);
  ::EmptyClipboard();
  ::CloseClipboard();
}

TEST_F(RichEditInputTest, CopyAllPutsTheWholeTextOnTheClipboard) {
  edit().SetText(L"every word here", kLanguageEnglish);
  // Only "every" is selected, so copying just the selection would fail the comparison below.
  edit().SetSelection(0, 5);
  edit().CopyAll();
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
  // The text is copied while the memory is locked, because EmptyClipboard below frees the handle.
  // Missing data gives an empty string and so a failed comparison.
  std::wstring copied = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : L"";
  if (data) ::GlobalUnlock(data);
  ::EmptyClipboard();
  ::CloseClipboard();
  EXPECT_EQ(copied, L"every word here");
}

// The pointer over a character of the box, in screen coordinates.
POINT ScreenPointOfCharacter(HWND edit, int position) {
  // A rich edit writes the position into the structure given in wParam and takes the character
  // index in lParam, whereas a plain edit control returns the position.
  POINTL at = {};
  ::SendMessageW(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), position);
  // The offset moves the point from the character's top left corner to its inside.
  POINT point = {at.x + 2, at.y + 4};
  ::ClientToScreen(edit, &point);
  return point;
}

TEST_F(RichEditInputTest, RightClickMovesTheCaretUnlessItFallsOnTheSelection) {
  edit().SetText(L"one two three four", kLanguageEnglish);
  // The release opens the menu; stand in for its modal loop.
  edit().SetMenuTracker([](HMENU, POINT) { return 0u; });
  POINT three = ScreenPointOfCharacter(editWindow(), 8);
  // The button messages below carry 0 as their position, so the real pointer has to be on the
  // word. Position 8 is the "t" of "three", after "one " and "two ".
  ASSERT_TRUE(::SetCursorPos(three.x, three.y));

  // Outside the selection the control shows the text cursor.
  edit().SetSelection(0, 3);
  ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
  ::SendMessageW(editWindow(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
  ::SendMessageW(editWindow(), WM_RBUTTONUP, 0, 0);
  POINT client = three;
  ::ScreenToClient(editWindow(), &client);
  POINTL at = {client.x, client.y};
  int under = static_cast<int>(
      ::SendMessageW(editWindow(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
  // The point may be assigned to the gap before or after the "t". Either will do, but the caret
  // must then be at exactly that place.
  ASSERT_TRUE(under == 8 || under == 9) << under;
  int start = -1, end = -1;
  edit().GetSelection(start, end);
  EXPECT_EQ(start, under);
  EXPECT_EQ(end, under);

  // Over the selection it shows the arrow, and the selection stays for the menu.
  edit().SetSelection(4, 13);
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  ::SendMessageW(editWindow(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
  ::SendMessageW(editWindow(), WM_RBUTTONUP, 0, 0);
  edit().GetSelection(start, end);
  // 4 to 13 is "two three", which contains the character under the pointer.
  EXPECT_EQ(start, 4);
  EXPECT_EQ(end, 13);
}

// Opens nothing and records each request with the route it took, so a test can tell a system
// launch from one through a named program.
class RecordingLauncher : public UrlLauncher {
 public:
  bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters) override {
    opened.push_back(L"program " + program + L" " + parameters);
    return true;
  }
  bool OpenWithSystem(const std::wstring& url) override {
    opened.push_back(L"system " + url);
    return true;
  }
  std::vector<std::wstring> opened;
};

// A link notice as the control sends it to its parent.
LRESULT SendLinkNotice(HWND edit, UINT mouseMessage, LONG start, LONG end) {
  ENLINK link = {};
  link.nmhdr.hwndFrom = edit;
  link.nmhdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(edit));
  link.nmhdr.code = EN_LINK;
  link.msg = mouseMessage;
  link.chrg = {start, end};
  // The notice goes to the parent rather than the edit, so the tests also cover its way from the
  // host window back to the control.
  return ::SendMessageW(::GetParent(edit), WM_NOTIFY, link.nmhdr.idFrom,
                        reinterpret_cast<LPARAM>(&link));
}

TEST_F(RichEditInputTest, AClickedLinkOpensItsTextInTheBrowser) {
  RecordingLauncher launcher;
  edit().SetUrlLauncher(&launcher);
  edit().SetText(L"see https://example.com/page for more", kLanguageEnglish);

  // The link starts after the 4 characters of "see " and is 24 long, so it ends at 28. Pressing
  // and moving must open nothing; the release does.
  SendLinkNotice(editWindow(), WM_LBUTTONDOWN, 4, 28);
  SendLinkNotice(editWindow(), WM_MOUSEMOVE, 4, 28);
  EXPECT_TRUE(launcher.opened.empty());
  EXPECT_EQ(SendLinkNotice(editWindow(), WM_LBUTTONUP, 4, 28), 0);
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], L"system https://example.com/page");

  SendLinkNotice(editWindow(), WM_LBUTTONUP, 4, 4);  // an empty range opens nothing
  EXPECT_EQ(launcher.opened.size(), 1u);
  // The launcher is a local and the edit outlives it, so the pointer is withdrawn first.
  edit().SetUrlLauncher(nullptr);
}

TEST_F(RichEditInputTest, APointerOverALinkGivesTheBoxTheFocus) {
  HWND other = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                 host_.window().hwnd(), nullptr, nullptr, nullptr);
  ::SetForegroundWindow(host_.window().hwnd());
  ::SetFocus(other);
  // Focus must really be elsewhere first, or the check below would prove nothing.
  ASSERT_EQ(::GetFocus(), other);
  edit().SetText(L"http://example.org", kLanguageEnglish);
  SendLinkNotice(editWindow(), WM_SETCURSOR, 0, 18);
  EXPECT_EQ(::GetFocus(), editWindow());
  ::DestroyWindow(other);
}

}  // namespace
