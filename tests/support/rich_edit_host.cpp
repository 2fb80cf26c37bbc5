/*
 * Puts a real rich edit box on one shared host window and reads back what the box holds. Each
 * RichEditHost clears the records of that window and makes its own child, so only one can be in
 * use at a time. StreamOutRtf collects the RTF through a callback, BoldMask turns it into one
 * digit per character, and Bold judges a range of that mask. RightToLeft asks the control itself
 * and moves the selection to do so.
 */
#include "tests/support/rich_edit_host.h"

#include <richedit.h>

#include <cctype>

#include "foundation/window_messages.h"

namespace testing_support {
namespace {

constexpr wchar_t kHostClass[] = L"VerbalynxTest_RichEditHost";
constexpr UINT kEditId = 1017;

// The control calls this once per chunk, so the text is appended; the cookie is the address of the
// string in StreamOutRtf. Returning 0 asks for the next chunk, and *written says that all of this
// one was taken.
DWORD CALLBACK CollectStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), size);
  *written = size;
  return 0;
}

}  // namespace

int RichEditHostWindow::Count(UINT msg) const {
  int count = 0;
  for (const HostMessage& message : messages) count += message.msg == msg ? 1 : 0;
  return count;
}

bool RichEditHostWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // WM_APP to 0xBFFF is the range for an application's private messages; the registered ones start
  // at 0xC000 and are not recorded.
  if (msg >= WM_APP && msg < 0xC000) messages.push_back({msg, wparam, lparam});
  // A rich edit sends EN_CHANGE only while ENM_CHANGE is in its event mask. The count goes up
  // first, so onChange already sees it.
  if (msg == WM_COMMAND && HIWORD(wparam) == EN_CHANGE) {
    ++changeNotices;
    if (onChange) onChange();
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

bool RichEditHost::LoadRichEdit() {
  static HMODULE module = ::LoadLibraryW(L"msftedit.dll");
  return module != nullptr;
}

// One host window serves every box of the test program: destroying a visible
// top-level window takes Wine about two seconds, a child window nothing.
RichEditHostWindow* SharedHostWindow() {
  static RichEditHostWindow* window = [] {
    auto* host = new RichEditHostWindow;
    wingui::WindowClassInfo info;
    info.name = kHostClass;
    info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
    info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wingui::RegisterWindowClass(info);
    wingui::CreateArgs args;
    args.className = kHostClass;
    args.title = L"rich edit host";
    args.style = WS_POPUP | WS_VISIBLE;
    args.x = 100;
    args.y = 100;
    args.width = 420;
    args.height = 260;
    host->Create(args);
    return host;
  }();
  return window;
}

// The host outlives the boxes, so what an earlier box left there is dropped, above all its
// onChange, which may refer to objects that are gone. Without a host or a child, editWindow_ is
// null and ok() is false.
RichEditHost::RichEditHost(DWORD editStyle, std::unique_ptr<controls::RichEditCtrl> edit)
    : window_(SharedHostWindow()),
      edit_(edit ? std::move(edit) : std::make_unique<controls::RichEditCtrl>()) {
  LoadRichEdit();
  window_->messages.clear();
  window_->changeNotices = 0;
  window_->onChange = nullptr;
  HWND host = window_->hwnd();
  if (!host) return;
  editWindow_ = ::CreateWindowExW(
      0, L"RichEdit50W", L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL | editStyle,
      0, 0, 420, 260, host, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr,
      nullptr);
  if (editWindow_ && !edit_->SubclassWindow(editWindow_)) editWindow_ = nullptr;
}

RichEditHost::~RichEditHost() {
  edit_->UnsubclassWindow();
  if (editWindow_) ::DestroyWindow(editWindow_);
}

// Walks the RTF once and keeps the bold state of each open group on a stack, because a closing
// brace brings back the formatting from before the group. For example {\rtf1 a\b b\b0 c\par} gives
// 0100: a, b, c and the paragraph mark.
std::string RichEditHost::BoldMask() const {
  const std::string rtf = StreamOutRtf();
  std::string mask;
  std::vector<bool> stack;
  bool bold = false;
  int skipDepth = 0;  // inside a group of the header (fonts, colours, generator)
  int depth = 0;
  size_t i = 0;
  auto emit = [&] {
    if (!skipDepth && depth > 0) mask.push_back(bold ? '1' : '0');
  };
  while (i < rtf.size()) {
    char c = rtf[i];
    if (c == '{') {
      stack.push_back(bold);
      ++depth;
      if (!skipDepth &&
          (rtf.compare(i, 9, "{\\fonttbl") == 0 || rtf.compare(i, 10, "{\\colortbl") == 0 ||
           rtf.compare(i, 12, "{\\stylesheet") == 0 || rtf.compare(i, 3, "{\\*") == 0))
        skipDepth = depth;
      ++i;
    } else if (c == '}') {
      // Skipping ends only at the brace that closes the group where it began; groups nested in it
      // are deeper and leave skipDepth alone.
      if (skipDepth == depth) skipDepth = 0;
      --depth;
      if (!stack.empty()) {
        bold = stack.back();
        stack.pop_back();
      }
      ++i;
    } else if (c == '\\' && i + 1 < rtf.size() && isalpha(static_cast<unsigned char>(rtf[i + 1]))) {
      size_t j = i + 1;
      while (j < rtf.size() && isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      std::string word = rtf.substr(i + 1, j - i - 1);
      size_t digits = j;
      if (j < rtf.size() && rtf[j] == '-') ++j;
      while (j < rtf.size() && isdigit(static_cast<unsigned char>(rtf[j]))) ++j;
      std::string parameter = rtf.substr(digits, j - digits);
      if (j < rtf.size() && rtf[j] == ' ') ++j;
      if (word == "b") bold = parameter != "0";
      if (word == "plain") bold = false;
      if (word == "par" || word == "tab" || word == "line") emit();
      if (word == "u") {
        emit();
        // The one-character fallback that follows.
        if (j < rtf.size() && rtf[j] == '\\' && j + 1 < rtf.size() && rtf[j + 1] == '\'')
          j += 4;
        else if (j < rtf.size())
          ++j;
      }
      i = j;
    } else if (c == '\\' && i + 1 < rtf.size()) {
      if (rtf[i + 1] == '\'') {
        emit();
        i += 4;
      } else {
        emit();  // an escaped backslash or brace
        i += 2;
      }
    } else if (c == '\r' || c == '\n' || c == '\0') {
      ++i;
    } else {
      emit();
      ++i;
    }
  }
  return mask;
}

int RichEditHost::Bold(int start, int end) const {
  // Read from the RTF the control writes: its format queries answer for the
  // run after the range's end too under Wine.
  const std::string mask = BoldMask();
  // With the mask 0110, (1, 3) gives 1, (0, 2) gives -1, (3, -1) gives 0 and (2, 9) gives -2, as
  // does an empty range.
  if (end < 0) end = static_cast<int>(mask.size());
  if (start < 0 || end > static_cast<int>(mask.size()) || start >= end) return -2;
  std::string part = mask.substr(start, end - start);
  if (part.find('0') == std::string::npos) return 1;
  if (part.find('1') == std::string::npos) return 0;
  return -1;
}

int RichEditHost::RightToLeft(int start, int end) const {
  // EM_GETPARAFORMAT describes the selection, so the range is selected for the query and the old
  // selection is put back afterwards.
  CHARRANGE saved = {};
  ::SendMessageW(editWindow_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  CHARRANGE range = {start, end};
  ::SendMessageW(editWindow_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  PARAFORMAT2 format = {};
  format.cbSize = sizeof(format);
  ::SendMessageW(editWindow_, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  ::SendMessageW(editWindow_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&saved));
  // The control clears the PFM_RTLPARA bit of dwMask when the paragraphs in the selection differ.
  if (!(format.dwMask & PFM_RTLPARA)) return -1;
  return (format.wEffects & PFE_RTLPARA) ? 1 : 0;
}

std::string RichEditHost::StreamOutRtf() const {
  std::string rtf;
  EDITSTREAM stream = {};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
  stream.pfnCallback = CollectStream;
  ::SendMessageW(editWindow_, EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  return rtf;
}

std::wstring RichEditHost::WindowText() const {
  int length = ::GetWindowTextLengthW(editWindow_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(editWindow_, text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

}  // namespace testing_support
