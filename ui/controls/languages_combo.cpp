/*
 * Fills the language lists and translates between list positions and language ids. The simple
 * selector stores the bare id as item data; the owner-drawn one stores id and support flag packed
 * together, and so overrides each method that reads or writes that data. It also mirrors the
 * support state of the chosen item into the window's user data, both on selection by code and on
 * LBN_SELCHANGE from the drop-down list. Attach must succeed before its list calls have a window
 * to work on.
 */
#include "ui/controls/languages_combo.h"

#include "ui/draw/draw_util.h"
#include "ui/theme/color_theme.h"

namespace controls {
namespace {

// Sorted lists put automatic detection first by this leading blank.
constexpr wchar_t kSortFirst[] = L" ";

}  // namespace

int LanguagesComboSimple::AddLanguage(LanguageId id, bool supported) {
  // Goes through the virtual AddItem, so the owner-drawn selector records the support flag that
  // the simple one ignores.
  return AddItem(GetLanguageName(id), id, supported);
}

int LanguagesComboSimple::AddItem(const std::wstring& text, LanguageId id, bool) {
  return ComboBox::AddItem(text, static_cast<LPARAM>(id));
}

LanguageId LanguagesComboSimple::SelectId(LanguageId id) {
  const int count = GetCount();
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    if (GetId(i) != id) continue;
    SetCurSel(i);
    return id;
  }
  SetCurSel(0);
  return GetId(0);
}

LanguageId LanguagesComboSimple::GetId(int index) {
  const LRESULT data = ComboBox::GetItemData(index);
  return data == -1 ? 0 : static_cast<LanguageId>(data);
}

bool LanguagesComboControl::Attach(HWND combo) {
  if (!ControlSubclass::Attach(combo)) return false;
  // The combo box calls use a handle of their own, apart from the subclass's; both must name the
  // same window.
  SetHandle(combo);
  return true;
}

int LanguagesComboControl::AddItem(const std::wstring& text, LanguageId id, bool supported) {
  const std::wstring shown = id == kLanguageAutoDetect ? kSortFirst + text : text;
  // Id 0x0409 is stored as 0x10409 when supported and as 0x0409 when not.
  return ComboBox::AddItem(shown, PackLanguageItem(id, supported));
}

LanguageId LanguagesComboControl::SelectId(LanguageId id) {
  const int count = GetCount();
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    const LRESULT data = ComboBox::GetItemData(i);
    if (data == -1 || LanguageOfItem(data) != id) continue;
    ::SetWindowLongPtrW(handle(), GWLP_USERDATA, IsItemSupported(data) ? 0 : 1);
    SetCurSel(i);
    return id;
  }
  SetCurSel(0);
  return GetId(0);
}

LanguageId LanguagesComboControl::GetId(int index) {
  const LRESULT data = ComboBox::GetItemData(index);
  return data == -1 ? 0 : LanguageOfItem(data);
}

bool LanguagesComboControl::IsSelectionUnsupported() const {
  return ::GetWindowLongPtrW(handle(), GWLP_USERDATA) == 1;
}

void LanguagesComboControl::UpdateUnsupportedFlag(int index) {
  // A negative index must not reach GetItemData, where -1 means the combo box's current selection.
  const LRESULT data = index < 0 ? -1 : ComboBox::GetItemData(index);
  const bool unsupported = data != -1 && !IsItemSupported(data);
  ::SetWindowLongPtrW(handle(), GWLP_USERDATA, unsupported ? 1 : 0);
}

bool LanguagesComboControl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam,
                                           LRESULT& result) {
  // The drop-down list reports a new selection to the combo box itself.
  if (msg == WM_COMMAND && HIWORD(wparam) == LBN_SELCHANGE) {
    const int index =
        static_cast<int>(::SendMessageW(reinterpret_cast<HWND>(lparam), LB_GETCURSEL, 0, 0));
    UpdateUnsupportedFlag(index);
    // The combo box itself still has to act on the notification.
    return false;
  }
  return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
}

void LanguagesComboControl::DrawItem(const DRAWITEMSTRUCT& item) {
  // No item to draw, as in an empty list; passed on, -1 would read the window text instead.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const int index = static_cast<int>(item.itemID);
  std::wstring text;
  ComboBox::GetItemText(text, index);
  const LRESULT data = ComboBox::GetItemData(index);
  if (data != -1 && LanguageOfItem(data) == kLanguageAutoDetect) {
    // Takes off the blank that AddItem put in front for sorting, so that it does not indent the
    // name.
    const size_t first = text.find_first_not_of(L' ');
    text.erase(0, first == std::wstring::npos ? text.size() : first);
  }
  theme::ColorTheme* theme = theme::GetColorTheme();
  const theme::EditColors& edit = theme->GetEditColors(theme::kStateNormal);
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF back = selected ? ::GetSysColor(COLOR_HIGHLIGHT) : edit.Back();
  ui::FillSolidRect(item.hDC, item.rcItem, back);
  // An unsupported item, or one whose data cannot be read, gets a shade of its own background,
  // darker on a light one and lighter on a dark one, so the greying works for selected rows too.
  COLORREF color;
  if (data != -1 && IsItemSupported(data))
    color = selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : edit.Text;
  else
    color = theme::AdjustLuminance(back, theme::IsLightColor(back) ? -48 : 48);
  RECT textRect = item.rcItem;
  textRect.left += 4;
  ui::DrawColoredText(item.hDC, text, textRect, theme::GetDialogFont(), DT_SINGLELINE | DT_VCENTER,
                      color, theme::kNoColor);
}

}  // namespace controls
