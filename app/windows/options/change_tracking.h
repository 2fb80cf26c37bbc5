// Which control notifications in a page count as a change of the user's and
// so enable Apply.
#pragma once

#include <windows.h>

#include <string>

namespace windows {

// A WM_COMMAND notification from a control of the class with the id.
bool IsTrackedCommand(UINT code, const std::wstring& className, int controlId);

// A WM_NOTIFY from a control of the class; the states are those of an
// item change (ignored for other codes).
bool IsTrackedNotify(UINT code, const std::wstring& className, UINT oldState, UINT newState);

}  // namespace windows
