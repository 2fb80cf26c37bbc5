// The global hot keys, mouse mode, the enabled state and the tray icon.
#include "app/application_window.h"

#include "app/program_version.h"
#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/menus/tray_menu.h"
#include "foundation/settings/options.h"
#include "foundation/system/process_info.h"
#include "foundation/system/window_functions.h"
#include "services/providers/text_player.h"

namespace windows {
namespace {

constexpr wchar_t kHotKeyFieldClass[] = L"Verbalynx_HotKeyControl";
constexpr wchar_t kDesktopClass[] = L"Progman";

// False for a null window and when the class name cannot be read, so callers may pass handles
// straight from GetGUIThreadInfo. The comparison ignores case, and -1 tells the system that name
// ends with a null character.
bool HasClass(HWND window, const wchar_t* name) {
  std::wstring windowClass;
  if (!window || !GetWindowClassName(window, windowClass)) return false;
  return ::CompareStringOrdinal(windowClass.c_str(), static_cast<int>(windowClass.size()), name, -1,
                                TRUE) == CSTR_EQUAL;
}

// An empty slot never matches. The state is the caller's and outlives the call, which is how a key
// that must be pressed twice can be recognised over two WM_HOTKEY messages.
bool Matches(uint16_t pressed, int slot, DoublePressState& state) {
  const HotKey& stored = GetOptions().hot_keys[slot];
  return !stored.IsEmpty() && MatchHotKey(pressed, stored.GetValue(), state);
}

}  // namespace

void ApplicationWindow::RegisterHotKeys(bool enabled) {
  hotKeys_.Register(hwnd(), GetOptions(), enabled);
}

// The list has two meanings. In the disabled mode it names where the program must stay quiet, and
// smart detection has a part in the test; in the enabled mode it names where the program may work,
// so a window that is not listed is excluded.
bool ApplicationWindow::IsWindowExcluded(HWND window) const {
  const Options& options = GetOptions();
  const ExceptionList& list = options.exceptions;
  if (list.IsDisabledMode())
    return list.IsExcludedInDisabledMode(window, options.use_smart_detection);
  return list.IsExcludedInEnabledMode(window);
}

// In the disabled mode this is true whatever is in front, because exclusion is then tested for
// each key or click. In the enabled mode the answer changes with the foreground window, so it has
// to be asked again when that changes.
bool ApplicationWindow::IsEnabledNow() const {
  const ExceptionList& list = GetOptions().exceptions;
  return list.IsDisabledMode() || !list.IsExcludedInEnabledMode(::GetForegroundWindow());
}

// The order of the tests matters. A key typed into our own hot-key field is ignored, then text
// recognition and speech input are served, and only the remaining keys must pass the idle and
// exclusion tests.
void ApplicationWindow::OnHotKey(LPARAM lparam) {
  // Zeroed so that a failed query leaves null handles, which HasClass answers with false. Thread
  // id 0 asks for the foreground thread.
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  ::GetGUIThreadInfo(0, &info);
  // Our own hot-key field is where the user types a new key.
  if (HasClass(info.hwndFocus, kHotKeyFieldClass)) return;

  const uint16_t pressed = PressedHotKeyCode(lparam);
  // Tested before the worker's state, so this key also works while a task runs or over an excluded
  // window. A second use closes the capture window again.
  if (Matches(pressed, kHotKeyTextRecognition, doublePress_)) {
    if (IsOwnedWindowOpen(OwnedWindow::kScreenCapture))
      CloseOwnedWindow(OwnedWindow::kScreenCapture);
    else
      ShowOwnedWindow(OwnedWindow::kScreenCapture);
    return;
  }
  if (Matches(pressed, kHotKeySpeechInput, doublePress_)) {
    ShowMainWindow(false);
    ToggleSpeechInput();
    return;
  }

  const bool onDesktop = HasClass(info.hwndActive, kDesktopClass);
  // With the desktop active there is no program to exclude, so both tests are passed over.
  // Elsewhere a key pressed while the worker is busy is dropped, not queued.
  if (!onDesktop) {
    if (!worker_.IsIdle()) return;
    if (IsWindowExcluded(info.hwndFocus)) return;
  }

  HWND self = hwnd();
  constexpr int kOrder[] = {
      kHotKeyMainWindow,
      kHotKeyDictionary,
      kHotKeyPopupWindow,
      kHotKeyHistory,
      kHotKeyKeyboard,
      kHotKeyListenText,
      kHotKeyListenTranslation,
      kHotKeyConvertTextLayout,
      kHotKeyCopyTranslation,
      kHotKeyReplaceSelection,
      kHotKeySwitchMouseMode,
      kHotKeyTranslateClipboard,
      kHotKeyTranslateClipboardInMainWindow,
      kHotKeyTranslateClipboardInPopupWindow,
      kHotKeyDictionaryClipboard,
  };
  // The first matching slot wins and the return below ends the search. If two slots hold the same
  // key, the one earlier in kOrder is the one that acts.
  for (int slot : kOrder) {
    if (!Matches(pressed, slot, doublePress_)) continue;
    switch (slot) {
      case kHotKeyMainWindow:
        // The desktop has no text selection to fetch, so the window is opened with an empty given
        // text instead. The dictionary key makes the same choice.
        RunTask(onDesktop ? new tasks::TaskShowMainWindow(self, tasks::kTextGiven, L"", 0)
                          : new tasks::TaskShowMainWindow(self, tasks::kTextFromSelection, L"", 0));
        break;
      case kHotKeyDictionary:
        RunTask(new tasks::TaskDictionary(self,
                                          onDesktop ? tasks::kTextGiven : tasks::kTextFromSelection,
                                          true, L"", kLanguageAutoDetect, kLanguageAutoDetect));
        break;
      case kHotKeyPopupWindow:
        RunTask(
            new tasks::TaskShowPopupWindow(self, tasks::kTextFromSelection, tasks::kPopupHotKey));
        break;
      case kHotKeyHistory:
        ShowOwnedWindow(OwnedWindow::kHistory);
        break;
      case kHotKeyKeyboard:
        ShowOwnedWindow(OwnedWindow::kKeyboard);
        break;
      case kHotKeyListenText:
        // The key works as a switch: while speech is playing it just stops it, and no new task is
        // started.
        if (GetTextPlayer().StopIfSpeaking()) break;
        RunTask(new tasks::TaskListenText(
            self, PopupHasFocus() ? tasks::kTextFromRecord : tasks::kTextFromSelection, L"",
            kLanguageAutoDetect, false, 0));
        break;
      case kHotKeyListenTranslation:
        if (GetTextPlayer().StopIfSpeaking()) break;
        RunTask(new tasks::TaskListenText(self, tasks::kTextFromSelection, L"", kLanguageAutoDetect,
                                          true, 0));
        break;
      case kHotKeyConvertTextLayout:
        RunTask(new tasks::TaskConvertTextLayout(self));
        break;
      case kHotKeyCopyTranslation:
        RunTask(new tasks::TaskCopyTranslation(self));
        break;
      case kHotKeyReplaceSelection:
        RunTask(new tasks::TaskReplaceSelection(self));
        break;
      case kHotKeySwitchMouseMode:
        ToggleMouseMode(kMouseModeFromHotKey);
        break;
      case kHotKeyTranslateClipboard:
        RunTask(new tasks::TaskTranslateClipboard(self));
        break;
      case kHotKeyTranslateClipboardInMainWindow:
        RunTask(new tasks::TaskShowMainWindow(self, tasks::kTextFromClipboard, L"", 0));
        break;
      case kHotKeyTranslateClipboardInPopupWindow:
        RunTask(
            new tasks::TaskShowPopupWindow(self, tasks::kTextFromClipboard, tasks::kPopupHotKey));
        break;
      case kHotKeyDictionaryClipboard:
        RunTask(new tasks::TaskDictionary(self, tasks::kTextFromClipboard, true, L"",
                                          kLanguageAutoDetect, kLanguageAutoDetect));
        break;
      default:
        break;
    }
    return;
  }
}

// Turns a raw mouse packet into the press or release that TrackMouseSelection expects. With the
// Ctrl option on, input that arrives while Ctrl is up is ignored, for releases as well as presses.
void ApplicationWindow::OnRawInput(HRAWINPUT input) {
  if (GetOptions().enable_mouse_mode_on_ctrl && !(::GetKeyState(VK_CONTROL) & 0x8000)) return;
  RAWINPUT raw{};
  UINT size = sizeof(raw);
  if (::GetRawInputData(input, RID_INPUT, &raw, &size, sizeof(RAWINPUTHEADER)) ==
      static_cast<UINT>(-1))
    return;
  if (raw.header.dwType != RIM_TYPEMOUSE) return;
  // Raw input names the physical buttons, so the system's swap setting is passed along to find the
  // primary one. 0 means there is nothing to track.
  const UINT message =
      RawButtonToMessage(raw.data.mouse.usButtonFlags, ::GetSystemMetrics(SM_SWAPBUTTON) != 0);
  if (!message) return;
  MouseEvent event;
  ::GetCursorPos(&event.point);
  // The packet holds mouse movement, not a place on the screen, so the pointer's position and the
  // time are taken here.
  event.tick = ::GetTickCount();
  TrackMouseSelection(message, event);
}

// A press is remembered in selection_ and the matching release decides what the gesture was. Other
// button messages are ignored.
void ApplicationWindow::TrackMouseSelection(UINT buttonMessage, const MouseEvent& event) {
  if (buttonMessage == WM_LBUTTONDOWN) {
    // Comes first, so a press outside closes the popup even if selection_ then rejects the window
    // as excluded.
    ClosePopupForPressElsewhere();
    selection_.Press(event, ScreenCaptureHandle(),
                     [this](HWND window) { return IsWindowExcluded(window); });
    return;
  }
  if (buttonMessage != WM_LBUTTONUP) return;
  // The result is posted to this window, not acted on here, so the input message is finished
  // before OnMouseSelection starts a task.
  switch (selection_.Release(event, GetOptions().use_smart_detection)) {
    case MouseSelectionKind::kDrag:
      ::PostMessageW(hwnd(), WM_MOUSE_SELECTION_DRAG, 0, 0);
      break;
    case MouseSelectionKind::kDoubleClick:
      ::PostMessageW(hwnd(), WM_MOUSE_SELECTION_DBLCLK, 0, 0);
      break;
    default:
      break;
  }
}

void ApplicationWindow::OnMouseSelection() {
  // A selection made during the tray guard or while the worker is busy is dropped, not kept for
  // later.
  if (!trayClickGuard_ || !worker_.IsIdle()) return;
  const int mode = GetOptions().mouse_mode;
  if (mode == 0) {
    RunTask(new tasks::TaskShowIcons(hwnd()));
    return;
  }
  // Both fields start with the marker for the pointer, so that is what the task receives if the
  // helper leaves the point alone. The last argument below is true only for mode 2, reading aloud.
  POINT anchor{tasks::kPopupAnchorAtPointer, tasks::kPopupAnchorAtPointer};
  GetPopupPointNearCursor(anchor, false);
  RunTask(new tasks::TaskShowPopupWindow(hwnd(), tasks::kTextFromSelection,
                                         tasks::kPopupMouseSelection, anchor.x, anchor.y,
                                         mode == 2));
}

// The enabled state is worked out once and given to both calls, so the icon and the hot keys
// cannot disagree if the foreground window changes in between.
void ApplicationWindow::UpdateEnabledState(bool mouseModeOn) {
  const bool enabled = IsEnabledNow();
  SetMouseMode(mouseModeOn, enabled);
  RegisterHotKeys(enabled);
}

// Mouse input is registered whenever the mode is on, even if enabled is false; enabled affects
// only the icon here. With on true and enabled false, registration goes ahead and mouse_mode_on
// becomes true, but the icon shows the disabled state.
void ApplicationWindow::SetMouseMode(bool on, bool enabled) {
  Options& options = GetOptions();
  // Cleared first and set again only when registration succeeds, so the option never claims a mode
  // that gets no input. RIDEV_INPUTSINK is what delivers input while another program is in front.
  options.mouse_mode_on = false;
  if (!on)
    RegisterRawMouseInput(RIDEV_REMOVE, nullptr);
  else if (RegisterRawMouseInput(RIDEV_INPUTSINK, hwnd()))
    options.mouse_mode_on = true;
  UpdateTrayIcon(true, !enabled                ? kTrayIconDisabled
                       : options.mouse_mode_on ? kTrayIconMouseMode
                                               : kTrayIconNormal);
}

// In the disabled mode each source simply flips mouse mode. In the enabled mode a tray click
// changes the exception list instead, while the menu and the hot key still flip the mode.
void ApplicationWindow::ToggleMouseMode(int source) {
  Options& options = GetOptions();
  ExceptionList& list = options.exceptions;
  if (list.IsDisabledMode()) {
    SetMouseMode(!options.mouse_mode_on, true);
    return;
  }
  if (source != kMouseModeFromTrayClick && source != kMouseModeFromMenu &&
      source != kMouseModeFromHotKey)
    return;
  // Clicking the icon brought the taskbar to the front: the program the user
  // means is the one before it.
  const ForegroundWindows& windows = GetForegroundWindows();
  HWND window = source == kMouseModeFromTrayClick ? windows.previous : windows.current;
  const bool excluded = list.IsExcludedInEnabledMode(window);
  if (source == kMouseModeFromTrayClick) {
    std::wstring program;
    // Without a program name there is nothing to list, so the click changes nothing.
    if (!window || !GetWindowProcessName(window, program) || program.empty()) return;
    // Excluded means not listed in this mode, so the click adds the program, and it counts as
    // enabled from then on. That is why the old value of excluded is passed on as the new enabled
    // state: a program just added gives true, one just removed gives false. Mouse mode itself
    // keeps its setting.
    if (excluded)
      list.Add(program, L"");
    else
      list.Remove(program, L"");
    SetMouseMode(options.mouse_mode_on, excluded);
    return;
  }
  SetMouseMode(!options.mouse_mode_on, !excluded);
}

// The notification-area icon.

void ApplicationWindow::UpdateTrayIcon(bool modify, TrayIconState state) {
  const std::wstring tip = std::wstring(app::kProductName) + L" " + app::kProgramVersion;
  HICON icon = LoadTrayIcon(state);
  // Modify needs an icon that is already there. Add is for the first one and for a taskbar that
  // has restarted.
  if (modify)
    tray_.Modify(icon, tip);
  else
    tray_.Add(hwnd(), icon, tip);
}

void ApplicationWindow::OnTrayNotify(LPARAM lparam) {
  const bool switchOnClick = GetOptions().switch_mouse_mode_on_tray_click;
  switch (LOWORD(lparam)) {
    case WM_LBUTTONDOWN:
      if (switchOnClick) ToggleMouseMode(kMouseModeFromTrayClick);
      break;
    case WM_LBUTTONDBLCLK:
      // Cleared before anything else, so that a selection message from these clicks is ignored by
      // OnMouseSelection. The timer started below sets it again after 250 ms.
      trayClickGuard_ = false;
      // Undoes the switch of the double click's first press.
      if (switchOnClick) ToggleMouseMode(kMouseModeFromTrayClick);
      ShowMainWindowWhenLoaded();
      SetTimer(kTrayClickGuardTimer, kTrayClickGuardMs);
      break;
    case WM_RBUTTONDOWN: {
      POINT point{};
      ::GetCursorPos(&point);
      TrayMenu menu;
      menu.Show(hwnd(), point.x, point.y);
      break;
    }
    case NIN_BALLOONUSERCLICK:
      ::SendMessageW(hwnd(), WM_SHOW_OPTIONS, kUpdatesPage, 0);
      // The message was sent, not posted, so the options window has been asked to show page 8 by
      // the time this line is reached.
      break;
    default:
      break;
  }
}

// Shut-down.

}  // namespace windows
