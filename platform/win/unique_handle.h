// Owners for the handles of the Windows API: one template, one traits type per
// kind of handle, so every handle is released exactly once by its owner.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Ties the lifetime of a Windows handle to an object, so that leaving a scope releases it.
// UniqueHandle asks its traits for the value that means no handle and for the call that frees one;
// a move goes through release, which leaves the source empty. The smaller classes further down
// undo a call in their destructor instead, such as GetDC, SelectObject or a lock. Locals are
// destroyed in reverse order, so a SelectObjectScope belongs after the device context and the
// object it uses.
template <class Traits>
class UniqueHandle {
 public:
  using Type = typename Traits::Type;

  UniqueHandle() = default;
  explicit UniqueHandle(Type handle) : handle_(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // The other owner gives up its handle before the old one here is closed, so no handle has two
    // owners at any moment.
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Type get() const { return handle_; }
  bool valid() const { return handle_ != Traits::Invalid(); }
  explicit operator bool() const { return valid(); }

  // The caller must close the returned handle from now on; the destructor finds the empty value
  // and does nothing.
  Type release() {
    Type handle = handle_;
    handle_ = Traits::Invalid();
    return handle;
  }
  // The new handle must not be the one already held, since the held one is closed first.
  void reset(Type handle = Traits::Invalid()) {
    if (handle_ != Traits::Invalid()) Traits::Close(handle_);
    handle_ = handle;
  }
  // For out-parameters of API calls; releases what is held first.
  Type* put() {
    // Without this the API call would overwrite the old handle and leak it. If the call fails
    // without writing, the owner stays empty.
    reset();
    return &handle_;
  }

 private:
  Type handle_ = Traits::Invalid();
};

struct KernelHandleTraits {
  using Type = HANDLE;
  // Fits calls that return null on failure. A failed CreateFileW held in this type would pass as
  // valid, because INVALID_HANDLE_VALUE is not null.
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::CloseHandle(h); }
};
// CreateFile and a few others report failure as INVALID_HANDLE_VALUE.
struct FileHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { ::CloseHandle(h); }
};
// Shares its empty value with FileHandleTraits, but a search handle must be closed by FindClose
// and not by CloseHandle.
struct FindHandleTraits {
  using Type = HANDLE;
  static Type Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Type h) { ::FindClose(h); }
};
// T keeps bitmap, font and pen owners apart as types although DeleteObject frees them all. The
// object must not be selected into a device context when it is closed.
template <class T>
struct GdiObjectTraits {
  using Type = T;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DeleteObject(h); }
};
// Not for shared icons, such as those from LoadIcon, which must not be destroyed.
struct IconTraits {
  using Type = HICON;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DestroyIcon(h); }
};
struct CursorTraits {
  using Type = HCURSOR;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DestroyCursor(h); }
};
// A menu assigned to a window is destroyed with that window, so its owner has to release() it at
// that point.
struct MenuTraits {
  using Type = HMENU;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DestroyMenu(h); }
};
struct RegKeyTraits {
  using Type = HKEY;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::RegCloseKey(h); }
};
// FreeLibrary gives back one reference. A handle from GetModuleHandle added none and must not be
// owned here.
struct ModuleTraits {
  using Type = HMODULE;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::FreeLibrary(h); }
};
// For contexts made by CreateCompatibleDC and the like; one from GetDC belongs in WindowDc.
struct MemoryDcTraits {
  using Type = HDC;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DeleteDC(h); }
};
struct ImageListTraits {
  using Type = HANDLE;  // HIMAGELIST without pulling in commctrl.h here
  static Type Invalid() { return nullptr; }
  static void Close(Type h);
};
// Once SetClipboardData succeeds the system owns the memory, so release() has to follow it.
struct GlobalMemoryTraits {
  using Type = HGLOBAL;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::GlobalFree(h); }
};
struct LocalMemoryTraits {
  using Type = HLOCAL;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::LocalFree(h); }
};

using Handle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using Bitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using Brush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using Font = UniqueHandle<GdiObjectTraits<HFONT>>;
using Pen = UniqueHandle<GdiObjectTraits<HPEN>>;
using Region = UniqueHandle<GdiObjectTraits<HRGN>>;
using Icon = UniqueHandle<IconTraits>;
using Cursor = UniqueHandle<CursorTraits>;
using Menu = UniqueHandle<MenuTraits>;
using RegKey = UniqueHandle<RegKeyTraits>;
using Module = UniqueHandle<ModuleTraits>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;
using GlobalMemory = UniqueHandle<GlobalMemoryTraits>;
using LocalMemory = UniqueHandle<LocalMemoryTraits>;

// A device context obtained with GetDC, released with ReleaseDC for its window.
class WindowDc {
 public:
  // A null window gives the context of the whole screen, and ReleaseDC takes the same null back.
  explicit WindowDc(HWND window) : window_(window), dc_(::GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects a GDI object into a device context for the owner's lifetime.
class SelectObjectScope {
 public:
  SelectObjectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
  SelectObjectScope(const SelectObjectScope&) = delete;
  SelectObjectScope& operator=(const SelectObjectScope&) = delete;
  ~SelectObjectScope() {
    // Null and HGDI_ERROR mean that the selection failed, so there is nothing to put back.
    // Restoring the old object leaves the selected one free to be deleted.
    if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
  }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A critical section with scoped locking.
class CriticalSection {
 public:
  CriticalSection() { ::InitializeCriticalSection(&section_); }
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
  ~CriticalSection() { ::DeleteCriticalSection(&section_); }
  // The owning thread may enter again without blocking, but each Lock needs its own Unlock.
  void Lock() { ::EnterCriticalSection(&section_); }
  void Unlock() { ::LeaveCriticalSection(&section_); }

 private:
  CRITICAL_SECTION section_;
};

class ScopedLock {
 public:
  explicit ScopedLock(CriticalSection& section) : section_(section) { section_.Lock(); }
  ScopedLock(const ScopedLock&) = delete;
  ScopedLock& operator=(const ScopedLock&) = delete;
  ~ScopedLock() { section_.Unlock(); }

 private:
  CriticalSection& section_;
};

}  // namespace platform
