/*
 * Pins down the exact text of the JSON writer, in its compact and its pretty form, including line
 * ends, escapes and the digits of doubles. Compact and Pretty turn a value into a fresh string for
 * comparison with a literal. Where the text must also be readable again, it goes back through
 * json::Parse.
 */
#include "foundation/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"

namespace {

std::wstring Compact(const json::Value& value) {
  std::wstring out;
  json::WriteCompact(&value, out);
  return out;
}

std::wstring Pretty(const json::Value& value) {
  std::wstring out;
  json::WritePretty(&value, out);
  return out;
}

TEST(JsonWriterTest, PrettyGoldenTexts) {
  json::Object object;
  object.Set(L"A", new json::Integer(1));
  auto* list = new json::Array;
  list->Push(new json::Integer(1));
  list->Push(new json::Integer(2));
  object.Set(L"B", list);
  // Pretty text indents by three spaces, ends lines with CR LF, including the last, and puts a
  // space after each colon and array comma.
  EXPECT_EQ(Pretty(object), L"{\r\n   \"A\": 1,\r\n   \"B\": [1, 2]\r\n}\r\n");
  EXPECT_EQ(Compact(object), L"{\"A\":1,\"B\":[1,2]}");

  EXPECT_EQ(Pretty(json::Array()), L"[]\r\n");
  // An empty object still gets its two line breaks and so shows a blank line, unlike an empty
  // array.
  EXPECT_EQ(Pretty(json::Object()), L"{\r\n\r\n}\r\n");
  EXPECT_EQ(Pretty(json::String(L"x")), L"\"x\"\r\n");

  // Objects nest their indents; arrays stay on one line and hold objects at their level.
  auto root = json::Parse(L"{\"general\":{\"empty\":{},\"list\":[{\"k\":true},3]},\"n\":null}");
  ASSERT_TRUE(root);
  // An object inside an array opens right after the bracket. Its members are indented from the
  // line that holds the array: 6 spaces there, 9 for "k".
  EXPECT_EQ(Pretty(*root),
            L"{\r\n"
            L"   \"general\": {\r\n"
            L"      \"empty\": {\r\n"
            L"\r\n"
            L"      },\r\n"
            L"      \"list\": [{\r\n"
            L"         \"k\": true\r\n"
            L"      }, 3]\r\n"
            L"   },\r\n"
            L"   \"n\": null\r\n"
            L"}\r\n");
}

TEST(JsonWriterTest, EscapesStringsAndKeys) {
  // Angle brackets and control characters without a short escape become four upper-case hex
  // digits, while the slash and non-ASCII letters pass unchanged.
  EXPECT_EQ(Compact(json::String(std::wstring(L"\t<\u0001>\b\f\n\r\"\\/\u00E9\u4E2D\x1F"))),
            L"\"\\t\\u003C\\u0001\\u003E\\b\\f\\n\\r\\\"\\\\/\u00E9\u4E2D\\u001F\"");
  // The length of 3 keeps the zero character in the string; the writer must not stop at it.
  EXPECT_EQ(Compact(json::String(std::wstring(L"a\0b", 3))), L"\"a\\u0000b\"");
  json::Object object;
  object.Set(L"say \"hi\"", new json::Integer(1));
  const std::wstring written = Compact(object);
  EXPECT_EQ(written, L"{\"say \\\"hi\\\"\":1}");
  auto back = json::Parse(written);
  json::Object* parsed = nullptr;
  ASSERT_TRUE(back && back->GetObject(&parsed));
  EXPECT_NE(parsed->Find(L"say \"hi\""), nullptr);
}

TEST(JsonWriterTest, ScalarsAndDoubles) {
  EXPECT_EQ(Compact(json::Null()), L"null");
  EXPECT_EQ(Compact(json::Boolean(true)), L"true");
  EXPECT_EQ(Compact(json::Boolean(false)), L"false");
  EXPECT_EQ(Compact(json::Integer(0)), L"0");
  // The lowest 32-bit integer is computed because 2147483648 does not fit an int literal before
  // the minus is applied.
  EXPECT_EQ(Compact(json::Integer(-2147483647 - 1)), L"-2147483648");
  EXPECT_EQ(Compact(json::Integer(2147483647)), L"2147483647");

  struct Case {
    double value;
    const wchar_t* text;
  };
  // Doubles are rounded to eight significant digits: 99999999 still fits, while 999999999 rounds
  // up to "1.0e+009". A point and a digit are always present, so the text reads back as a double.
  const Case cases[] = {
      {0.0, L"0.0"},
      {1.0, L"1.0"},
      {-1.0, L"-1.0"},
      {0.5, L"0.5"},
      {-0.5, L"-0.5"},
      {0.125, L"0.125"},
      {1.25, L"1.25"},
      {100.0, L"100.0"},
      {3.14159265358979, L"3.1415927"},
      {12345678.0, L"12345678.0"},
      {99999999.0, L"99999999.0"},
      {999999999.0, L"1.0e+009"},
      {123456789.0, L"1.2345679e+008"},
      {0.01, L"1.0e-002"},
      {-0.0015, L"-1.5e-003"},
      {1e300, L"1.0e+300"},
      {std::numeric_limits<double>::infinity(), L"null"},
      {-std::numeric_limits<double>::infinity(), L"null"},
      {std::nan(""), L"null"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compact(json::Double(c.value)), c.text) << c.value;
  // Every double written parses back as a number.
  for (const Case& c : cases) {
    // Infinity and NaN are written as null, which would not read back as a number.
    if (!std::isfinite(c.value)) continue;
    auto back = json::Parse(json::FormatDouble(c.value));
    double d = 0;
    ASSERT_TRUE(back && back->GetDouble(&d)) << c.value;
    // Rounding to eight digits changes a value by at most 5e-8 of its size, within the allowed
    // 1e-7. For 0.0 the tolerance is zero, so it must match exactly.
    EXPECT_NEAR(d, c.value, std::fabs(c.value) * 1e-7) << c.value;
  }
}

TEST(JsonWriterTest, NullValueLeavesTheOutputAlone) {
  std::wstring out = L"kept";
  json::WritePretty(nullptr, out);
  EXPECT_EQ(out, L"kept");
  json::WriteCompact(nullptr, out);
  EXPECT_EQ(out, L"kept");
  json::Integer five(5);
  // A real value replaces the old text rather than being added to it: "kept" becomes "5".
  json::WriteCompact(&five, out);
  EXPECT_EQ(out, L"5");
}

}  // namespace
