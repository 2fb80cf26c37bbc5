// Reading named properties of an object a script returned.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "platform/com/variant.h"

namespace base {

// A variant as text by the platform's conversion; false when it has none.
bool VariantToString(const VARIANT& value, std::wstring& text);

// False when the object has no property of that name.
bool GetDispatchProperty(IDispatch* object, const wchar_t* name, platform::Variant& value);
// The property as text (undefined gives the empty text).
bool GetStringProperty(IDispatch* object, const wchar_t* name, std::wstring& text);
// The property converted to a 32-bit integer; false when it cannot be.
bool GetIntProperty(IDispatch* object, const wchar_t* name, int& value);

}  // namespace base
