/*
 * Keeps a row of icon buttons in the non-client strips of a subclassed edit and drives its
 * drop-down list of proposals. A change to the buttons forces a frame recalculation, whose
 * WM_NCCALCSIZE reserves the strips; hit testing, painting and clicks then work from the same
 * widths and inner rectangle. Key presses go to the visible list first and otherwise to the parent
 * and the edit. A typed character is noted on WM_CHAR and asks for proposals when its key is
 * released. The edit must be attached before a provider is set.
 */
#include "ui/controls/buttons_edit_control.h"

#include "foundation/window_messages.h"
#include "ui/draw/icon_draw.h"
#include "ui/theme/color_theme.h"

namespace controls {

namespace {

// Screen points of the non-client mouse messages; signed on multiple monitors.
POINT PointOf(LPARAM lparam) {
  // A low word of 0xFFF6 gives x = -10 here; without the cast it would be 65526 and miss every
  // button.
  return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

}  // namespace

ButtonsEditControl::~ButtonsEditControl() {
  suggestions_.Destroy();
  if (attached()) UnsubclassWindow();
}

bool ButtonsEditControl::SubclassWindow(HWND edit) {
  if (!Attach(edit)) return false;
  RECT window{};
  POINT client{0, 0};
  ::GetWindowRect(edit, &window);
  ::ClientToScreen(edit, &client);
  // Measured on the top edge because the button strips move only the left and right edges. A
  // window top of 100 and a client top of 102 give a border of 2.
  borderWidth_ = client.y - window.top;
  return true;
}

void ButtonsEditControl::UnsubclassWindow() {
  // Must come before Detach: RecalculateFrame does nothing once detached, and the edit would keep
  // the narrowed client area.
  RemoveAllButtons();
  Detach();
}

ButtonInfo* ButtonsEditControl::InsertButton(int id, HICON icon, int side, int width) {
  auto button = std::make_unique<ButtonInfo>();
  button->id = id;
  button->icon = icon;
  // Side goes in the low word and width in the high word, so both must fit 16 bits. Any negative
  // width selects the default; 0 is kept as it is.
  button->placement = MAKELONG(side, width < 0 ? kDefaultButtonWidth : width);
  buttons_.push_back(std::move(button));
  RecalculateFrame();
  // Each button has its own heap allocation, so this pointer survives later insertions and is
  // valid until RemoveAllButtons.
  return buttons_.back().get();
}

void ButtonsEditControl::RemoveAllButtons() {
  buttons_.clear();
  RecalculateFrame();
}

ButtonInfo* ButtonsEditControl::FindButton(int id) const {
  for (const auto& button : buttons_) {
    if (button->id == id) return button.get();
  }
  return nullptr;
}

void ButtonsEditControl::SetButtonIcon(int id, HICON icon) {
  if (ButtonInfo* button = FindButton(id)) {
    button->icon = icon;
    RecalculateFrame();
  }
}

void ButtonsEditControl::EnableButton(int id, bool enable) {
  if (ButtonInfo* button = FindButton(id)) {
    if (enable)
      button->ClearState(kButtonDisabled);
    else
      button->SetState(kButtonDisabled);
    RecalculateFrame();
  }
}

int ButtonsEditControl::GetSideWidth(int side) const {
  int width = 0;
  for (const auto& button : buttons_) {
    if (button->side() == side) width += button->width();
  }
  return width;
}

void ButtonsEditControl::SetSuggestionsProvider(ISuggestionsProvider* source, DWORD context) {
  // Destroying the popup waits for its running fetch, which still uses the
  // old source.
  if (suggestions_.IsWindow()) suggestions_.Destroy();
  context_ = context;
  // With no edit attached the source is dropped, not remembered, while the context is still
  // stored.
  if (source && attached()) suggestions_.Create(hwnd(), source, true);
}

void ButtonsEditControl::ShowSuggestions(bool onlyWithText) {
  if (!suggestions_.IsWindow() || !attached()) return;
  const int length = ::GetWindowTextLengthW(hwnd());
  // One extra character leaves room for the terminator. The length may be an overestimate, so the
  // text is then cut to the count really copied.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(::GetWindowTextW(hwnd(), text.data(), length + 1));
  if (onlyWithText && text.empty()) {
    suggestions_.Hide();
    return;
  }
  RECT window{};
  ::GetWindowRect(hwnd(), &window);
  // The list is placed at the lower left corner of the edit and gets the edit's width.
  suggestions_.Request(text, window.left, window.bottom, window.right - window.left, context_);
}

void ButtonsEditControl::HideSuggestions() { suggestions_.Hide(); }

bool ButtonsEditControl::IsSuggestionsVisible() const { return suggestions_.IsVisible(); }

bool ButtonsEditControl::ForwardToSuggestions(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!IsSuggestionsVisible()) return false;
  suggestions_.SendToList(msg, wparam, lparam);
  return true;
}

RECT ButtonsEditControl::InnerRect(bool screen) const {
  RECT rect{};
  ::GetWindowRect(hwnd(), &rect);
  // Moves the origin to the window's own corner, which is what the window DC in PaintButtons
  // expects.
  if (!screen) ::OffsetRect(&rect, -rect.left, -rect.top);
  // The border is -1 until SubclassWindow has measured it; that counts as no border.
  const int border = borderWidth_ < 0 ? 0 : borderWidth_;
  ::InflateRect(&rect, -border, -border);
  return rect;
}

bool ButtonsEditControl::GetButtonRect(const ButtonInfo* target, bool screen, RECT& rect) const {
  if (!target || !attached()) return false;
  const RECT inner = InnerRect(screen);
  int left = inner.left;
  // Right-hand buttons also run left to right in insertion order. With an inner rectangle from 2
  // to 198 and two of width 20, the first takes 158 to 178 and the second 178 to 198.
  int right = inner.right - GetSideWidth(kButtonRight);
  for (const auto& button : buttons_) {
    // A reference, so that the step at the end of the loop advances only the position of this
    // button's side.
    int& x = button->side() == kButtonRight ? right : left;
    if (button.get() == target) {
      rect = RECT{x, inner.top, x + button->width(), inner.bottom};
      return true;
    }
    x += button->width();
  }
  return false;
}

ButtonInfo* ButtonsEditControl::HitTestButton(POINT screen) const {
  for (const auto& button : buttons_) {
    RECT rect;
    if (GetButtonRect(button.get(), true, rect) && ::PtInRect(&rect, screen)) return button.get();
  }
  return nullptr;
}

// Size and position stay the same; SWP_FRAMECHANGED alone makes the system send WM_NCCALCSIZE
// again, so the client area follows the current button widths.
void ButtonsEditControl::RecalculateFrame() const {
  if (!attached()) return;
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// RDW_FRAME is needed because the buttons lie outside the client area, which is all a plain
// invalidation would cover.
void ButtonsEditControl::Repaint() const {
  ::RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void ButtonsEditControl::PaintButtons() {
  if (buttons_.empty()) return;
  HDC dc = ::GetWindowDC(hwnd());
  if (!dc) return;
  theme::ColorTheme* theme = theme::GetColorTheme();
  const COLORREF back = theme->GetEditColors(theme::kStateNormal).Back();
  HBRUSH brush = ::CreateSolidBrush(back == theme::kNoColor ? ::GetSysColor(COLOR_WINDOW) : back);
  for (const auto& button : buttons_) {
    RECT rect;
    if (!GetButtonRect(button.get(), false, rect)) continue;
    ::FillRect(dc, &rect, brush);
    if (button->icon) ui::DrawSmallIcon(dc, button->icon, rect, !button->HasState(kButtonDisabled));
  }
  ::DeleteObject(brush);
  ::ReleaseDC(hwnd(), dc);
}

bool ButtonsEditControl::OnKeyDownMessage(WPARAM key, LPARAM flags, LRESULT& result) {
  // Cleared on each key-down and set again by WM_CHAR, so it stays false for keys that produce no
  // character.
  typed_ = false;
  lastKeyDown_ = key;
  result = 0;
  const bool listShown = IsSuggestionsVisible();
  if (listShown && key == VK_ESCAPE) {
    suggestions_.Hide();
    return true;
  }
  // Swallowed here because the move into the list happens when Tab is released.
  if (listShown && key == VK_TAB) return true;
  if (listShown) {
    // When ChooseSelected returns false, Enter goes on to the parent like an ordinary key.
    if (key == VK_RETURN && suggestions_.ChooseSelected()) return true;
    switch (key) {
      case VK_PRIOR:
      case VK_NEXT:
      case VK_END:
      case VK_HOME:
      case VK_UP:
      case VK_DOWN:
        suggestions_.SendToList(WM_KEYDOWN, key, flags);
        return true;
    }
  }
  ::SendMessageW(::GetParent(hwnd()), WM_EDIT_KEY, key, flags);
  // The parent may have destroyed the edit in answer.
  if (!attached()) return true;
  result = DefaultProc(WM_KEYDOWN, key, flags);
  Repaint();
  return true;
}

bool ButtonsEditControl::OnKeyUpMessage(WPARAM key, LPARAM flags, LRESULT& result) {
  result = 0;
  if (key == VK_ESCAPE) return true;
  if (key == VK_TAB && IsSuggestionsVisible()) {
    suggestions_.FocusList();
    return true;
  }
  // Needs a character since the last key-down and the release of that same key, so arrows or Shift
  // alone request nothing. An emptied edit hides the list.
  if (typed_ && key == lastKeyDown_ && key != VK_RETURN && key != VK_MENU) ShowSuggestions(true);
  lastKeyDown_ = 0;
  return false;
}

bool ButtonsEditControl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      // The default procedure takes off the border first, then the strips come off the rest: 2 to
      // 198 with 20 on the left and 40 on the right leaves 22 to 158.
      result = DefaultProc(msg, wparam, lparam);
      // Both forms begin with the proposed client rectangle.
      RECT* proposed = wparam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                              : reinterpret_cast<RECT*>(lparam);
      proposed->left += GetSideWidth(kButtonLeft);
      proposed->right -= GetSideWidth(kButtonRight);
      // An edit narrower than its buttons gets an empty client area instead of an inverted one.
      if (proposed->right < proposed->left) proposed->right = proposed->left;
      return true;
    }
    case WM_NCHITTEST: {
      const POINT point = PointOf(lparam);
      const RECT inner = InnerRect(true);
      const int leftWidth = GetSideWidth(kButtonLeft);
      const int rightWidth = GetSideWidth(kButtonRight);
      if (point.y >= inner.top && point.y < inner.bottom &&
          ((point.x >= inner.left && point.x < inner.left + leftWidth) ||
           (point.x >= inner.right - rightWidth && point.x < inner.right))) {
        // A non-client code makes presses in the strips arrive as WM_NCLBUTTONDOWN, which is where
        // buttons are clicked.
        result = HTBORDER;
        return true;
      }
      return false;
    }
    case WM_NCPAINT:
      // The default frame is drawn first so that the buttons end up on top of it.
      result = DefaultProc(msg, wparam, lparam);
      PaintButtons();
      return true;
    case WM_NCLBUTTONDOWN: {
      const POINT point = PointOf(lparam);
      for (const auto& button : buttons_) {
        RECT rect;
        if (button->HasState(kButtonDisabled) || !GetButtonRect(button.get(), true, rect) ||
            !::PtInRect(&rect, point))
          continue;
        ::SetFocus(hwnd());
        ::SendMessageW(::GetParent(hwnd()), WM_EDIT_BUTTON, reinterpret_cast<WPARAM>(button.get()),
                       0);
        // Leaving at once matters: the parent may have changed the buttons while answering, which
        // would invalidate the loop's iterator.
        break;
      }
      return false;
    }
    case WM_KEYDOWN:
      return OnKeyDownMessage(wparam, lparam, result);
    case WM_CHAR:
      if (wparam == VK_ESCAPE) {
        result = 0;
        return true;
      }
      typed_ = true;
      return false;
    case WM_KEYUP:
      return OnKeyUpMessage(wparam, lparam, result);
    case WM_PASTE:
      result = DefaultProc(msg, wparam, lparam);
      Repaint();
      return true;
    case WM_KILLFOCUS:
      // The parameter is the window gaining the focus. Moving into the list itself, as Tab does,
      // must not hide it.
      if (!suggestions_.IsOwnWindow(reinterpret_cast<HWND>(wparam))) suggestions_.Hide();
      return false;
    case WM_DESTROY:
      // Its popup is owned by the dialog, which would otherwise keep it.
      suggestions_.Destroy();
      return false;
    // The text is in place, fully selected, and the list hidden before the parent is told. A null
    // text empties the edit.
    case WM_SUGGESTION_CHOSEN: {
      const auto* text = reinterpret_cast<const wchar_t*>(lparam);
      ::SetWindowTextW(hwnd(), text ? text : L"");
      ::SendMessageW(hwnd(), EM_SETSEL, 0, -1);
      HideSuggestions();
      ::SendMessageW(::GetParent(hwnd()), WM_EDIT_TEXT_REPLACED, 0, lparam);
      result = 0;
      return true;
    }
  }
  return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace controls
