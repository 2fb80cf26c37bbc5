/*
 * Runs a script engine from creation to close. Load replaces the previous engine, attaches the
 * site, publishes the named objects and runs the code; after that the Call functions find a global
 * function by name, invoke it and convert its result. The site holds the engine pointer, its
 * reported state and the text of the last script error, and both the connected check and the error
 * texts draw on it. A failed load or a failed lookup or invocation leaves its description in
 * lastError_.
 */
#include "services/script/active_script.h"

#include <cwchar>

#include "platform/com/variant.h"

namespace base {

namespace {

// Not in mingw's import libraries.
constexpr CLSID kJScriptClassId = {
    0xF414C260, 0x6AC0, 0x11CF, {0xB6, 0xD1, 0x00, 0xAA, 0x00, 0xBB, 0xBB, 0x58}};
constexpr IID kIidActiveScript = {
    0xBB1A2AE1, 0xA4F9, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};
constexpr IID kIidActiveScriptParse32 = {
    0xBB1A2AE2, 0xA4F9, 0x11CF, {0x8F, 0x20, 0x00, 0x80, 0x5F, 0x2C, 0xD0, 0x64}};

// Global membership lets the script use an item's members without writing the item's name in
// front.
constexpr DWORD kNamedItemFlags =
    SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE | SCRIPTITEM_GLOBALMEMBERS;

// The receiver of an EXCEPINFO owns its three strings. Zeroing the structure afterwards leaves no
// dangling pointers, and freeing a null string does nothing.
void FreeExceptionInfo(EXCEPINFO& info) {
  ::SysFreeString(info.bstrSource);
  ::SysFreeString(info.bstrDescription);
  ::SysFreeString(info.bstrHelpFile);
  info = {};
}

}  // namespace

std::wstring BuildErrorText(HRESULT code, const wchar_t* functionName,
                            const std::wstring& scriptError) {
  // Taken before anything else, because the string work and system calls below may overwrite the
  // thread's last error.
  DWORD lastError = ::GetLastError();
  std::wstring text;
  if (functionName) {
    text = L"Called function: ";
    text += functionName;
    text += L"\n\n";
  }
  if (!scriptError.empty()) {
    text += scriptError;
    text += L"\n\n";
  }
  DWORD value = static_cast<DWORD>(code);
  // A zero code falls back to the thread's last error; if that is zero too, the text ends without
  // a system message.
  if (value == 0) {
    value = lastError;
    if (value == 0) return text;
    // A plain system error is wrapped as an HRESULT, so 5 becomes 0x80070005. A value with the top
    // bit set already is one and stays as it is.
    if (static_cast<LONG>(value) > 0) value = 0x80070000u | (value & 0xFFFFu);
  }
  wchar_t* message = nullptr;
  // The system allocates the buffer, which is why it is released with LocalFree. Inserts are
  // ignored because no arguments are supplied for them.
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
      nullptr, value, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&message),
      0, nullptr);
  if (length && message) {
    wchar_t prefix[16];
    std::swprintf(prefix, 16, L"0x%08X: ", static_cast<unsigned>(value));
    text += prefix;
    text.append(message, length);
  }
  if (message) ::LocalFree(message);
  return text;
}

// The engine was given a pointer to site_, so it has to be closed before the members are
// destroyed.
ActiveScript::~ActiveScript() { CloseEngine(); }

// Call this before CloseEngine, which clears the site's error text that is copied here.
void ActiveScript::SetError(HRESULT code, const wchar_t* functionName) {
  lastError_ = BuildErrorText(code, functionName, site_.errorText());
}

void ActiveScript::CloseEngine() {
  site_.scriptDispatch().reset();
  // A reference to the site's own pointer, so the reset below empties it there and a second
  // CloseEngine skips this block.
  if (auto& engine = site_.engine()) {
    if (site_.state() == SCRIPTSTATE_INITIALIZED) engine->SetScriptState(SCRIPTSTATE_CONNECTED);
    engine->SetScriptState(SCRIPTSTATE_DISCONNECTED);
    engine->Close();
    engine.reset();
    // A closed engine may not report its last state; calls must fail from here.
    site_.set_state(SCRIPTSTATE_CLOSED);
  }
  site_.ClearError();
  // Cleared only after the engine is closed, since GetItemInfo answers the engine from this map.
  site_.namedItems().clear();
}

void ActiveScript::Close() {
  CloseEngine();
  lastError_.clear();
}

// On failure the engine is closed again but lastError_ survives, so the caller can still read the
// reason.
bool ActiveScript::Load(const std::wstring& code, const NamedItems& namedItems) {
  CloseEngine();
  lastError_.clear();

  auto& engine = site_.engine();
  HRESULT hr =
      ::CoCreateInstance(kJScriptClassId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                         kIidActiveScript, engine.put_void());
  if (SUCCEEDED(hr)) hr = engine->SetScriptSite(&site_);
  if (SUCCEEDED(hr)) hr = engine->GetScriptDispatch(nullptr, site_.scriptDispatch().put());
  if (FAILED(hr)) {
    SetError(hr, nullptr);
    CloseEngine();
    return false;
  }

  for (const auto& [name, object] : namedItems) {
    // Stored before the engine hears the name, so that GetItemInfo can already answer if asked
    // during the call. A refused name is taken out again and loading goes on without it.
    site_.namedItems()[name] = object;
    if (FAILED(engine->AddNamedItem(name.c_str(), kNamedItemFlags))) site_.namedItems().erase(name);
  }

  platform::ComPtr<IActiveScriptParse32> parse;
  hr = engine->QueryInterface(kIidActiveScriptParse32, parse.put_void());
  if (SUCCEEDED(hr)) hr = parse->InitNew();
  if (SUCCEEDED(hr)) {
    EXCEPINFO info = {};
    hr = parse->ParseScriptText(code.c_str(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr, &info);
    FreeExceptionInfo(info);
  }
  // Code parsed into an initialized engine waits until the engine is started; this step runs the
  // top level.
  if (SUCCEEDED(hr)) hr = engine->SetScriptState(SCRIPTSTATE_CONNECTED);
  // An error thrown by the top level may reach only the site while the
  // engine still answers success; the script did not run as written.
  if (SUCCEEDED(hr) && site_.errorCount() != 0) hr = site_.errorCode();
  if (FAILED(hr)) {
    SetError(hr, nullptr);
    CloseEngine();
    return false;
  }
  return true;
}

// Without a connected engine this returns false and leaves lastError_ as it was; a failed lookup
// or invocation replaces it.
bool ActiveScript::Call(const wchar_t* name, VARIANT* arguments, unsigned count, VARIANT* result) {
  if (!IsConnected() || !site_.scriptDispatch()) return false;
  IDispatch* dispatch = site_.scriptDispatch().get();
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (SUCCEEDED(hr)) {
    // Arguments and count are passed together or not at all: if either is missing, the engine gets
    // a null pointer and a count of 0.
    DISPPARAMS params = {count ? arguments : nullptr, nullptr, arguments ? count : 0, 0};
    hr = dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result,
                          nullptr, nullptr);
  }
  if (FAILED(hr)) {
    SetError(hr, name);
    return false;
  }
  return true;
}

// A call that succeeds but returns no object, or a null one, also gives false, without an entry in
// lastError_.
bool ActiveScript::CallObject(const wchar_t* name, VARIANT* arguments, unsigned count,
                              platform::ComPtr<IDispatch>& object) {
  object.reset();
  platform::Variant result;
  if (!Call(name, arguments, count, result.put())) return false;
  if (result.type() != VT_DISPATCH || !result.get()->pdispVal) return false;
  object = platform::ComPtr<IDispatch>(result.get()->pdispVal);
  return true;
}

bool ActiveScript::CallString(const wchar_t* name, VARIANT* arguments, unsigned count,
                              std::wstring& text) {
  text.clear();
  platform::Variant result;
  if (!Call(name, arguments, count, result.put())) return false;
  // A function that returns undefined or null counts as successful with empty text.
  if (result.type() == VT_EMPTY || result.type() == VT_NULL) return true;
  return result.ToString(text);
}

bool ActiveScript::CallInt(const wchar_t* name, VARIANT* arguments, unsigned count, int& value) {
  platform::Variant result;
  if (!Call(name, arguments, count, result.put())) return false;
  VARIANT converted;
  ::VariantInit(&converted);
  // Converts where the platform can, so the text "12" gives 12. On failure the caller's value
  // keeps its old content.
  if (FAILED(::VariantChangeType(&converted, result.get(), 0, VT_INT))) return false;
  value = converted.intVal;
  return true;
}

bool ActiveScript::CallBool(const wchar_t* name, bool& value) {
  platform::Variant result;
  if (!Call(name, nullptr, 0, result.put())) return false;
  // No conversion here: a function returning the number 1 fails rather than counting as true.
  if (result.type() != VT_BOOL) return false;
  value = result.get()->boolVal != VARIANT_FALSE;
  return true;
}

}  // namespace base
