// Text in and out of a real rich edit, its formatting and its paragraph
// direction, read back from the control itself.
#include <richedit.h>

#include <gtest/gtest.h>

#include "tests/support/rich_edit_host.h"

namespace {

using testing_support::RichEditHost;

// The right-to-left test runs through the first five of these and expects each to turn the
// paragraphs; German serves the tests only as a language id to read back.
constexpr LanguageId kArabic = 5;
constexpr LanguageId kHebrew = 26;
constexpr LanguageId kPersian = 42;
constexpr LanguageId kUrdu = 56;
constexpr LanguageId kYiddish = 59;
constexpr LanguageId kGerman = 23;

// Whether the RTF's \\b control word is in force at a place of its text.
bool BoldInRtfAt(const std::string& rtf, size_t place) {
  // Callers pass the result of rtf.find() straight in, and npos used as a bound would scan the
  // whole string.
  if (place == std::string::npos) return false;
  bool bold = false;
  // The last matching control word before the place wins: in "\b [Header]\b0 body" the state is
  // true at "[Header]" and false again at "body".
  for (size_t i = 0; i + 1 < place; ++i) {
    if (rtf[i] != '\\' || rtf[i + 1] != 'b') continue;
    // A letter after the b belongs to a longer word such as \blue and leaves the state alone,
    // while a space or another backslash ends the word and turns bold on.
    char next = i + 2 < rtf.size() ? rtf[i + 2] : ' ';
    if (next == '0')
      bold = false;
    else if (!isalnum(static_cast<unsigned char>(next)))
      bold = true;
  }
  return bold;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own host and control,
// and a failed ASSERT in SetUp skips the test body.
class RichEditTextTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host_.ok()); }
  controls::RichEditCtrl& edit() { return host_.edit(); }
  std::wstring Text() {
    std::wstring text;
    edit().GetText(text);
    return text;
  }
  RichEditHost host_;
};

TEST_F(RichEditTextTest, InitialisationTakesTheDocumentAndTheNoticesItNeeds) {
  EXPECT_NE(edit().document(), nullptr);
  LRESULT mask = ::SendMessageW(host_.editWindow(), EM_GETEVENTMASK, 0, 0);
  // Both bits must be set, but other notices may be enabled as well.
  EXPECT_EQ(mask & (ENM_CHANGE | ENM_LINK), ENM_CHANGE | ENM_LINK);
  EXPECT_TRUE(::SendMessageW(host_.editWindow(), EM_GETAUTOURLDETECT, 0, 0));
  EXPECT_EQ(edit().GetLanguage(), kLanguageAutoDetect);
  EXPECT_EQ(edit().defaultFormat().dwMask, static_cast<DWORD>(CFM_FACE | CFM_SIZE | CFM_CHARSET));
}

TEST_F(RichEditTextTest, SetTextReplacesEverythingInPlainTypeWithTheCaretAtTheStart) {
  // Old bold text goes in first, so SetText has to drop both the text and its weight.
  edit().AppendText(L"old bold", true);
  edit().SetText(L"first line\rsecond line", kGerman);
  EXPECT_EQ(Text(), L"first line\rsecond line");
  // The window text ends paragraphs with \r\n, GetText with a single \r. The range for Bold counts
  // the latter: 10 + 1 + 11 = 22.
  EXPECT_EQ(host_.WindowText(), L"first line\r\nsecond line");
  EXPECT_EQ(host_.Bold(0, 22), 0);
  int start = -1, end = -1;
  edit().GetSelection(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(edit().GetLanguage(), kGerman);
  EXPECT_FALSE(edit().IsEmpty());
}

TEST_F(RichEditTextTest, LanguagesOutsideTheTableAreStoredAsAutomaticDetection) {
  const struct {
    LanguageId given;
    // The edges are probed: 73 is kept and 74 falls back to 1, as do 0 and the negative id.
    LanguageId stored;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {73, 73}, {74, 1}, {-3, 1}};
  for (const auto& c : cases) {
    edit().SetText(L"x", c.given);
    EXPECT_EQ(edit().GetLanguage(), c.stored) << "language " << c.given;
  }
}

TEST_F(RichEditTextTest, RightToLeftLanguagesTurnEveryParagraphAndOthersTurnThemBack) {
  for (LanguageId language : {kArabic, kHebrew, kPersian, kUrdu, kYiddish}) {
    // The third paragraph is in Latin letters, so the direction has to come from the language and
    // not from the characters.
    edit().SetText(L"\x05e9\x05dc\x05d5\x05dd\r\x05e2\x05d5\x05dc\x05dd\rthird", language);
    EXPECT_EQ(host_.RightToLeft(0, -1), 1) << "language " << language;
    EXPECT_EQ(host_.RightToLeft(0, 0), 1);
    edit().SetText(L"one\rtwo", kLanguageEnglish);
    EXPECT_EQ(host_.RightToLeft(0, -1), 0) << "after language " << language;
  }
}

TEST_F(RichEditTextTest, EmptyTextClearsTheBoxLeftToRightWhateverTheLanguage) {
  edit().SetText(L"\x0633\x0644\x0627\x0645", kArabic);
  // Without this check, the 0 expected after clearing could also come from a box that never
  // turned.
  ASSERT_EQ(host_.RightToLeft(0, -1), 1);
  edit().SetText(L"", kArabic);
  EXPECT_TRUE(edit().IsEmpty());
  EXPECT_EQ(Text(), L"");
  EXPECT_EQ(host_.RightToLeft(0, -1), 0);
  // The language is still stored although the empty box reads left to right, so one can't be
  // inferred from the other.
  EXPECT_EQ(edit().GetLanguage(), kArabic);
}

TEST_F(RichEditTextTest, AppendedRunsKeepTheirOwnWeight) {
  edit().AppendText(L"", true);
  EXPECT_TRUE(edit().IsEmpty());
  edit().AppendText(L"[Header]", true);
  edit().AppendText(L"\r", false);
  edit().AppendText(L"body text", false);
  // The ranges below depend on this layout: the header is 0 to 8, the \r is at 8 and the body is 9
  // to 18.
  ASSERT_EQ(Text(), L"[Header]\rbody text");
  EXPECT_EQ(host_.Bold(0, 8), 1);
  EXPECT_EQ(host_.Bold(8, 18), 0);
  // A range of mixed weight gives -1, neither 1 nor 0.
  EXPECT_EQ(host_.Bold(0, 18), -1);
  std::string rtf = host_.StreamOutRtf();
  EXPECT_TRUE(BoldInRtfAt(rtf, rtf.find("[Header]"))) << rtf;
  EXPECT_FALSE(BoldInRtfAt(rtf, rtf.find("body text"))) << rtf;
}

TEST_F(RichEditTextTest, AppendingKeepsTheTextBeforeAndTheSelection) {
  edit().SetText(L"Guten Tag", kGerman);
  // The selection lies inside the old text, so an append that left the caret at the end would be
  // noticed.
  edit().SetSelection(2, 5);
  edit().AppendText(L"\r\r", false);
  edit().AppendText(L"more", true);
  EXPECT_EQ(Text(), L"Guten Tag\r\rmore");
  int start = 0, end = 0;
  edit().GetSelection(start, end);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 5);
}

TEST_F(RichEditTextTest, RangesSelectionsAndTheirText) {
  edit().SetText(L"alpha beta gamma", kLanguageEnglish);
  std::wstring out;
  EXPECT_EQ(edit().GetTextRange(6, 10, out), 4);
  EXPECT_EQ(out, L"beta");
  // out still holds "beta" here, so an empty range has to clear it as well as return 0.
  EXPECT_EQ(edit().GetTextRange(6, 6, out), 0);
  EXPECT_EQ(out, L"");
  EXPECT_EQ(edit().GetTextRange(8, 6, out), 0);

  // An end of -1 means the end of the text: 5 + 1 + 4 + 1 + 5 = 16.
  edit().SetSelection(11, -1);
  int start = 0, end = 0;
  edit().GetSelection(start, end);
  EXPECT_EQ(start, 11);
  EXPECT_EQ(end, 16);
  edit().GetSelectedText(out);
  EXPECT_EQ(out, L"gamma");

  // With -1 for both ends, the caret goes behind the last character.
  edit().SetSelection(-1, -1);
  edit().GetSelection(start, end);
  EXPECT_EQ(start, 16);
  EXPECT_EQ(end, 16);

  platform::ComPtr<ITextFont> font = edit().GetRangeFont(0, 5);
  ASSERT_TRUE(font);
  font->SetBold(tomTrue);
  EXPECT_EQ(host_.Bold(0, 5), 1);
  EXPECT_EQ(host_.Bold(5, 16), 0);
}

TEST_F(RichEditTextTest, ClearEmptiesTheBox) {
  edit().SetText(L"\x05e9\x05dc\x05d5\x05dd", kHebrew);
  edit().Clear();
  EXPECT_TRUE(edit().IsEmpty());
  EXPECT_EQ(host_.RightToLeft(0, -1), 0);
}

TEST_F(RichEditTextTest, FontAndColourCoverTheWholeTextWithoutTellingTheParent) {
  edit().SetText(L"some text", kLanguageEnglish);
  // SetText may already have raised notices, so the count is compared with this value and not with
  // zero.
  int changes = host_.window().changeNotices;
  LRESULT mask = ::SendMessageW(host_.editWindow(), EM_GETEVENTMASK, 0, 0);

  edit().SetTextFont(L"Tahoma", 14);
  edit().SetTextColor(RGB(34, 34, 34));
  EXPECT_EQ(host_.window().changeNotices, changes);
  EXPECT_EQ(::SendMessageW(host_.editWindow(), EM_GETEVENTMASK, 0, 0), mask);

  // Read as the control's default: a plain-text control keeps one format
  // for all of its text there.
  CHARFORMAT2W format = {};
  format.cbSize = sizeof(format);
  ::SendMessageW(host_.editWindow(), EM_GETCHARFORMAT, SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&format));
  EXPECT_STREQ(format.szFaceName, L"Tahoma");
  // yHeight is in twips, twenty to a point, so 14 points are 280.
  EXPECT_EQ(format.yHeight, 14 * 20);
  EXPECT_EQ(format.crTextColor, RGB(34, 34, 34));
  // With CFE_AUTOCOLOR set, the control would use the system text colour and ignore crTextColor.
  EXPECT_FALSE(format.dwEffects & CFE_AUTOCOLOR);
  EXPECT_EQ(edit().GetFontSize(), 14);
  HDC dc = ::GetDC(host_.editWindow());
  int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(host_.editWindow(), dc);
  // A point is 1/72 inch; at 96 dpi this is 14 * 96 / 72 = 18.67, which MulDiv rounds to 19.
  EXPECT_EQ(edit().GetLineHeight(), ::MulDiv(14, dpi, 72));
}

TEST_F(RichEditTextTest, FontFaceFallsBackAndIsCutToTheFieldsSize) {
  edit().SetTextFont(L"", 9);
  EXPECT_STREQ(edit().defaultFormat().szFaceName, L"MS Shell Dlg 2");
  EXPECT_EQ(edit().GetFontSize(), 9);
  std::wstring longFace(40, L'F');
  edit().SetTextFont(longFace, 11);
  // szFaceName has room for 32 characters including the terminating null, so 31 of the 40 remain.
  EXPECT_EQ(std::wstring(edit().defaultFormat().szFaceName), longFace.substr(0, 31));
  EXPECT_EQ(edit().GetFontSize(), 11);
}

}  // namespace
