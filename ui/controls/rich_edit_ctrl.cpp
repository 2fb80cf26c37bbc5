/*
 * Drives a subclassed rich edit: setup, text access, formatting and the handling of its messages.
 * InitControl fetches the control's text object model into document_, and the range-based calls go
 * through GetRange, which gives an empty pointer without that document; the others send messages
 * directly. ProcessMessage hands keys and mouse buttons to the handlers below it, which keep the
 * suggestion list, the spelling check and the parent in step with the user's typing. The flags
 * typed_ and lastReleasedKey_ carry what one key message learned to the next.
 */
#include <windowsx.h>

#include "ui/controls/rich_edit_ctrl.h"

#include <algorithm>
#include <set>

#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "foundation/window_messages.h"
#include "platform/com/bstr.h"
#include "ui/controls/rich_edit_update_lock.h"
#include "ui/controls/tom_ids.h"
#include "ui/draw/dpi.h"

namespace controls {

namespace {

constexpr int kMarginPixels = 3;
constexpr wchar_t kDefaultFace[] = L"MS Shell Dlg 2";

bool IsControlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// Requests from the context menu carry the control's address in a posted
// message; the receiver checks it against this set before using it, since
// the control may be gone by then. Only the UI thread creates and destroys
// the controls.
std::set<const RichEditCtrl*>& LiveRichEdits() {
  static std::set<const RichEditCtrl*> live;
  return live;
}

}  // namespace

bool RichEditCtrl::IsLive(const RichEditCtrl* edit) {
  // The address is looked up before it is used: IsWindow may run only once the set has shown that
  // the object still exists.
  return edit && LiveRichEdits().count(edit) != 0 && edit->IsWindow();
}

RichEditCtrl::RichEditCtrl() {
  defaultFormat_ = {};
  defaultFormat_.cbSize = sizeof(defaultFormat_);
  LiveRichEdits().insert(this);
}

RichEditCtrl::~RichEditCtrl() {
  // Leaves the set first, so from here on a request still in the queue finds the control gone.
  LiveRichEdits().erase(this);
  spell_.reset();
  suggestions_.Destroy();
  UnsubclassWindow();
}

bool RichEditCtrl::SubclassWindow(HWND window) {
  if (!Attach(window)) return false;
  InitControl();
  return true;
}

// Prepares a newly attached window. A new attachment must pass through here, since the document,
// the default format and the OLE callback belong to one window.
void RichEditCtrl::InitControl() {
  HWND window = hwnd();
  if (!window) return;
  document_.reset();
  IRichEditOle* ole = nullptr;
  ::SendMessageW(window, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  if (ole) {
    // The document holds its own reference, so the interface that EM_GETOLEINTERFACE handed over
    // is released at once. If the query fails, document_ stays empty and the range-based methods
    // do nothing.
    ole->QueryInterface(kIidTextDocument, document_.put_void());
    ole->Release();
  }
  ::SendMessageW(window, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
  // Adds to the present mask instead of replacing it. Without ENM_LINK the control would not send
  // the EN_LINK that OnLink relies on.
  LRESULT mask = ::SendMessageW(window, EM_GETEVENTMASK, 0, 0);
  ::SendMessageW(window, EM_SETEVENTMASK, 0, mask | ENM_CHANGE | ENM_LINK);
  ::SendMessageW(window, EM_AUTOURLDETECT, TRUE, 0);
  int margin = ui::ScaleForDpi(kMarginPixels);
  ::SendMessageW(window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(margin, margin));
  LRESULT languageOptions = ::SendMessageW(window, EM_GETLANGOPTIONS, 0, 0);
  ::SendMessageW(window, EM_SETLANGOPTIONS, 0, languageOptions | IMF_UIFONTS);
  defaultFormat_ = {};
  defaultFormat_.cbSize = sizeof(defaultFormat_);
  ::SendMessageW(window, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&defaultFormat_));
  // The format was read whole, but only face, size and character set may be written back;
  // otherwise SetTextFont would also reset colour and effects.
  defaultFormat_.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
  oleCallback_.SetWindow(window);
  ::SendMessageW(window, EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(&oleCallback_));
}

void RichEditCtrl::UnsubclassWindow() {
  document_.reset();
  // Makes a second call harmless, such as the destructor's after an explicit one.
  if (!attached()) return;
  // The callback lives inside this object: the control must not keep it
  // once the object lets go, or a later paste would call into freed memory.
  if (::IsWindow(hwnd())) ::SendMessageW(hwnd(), EM_SETOLECALLBACK, 0, 0);
  oleCallback_.SetWindow(nullptr);
  Detach();
}

void RichEditCtrl::OnFinalMessage(HWND window) {
  // The window is at its end, so nothing is sent to it; only the references to it are dropped.
  document_.reset();
  oleCallback_.SetWindow(nullptr);
}

// ---------------------------------------------------------------------------
// Text

int RichEditCtrl::EndOfText() const { return GetTextLength(GTL_DEFAULT); }

void RichEditCtrl::SetText(const std::wstring& text, LanguageId language) {
  ClearSpellingMarks();
  // An unknown id is kept as automatic detection, and the paragraph direction below follows the id
  // kept.
  language_ = IsLanguage(language) ? language : kLanguageAutoDetect;
  if (text.empty()) {
    Clear();
    return;
  }
  platform::ComPtr<ITextRange> range = GetRange(0, -1);
  if (!range) return;
  platform::Bstr value(text);
  range->SetText(value.get());
  platform::ComPtr<ITextFont> font;
  // Takes off bold that the replaced text may have left, for instance from AppendText.
  if (SUCCEEDED(range->GetFont(font.put())) && font) font->SetBold(tomFalse);
  SetParagraphDirection(IsRightToLeft(language_));
  // SetParagraphDirection leaves everything selected, and the next key typed would replace the
  // text; the caret goes to the start instead.
  SetSelection(0, 0);
}

void RichEditCtrl::AppendText(const std::wstring& text, bool bold) {
  if (text.empty() || !document_) return;
  // The control turns line breaks into its own, so the appended run is
  // measured after the insertion rather than from the text.
  int start = EndOfText();
  platform::ComPtr<ITextRange> range = GetRange(start, start);
  if (!range) return;
  // Some rich edits (Wine's) insert a range's text as if typed at the
  // selection, removing what lies between; with the selection parked at the
  // insertion point that cannot happen, and the user's selection comes back.
  CHARRANGE selection = {};
  ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // An empty selection at the old end of the text, the same place as the range.
  CHARRANGE insertion = {start, start};
  ::SendMessageW(hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&insertion));
  platform::Bstr value(text);
  range->SetText(value.get());
  // Runs from the old end to the new one, so earlier text keeps its weight.
  platform::ComPtr<ITextFont> font = GetRangeFont(start, EndOfText());
  if (font) font->SetBold(bold ? tomTrue : tomFalse);
  ::SendMessageW(hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

void RichEditCtrl::Clear() {
  ::SendMessageW(hwnd(), EM_SETSEL, 0, -1);
  ::SendMessageW(hwnd(), WM_CLEAR, 0, 0);
  // AppendText sets no direction, so without this it could go on in that of the old text.
  SetParagraphDirection(false);
}

int RichEditCtrl::GetText(std::wstring& out) const {
  return GetTextRange(0, GetTextLength(GTL_DEFAULT), out);
}

// Copies the characters from start up to but not including end. Both must be real positions: -1
// has no special meaning here, and an empty or reversed range gives an empty string and 0.
int RichEditCtrl::GetTextRange(int start, int end, std::wstring& out) const {
  out.clear();
  if (end - start < 1) return 0;
  // Positions 5 to 9 need four characters and one for the terminator that the control writes.
  std::wstring buffer(static_cast<size_t>(end - start) + 1, L'\0');
  TEXTRANGEW range = {};
  range.chrg.cpMin = start;
  range.chrg.cpMax = end;
  range.lpstrText = buffer.data();
  LRESULT copied = ::SendMessageW(hwnd(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  if (copied <= 0) return 0;
  out.assign(buffer.data(), std::min(static_cast<size_t>(copied), buffer.size() - 1));
  return static_cast<int>(out.size());
}

void RichEditCtrl::GetSelectedText(std::wstring& out) const {
  CHARRANGE selection = {};
  ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  GetTextRange(selection.cpMin, selection.cpMax, out);
}

int RichEditCtrl::GetTextLength(DWORD flags) const {
  // 1200 is the UTF-16 code page, so lengths count wide characters. GTL_CLOSE allows a quick
  // estimate that may be too high, which is enough where the result is just compared with 0.
  GETTEXTLENGTHEX query = {flags, 1200};
  return static_cast<int>(
      ::SendMessageW(hwnd(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0));
}

bool RichEditCtrl::IsEmpty() const { return GetTextLength(GTL_CLOSE) == 0; }

void RichEditCtrl::SetSelection(int start, int end) {
  platform::ComPtr<ITextRange> range = GetRange(start, end);
  if (range) range->Select();
}

void RichEditCtrl::GetSelection(int& start, int& end) const {
  start = end = 0;
  if (!document_) return;
  platform::ComPtr<ITextSelection> selection;
  if (FAILED(document_->GetSelection(selection.put())) || !selection) return;
  long first = 0, last = 0;
  selection->GetStart(&first);
  selection->GetEnd(&last);
  start = static_cast<int>(first);
  end = static_cast<int>(last);
}

// Turns positions into a range object, with -1 standing for the end of the text: over 12
// characters, 0 and -1 give the range 0 to 12. The result is empty without a document or on
// failure, so callers test it first.
platform::ComPtr<ITextRange> RichEditCtrl::GetRange(int start, int end) const {
  platform::ComPtr<ITextRange> range;
  if (!document_) return range;
  if (start == -1 || end == -1) {
    int last = EndOfText();
    if (start == -1) start = last;
    if (end == -1) end = last;
  }
  if (FAILED(document_->Range(start, end, range.put()))) range.reset();
  return range;
}

platform::ComPtr<ITextFont> RichEditCtrl::GetRangeFont(int start, int end) const {
  platform::ComPtr<ITextFont> font;
  platform::ComPtr<ITextRange> range = GetRange(start, end);
  if (range && FAILED(range->GetFont(font.put()))) font.reset();
  return font;
}

void RichEditCtrl::CopyAll() {
  platform::ComPtr<ITextRange> range = GetRange(0, -1);
  if (range) range->Copy(nullptr);
}

// ---------------------------------------------------------------------------
// Formatting

void RichEditCtrl::SetTextColor(COLORREF color) {
  RichEditUpdateLock lock(*this,
                          RichEditUpdateLock::kNoChangeNotice | RichEditUpdateLock::kSuspendUndo);
  CHARFORMAT2W format = {};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_COLOR;
  // Clears the automatic colour effect as well; with CFE_AUTOCOLOR set the control would ignore
  // crTextColor.
  format.dwEffects = 0;
  format.crTextColor = color;
  ::SendMessageW(hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
}

void RichEditCtrl::SetTextFont(const std::wstring& face, int points) {
  RichEditUpdateLock lock(*this,
                          RichEditUpdateLock::kNoChangeNotice | RichEditUpdateLock::kSuspendUndo);
  // The reference keeps the temporary string alive to the end of the function.
  const std::wstring& name = face.empty() ? std::wstring(kDefaultFace) : face;
  constexpr size_t kFaceCapacity = sizeof(defaultFormat_.szFaceName) / sizeof(wchar_t);
  size_t count = std::min(name.size(), kFaceCapacity - 1);
  // wstring::copy writes no terminator. Zeroing the array and copying at most one character less
  // than it holds leaves the name terminated and free of remains of a longer one.
  std::fill(std::begin(defaultFormat_.szFaceName), std::end(defaultFormat_.szFaceName), L'\0');
  name.copy(defaultFormat_.szFaceName, count);
  // The height is in twips, twentieths of a point: 10 points are stored as 200, and GetFontSize
  // divides back.
  defaultFormat_.yHeight = points * 20;
  defaultFormat_.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET;
  ::SendMessageW(hwnd(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&defaultFormat_));
}

int RichEditCtrl::GetFontSize() const { return defaultFormat_.yHeight / 20; }

int RichEditCtrl::GetLineHeight() const {
  HDC dc = ::GetDC(hwnd());
  int pixelsPerInch = dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ::ReleaseDC(hwnd(), dc);
  // A point is 1/72 inch, so 12 points at 96 pixels per inch give 16. This is the font's nominal
  // height, without extra line spacing.
  return ::MulDiv(GetFontSize(), pixelsPerInch, 72);
}

// EM_SETPARAFORMAT works on the selected paragraphs, so the whole text is selected first and stays
// selected. A caller that wants a caret must set it afterwards, as SetText does.
void RichEditCtrl::SetParagraphDirection(bool rightToLeft) {
  ::SendMessageW(hwnd(), EM_SETSEL, 0, -1);
  PARAFORMAT2 format = {};
  format.cbSize = sizeof(format);
  format.dwMask = PFM_RTLPARA;
  format.wEffects = rightToLeft ? PFE_RTLPARA : 0;
  ::SendMessageW(hwnd(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

// ---------------------------------------------------------------------------
// Messages

void RichEditCtrl::NotifyParent(UINT msg, WPARAM wparam, LPARAM lparam) const {
  HWND parent = ::GetParent(hwnd());
  if (parent && ::IsWindow(parent)) ::SendMessageW(parent, msg, wparam, lparam);
}

bool RichEditCtrl::CaretAtStartWithoutSelection() const {
  CHARRANGE selection = {};
  ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  return selection.cpMin == 0 && selection.cpMax == 0;
}

// Returning true ends the message with the result set here; a break passes it on to the base
// class, so most cases only add to what the control does itself.
bool RichEditCtrl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_KEYDOWN:
      if (OnKeyDownMessage(wparam, lparam)) return true;
      break;
    case WM_CHAR:
      if (OnCharMessage(wparam)) return true;
      break;
    case WM_KEYUP:
      if (OnKeyUpMessage(wparam)) return true;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      suggestions_.Hide();
      OnMouseButton(msg);
      if (msg == WM_RBUTTONUP) {
        POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        ::ClientToScreen(hwnd(), &point);
        ShowContextMenu(point);
        // The default processing turns the release into WM_CONTEXTMENU; the
        // menu has been shown already and must not open a second time.
        inRightButtonUp_ = true;
        result = DefaultProc(msg, wparam, lparam);
        inRightButtonUp_ = false;
        return true;
      }
      break;
    case WM_CONTEXTMENU:
      // The macros keep the sign, so the -1, -1 of a keyboard request reaches ShowContextMenu
      // intact and is placed at the selection.
      if (!inRightButtonUp_) ShowContextMenu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      result = 0;
      return true;
    case WM_SETTEXT:
      if (spell_) ScheduleSpellCheck();
      break;
    case WM_TIMER:
      // Timers with other ids go on to the base class.
      if (wparam != kSpellTimerId) break;
      OnSpellTimer();
      result = 0;
      return true;
    case WM_SPELL_CHECKED:
      OnSpellChecked();
      result = 0;
      return true;
    case WM_SUGGESTION_CHOSEN:
      OnSuggestionChosen(reinterpret_cast<const wchar_t*>(lparam));
      result = 0;
      return true;
    case WM_ENTERIDLE:
      // The context menu is tracked with this window as its owner, so its idle messages arrive
      // here; the arrow replaces the text cursor while it is open.
      if (wparam == MSGF_MENU) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        result = 0;
        return true;
      }
      break;
    case WM_PAINT:
      // Sent while the message is still on its way, before the control's own painting.
      NotifyParent(WM_EDIT_PAINTED, reinterpret_cast<WPARAM>(hwnd()), 0);
      break;
    case WM_MOUSEACTIVATE:
      ::SetFocus(hwnd());
      break;
    case WM_EDIT_DROP:
      if (clearOnDrop_) Clear();
      result = 0;
      return true;
    default:
      break;
  }
  return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
}

bool RichEditCtrl::OnKeyDownMessage(WPARAM key, LPARAM flags) {
  if (key == VK_ESCAPE) {
    NotifyParent(WM_EDIT_ESCAPE, 0, 0);
    return true;
  }
  bool listShown = suggestions_.IsVisible();
  // Swallowed so that no tab enters the text; the focus moves to the list when the key is
  // released, in OnKeyUpMessage.
  if (key == VK_TAB && listShown) return true;
  // Set again by OnCharMessage if this key produces a character, so that the key-up can tell
  // typing from mere movement.
  typed_ = false;
  if (listShown) {
    switch (key) {
      case VK_RETURN:
        suggestions_.ChooseSelected();
        return true;
      case VK_DOWN:
      case VK_UP:
      case VK_HOME:
      case VK_END:
      case VK_PRIOR:
      case VK_NEXT:
        // The list moves its selection while the focus stays in the edit, so typing can go on.
        suggestions_.SendToList(WM_KEYDOWN, key, flags);
        return true;
      default:
        break;
    }
  }
  // A paste at the very start replaces what the parent derived from the old text.
  if (notifyTyping_ && key == 'V' && IsControlDown() && CaretAtStartWithoutSelection())
    NotifyParent(WM_EDIT_TEXT_CHANGED, reinterpret_cast<WPARAM>(hwnd()), 0);
  return false;
}

bool RichEditCtrl::OnCharMessage(WPARAM ch) {
  // Escape belongs to the parent (told on key-down); the control would beep.
  if (ch == 27) return true;
  bool control = IsControlDown();
  if (wordCompletion_ && ch == L' ' && control) {
    ShowWordSuggestions();
    return true;
  }
  // With Ctrl held a character message is a command, such as 3 for Ctrl+C, and not typing.
  if (!control) typed_ = true;
  if (notifyTyping_ && ch != L'\t' && !control) {
    // Typing counts as a fresh text in an empty control or with the caret at the very start. If
    // Backspace or Delete was the last key released, a caret at the start is taken as editing the
    // old text, and the parent is not told.
    bool startOver = IsEmpty() || (lastReleasedKey_ != VK_BACK && lastReleasedKey_ != VK_DELETE &&
                                   CaretAtStartWithoutSelection());
    if (startOver) NotifyParent(WM_EDIT_TEXT_CHANGED, reinterpret_cast<WPARAM>(hwnd()), 0);
  }
  return false;
}

bool RichEditCtrl::OnKeyUpMessage(WPARAM key) {
  lastReleasedKey_ = static_cast<UINT>(key);
  // The parent has been told on key-down; the release is kept from the control as well.
  if (key == VK_ESCAPE) return true;
  if (suggestions_.IsVisible()) {
    if (key == VK_TAB) {
      suggestions_.FocusList();
      return true;
    }
    // The character message came before this release, so the text already holds the new letter
    // when the list is rebuilt.
    if (typed_) ShowWordSuggestions();
    return false;
  }
  if (spell_ && IsSpellCheckKey(static_cast<UINT>(key))) ScheduleSpellCheck();
  return false;
}

void RichEditCtrl::OnMouseButton(UINT msg) {
  // Just the right press moves the caret: the menu opened on release looks for spelling errors at
  // the caret, so it must stand where the user pointed.
  if (msg != WM_RBUTTONDOWN) return;
  CHARRANGE selection = {};
  ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // Over a selection the control shows the arrow (the text can be dragged
  // from there); a right click there keeps the selection for the menu.
  if (selection.cpMax > selection.cpMin && ::GetCursor() == ::LoadCursorW(nullptr, IDC_ARROW))
    return;
  POINT pointer = {};
  ::GetCursorPos(&pointer);
  ::ScreenToClient(hwnd(), &pointer);
  // A rich edit takes a pointer to client coordinates and returns the whole character position,
  // with no line number packed in as in a plain edit control.
  POINTL at = {pointer.x, pointer.y};
  LRESULT position = ::SendMessageW(hwnd(), EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at));
  ::SendMessageW(hwnd(), EM_SETSEL, position, position);
}

LRESULT RichEditCtrl::OnReflectedNotify(NMHDR& header) {
  if (header.code != EN_LINK) return ControlSubclass::OnReflectedNotify(header);
  OnLink(reinterpret_cast<const ENLINK&>(header));
  return 0;
}

void RichEditCtrl::OnLink(const ENLINK& link) {
  if (link.msg == WM_SETCURSOR) {
    ::SetFocus(hwnd());
    return;
  }
  // The link opens on release of the left button; its other mouse messages are left alone.
  if (link.msg != WM_LBUTTONUP) return;
  std::wstring url;
  GetTextRange(link.chrg.cpMin, link.chrg.cpMax, url);
  if (url.empty()) return;
  std::wstring browser = GetOptions().GetDefaultBrowserPath();
  // A launcher that has been set is handed to OpenUrl; otherwise the overload without one is used.
  if (launcher_)
    OpenUrl(browser, url, *launcher_);
  else
    OpenUrl(browser, url);
}

}  // namespace controls
