// The OLE callback of one rich edit: every paste and drop is taken as plain
// Unicode text, and a drop is reported to the control. It lives exactly as
// long as its control and keeps no reference count.
#pragma once

#include <windows.h>
#include <richedit.h>
#include <richole.h>

namespace controls {

class RichEditOleCallback : public IRichEditOleCallback {
 public:
  void SetWindow(HWND window) { window_ = window; }
  HWND window() const { return window_; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IRichEditOleCallback
  STDMETHODIMP GetNewStorage(LPSTORAGE* storage) override;
  STDMETHODIMP GetInPlaceContext(LPOLEINPLACEFRAME* frame, LPOLEINPLACEUIWINDOW* document,
                                 LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP ShowContainerUI(BOOL show) override { return S_OK; }
  STDMETHODIMP QueryInsertObject(LPCLSID clsid, LPSTORAGE storage, LONG cp) override {
    return S_OK;
  }
  STDMETHODIMP DeleteObject(LPOLEOBJECT object) override { return S_OK; }
  STDMETHODIMP QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD operation, BOOL really,
                               HGLOBAL metafile) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enter) override { return S_OK; }
  STDMETHODIMP GetClipboardData(CHARRANGE* range, DWORD operation, LPDATAOBJECT* data) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) override;
  // The control opens its own menu.
  STDMETHODIMP GetContextMenu(WORD selectionType, LPOLEOBJECT object, CHARRANGE* range,
                              HMENU* menu) override {
    return E_NOTIMPL;
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace controls
