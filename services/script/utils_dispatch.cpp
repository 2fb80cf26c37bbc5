/*
 * Lets late-bound script code call native functions by name. The script engine turns a name into
 * an id with GetIDsOfNames and passes the id to Invoke, which finds the function, converts its
 * argument to a string and returns the answer as a string. Both steps read the same table, so a
 * new function needs only a row there and a matching static method.
 */
#include "services/script/utils_dispatch.h"

#include "foundation/codec/digest.h"
#include "foundation/codec/hex.h"
#include "foundation/text/encoding.h"
#include "services/script/dispatch_property.h"

namespace services {

namespace {

using Method = std::wstring (*)(const std::wstring&);

struct MethodEntry {
  const wchar_t* name;
  DISPID id;
  unsigned argumentCount;
  Method method;
};

// Ids must be unique, as the first match is used. The argument count must stay 1 while Method
// takes one string, because Invoke reads the first argument without a further check.
const MethodEntry kMethods[] = {
    {L"md5", 1, 1, &UtilsDispatch::Md5},
};

const MethodEntry* FindMethod(DISPID id) {
  for (const MethodEntry& entry : kMethods)
    if (entry.id == id) return &entry;
  return nullptr;
}

}  // namespace

std::wstring UtilsDispatch::Md5(const std::wstring& text) {
  std::string utf8 = ToUtf8(text);
  ByteArray digest;
  if (!Md5Digest(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size(), digest))
    return std::wstring();
  return BytesToLowerHex(digest);
}

STDMETHODIMP UtilsDispatch::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (::IsEqualIID(iid, GUID_NULL) || ::IsEqualIID(iid, IID_IUnknown) ||
      ::IsEqualIID(iid, IID_IDispatch)) {
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP UtilsDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP UtilsDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    for (const MethodEntry& entry : kMethods) {
      // Names match without regard to case, so MD5 and md5 get the same id.
      if (names[i] && ::_wcsicmp(names[i], entry.name) == 0) {
        ids[i] = entry.id;
        break;
      }
    }
    // One unknown name fails the whole call, but the loop goes on so that each slot of ids is
    // filled.
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

STDMETHODIMP UtilsDispatch::Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) {
  if (!params) return E_POINTER;
  // A property assignment passes its value as a named argument, so only that kind of call may
  // carry one.
  if (params->cNamedArgs != 0 && !(flags & DISPATCH_PROPERTYPUT)) return DISP_E_NONAMEDARGS;
  const MethodEntry* entry = FindMethod(id);
  if (!entry) return DISP_E_MEMBERNOTFOUND;
  if (params->cArgs != entry->argumentCount) return DISP_E_BADPARAMCOUNT;
  std::wstring argument;
  if (!base::VariantToString(params->rgvarg[0], argument)) {
    if (argumentError) *argumentError = 0;
    return DISP_E_TYPEMISMATCH;
  }
  std::wstring answer = entry->method(argument);
  if (result) {
    ::VariantInit(result);
    result->vt = VT_BSTR;
    // The caller owns this string and frees it with the VARIANT. Passing the length keeps embedded
    // null characters.
    result->bstrVal = ::SysAllocStringLen(answer.data(), static_cast<UINT>(answer.size()));
  }
  return S_OK;
}

}  // namespace services
