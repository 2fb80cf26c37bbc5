/*
 * Exercises the object that offers md5 to scripts, first through a running script engine and then
 * by calling its COM methods directly. The script route shows which spellings resolve and that bad
 * calls make the script call fail. The direct route pins down the exact result codes.
 */
#include "services/script/utils_dispatch.h"

#include <gtest/gtest.h>

#include "services/script/active_script.h"

namespace {

TEST(UtilsDispatchTest, Md5IsCallableWithAndWithoutTheObjectName) {
  // Declared before the script, which receives its address, so that it is destroyed after it.
  services::UtilsDispatch utils;
  base::ActiveScript script;
  ASSERT_TRUE(
      script.Load(L"function a() { return Utils.md5('abc'); }\n"
                  L"function b() { return md5('abc'); }\n"
                  L"function c() { return Utils.MD5('\u00e9'); }\n"
                  L"function d() { return Utils.md5(); }\n"
                  L"function e() { return Utils.sha1('abc'); }\n",
                  {{L"Utils", &utils}}))
      << script.lastError();
  std::wstring text;
  EXPECT_TRUE(script.CallString(L"a", nullptr, 0, text)) << script.lastError();
  EXPECT_EQ(text, L"900150983cd24fb0d6963f7d28e17f72");
  EXPECT_TRUE(script.CallString(L"b", nullptr, 0, text)) << script.lastError();
  EXPECT_EQ(text, L"900150983cd24fb0d6963f7d28e17f72");
  // The digest is of the UTF-8 bytes (C3 A9), and the name has no case.
  EXPECT_TRUE(script.CallString(L"c", nullptr, 0, text)) << script.lastError();
  EXPECT_EQ(text, L"66ddcd97cfdeabb2f6fb8a999b4bc76f");
  EXPECT_FALSE(script.CallString(L"d", nullptr, 0, text)) << "a missing argument";
  EXPECT_FALSE(script.CallString(L"e", nullptr, 0, text)) << "an unknown method";
}

TEST(UtilsDispatchTest, DispatchAnswers) {
  services::UtilsDispatch utils;
  void* object = nullptr;
  EXPECT_EQ(utils.QueryInterface(GUID_NULL, &object), S_OK);
  EXPECT_EQ(object, static_cast<IDispatch*>(&utils));
  // object still holds the pointer from the query above, so the null check that follows proves a
  // refused query clears it.
  EXPECT_EQ(utils.QueryInterface(IID_IClassFactory, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);

  LPOLESTR names[] = {const_cast<LPOLESTR>(L"Md5"), const_cast<LPOLESTR>(L"other")};
  DISPID ids[2] = {0, 0};
  // One unknown name fails the whole call, yet both ids are filled in: the known name gets 1 in
  // spite of its different case, the other DISPID_UNKNOWN.
  EXPECT_EQ(utils.GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);

  VARIANT argument;
  argument.vt = VT_I4;
  argument.lVal = 123;
  DISPID named = 0;
  // The last two numbers are the argument count and how many of those are named, so the single
  // argument counts as named and is refused.
  DISPPARAMS withName = {&argument, &named, 1, 1};
  VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(utils.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &withName, &result, nullptr, nullptr),
            DISP_E_NONAMEDARGS);
  DISPPARAMS plain = {&argument, nullptr, 1, 0};
  EXPECT_EQ(utils.Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &plain, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // Numbers are digested as their text.
  ASSERT_EQ(utils.Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &plain, &result, nullptr, nullptr), S_OK);
  // Has to stop the test on a mismatch, since bstrVal may be read only when the variant holds a
  // string. The caller owns that string and frees it with VariantClear.
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_STREQ(result.bstrVal, L"202cb962ac59075b964b07152d234b70");
  ::VariantClear(&result);
}

}  // namespace
