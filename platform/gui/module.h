// The module whose windows and resources the framework uses, and the window
// classes it registered, each registered once and unregistered at exit.
#pragma once

#include <windows.h>

namespace wingui {

struct WindowClassInfo {
  const wchar_t* name = nullptr;
  UINT style = 0;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  const wchar_t* menuName = nullptr;
  int classExtra = 0;
  int windowExtra = 0;
};

HINSTANCE GetModuleInstance();
// Lets tests and resource-only modules point the framework elsewhere.
void SetModuleInstance(HINSTANCE instance);

// Registers a class whose windows are handled by wingui::Window objects. True
// when the class is registered, now or by an earlier call.
bool RegisterWindowClass(const WindowClassInfo& info);

// Registers newName as a copy of a system class (its styles, cursor and
// background) whose windows are handled by wingui::Window objects; messages
// they do not handle go to the system class's procedure.
bool RegisterSuperclass(const wchar_t* systemClass, const wchar_t* newName);

// The original procedure of a superclass registered above, or null.
WNDPROC GetSuperclassProc(const wchar_t* className);

// Touches the class bookkeeping so that it is built (and destroyed) in the
// process-object order.
void InitializeModule();

}  // namespace wingui
