/*
 * Checks the record that carries a translation and the text helpers applied around a request, with
 * plain values and no network. The record tests cover the error state, clearing and the swap for a
 * back translation. The text tests cover joining lines before a request and fitting the result to
 * a short source text afterwards.
 */
#include "services/script/translation_record.h"

#include <gtest/gtest.h>

#include "services/script/request_text.h"

namespace {

TEST(TranslationRecordTest, ErrorMarkerIsExact) {
  TranslationRecord record;
  // An error is recognised neither by this text in the translation nor by the lower-case form in
  // data. SetError puts the message itself in translation, so callers need IsError to tell it from
  // a result.
  record.translation = L"<Error>";
  EXPECT_FALSE(record.IsError());
  record.data = L"<error>";
  EXPECT_FALSE(record.IsError());
  record.SetError(L"The request failed.");
  EXPECT_TRUE(record.IsError());
  EXPECT_EQ(record.translation, L"The request failed.");
  record.Clear();
  EXPECT_FALSE(record.IsError());
  EXPECT_EQ(record.serviceId, 0);
  EXPECT_TRUE(record.text.empty() && record.translation.empty());
}

TEST(TranslationRecordTest, BackTranslationSwapsTheLanguages) {
  TranslationRecord record;
  record.serviceId = 5;
  record.text = L"Hallo";
  record.source = 23;
  record.translation = L"Hello";
  record.target = 17;
  record.data = L"extra";
  TranslationRecord back;
  // Filled beforehand so that the checks below prove old contents are cleared, not just left
  // empty.
  back.translation = L"old";
  back.data = L"old";
  MakeBackTranslationRecord(record, back);
  EXPECT_EQ(back.serviceId, 5);
  EXPECT_EQ(back.text, L"Hello");
  EXPECT_EQ(back.source, 17);
  EXPECT_EQ(back.target, 23);
  EXPECT_TRUE(back.translation.empty());
  EXPECT_TRUE(back.data.empty());
}

TEST(RequestTextTest, RemoveLineBreaks) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  };
  // A break inside a sentence becomes one space, without doubling a space already there. Breaks
  // after a full stop or question mark, and those at either end of the text, stay.
  const Case cases[] = {
      {L"two\r\nwords", L"two words"},
      {L"end.\r\nNext", L"end.\r\nNext"},
      {L"ask?\nmore", L"ask?\nmore"},
      {L"space \r\nbefore", L"space before"},
      {L"one\ntwo\nthree", L"one two three"},
      {L"\r\nstarts", L"\r\nstarts"},
      {L"ends\n", L"ends\n"},
      {L"", L""},
  };
  for (const Case& c : cases) {
    TranslationRecord record;
    record.text = c.in;
    RemoveLineBreaks(record);
    EXPECT_EQ(record.text, c.out) << "input: " << testing::PrintToString(std::wstring(c.in));
  }
}

TEST(RequestTextTest, ShortSingleLine) {
  // The limit of 64 characters is inclusive. Only the pair \r\n makes a text multi-line here; a
  // lone \n is accepted.
  EXPECT_TRUE(IsShortSingleLine(std::wstring(64, L'a')));
  EXPECT_FALSE(IsShortSingleLine(std::wstring(65, L'a')));
  EXPECT_FALSE(IsShortSingleLine(L"a\r\nb"));
  EXPECT_TRUE(IsShortSingleLine(L"a\nb"));
}

TEST(RequestTextTest, TrimResultForShortText) {
  std::wstring translation = L"first\r\n\r\nsecond";
  EXPECT_TRUE(TrimResultForShortText(translation, L"word", false));
  EXPECT_EQ(translation, L"first");

  translation = L"first\r\n\r\nsecond";
  EXPECT_FALSE(TrimResultForShortText(translation, std::wstring(65, L'a'), true));
  EXPECT_EQ(translation, L"first\r\n\r\nsecond");

  translation = L"Haus";
  // The return value reports a cut, so it is false here although the text changes: the source ends
  // in a space and the flag asks for the result to end in one too.
  EXPECT_FALSE(TrimResultForShortText(translation, L"house ", true));
  EXPECT_EQ(translation, L"Haus ");
  translation = L"Haus ";
  TrimResultForShortText(translation, L"house ", true);
  EXPECT_EQ(translation, L"Haus ");
  translation = L"Haus";
  TrimResultForShortText(translation, L"house ", false);
  EXPECT_EQ(translation, L"Haus");
  // With both texts empty there is no last character to look at, and no space may be added.
  translation = L"";
  TrimResultForShortText(translation, L"", true);
  EXPECT_EQ(translation, L"");
}

}  // namespace
