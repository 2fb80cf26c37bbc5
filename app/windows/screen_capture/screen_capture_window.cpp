/*
 * Photographs the whole virtual screen, covers it with a topmost window showing a darkened copy,
 * and lets the user mark an area to translate, copy, save or edit. OnCreate takes the photograph
 * and builds the drawing surfaces; the mouse handlers then drive state_ from idle to drawing,
 * moving or resizing and back. Keys, the context menu and the command bar lead to the same
 * actions, which cut the area out with CreateAreaBitmap and close the window on success. Selection
 * and hover rectangles are in client coordinates, and screen_ holds the offset to screen
 * coordinates.
 */
#include "app/windows/screen_capture/screen_capture_window.h"

#include <windowsx.h>

#include <cwchar>
#include <memory>

#include "app/capture/clipboard.h"
#include "app/tasks/ocr_tasks.h"
#include "app/windows/screen_capture/capture_geometry.h"
#include "foundation/image/image_file.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "foundation/system/windows_version.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/dpi.h"
#include "ui/draw/dwm_api.h"
#include "ui/draw/screen_capture.h"
#include "ui/theme/ui_fonts.h"

namespace windows {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The opacity of the black layer out of 255, about an eighth: a channel value of 200 becomes about
// 175.
constexpr BYTE kDarkening = 32;

// The order of the entries is tied to SaveImagePathFor, which reads the 1-based filter index as
// PNG, JPEG or BMP. The list must end with two zeros; the second is the literal's own terminator.
constexpr wchar_t kSaveFilter[] =
    L"Portable Network Graphics (*.png)\0*.png\0"
    L"JPEG Image File (*.jpg;*.jpeg)\0*.jpeg\0"
    L"Bitmap Image (*.bmp)\0*.bmp\0";

bool SystemSaveDialog(HWND owner, const wchar_t* filter, DWORD& filterIndex, std::wstring& path) {
  return ShowSaveFileDialog(owner, filter, filterIndex, path);
}

bool SystemImageEditor(const std::wstring& path) { return ShellOpen(path, L"", L"edit"); }

// Both go through pointers so that tests can run the save and edit paths without a real dialog or
// editor.
SaveImageDialog saveDialog = &SystemSaveDialog;
ImageEditor imageEditor = &SystemImageEditor;

bool RegisterScreenCaptureClass() {
  wingui::WindowClassInfo info;
  info.name = kScreenCaptureClass;
  info.style = CS_DBLCLKS;
  // No class cursor: WM_SETCURSOR picks one for every spot.
  return wingui::RegisterWindowClass(info);
}

HICON LoadBarIcon(int id) {
  // The icon is loaded at the scaled size rather than stretched later. It is not a shared one, so
  // the caller has to destroy it; CreateBar keeps it in icons_ for that.
  const int size = ui::ScaleIconSizeForDpi(16);
  return static_cast<HICON>(::LoadImageW(wingui::GetModuleInstance(), MAKEINTRESOURCEW(id),
                                         IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

std::wstring TooltipText(UINT item, const wchar_t* text, const wchar_t* shortcut) {
  std::wstring tip = GetLocalizedMenuItemText(kCaptureMenuTextId, item, text);
  // The shortcut strings bring their own blank and brackets, giving "Close (Esc)".
  if (shortcut) tip += shortcut;
  return tip;
}

// The rectangle by which a window is offered as a selection, in screen
// coordinates.
bool GetFrameRect(HWND window, RECT& rect) {
  if (!::GetWindowRect(window, &rect)) return false;
  // With composition on, the plain window rectangle also takes in invisible resize borders, so the
  // frame that is really drawn is asked for.
  if (ui::DwmApi::Instance().IsCompositionEnabled()) {
    ui::DwmApi::Instance().GetExtendedFrameBounds(window, rect);
  } else if (::IsZoomed(window) && GetWindowsVersion() < kWindows10) {
    // A maximised window's borders hang off the screen before Windows 10.
    WINDOWINFO info{sizeof(info)};
    if (::GetWindowInfo(window, &info))
      ::InflateRect(&rect, -static_cast<int>(info.cxWindowBorders),
                    -static_cast<int>(info.cyWindowBorders));
  }
  return !::IsRectEmpty(&rect);
}

// Carries the question and the answer through the LPARAM of EnumWindows. The point and the found
// rectangle are in screen coordinates.
struct HoverSearch {
  HWND self;
  POINT point;
  RECT found;
  bool any;
};

BOOL CALLBACK FindHoverWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<HoverSearch*>(param);
  // Our own window and what it owns (the bar's tooltip) are not on the photograph.
  if (window == search.self || ::GetWindow(window, GW_OWNER) == search.self) return TRUE;
  if (!::IsWindowVisible(window)) return TRUE;
  RECT frame;
  if (!GetFrameRect(window, frame) || !::PtInRect(&frame, search.point)) return TRUE;
  // EnumWindows goes from the top of the stacking order down, so the first match is the window the
  // user sees at that point, and FALSE ends the search there.
  search.found = frame;
  search.any = true;
  return FALSE;
}

}  // namespace

void SetSaveImageDialogForTesting(SaveImageDialog dialog) {
  saveDialog = dialog ? dialog : &SystemSaveDialog;
}

void SetImageEditorForTesting(ImageEditor editor) {
  imageEditor = editor ? editor : &SystemImageEditor;
}

// The chosen filter decides the format, not the name typed: "a.png" under the JPEG filter becomes
// "a.png.jpeg", while "a.PNG" under the PNG filter stays as it is. Any index other than 2 or 3
// means PNG.
std::wstring SaveImagePathFor(const std::wstring& chosen, DWORD filterIndex, int& format) {
  const wchar_t* extension = L".png";
  format = kImagePng;
  if (filterIndex == 2) {
    extension = L".jpeg";
    format = kImageJpeg;
  } else if (filterIndex == 3) {
    extension = L".bmp";
    format = kImageBmp;
  }
  const size_t length = std::wcslen(extension);
  // The length is tested first so that the pointer to the name's end cannot fall before its start.
  if (chosen.size() >= length && _wcsicmp(chosen.c_str() + chosen.size() - length, extension) == 0)
    return chosen;
  return chosen + extension;
}

ScreenCaptureWindow::ScreenCaptureWindow() {
  RegisterScreenCaptureClass();
  wingui::CreateArgs& args = create_args();
  args.className = kScreenCaptureClass;
  args.style = WS_POPUP | WS_VISIBLE;
  args.exStyle = WS_EX_TOPMOST;
  // The window starts without a size; OnCreate stretches it over the screen once the photograph
  // has been taken, so it does not cover what is being captured.
  args.x = 0;
  args.y = 0;
  args.width = 0;
  args.height = 0;
}

// The window is closed while the members are still alive, because OnDestroy works with them.
ScreenCaptureWindow::~ScreenCaptureWindow() { Close(); }

LRESULT ScreenCaptureWindow::OnCreate(CREATESTRUCTW&) {
  gap_ = ui::ScaleForDpi(6);
  handleHalf_ = ui::ScaleForDpi(3);
  labelPadding_ = ui::ScaleForDpi(4);
  ocrLanguage_ = GetOptions().ocr_language;
  // A stored value outside the language range could not be picked from the menu, so English
  // replaces it. This has to come before CreateBar, which puts the language's name on a button.
  if (!IsOcrLanguageCommand(ocrLanguage_)) ocrLanguage_ = kLanguageEnglish;
  CreateBar();

  state_ = kCaptureIdle;
  handle_ = 0;
  selection_ = RECT{};
  hover_ = RECT{};

  // The busy indicator must not end up on the photograph.
  HWND application = application_window();
  // SendMessage returns only after the application has handled the message, so the indicator has
  // been dealt with before the capture below.
  if (application) ::SendMessageW(application, WM_SHOW_PROGRESS, 0, 0);
  // screen_ is filled along with the photograph and sets all later sizes and offsets. Its left and
  // top are negative when a monitor stands left of or above the primary one.
  photograph_.reset(ui::CaptureVirtualScreen(screen_));
  if (application) ::SendMessageW(application, WM_SHOW_PROGRESS, 1, 0);

  if (photograph_ && PreparePhotograph()) {
    ::SetWindowPos(hwnd(), HWND_TOPMOST, screen_.left, screen_.top, screen_.right - screen_.left,
                   screen_.bottom - screen_.top, SWP_SHOWWINDOW);
    ::SetForegroundWindow(hwnd());
    ::SetActiveWindow(hwnd());
    ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
  } else {
    // The window stays open without a picture. OnPaint, CreateAreaBitmap and PaintBarBackground
    // test for the missing surfaces, so keys can still arrive without harm.
    ReleaseSurfaces();
    photograph_.reset();
    // Still able to take Esc.
    ::SetForegroundWindow(hwnd());
  }
  return 0;
}

// Needs photograph_ and screen_. On failure it leaves what it has made so far for ReleaseSurfaces
// to clear away.
bool ScreenCaptureWindow::PreparePhotograph() {
  windowDc_ = ::GetDC(hwnd());
  if (!windowDc_) return false;
  const int width = screen_.right - screen_.left;
  const int height = screen_.bottom - screen_.top;

  // Three surfaces serve the painting: the plain one holds the photograph, the dark one its dimmed
  // copy, and the back one the composed picture that goes to the window.
  backDc_.reset(::CreateCompatibleDC(windowDc_));
  backBitmap_.reset(::CreateCompatibleBitmap(windowDc_, width, height));
  darkDc_.reset(::CreateCompatibleDC(windowDc_));
  darkBitmap_.reset(::CreateCompatibleBitmap(windowDc_, width, height));
  plainDc_.reset(::CreateCompatibleDC(windowDc_));
  // All are tested before anything is selected, so after a failure here the old handles are still
  // null and ReleaseSurfaces has nothing to put back.
  if (!backDc_ || !backBitmap_ || !darkDc_ || !darkBitmap_ || !plainDc_) return false;
  backOld_ = ::SelectObject(backDc_.get(), backBitmap_.get());
  darkOld_ = ::SelectObject(darkDc_.get(), darkBitmap_.get());
  plainOld_ = ::SelectObject(plainDc_.get(), photograph_.get());

  // A black surface laid over the photograph with a little opacity.
  ::BitBlt(darkDc_.get(), 0, 0, width, height, plainDc_.get(), 0, 0, SRCCOPY);
  platform::MemoryDc blackDc(::CreateCompatibleDC(windowDc_));
  platform::Bitmap black(::CreateCompatibleBitmap(windowDc_, width, height));
  if (!blackDc || !black) return false;
  // The bitmap is destroyed before its context at the end of the function, so it must be selected
  // out again first.
  HGDIOBJ old = ::SelectObject(blackDc.get(), black.get());
  ui::FillSolidRect(blackDc.get(), RECT{0, 0, width, height}, kBlack);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, kDarkening, 0};
  ::AlphaBlend(darkDc_.get(), 0, 0, width, height, blackDc.get(), 0, 0, width, height, blend);
  ::SelectObject(blackDc.get(), old);
  ::BitBlt(backDc_.get(), 0, 0, width, height, darkDc_.get(), 0, 0, SRCCOPY);
  return true;
}

// Copes with surfaces that were only partly made and with a second call, as each handle is tested
// and then cleared. The photograph itself is left to the caller, which can delete it once plainDc_
// has let go of it.
void ScreenCaptureWindow::ReleaseSurfaces() {
  // Bitmaps go back out of their contexts before either is deleted.
  if (backDc_ && backOld_) ::SelectObject(backDc_.get(), backOld_);
  if (darkDc_ && darkOld_) ::SelectObject(darkDc_.get(), darkOld_);
  if (plainDc_ && plainOld_) ::SelectObject(plainDc_.get(), plainOld_);
  backOld_ = darkOld_ = plainOld_ = nullptr;
  backDc_.reset();
  darkDc_.reset();
  plainDc_.reset();
  backBitmap_.reset();
  darkBitmap_.reset();
  // A window's context goes back with the handle it was taken from, so this has to happen while
  // the window still exists.
  if (windowDc_) ::ReleaseDC(hwnd(), windowDc_);
  windowDc_ = nullptr;
}

void ScreenCaptureWindow::OnDestroy() {
  // The language reaches the options only here, when the window goes, whichever way it was closed.
  GetOptions().ocr_language = ocrLanguage_;
  if (bar_.IsWindow()) bar_.Destroy();
  ReleaseSurfaces();
  photograph_.reset();
  menuOpen_ = false;
  state_ = kCaptureIdle;
}

void ScreenCaptureWindow::CreateBar() {
  // The window also works without the bar, through keys and the context menu, so code that uses
  // the bar tests IsWindow first.
  if (!bar_.Create(hwnd(), RECT{0, 0, 0, 0})) return;
  ::ShowWindow(bar_.hwnd(), SW_HIDE);
  struct Button {
    int id;
    int icon;
    UINT item;
    const wchar_t* text;
    const wchar_t* shortcut;
  };
  static constexpr Button kButtons[] = {
      {kCaptureButtonTranslate, 132, kCaptureTranslate, L"Translate", L" (Enter)"},
      {kCaptureButtonCopyText, 180, kCaptureCopyText, L"Copy text", L" (Ctrl+Shift+C)"},
      {kCaptureButtonClose, 161, kCaptureClose, L"Close", L" (Esc)"},
  };
  bar_.AddButton(kCaptureButtonLanguage, GetLanguageName(ocrLanguage_),
                 GetLocalizedMenuItemText(kCaptureMenuTextId, kCaptureOcrLanguage, L"OCR language"),
                 nullptr);
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const Button& button = kButtons[i];
    // icons_ keeps ownership, so the pictures last as long as this object; the bar is given the
    // bare handles.
    icons_[i].reset(LoadBarIcon(button.icon));
    const std::wstring name =
        GetLocalizedMenuItemText(kCaptureMenuTextId, button.item, button.text);
    // A button whose picture is missing says what it does instead.
    bar_.AddButton(button.id, icons_[i] ? std::wstring() : name,
                   TooltipText(button.item, button.text, button.shortcut), icons_[i].get());
  }
  // PlaceBar positions the bar by its actual size, so the layout must be up to date after the last
  // button.
  bar_.Relayout();
}

RECT ScreenCaptureWindow::Bounds() const {
  // A virtual screen from -1920 to 1920 gives a client area from 0 to 3840.
  return RECT{0, 0, screen_.right - screen_.left, screen_.bottom - screen_.top};
}

RECT ScreenCaptureWindow::CurrentSelection() const {
  // During a move selection_ keeps its place from the start of the drag, and the offset is always
  // taken from the press point. Cutting at the edge therefore does not add up: dragging past the
  // border and back restores the full size.
  if (state_ == kCaptureMoving)
    return capture::OffsetAndClip(selection_, current_.x - press_.x, current_.y - press_.y,
                                  Bounds());
  return capture::NormalizeRect(selection_);
}

void ScreenCaptureWindow::PlaceBar() {
  if (!bar_.IsWindow()) return;
  const RECT selection = capture::NormalizeRect(selection_);
  // An empty selection has nothing to act on, so the bar disappears with it.
  if (capture::IsEmptySelection(selection)) {
    ::ShowWindow(bar_.hwnd(), SW_HIDE);
    return;
  }
  RECT barRect;
  ::GetWindowRect(bar_.hwnd(), &barRect);
  const SIZE size{barRect.right - barRect.left, barRect.bottom - barRect.top};
  const POINT at = capture::PlaceBar(selection, size, Bounds(), gap_);
  ::SetWindowPos(bar_.hwnd(), nullptr, at.x, at.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void ScreenCaptureWindow::Repaint() const {
  if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
  // The bar takes its background from the composed picture, so it has to be drawn again whenever
  // that changes.
  if (bar_.IsWindow() && ::IsWindowVisible(bar_.hwnd()))
    ::InvalidateRect(bar_.hwnd(), nullptr, FALSE);
}

// Later steps cover earlier ones: the dark photograph, the selection in its plain colours, the
// hover frame, the selection frame with its size label, and the handles on top. It draws
// CurrentSelection, so a move shows its present place before it is stored.
void ScreenCaptureWindow::PaintInto(HDC dc) const {
  const RECT bounds = Bounds();
  const int width = bounds.right;
  const int height = bounds.bottom;
  ::BitBlt(dc, 0, 0, width, height, darkDc_.get(), 0, 0, SRCCOPY);

  const RECT selection = CurrentSelection();
  const bool hasSelection = !capture::IsEmptySelection(selection);
  if (hasSelection)
    ::BitBlt(dc, selection.left, selection.top, selection.right - selection.left,
             selection.bottom - selection.top, plainDc_.get(), selection.left, selection.top,
             SRCCOPY);

  if (!::IsRectEmpty(&hover_)) {
    ui::FrameSolidRect(dc, hover_, kWhite);
    ui::DrawRectangle(dc, hover_);
  }
  if (!hasSelection) return;
  ui::FrameSolidRect(dc, selection, kWhite);
  ui::DrawRectangle(dc, selection);

  // Two int values need at most 11 characters each, so with the " X " and the terminator 48 is
  // ample.
  wchar_t label[48];
  std::swprintf(label, std::size(label), L"%d X %d",
                static_cast<int>(selection.right - selection.left),
                static_cast<int>(selection.bottom - selection.top));
  HFONT font = theme::GetUiFont();
  RECT extent{};
  ui::MeasureText(dc, font, label, extent);
  const SIZE labelSize{extent.right - extent.left, extent.bottom - extent.top};
  const POINT at = capture::PlaceSizeLabel(selection, labelSize, labelPadding_);
  const RECT labelRect{at.x, at.y, at.x + labelSize.cx + 1, at.y + labelSize.cy + 1};
  ui::DrawColoredText(dc, label, labelRect, font, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX,
                      kWhite, kBlack);

  for (int handle = 1; handle <= capture::kHandleCount; ++handle) {
    const POINT p = capture::HandlePoint(selection, handle);
    // A rectangle's right and bottom are exclusive, hence the added 1. With a half size of 3 the
    // square is 7 pixels wide, just the area that HitHandle accepts.
    const RECT square{p.x - handleHalf_, p.y - handleHalf_, p.x + handleHalf_ + 1,
                      p.y + handleHalf_ + 1};
    ui::FillSolidRect(dc, square, kWhite);
    ui::FrameSolidRect(dc, square, kBlack);
  }
}

void ScreenCaptureWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(hwnd(), &paint);
  if (!dc) return;
  if (photograph_ && backDc_) {
    // The picture is composed off screen in full and only the invalid part is copied, so the steps
    // in between never show as flicker.
    PaintInto(backDc_.get());
    const RECT& area = paint.rcPaint;
    ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, backDc_.get(),
             area.left, area.top, SRCCOPY);
  }
  ::EndPaint(hwnd(), &paint);
}

void ScreenCaptureWindow::PaintBarBackground(HDC dc, const RECT& area) const {
  if (!backDc_ || !bar_.IsWindow()) return;
  // Finds where the bar lies in the window so that it shows the picture behind it: with the bar at
  // (300, 200), its point (5, 5) is read from (305, 205).
  POINT origin{0, 0};
  ::MapWindowPoints(bar_.hwnd(), hwnd(), &origin, 1);
  ::BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, backDc_.get(),
           origin.x + area.left, origin.y + area.top, SRCCOPY);
}

bool ScreenCaptureWindow::SetCursorForPoint() const {
  const wchar_t* cursor = IDC_ARROW;
  POINT point;
  ::GetCursorPos(&point);
  ::ScreenToClient(hwnd(), &point);
  const RECT selection = capture::NormalizeRect(selection_);
  int handle = 0;
  // While resizing, the held handle decides, even when the pointer has run ahead of it; otherwise
  // the handle is looked up only in the idle state.
  if (state_ == kCaptureResizing)
    handle = handle_;
  else if (state_ == kCaptureIdle && !capture::IsEmptySelection(selection))
    handle = capture::HitHandle(selection, point, handleHalf_);

  // The order matters: an open menu gets the arrow whatever lies beneath, and handles come before
  // the inside because their squares reach into the selection. Opposite corners, such as 1 and 5,
  // share a shape.
  if (menuOpen_) {
    cursor = IDC_ARROW;
  } else if (state_ == kCaptureDrawing) {
    cursor = IDC_SIZENWSE;
  } else if (handle == 1 || handle == 5) {
    cursor = IDC_SIZENWSE;
  } else if (handle == 2 || handle == 6) {
    cursor = IDC_SIZENS;
  } else if (handle == 3 || handle == 7) {
    cursor = IDC_SIZENESW;
  } else if (handle == 4 || handle == 8) {
    cursor = IDC_SIZEWE;
  } else if (::PtInRect(&selection, point)) {
    cursor = IDC_SIZEALL;
  } else if (state_ == kCaptureIdle) {
    cursor = IDC_CROSS;
  }
  ::SetCursor(::LoadCursorW(nullptr, cursor));
  return true;
}

void ScreenCaptureWindow::UpdateHover(POINT client) {
  const RECT selection = capture::NormalizeRect(selection_);
  // Inside the selection a press moves it, so no window is offered there and the old frame is
  // removed.
  if (::PtInRect(&selection, client)) {
    if (!::IsRectEmpty(&hover_)) {
      hover_ = RECT{};
      Repaint();
    }
    return;
  }
  // Windows report screen coordinates, so the point is shifted by the origin of screen_ and the
  // found rectangle shifted back below, then cut to the photograph.
  HoverSearch search{hwnd(), POINT{client.x + screen_.left, client.y + screen_.top}, {}, false};
  ::EnumWindows(&FindHoverWindow, reinterpret_cast<LPARAM>(&search));
  RECT next{};
  if (search.any) {
    RECT found = search.found;
    ::OffsetRect(&found, -screen_.left, -screen_.top);
    const RECT bounds = Bounds();
    if (!::IntersectRect(&next, &found, &bounds)) next = RECT{};
  }
  // Mouse messages arrive in a stream; repainting only on a change avoids drawing the full screen
  // for each of them.
  if (!::EqualRect(&next, &hover_)) {
    hover_ = next;
    Repaint();
  }
}

void ScreenCaptureWindow::OnMouseMove(UINT, POINT client) {
  // Stored in every state, as CurrentSelection works out a move from it.
  current_ = client;
  switch (state_) {
    case kCaptureIdle:
      UpdateHover(client);
      // UpdateHover repaints by itself when needed, so idle movement skips the repaint below.
      return;
    case kCaptureDrawing:
      selection_.right = client.x;
      selection_.bottom = client.y;
      break;
    case kCaptureResizing:
      capture::ResizeByHandle(selection_, handle_, client);
      break;
    default:
      break;
  }
  Repaint();
}

void ScreenCaptureWindow::OnLButtonDown(UINT, POINT client) {
  // The press point is the origin of a move and also tells a click from a drag on release.
  // Capturing the mouse afterwards brings the release here even outside the window.
  press_ = client;
  current_ = client;
  ::SetCapture(hwnd());
  if (bar_.IsWindow()) ::ShowWindow(bar_.hwnd(), SW_HIDE);
  handle_ = 0;
  const RECT selection = capture::NormalizeRect(selection_);
  const int handle =
      capture::IsEmptySelection(selection) ? 0 : capture::HitHandle(selection, client, handleHalf_);
  // Handles are tried before the inside, since half of each square lies within the selection and
  // would otherwise start a move.
  if (state_ == kCaptureIdle && handle) {
    // The sides are put in order so that the handle's left, right, top and bottom match the fields
    // ResizeByHandle changes.
    selection_ = selection;
    handle_ = handle;
    state_ = kCaptureResizing;
  } else if (::PtInRect(&selection, client)) {
    selection_ = selection;
    state_ = kCaptureMoving;
  } else {
    // A new selection starts as a single point and counts as empty until the pointer has moved on
    // both axes.
    selection_ = RECT{client.x, client.y, client.x, client.y};
    state_ = kCaptureDrawing;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENWSE));
  }
  Repaint();
}

void ScreenCaptureWindow::OnLButtonUp(UINT keys, POINT client) {
  if (::GetCapture() == hwnd()) ::ReleaseCapture();
  // A release without a press taken by this window has nothing to finish.
  if (state_ == kCaptureIdle) return;
  current_ = client;
  // Inside the selection UpdateHover has emptied hover_, so a click there drops the selection
  // instead.
  if (client.x == press_.x && client.y == press_.y) {
    // A click picks the window under the pointer.
    selection_ = hover_;
    hover_ = RECT{};
  } else if (state_ == kCaptureMoving) {
    selection_ =
        capture::OffsetAndClip(selection_, client.x - press_.x, client.y - press_.y, Bounds());
  }
  // A drag that left the window may end off the photograph.
  const RECT normalized = capture::NormalizeRect(selection_);
  const RECT bounds = Bounds();
  // From here on the stored selection has its sides in order and lies within the photograph; one
  // wholly outside becomes empty.
  if (!::IntersectRect(&selection_, &normalized, &bounds)) selection_ = RECT{};
  state_ = kCaptureIdle;
  handle_ = 0;
  // Releasing with Ctrl held copies the area at once and closes the window; otherwise the bar
  // appears and the choice is left to the user.
  if (capture::IsEmptySelection(selection_) || !(keys & MK_CONTROL)) {
    PlaceBar();
    Repaint();
    return;
  }
  CopyImage();
}

void ScreenCaptureWindow::OnRButtonUp(UINT, POINT client) {
  ScreenCaptureMenu menu;
  if (!menu.Build(ocrLanguage_, !capture::IsEmptySelection(capture::NormalizeRect(selection_))))
    return;
  POINT screen = client;
  ::ClientToScreen(hwnd(), &screen);
  // Track waits until the menu closes, and meanwhile SetCursorForPoint reads this flag to show the
  // arrow.
  menuOpen_ = true;
  const UINT command = menu.Track(hwnd(), screen);
  menuOpen_ = false;
  // A dismissed menu gives 0, which RunCommand ignores.
  RunCommand(command);
}

void ScreenCaptureWindow::ShowLanguageMenu() {
  ScreenCaptureMenu menu;
  if (!menu.BuildLanguages(ocrLanguage_)) return;
  RECT button{};
  bar_.GetButtonRect(kCaptureButtonLanguage, button);
  POINT below{button.left, button.bottom};
  ::ClientToScreen(bar_.hwnd(), &below);
  // The button looks selected for as long as its menu is open.
  bar_.SetButtonFlags(kCaptureButtonLanguage, 0, controls::kButtonSelected);
  menuOpen_ = true;
  const UINT command = menu.Track(hwnd(), below, TPM_LEFTALIGN | TPM_TOPALIGN);
  menuOpen_ = false;
  // Messages are handled while the menu is open and the bar may be gone by now, so it is tested
  // again.
  if (bar_.IsWindow()) bar_.SetButtonFlags(kCaptureButtonLanguage, controls::kButtonSelected, 0);
  RunCommand(command);
}

void ScreenCaptureWindow::RunCommand(UINT command) {
  if (IsOcrLanguageCommand(command)) {
    SetOcrLanguage(static_cast<LanguageId>(command));
    return;
  }
  // Commands from a menu need a real selection. The keys and the bar's buttons call the actions
  // directly, and there an empty selection means the whole photograph.
  const bool hasSelection = !capture::IsEmptySelection(capture::NormalizeRect(selection_));
  switch (command) {
    case kCaptureTranslate:
      if (hasSelection) Translate();
      break;
    case kCaptureCopyImage:
      if (hasSelection) CopyImage();
      break;
    case kCaptureCopyText:
      if (hasSelection) CopyText();
      break;
    case kCaptureSaveImage:
      if (hasSelection) SaveImage();
      break;
    case kCaptureEditImage:
      if (hasSelection) EditImage();
      break;
    case kCaptureSelectAll:
      SelectAll();
      break;
    case kCaptureClearSelection:
      ClearSelection();
      break;
    case kCaptureClose:
      Close();
      break;
    default:
      break;
  }
}

void ScreenCaptureWindow::OnKeyDown(UINT key, LPARAM) {
  // GetKeyState sets the high bit of its short value for a key held down, which makes it negative.
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  switch (key) {
    case VK_RETURN:
      Translate();
      return;
    case VK_ESCAPE:
      Close();
      return;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      // StepSelection takes left and top to be the low edges, so the sides are ordered first.
      selection_ = capture::NormalizeRect(selection_);
      capture::StepSelection(selection_, key, shift, Bounds());
      PlaceBar();
      Repaint();
      return;
    case VK_DELETE:
      ClearSelection();
      return;
    default:
      break;
  }
  if (!ctrl) return;
  switch (key) {
    // The key codes of letters equal their capitals whether Shift is held or not, so Shift is
    // tested separately.
    case 'A':
      SelectAll();
      break;
    case 'C':
      if (shift)
        CopyText();
      else
        CopyImage();
      break;
    case 'S':
      if (shift)
        EditImage();
      else
        SaveImage();
      break;
    default:
      break;
  }
}

bool ScreenCaptureWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_SETCURSOR:
      // The bar keeps its own pointer.
      if (reinterpret_cast<HWND>(wparam) != hwnd() || LOWORD(lparam) != HTCLIENT) break;
      // TRUE tells Windows that the cursor has been set, so nothing further replaces it.
      result = SetCursorForPoint() ? TRUE : FALSE;
      return true;
    case WM_BUTTON_CLICKED: {
      // The message carries a pointer to the button's data, and the id in it selects the action.
      const auto* button = reinterpret_cast<const controls::ButtonInfo*>(wparam);
      result = 0;
      if (!button) return true;
      switch (button->id) {
        case kCaptureButtonLanguage:
          ShowLanguageMenu();
          break;
        case kCaptureButtonTranslate:
          Translate();
          break;
        case kCaptureButtonCopyText:
          CopyText();
          break;
        case kCaptureButtonClose:
          Close();
          break;
        default:
          break;
      }
      return true;
    }
    case WM_PAINT_BACKGROUND:
      // wparam is the context to draw into and lparam points to the area; without an area nothing
      // is drawn.
      if (lparam)
        PaintBarBackground(reinterpret_cast<HDC>(wparam), *reinterpret_cast<RECT*>(lparam));
      result = 0;
      return true;
    default:
      break;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

// The caller owns the returned bitmap. Null means there is no photograph or the copy failed.
HBITMAP ScreenCaptureWindow::CreateAreaBitmap() const {
  if (!photograph_ || !plainDc_) return nullptr;
  const RECT selection = capture::NormalizeRect(selection_);
  // A line has no picture either: take the whole screen as for no selection.
  if (capture::IsEmptySelection(selection))
    return static_cast<HBITMAP>(
        ::CopyImage(photograph_.get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  const int width = selection.right - selection.left;
  const int height = selection.bottom - selection.top;
  // The bitmap is made to match plainDc_, which has the photograph selected. A fresh memory
  // context holds a monochrome bitmap, and matching that would lose the colours.
  platform::Bitmap area(::CreateCompatibleBitmap(plainDc_.get(), width, height));
  platform::MemoryDc dc(::CreateCompatibleDC(plainDc_.get()));
  if (!area || !dc) return nullptr;
  HGDIOBJ old = ::SelectObject(dc.get(), area.get());
  const bool copied = ::BitBlt(dc.get(), 0, 0, width, height, plainDc_.get(), selection.left,
                               selection.top, SRCCOPY) != FALSE;
  ::SelectObject(dc.get(), old);
  // On success the handle leaves its owner; on failure the owner deletes it.
  return copied ? area.release() : nullptr;
}

template <class T>
void ScreenCaptureWindow::RunOcrTask() {
  HWND application = application_window();
  // While the application is busy nothing happens and the window stays open, so the user can try
  // again with the same selection.
  if (!application || !::SendMessageW(application, WM_QUERY_IDLE, 0, 0)) return;
  HBITMAP area = CreateAreaBitmap();
  if (!area) return;
  auto task = std::make_unique<T>(application, area, ocrLanguage_);
  // The pointer travels in a posted message, and whoever handles it takes over the task. Ownership
  // is given up only after posting has succeeded; if it fails, the task is deleted here and the
  // window stays.
  if (!::PostMessageW(application, WM_RUN_TASK, reinterpret_cast<WPARAM>(task.get()), 0)) return;
  task.release();
  Close();
}

void ScreenCaptureWindow::Translate() { RunOcrTask<tasks::TaskOcr>(); }

void ScreenCaptureWindow::CopyText() { RunOcrTask<tasks::TaskOcrCopyImageTextToClipboard>(); }

void ScreenCaptureWindow::CopyImage() {
  HBITMAP area = CreateAreaBitmap();
  if (!area) return;
  // The bitmap is handed over with its ownership, so it must not be used or deleted here
  // afterwards.
  SetClipboardBitmap(platform::Bitmap(area));
  Close();
}

bool ScreenCaptureWindow::SaveAreaToFile(std::wstring& path) {
  std::wstring chosen = GetOptions().save_image_path;
  const size_t slash = chosen.find_last_of(L"\\/");
  const size_t dot = chosen.find_last_of(L'.');
  // The old extension is dropped so that the chosen filter can add its own. A dot counts only
  // after the last separator: "C:\a\shot.png" becomes "C:\a\shot", while "C:\a.b\shot" stays
  // whole.
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) chosen.resize(dot);
  DWORD filterIndex = 1;
  // A cancelled dialog or an empty name returns false, which keeps the window and the selection.
  if (!saveDialog(hwnd(), kSaveFilter, filterIndex, chosen) || chosen.empty()) return false;
  int format = kImagePng;
  path = SaveImagePathFor(chosen, filterIndex, format);
  platform::Bitmap area(CreateAreaBitmap());
  // Closing after a failed write would throw the picture away unsaved.
  if (!area || !SaveBitmapToFile(format, area.get(), path)) return false;
  // The path is remembered only after the file has been written, and the next save starts from its
  // folder and name.
  GetOptions().save_image_path = path;
  return true;
}

void ScreenCaptureWindow::SaveImage() {
  std::wstring path;
  // After a cancelled dialog or a failed write the window remains, with the selection ready for
  // another attempt.
  if (SaveAreaToFile(path)) Close();
}

void ScreenCaptureWindow::EditImage() {
  std::wstring path;
  if (!SaveAreaToFile(path)) return;
  // The file is completely written before the editor is asked to open it.
  imageEditor(path);
  Close();
}

void ScreenCaptureWindow::SelectAll() {
  // The stored selection covers the photograph exactly, so PlaceBar finds no room below or above
  // and puts the bar inside its lower end.
  selection_ = Bounds();
  PlaceBar();
  Repaint();
}

void ScreenCaptureWindow::ClearSelection() {
  selection_ = RECT{};
  // With nothing selected this hides the bar.
  PlaceBar();
  Repaint();
}

void ScreenCaptureWindow::SetOcrLanguage(LanguageId language) {
  // Picking the current language again changes nothing, so the bar is not disturbed.
  if (!IsOcrLanguageCommand(language) || language == ocrLanguage_ || !IsWindow()) return;
  ocrLanguage_ = language;
  bar_.SetButtonText(kCaptureButtonLanguage, GetLanguageName(language));
  // The new name may change the width of the bar, which is aligned to the selection's right side,
  // so it is placed anew.
  PlaceBar();
  Repaint();
}

}  // namespace windows
