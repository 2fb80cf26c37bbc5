// The browser host's answers to the browser: where links go, which keys it
// keeps from the page, its context menu and its interfaces. The answers are
// checked on the site itself, since a system without a browser engine never
// loads a page to click in.
#include "ui/web/web_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/window_messages.h"
#include "tests/support/message_pump.h"

namespace {

using controls::BrowserKeyState;
using controls::ClassifyLink;
using controls::LinkAction;
using controls::WebControl;

// A message-only window that keeps what the control tells its owner.
class OwnerWindow {
 public:
  // Passing this as the last creation argument is what lets Proc find the object. A second owner
  // in the same process registers the class again; that call fails because the name is taken, and
  // creation then uses the class already there.
  OwnerWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &OwnerWindow::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VerbalynxWebOwnerTest";
    ::RegisterClassW(&wc);
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, this);
  }
  // Runs while the two vectors still exist, so a message that arrives during destruction has
  // somewhere to go.
  ~OwnerWindow() { ::DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }

  std::vector<std::wstring> links;
  // The window under the pointer, then the screen point with x in the low word and y in the high
  // word.
  std::vector<std::pair<WPARAM, LPARAM>> menus;

 private:
  // Until WM_NCCREATE has stored the pointer, self is null and messages go to the default handler.
  // WM_NCCREATE itself must reach that handler too: its nonzero answer lets creation continue,
  // while 0 would make CreateWindowExW return null.
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      ::SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<OwnerWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg == WM_BROWSER_LINK) {
      // The parameter is a pointer to the sender's text, so the string is copied before the call
      // returns.
      self->links.push_back(reinterpret_cast<const wchar_t*>(wp));
      return 0;
    }
    if (self && msg == WM_BROWSER_CONTEXTMENU) {
      self->menus.emplace_back(wp, lp);
      return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
};

// Keeps a test from starting a real browser. Both routes fill one list, but the program route
// joins its two parts with a space, so an entry equal to the bare address shows that the system
// route was taken.
class RecordingLauncher : public UrlLauncher {
 public:
  bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters) override {
    opened.push_back(program + L" " + parameters);
    return true;
  }
  bool OpenWithSystem(const std::wstring& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::wstring> opened;
};

// Asks the site what to do with a link, as the browser does before it goes.
struct Translation {
  // S_OK when the site put another address in place of the link, S_FALSE when it left the link
  // alone.
  HRESULT hr;
  std::wstring to;  // empty when the link goes ahead unchanged
};
// The COM signature wants writable text, hence the copy. A replacement comes back in memory from
// the COM task allocator which the caller must free, so it is copied into the result first.
Translation Translate(WebControl& control, const std::wstring& url) {
  std::wstring copy = url;
  LPWSTR out = nullptr;
  Translation result{control.TranslateUrl(0, copy.data(), &out), {}};
  if (out) {
    result.to = out;
    ::CoTaskMemFree(out);
  }
  return result;
}

// ClassifyLink compares the module named in a res address with this path. kPage is built from the
// same full path, so it counts as the program's own page; changing one constant means changing the
// other.
const wchar_t kProgram[] = L"C:\\Program Files\\Verbalynx\\Verbalynx.exe";
const wchar_t kPage[] = L"res://C:\\Program Files\\Verbalynx\\Verbalynx.exe/192";

TEST(WebLinksTest, EachAddressFollowsItsRule) {
  struct Case {
    const wchar_t* url;
    bool outside;
    LinkAction action;
  } cases[] = {
      {kPage, true, LinkAction::kLoad},
      {L"res://c:\\program files\\verbalynx\\VERBALYNX.EXE/192", true, LinkAction::kLoad},
      // Resources of any other module stay out, whatever its name.
      {L"res://C:\\x\\Verbalynx.exe/192", true, LinkAction::kBlock},
      {L"res://C:\\Windows\\System32\\shdoclc.dll/192", true, LinkAction::kBlock},
      {L"res://C:\\Program Files\\Verbalynx\\Verbalynx.exe.evil/192", true, LinkAction::kBlock},
      {L"res://Verbalynx.exe/192", true, LinkAction::kBlock},
      {L"res://C:\\x\\Verbalynx.exe/192#top", true, LinkAction::kBlock},
      {L"res://C:\\x\\Verbalynx.exe/", true, LinkAction::kBlock},
      {L"res://C:\\x\\Verbalynx.exe", true, LinkAction::kBlock},
      {L"https://example.org/a", true, LinkAction::kOpenOutside},
      {L"http://example.org/a", true, LinkAction::kOpenOutside},
      {L"https://example.org/a", false, LinkAction::kLoad},
      {L"vxdp:word", true, LinkAction::kInternal},
      {L"vxdp:word", false, LinkAction::kInternal},
      {L"file:///C:/Windows/win.ini", true, LinkAction::kBlock},
      {L"about:blank", true, LinkAction::kBlock},
      {L"javascript:alert(1)", true, LinkAction::kBlock},
      // Prefixes are compared with case.
      {L"HTTPS://example.org", true, LinkAction::kBlock},
      {L"VXDP:word", true, LinkAction::kBlock},
      {L"", true, LinkAction::kBlock},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyLink(c.url, c.outside, kProgram), c.action)
        << c.url << " outside=" << c.outside;
}

// The scheme must stand at the very start and in lower case, so a leading space or a capital V is
// enough to refuse the link. A bare "vxdp:" is still an internal link and empties the target, so
// callers have to tell it from a refusal by the return value.
TEST(WebLinksTest, InternalLinksGiveTheTextAfterTheScheme) {
  std::wstring target = L"unchanged";
  EXPECT_TRUE(controls::IsInternalLink(L"vxdp:house"));
  EXPECT_TRUE(controls::GetInternalLinkTarget(L"vxdp:red house", target));
  EXPECT_EQ(target, L"red house");
  EXPECT_TRUE(controls::GetInternalLinkTarget(L"vxdp:", target));
  EXPECT_EQ(target, L"");
  // Refilled because the bare scheme has just emptied it; the loop can then show that a refused
  // link leaves the caller's string untouched.
  target = L"unchanged";
  for (const wchar_t* other : {L"vxdp", L"Vxdp:house", L"http://vxdp:house", L" vxdp:house"}) {
    EXPECT_FALSE(controls::IsInternalLink(other)) << other;
    EXPECT_FALSE(controls::GetInternalLinkTarget(other, target)) << other;
    EXPECT_EQ(target, L"unchanged");
  }
}

// Blocking depends on message, key and flags together. 'O' is blocked with the second and third
// flags set but passes with the third alone, and Backspace is blocked as WM_KEYDOWN yet passes as
// WM_KEYUP or WM_CHAR.
TEST(WebLinksTest, ReloadBackAndNewWindowKeysAreBlockedAndCopyIsNot) {
  struct Case {
    UINT message;
    WPARAM key;
    BrowserKeyState state;
    bool blocked;
  } cases[] = {
      {WM_KEYDOWN, VK_F5, {true, false, false, false}, true},
      {WM_KEYDOWN, VK_BACK, {}, true},
      {WM_KEYDOWN, 'O', {false, true, true, false}, true},
      {WM_KEYDOWN, 'N', {false, true, false, true}, true},
      {WM_KEYDOWN, 'C', {false, true, false, false}, false},
      {WM_KEYDOWN, 'O', {false, false, true, false}, false},
      {WM_KEYDOWN, 'A', {}, false},
      {WM_KEYUP, VK_BACK, {}, false},
      {WM_CHAR, VK_BACK, {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(controls::IsBlockedBrowserKey(c.message, c.key, c.state), c.blocked)
        << c.message << " " << c.key;
  }
}

// An inch has 2540 himetric units, so the result is pixels * 2540 / dpi: 144 pixels at 144 dpi are
// one inch and give 2540, while 100 pixels at 96 dpi give 254000 / 96, which is cut to 2645.
TEST(WebLinksTest, PixelsBecomeHimetricAtTheScreenResolution) {
  EXPECT_EQ(controls::PixelsToHimetric(96, 96), 2540);
  EXPECT_EQ(controls::PixelsToHimetric(144, 144), 2540);
  EXPECT_EQ(controls::PixelsToHimetric(100, 96), 2645);  // 2645.8 cut, not rounded
  EXPECT_EQ(controls::PixelsToHimetric(0, 96), 0);
}

// The link is sent, not posted: it is in the owner's list without any pumping. The owner gets the
// whole address, scheme included, and the browser gets a single space in its place, the same
// answer these tests expect for every link that must not load in the page.
TEST(WebControlSiteTest, InternalLinkReachesTheOwnerOnceAndThePageStays) {
  OwnerWindow owner;
  WebControl control;
  control.SetParentForTesting(owner.hwnd());
  const Translation t = Translate(control, L"vxdp:house");
  EXPECT_EQ(t.hr, S_OK);
  EXPECT_EQ(t.to, L" ");
  ASSERT_EQ(owner.links.size(), 1u);
  EXPECT_EQ(owner.links[0], L"vxdp:house");
}

// The launcher is declared before the control, which is given a pointer to it, so it is destroyed
// after the control.
TEST(WebControlSiteTest, WebLinksOpenInTheUsersBrowserUnlessSwitchedOff) {
  OwnerWindow owner;
  RecordingLauncher launcher;
  WebControl control;
  control.SetParentForTesting(owner.hwnd());
  control.SetUrlLauncherForTesting(&launcher);

  Translation t = Translate(control, L"https://example.org/word");
  EXPECT_EQ(t.hr, S_OK);
  EXPECT_EQ(t.to, L" ");
  ASSERT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(launcher.opened[0], L"https://example.org/word");

  // From here the same address goes ahead in the page: S_FALSE, no replacement, and a launcher
  // count that stays at the 1 left by the first half.
  control.SetOpenLinksOutside(false);
  t = Translate(control, L"https://example.org/word");
  EXPECT_EQ(t.hr, S_FALSE);
  EXPECT_EQ(t.to, L"");
  EXPECT_EQ(launcher.opened.size(), 1u);
  EXPECT_TRUE(owner.links.empty());
}

TEST(WebControlSiteTest, OnlyTheResourcePageLoads) {
  OwnerWindow owner;
  RecordingLauncher launcher;
  WebControl control;
  control.SetParentForTesting(owner.hwnd());
  control.SetUrlLauncherForTesting(&launcher);
  // Makes kPage the control's own page; a res address that names another module is blocked.
  control.SetProgramPathForTesting(kProgram);

  const Translation page = Translate(control, kPage);
  EXPECT_EQ(page.hr, S_FALSE);
  EXPECT_EQ(page.to, L"");
  // A blocked link gets the same S_OK and space as one that was passed on, so only the empty
  // launcher and owner lists below show that nobody was told of it.
  for (const wchar_t* url : {L"res://C:\\x\\Verbalynx.exe/192#anchor", L"file:///C:/a.html",
                             L"about:blank", L"mailto:a@b.c"}) {
    const Translation t = Translate(control, url);
    EXPECT_EQ(t.hr, S_OK) << url;
    EXPECT_EQ(t.to, L" ") << url;
  }
  EXPECT_TRUE(launcher.opened.empty());
  EXPECT_TRUE(owner.links.empty());

  // Starts as a non-null junk value so that the check can see it being cleared. A null address is
  // left alone with S_FALSE, whereas a missing place for the answer is an error.
  LPWSTR out = reinterpret_cast<LPWSTR>(1);
  EXPECT_EQ(control.TranslateUrl(0, nullptr, &out), S_FALSE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(control.TranslateUrl(0, const_cast<LPWSTR>(kPage), nullptr), E_INVALIDARG);
}

// The state is static so that a lambda without captures can return it. Changing it between calls
// shows that the control reads the keys anew for each message: S_OK swallows the key and S_FALSE
// lets the page have it.
TEST(WebControlSiteTest, BlockedKeysAreSwallowedWithTheKeysOfTheMoment) {
  static BrowserKeyState keys;
  WebControl control;
  control.SetKeyStateReaderForTesting([] { return keys; });
  MSG msg{};
  msg.message = WM_KEYDOWN;

  msg.wParam = VK_F5;
  keys = {true, false, false, false};
  EXPECT_EQ(control.TranslateAccelerator(&msg, nullptr, 0), S_OK);
  msg.wParam = 'C';
  keys = {false, true, false, false};
  EXPECT_EQ(control.TranslateAccelerator(&msg, nullptr, 0), S_FALSE);
  msg.wParam = 'N';
  keys = {false, true, false, true};
  EXPECT_EQ(control.TranslateAccelerator(&msg, nullptr, 0), S_OK);
  EXPECT_EQ(control.TranslateAccelerator(nullptr, nullptr, 0), S_FALSE);
}

// What the browser hands over as the object under the pointer.
class FakeTarget : public IOleWindow {
 public:
  explicit FakeTarget(HWND hwnd) : hwnd_(hwnd) {}
  // Hands out the pointer without counting a reference, which works because the object lives on
  // the test's stack and Release never deletes it.
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IOleWindow)) {
      *object = static_cast<IOleWindow*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetWindow(HWND* window) override {
    *window = hwnd_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  HWND hwnd_;
};

// Answers no interface but IUnknown.
class PlainUnknown : public IUnknown {
 public:
  // A query for IOleWindow fails here, so the control has no way to ask this object for its
  // window.
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    *object = IsEqualIID(iid, IID_IUnknown) ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// S_OK tells the browser that the host has dealt with the menu, so it shows none of its own. The
// handle 0x1234 belongs to no window the test made; it is only carried through the message and
// compared.
TEST(WebControlSiteTest, ContextMenuIsPostedWithTheScreenPointAndNeverShown) {
  OwnerWindow owner;
  WebControl control;
  control.SetParentForTesting(owner.hwnd());
  HWND under = reinterpret_cast<HWND>(0x1234);
  FakeTarget target(under);
  POINT point{321, 654};

  EXPECT_EQ(control.ShowContextMenu(0, &point, &target, nullptr), S_OK);
  EXPECT_TRUE(owner.menus.empty());  // posted, not sent
  testing_support::PumpPending();
  ASSERT_EQ(owner.menus.size(), 1u);
  EXPECT_EQ(owner.menus[0].first, reinterpret_cast<WPARAM>(under));
  EXPECT_EQ(LOWORD(owner.menus[0].second), 321);
  EXPECT_EQ(HIWORD(owner.menus[0].second), 654);

  // Without a window to name, whether the object lacks IOleWindow or is null, the answer is still
  // S_OK but nothing is posted, so the count stays at 1.
  PlainUnknown plain;
  EXPECT_EQ(control.ShowContextMenu(0, &point, &plain, nullptr), S_OK);
  EXPECT_EQ(control.ShowContextMenu(0, &point, nullptr, nullptr), S_OK);
  testing_support::PumpPending();
  EXPECT_EQ(owner.menus.size(), 1u);
}

// The control has several COM bases, each at its own address, so every query must return the
// pointer of the matching base. IUnknown is answered through IOleClientSite, and IOleWindow
// through IOleInPlaceSite, which derives from it.
TEST(WebControlSiteTest, InterfacesAndFixedAnswers) {
  OwnerWindow owner;
  WebControl control;
  control.SetParentForTesting(owner.hwnd());
  IOleClientSite* site = &control;

  void* object = nullptr;
  EXPECT_EQ(site->QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, static_cast<IOleClientSite*>(&control));
  EXPECT_EQ(site->QueryInterface(IID_IOleClientSite, &object), S_OK);
  EXPECT_EQ(object, static_cast<IOleClientSite*>(&control));
  EXPECT_EQ(site->QueryInterface(IID_IOleWindow, &object), S_OK);
  EXPECT_EQ(object, static_cast<IOleInPlaceSite*>(&control));
  EXPECT_EQ(site->QueryInterface(IID_IOleInPlaceSite, &object), S_OK);
  EXPECT_EQ(object, static_cast<IOleInPlaceSite*>(&control));
  EXPECT_EQ(site->QueryInterface(IID_IDocHostUIHandler, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDocHostUIHandler*>(&control));
  EXPECT_EQ(site->QueryInterface(IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(site->QueryInterface(IID_IUnknown, nullptr), E_INVALIDARG);
  // The counts are fixed at 1: references do not govern the control's lifetime, its owner does.
  // That is also why the pointers queried above need no release.
  EXPECT_EQ(site->AddRef(), 1u);
  EXPECT_EQ(site->Release(), 1u);

  IMoniker* moniker = nullptr;
  EXPECT_EQ(control.GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_CONTAINER, &moniker), E_FAIL);
  EXPECT_EQ(control.GetMoniker(OLEGETMONIKER_FORCEASSIGN, OLEWHICHMK_CONTAINER, &moniker),
            E_NOTIMPL);
  IOleContainer* container = nullptr;
  EXPECT_EQ(control.GetContainer(&container), E_NOINTERFACE);

  HWND window = nullptr;
  EXPECT_EQ(control.GetWindow(&window), S_OK);
  EXPECT_EQ(window, owner.hwnd());

  // No browser exists yet, so this shows that the rectangle is kept by the control itself and then
  // reported as both position and clip.
  RECT kept{10, 20, 110, 220};
  control.SetRect(kept);
  // Junk values again, so that a call which forgot to clear the two pointers would be noticed.
  IOleInPlaceFrame* frame = reinterpret_cast<IOleInPlaceFrame*>(1);
  IOleInPlaceUIWindow* document = reinterpret_cast<IOleInPlaceUIWindow*>(1);
  RECT position{}, clip{};
  OLEINPLACEFRAMEINFO info{};
  info.cb = sizeof(info);
  EXPECT_EQ(control.GetWindowContext(&frame, &document, &position, &clip, &info), S_OK);
  EXPECT_EQ(frame, nullptr);
  EXPECT_EQ(document, nullptr);
  EXPECT_TRUE(::EqualRect(&position, &kept));
  EXPECT_TRUE(::EqualRect(&clip, &kept));
  EXPECT_FALSE(info.fMDIApp);
  EXPECT_EQ(info.hwndFrame, owner.hwnd());
  EXPECT_EQ(info.haccel, nullptr);

  DOCHOSTUIINFO host{};
  host.cbSize = sizeof(host);
  EXPECT_EQ(control.GetHostInfo(&host), S_OK);
  EXPECT_EQ(host.dwFlags, static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER));
  EXPECT_EQ(host.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));

  IDispatch* external = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(control.GetExternal(&external), S_FALSE);
  EXPECT_EQ(external, nullptr);
  IDropTarget* drop = nullptr;
  EXPECT_EQ(control.GetDropTarget(nullptr, &drop), S_FALSE);
  IDataObject* data = nullptr;
  EXPECT_EQ(control.FilterDataObject(nullptr, &data), S_FALSE);
  LPOLESTR key = nullptr;
  EXPECT_EQ(control.GetOptionKeyPath(&key, 0), S_FALSE);
}

// A browser engine may be missing (as under Wine without one), so the host
// is checked for what holds either way: a failed step leaves nothing behind,
// a hosted browser answers, and the page wait ends within its limit.
TEST(WebControlHostTest, CreatesTheBrowserOrFailsCleanlyAndCanBeCreatedAgain) {
  HWND parent = ::CreateWindowExW(0, L"Static", L"host", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  {
    // The inner scope ends before the parent is destroyed, so the control never outlives its
    // window. The calls before Create must fail quietly, as there is no browser to ask.
    WebControl control;
    EXPECT_FALSE(control.IsLoaded());
    EXPECT_FALSE(control.Navigate(L"about:blank"));
    EXPECT_FALSE(control.CallScript(L"fullEntry", {}));
    EXPECT_FALSE(control.GetDocument());
    EXPECT_EQ(control.GetBrowserWindow(), nullptr);

    // Either result is accepted, but IsCreated must agree with it, and the rectangle must be the
    // parent's client area even when creation failed.
    const bool created = control.Create(parent);
    EXPECT_EQ(control.IsCreated(), created);
    RECT client{};
    ::GetClientRect(parent, &client);
    EXPECT_TRUE(::EqualRect(&control.rect(), &client));
    if (created) {
      EXPECT_TRUE(control.NavigateToResource());
      // A local page loads at once where there is an engine; there may be none.
      const DWORD start = ::GetTickCount();
      // Loading needs messages to be dispatched, so the loop pumps between short sleeps. The
      // unsigned subtraction stays right when the tick count wraps, and a page that never loads
      // ends the wait after about 5000 ms without failing the test.
      while (!control.IsLoaded() && ::GetTickCount() - start < 5000) {
        testing_support::PumpPending();
        ::Sleep(10);
      }
      control.SetRect(RECT{0, 0, 150, 100});
      std::wstring selected;
      if (control.IsLoaded()) {
        EXPECT_TRUE(control.GetDocument());
        EXPECT_TRUE(control.GetContentElement());
        EXPECT_TRUE(control.GetHeadElement());
        EXPECT_TRUE(control.CallScript(L"showNavigation", {}));
        EXPECT_FALSE(control.CallScript(L"noSuchFunction", {}));
      }
    }
    // Also runs after a failed Create, so it must cope with having nothing to tear down.
    control.Destroy();
    EXPECT_FALSE(control.IsCreated());
    EXPECT_FALSE(control.Navigate(L"about:blank"));
    // The window makes its control again each time it is created.
    EXPECT_EQ(control.Create(parent), created);
    control.Destroy();
  }
  ::DestroyWindow(parent);
}

}  // namespace
