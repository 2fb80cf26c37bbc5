/*
 * Keeps the module handle and a table of registered window classes in one process-wide state
 * object. Both registration functions point the class at Window::StaticWndProc and record its atom
 * under a lower-cased name; superclasses also record the system procedure they replace. Window
 * code later looks that procedure up by class name. The table's mutex is held throughout each
 * registration and lookup, and the state's destructor unregisters the classes.
 */
#include "platform/gui/module.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/gui/window.h"

namespace wingui {
namespace {

struct ClassRecord {
  ATOM atom = 0;
  // Stays null for a class registered without a system class behind it.
  WNDPROC superProc = nullptr;
};

// Lower-cased class names, as the system compares them.
std::wstring ClassKey(const wchar_t* name) {
  // A null name becomes an empty key; "Edit" and "EDIT" both become "edit".
  std::wstring key(name ? name : L"");
  ::CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
  return key;
}

class ModuleState {
 public:
  ~ModuleState() {
    for (auto& [name, record] : classes_)
      if (record.atom) ::UnregisterClassW(MAKEINTATOM(record.atom), instance_);
  }
  // Falls back to the executable's handle on first use and remembers it. It takes no lock, so
  // registration can call it while holding the mutex, which is not recursive.
  HINSTANCE instance() { return instance_ ? instance_ : (instance_ = ::GetModuleHandleW(nullptr)); }
  void set_instance(HINSTANCE instance) { instance_ = instance; }
  std::mutex mutex;
  std::map<std::wstring, ClassRecord> classes_;

 private:
  HINSTANCE instance_ = nullptr;
};

ModuleState& State() {
  // Built on first use and destroyed at exit in reverse order of construction, so an early
  // InitializeModule call makes it outlive statics completed later.
  static ModuleState state;
  return state;
}

}  // namespace

void InitializeModule() { State(); }

HINSTANCE GetModuleInstance() { return State().instance(); }
void SetModuleInstance(HINSTANCE instance) { State().set_instance(instance); }

bool RegisterWindowClass(const WindowClassInfo& info) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  std::wstring key = ClassKey(info.name);
  // The name alone decides: a repeated call succeeds and ignores the other fields of info.
  if (state.classes_.count(key)) return true;
  WNDCLASSEXW wc = {sizeof(wc)};
  wc.style = info.style;
  wc.lpfnWndProc = Window::StaticWndProc;
  wc.cbClsExtra = info.classExtra;
  wc.cbWndExtra = info.windowExtra;
  wc.hInstance = state.instance();
  wc.hIcon = info.icon;
  wc.hIconSm = info.smallIcon;
  wc.hCursor = info.cursor;
  wc.hbrBackground = info.background;
  wc.lpszMenuName = info.menuName;
  wc.lpszClassName = info.name;
  ATOM atom = ::RegisterClassExW(&wc);
  if (!atom) return false;
  // Recorded only after success, so a failed registration can be tried again.
  state.classes_[key] = ClassRecord{atom, nullptr};
  return true;
}

bool RegisterSuperclass(const wchar_t* systemClass, const wchar_t* newName) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  std::wstring key = ClassKey(newName);
  if (state.classes_.count(key)) return true;
  WNDCLASSEXW wc = {sizeof(wc)};
  if (!::GetClassInfoExW(nullptr, systemClass, &wc)) return false;
  // Saved before the field is overwritten below; unhandled messages need it.
  WNDPROC superProc = wc.lpfnWndProc;
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = Window::StaticWndProc;
  wc.hInstance = state.instance();
  wc.lpszClassName = newName;
  // Clearing this bit keeps the copy local to the module. The extra window bytes stay as copied,
  // because the system procedure may rely on them.
  wc.style &= ~CS_GLOBALCLASS;
  ATOM atom = ::RegisterClassExW(&wc);
  if (!atom) return false;
  state.classes_[key] = ClassRecord{atom, superProc};
  return true;
}

WNDPROC GetSuperclassProc(const wchar_t* className) {
  ModuleState& state = State();
  std::lock_guard lock(state.mutex);
  auto it = state.classes_.find(ClassKey(className));
  // Null covers both an unknown name and a class without a system procedure.
  return it == state.classes_.end() ? nullptr : it->second.superProc;
}

}  // namespace wingui
