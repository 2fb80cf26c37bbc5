// The shared helpers of "Common.js" where their rules are strict: the URL
// encoding of text that is not plain ASCII and the JSON reader's refusals.
#include <gtest/gtest.h>

#include <string>

#include "services/script/active_script.h"
#include "services/script/script_arguments.h"
#include "tests/runtime/shipped_services.h"

namespace runtime_tests {
namespace {

// Runs the helpers in a bare script engine, with no service and no server, so a failure here
// points at "Common.js" or the probe. GoogleTest builds a new fixture for each test, so no script
// state passes from one test to the next.
class CommonScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // What a JSON text reads as, written back in a form the test can compare.
    const std::wstring probe =
        LR"(
      function describe(value) {
        if (value === undefined) return "refused";
        if (value === null) return "null";
        if (isArray(value)) {
          var parts = [];
          for (var i = 0; i < value.length; ++i) parts.push(describe(value[i]));
          return "[" + parts.join(",") + "]";
        }
        if (typeof value == "object") {
          var members = [];
          for (var key in value) members.push(key + ":" + describe(value[key]));
          return "{" + members.join(",") + "}";
        }
        if (typeof value == "string") return "'" + urlEncode(value) + "'";
        return typeof value + " " + value;
      }
      function readJson(text) { return describe(parseJson(text)); }
    )";
    // The probe is appended to the library text and loaded as one script, which lets it call
    // parseJson, isArray and urlEncode directly. A failed load is fatal in SetUp, so the test body
    // is then skipped.
    ASSERT_TRUE(script_.Load(ReadShipped(L"Services\\Common.js") + probe, base::NamedItems()))
        << script_.lastError();
  }
  // Takes one text and expects one text back. That is why readJson turns its value into a
  // description, in which a refusal (undefined) stays distinct from a JSON null.
  std::wstring Call(const wchar_t* function, const std::wstring& argument) {
    base::ScriptArguments arguments;
    arguments.Text(argument);
    std::wstring result;
    EXPECT_TRUE(script_.CallString(function, arguments.get(), arguments.count(), result))
        << script_.lastError();
    return result;
  }

  base::ActiveScript script_;
};

TEST_F(CommonScriptTest, UrlEncodingSendsUtf8AndMendsLoneSurrogates) {
  // The third text takes two, two and three bytes in UTF-8. A proper surrogate pair becomes one
  // four-byte sequence, while each half standing alone becomes the replacement character, EF BF
  // BD, and the letters around it are kept.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"a-z_0.9~", L"a-z_0.9~"},
      {L"a b&c=d|e/f?g#h+i%", L"a%20b%26c%3Dd%7Ce%2Ff%3Fg%23h%2Bi%25"},
      {L"\x00E9\x043C\x4E2D", L"%C3%A9%D0%BC%E4%B8%AD"},
      {L"\xD83D\xDE00", L"%F0%9F%98%80"},
      {L"x\xD83Dy\xDE00", L"x%EF%BF%BDy%EF%BF%BD"},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(Call(L"urlEncode", text), encoded);
  // Decoding is lenient: "%zz" is no valid escape and stays as it is, and "%C3" opens a two-byte
  // sequence that never ends, so it becomes one replacement character.
  EXPECT_EQ(Call(L"urlDecode", L"%F0%9F%98%80%20x%zz%C3"), L"\xD83D\xDE00 x%zz\xFFFD");
}

TEST_F(CommonScriptTest, JsonReaderTakesOnlyStrictJson) {
  // In the accepted rows -2.5e1 reads as -25, strings come back URL-encoded (the line feed as
  // %0A), and "__proto__" must be listed as an ordinary member. Members are compared in the order
  // in which for-in yields them.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {LR"( {"a": [1, -2.5e1, true, null, "\u00e9\ud83d\ude00\n"]} )",
       L"{a:[number 1,number -25,boolean true,null,'%C3%A9%F0%9F%98%80%0A']}"},
      {L"\"x\"", L"'x'"},
      {L"{\"__proto__\": 1, \"toString\": 2}", L"{__proto__:number 1,toString:number 2}"},
      {L"01", L"refused"},
      {L"1.", L"refused"},
      {L"+1", L"refused"},
      {L"NaN", L"refused"},
      {L"'a'", L"refused"},
      {L"{\"a\":1,}", L"refused"},
      {L"[1 2]", L"refused"},
      {L"\"tab\there\"", L"refused"},
      {L"\"\\x41\"", L"refused"},
      {L"\"\\u00G1\"", L"refused"},
      {L"{\"a\" 1}", L"refused"},
      {L"[1] [2]", L"refused"},
      {L"", L"refused"},
      {L"tru", L"refused"},
  };
  for (const auto& [text, read] : cases)
    EXPECT_EQ(Call(L"readJson", text), read) << std::string(text.begin(), text.end());
}

TEST_F(CommonScriptTest, MarkupKeepsFormattingAndDropsEverythingThatActs) {
  // "<scr<script>" goes as one tag, which leaves "ipt>" behind as text with its bracket escaped.
  // The link loses its tag but keeps its "j", the bold tag loses its attribute and is written in
  // lower case, and the loose < and & are escaped.
  EXPECT_EQ(Call(L"sanitizeHtml",
                 L"<B class=x>bold</B> <scr<script>ipt>alert(1)</script> "
                 L"<a href=\"javascript:x\">j</a> <!-- c --><i onclick=\"y()\">i</i> 1 < 2 & 3"),
            // A tag cut in two stays inert text.
            L"<b>bold</b> ipt&gt;alert(1) j <i>i</i> 1 &lt; 2 &amp; 3");
}

}  // namespace
}  // namespace runtime_tests
