/*
 * Takes one snapshot of the foreground thread's layout, focus and caret and of the mouse position;
 * focus and caret stay empty when the thread's details cannot be read.
 */
#include "app/windows/layout_indicator/layout_input_state.h"

namespace windows {

bool ReadLayoutInputState(LayoutInputState& state) {
  LASTINPUTINFO lastInput{sizeof(lastInput)};
  if (!::GetLastInputInfo(&lastInput)) return false;
  state = LayoutInputState{};
  // Unsigned subtraction keeps the age right when the tick count wraps round to zero.
  state.inputAge = ::GetTickCount() - lastInput.dwTime;
  const DWORD thread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
  state.layout = ::GetKeyboardLayout(thread);
  GUITHREADINFO info{sizeof(info)};
  if (::GetGUIThreadInfo(thread, &info)) {
    state.focus = info.hwndFocus;
    state.caretWindow = info.hwndCaret;
    state.caretRect = info.rcCaret;
    state.caretBlinking = (info.flags & GUI_CARETBLINKING) != 0;
  }
  ::GetCursorPos(&state.cursor);
  return true;
}

}  // namespace windows
