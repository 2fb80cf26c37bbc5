// Interface ids of the rich edit's text object model that the mingw import
// libraries lack.
#pragma once

#include <windows.h>

namespace controls {

// {8CC497C0-A1DF-11CE-8098-00AA0047BE5D}
inline constexpr GUID kIidTextDocument = {
    0x8cc497c0, 0xa1df, 0x11ce, {0x80, 0x98, 0x00, 0xaa, 0x00, 0x47, 0xbe, 0x5d}};

}  // namespace controls
