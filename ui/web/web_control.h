// The host of the system's web-browser control inside one of the program's
// windows: a minimal OLE container (client site, in-place site, document host
// UI handler) that keeps the browser on the program's own page. Links of the
// "vxdp:" scheme reach the owner as WM_BROWSER_LINK (wParam: the whole
// address as a zero-terminated text, valid during the call), web links go to the
// user's browser, and the browser's context menu becomes
// WM_BROWSER_CONTEXTMENU.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <oleidl.h>

#include <string>
#include <vector>

#include "foundation/system/shell.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "resources/resource.h"
#include "ui/web/web_links.h"

namespace controls {

// The resource id of the dictionary page among the program's HTML resources.
inline constexpr UINT kDictionaryPageResource = IDR_DICTIONARY_PAGE;

class WebControl : public IOleClientSite, public IOleInPlaceSite, public IDocHostUIHandler {
 public:
  WebControl();
  WebControl(const WebControl&) = delete;
  WebControl& operator=(const WebControl&) = delete;
  virtual ~WebControl();

  // Creates the browser and activates it in place over the parent's client
  // area; false (nothing kept) when any step fails, as where the system has
  // no browser engine.
  bool Create(HWND parent);
  void Destroy();
  bool IsCreated() const { return static_cast<bool>(browser_); }

  // Client coordinates of the parent.
  void SetRect(const RECT& rect);
  const RECT& rect() const { return rect_; }

  bool Navigate(const std::wstring& url);
  bool NavigateToResource();
  // The browser's ready state is complete.
  bool IsLoaded() const;

  // Null while there is no page.
  platform::ComPtr<IHTMLDocument2> GetDocument() const;
  platform::ComPtr<IHTMLElement> GetContentElement() const;
  platform::ComPtr<IHTMLElement> GetHeadElement() const;
  bool GetSelectedText(std::wstring& text) const;
  // Calls the page's script function with the arguments in their order.
  bool CallScript(const std::wstring& function,
                  const std::vector<platform::Variant>& arguments) const;
  void ClearDocument();
  void CloseDocument();
  // The window that gets the browser's keyboard input; null without one.
  HWND GetBrowserWindow() const;
  // Offers the key to the browser's own accelerator handling; true when it
  // took it.
  bool TranslateBrowserAccelerator(MSG& msg) const;

  void SetOpenLinksOutside(bool open) { openLinksOutside_ = open; }
  bool openLinksOutside() const { return openLinksOutside_; }
  void SetBrowserProgram(const std::wstring& path) { browserProgram_ = path; }
  const std::wstring& browserProgram() const { return browserProgram_; }
  // Handed to page scripts as the window's external object; may be null.
  void SetExternal(IDispatch* external);

  // How web links are opened and keys read; tests put recorders there.
  void SetUrlLauncherForTesting(UrlLauncher* launcher) { launcher_ = launcher; }
  void SetKeyStateReaderForTesting(BrowserKeyState (*reader)()) { readKeys_ = reader; }
  // The parent without a browser, so that the site's answers can be checked.
  void SetParentForTesting(HWND parent) { parent_ = parent; }
  // The module whose resource pages may load (default the program's file).
  void SetProgramPathForTesting(const std::wstring& path) { programPath_ = path; }

  // IUnknown: the owner keeps the object for the browser's lifetime.
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
  STDMETHODIMP GetContainer(IOleContainer** container) override;
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL show) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow and IOleInPlaceSite
  STDMETHODIMP GetWindow(HWND* window) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL enter) override { return E_NOTIMPL; }
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP Scroll(SIZE extent) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL undoable) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT position) override { return E_NOTIMPL; }

  // IDocHostUIHandler
  STDMETHODIMP ShowContextMenu(DWORD id, POINT* point, IUnknown* target,
                               IDispatch* object) override;
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
  STDMETHODIMP ShowUI(DWORD id, IOleInPlaceActiveObject* active, IOleCommandTarget* target,
                      IOleInPlaceFrame* frame, IOleInPlaceUIWindow* document) override {
    return S_OK;
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL enable) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL activate) override { return S_OK; }
  STDMETHODIMP OnFrameWindowActivate(BOOL activate) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) override {
    return S_OK;
  }
  STDMETHODIMP TranslateAccelerator(LPMSG msg, const GUID* group, DWORD command) override;
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD reserved) override;
  STDMETHODIMP GetDropTarget(IDropTarget* drop, IDropTarget** replacement) override;
  STDMETHODIMP GetExternal(IDispatch** dispatch) override;
  STDMETHODIMP TranslateUrl(DWORD translate, LPWSTR url, LPWSTR* translated) override;
  STDMETHODIMP FilterDataObject(IDataObject* data, IDataObject** replacement) override;

 private:
  void ReleaseBrowser();

  platform::ComPtr<IWebBrowser2> browser_;
  platform::ComPtr<IOleObject> oleObject_;
  platform::ComPtr<IOleInPlaceObject> inPlaceObject_;
  HWND parent_ = nullptr;
  RECT rect_{};
  platform::ComPtr<IDispatch> external_;
  bool openLinksOutside_ = true;
  std::wstring programPath_;
  std::wstring browserProgram_;

  bool oleInitialized_ = false;
  UrlLauncher defaultLauncher_;
  UrlLauncher* launcher_ = &defaultLauncher_;
  BrowserKeyState (*readKeys_)() = &ReadBrowserKeyState;
};

}  // namespace controls
