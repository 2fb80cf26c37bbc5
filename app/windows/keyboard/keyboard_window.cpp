/*
 * Shows a clickable keyboard and turns mouse clicks into simulated keys for the program in front,
 * while trying not to take the foreground from it. Pressing the button marks a key and switches
 * latches; releasing it over the same key sends the key, wrapped in the latched modifiers. The
 * pressed and latched flags live in the shared key table, and shiftState_ must be kept in step
 * with the Shift and Caps Lock latches because drawing and typing both choose their characters by
 * it. Mouse moves over the frame and the client area switch the window between activatable and
 * not.
 */
#include "app/windows/keyboard/keyboard_window.h"

#include <windowsx.h>

#include <cmath>

#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/draw/memory_dc.h"
#include "ui/skin/skin.h"
#include "ui/skin/themed_frame.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/ui_fonts.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

constexpr int kDesignMargin = 6;
// Float, so that the divisions in GetKeyScale keep their fractions.
constexpr float kDesignWidth = 456 - 6;
constexpr float kDesignHeight = 131 - 6;

// Latched modifiers are held down in this order around the next key.
constexpr unsigned kModifiers[] = {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_LMENU, VK_RMENU};

// Caps Lock and Win are not in the list: Caps Lock stays latched after a key is typed, and Win is
// sent like an ordinary key.
bool IsModifier(unsigned virtualKey) {
  for (unsigned modifier : kModifiers) {
    if (modifier == virtualKey) return true;
  }
  return false;
}

bool IsLatched(unsigned virtualKey) {
  const KeyboardKey* key = FindKey(virtualKey);
  return key && (key->state & kKeyLatched) != 0;
}

// Changes only the flag; the caller must also bring shiftState_ up to date and repaint.
void SetLatched(unsigned virtualKey, bool latched) {
  KeyboardKey* key = FindKey(virtualKey);
  if (!key) return;
  if (latched) {
    key->state |= kKeyLatched;
  } else {
    key->state &= ~kKeyLatched;
  }
}

void DrawCentredLine(HDC dc, const RECT& rect, const wchar_t* text) {
  RECT box = rect;
  ::DrawTextW(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

KeyboardWindow::KeyboardWindow()
    : WindowBase<wingui::Dialog>(kKeyboardDialogId), input_(&GetSystemKeyboardInput()) {}

KeyboardWindow::~KeyboardWindow() {
  // The window goes with its owner; the observer must go before the object.
  Close();
  // Destroying the window normally unregisters the observer and clears the flag, so this acts only
  // if the registration is still there.
  if (observing_) GetLanguagePack().RemoveObserver(this);
}

bool KeyboardWindow::ShowCustom() {
  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return true;
}

SIZE KeyboardWindow::GetMinSize() { return ui::ScaleSizeForDpi(400, 200); }

void KeyboardWindow::OnLocaleChanged() {
  ::SetWindowTextW(hwnd(), GetLocalizedString(kKeyboardCaptionStringId).c_str());
}

LanguageId KeyboardWindow::SelectedLanguage() const {
  const int selection = combo_.GetCurSel();
  // Language 0 has no layout, so without a selection character keys type nothing.
  return selection < 0 ? 0 : combo_.GetId(selection);
}

// Reads the language and placement from the live window, so it must run before the handles are
// gone. The stored placement is replaced only when the new one could be read.
void KeyboardWindow::SaveState() {
  if (!IsWindow()) return;
  Options& options = GetOptions();
  options.language_keyboard = SelectedLanguage();
  WINDOWPLACEMENT placement{};
  if (SaveWindowPlacement(hwnd(), placement)) options.keyboard_window_placement = placement;
}

bool KeyboardWindow::OnInitDialog(HWND, LPARAM) {
  ::SendMessageW(hwnd(), WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadIconById(kKeyboardIconId, 16)));

  combo_.SetHandle(GetItem(kKeyboardLanguageComboId));
  for (LanguageId id = kFirstLanguage; id <= kLastLanguage; ++id) {
    // Languages without a layout are left out of the list.
    if (FindKeyboardLayout(id)) combo_.AddLanguage(id, true);
  }

  // Only the left and bottom edges are tied, so the list stays in the lower left corner at its own
  // size. GetKeyScale relies on this: the keys fill the space above it.
  AddControl(kKeyboardLanguageComboId, std::make_unique<layout::LayoutRatioRule>(0.0), nullptr,
             nullptr, std::make_unique<layout::LayoutRatioRule>(1.0));
  AddControl(kKeyboardFocusSinkId, std::make_unique<layout::LayoutRatioRule>(0.0), nullptr, nullptr,
             std::make_unique<layout::LayoutRatioRule>(1.0));

  // Must follow the filling of the list, or there is no entry to select.
  combo_.SelectId(GetOptions().language_keyboard);

  const WINDOWPLACEMENT& stored = GetOptions().keyboard_window_placement;
  // Any other length means there is no usable stored placement, and the window is centred.
  if (stored.length == sizeof(WINDOWPLACEMENT)) {
    RestoreWindowPlacement(hwnd(), &stored);
  } else {
    wingui::CenterWindow(hwnd());
  }

  // The flag prevents a second registration when the same object opens its window again.
  if (!observing_) {
    GetLanguagePack().AddObserver(this);
    observing_ = true;
  }
  OnLocaleChanged();
  skin::ApplySkin(hwnd());
  // Letting the dialog manager focus the first control would activate the
  // window and take the foreground from the program being typed into.
  return false;
}

// Runs on WM_DESTROY, while the child controls still exist, so SaveState can still ask the list
// for its selection.
void KeyboardWindow::OnDestroyWindow() {
  skin::RemoveSkin(hwnd());
  if (observing_) {
    GetLanguagePack().RemoveObserver(this);
    observing_ = false;
  }
  SaveState();
  // The capture and the pressed flag would otherwise outlive the window.
  if (pressedKey_) pressedKey_->state &= ~kKeyPressed;
  pressedKey_ = nullptr;
  lastForeground_ = nullptr;
  activationAllowed_ = false;
}

// Gives the factors from design units to the current window size. A client width of 912 gives (912
// - 12) / 450 = 2.0, and a list whose top is at 262 gives (262 - 12) / 125 = 2.0.
KeyScale KeyboardWindow::GetKeyScale() const {
  const RECT client = wingui::GetClientRect(hwnd());
  RECT comboRect{};
  GetChildRect(combo_.handle(), comboRect);
  return KeyScale{(client.right - 2 * kDesignMargin - client.left) / kDesignWidth,
                  (comboRect.top - 2 * kDesignMargin) / kDesignHeight};
}

RECT KeyboardWindow::GetKeyRect(const KeyboardKey& key) const {
  return GetKeyRect(key, GetKeyScale());
}

// Scales the offset from the margin, not the margin itself. With m = 6 and both factors 2.0, the
// key at {54, 48, 84, 68} becomes {102, 90, 162, 130}.
RECT KeyboardWindow::GetKeyRect(const KeyboardKey& key, const KeyScale& scale) const {
  const int m = ui::ScaleForDpi(kDesignMargin);
  auto scaled = [](LONG value, float factor) {
    // Unlike a bare cast, floor also rounds negative offsets down; these occur when the scaled
    // margin is greater than 6.
    return static_cast<LONG>(std::floor(static_cast<float>(value) * factor));
  };
  return RECT{scaled(key.rect.left - m, scale.sx) + m, scaled(key.rect.top - m, scale.sy) + m,
              scaled(key.rect.right - m, scale.sx) + m, scaled(key.rect.bottom - m, scale.sy) + m};
}

// Returns the key under the point, or null in the gaps, and leaves at most that key marked as
// pressed; with setPressed false no key stays marked.
KeyboardKey* KeyboardWindow::HitTest(bool setPressed, POINT point) {
  const KeyScale scale = GetKeyScale();
  KeyboardKey* hit = nullptr;
  // The loop goes on after a hit so that old pressed flags further down are cleared too. Only keys
  // whose flag changed are repainted.
  for (KeyboardKey& key : KeyboardKeyTable) {
    const RECT rect = GetKeyRect(key, scale);
    const bool wasPressed = (key.state & kKeyPressed) != 0;
    bool nowPressed = false;
    if (!hit && ::PtInRect(&rect, point)) {
      hit = &key;
      nowPressed = setPressed;
    }
    if (nowPressed != wasPressed) {
      if (nowPressed) {
        key.state |= kKeyPressed;
      } else {
        key.state &= ~kKeyPressed;
      }
      ::InvalidateRect(hwnd(), &rect, FALSE);
    }
  }
  return hit;
}

// Handles the latches only; sending waits for OnKeyUp. The mouse capture makes the release arrive
// here even when it happens outside the window.
void KeyboardWindow::OnKeyDown(POINT point) {
  ::SetCapture(hwnd());
  pressedKey_ = HitTest(true, point);
  if (!pressedKey_) return;
  const bool caps = IsLatched(VK_CAPITAL);
  switch (pressedKey_->virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      if (pressedKey_->state & kKeyLatched) {
        pressedKey_->state &= ~kKeyLatched;
        shiftState_ = caps ? kShiftCaps : kShiftNormal;
      } else {
        pressedKey_->state |= kKeyLatched;
        // Shift over Caps Lock gives the unshifted characters, as on a real keyboard.
        shiftState_ = caps ? kShiftNormal : kShiftShift;
      }
      break;
    case VK_CAPITAL:
      if (pressedKey_->state & kKeyLatched) {
        pressedKey_->state &= ~kKeyLatched;
        shiftState_ = kShiftNormal;
      } else {
        pressedKey_->state |= kKeyLatched;
        shiftState_ = kShiftCaps;
      }
      break;
    case VK_LCONTROL:
    case VK_LMENU:
    case VK_RMENU:
      // These latches don't affect which characters are shown, so shiftState_ stays as it is.
      pressedKey_->state ^= kKeyLatched;
      break;
    default:
      // For an ordinary key, HitTest has already requested the repaint.
      return;
  }
  InvalidateKeys();
}

// Called before the key to hold the modifiers down and after it to let them go. It reads the
// latches both times, so they must not be cleared in between.
void KeyboardWindow::SendLatchedModifiers(bool release) {
  for (unsigned modifier : kModifiers) {
    if (!IsLatched(modifier)) continue;
    if (release) {
      input_->KeyUp(modifier);
    } else {
      input_->KeyDown(modifier);
    }
  }
}

void KeyboardWindow::OnKeyUp(POINT point) {
  ::ReleaseCapture();
  // Clears the pressed look even when the mouse has left the key.
  KeyboardKey* released = HitTest(false, point);
  KeyboardKey* pressed = pressedKey_;
  pressedKey_ = nullptr;
  // Releasing over another key cancels the click. Both fields are compared because character keys
  // all have virtual key 0 and the others all have index 0.
  if (!released || !pressed || released->virtualKey != pressed->virtualKey ||
      released->characterIndex != pressed->characterIndex)
    return;

  // Looked up before any modifier goes down, so that the early return can't leave one held.
  const KeyboardLayout* layout = nullptr;
  if (released->virtualKey == 0) {
    layout = FindKeyboardLayout(SelectedLanguage());
    if (!layout) return;
  }

  const bool modifier = IsModifier(released->virtualKey);
  if (!modifier) SendLatchedModifiers(false);

  if (released->virtualKey != 0) {
    // A modifier is sent here as a complete press of its own.
    input_->KeyPress(released->virtualKey, false);
  } else {
    // A character must reach the program in front, not the language list.
    if (::GetFocus() == combo_.handle()) ::SetFocus(GetItem(kKeyboardFocusSinkId));
    const wchar_t* characters = GetLayoutString(*layout, shiftState_);
    input_->KeyPress(characters[released->characterIndex], true);
  }
  // A modifier's latch must survive its own click to act on the next key.
  if (modifier) return;

  SendLatchedModifiers(true);
  // Must come before the latches are cleared, since it asks whether Shift was one of them. A latch
  // lasts for one key, so the characters go back to the Caps Lock or normal set.
  if (IsLatched(VK_LSHIFT) || IsLatched(VK_RSHIFT))
    shiftState_ = IsLatched(VK_CAPITAL) ? kShiftCaps : kShiftNormal;
  for (unsigned key : kModifiers) SetLatched(key, false);
  InvalidateKeys();
}

// Leaves the language list out of the repaint; if its position can't be read, the whole client
// area is repainted.
void KeyboardWindow::InvalidateKeys() {
  RECT rect = wingui::GetClientRect(hwnd());
  RECT comboRect{};
  if (GetChildRect(combo_.handle(), comboRect)) rect.bottom = comboRect.top;
  ::InvalidateRect(hwnd(), &rect, FALSE);
}

void KeyboardWindow::DrawKeys(HDC dc, const RECT& client) {
  theme::ColorTheme* theme = theme::GetColorTheme();
  HBRUSH back = ::CreateSolidBrush(theme->ClientBackColor());
  ::FillRect(dc, &client, back);
  ::DeleteObject(back);
  ::SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = ::SelectObject(dc, theme::GetUiFont());

  const KeyboardLayout* layout = FindKeyboardLayout(SelectedLanguage());
  if (combo_.GetCount() <= 0) {
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    DrawCentredLine(dc, client, L"Selected languages (in options) are not implemented.");
  } else if (!layout) {
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    DrawCentredLine(dc, client, L"Not implemented yet.");
  } else {
    const wchar_t* characters = GetLayoutString(*layout, shiftState_);
    // The theme may derive again on the next call, so both groups are copied.
    const theme::ButtonColors normal = theme->GetButtonColors(0);
    const theme::ButtonColors pressed = theme->GetButtonColors(2);
    const KeyScale scale = GetKeyScale();
    for (const KeyboardKey& key : KeyboardKeyTable) {
      RECT rect = GetKeyRect(key, scale);
      // A latched key looks the same as one being pressed.
      const theme::ButtonColors& colors =
          (key.state & (kKeyLatched | kKeyPressed)) ? pressed : normal;
      skin::DrawThemedFrame(dc, rect, colors, skin::kSegmentWhole);
      ::SetTextColor(dc, colors.Text);
      // A label is a null-terminated string, but a character is drawn as one unit from the middle
      // of the layout string. DT_NOPREFIX keeps an ampersand visible instead of taking it as an
      // underline mark.
      if (key.virtualKey != 0) {
        ::DrawTextW(dc, key.label, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      } else {
        ::DrawTextW(dc, &characters[key.characterIndex], 1, &rect,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
    }
  }
  ::SelectObject(dc, oldFont);
}

void KeyboardWindow::OnPaintWindow() {
  PAINTSTRUCT paint;
  HDC target = ::BeginPaint(hwnd(), &paint);
  const RECT client = wingui::GetClientRect(hwnd());
  {
    ui::MemoryDC memory(target, client, true);
    if (memory.dc()) {
      DrawKeys(memory, client);
    } else {
      // Without a buffer the keys are drawn directly on the screen.
      DrawKeys(target, client);
    }
  }
  ::EndPaint(hwnd(), &paint);
}

// Allowing activation removes WS_EX_NOACTIVATE, and forbidding it puts the style back.
void KeyboardWindow::AllowActivation(bool allow) {
  if (allow) {
    wingui::ModifyStyleEx(hwnd(), WS_EX_NOACTIVATE, 0);
  } else {
    wingui::ModifyStyleEx(hwnd(), 0, WS_EX_NOACTIVATE);
  }
  activationAllowed_ = allow;
}

// Over the frame the window may be activated, so that it can be moved and
// sized; the program that was in front is remembered to get it back.
void KeyboardWindow::OnNcMouseMove() {
  HWND foreground = ::GetForegroundWindow();
  // Returning here keeps the remembered program from being overwritten with this window.
  if (foreground == hwnd()) return;
  lastForeground_ = foreground;
  if (!activationAllowed_) AllowActivation(true);
}

// Gives the foreground back once the mouse comes in from the frame. If this window is in front,
// only that happens; a later move, with the other program in front, then forbids activation again.
void KeyboardWindow::OnClientMouseMove() {
  HWND foreground = ::GetForegroundWindow();
  if (foreground == hwnd()) {
    if (lastForeground_) ::SetForegroundWindow(lastForeground_);
    return;
  }
  if (foreground != lastForeground_) {
    lastForeground_ = foreground;
  } else if (lastForeground_) {
    ::SetForegroundWindow(lastForeground_);
  }
  if (activationAllowed_) AllowActivation(false);
}

// Moving or sizing is over, so the foreground returns to the remembered program without waiting
// for a mouse move.
void KeyboardWindow::OnExitSizeMove() {
  if (!activationAllowed_) return;
  AllowActivation(false);
  if (lastForeground_) ::SetForegroundWindow(lastForeground_);
}

bool KeyboardWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // The layout sees each message first, but its return value is ignored so that handling goes on
  // below.
  LayoutManager<KeyboardWindow>::ProcessWindowMessage(hwnd(), msg, wparam, lparam, result);
  switch (msg) {
    case WM_DESTROY:
      OnDestroyWindow();
      return Dialog::ProcessMessage(msg, wparam, lparam, result);
    case WM_COMMAND: {
      const UINT id = LOWORD(wparam);
      if (id == IDOK || id == IDCANCEL) {
        Close();
        result = 0;
        return true;
      }
      if (id == kKeyboardLanguageComboId && HIWORD(wparam) == CBN_SELCHANGE) {
        InvalidateKeys();
        result = 0;
        return true;
      }
      break;
    }
    case WM_MOUSEACTIVATE:
      // The click is still delivered as a mouse message, but it doesn't activate the window.
      result = MA_NOACTIVATE;
      return true;
    case WM_NCMOUSEMOVE:
      OnNcMouseMove();
      // Left unhandled so that the default frame processing still runs.
      return false;
    case WM_MOUSEMOVE:
      OnClientMouseMove();
      result = 0;
      return true;
    case WM_EXITSIZEMOVE:
      OnExitSizeMove();
      result = 0;
      return true;
    case WM_LBUTTONDOWN:
      OnKeyDown(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      result = 0;
      return true;
    case WM_LBUTTONUP:
      // The signed macros matter here: with the mouse captured, a release left of or above the
      // window has negative coordinates.
      OnKeyUp(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      result = 0;
      return true;
    case WM_PAINT:
      OnPaintWindow();
      result = 0;
      return true;
    case WM_ERASEBKGND:
      // Claims the background is erased, since painting fills the whole client area itself; this
      // avoids flicker.
      result = 1;
      return true;
    default:
      break;
  }
  return Dialog::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace windows
