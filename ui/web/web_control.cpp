/*
 * Hosts the browser as an in-place OLE object and answers its callbacks. Create makes the browser,
 * gives it this object as its site and activates it; while activation runs, the browser calls back
 * for the window and rectangle, so parent_ and rect_ must be set by then. Later its navigation
 * requests arrive in TranslateUrl, where ClassifyLink decides whether they go ahead or are swapped
 * for an address that leads nowhere. Access to the page starts at GetDocument, so without a
 * document those methods give null or false. ReleaseBrowser takes the chain down again, even a
 * half-built one.
 */
#include "ui/web/web_control.h"

#include <cwchar>

#include "foundation/paths/program_paths.h"
#include "foundation/window_messages.h"
#include "platform/com/bstr.h"

namespace controls {

namespace {

// The screen's resolution, read once for the whole run.
int ScreenPixelsPerInch(int index) {
  static const SIZE resolution = [] {
    HDC screen = ::GetDC(nullptr);
    SIZE value{::GetDeviceCaps(screen, LOGPIXELSX), ::GetDeviceCaps(screen, LOGPIXELSY)};
    ::ReleaseDC(nullptr, screen);
    return value;
  }();
  return index == LOGPIXELSX ? resolution.cx : resolution.cy;
}

// The browser goes to a single space: nowhere it can show, so the page stays.
HRESULT BlockNavigation(LPWSTR* translated) {
  // The browser frees this text with CoTaskMemFree, so it has to come from the COM task allocator.
  auto* space = static_cast<LPWSTR>(::CoTaskMemAlloc(2 * sizeof(wchar_t)));
  if (!space) return E_OUTOFMEMORY;
  space[0] = L' ';
  space[1] = L'\0';
  *translated = space;
  return S_OK;
}

}  // namespace

// S_FALSE, meaning OLE was already initialised on this thread, counts as success too and needs its
// own OleUninitialize.
WebControl::WebControl() { oleInitialized_ = SUCCEEDED(::OleInitialize(nullptr)); }

WebControl::~WebControl() { Destroy(); }

bool WebControl::Create(HWND parent) {
  // This gives back the constructor's OLE initialisation as well, so the one below runs on every
  // Create, not just on a repeated one.
  Destroy();
  // A window that is created again after its control was destroyed comes
  // back here, so OLE is taken up again for the new browser.
  if (!oleInitialized_) oleInitialized_ = SUCCEEDED(::OleInitialize(nullptr));
  parent_ = parent;
  // The rectangle is filled before activation because GetWindowContext and OnInPlaceActivate use
  // it while DoVerb is still running.
  if (!parent_ || !::GetClientRect(parent_, &rect_)) return false;

  if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr,
                                CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IWebBrowser2,
                                browser_.put_void())) ||
      !browser_) {
    ReleaseBrowser();
    return false;
  }
  browser_->put_AddressBar(VARIANT_FALSE);
  browser_->put_MenuBar(VARIANT_FALSE);
  browser_->put_StatusBar(VARIANT_FALSE);
  browser_->put_ToolBar(VARIANT_FALSE);
  // Silent mode keeps the browser from showing its own dialogs, such as script errors.
  browser_->put_Silent(VARIANT_TRUE);

  // The site must be set before the verb, since the browser finds the in-place site, and through
  // it the parent window, by asking the client site.
  if (FAILED(browser_.As(oleObject_, IID_IOleObject)) ||
      FAILED(oleObject_->SetClientSite(static_cast<IOleClientSite*>(this))) ||
      FAILED(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                                static_cast<IOleClientSite*>(this), 0, parent_, &rect_))) {
    ReleaseBrowser();
    return false;
  }
  // Activation was given pixels only; this also sets the object's extent in HIMETRIC.
  SetRect(rect_);
  return true;
}

// Each step tests its own pointer, so this works after a failure halfway through Create and when
// called twice. Close comes before the site is taken away, because deactivation still calls back
// into OnInPlaceDeactivate; by then inPlaceObject_ is already empty and the reset there does
// nothing.
void WebControl::ReleaseBrowser() {
  inPlaceObject_.reset();
  if (oleObject_) {
    oleObject_->Close(OLECLOSE_NOSAVE);
    oleObject_->SetClientSite(nullptr);
    oleObject_.reset();
  }
  if (browser_) {
    browser_->Quit();
    browser_.reset();
  }
}

void WebControl::Destroy() {
  ReleaseBrowser();
  // The browser's interfaces are gone by now, as they must be before OLE shuts down. The flag
  // keeps the calls paired when the destructor follows an explicit Destroy.
  if (oleInitialized_) {
    ::OleUninitialize();
    oleInitialized_ = false;
  }
}

void WebControl::SetRect(const RECT& rect) {
  rect_ = rect;
  if (oleObject_) {
    // At 96 pixels per inch, 800 by 600 pixels become 21166 by 15875 units.
    SIZEL extent{PixelsToHimetric(rect.right - rect.left, ScreenPixelsPerInch(LOGPIXELSX)),
                 PixelsToHimetric(rect.bottom - rect.top, ScreenPixelsPerInch(LOGPIXELSY))};
    oleObject_->SetExtent(DVASPECT_CONTENT, &extent);
  }
  // Position and clip are the same rectangle, so nothing of the browser is cut off.
  if (inPlaceObject_) inPlaceObject_->SetObjectRects(&rect_, &rect_);
}

bool WebControl::Navigate(const std::wstring& url) {
  if (!browser_) return false;
  platform::Bstr address(url);
  // The page leaves no history entry to go back to, and it is neither read from the cache nor
  // stored there.
  platform::Variant flags(static_cast<int>(navNoHistory | navNoReadFromCache | navNoWriteToCache));
  // Stands for the optional frame name, post data and headers.
  platform::Variant empty;
  return SUCCEEDED(
      browser_->Navigate(address.get(), flags.get(), empty.get(), empty.get(), empty.get()));
}

bool WebControl::NavigateToResource() {
  std::wstring program;
  if (!GetModuleFilePath(program)) return false;
  wchar_t number[16];
  // Sixteen characters are enough: the largest 32-bit number has ten digits. The address built
  // from it has the form that IsOwnResourceUrl accepts, so TranslateUrl lets it load.
  swprintf(number, 16, L"%u", kDictionaryPageResource);
  return Navigate(L"res://" + program + L"/" + number);
}

bool WebControl::IsLoaded() const {
  READYSTATE state = READYSTATE_UNINITIALIZED;
  return browser_ && SUCCEEDED(browser_->get_ReadyState(&state)) && state == READYSTATE_COMPLETE;
}

platform::ComPtr<IHTMLDocument2> WebControl::GetDocument() const {
  platform::ComPtr<IHTMLDocument2> document;
  if (!browser_) return document;
  platform::ComPtr<IDispatch> dispatch;
  if (FAILED(browser_->get_Document(dispatch.put())) || !dispatch) return document;
  // The browser may hold a document that is not HTML; the query then fails and the caller gets
  // null.
  dispatch.As(document, IID_IHTMLDocument2);
  return document;
}

platform::ComPtr<IHTMLElement> WebControl::GetContentElement() const {
  platform::ComPtr<IHTMLElement> element;
  platform::ComPtr<IHTMLDocument2> document = GetDocument();
  platform::ComPtr<IHTMLElementCollection> all;
  if (!document || FAILED(document->get_all(all.put())) || !all) return element;
  platform::Variant name(std::wstring_view(L"vx-content"));
  // Several elements can share a name; index 0 picks the first of them instead of a collection.
  platform::Variant index(0);
  platform::ComPtr<IDispatch> item;
  // A name without a match can succeed with a null item, so both are tested.
  if (FAILED(all->item(*name.get(), *index.get(), item.put())) || !item) return element;
  item.As(element, IID_IHTMLElement);
  return element;
}

platform::ComPtr<IHTMLElement> WebControl::GetHeadElement() const {
  platform::ComPtr<IHTMLElement> head;
  platform::ComPtr<IHTMLDocument2> document = GetDocument();
  platform::ComPtr<IHTMLElementCollection> all;
  long count = 0;
  if (!document || FAILED(document->get_all(all.put())) || !all || FAILED(all->get_length(&count)))
    return head;
  // Walks the elements in document order and skips those that cannot be read, so one failure does
  // not end the search.
  for (long i = 0; i < count; ++i) {
    platform::Variant index(static_cast<int>(i));
    platform::Variant unused;
    platform::ComPtr<IDispatch> item;
    platform::ComPtr<IHTMLElement> element;
    if (FAILED(all->item(*index.get(), *unused.get(), item.put())) || !item ||
        FAILED(item.As(element, IID_IHTMLElement)))
      continue;
    platform::Bstr tag;
    // The comparison ignores case because the browser usually reports HTML tag names in capitals.
    if (SUCCEEDED(element->get_tagName(tag.put())) && _wcsicmp(tag.str().c_str(), L"head") == 0)
      return element;
  }
  return head;
}

bool WebControl::GetSelectedText(std::wstring& text) const {
  platform::ComPtr<IHTMLDocument2> document = GetDocument();
  platform::ComPtr<IHTMLSelectionObject> selection;
  platform::ComPtr<IDispatch> range;
  platform::ComPtr<IHTMLTxtRange> textRange;
  // A selected object such as an image yields a control range, not a text range; the last query
  // then fails and the caller's text stays as it was.
  if (!document || FAILED(document->get_selection(selection.put())) || !selection ||
      FAILED(selection->createRange(range.put())) || !range ||
      FAILED(range.As(textRange, IID_IHTMLTxtRange)))
    return false;
  platform::Bstr value;
  if (FAILED(textRange->get_text(value.put()))) return false;
  text = value.str();
  return true;
}

// Late-bound call: the function's name is looked up in the page's script object, and the id found
// is invoked. An unknown name and an error thrown by the script both give false; the script's
// return value is dropped.
bool WebControl::CallScript(const std::wstring& function,
                            const std::vector<platform::Variant>& arguments) const {
  platform::ComPtr<IHTMLDocument2> document = GetDocument();
  platform::ComPtr<IDispatch> script;
  if (!document || FAILED(document->get_Script(script.put())) || !script) return false;
  platform::Bstr name(function);
  LPOLESTR names[] = {name.get()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(script->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
  // Dispatch takes the arguments last first.
  std::vector<VARIANT> reversed(arguments.size());
  // Three arguments 0, 1, 2 land at 2, 1, 0. These are shallow copies that borrow strings and
  // pointers from the caller's variants, so they must not be cleared here.
  for (size_t i = 0; i < arguments.size(); ++i)
    reversed[arguments.size() - 1 - i] = *arguments[i].get();
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr,
                    static_cast<UINT>(reversed.size()), 0};
  platform::Variant result;
  // Invoke may fill in strings that the caller has to free. Starting from zero lets them be freed
  // after every outcome, since SysFreeString accepts null.
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT hr = script->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                    result.put(), &exception, &badArgument);
  ::SysFreeString(exception.bstrSource);
  ::SysFreeString(exception.bstrDescription);
  ::SysFreeString(exception.bstrHelpFile);
  return SUCCEEDED(hr);
}

void WebControl::ClearDocument() {
  platform::ComPtr<IHTMLDocument2> document = GetDocument();
  if (!document) return;
  // Writing to a finished document opens it anew and drops its content; the array of no elements
  // adds nothing in its place. The document then stays open for writing until CloseDocument.
  SAFEARRAY* nothing = ::SafeArrayCreateVector(VT_VARIANT, 0, 0);
  if (!nothing) return;
  document->write(nothing);
  ::SafeArrayDestroy(nothing);
}

void WebControl::CloseDocument() {
  if (platform::ComPtr<IHTMLDocument2> document = GetDocument()) document->close();
}

// The browser's own window is only the outer shell. The document view is its child, and the page's
// window lies one level below that, so the result is null until both exist.
HWND WebControl::GetBrowserWindow() const {
  platform::ComPtr<IOleWindow> window;
  HWND hwnd = nullptr;
  if (!browser_ || FAILED(browser_.As(window, IID_IOleWindow)) ||
      FAILED(window->GetWindow(&hwnd)) || !hwnd)
    return nullptr;
  HWND child = ::GetWindow(hwnd, GW_CHILD);
  return child ? ::GetWindow(child, GW_CHILD) : nullptr;
}

bool WebControl::TranslateBrowserAccelerator(MSG& msg) const {
  platform::ComPtr<IOleInPlaceActiveObject> active;
  if (!browser_ || FAILED(browser_.As(active, IID_IOleInPlaceActiveObject))) return false;
  // S_FALSE means the key was not used, so a test with SUCCEEDED would swallow every key.
  return active->TranslateAccelerator(&msg) == S_OK;
}

void WebControl::SetExternal(IDispatch* external) {
  external_ = platform::ComPtr<IDispatch>(external);
}

STDMETHODIMP WebControl::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  // COM compares objects by their IUnknown pointer, so it is tied to one base for good. The casts
  // are needed because each base has its own vtable at its own place in the object.
  if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleClientSite))
    *object = static_cast<IOleClientSite*>(this);
  else if (IsEqualIID(iid, IID_IOleWindow) || IsEqualIID(iid, IID_IOleInPlaceSite))
    *object = static_cast<IOleInPlaceSite*>(this);
  else if (IsEqualIID(iid, IID_IDocHostUIHandler))
    *object = static_cast<IDocHostUIHandler*>(this);
  else
    return E_NOINTERFACE;
  return S_OK;
}

STDMETHODIMP WebControl::GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  if (assign == OLEGETMONIKER_ONLYIFTHERE && which == OLEWHICHMK_CONTAINER) return E_FAIL;
  return E_NOTIMPL;
}

STDMETHODIMP WebControl::GetContainer(IOleContainer** container) {
  if (container) *container = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP WebControl::GetWindow(HWND* window) {
  if (!window) return E_INVALIDARG;
  *window = parent_;
  return S_OK;
}

STDMETHODIMP WebControl::OnInPlaceActivate() {
  if (browser_) ::OleLockRunning(browser_.get(), TRUE, FALSE);
  // SetRect can move the browser only through this interface, which is taken here because the
  // browser is in place from now on.
  if (oleObject_) oleObject_.As(inPlaceObject_, IID_IOleInPlaceObject);
  if (inPlaceObject_) inPlaceObject_->SetObjectRects(&rect_, &rect_);
  return S_OK;
}

STDMETHODIMP WebControl::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                          LPRECT position, LPRECT clip,
                                          LPOLEINPLACEFRAMEINFO info) {
  // There is no frame or document window to share menus and toolbars with, hence the nulls.
  if (frame) *frame = nullptr;
  if (document) *document = nullptr;
  if (position) *position = rect_;
  if (clip) *clip = rect_;
  if (info) {
    info->fMDIApp = FALSE;
    info->hwndFrame = parent_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
  }
  return S_OK;
}

STDMETHODIMP WebControl::OnInPlaceDeactivate() {
  // From here on SetRect only records the rectangle and sets the extent.
  inPlaceObject_.reset();
  return S_OK;
}

STDMETHODIMP WebControl::ShowContextMenu(DWORD id, POINT* point, IUnknown* target,
                                         IDispatch* object) {
  platform::ComPtr<IOleWindow> window;
  HWND hwnd = nullptr;
  // The message is posted, so the browser gets its answer before the owner acts on it. The point
  // is in screen coordinates, packed as two 16-bit halves: an x of -5 on a monitor to the left
  // arrives as 0xFFFB and must be read as signed.
  if (target && point && SUCCEEDED(target->QueryInterface(IID_IOleWindow, window.put_void())) &&
      window && SUCCEEDED(window->GetWindow(&hwnd))) {
    ::PostMessageW(parent_, WM_BROWSER_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                   MAKELPARAM(point->x, point->y));
  }
  // Handled in every case, so the browser's own menu never shows.
  return S_OK;
}

STDMETHODIMP WebControl::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_INVALIDARG;
  info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

STDMETHODIMP WebControl::TranslateAccelerator(LPMSG msg, const GUID* group, DWORD command) {
  // S_OK tells the browser that the key is dealt with, which swallows it; S_FALSE lets the browser
  // handle it as usual.
  if (msg && IsBlockedBrowserKey(msg->message, msg->wParam, readKeys_())) return S_OK;
  return S_FALSE;
}

STDMETHODIMP WebControl::GetOptionKeyPath(LPOLESTR* key, DWORD reserved) {
  if (key) *key = nullptr;
  return S_FALSE;
}

STDMETHODIMP WebControl::GetDropTarget(IDropTarget* drop, IDropTarget** replacement) {
  if (replacement) *replacement = nullptr;
  return S_FALSE;
}

STDMETHODIMP WebControl::GetExternal(IDispatch** dispatch) {
  // The reference added below belongs to the caller, who releases it.
  if (!dispatch) return E_INVALIDARG;
  *dispatch = external_.get();
  if (!*dispatch) return S_FALSE;
  (*dispatch)->AddRef();
  return S_OK;
}

STDMETHODIMP WebControl::TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) {
  if (!translated) return E_INVALIDARG;
  *translated = nullptr;
  if (!url) return S_FALSE;
  const std::wstring address(url);
  // The path is looked up on first use, and a path set beforehand is kept. If the lookup fails it
  // stays empty, and ClassifyLink then blocks every resource page.
  if (programPath_.empty()) GetModuleFilePath(programPath_);
  switch (ClassifyLink(address, openLinksOutside_, programPath_)) {
    case LinkAction::kLoad:
      return S_FALSE;
    case LinkAction::kOpenOutside:
      OpenUrl(browserProgram_, address, *launcher_);
      break;
    // Sent rather than posted, because the text is a local that ends with this call.
    case LinkAction::kInternal:
      ::SendMessageW(parent_, WM_BROWSER_LINK, reinterpret_cast<WPARAM>(address.c_str()), 0);
      break;
    case LinkAction::kBlock:
      break;
  }
  // Opened outside, handed to the owner or blocked, the link has had its effect, and the browser
  // itself must stay where it is.
  return BlockNavigation(translated);
}

STDMETHODIMP WebControl::FilterDataObject(IDataObject* data, IDataObject** replacement) {
  if (replacement) *replacement = nullptr;
  return S_FALSE;
}

}  // namespace controls
