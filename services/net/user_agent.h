// The one browser identification sent with every request, also to WinHTTP.
#pragma once

namespace net {

inline constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/75.0.3770.100";
inline constexpr wchar_t kUserAgentWide[] =
    L"Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    L"Chrome/75.0.3770.100";

}  // namespace net
