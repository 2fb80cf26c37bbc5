// The spelling marks and the word completion of the rich edit.
#include "ui/controls/rich_edit_ctrl.h"

#include <cwctype>

#include "foundation/system/windows_version.h"
#include "platform/com/bstr.h"
#include "ui/controls/rich_edit_update_lock.h"

namespace controls {
namespace {

// Wave underline (low byte 8) in one of the control's underline colours
// (second byte): with suggestions, a red that suits the system's look;
// without, a colour of its own.
constexpr long kWaveWithSuggestionsNew = 0x0608;
constexpr long kWaveWithSuggestionsOld = 0x0508;
constexpr long kWaveWithoutSuggestions = 0x0A08;
constexpr DWORD kJoinTimeoutMs = 5000;

long WaveWithSuggestions() {
  static const long underline =
      GetWindowsVersion() >= kWindows8 ? kWaveWithSuggestionsNew : kWaveWithSuggestionsOld;
  return underline;
}

bool EndsWord(wchar_t c) { return std::iswspace(c) || std::iswpunct(c); }

}  // namespace

void RichEditCtrl::EnableSpellChecking(bool on) {
  spell_.reset();
  resultsCurrent_ = true;
  if (on) {
    spell_ = std::make_unique<common::SpellYandexProvider>();
    SetTimer(kSpellTimerId, kSpellDelayMs);
    ScheduleSpellCheck();
  } else {
    ClearSpellingMarks();
    KillTimer(kSpellTimerId);
  }
}

void RichEditCtrl::ScheduleSpellCheck() {
  if (!spell_) return;
  if (spell_->IsChecking()) {
    resultsCurrent_ = false;
    return;
  }
  resultsCurrent_ = true;
  ClearSpellingMarks();
  // Old findings point into the old text; the menu must not offer them.
  spell_->ClearResults();
  KillTimer(kSpellTimerId);
  SetTimer(kSpellTimerId, kSpellDelayMs);
}

void RichEditCtrl::OnTextReplaced() {
  if (spell_) ScheduleSpellCheck();
}

bool RichEditCtrl::CanUseFindings() const {
  return spell_ && resultsCurrent_ && !spell_->IsChecking();
}

void RichEditCtrl::ClearSpellingMarks() {
  if (!hwnd() || IsEmpty()) return;
  RichEditUpdateLock lock(*this,
                          RichEditUpdateLock::kNoChangeNotice | RichEditUpdateLock::kSuspendUndo);
  MarkRange(0, -1, tomNone);
}

void RichEditCtrl::MarkRange(int start, int end, long underline) {
  platform::ComPtr<ITextFont> font = GetRangeFont(start, end);
  if (font) font->SetUnderline(underline);
}

void RichEditCtrl::OnSpellTimer() {
  KillTimer(kSpellTimerId);
  if (!spell_ || spell_->IsChecking()) return;
  int length = ::GetWindowTextLengthW(hwnd());
  if (length <= 0) return;
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(hwnd(), text.data(), length + 1);
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  if (text.empty()) return;
  spell_->Check(hwnd(), text);
}

void RichEditCtrl::OnSpellChecked() {
  if (!spell_) return;
  // The checker posts its notice just before its thread ends; without this
  // wait a check asked for meanwhile would find it still running and be lost.
  spell_->Wait(kJoinTimeoutMs);
  if (!resultsCurrent_) {
    ScheduleSpellCheck();
    return;
  }
  const common::SpellErrorList& errors = spell_->results();
  if (errors.empty()) return;
  RichEditUpdateLock lock(*this,
                          RichEditUpdateLock::kNoChangeNotice | RichEditUpdateLock::kSuspendUndo);
  for (const common::SpellError* error : errors)
    MarkRange(error->start, error->end,
              error->hasSuggestions ? WaveWithSuggestions() : kWaveWithoutSuggestions);
}

bool RichEditCtrl::IsSpellCheckKey(UINT key) const {
  bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (control && (key == VK_SPACE || key == 'C')) return false;
  return (key >= 0x30 && key <= 0x5A) || key == VK_BACK || key == VK_SPACE || key == VK_DELETE;
}

void RichEditCtrl::ReplaceRange(const std::wstring& text, int start, int end) {
  platform::ComPtr<ITextRange> range = GetRange(start, end);
  if (!range) return;
  // Some rich edits (Wine's) put a range's text in as if typed over the
  // selection; with the selection on the range both kinds agree.
  CHARRANGE replaced = {start, end};
  ::SendMessageW(hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&replaced));
  platform::Bstr value(text);
  range->SetText(value.get());
  RichEditUpdateLock lock(*this, RichEditUpdateLock::kSuspendUndo);
  int caret = start + static_cast<int>(text.size());
  SetSelection(caret, caret);
}

void RichEditCtrl::ShowWordSuggestions() {
  CHARRANGE selection = {};
  ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  if (selection.cpMin != selection.cpMax) return;
  int caret = selection.cpMin;
  int lineStart =
      static_cast<int>(::SendMessageW(hwnd(), EM_LINEINDEX, static_cast<WPARAM>(-1), 0));
  if (lineStart < 0 || caret <= lineStart) return;
  int lineEnd = lineStart + static_cast<int>(::SendMessageW(hwnd(), EM_LINELENGTH, caret, 0));
  std::wstring line;
  GetTextRange(lineStart, lineEnd, line);
  if (line.empty()) return;
  // The control may report a line longer than the text it hands out.
  lineEnd = lineStart + static_cast<int>(line.size());
  if (caret > lineEnd) return;

  int wordStart = lineStart;
  for (int i = caret - 1; i >= lineStart; --i) {
    if (EndsWord(line[static_cast<size_t>(i - lineStart)])) {
      wordStart = i + 1;
      break;
    }
  }
  if (wordStart == caret || wordStart == lineEnd) return;
  int wordEnd = caret;
  while (wordEnd < lineEnd && !EndsWord(line[static_cast<size_t>(wordEnd - lineStart)])) ++wordEnd;
  std::wstring prefix = line.substr(static_cast<size_t>(wordStart - lineStart),
                                    static_cast<size_t>(caret - wordStart));
  if (prefix.empty()) return;
  wordStart_ = wordStart;
  wordEnd_ = wordEnd;

  POINTL at = {};
  ::SendMessageW(hwnd(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), wordStart);
  POINT screen = {at.x, at.y};
  ::ClientToScreen(hwnd(), &screen);
  screen.y += GetLineHeight() + 5;
  if (!suggestions_.Exists() && !suggestions_.Create(hwnd(), &wordSource_, false)) return;
  suggestions_.Request(prefix, screen.x, screen.y, -1, 0);
}

void RichEditCtrl::OnSuggestionChosen(const wchar_t* text) {
  if (!text) return;
  ReplaceRange(text, wordStart_, wordEnd_);
  suggestions_.Hide();
  if (spell_) ScheduleSpellCheck();
}

}  // namespace controls
