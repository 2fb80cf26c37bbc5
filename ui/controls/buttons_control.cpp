/*
 * Draws a row of buttons in columns of equal width and turns mouse presses on them into messages
 * to the parent. A press captures the mouse and remembers the button's id; the release acts only
 * when it lands on that same button. Depending on mode_ and the mouse button, it then reports a
 * click or changes the selection and reports that. ColumnWidth is the common basis for painting,
 * hit testing and tooltip areas, so a change to the layout has to keep all three in step.
 */
#include "ui/controls/buttons_control.h"

#include <windowsx.h>

#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "ui/draw/draw_util.h"
#include "ui/draw/icon_draw.h"
#include "ui/draw/memory_dc.h"
#include "ui/skin/themed_frame.h"
#include "ui/theme/color_theme.h"

namespace controls {
namespace {

bool RegisterButtonsClass() {
  wingui::WindowClassInfo info;
  info.name = kButtonsControlClass;
  // Column widths depend on the client width, so a resize has to repaint the whole strip.
  // CS_DBLCLKS turns the second press of a double click into a message of its own, which does not
  // reach Press.
  info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  info.background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  info.cursor = ::LoadCursorW(nullptr, IDC_ARROW);
  return wingui::RegisterWindowClass(info);
}

POINT PointFrom(LPARAM lparam) { return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}; }

// Measures with the same font DrawButton uses; without a device context the width counts as 0.
int CaptionWidth(HWND window, const std::wstring& text) {
  HDC dc = ::GetDC(window);
  if (!dc) return 0;
  RECT extent{};
  ui::MeasureText(dc, theme::GetDialogFont(), text, extent);
  ::ReleaseDC(window, dc);
  return extent.right - extent.left;
}

}  // namespace

bool ButtonsControl::Create(HWND parent, const RECT& rect, UINT id) {
  if (IsWindow() || !RegisterButtonsClass()) return false;
  wingui::CreateArgs args;
  args.className = kButtonsControlClass;
  args.parent = parent;
  args.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  args.x = rect.left;
  args.y = rect.top;
  args.width = rect.right - rect.left;
  args.height = rect.bottom - rect.top;
  args.idOrMenu = id;
  return Window::Create(args) != nullptr;
}

ButtonInfo* ButtonsControl::AddButton(int id, const std::wstring& text, const std::wstring& tooltip,
                                      HICON icon) {
  ButtonInfo* added = AddButtonTo(buttons_, id, text, tooltip, icon);
  // One more button narrows the columns of the others, so their tooltip areas have to be set again
  // too.
  UpdateToolTips();
  return added;
}

// Pointers handed out earlier are invalid after this. The tools go first because their ids are
// read from the buttons, and the pressed and hover ids are reset so that they cannot match a
// button added later.
void ButtonsControl::RemoveAllButtons() {
  for (const auto& button : buttons_) toolTip_.RemoveTool(hwnd(), button->id);
  buttons_.clear();
  pressedId_ = -1;
  hoverId_ = -1;
}

ButtonInfo* ButtonsControl::FindButton(int id, int* index) const {
  return FindButtonIn(buttons_, id, index);
}

ButtonInfo* ButtonsControl::GetButtonAt(int index) const {
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return buttons_[index].get();
}

// Rounds down: 101 pixels for 3 buttons give columns of 33, and DrawButton gives the remaining 2
// to the last one. The check for an empty list prevents a division by zero.
int ButtonsControl::ColumnWidth(const RECT& client) const {
  return buttons_.empty() ? 0 : (client.right - client.left) / GetButtonCount();
}

bool ButtonsControl::GetButtonRect(int id, RECT& rect) const {
  int index = -1;
  if (!FindButton(id, &index)) return false;
  RECT client = wingui::GetClientRect(hwnd());
  const int width = ColumnWidth(client);
  rect.left = client.left + index * width;
  // The shared edge column is left out: in columns of 33, the second button spans 33 to 65.
  rect.right = rect.left + width - 1;
  rect.top = client.top;
  rect.bottom = client.bottom;
  return true;
}

ButtonInfo* ButtonsControl::HitTest(POINT point, int* index) const {
  if (index) *index = -1;
  RECT client = wingui::GetClientRect(hwnd());
  if (!::PtInRect(&client, point)) return nullptr;
  const int width = ColumnWidth(client);
  if (width <= 0) return nullptr;
  const int x = point.x - client.left;
  // The remainder at the right can yield an index past the end, such as 100 / 33 = 3 with 3
  // buttons, so i is checked against the count before use.
  const int i = x / width;
  // The first column of each button belongs to the frame of its neighbour.
  if (i >= GetButtonCount() || x <= i * width) return nullptr;
  if (index) *index = i;
  return buttons_[i].get();
}

// Discards what the vector held and fills it in strip order. The control keeps ownership of the
// buttons.
int ButtonsControl::GetCheckedButtons(std::vector<ButtonInfo*>& checked) const {
  checked.clear();
  for (const auto& button : buttons_)
    if (button->HasState(kButtonSelected)) checked.push_back(button.get());
  return static_cast<int>(checked.size());
}

bool ButtonsControl::HasMultipleChecked() const {
  std::vector<ButtonInfo*> checked;
  return GetCheckedButtons(checked) > 1;
}

void ButtonsControl::ClearAllButtonsState(DWORD bits) {
  for (const auto& button : buttons_) button->ClearState(bits);
}

// In multiple selection a plain click leaves just this button selected, while a toggle adds or
// removes it. With A and B selected, toggling A leaves B, and toggling B is then refused so that
// the selection does not become empty. In the other modes a button that is already selected
// changes nothing.
bool ButtonsControl::SelectButton(ButtonInfo* button, bool toggle) {
  if (!button) return false;
  const bool selected = button->HasState(kButtonSelected);
  if (mode_ == kMultipleSelection) {
    std::vector<ButtonInfo*> checked;
    const int count = GetCheckedButtons(checked);
    // The last selected button stays.
    if (count == 1 && selected) return false;
    if (!toggle) {
      ClearSelection();
      button->SetState(kButtonSelected);
    } else if (count > 1 && selected) {
      button->ClearState(kButtonSelected);
    } else {
      button->SetState(kButtonSelected);
    }
  } else {
    if (selected) return false;
    ClearSelection();
    button->SetState(kButtonSelected);
  }
  Repaint();
  return true;
}

ButtonInfo* ButtonsControl::GetAdjacentButton(bool next) const {
  if (buttons_.empty()) return nullptr;
  const int count = GetButtonCount();
  for (int i = 0; i < count; ++i) {
    if (!buttons_[i]->HasState(kButtonSelected)) continue;
    // Adding count - 1 steps back without going negative: from index 0 of 4, (0 + 3) % 4 is 3.
    const int adjacent = next ? (i + 1) % count : (i + count - 1) % count;
    return buttons_[adjacent].get();
  }
  return buttons_.front().get();
}

void ButtonsControl::Repaint() const {
  if (IsWindow()) ::InvalidateRect(hwnd(), nullptr, FALSE);
}

void ButtonsControl::UpdateToolTips() {
  if (!IsWindow()) return;
  for (const auto& button : buttons_) {
    if (button->tooltip.empty()) continue;
    // Removed before the checks below, so a tool that is no longer needed disappears and one that
    // is gets its new area.
    toolTip_.RemoveTool(hwnd(), button->id);
    RECT rect;
    if (!GetButtonRect(button->id, rect)) continue;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Estimates whether the caption is shown in full: height stands for the square icon and 8 for
    // the margins of 4 on both sides in DrawButton. With a height of 20, a caption of 70 needs
    // more than 98. A tooltip that only repeats a fitting caption is left out.
    const bool fits = width > CaptionWidth(hwnd(), button->text) + height + 8;
    if (button->tooltip == button->text && fits) continue;
    toolTip_.AddTool(hwnd(), button->id, rect, button->tooltip);
  }
}

// The capture is taken even when no button is hit, so the release arrives here wherever the mouse
// goes. A disabled button counts as no button.
void ButtonsControl::Press(POINT point) {
  ::SetCapture(hwnd());
  ButtonInfo* button = HitTest(point);
  if (button && !button->HasState(kButtonDisabled)) {
    button->SetState(kButtonPressed);
    pressedId_ = button->id;
    Repaint();
    if (button->hasMenu) SetTimer(kButtonHeldTimer, kButtonHeldDelay);
  } else {
    pressedId_ = -1;
  }
}

void ButtonsControl::Release(POINT point, int mouseButton) {
  // Copied because the parent may destroy the strip during a SendMessageW below. After those calls
  // the code uses this handle and no members.
  HWND self = hwnd();
  if (::GetCapture() == self) ::ReleaseCapture();
  KillTimer(kButtonHeldTimer);
  const int pressedId = pressedId_;
  // A release belongs to one press only.
  pressedId_ = -1;
  if (pressedId != -1) {
    ClearAllButtonsState(kButtonPressed);
    ButtonInfo* button = HitTest(point);
    HWND parent = ::GetParent(self);
    // Letting go over another button or outside the strip cancels the click.
    if (button && button->id == pressedId) {
      // The middle button is reported in every mode and leaves the selection alone.
      if (mouseButton == kMouseMiddle) {
        ::SendMessageW(parent, WM_SERVICE_CLICKED, reinterpret_cast<WPARAM>(self),
                       reinterpret_cast<LPARAM>(button));
      } else if (mode_ == kPushButtons) {
        // The structure lives on the stack, so the message has to be sent and not posted.
        ButtonClick click{self, button, mouseButton};
        ::SendMessageW(parent, WM_BUTTON_CLICKED, reinterpret_cast<WPARAM>(&click), 0);
      } else {
        // Only a right click in multiple selection toggles. The parent hears of it only if the
        // selection really changed, and gets the toggle flag in lparam.
        const bool toggle = mode_ == kMultipleSelection && mouseButton == kMouseRight;
        if (SelectButton(button, toggle))
          ::SendMessageW(parent, WM_SERVICES_CHECKED, reinterpret_cast<WPARAM>(self), toggle);
      }
    }
  }
  // The parent may have destroyed the strip while handling the click.
  if (::IsWindow(self)) ::InvalidateRect(self, nullptr, FALSE);
}

bool ButtonsControl::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_CREATE:
      toolTip_.CreateToolTipWindow(hwnd());
      result = 0;
      return true;
    case WM_DESTROY:
      // The tools are removed while the tooltip window still exists.
      RemoveAllButtons();
      toolTip_.DestroyOwnedWindow();
      result = 0;
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      if (dc) {
        RECT client = wingui::GetClientRect(hwnd());
        ui::MemoryDC buffer(dc, client, true);
        Paint(buffer.dc() ? buffer.dc() : dc, client);
      }
      ::EndPaint(hwnd(), &paint);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      // Paint fills the whole client, so a separate erase would only cause flicker.
      result = 1;
      return true;
    case WM_ENABLE:
      Repaint();
      result = 0;
      return true;
    case WM_SIZE:
      UpdateToolTips();
      return false;
    case WM_MOUSEMOVE: {
      ButtonInfo* button = HitTest(PointFrom(lparam));
      // On the seam between two buttons HitTest returns null and the old hover stays, so crossing
      // it costs no extra repaint.
      if (button && button->id != hoverId_) {
        hoverId_ = button->id;
        Repaint();
        ui::TrackMouseLeave(hwnd(), false);
      }
      result = 0;
      return true;
    }
    case WM_MOUSELEAVE:
      hoverId_ = -1;
      Repaint();
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Press(PointFrom(lparam));
      result = 0;
      return true;
    case WM_LBUTTONUP:
      Release(PointFrom(lparam), kMouseLeft);
      result = 0;
      return true;
    case WM_RBUTTONUP:
      Release(PointFrom(lparam), kMouseRight);
      result = 0;
      return true;
    case WM_MBUTTONUP:
      Release(PointFrom(lparam), kMouseMiddle);
      result = 0;
      return true;
    case WM_TIMER:
      // Other timers go on to the base class. This one fires once per press, and FindButton
      // returns null for -1, so nothing is sent without a pressed button. pressedId_ stays set, so
      // the release can still count as a click.
      if (wparam != kButtonHeldTimer) break;
      KillTimer(kButtonHeldTimer);
      if (ButtonInfo* button = FindButton(pressedId_))
        ::SendMessageW(::GetParent(hwnd()), WM_BUTTON_HELD, reinterpret_cast<WPARAM>(hwnd()),
                       reinterpret_cast<LPARAM>(button));
      return false;
    default:
      break;
  }
  return Window::ProcessMessage(msg, wparam, lparam, result);
}

int ButtonsControl::DrawState(const ButtonInfo& button) const {
  // The order sets the priority: disabled hides selected and pressed, which share one look, and
  // those hide hover.
  if (!::IsWindowEnabled(hwnd()) || button.HasState(kButtonDisabled)) return theme::kStateDisabled;
  if (button.HasState(kButtonSelected) || button.HasState(kButtonPressed))
    return theme::kStatePressed;
  if (button.id == hoverId_) return theme::kStateHover;
  return theme::kStateNormal;
}

void ButtonsControl::Paint(HDC dc, const RECT& client) {
  theme::ColorTheme* theme = theme::GetColorTheme();
  ui::FillSolidRect(dc, client,
                    backColor_ != theme::kNoColor ? backColor_ : theme->ClientBackColor());
  // Later passes lie over their neighbours' shared edge.
  for (int state :
       {theme::kStateDisabled, theme::kStateNormal, theme::kStatePressed, theme::kStateHover}) {
    // Hovered buttons come last, so their frame lies complete on top of both neighbours.
    for (int i = 0; i < GetButtonCount(); ++i)
      if (DrawState(*buttons_[i]) == state) DrawButton(dc, client, i, state);
  }
}

void ButtonsControl::DrawButton(HDC dc, const RECT& client, int index, int state) {
  const ButtonInfo& button = *buttons_[index];
  const int count = GetButtonCount();
  const int width = ColumnWidth(client);
  // Each button reaches one pixel into the next so that adjoining frames share an edge: with
  // columns of 33, the first covers 0 to 33 and the second starts at 33. The last is stretched to
  // the client edge to take up the rounding remainder.
  RECT rect{client.left + index * width, client.top, client.left + (index + 1) * width + 1,
            client.bottom};
  if (index == count - 1) rect.right = client.right;
  int segment = skin::kSegmentMiddle;
  if (index == 0)
    segment = skin::kSegmentFirst;
  else if (index == count - 1)
    segment = skin::kSegmentLast;

  // A disabled button that is selected keeps the pressed colours, so the selection still shows;
  // its icon and text are drawn as disabled.
  int colorState = state;
  if (state == theme::kStateDisabled &&
      (button.HasState(kButtonSelected) || button.HasState(kButtonPressed)))
    colorState = theme::kStatePressed;
  const theme::ButtonColors colors =
      theme::GetColorTheme()->GetButtonColors(colorState, backColor_, borderColor_);
  skin::DrawThemedFrame(dc, rect, colors, segment);

  const bool disabled = state == theme::kStateDisabled;
  int textLeft = rect.left;
  if (button.icon) {
    RECT iconRect = rect;
    if (!button.text.empty()) {
      // Beside a caption the icon gets a square as wide as the strip is high; without one it has
      // the whole button.
      iconRect.right = rect.left + (rect.bottom - rect.top);
      textLeft = iconRect.right;
    }
    ui::DrawSmallIcon(dc, button.icon, iconRect, !disabled);
  }
  if (button.text.empty()) return;
  RECT textRect{textLeft + 4, rect.top, rect.right - 4, rect.bottom};
  // The strip's own text colour applies to enabled buttons only. Disabled ones take the theme's
  // colour with a shadow in the window colour.
  const COLORREF text = !disabled && textColor_ != theme::kNoColor ? textColor_ : colors.Text;
  const COLORREF shadow = disabled ? ::GetSysColor(COLOR_WINDOW) : theme::kNoColor;
  ui::DrawColoredText(dc, button.text, textRect, theme::GetDialogFont(),
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, text, shadow);
}

}  // namespace controls
