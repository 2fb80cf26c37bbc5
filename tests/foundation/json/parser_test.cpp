/*
 * Feeds good and damaged texts to json::Parse and checks the tree it builds, the flag that tells
 * whether the text was clean, and the limit on nesting. Reparse writes the tree back in compact
 * form, so the lenient table compares text with text and relies on the writer too. Damaged text is
 * expected to yield whatever was readable, with the flag cleared; nesting past kMaxParseDepth
 * yields no value at all, even when outer members were fine.
 */
#include "foundation/json/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/writer.h"

namespace {

// The compact form of what the parser made of the text, or "<none>".
std::wstring Reparse(const std::wstring& text) {
  std::unique_ptr<json::Value> value = json::Parse(text);
  // A null result needs its own marker, since the text "null" is what a parsed null value prints.
  if (!value) return L"<none>";
  std::wstring out;
  json::WriteCompact(value.get(), out);
  return out;
}

// The compact text is what the writer prints, so it can differ from the input: "1e3" comes back as
// "1000.0".
struct Case {
  std::wstring input;
  std::wstring compact;
};

// Containers keep what was read before the damage. A missing comma ends the array, so "[1 2]"
// gives "[1]", while surplus commas are passed over and "[1,,2,]" gives "[1,2]". A member without
// a readable value is dropped, but those before it stay.
TEST(JsonParserTest, LenientInputsAgainstTheirCompactForm) {
  // Literals go by first letter and the length of the full word: in "[t,f,n]" the four characters
  // "t,f," count as true, and no comma follows before "n". Integers beyond 32 bits are clamped, so
  // 2147483648 becomes 2147483647. "1e999" overflows a double and is printed as null.
  const Case cases[] = {
      // Well-formed values.
      {L"{\"a\":1,\"b\":[true,false,null],\"c\":\"x\"}",
       L"{\"a\":1,\"b\":[true,false,null],\"c\":\"x\"}"},
      {L" \t\r\n [ 1 , 2 ] ", L"[1,2]"},
      {L"[]", L"[]"},
      {L"{}", L"{}"},
      {L"[[],{}]", L"[[],{}]"},
      // Nothing readable.
      {L"", L"<none>"},
      {L"   ", L"<none>"},
      {L"+1", L"<none>"},
      {L".5", L"<none>"},
      {L"xyz", L"<none>"},
      {L"/ 1", L"<none>"},
      {L"/* open comment 1", L"<none>"},
      // Cut-off text.
      {L"[1,2", L"[1,2]"},
      {L"{\"a\":1", L"{\"a\":1}"},
      {L"{\"a\":1,\"b\":}", L"{\"a\":1}"},
      {L"{\"a\":1,\"b\"", L"{\"a\":1}"},
      {L"{\"a\":1,\"b\" 2}", L"{\"a\":1}"},
      {L"{\"a\":1,", L"{\"a\":1}"},
      {L"{a:1}", L"{}"},
      {L"[1,,2,]", L"[1,2]"},
      {L"[1 2]", L"[1]"},
      {L"[", L"[]"},
      {L"\"open", L"\"open\""},
      // Only the first value counts.
      {L"1 2", L"1"},
      {L"{} trailing", L"{}"},
      // Comments.
      {L"// note\n[1]", L"[1]"},
      {L"/* note **/ [1]", L"[1]"},
      {L"[1, /* c */ 2 // d\r]", L"[1,2]"},
      {L"{/*x*/\"a\"/*y*/:/*z*/1}", L"{\"a\":1}"},
      {L"/*/ 1 */ 2", L"2"},
      // Literals by their first letter.
      {L"tru", L"true"},
      {L"nul", L"null"},
      {L"[t,f,n]", L"[true]"},
      {L"[txxx,fxxxx,nxxx]", L"[true,false,null]"},
      {L"yes", L"<none>"},
      // Duplicate keys: the later value replaces the earlier in place.
      {L"{\"a\":1,\"b\":2,\"a\":3}", L"{\"a\":3,\"b\":2}"},
      // Numbers.
      {L"12", L"12"},
      {L"12.", L"12.0"},
      {L"1e3", L"1000.0"},
      {L"-", L"0"},
      {L"-0", L"0"},
      {L"2147483647", L"2147483647"},
      {L"2147483648", L"2147483647"},
      {L"99999999999999999999", L"2147483647"},
      {L"-2147483648", L"-2147483648"},
      {L"-2147483649", L"-2147483648"},
      {L"0.25", L"0.25"},
      {L"-1.5E-3", L"-1.5e-003"},
      {L"1e999", L"null"},
      {L"[1.5x]", L"[1.5]"},
      // Strings and escapes.
      {L"\"\\u00e9\"", L"\"\u00E9\""},
      {L"\"\\u4e2d\"", L"\"\u4E2D\""},
      {L"\"\\ud83d\\ude00\"", L"\"\U0001F600\""},
      {L"\"\\u12", L"\"12\""},
      {L"\"\\u00zz!\"", L"\"\\u0000!\""},
      {L"\"a\\\"b\\/c\\\\d\\q\"", L"\"a\\\"b/c\\\\dq\""},
      {L"\"\\b\\f\\n\\r\\t\"", L"\"\\b\\f\\n\\r\\t\""},
      {L"\"tab\\", L"\"tab\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Reparse(c.input), c.compact) << "input: " << c.input;
}

// Whitespace and closed comments count as clean. Anything the parser has to skip, complete or
// reinterpret does not, including trailing text and an unknown escape such as "\q".
TEST(JsonParserTest, TellsWhetherTheTextWasClean) {
  const struct {
    const wchar_t* input;
    bool clean;
  } cases[] = {
      {L"{\"a\":1,\"b\":[true,false,null],\"c\":\"x\\n\\u00e9\\/\"}", true},
      {L" [ 1.5e-3 , -2 ] \r\n", true},
      {L"// note\n[1, /* c */ 2] // end", true},
      {L"{}", true},
      {L"", false},
      {L"xyz", false},
      {L"[1,2", false},
      {L"{\"a\":1", false},
      {L"{\"a\":1 \"b\":2}", false},  // a missing comma
      {L"[\"a\" \"b\"]", false},
      {L"[\"a\";\"b\"]", false},  // a flipped one
      {L"{\"a\":1,\"b\":}", false},
      {L"{\"a\" 1}", false},
      {L"{a:1}", false},
      {L"[1,]", false},
      {L"{\"a\":1,}", false},
      {L"[1,,2]", false},
      {L"tru", false},
      {L"[txxx]", false},
      {L"\"open", false},
      {L"\"\\u12\"", false},
      {L"\"\\u00zz\"", false},
      {L"\"\\q\"", false},
      {L"-", false},
      {L"12.", false},
      {L"1e", false},
      {L"{} trailing", false},
      {L"1 2", false},
      {L"[1] /* open", false},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected answer makes a flag that is never written show up
    // as a failure.
    bool clean = !c.clean;
    json::Parse(c.input, &clean);
    EXPECT_EQ(clean, c.clean) << "input: " << c.input;
  }
  // The flag must be cleared even when no value comes back.
  bool clean = true;
  EXPECT_FALSE(json::Parse(std::wstring(json::kMaxParseDepth + 1, L'['), &clean));
  EXPECT_FALSE(clean);
}

TEST(JsonParserTest, NumbersKeepTheirKind) {
  auto integer = json::Parse(L"12");
  // The point alone makes "12." a double, though its value is whole.
  auto point = json::Parse(L"12.");
  auto exponent = json::Parse(L"1e3");
  ASSERT_TRUE(integer && point && exponent);
  EXPECT_EQ(integer->type(), json::Value::kInteger);
  EXPECT_EQ(point->type(), json::Value::kDouble);
  EXPECT_EQ(exponent->type(), json::Value::kDouble);
  double d = 0;
  EXPECT_TRUE(exponent->GetDouble(&d));
  EXPECT_EQ(d, 1000.0);
}

TEST(JsonParserTest, StopsCleanlyAtTheNestingLimit) {
  // Exactly kMaxParseDepth open brackets still parse, closed or not; one more fails.
  const std::wstring deepest(json::kMaxParseDepth, L'[');
  auto ok = json::Parse(deepest);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->type(), json::Value::kArray);

  EXPECT_FALSE(json::Parse(std::wstring(json::kMaxParseDepth + 1, L'[')));
  // Far beyond the limit, a parser that recursed for each bracket would risk running out of stack.
  EXPECT_FALSE(json::Parse(std::wstring(200000, L'[')));
  std::wstring objects;
  for (int i = 0; i < 100000; ++i) objects += L"{\"a\":";
  EXPECT_FALSE(json::Parse(objects));
  // Deep nesting below a member of a valid document fails the document.
  EXPECT_FALSE(json::Parse(L"{\"ok\":1,\"deep\":" + std::wstring(1000, L'[') + L"}"));
}

TEST(JsonParserTest, ParsesALargeDocument) {
  std::wstring text = L"[";
  // Every element ends in a comma, so the array closes after a surplus one and the text relies on
  // the lenient rule.
  for (int i = 0; i < 200000; ++i) text += L"{\"id\":" + std::to_wstring(i) + L",\"t\":\"x\"},";
  text += L"]";
  auto value = json::Parse(text);
  json::Array* array = nullptr;
  ASSERT_TRUE(value && value->GetArray(&array));
  EXPECT_EQ(array->Count(), 200000u);
  json::Object* last = nullptr;
  int32_t id = 0;
  // The array and its last object are borrowed from the tree held by value, so nothing here
  // deletes them.
  ASSERT_TRUE(array->GetObject(199999, &last));
  EXPECT_TRUE(last->GetInt(L"id", &id));
  EXPECT_EQ(id, 199999);
}

}  // namespace
