/*
 * Parses command lines into a program path, options and positional arguments, and turns them back
 * into text. The parsed order differs from the typed one: options come first, with their names in
 * lower case, and "--" ends them. The later tests check that quoting on output survives another
 * parse.
 */
#include "foundation/command_line.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
  const wchar_t* text;
  const wchar_t* option;
  bool present;
  const wchar_t* value;
};

TEST(CommandLineTest, OptionsByPrefixCaseAndValue) {
  // The value starts after the first equals sign, so /a=b=c gives "b=c". At most two dashes are
  // taken as the prefix, which leaves "-x" as the name in ---x.
  const ParseCase cases[] = {
      {L"app.exe /STARTUP-SHOW", L"startup-show", true, L""},
      {L"app.exe --history-limit=50 -x", L"history-limit", true, L"50"},
      {L"app.exe --history-limit=50 -x", L"x", true, L""},
      {L"app.exe /a=b=c", L"a", true, L"b=c"},
      {L"app.exe -- /startup-show", L"startup-show", false, L""},
      {L"app.exe / -", L"", false, L""},
      {L"app.exe \"/no-headers-max-chars=12\"", L"no-headers-max-chars", true, L"12"},
      {L"app.exe --x", L"x", true, L""},
      {L"app.exe ---x", L"-x", true, L""},
  };
  for (const ParseCase& c : cases) {
    CommandLine line;
    line.Parse(c.text);
    // A missing option and one without a value both read as an empty string; only HasOption tells
    // them apart.
    EXPECT_EQ(line.HasOption(c.option), c.present) << c.text << " / " << c.option;
    EXPECT_EQ(line.GetOption(c.option), c.value) << c.text;
  }
}

TEST(CommandLineTest, ArgumentsKeepTheirOrderAndOptionsEndAtDoubleDash) {
  CommandLine line;
  line.Parse(L"  \"C:\\Program Files\\V\\v.exe\" file1 /Startup-Show -- /x file2 ");
  // The option moves ahead of file1, while /x after the double dash stays a positional argument in
  // its place.
  ASSERT_EQ(line.arguments().size(), 6u);
  EXPECT_EQ(line.GetProgramPath(), L"C:\\Program Files\\V\\v.exe");
  EXPECT_EQ(line.arguments()[1], L"/startup-show");
  EXPECT_EQ(line.arguments()[2], L"file1");
  EXPECT_EQ(line.arguments()[3], L"--");
  EXPECT_EQ(line.arguments()[4], L"/x");
  EXPECT_FALSE(line.HasOption(L"x"));
  // Lone prefixes are positional.
  CommandLine lone;
  lone.Parse(L"app.exe / -");
  ASSERT_EQ(lone.arguments().size(), 3u);
  EXPECT_EQ(lone.arguments()[1], L"/");
}

// Blank text does not reset the object: the path from the constructor remains.
TEST(CommandLineTest, EmptyTextLeavesTheObjectAlone) {
  CommandLine line(L"  C:\\x.exe ");
  line.Parse(L"   ");
  EXPECT_EQ(line.GetProgramPath(), L"C:\\x.exe");
  EXPECT_EQ(line.arguments().size(), 1u);
}

TEST(CommandLineTest, QuoteArgument) {
  // Backslashes are doubled only in front of a quote, including the closing one. In the last row
  // two backslashes before a quote become four, plus one that escapes the quote itself. The path
  // is quoted although it has no blank.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"plain", L"plain"},
      {L"", L"\"\""},
      {L"a\tb", L"\"a\tb\""},
      {L"C:\\P\\x.exe", L"\"C:\\P\\x.exe\""},
      {L"with blank", L"\"with blank\""},
      {L"ends in\\", L"\"ends in\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
      {L"a\\\\\"b", L"\"a\\\\\\\\\\\"b\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(QuoteArgument(text), quoted) << text;
}

TEST(CommandLineTest, QuotingRoundTripsThroughThePlatformSplit) {
  const wchar_t* texts[] = {L"", L"a b", L"x\\", L"x\\\\ y", L"q\"uote", L"t\tab", L"\\\\server\\s"};
  for (const wchar_t* text : texts) {
    CommandLine built(L"C:\\dir\\app.exe");
    built.SetOption(L"value", text);
    CommandLine parsed;
    parsed.Parse(built.ToString());
    EXPECT_EQ(parsed.GetOption(L"value"), text) << built.ToString();
    EXPECT_EQ(parsed.GetProgramPath(), L"C:\\dir\\app.exe");
  }
}

TEST(CommandLineTest, AutostartForm) {
  CommandLine line(L"C:\\P\\x.exe");
  line.SetOption(L"startup-minimized");
  EXPECT_EQ(line.ToString(), L"\"C:\\P\\x.exe\" /startup-minimized");
}

// Only the value of an option is quoted, not the whole token. The double dash is written out
// again, so "/not option" still reads as positional when parsed once more.
TEST(CommandLineTest, ToStringQuotesPositionalsAndKeepsOptionTokens) {
  CommandLine line;
  line.Parse(L"app.exe \"my file\" --Name=\"a b\" -- \"/not option\"");
  EXPECT_EQ(line.ToString(), L"app.exe --name=\"a b\" \"my file\" -- \"/not option\"");
}

}  // namespace
