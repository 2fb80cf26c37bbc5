/*
 * Answers the engine's callbacks on behalf of the host. During loading and calls the engine asks
 * GetItemInfo for published objects, reports its state through OnStateChange and its errors
 * through OnScriptError. The last two only store what they receive; the host reads the state,
 * error count, code and text afterwards to decide whether an operation succeeded.
 */
#include "services/script/active_script_site.h"

#include <cwchar>

namespace base {

namespace {

// Uses the stored length, so embedded null characters survive; a null string becomes empty text.
std::wstring FromBstr(BSTR text) { return text ? std::wstring(text, ::SysStringLen(text)) : L""; }

}  // namespace

// The number is only a starting bucket count; the map can grow beyond it.
ActiveScriptSite::ActiveScriptSite() : namedItems_(17) {}

STDMETHODIMP ActiveScriptSite::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, __uuidof(IActiveScriptSite))) {
    *object = static_cast<IActiveScriptSite*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP ActiveScriptSite::GetLCID(LCID* lcid) {
  if (!lcid) return E_POINTER;
  *lcid = LOCALE_SYSTEM_DEFAULT;
  return S_OK;
}

STDMETHODIMP ActiveScriptSite::GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** unknown,
                                           ITypeInfo** typeInfo) {
  // No type information is offered: a request for it gets a null pointer, not a failure.
  if (mask & SCRIPTINFO_ITYPEINFO) {
    if (!typeInfo) return E_INVALIDARG;
    *typeInfo = nullptr;
  }
  if (unknown) {
    *unknown = nullptr;
    if ((mask & SCRIPTINFO_IUNKNOWN) && name) {
      auto found = namedItems_.find(name);
      if (found != namedItems_.end() && found->second) {
        *unknown = found->second;
        // The engine receives its own reference and releases it later; the map's pointer stays
        // unowned. An unknown name leaves the output null and still returns S_OK.
        found->second->AddRef();
      }
    }
  }
  return S_OK;
}

STDMETHODIMP ActiveScriptSite::OnStateChange(SCRIPTSTATE state) {
  state_ = state;
  return S_OK;
}

// Keeps the text and code of the latest error only, while the count grows with each report. Load
// relies on that count to notice a failing top level.
STDMETHODIMP ActiveScriptSite::OnScriptError(IActiveScriptError* error) {
  if (!error) return E_POINTER;
  DWORD context = 0;
  ULONG line = 0;
  LONG column = 0;
  error->GetSourcePosition(&context, &line, &column);
  BSTR sourceLine = nullptr;
  if (FAILED(error->GetSourceLineText(&sourceLine))) sourceLine = nullptr;
  EXCEPINFO info = {};
  error->GetExceptionInfo(&info);
  // An engine may postpone filling in the strings; without this call they could still be missing
  // when the text is built.
  if (info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
  errorText_ =
      FormatScriptError(FromBstr(info.bstrSource), info.scode, FromBstr(info.bstrDescription), line,
                        column, FromBstr(sourceLine));
  // A failure the engine reports with no status of its own still counts.
  errorCode_ = FAILED(info.scode) ? info.scode : E_FAIL;
  ++errorCount_;
  ::SysFreeString(sourceLine);
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  return S_OK;
}

std::wstring FormatScriptError(const std::wstring& source, HRESULT code,
                               const std::wstring& description, ULONG line, LONG column,
                               const std::wstring& sourceLine) {
  wchar_t numbers[64];
  std::wstring text = L"Source: " + source;
  std::swprintf(numbers, 64, L"\nError: %08X\nDescription: ", static_cast<unsigned>(code));
  text += numbers;
  text += description;
  std::swprintf(numbers, 64, L"\nLine: %u Column: %d\n\nCode:\n", static_cast<unsigned>(line + 1),
                static_cast<int>(column));
  text += numbers;
  text += sourceLine;
  return text;
}

}  // namespace base
