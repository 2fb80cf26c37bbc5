// The rich edit's own context menu: spelling suggestions, the clipboard
// commands and the commands that hand the text to the application window.
#include "ui/controls/rich_edit_ctrl.h"

#include <algorithm>
#include <cwctype>

#include "foundation/locale/language_pack.h"
#include "foundation/system/window_functions.h"
#include "foundation/window_messages.h"
#include "ui/controls/rich_edit_update_lock.h"

namespace controls {
namespace {

constexpr int kMenuId = 2;
constexpr UINT kUndo = 3000;
constexpr UINT kCut = 3001;
constexpr UINT kCutAll = 3002;
constexpr UINT kCopy = 3003;
constexpr UINT kCopyAll = 3004;
constexpr UINT kPaste = 3005;
constexpr UINT kSelectAll = 3006;
constexpr UINT kTranslate = 3009;
constexpr UINT kLookUp = 3010;
constexpr UINT kListen = 3011;
constexpr UINT kNoSuggestions = 3099;
// A suggestion's index is its id minus 3100, which leaves room for 100 of them. The id 3099 lies
// just below the range, so choosing "No suggestions" runs nothing.
constexpr UINT kFirstSuggestion = 3100;
constexpr UINT kLastSuggestion = 3199;
constexpr size_t kLookUpChars = 24;

void Append(HMENU menu, UINT id, const std::wstring& text, bool greyed) {
  ::AppendMenuW(menu, MF_STRING | (greyed ? MF_GRAYED : 0), id, text.c_str());
}

// The selection as the dictionary item names it: trimmed, long ones cut, and
// ampersands doubled so that they show instead of marking a key.
std::wstring LookUpLabel(const std::wstring& selected) {
  size_t first = 0, last = selected.size();
  while (first < last && std::iswspace(selected[first])) ++first;
  while (last > first && std::iswspace(selected[last - 1])) --last;
  std::wstring word = selected.substr(first, last - first);
  // Cut before the ampersands are doubled, so that a doubled pair cannot be split. A word of 30
  // characters keeps 24 and gains the three dots.
  if (word.size() > kLookUpChars) word = word.substr(0, kLookUpChars) + L"...";
  std::wstring label;
  for (wchar_t c : word) {
    label += c;
    if (c == L'&') label += L'&';
  }
  return label;
}

}  // namespace

// Puts the suggestions for the word at the caret above the other items. The caller must have
// checked CanUseFindings, because the findings are read directly.
void RichEditCtrl::AddSpellingItems(HMENU menu) {
  CHARRANGE selection = {};
  ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  // Suggestions belong to a caret position; with a selection the menu starts at the text commands.
  if (selection.cpMin != selection.cpMax) return;
  common::SpellError* error =
      common::FindSpellErrorAt(spell_->results(), selection.cpMin, selection.cpMin);
  if (!error) return;
  UINT position = 0;
  for (size_t i = 0; i < error->suggestions.size() && kFirstSuggestion + i <= kLastSuggestion;
       ++i, ++position) {
    MENUITEMINFOW item = {sizeof(item)};
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA;
    item.wID = kFirstSuggestion + static_cast<UINT>(i);
    item.dwTypeData = const_cast<wchar_t*>(error->suggestions[i].c_str());
    // The menu carries only the address of the finding. RunMenuCommand must confirm that it is
    // still in the current list before reading through it.
    item.dwItemData = reinterpret_cast<ULONG_PTR>(error);
    ::InsertMenuItemW(menu, position, TRUE, &item);
  }
  // The position also counts the items inserted so far, so the separator lands right below them.
  if (position == 0) {
    ::InsertMenuW(menu, 0, MF_BYPOSITION | MF_STRING, kNoSuggestions, L"No suggestions");
    position = 1;
  }
  ::InsertMenuW(menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

void RichEditCtrl::AddTextItems(HMENU menu) {
  MenuText text(kMenuId);
  bool empty = GetTextLength(GTL_CLOSE) == 0;
  bool noSelection = ::SendMessageW(hwnd(), EM_SELECTIONTYPE, 0, 0) == SEL_EMPTY;
  // Text without a selection offers the "all" forms of cut and copy; with a selection the plain
  // forms appear, and in an empty control they are greyed.
  bool all = !empty && noSelection;

  Append(menu, kUndo, text(10, L"Undo"), ::SendMessageW(hwnd(), EM_CANUNDO, 0, 0) == 0);
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  if (all)
    Append(menu, kCutAll, text(30, L"Cut all"), false);
  else
    Append(menu, kCut, text(20, L"Cut"), empty);
  if (all)
    Append(menu, kCopyAll, text(50, L"Copy all"), false);
  else
    Append(menu, kCopy, text(40, L"Copy"), empty);
  Append(menu, kPaste, text(60, L"Paste"), ::SendMessageW(hwnd(), EM_CANPASTE, 0, 0) == 0);
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  Append(menu, kSelectAll, text(70, L"Select all"), empty);
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  Append(menu, kTranslate, text(75, L"Translate"), empty);
  if (!noSelection) {
    std::wstring selected;
    GetSelectedText(selected);
    Append(menu, kLookUp, text(80, L"Search Dictionary for") + L" '" + LookUpLabel(selected) + L"'",
           false);
  }
  Append(menu, kListen, text(90, L"Listen"), empty);
}

void RichEditCtrl::ShowContextMenu(POINT screen) {
  if (!hwnd()) return;
  suggestions_.Hide();
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  // While a check runs its thread writes the findings; once it has ended
  // they may still belong to a text changed meanwhile.
  if (CanUseFindings()) AddSpellingItems(menu);
  AddTextItems(menu);

  // WM_CONTEXTMENU carries -1, -1 when the menu is opened from the keyboard; it then goes just
  // below the line where the selection ends.
  if (screen.x == -1 && screen.y == -1) {
    CHARRANGE selection = {};
    ::SendMessageW(hwnd(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    // A rich edit takes the point to fill in wparam and the character index in lparam, unlike the
    // plain edit control.
    POINTL at = {};
    ::SendMessageW(hwnd(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), selection.cpMax);
    screen = POINT{at.x, at.y};
    ::ClientToScreen(hwnd(), &screen);
    screen.y += GetLineHeight() + 5;
  }
  UINT id = TrackMenu(menu, screen);
  // An id of 0 means the menu was dismissed. The menu must exist until the command has run, since
  // a suggestion's finding is read from its item data.
  if (id) RunMenuCommand(menu, id);
  ::DestroyMenu(menu);
}

UINT RichEditCtrl::TrackMenu(HMENU menu, POINT screen) {
  // A tracker that has been set stands in for the system menu and returns the chosen id in the
  // same way. TPM_RETURNCMD makes TrackPopupMenu return the id instead of sending WM_COMMAND.
  if (menuTracker_) return menuTracker_(menu, screen);
  return static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN | TPM_TOPALIGN,
                                            screen.x, screen.y, 0, hwnd(), nullptr));
}

void RichEditCtrl::RunMenuCommand(HMENU menu, UINT id) {
  HWND application = nullptr;
  switch (id) {
    case kUndo:
      ::SendMessageW(hwnd(), EM_UNDO, 0, 0);
      OnTextReplaced();
      return;
    case kCut:
      ::SendMessageW(hwnd(), WM_CUT, 0, 0);
      OnTextReplaced();
      return;
    case kCutAll: {
      // Cuts through a range over the whole text, with no need to select it first.
      platform::ComPtr<ITextRange> range = GetRange(0, -1);
      if (range) range->Cut(nullptr);
      OnTextReplaced();
      return;
    }
    case kCopy:
      ::SendMessageW(hwnd(), WM_COPY, 0, 0);
      return;
    case kCopyAll:
      CopyAll();
      return;
    case kPaste:
      ::SendMessageW(hwnd(), WM_PASTE, 0, 0);
      OnTextReplaced();
      return;
    case kSelectAll:
      SetSelection(0, -1);
      return;
    case kTranslate:
    case kLookUp:
    case kListen: {
      application = FindApplicationWindow();
      UINT msg = id == kTranslate ? WM_EDIT_TRANSLATE
                 : id == kLookUp  ? WM_EDIT_LOOKUP
                                  : WM_EDIT_LISTEN;
      // Posted, so the application handles it after this call has returned and the menu is gone.
      // The message carries this control's address, which may be stale on arrival; IsLive is the
      // test for that.
      if (application) ::PostMessageW(application, msg, reinterpret_cast<WPARAM>(this), 0);
      return;
    }
    default:
      break;
  }
  if (id < kFirstSuggestion || id > kLastSuggestion) return;
  MENUITEMINFOW item = {sizeof(item)};
  item.fMask = MIIM_DATA;
  // Messages are handled while the menu is open, so a check may have started or the text may have
  // changed since the menu was built; the earlier answer of CanUseFindings no longer counts.
  if (!::GetMenuItemInfoW(menu, id, FALSE, &item) || !item.dwItemData || !CanUseFindings()) return;
  auto* error = reinterpret_cast<common::SpellError*>(item.dwItemData);
  // A check that ran while the menu was open replaced the findings the menu
  // was built from; their records are gone.
  const common::SpellErrorList& current = spell_->results();
  if (std::find(current.begin(), current.end(), error) == current.end()) return;
  size_t index = id - kFirstSuggestion;
  if (index >= error->suggestions.size()) return;
  // The text may have changed in a way the control did not see; the range
  // must still hold the word that was found there.
  const std::wstring& checked = spell_->text();
  // These bounds also keep the substr below from throwing, which it does when its start lies past
  // the end of the checked text.
  if (error->start < 0 || error->end < error->start ||
      static_cast<size_t>(error->end) > checked.size())
    return;
  std::wstring word;
  GetTextRange(error->start, error->end, word);
  if (word != checked.substr(static_cast<size_t>(error->start),
                             static_cast<size_t>(error->end - error->start)))
    return;
  // Copied: the replacement schedules a new check, which empties the list
  // that the error belongs to.
  std::wstring suggestion = error->suggestions[index];
  ReplaceRange(suggestion, error->start, error->end);
  ClearSpellingMarks();
  if (spell_) ScheduleSpellCheck();
}

}  // namespace controls
