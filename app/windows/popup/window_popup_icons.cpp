/*
 * Shows a one-cell bar near the pointer that widens to a row of actions on hover and turns a click
 * into a task for the request window. Width, painting and click handling each rebuild the cell
 * list from the current options, so a position means the same cell in all three. A click runs its
 * cell first and then closes the bar. The text player is observed from window creation to
 * destruction, so that the listen icon follows playback.
 */
#include "app/windows/popup/window_popup_icons.h"

#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/popup/popup_colors.h"
#include "app/windows/popup/popup_requests.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/icon_draw.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

// The order of the rows is the order of the cells on the bar. The bits match the kPopupIcon
// constants of the translation popup.
constexpr struct {
  IconBarCell cell;
  int bit;
} kOptionalCells[] = {
    {kIconBarDictionary, 2},
    {kIconBarListen, 4},
    {kIconBarCopy, 8},
    {kIconBarReplace, 16},
};

HICON CellIcon(IconBarCell cell) {
  switch (cell) {
    case kIconBarTranslate:
      return LoadIconById(IDI_MAIN, 16);
    case kIconBarDictionary:
      return LoadIconById(IDI_DICTIONARY_DEFAULT, 16);
    case kIconBarListen:
      // The icon depends on the player's state at paint time, which is why playback notices only
      // need to invalidate the window.
      return LoadIconById(GetTextPlayer().IsPlaying() ? IDI_LISTEN_STOP : IDI_LISTEN, 16);
    case kIconBarCopy:
      return LoadIconById(IDI_COPY, 16);
    case kIconBarReplace:
      return LoadIconById(IDI_REPLACE, 16);
  }
  return nullptr;
}

bool HasListenService() { return GetServicesFactory().GetListenService() != nullptr; }

}  // namespace

// A value of 10 has bits 2 and 8 set and gives translate, dictionary, copy. With 0 the translate
// cell remains, so the list is not empty.
std::vector<IconBarCell> GetIconBarCells(int popupIcons) {
  std::vector<IconBarCell> cells{kIconBarTranslate};
  for (const auto& optional : kOptionalCells) {
    if (popupIcons & optional.bit) cells.push_back(optional.cell);
  }
  return cells;
}

WindowPopupIcons::~WindowPopupIcons() {
  // The window must go while this object still answers its last messages.
  Close();
  // WM_DESTROY normally has removed the observer already; this covers the case where the flag is
  // still set, so the player keeps no pointer to a dead object.
  if (observing_) GetTextPlayer().RemoveObserver(this);
}

void WindowPopupIcons::ShowAtCursor(HWND requestWindow) {
  // Creation comes first because WM_CREATE computes cell_, which the placement below needs.
  if (!Create(requestWindow, WS_EX_NOACTIVATE)) return;
  POINT at{};
  if (!GetPopupPointNearCursor(at, false)) return;
  HWND foreground = ::GetForegroundWindow();
  if (foreground && wingui::HasClassName(foreground, kOperaWindowClass)) {
    // That browser opens its own selection menu where the bar would go.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const int offset = CursorOffset();
    // With the pointer at 500,500, an offset of 16 and a cell of 22, the bar's corner goes to
    // 461,469. Its right edge is then 17 pixels left of the pointer and its bottom edge 9 above
    // it.
    at.x = cursor.x - offset - 1 - cell_;
    at.y = cursor.y - 1 - offset / 2 - cell_;
  }
  ShowAt(at, false);
}

void WindowPopupIcons::OnPlaybackStarted() { Redraw(); }

void WindowPopupIcons::OnPlaybackStopped() { Redraw(); }

void WindowPopupIcons::Redraw() {
  // May run on the player's threads: only the thread-safe invalidation.
  HWND window = hwnd();
  if (window && ::IsWindowVisible(window)) ::InvalidateRect(window, nullptr, FALSE);
}

// Creation and destruction go on to the base class after the work here, because the base stops its
// auto-hide timer on WM_DESTROY.
bool WindowPopupIcons::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_CREATE:
      cell_ = ui::ScaleForDpi(kIconBarCellDesign);
      SetWindowSize(hwnd(), cell_, cell_);
      if (!observing_) {
        GetTextPlayer().AddObserver(this);
        observing_ = true;
      }
      setAutoHideDelay(kIconBarAutoHideDelay);
      break;
    case WM_DESTROY:
      if (observing_) {
        GetTextPlayer().RemoveObserver(this);
        observing_ = false;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      Paint(dc, wingui::GetClientRect(hwnd()));
      ::EndPaint(hwnd(), &paint);
      result = 0;
      return true;
    }
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
      result = 1;
      return true;
    // A click must not activate the bar, or the program holding the selection would lose the
    // focus.
    case WM_MOUSEACTIVATE:
      result = MA_NOACTIVATE;
      return true;
    case WM_LBUTTONUP:
      // The coordinate is signed; without the cast a negative x would turn into a large positive
      // one.
      OnClick(static_cast<short>(LOWORD(lparam)));
      result = 0;
      return true;
    default:
      break;
  }
  return WindowPopupBase::ProcessMessage(msg, wparam, lparam, result);
}

void WindowPopupIcons::OnHoverStart() {
  // Five cells of 22 pixels make the bar 110 wide.
  const int cells = static_cast<int>(GetIconBarCells(GetOptions().popup_icons).size());
  SetWindowSize(hwnd(), cell_ * cells, cell_);
}

void WindowPopupIcons::OnHoverEnd() { SetWindowSize(hwnd(), cell_, cell_); }

void WindowPopupIcons::Paint(HDC dc, const RECT& client) {
  COLORREF back, caption, frame, text;
  GetPopupColors(back, caption, frame, text);
  ui::FillSolidRect(dc, client, back);
  // Whether the bar is unfolded is read from the client width, not from the hover state, so the
  // picture fits the size passed in.
  const bool unfolded = client.right - client.left > cell_;
  const bool canListen = HasListenService();
  int left = client.left;
  for (IconBarCell cell : GetIconBarCells(GetOptions().popup_icons)) {
    if (cell != kIconBarTranslate && !unfolded) break;
    const RECT rect{left, client.top, left + cell_, client.top + cell_};
    ui::DrawSmallIcon(dc, CellIcon(cell), rect, cell != kIconBarListen || canListen);
    left += cell_;
  }
  ui::FrameSolidRect(dc, client, frame);
}

void WindowPopupIcons::OnClick(int x) {
  const std::vector<IconBarCell> cells = GetIconBarCells(GetOptions().popup_icons);
  // With cells of 22, x = 50 gives index 2, the third cell. A negative x or a zero cell size gives
  // -1, which runs nothing but still closes the bar.
  const int index = cell_ > 0 && x >= 0 ? x / cell_ : -1;
  if (index >= 0 && index < static_cast<int>(cells.size())) {
    const IconBarCell cell = cells[static_cast<size_t>(index)];
    // Without a listen service the grey listen cell is inert and the bar stays.
    if (cell == kIconBarListen && !HasListenService()) return;
    // This must precede Close, since translating reads the bar's window position.
    RunCell(cell);
  }
  Close();
}

// Listen is handled ahead of the idle test so that a running playback can be stopped while the
// worker is busy. Other requests are dropped, not queued, when the worker is not idle.
void WindowPopupIcons::RunCell(IconBarCell cell) {
  HWND request = requestWindow();
  using namespace tasks;
  if (cell == kIconBarListen) {
    if (StopReadingAloud()) return;
    if (IsRequestWindowIdle(request))
      PostTaskTo(request, std::make_unique<TaskListenText>(request, kTextFromRecord, std::wstring(),
                                                           kLanguageAutoDetect, false, 0));
    return;
  }
  if (!IsRequestWindowIdle(request)) return;
  switch (cell) {
    case kIconBarTranslate: {
      POINT corner{};
      if (!GetNormalWindowPosition(hwnd(), corner)) {
        const RECT rect = wingui::GetWindowRect(hwnd());
        corner = POINT{rect.left, rect.top};
      }
      // The popup's frame lands where the bar stood.
      const int frame = GetOptions().popup_window_frame_thickness;
      PostTaskTo(request, std::make_unique<TaskShowPopupWindow>(
                              request, kTextFromSelection, kPopupMouseSelection, corner.x - frame,
                              corner.y - frame, false));
      break;
    }
    case kIconBarDictionary:
      PostTaskTo(request,
                 std::make_unique<TaskDictionary>(request, kTextFromSelection, true, std::wstring(),
                                                  kLanguageAutoDetect, kLanguageAutoDetect));
      break;
    case kIconBarCopy:
      PostTaskTo(request, std::make_unique<TaskCopySelection>(request));
      break;
    case kIconBarReplace:
      PostTaskTo(request, std::make_unique<TaskReplaceSelection>(request));
      break;
    default:
      break;
  }
}

}  // namespace windows
