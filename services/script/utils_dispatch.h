// The utility object published to service scripts as "Utils". It lives
// inside its script, so it does no reference counting.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace services {

class UtilsDispatch : public IDispatch {
 public:
  UtilsDispatch() = default;
  UtilsDispatch(const UtilsDispatch&) = delete;
  UtilsDispatch& operator=(const UtilsDispatch&) = delete;
  virtual ~UtilsDispatch() = default;

  // The MD5 digest of the text's UTF-8 bytes as 32 lowercase hex digits.
  static std::wstring Md5(const std::wstring& text);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                             DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;
};

}  // namespace services
