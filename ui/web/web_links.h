// What the embedded browser may do with an address and a key: the page is the
// program's own, so every navigation away from it is decided here.
#pragma once

#include <windows.h>

#include <string>

namespace controls {

// The scheme of the dictionary page's own links ("vxdp:word").
inline constexpr wchar_t kInternalLinkScheme[] = L"vxdp:";

bool IsInternalLink(const std::wstring& url);
// The text after the scheme; false (out untouched) for any other address.
bool GetInternalLinkTarget(const std::wstring& url, std::wstring& target);

enum class LinkAction {
  kLoad,         // the browser goes ahead
  kOpenOutside,  // the user's browser opens it; the page stays
  kInternal,     // the owner hears of it; the page stays
  kBlock,        // the page stays
};

// The rule for a navigation the page asks for. Prefixes are compared with
// case. A resource page loads only from the program's own module (its full
// path, compared without case as the file system does).
LinkAction ClassifyLink(const std::wstring& url, bool openWebLinksOutside,
                        const std::wstring& programPath);

// The keys that matter to the blocked shortcuts, read when a key arrives.
struct BrowserKeyState {
  bool f5 = false;
  bool ctrl = false;
  bool o = false;
  bool n = false;
};
// The keys as the system reports them now.
BrowserKeyState ReadBrowserKeyState();

// True for a key-down that would reload the page (F5), go back (Backspace),
// or open a file or a new browser window (Ctrl+O, Ctrl+N).
bool IsBlockedBrowserKey(UINT message, WPARAM key, const BrowserKeyState& state);

// Pixels to HIMETRIC units at the screen's resolution in that direction.
LONG PixelsToHimetric(LONG pixels, int pixelsPerInch);

}  // namespace controls
