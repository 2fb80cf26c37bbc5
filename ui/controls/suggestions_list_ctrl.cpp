/*
 * Shows a popup of proposals that a worker thread fetches. Request stores the text, place and
 * context and starts the thread; Run fetches there, and Fill loads, sizes and shows the windows
 * from it. The request fields have no lock: Request returns early while a fetch runs, so they hold
 * still for it, and the atomic wanted_ carries a Hide across. A double click or Enter goes from
 * the inner list to the popup, whose ChooseSelected passes the row's text to the owner. On
 * WM_DESTROY the thread is joined before the list is detached.
 */
#include "ui/controls/suggestions_list_ctrl.h"

#include <algorithm>

#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "ui/draw/dpi.h"
#include "ui/draw/icon_draw.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/luminance.h"
#include "ui/theme/ui_fonts.h"
#include "ui/window/window_placement.h"

namespace controls {
namespace {

constexpr int kIconSide = 16;
constexpr int kLuminanceStep = 10;

bool RegisterSuggestionsClass() {
  wingui::WindowClassInfo info;
  info.name = kSuggestionsListClass;
  info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  // A system colour index used as a class brush must be raised by one, so that index 0 is not
  // taken for no brush.
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

// Measures in the font selected into the device context, so the caller has to select the list's
// font first.
int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size = {};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

// ---------------------------------------------------------------------------
// The inner list

bool ListBoxSuggestions::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  HWND popup = ::GetParent(hwnd());
  if (msg == WM_LBUTTONDBLCLK) {
    ::SendMessageW(popup, WM_SUGGESTION_CHOSEN, 0, 0);
    result = 0;
    return true;
  }
  // Enter and Escape act on the popup and then still go on to ControlSubclass, while a double
  // click ends above.
  if (msg == WM_KEYDOWN) {
    if (wparam == VK_RETURN)
      ::SendMessageW(popup, WM_SUGGESTION_CHOSEN, 0, 0);
    else if (wparam == VK_ESCAPE)
      ::ShowWindow(popup, SW_HIDE);
  }
  return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
}

// ---------------------------------------------------------------------------
// The popup

SuggestionsListCtrl::~SuggestionsListCtrl() {
  // Done here, while this class's ProcessMessage and members still exist, since the handling of
  // WM_DESTROY needs them.
  Destroy();
  // A fetch started without a popup has nothing to join it.
  thread_.Join();
}

bool SuggestionsListCtrl::Create(HWND owner, ISuggestionsProvider* source, bool ownerDrawn) {
  if (IsWindow() || !RegisterSuggestionsClass()) return false;
  // These are set before Window::Create because WM_CREATE arrives inside that call and reads
  // ownerDrawn_ to choose the list's style.
  owner_ = owner;
  source_ = source;
  ownerDrawn_ = ownerDrawn;
  wingui::CreateArgs args;
  args.className = kSuggestionsListClass;
  args.parent = owner;
  args.style = WS_POPUP;
  args.x = 0;
  args.y = 0;
  args.width = 1;
  args.height = 1;
  return Window::Create(args) != nullptr;
}

void SuggestionsListCtrl::Request(const std::wstring& text, int x, int y, int width,
                                  DWORD context) {
  // The running fetch reads text_ and the fields below, so they must not change under it.
  if (thread_.IsRunning()) return;
  text_ = text;
  x_ = x;
  y_ = y;
  width_ = width;
  context_ = context;
  // Set before the thread starts; otherwise a quick fetch could still see false from an earlier
  // Hide and drop its result.
  wanted_ = true;
  if (source_) source_->BeginRequest(text_, static_cast<int>(context_));
  thread_.Start(this);
}

void SuggestionsListCtrl::Hide() {
  // Cleared before the window is hidden, so that a Fill testing it after the hide does not bring
  // the popup back.
  wanted_ = false;
  if (IsWindow()) ::ShowWindow(hwnd(), SW_HIDE);
}

bool SuggestionsListCtrl::IsVisible() const { return IsWindow() && ::IsWindowVisible(hwnd()); }

bool SuggestionsListCtrl::ChooseSelected() {
  if (!IsVisible()) return false;
  // The owner gets a bare pointer into this local string, good only during the send, so it must
  // copy what it wants to keep.
  std::wstring text;
  if (!list_.GetItemText(text, -1)) return false;
  ::SendMessageW(owner_, WM_SUGGESTION_CHOSEN, 0, reinterpret_cast<LPARAM>(text.c_str()));
  return true;
}

bool SuggestionsListCtrl::IsOwnWindow(HWND window) const {
  return window && (window == hwnd() || window == list_.hwnd());
}

void SuggestionsListCtrl::FocusList() {
  if (list_.hwnd()) ::SetFocus(list_.hwnd());
}

LRESULT SuggestionsListCtrl::SendToList(UINT msg, WPARAM wparam, LPARAM lparam) {
  return list_.hwnd() ? ::SendMessageW(list_.hwnd(), msg, wparam, lparam) : 0;
}

void SuggestionsListCtrl::Run() {
  SuggestionList suggestions;
  if (source_) source_->GetSuggestions(text_, static_cast<int>(context_), suggestions);
  // An empty answer, or a Hide during the fetch, takes the other branch, which also puts away a
  // popup still showing earlier proposals.
  if (wanted_ && !suggestions.empty() && IsWindow()) {
    Fill(suggestions);
  } else if (IsWindow()) {
    // Sent, not called: the popup belongs to the UI thread.
    wanted_ = false;
    ::ShowWindow(hwnd(), SW_HIDE);
  }
}

// Runs on the fetch thread; every call below reaches the UI thread's windows
// as a sent message.
void SuggestionsListCtrl::Fill(const SuggestionList& suggestions) {
  HWND popup = hwnd();
  HWND list = list_.hwnd();
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  int rowHeight = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  int rows = std::min(static_cast<int>(suggestions.size()), kVisibleRows);
  // With 25 proposals, rows of 20 pixels and inset_ 1 this is 10 * 20 + 2 = 202; the other rows
  // are reached by scrolling.
  int height = rows * rowHeight + 2 * inset_;

  // Text is measured only when the width is to fit it; dc stays null for a fixed width and the
  // steps that use it are skipped.
  HDC dc = width_ == -1 ? ::GetWindowDC(popup) : nullptr;
  HGDIOBJ oldFont = dc ? ::SelectObject(dc, theme::GetUiFont()) : nullptr;
  int widest = 0;
  int exact = -1;
  for (const Suggestion& suggestion : suggestions) {
    LRESULT index =
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(suggestion.text.c_str()));
    // LB_ADDSTRING reports failure as a negative value; such a proposal is left out and the rest
    // still go in.
    if (index < 0) continue;
    // DrawRow reads the icon back from the item data, which stays 0 for a row without one.
    if (suggestion.icon)
      ::SendMessageW(list, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(suggestion.icon));
    // The first row equal to the requested text, case included, is selected later. The list is
    // created without LBS_SORT, so rows added afterwards go to the end and leave this index valid.
    if (exact < 0 && suggestion.text == text_) exact = static_cast<int>(index);
    if (dc) widest = std::max(widest, TextWidth(dc, suggestion.text));
  }
  if (dc) {
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(popup, dc);
  }
  int width = width_;
  // A widest text of 180 with inset_ 1, an edge of 2 and a scroll bar of 17 gives 201.
  if (width == -1)
    width = widest + 2 * inset_ + ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL);

  ::SetWindowPos(popup, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // Copies are adjusted, so the requested place stays as given. The popup already has its final
  // size at this point.
  int x = x_, y = y_;
  FitToWorkArea(popup, x, y);
  // A Hide that came while the rows were added still wins.
  if (wanted_)
    ::SetWindowPos(popup, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The reset above cleared any selection, so without an exact match the list opens with no row
  // chosen.
  if (exact >= 0) ::SendMessageW(list, LB_SETCURSEL, exact, 0);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

void SuggestionsListCtrl::LayoutList() {
  if (!list_.hwnd()) return;
  RECT client = {};
  ::GetClientRect(hwnd(), &client);
  // The popup starts as 1 x 1, where 1 - 2 * 1 would be negative; the limit makes that 0. A client
  // width of 200 with inset_ 1 gives 198.
  int width = std::max(0, static_cast<int>(client.right - client.left) - 2 * inset_);
  int height = std::max(0, static_cast<int>(client.bottom - client.top) - 2 * inset_);
  ::SetWindowPos(list_.hwnd(), nullptr, inset_, inset_, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void SuggestionsListCtrl::PaintFrame(HDC dc) {
  const theme::ColorTheme* colors = theme::GetColorTheme();
  COLORREF back = colors->ClientBackColor();
  // The frame is a shade of the background, darker on a light theme and lighter on a dark one,
  // drawn in the margin that LayoutList leaves around the list.
  COLORREF frame =
      theme::AdjustLuminance(back, theme::IsLightColor(back) ? -kLuminanceStep : kLuminanceStep);
  RECT client = {};
  ::GetClientRect(hwnd(), &client);
  HBRUSH brush = ::CreateSolidBrush(frame);
  ::FrameRect(dc, &client, brush);
  ::DeleteObject(brush);
}

void SuggestionsListCtrl::DrawRow(DRAWITEMSTRUCT& item) {
  // An item id of -1 comes with an empty list, when there is no row to draw.
  if (!ownerDrawn_ || item.itemID == static_cast<UINT>(-1)) return;
  const theme::ColorTheme* colors = theme::GetColorTheme();
  bool selected = (item.itemState & ODS_SELECTED) != 0;
  RECT row = item.rcItem;
  if (selected) {
    ::FillRect(item.hDC, &row, ::GetSysColorBrush(COLOR_HIGHLIGHT));
  } else {
    HBRUSH brush = ::CreateSolidBrush(colors->ClientBackColor());
    ::FillRect(item.hDC, &row, brush);
    ::DeleteObject(brush);
  }
  int side = row.bottom - row.top;
  // The icon's square is as wide as the row is high and is kept even without an icon, so the texts
  // line up: in a row 24 high they start 24 pixels in.
  RECT square = {row.left, row.top, row.left + side, row.bottom};
  if (auto icon = reinterpret_cast<HICON>(item.itemData))
    ui::DrawSmallIcon(item.hDC, icon, square, true);
  std::wstring text;
  list_.GetItemText(text, static_cast<int>(item.itemID));
  RECT textRect = {square.right, row.top, row.right, row.bottom};
  int oldMode = ::SetBkMode(item.hDC, TRANSPARENT);
  COLORREF oldColor = ::SetTextColor(
      item.hDC, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : colors->GetEditColors(0).Text);
  ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  ::SetTextColor(item.hDC, oldColor);
  ::SetBkMode(item.hDC, oldMode);
}

bool SuggestionsListCtrl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_CREATE: {
      inset_ = ui::ScaleForDpi(1);
      DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
      // LBS_HASSTRINGS makes the list keep the texts itself; without it an owner-drawn list would
      // store the pointer passed to LB_ADDSTRING, which dies with the fetched suggestions.
      if (ownerDrawn_) style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
      // Notifications stay with the list: the popup chooses on the list's
      // own keys and double clicks.
      HWND list = ::CreateWindowExW(0, kListBoxClass, L"", style, 0, 0, 0, 0, hwnd(), nullptr,
                                    wingui::GetModuleInstance(), nullptr);
      if (!list) {
        // A result of -1 from WM_CREATE makes the popup's own creation fail, so Create returns
        // false.
        result = -1;
        return true;
      }
      list_.SetHandle(list);
      list_.Attach(list);
      ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(theme::GetUiFont()), FALSE);
      LayoutList();
      result = 0;
      return true;
    }
    case WM_DESTROY:
      // The order matters: clearing wanted_ keeps a late result from showing, and the join comes
      // before the detach because Fill still sends to the list. The child list outlives this
      // message, as Windows destroys children after the parent's WM_DESTROY.
      wanted_ = false;
      thread_.Join();
      list_.Detach();
      break;
    case WM_SIZE:
      LayoutList();
      result = 0;
      return true;
    case WM_ERASEBKGND:
      PaintFrame(reinterpret_cast<HDC>(wparam));
      result = 1;
      return true;
    case WM_CTLCOLORLISTBOX: {
      const theme::ColorTheme* colors = theme::GetColorTheme();
      HDC dc = reinterpret_cast<HDC>(wparam);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, colors->GetEditColors(0).Text);
      // Windows does not delete the brush returned here, so one created for each message would
      // leak.
      result = reinterpret_cast<LRESULT>(colors->ClientBackBrush());
      return true;
    }
    // A fixed-height list sends this while it is being created, before list_ has its handle. An
    // incoming height of 13 at scale 1 gives 16 + 2 * 4 = 24.
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      item.itemHeight =
          std::max(static_cast<int>(item.itemHeight), kIconSide) + 2 * ui::ScaleForDpi(4);
      result = TRUE;
      return true;
    }
    case WM_DRAWITEM:
      DrawRow(*reinterpret_cast<DRAWITEMSTRUCT*>(lparam));
      result = TRUE;
      return true;
    // The inner list sends this without a text; ChooseSelected sends the same message to the owner
    // with the text added.
    case WM_SUGGESTION_CHOSEN:
      ChooseSelected();
      result = 0;
      return true;
    default:
      break;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace controls
