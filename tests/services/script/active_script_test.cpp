/*
 * Drives base::ActiveScript with short script sources and checks what comes back: converted
 * results, refused types, error text, and the state after a reload or a close. The engine tests
 * follow one path: Load takes the source and a list of named items, a typed call runs a function
 * by name, and lastError tells why something failed. EchoObject is the COM object that one test
 * publishes to a script. The last two tests call the error text helpers directly and need no
 * engine.
 */
#include "services/script/active_script.h"

#include <gtest/gtest.h>

#include "platform/com/variant.h"

namespace {

// A published object with one method, "twice"(text) -> text text.
class EchoObject : public IDispatch {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
    // Both identities share one pointer. No reference is counted here because AddRef and Release
    // are constant.
    if (::IsEqualIID(iid, IID_IUnknown) || ::IsEqualIID(iid, IID_IDispatch)) {
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on a test's stack, so the counts are fixed and Release deletes nothing.
  // Whoever publishes it must keep it alive longer than the script.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Filling the ids first leaves them defined when the lookup fails. A request for more than one
    // name, meaning a method with named arguments, is refused as unknown.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 1 && _wcsicmp(names[0], L"twice") == 0) {
      ids[0] = 1;
      return S_OK;
    }
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    if (id != 1) return DISP_E_MEMBERNOTFOUND;
    if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
    std::wstring text;
    if (!reinterpret_cast<platform::Variant*>(&params->rgvarg[0])->ToString(text))
      return DISP_E_TYPEMISMATCH;
    // A caller that drops the return value may pass null here. Otherwise the new BSTR belongs to
    // the caller, who frees it.
    if (result) {
      result->vt = VT_BSTR;
      std::wstring twice = text + L" " + text;
      result->bstrVal = ::SysAllocStringLen(twice.data(), static_cast<UINT>(twice.size()));
    }
    return S_OK;
  }
};

TEST(ActiveScriptTest, TypedCallsConvertOrRefuseResults) {
  base::ActiveScript script;
  ASSERT_TRUE(
      script.Load(L"function nothing() {}\n"
                  L"function number() { return 42; }\n"
                  L"function one() { return 1; }\n"
                  L"function yes() { return true; }\n"
                  L"function obj() { return {a: 'x'}; }\n"
                  L"function join(a, b, c) { return a + '|' + b + '|' + c; }\n",
                  {}))
      << script.lastError();
  EXPECT_TRUE(script.IsConnected());

  // The old text must be overwritten: a function that returns undefined succeeds and yields an
  // empty string.
  std::wstring text = L"stale";
  EXPECT_TRUE(script.CallString(L"nothing", nullptr, 0, text));
  EXPECT_EQ(text, L"");
  EXPECT_TRUE(script.CallString(L"number", nullptr, 0, text));
  EXPECT_EQ(text, L"42");

  int value = 0;
  EXPECT_TRUE(script.CallInt(L"number", nullptr, 0, value));
  EXPECT_EQ(value, 42);
  // An object has no integer form, so the conversion fails although the script call itself ran.
  EXPECT_FALSE(script.CallInt(L"obj", nullptr, 0, value));

  bool flag = false;
  EXPECT_TRUE(script.CallBool(L"yes", flag));
  EXPECT_TRUE(flag);
  // CallBool takes a real boolean only; the number 1 is refused rather than treated as true.
  EXPECT_FALSE(script.CallBool(L"one", flag));
  EXPECT_TRUE(script.lastError().empty()) << "a wrong result type is no engine failure";

  platform::ComPtr<IDispatch> object;
  EXPECT_TRUE(script.CallObject(L"obj", nullptr, 0, object));
  EXPECT_TRUE(object);
  EXPECT_FALSE(script.CallObject(L"number", nullptr, 0, object));

  // Arguments arrive last first.
  VARIANT args[3];
  // The array runs backwards as in DISPPARAMS: args[2] becomes a, args[1] becomes b and args[0]
  // becomes c, which gives "first|7|true". The test owns the BSTR and clears it after the call;
  // the other two values hold no memory.
  args[2].vt = VT_BSTR;
  args[2].bstrVal = ::SysAllocString(L"first");
  args[1].vt = VT_I4;
  args[1].lVal = 7;
  args[0].vt = VT_BOOL;
  args[0].boolVal = VARIANT_TRUE;
  EXPECT_TRUE(script.CallString(L"join", args, 3, text));
  EXPECT_EQ(text, L"first|7|true");
  ::VariantClear(&args[2]);
}

TEST(ActiveScriptTest, FailedCallNamesTheFunction) {
  base::ActiveScript script;
  ASSERT_TRUE(script.Load(L"function boom() { throw new Error('bad thing'); }", {}));
  platform::Variant result;
  EXPECT_FALSE(script.Call(L"missing", nullptr, 0, result.put()));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means
  // "begins with". An unknown function and one that throws both get this heading.
  EXPECT_EQ(script.lastError().rfind(L"Called function: missing\n\n", 0), 0u) << script.lastError();
  EXPECT_FALSE(script.Call(L"boom", nullptr, 0, result.put()));
  EXPECT_EQ(script.lastError().rfind(L"Called function: boom\n\n", 0), 0u) << script.lastError();
}

TEST(ActiveScriptTest, BrokenScriptsFailToLoad) {
  struct Case {
    const wchar_t* code;
    const wchar_t* description;
  };
  // The first script does not parse, while the other two parse and fail as they run. The second
  // defines f before it throws, so it shows whether Load discards functions that already exist.
  const Case cases[] = {
      {L"function f( {", L"syntax error"},
      {L"function f() { return 1; }\nthrow new Error('top level refused');", L"top level throw"},
      {L"var x = undefinedThing.member;", L"runtime error at top level"},
  };
  for (const Case& c : cases) {
    base::ActiveScript script;
    EXPECT_FALSE(script.Load(c.code, {})) << c.description;
    const std::wstring& error = script.lastError();
    EXPECT_EQ(error.rfind(L"Source: ", 0), 0u) << c.description << ": " << error;
    EXPECT_NE(error.find(L"\nDescription: "), std::wstring::npos) << error;
    EXPECT_NE(error.find(L"\nLine: "), std::wstring::npos) << error;
    // A part the engine leaves out must come out blank, not as a formatter's text for a null
    // pointer.
    EXPECT_EQ(error.find(L"(null)"), std::wstring::npos) << error;
    EXPECT_FALSE(script.IsConnected()) << c.description;

    // Nothing of the failed script may be callable afterwards.
    platform::Variant result;
    EXPECT_FALSE(script.Call(L"f", nullptr, 0, result.put())) << c.description;
    EXPECT_EQ(script.lastError(), error) << "a call without a script leaves the error alone";
  }
}

TEST(ActiveScriptTest, TopLevelThrowReportsItsDescriptionAndLine) {
  base::ActiveScript script;
  EXPECT_FALSE(script.Load(L"var a = 1;\nthrow new Error('top level refused');", {}));
  EXPECT_NE(script.lastError().find(L"Description: top level refused"), std::wstring::npos)
      << script.lastError();
  // Lines count from 1 in the report. The space after the 2 keeps a line such as 20 from matching.
  EXPECT_NE(script.lastError().find(L"Line: 2 "), std::wstring::npos) << script.lastError();
}

TEST(ActiveScriptTest, NamedItemIsCallableWithAndWithoutItsName) {
  // Declared before the script so that it is destroyed after it; the engine may hold the pointer
  // until then.
  EchoObject echo;
  base::ActiveScript script;
  ASSERT_TRUE(
      script.Load(L"function a() { return Echo.twice('x'); }\n"
                  L"function b() { return twice('y'); }\n",
                  {{L"Echo", &echo}}))
      << script.lastError();
  std::wstring text;
  EXPECT_TRUE(script.CallString(L"a", nullptr, 0, text)) << script.lastError();
  EXPECT_EQ(text, L"x x");
  EXPECT_TRUE(script.CallString(L"b", nullptr, 0, text)) << script.lastError();
  EXPECT_EQ(text, L"y y");
}

TEST(ActiveScriptTest, LoadReplacesTheScriptAndCloseEndsIt) {
  base::ActiveScript script;
  ASSERT_TRUE(script.Load(L"var g = 1; function get() { return g; }", {}));
  // The second Load starts from an empty global scope, so both get and g are gone. Using typeof on
  // the undeclared g gives "undefined" instead of throwing.
  ASSERT_TRUE(script.Load(L"function other() { return typeof g; }", {}));
  std::wstring text;
  EXPECT_FALSE(script.CallString(L"get", nullptr, 0, text));
  EXPECT_TRUE(script.CallString(L"other", nullptr, 0, text));
  EXPECT_EQ(text, L"undefined");
  script.Close();
  EXPECT_FALSE(script.IsConnected());
  EXPECT_TRUE(script.lastError().empty());
  EXPECT_FALSE(script.CallString(L"other", nullptr, 0, text));
}

TEST(ActiveScriptTest, ErrorTextEndsWithTheSystemMessageWhenThereIsOne) {
  // Whether the system has a text for a code differs between platforms, so
  // the expectation is built from what FormatMessageW answers here.
  const HRESULT code = E_OUTOFMEMORY;
  wchar_t* message = nullptr;
  // With the allocate flag, FormatMessageW stores the address of its own buffer in message, hence
  // the cast, and LocalFree must release it.
  DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
      nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&message),
      0, nullptr);
  std::wstring expected = L"Called function: f\n\nblock\n\n";
  if (length) expected += L"0x8007000E: " + std::wstring(message, length);
  if (message) ::LocalFree(message);
  EXPECT_EQ(base::BuildErrorText(code, L"f", L"block"), expected);

  ::SetLastError(0);
  // With success, no function name and an empty block there is nothing to report, so even the
  // headings are left out.
  EXPECT_EQ(base::BuildErrorText(S_OK, nullptr, L""), L"");
}

// The line is passed counting from zero and printed from one, so 4 becomes 5, while column 7 is
// printed unchanged. Empty source and code keep their labels.
TEST(ActiveScriptTest, ScriptErrorBlockShowsMissingPartsAsEmpty) {
  EXPECT_EQ(
      base::FormatScriptError(L"", static_cast<HRESULT>(0x800A1391), L"x is undefined", 4, 7, L""),
      L"Source: \nError: 800A1391\nDescription: x is undefined\nLine: 5 Column: 7\n\nCode:\n");
}

}  // namespace
