#include "ui/controls/rich_edit_ole_callback.h"

#include "foundation/window_messages.h"

namespace controls {

STDMETHODIMP RichEditOleCallback::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_INVALIDARG;
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IRichEditOleCallback)) {
    *out = static_cast<IRichEditOleCallback*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

// The text is plain; objects are never embedded, so none gets a storage.
STDMETHODIMP RichEditOleCallback::GetNewStorage(LPSTORAGE* storage) {
  if (!storage) return E_INVALIDARG;
  *storage = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP RichEditOleCallback::GetInPlaceContext(LPOLEINPLACEFRAME* frame,
                                                    LPOLEINPLACEUIWINDOW* document,
                                                    LPOLEINPLACEFRAMEINFO info) {
  if (frame) *frame = nullptr;
  if (document) *document = nullptr;
  return S_OK;
}

STDMETHODIMP RichEditOleCallback::QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format,
                                                  DWORD operation, BOOL really, HGLOBAL metafile) {
  // Formatting, pictures and files from elsewhere never enter the text.
  if (format) *format = CF_UNICODETEXT;
  return S_OK;
}

STDMETHODIMP RichEditOleCallback::GetDragDropEffect(BOOL drag, DWORD keyState, LPDWORD effect) {
  // While the pointer moves over the control a button is held; with all of
  // them up on the target side the drop is happening now.
  constexpr DWORD kMouseButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;
  if (!drag && (keyState & kMouseButtons) == 0 && window_)
    ::SendMessageW(window_, WM_EDIT_DROP, 0, 0);
  return S_OK;
}

}  // namespace controls
