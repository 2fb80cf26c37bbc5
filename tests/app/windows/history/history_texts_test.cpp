/*
 * Checks the text helpers of the history window on plain values, without a window or the
 * process-wide history. The tables and long strings sit on the limits: 256 characters for a row,
 * 1023 for a tooltip, and names that nearly end with an extension.
 */
#include "app/windows/history/history_texts.h"

#include <gtest/gtest.h>

#include "services/history/history.h"

namespace {

using windows::AppendExportExtension;

HistoryEntry EntryWith(const std::wstring& text, std::initializer_list<LanguageId> sources) {
  HistoryEntry entry(text);
  for (LanguageId source : sources) {
    TranslationRecord result;
    result.source = source;
    result.translation = L"t";
    entry.results.push_back(result);
  }
  return entry;
}

TEST(HistoryTextsTest, DisplayTextCutsAt256AndTurnsCarriageReturnsIntoSpaces) {
  // 300 characters in all. The first 256 are "a", the two line-end characters and 253 x; the
  // return becomes a space and the dots come on top of the 256.
  const std::wstring longText = L"a\r\n" + std::wstring(297, L'x');
  const std::wstring shown = windows::HistoryDisplayText(longText);
  EXPECT_EQ(shown, L"a \n" + std::wstring(253, L'x') + L"...");
  EXPECT_EQ(windows::HistoryDisplayText(std::wstring(256, L'y')), std::wstring(256, L'y'));
  EXPECT_EQ(windows::HistoryDisplayText(std::wstring(257, L'y')), std::wstring(256, L'y') + L"...");
}

TEST(HistoryTextsTest, SaveAsAppendsTheExtensionUnlessTheNameEndsWithIt) {
  // The match ignores case and includes the dot: "x.htm" still gets ".html", and "ml" is shorter
  // than the ending. An empty extension adds no lone dot.
  const struct {
    const wchar_t* chosen;
    const wchar_t* extension;
    const wchar_t* saved;
  } cases[] = {
      {L"C:\\out\\name", L"html", L"C:\\out\\name.html"},
      {L"C:\\out\\name.HTML", L"html", L"C:\\out\\name.HTML"},
      {L"C:\\out\\x.htm", L"html", L"C:\\out\\x.htm.html"},
      {L"ml", L"html", L"ml.html"},
      {L"notes.txt", L"TXT", L"notes.txt"},
      {L"notes", L"", L"notes"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppendExportExtension(c.chosen, c.extension), c.saved) << c.chosen;
  // The dot in the folder name a.b must not be taken for the start of an extension.
  EXPECT_EQ(windows::RemoveExtension(L"C:\\a.b\\History.html"), L"C:\\a.b\\History");
  EXPECT_EQ(windows::RemoveExtension(L"C:\\a.b\\History"), L"C:\\a.b\\History");
}

TEST(HistoryTextsTest, MostFrequentSourceLanguageCountsUnknownOnesAsDetection) {
  const struct {
    std::initializer_list<LanguageId> sources;
    LanguageId expected;
  } cases[] = {
      {{}, kLanguageAutoDetect},
      {{17}, 17},
      {{23, 17, 23}, 23},
      // Two out-of-table languages outweigh one real one.
      {{0, 99, 17}, kLanguageAutoDetect},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windows::MostFrequentSourceLanguage(EntryWith(L"x", c.sources)), c.expected);
}

TEST(HistoryTextsTest, TooltipsAreCutTo1023Characters) {
  HistoryEntry entry(std::wstring(2000, L'e'));
  EXPECT_EQ(windows::EntryTooltip(entry), std::wstring(1023, L'e'));

  TranslationRecord result;
  result.source = 17;
  result.target = 23;
  result.translation = L"Wort";
  EXPECT_EQ(windows::ResultTooltip(result, L"Third"), L"[Third > English to German]\r\nWort");
  // The limit covers the heading too, so the translation loses its end, and no dots mark the cut.
  result.translation = std::wstring(2000, L'r');
  const std::wstring tip = windows::ResultTooltip(result, L"Third");
  ASSERT_EQ(tip.size(), 1023u);
  EXPECT_EQ(tip.back(), L'r');
}

}  // namespace
