/*
 * Makes the browser host's decisions without keeping any state. ClassifyLink sorts an address by
 * its prefix, with a stricter test for resource pages; IsBlockedBrowserKey judges a key message
 * together with the key states sampled by ReadBrowserKeyState. Apart from that sampling, results
 * depend on the arguments alone.
 */
#include "ui/web/web_links.h"

#include <cwctype>

namespace controls {

namespace {

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
  return text.compare(0, wcslen(prefix), prefix) == 0;
}

// "res://<module>/<number>": the number names a resource of the module,
// which must be the program itself; any other module's pages could run
// whatever scripts they hold in the page's place.
bool IsOwnResourceUrl(const std::wstring& url, const std::wstring& programPath) {
  constexpr size_t kScheme = 6;  // "res://"
  if (programPath.empty() || !StartsWith(url, L"res://")) return false;
  // The last slash is the one before the number, so slashes within the module part do no harm.
  const size_t slash = url.rfind(L'/');
  if (slash == std::wstring::npos || slash + 1 == url.size()) return false;
  for (size_t i = slash + 1; i < url.size(); ++i) {
    if (url[i] < L'0' || url[i] > L'9') return false;
  }
  if (slash < kScheme || slash - kScheme != programPath.size()) return false;
  return ::CompareStringOrdinal(url.c_str() + kScheme, static_cast<int>(programPath.size()),
                                programPath.c_str(), static_cast<int>(programPath.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsInternalLink(const std::wstring& url) { return StartsWith(url, kInternalLinkScheme); }

bool GetInternalLinkTarget(const std::wstring& url, std::wstring& target) {
  if (!IsInternalLink(url)) return false;
  target = url.substr(wcslen(kInternalLinkScheme));
  return true;
}

LinkAction ClassifyLink(const std::wstring& url, bool openWebLinksOutside,
                        const std::wstring& programPath) {
  if (StartsWith(url, L"res"))
    return IsOwnResourceUrl(url, programPath) ? LinkAction::kLoad : LinkAction::kBlock;
  // This prefix covers "https" as well.
  if (StartsWith(url, L"http"))
    return openWebLinksOutside ? LinkAction::kOpenOutside : LinkAction::kLoad;
  if (StartsWith(url, L"vxdp")) return LinkAction::kInternal;
  return LinkAction::kBlock;
}

BrowserKeyState ReadBrowserKeyState() {
  BrowserKeyState state;
  // The top bit means the key is down now; the lowest bit has another meaning and is masked off.
  state.f5 = (::GetAsyncKeyState(VK_F5) & 0x8000) != 0;
  state.ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  state.o = (::GetAsyncKeyState('O') & 0x8000) != 0;
  state.n = (::GetAsyncKeyState('N') & 0x8000) != 0;
  return state;
}

bool IsBlockedBrowserKey(UINT message, WPARAM key, const BrowserKeyState& state) {
  if (message != WM_KEYDOWN) return false;
  // F5 is taken from the sampled state, so any key pressed while it is held is blocked too.
  if (state.f5 || key == VK_BACK) return true;
  return state.ctrl && (state.o || state.n);
}

LONG PixelsToHimetric(LONG pixels, int pixelsPerInch) {
  if (pixelsPerInch <= 0) pixelsPerInch = 96;
  // The product is formed in 64 bits so that it cannot overflow; 96 pixels at 96 per inch give
  // 2540.
  return static_cast<LONG>(static_cast<long long>(pixels) * 2540 / pixelsPerInch);
}

}  // namespace controls
