// The script engine's site: it hands the engine the published objects,
// remembers the engine's state and turns a reported script error into text.
// It lives inside its host, so it does no reference counting.
#pragma once

#include <windows.h>
#include <activscp.h>

#include <string>
#include <unordered_map>

#include "platform/com/com_ptr.h"

namespace base {

// Objects published to a script by name; not owned, they outlive the engine.
using NamedItems = std::unordered_map<std::wstring, IUnknown*>;

class ActiveScriptSite : public IActiveScriptSite {
 public:
  ActiveScriptSite();
  ActiveScriptSite(const ActiveScriptSite&) = delete;
  ActiveScriptSite& operator=(const ActiveScriptSite&) = delete;
  virtual ~ActiveScriptSite() = default;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // IActiveScriptSite
  STDMETHODIMP GetLCID(LCID* lcid) override;
  STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** unknown,
                           ITypeInfo** typeInfo) override;
  STDMETHODIMP GetDocVersionString(BSTR* version) override { return E_NOTIMPL; }
  STDMETHODIMP OnScriptTerminate(const VARIANT* result, const EXCEPINFO* info) override {
    return S_OK;
  }
  STDMETHODIMP OnStateChange(SCRIPTSTATE state) override;
  STDMETHODIMP OnScriptError(IActiveScriptError* error) override;
  STDMETHODIMP OnEnterScript() override { return S_OK; }
  STDMETHODIMP OnLeaveScript() override { return S_OK; }

  platform::ComPtr<IActiveScript>& engine() { return engine_; }
  platform::ComPtr<IDispatch>& scriptDispatch() { return scriptDispatch_; }
  NamedItems& namedItems() { return namedItems_; }
  SCRIPTSTATE state() const { return state_; }
  void set_state(SCRIPTSTATE state) { state_ = state; }
  const std::wstring& errorText() const { return errorText_; }
  void ClearError() {
    errorText_.clear();
    errorCount_ = 0;
  }
  // How many errors the engine reported since the last ClearError. Some
  // engines report a failing top level only here and still answer success.
  unsigned errorCount() const { return errorCount_; }
  // The status code of the last reported error (0 when there was none).
  HRESULT errorCode() const { return errorCode_; }

 private:
  platform::ComPtr<IActiveScript> engine_;
  platform::ComPtr<IDispatch> scriptDispatch_;
  NamedItems namedItems_;
  SCRIPTSTATE state_ = SCRIPTSTATE_UNINITIALIZED;
  std::wstring errorText_;
  unsigned errorCount_ = 0;
  HRESULT errorCode_ = S_OK;
};

// The error block for one reported script error. Missing parts of the
// engine's report appear as empty text.
std::wstring FormatScriptError(const std::wstring& source, HRESULT code,
                               const std::wstring& description, ULONG line, LONG column,
                               const std::wstring& sourceLine);

}  // namespace base
