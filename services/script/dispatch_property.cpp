/*
 * Reads properties of a script object in two steps, name to identifier and identifier to value,
 * and then converts the value. The text and integer readers both build on GetDispatchProperty, so
 * a null object, an unknown name or a failing getter makes each of them return false.
 */
#include "services/script/dispatch_property.h"

namespace base {

bool VariantToString(const VARIANT& value, std::wstring& text) {
  text.clear();
  // A null string is valid empty text.
  if (value.vt == VT_BSTR) {
    if (value.bstrVal) text.assign(value.bstrVal, ::SysStringLen(value.bstrVal));
    return true;
  }
  platform::Variant converted;
  if (FAILED(::VariantChangeType(converted.put(), const_cast<VARIANT*>(&value), 0, VT_BSTR)))
    return false;
  // The converted value is a string, so this second call takes the branch above and goes no
  // deeper. A number 42 arrives here as "42".
  return VariantToString(*converted.get(), text);
}

bool GetDispatchProperty(IDispatch* object, const wchar_t* name, platform::Variant& value) {
  if (!object) return false;
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  if (FAILED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return false;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                  value.put(), nullptr, nullptr));
}

bool GetStringProperty(IDispatch* object, const wchar_t* name, std::wstring& text) {
  text.clear();
  platform::Variant value;
  if (!GetDispatchProperty(object, name, value)) return false;
  // A null property is treated like an undefined one: success with empty text.
  if (value.type() == VT_EMPTY || value.type() == VT_NULL) return true;
  return value.ToString(text);
}

bool GetIntProperty(IDispatch* object, const wchar_t* name, int& value) {
  platform::Variant property;
  if (!GetDispatchProperty(object, name, property)) return false;
  VARIANT converted;
  ::VariantInit(&converted);
  // The text "12" gives 12, and an undefined property gives 0. The converted integer owns no
  // memory, so it needs no clearing.
  if (FAILED(::VariantChangeType(&converted, property.get(), 0, VT_INT))) return false;
  value = converted.intVal;
  return true;
}

}  // namespace base
