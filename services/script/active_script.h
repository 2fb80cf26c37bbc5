// Hosts one JScript program in one engine: publishes named objects to it,
// runs its top level, calls its global functions by name and turns every
// engine failure into one readable error text.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "platform/com/com_ptr.h"
#include "services/script/active_script_site.h"

namespace base {

class ActiveScript {
 public:
  ActiveScript() = default;
  ActiveScript(const ActiveScript&) = delete;
  ActiveScript& operator=(const ActiveScript&) = delete;
  virtual ~ActiveScript();

  // Replaces any previous script. The named items must outlive the engine.
  bool Load(const std::wstring& code, const NamedItems& namedItems);
  void Close();
  bool IsConnected() const { return site_.state() == SCRIPTSTATE_CONNECTED; }

  // The arguments are in DISPPARAMS order: the last argument first.
  bool Call(const wchar_t* name, VARIANT* arguments, unsigned count, VARIANT* result);
  bool CallObject(const wchar_t* name, VARIANT* arguments, unsigned count,
                  platform::ComPtr<IDispatch>& object);
  bool CallString(const wchar_t* name, VARIANT* arguments, unsigned count, std::wstring& text);
  bool CallInt(const wchar_t* name, VARIANT* arguments, unsigned count, int& value);
  bool CallBool(const wchar_t* name, bool& value);

  const std::wstring& lastError() const { return lastError_; }

 private:
  void CloseEngine();
  void SetError(HRESULT code, const wchar_t* functionName);

  ActiveScriptSite site_;
  std::wstring lastError_;
};

// The text of a failed operation: the called function, the engine's script
// error and the system's message for the code.
std::wstring BuildErrorText(HRESULT code, const wchar_t* functionName,
                            const std::wstring& scriptError);

}  // namespace base
