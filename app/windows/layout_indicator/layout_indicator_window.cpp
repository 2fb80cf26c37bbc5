/*
 * Watches the input state of the program in front and pops up a small topmost label when its focus
 * or layout changes. SetMode creates or destroys the window, and creation starts the timer that
 * drives Poll, so polling goes on while the label is hidden. Poll compares each state with the
 * last one it accepted and either hides the label or passes an anchor point to ShowLabel, which
 * stores the text that OnPaint draws and starts the hide timer.
 */
#include "app/windows/layout_indicator/layout_indicator_window.h"

#include "foundation/settings/options.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "platform/win/unique_handle.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/theme/system_colors.h"
#include "ui/theme/ui_fonts.h"

namespace windows {
namespace {

int Gap() { return ui::ScaleForDpi(2); }

std::wstring LocaleText(LCID locale, LCTYPE type, int capacity) {
  std::wstring text(static_cast<size_t>(capacity), L'\0');
  const int length = ::GetLocaleInfoW(locale, type, text.data(), capacity);
  // The returned length counts the terminating null: for "en" it is 3, and the text is cut to 2. A
  // failed call returns 0 and gives an empty text.
  text.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  return text;
}

}  // namespace

std::wstring BuildLayoutLabel(HKL layout, int mode) {
  // The low word of a layout handle is its language identifier, so 0x04090409 gives 0x0409.
  const LCID language = LOWORD(reinterpret_cast<UINT_PTR>(layout));
  if (mode == kLayoutIndicatorCode) {
    std::wstring code = LocaleText(language, LOCALE_SISO639LANGNAME, 9);
    if (!code.empty()) ::CharUpperBuffW(code.data(), static_cast<DWORD>(code.size()));
    return code;
  }
  return LocaleText(language, LOCALE_SLANGUAGE, 128);
}

LayoutIndicatorWindow::LayoutIndicatorWindow() : reader_(ReadLayoutInputState) {}

LayoutIndicatorWindow::~LayoutIndicatorWindow() { Destroy(); }

void LayoutIndicatorWindow::SetMode(int mode) {
  if (IsWindow()) Destroy();
  // Stored only after Destroy, because OnDestroy sets mode_ back to off.
  mode_ = mode;
  if (mode_ != kLayoutIndicatorOff) CreateIndicator();
}

bool LayoutIndicatorWindow::CreateIndicator() {
  wingui::WindowClassInfo info;
  info.name = kLayoutIndicatorClass;
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  if (!wingui::RegisterWindowClass(info)) return false;
  wingui::CreateArgs args;
  args.className = kLayoutIndicatorClass;
  args.style = WS_POPUP;
  args.exStyle = WS_EX_NOACTIVATE | WS_EX_TOPMOST;
  return Window::Create(args) != nullptr;
}

LRESULT LayoutIndicatorWindow::OnCreate(CREATESTRUCTW&) {
  SetTimer(kLayoutPollTimer, kLayoutPollInterval);
  return 0;
}

void LayoutIndicatorWindow::OnDestroy() {
  KillTimer(kLayoutPollTimer);
  KillTimer(kLayoutHideTimer);
  // With the last focus and layout forgotten, a newly created window treats the first recent input
  // as a change.
  lastFocus_ = nullptr;
  lastLayout_ = nullptr;
  label_.clear();
  mode_ = kLayoutIndicatorOff;
  SetHandled(false);
}

void LayoutIndicatorWindow::OnTimer(UINT_PTR id) {
  if (id == kLayoutPollTimer) {
    Poll();
  } else if (id == kLayoutHideTimer) {
    Hide();
  } else {
    SetHandled(false);
  }
}

void LayoutIndicatorWindow::OnMouseMove(UINT, POINT) { Hide(); }

void LayoutIndicatorWindow::Poll() {
  LayoutInputState state;
  if (!reader_ || !reader_(state)) return;
  // Old input returns before lastLayout_ is updated, so a layout change seen now still counts as
  // new at the next input. The limit of 600 ms is longer than the 500 ms between polls, so input
  // given just after one poll is still recent at the next.
  if (state.inputAge > kLayoutRecentInput) return;
  if (state.focus == lastFocus_ && state.layout == lastLayout_) return;
  const bool layoutChanged = state.layout != lastLayout_;
  lastFocus_ = state.focus;
  lastLayout_ = state.layout;
  if (!layoutChanged && !state.caretBlinking) {
    // Only the focus moved, to a place without a caret.
    Hide();
    return;
  }
  // A changed layout is shown even without a blinking caret, then at the mouse pointer.
  POINT anchor = state.cursor;
  if (state.caretBlinking) {
    anchor = POINT{state.caretRect.left, state.caretRect.top};
    ::ClientToScreen(state.caretWindow, &anchor);
  }
  ShowLabel(state.layout, anchor);
}

void LayoutIndicatorWindow::ShowLabel(HKL layout, POINT anchor) {
  label_ = BuildLayoutLabel(layout, mode_);
  const int gap = Gap();
  RECT extent{};
  {
    platform::WindowDc dc(hwnd());
    if (dc) ui::MeasureText(dc.get(), theme::GetDialogFont(), label_, extent);
  }
  // With a gap of 2, a text of 20 by 13 gives a window of 24 by 17. Its top lies 17 + 4 = 21
  // pixels above the anchor, which leaves 4 pixels free below it.
  const int width = extent.right - extent.left + 2 * gap;
  const int height = extent.bottom - extent.top + 2 * gap;
  ::SetWindowPos(hwnd(), HWND_TOPMOST, anchor.x, anchor.y - height - 2 * gap, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Setting a timer that is already running restarts it, so each new label gets its full time.
  SetTimer(kLayoutHideTimer, kLayoutHideDelay);
  ::InvalidateRect(hwnd(), nullptr, FALSE);
  ::UpdateWindow(hwnd());
}

void LayoutIndicatorWindow::Hide() { ::ShowWindow(hwnd(), SW_HIDE); }

void LayoutIndicatorWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd(), &paint);
  if (!dc) return;
  // The popup's own colours, whatever the theme: the label belongs with it.
  const Options& options = GetOptions();
  const RECT client = wingui::GetClientRect(hwnd());
  ui::FillSolidRect(dc, client, static_cast<COLORREF>(options.color_back));
  RECT textRect = client;
  textRect.left += Gap();
  textRect.right -= Gap();
  ui::DrawColoredText(dc, label_, textRect, theme::GetDialogFont(),
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                      static_cast<COLORREF>(options.color_text), theme::kNoColor);
  // Drawn last, so that neither the background nor the text covers the frame.
  ui::FrameSolidRect(dc, client, static_cast<COLORREF>(options.color_frame));
  ::EndPaint(hwnd(), &paint);
}

}  // namespace windows
