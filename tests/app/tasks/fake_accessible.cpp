/*
 * Puts up a small popup window and serves a hand-written COM object as its accessible client area.
 * The window procedure finds its owner through the pointer kept in the window's user data and
 * hands out the object when WM_GETOBJECT asks for it. The object counts the requests for its name
 * and value, so a test can tell whether a caller really reached it. The owner keeps one reference
 * from construction to destruction. The thread that creates the window must pump messages for
 * requests from other threads to be answered.
 */
#include "tests/app/tasks/fake_accessible.h"

#include <utility>

namespace task_testing {

namespace {

constexpr wchar_t kClassName[] = L"VerbalynxTestFakeAccessible";

class FakeAccessible : public IAccessible {
 public:
  FakeAccessible(std::wstring name, std::wstring value, LONG state)
      : name_(std::move(name)), value_(std::move(value)), state_(state) {}
  virtual ~FakeAccessible() = default;

  int reads = 0;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // The three interfaces form a single inheritance chain, so one pointer serves them all. Any
    // other interface gets null and E_NOINTERFACE.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because the member no longer exists after the delete.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    *parent = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override {
    *child = nullptr;
    // Agrees with the child count of 0: there is no child that could be asked for.
    return E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT, BSTR* name) override {
    // Counted before the answer is chosen, so a request for an empty name counts too.
    ++reads;
    *name = name_.empty() ? nullptr : ::SysAllocString(name_.c_str());
    // An empty name is given as a null string with S_FALSE, the accessibility convention for a
    // property that has no value. The caller frees a string it does get.
    return name_.empty() ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR* value) override {
    ++reads;
    *value = value_.empty() ? nullptr : ::SysAllocString(value_.c_str());
    return value_.empty() ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR* text) override {
    *text = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT, VARIANT* role) override {
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_TEXT;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT, VARIANT* state) override {
    state->vt = VT_I4;
    state->lVal = state_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* text) override {
    *text = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
    *file = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* text) override {
    *text = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    focus->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    selection->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR* text) override {
    *text = nullptr;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* x, LONG* y, LONG* w, LONG* h, VARIANT) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
    end->vt = VT_EMPTY;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG, LONG, VARIANT* child) override {
    child->vt = VT_I4;
    // The coordinates are not looked at: every point counts as the object itself.
    child->lVal = CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  // Starts at 1 for the creator's reference, which the destructor of FakeAccessibleWindow gives
  // back. A client that still holds its own reference keeps the object alive beyond the window.
  ULONG refs_ = 1;
  std::wstring name_;
  std::wstring value_;
  LONG state_;
};

}  // namespace

FakeAccessibleWindow::FakeAccessibleWindow(std::wstring name, std::wstring value, LONG state)
    : object_(new FakeAccessible(std::move(name), std::move(value), state)) {
  WNDCLASSEXW wc = {sizeof(wc)};
  wc.lpfnWndProc = Proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  ::RegisterClassExW(&wc);  // fails harmlessly when registered already
  // The window covers 200,200 to 440,260 on the screen and lies above windows that are not
  // topmost, so a search by screen point can find it. The last argument reaches Proc in
  // WM_NCCREATE.
  hwnd_ = ::CreateWindowExW(WS_EX_TOPMOST, kClassName, L"", WS_POPUP | WS_VISIBLE, 200, 200, 240,
                            60, nullptr, nullptr, wc.hInstance, this);
}

FakeAccessibleWindow::~FakeAccessibleWindow() {
  // The window goes first, so that no WM_GETOBJECT can reach the object after its release.
  // DestroyWindow works only on the thread that created the window.
  if (hwnd_) ::DestroyWindow(hwnd_);
  object_->Release();
}

// The cast holds because the constructor is the one place that sets object_, always to a
// FakeAccessible.
int FakeAccessibleWindow::reads() const { return static_cast<FakeAccessible*>(object_)->reads; }

LRESULT CALLBACK FakeAccessibleWindow::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // Null for messages that come before WM_NCCREATE; those take the default handling.
  auto* self = reinterpret_cast<FakeAccessibleWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // OBJID_CLIENT is a negative 32-bit value. Cutting lparam to LONG makes the comparison hold
  // whether a 64-bit sender extended it with zeros or with the sign.
  if (self && msg == WM_GETOBJECT && static_cast<LONG>(lparam) == OBJID_CLIENT)
    return ::LresultFromObject(IID_IAccessible, wparam, self->object_);
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace task_testing
