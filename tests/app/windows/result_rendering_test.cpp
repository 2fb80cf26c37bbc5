// Results written into real rich-edit panes: header lines and their weight,
// separators, errors, romanization, history entries and the link line.
#include "app/windows/result_rendering.h"

#include <richedit.h>

#include <gtest/gtest.h>

#include <string>

#include "app/windows/text_update_guard.h"
#include "foundation/command_line.h"
#include "tests/support/fake_service_registry.h"
#include "tests/support/rich_edit_host.h"

namespace {

using testing_support::FakeServiceRegistry;
using testing_support::RichEditHost;
using windows::ResultRenderContext;

constexpr LanguageId kGerman = 23;
// Written from right to left, which lets the tests tell the direction of one language from
// another's.
constexpr LanguageId kHebrew = 26;

// Puts a program name in front, as in the full command line of a process, so the arguments are not
// taken for it.
CommandLine Parsed(const std::wstring& arguments) {
  CommandLine commandLine;
  commandLine.Parse(L"Verbalynx.exe " + arguments);
  return commandLine;
}

TranslationRecord Result(ServiceId service, const std::wstring& translation,
                         LanguageId source = kLanguageEnglish, LanguageId target = kGerman) {
  TranslationRecord record;
  record.serviceId = service;
  record.text = L"source text";
  record.source = source;
  record.translation = translation;
  record.target = target;
  return record;
}

// Keeps the languages of a normal result, English to German, so a test can show that an error
// ignores them.
TranslationRecord Failure(ServiceId service, const std::wstring& message) {
  TranslationRecord record = Result(service, L"");
  record.SetError(message);
  return record;
}

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  ::GetWindowTextW(window, text, 512);
  return text;
}

class ResultRenderingTest : public ::testing::Test {
 protected:
  // Services 1 and 3 share a name, which the link line tests need to show that a name appears
  // once. The context only points to the registry and the command line, so a test can assign a new
  // value to commandLine_ and the context sees it.
  void SetUp() override {
    ASSERT_TRUE(pane_.ok());
    registry_.Add(1, kCapabilityTranslate, L"Alpha");
    registry_.Add(2, kCapabilityTranslate, L"Beta");
    registry_.Add(3, kCapabilityTranslate, L"Alpha");
    context_.registry = &registry_;
    context_.commandLine = &commandLine_;
    context_.interfaceLanguage = kLanguageEnglish;
  }
  std::wstring Text(controls::RichEditCtrl& edit) {
    std::wstring text;
    edit.GetText(text);
    return text;
  }
  std::wstring Text() { return Text(pane_.edit()); }
  // Where the piece starts in the pane's text, as a character position.
  int At(const std::wstring& piece) { return static_cast<int>(Text().find(piece)); }
  // Looks at the first occurrence only. A missing piece gives -2, which matches neither 0 for
  // plain nor 1 for bold, so a wrong text cannot pass as a wrong weight.
  int BoldOf(const std::wstring& piece) {
    int start = At(piece);
    return start < 0 ? -2 : pane_.Bold(start, start + static_cast<int>(piece.size()));
  }

  FakeServiceRegistry registry_;
  CommandLine commandLine_ = Parsed(L"");
  ResultRenderContext context_;
  RichEditHost pane_;
};

TEST_F(ResultRenderingTest, CaptionNamesServiceAndLanguages) {
  EXPECT_EQ(windows::FormatHistoryItemCaption(Result(2, L"x"), context_),
            L"[Beta > English to German]");
  // An unregistered service leaves its name empty, but the rest of the caption keeps its form.
  EXPECT_EQ(windows::FormatHistoryItemCaption(Result(99, L"x", kLanguageAutoDetect), context_),
            L"[ > Auto-Detect to German]");
}

// The limit is inclusive: 20 characters go without a header and 21 get one. A line break forces
// the header at any length. "20px" is read as 20 and a number too large to hold still acts as a
// limit, while zero, a negative number, a word or a missing value leaves headers on.
TEST(ShouldShowHeadersTest, OnlyShortOneLineResultsUnderAPositiveLimitGoWithout) {
  const struct {
    const wchar_t* arguments;
    const wchar_t* translation;
    bool headers;
  } cases[] = {
      {L"", L"short", true},
      {L"/no-headers-max-chars=20", L"short", false},
      {L"/no-headers-max-chars=20", L"exactly twenty chars", false},
      {L"/no-headers-max-chars=20", L"twenty-one characters", true},
      {L"/no-headers-max-chars=20", L"two\rlines", true},
      {L"/no-headers-max-chars=20", L"", false},
      {L"/no-headers-max-chars=20px", L"short", false},
      {L"/no-headers-max-chars=0", L"short", true},
      {L"/no-headers-max-chars=-5", L"short", true},
      {L"/no-headers-max-chars=many", L"short", true},
      {L"/no-headers-max-chars", L"short", true},
      {L"/no-headers-max-chars=99999999999999999999", L"short", false},
  };
  for (const auto& c : cases) {
    TranslationRecord record = Result(1, c.translation);
    // The translation is printed in escaped form, so a line break in it stays visible in the
    // failure message.
    EXPECT_EQ(windows::ShouldShowHeaders(record, Parsed(c.arguments)), c.headers)
        << c.arguments << " / " << testing::PrintToString(std::wstring(c.translation));
  }
}

TEST_F(ResultRenderingTest, ShortResultsGoWithoutHeadersUntilOneNeedsItThenEveryLaterOneHasOne) {
  commandLine_ = Parsed(L"/no-headers-max-chars=20");
  TranslationRecord results[] = {Result(1, L"fifth"), Result(2, L" nine char "),
                                 Result(3, L"a result that is forty characters long.."),
                                 Result(1, L"tiny")};
  // The flag is carried from call to call. The first result that needs a header sets it, and from
  // then on even "tiny" gets one.
  bool headers = false;
  for (TranslationRecord& result : results)
    windows::AppendMultiServiceResult(result, pane_.edit(), headers, context_);
  EXPECT_TRUE(headers);
  // Results without headers are parted by one break; a result with a header has two breaks before
  // it.
  EXPECT_EQ(Text(),
            L"fifth\rnine char"
            L"\r\r[Alpha > English to German]\ra result that is forty characters long.."
            L"\r\r[Alpha > English to German]\rtiny");
  EXPECT_EQ(results[1].translation, L"nine char");  // the record itself is trimmed
  EXPECT_EQ(BoldOf(L"fifth\rnine char\r\r"), 0);
  int header = At(L"[Alpha");
  // The caption is 27 characters long. The break and the 40 characters of text end at 68, and the
  // two separating breaks at 70, where the next header begins.
  EXPECT_EQ(pane_.Bold(header, header + 27), 1);
  EXPECT_EQ(pane_.Bold(header + 27, header + 70), 0);
  // Both headers read the same, so the second has to be searched for from the end.
  int second = static_cast<int>(Text().rfind(L"[Alpha"));
  EXPECT_EQ(pane_.Bold(second - 2, second), 0);
  EXPECT_EQ(pane_.Bold(second, second + 27), 1);
  EXPECT_EQ(BoldOf(L"\rtiny"), 0);
}

// Seven characters are well below the limit, so the break alone brings the header. As the first
// item in the pane, it gets no breaks before it.
TEST_F(ResultRenderingTest, AShortResultWithALineBreakStillGetsItsHeader) {
  commandLine_ = Parsed(L"/no-headers-max-chars=20");
  TranslationRecord result = Result(2, L"one\rtwo");
  bool headers = false;
  windows::AppendMultiServiceResult(result, pane_.edit(), headers, context_);
  EXPECT_EQ(Text(), L"[Beta > English to German]\rone\rtwo");
  EXPECT_EQ(BoldOf(L"[Beta > English to German]"), 1);
  EXPECT_EQ(BoldOf(L"one\rtwo"), 0);
}

TEST_F(ResultRenderingTest, WhiteSpaceAndErrorsAreItemsLikeAnyOther) {
  TranslationRecord first = Result(1, L"first");
  // Trimming leaves nothing of this text, yet its header is still written, so the service does not
  // vanish from the list.
  TranslationRecord blank = Result(2, L" \r\n\t ");
  TranslationRecord failed = Failure(3, L"No translation came back");
  windows::AppendResultItem(first, pane_.edit(), true, context_);
  windows::AppendResultItem(blank, pane_.edit(), true, context_);
  windows::AppendResultItem(failed, pane_.edit(), true, context_);
  EXPECT_EQ(Text(),
            L"[Alpha > English to German]\rfirst"
            L"\r\r[Beta > English to German]\r"
            L"\r\r[Alpha > English to German]\rNo translation came back");
  EXPECT_EQ(BoldOf(L"[Beta > English to German]"), 1);
  EXPECT_EQ(BoldOf(L"No translation came back"), 0);

  pane_.edit().Clear();
  windows::AppendResultItem(blank, pane_.edit(), false, context_);
  // Without a header, a blank result adds nothing to an empty pane; after another result it adds
  // just the separating break.
  EXPECT_TRUE(pane_.edit().IsEmpty());
  windows::AppendResultItem(first, pane_.edit(), false, context_);
  windows::AppendResultItem(blank, pane_.edit(), false, context_);
  EXPECT_EQ(Text(), L"first\r");
}

TEST_F(ResultRenderingTest, RestoredHeaderLinesTurnBoldAndNothingElseDoes) {
  // A header must open with a bracket and close with one on the same line. The third and fourth
  // lines share a pair across a break and stay plain, while the last line counts although no break
  // follows it.
  pane_.edit().SetText(
      L"[Alpha > English to German]\rHallo\r\r[unclosed header\rnot] a header\r[Beta > x]",
      kGerman);
  windows::FormatHeaderLines(pane_.edit());
  EXPECT_EQ(BoldOf(L"[Alpha > English to German]"), 1);
  EXPECT_EQ(BoldOf(L"\rHallo\r\r[unclosed header\rnot] a header\r"), 0);
  EXPECT_EQ(BoldOf(L"[Beta > x]"), 1);
  std::string rtf = pane_.StreamOutRtf();
  EXPECT_NE(rtf.find("Hallo"), std::string::npos) << rtf;
}

TEST_F(ResultRenderingTest, SingleResultsAreWrittenInTheirLanguageAndErrorsInTheInterfaces) {
  context_.interfaceLanguage = kHebrew;
  windows::ShowSingleResult(Result(1, L"Guten Tag"), pane_.edit(), context_);
  EXPECT_EQ(Text(), L"Guten Tag");
  // The pane takes the target language of the result, not the Hebrew of the interface.
  EXPECT_EQ(pane_.edit().GetLanguage(), kGerman);
  EXPECT_EQ(pane_.RightToLeft(0, -1), 0);

  windows::ShowSingleResult(Failure(1, L"failed"), pane_.edit(), context_);
  EXPECT_EQ(Text(), L"failed");
  // An error message is interface text, so the German target is ignored and the direction changes
  // along with the language.
  EXPECT_EQ(pane_.edit().GetLanguage(), kHebrew);
  EXPECT_EQ(pane_.RightToLeft(0, -1), 1);

  windows::ShowSingleResult(Result(1, L"\x05e9\x05dc\x05d5\x05dd", kLanguageEnglish, kHebrew),
                            pane_.edit(), context_);
  EXPECT_EQ(pane_.RightToLeft(0, -1), 1);
}

TEST_F(ResultRenderingTest, TheLinkLineNamesTheActiveServicesAndTheLanguages) {
  HWND line = ::CreateWindowExW(0, L"SysLink", L"old text", WS_CHILD, 0, 0, 200, 20,
                                pane_.window().hwnd(), nullptr, nullptr, nullptr);
  // The SysLink class exists only with version 6 of the common controls, so creation can fail
  // where that version is not loaded.
  ASSERT_NE(line, nullptr);
  windows::MainResultPanes panes;
  panes.linkLine = line;
  TranslationRecord record = Result(2, L"x", kLanguageEnglish, kGerman);

  // With no active service the line is left as it was, not cleared.
  windows::UpdateHeaderLinks(panes, &record, context_);  // no active service
  EXPECT_EQ(WindowText(line), L"old text");

  registry_.SetActive(kTranslationServices, {2});
  // Without a record there are no languages to name, so the service link stands alone.
  windows::UpdateHeaderLinks(panes, nullptr, context_);
  EXPECT_EQ(WindowText(line), L"<a>Beta</a>");
  windows::UpdateHeaderLinks(panes, &record, context_);
  EXPECT_EQ(WindowText(line), L"<a>Beta</a> > <a>English to German</a>");
  TranslationRecord failed = Failure(2, L"no network");
  windows::UpdateHeaderLinks(panes, &failed, context_);
  EXPECT_EQ(WindowText(line), L"<a>Beta</a> <Error>");

  // Several services give plain names without links or languages. Service 3 repeats "Alpha" and is
  // left out, and the unregistered 77 adds an empty name, hence the comma at the end.
  registry_.SetActive(kTranslationServices, {1, 2, 3, 77});
  windows::UpdateHeaderLinks(panes, &record, context_);
  EXPECT_EQ(WindowText(line), L"Alpha, Beta, ");

  HistoryEntry entry(L"text");
  windows::UpdateHistoryHeaderLinks(panes, entry, context_);
  EXPECT_EQ(WindowText(line), L"Alpha, Beta, ");
  // A history line names the services of the entry's own results; the active list set above plays
  // no part.
  entry.results.push_back(Result(3, L"a"));
  windows::UpdateHistoryHeaderLinks(panes, entry, context_);
  EXPECT_EQ(WindowText(line), L"<a>Alpha</a> > <a>English to German</a>");
  // The results come from services 3, 2 and 1, whose names are Alpha, Beta and Alpha again, so two
  // names remain in order of first appearance.
  entry.results.push_back(Result(2, L"b"));
  entry.results.push_back(Result(1, L"c"));
  windows::UpdateHistoryHeaderLinks(panes, entry, context_);
  EXPECT_EQ(WindowText(line), L"Alpha, Beta");
  ::DestroyWindow(line);
}

// Adds the input and back translation panes; the inherited pane serves as the output. All three
// start with old text, so a test can tell a replaced or cleared pane from an untouched one.
class MainPanesTest : public ResultRenderingTest {
 protected:
  void SetUp() override {
    ResultRenderingTest::SetUp();
    ASSERT_TRUE(input_.ok());
    ASSERT_TRUE(back_.ok());
    panes_.input = &input_.edit();
    panes_.output = &pane_.edit();
    panes_.back = &back_.edit();
    registry_.SetActive(kTranslationServices, {1});
    input_.edit().SetText(L"old input", kLanguageEnglish);
    pane_.edit().SetText(L"old output", kLanguageEnglish);
    back_.edit().SetText(L"old back translation", kLanguageEnglish);
  }
  RichEditHost input_;
  RichEditHost back_;
  windows::MainResultPanes panes_;
};

TEST_F(MainPanesTest, AResultReplacesThePanesInsideTheTextUpdateGuard) {
  int changes = 0, guarded = 0;
  // Counts the output pane's change notifications and how many of them arrive while the guard is
  // active.
  pane_.window().onChange = [&] {
    ++changes;
    guarded += windows::TextUpdateGuard::IsActive() ? 1 : 0;
  };
  TranslationRecord record = Result(1, L"Guten Tag");
  record.data = L"gu-ten tahk";
  // The third argument decides whether the source text goes into the input pane too; with false
  // the input keeps what it has.
  EXPECT_TRUE(windows::ShowResult(panes_, &record, true, context_));
  EXPECT_FALSE(windows::TextUpdateGuard::IsActive());
  // Without this check, the comparison below would also hold if no notification had come at all.
  EXPECT_GT(changes, 0);
  EXPECT_EQ(guarded, changes);
  EXPECT_EQ(Text(input_.edit()), L"source text");
  EXPECT_EQ(Text(), L"Guten Tag");  // "Read phonetically" is off
  EXPECT_TRUE(back_.edit().IsEmpty());

  context_.readPhonetically = true;
  EXPECT_TRUE(windows::ShowResult(panes_, &record, false, context_));
  EXPECT_EQ(Text(), L"Guten Tag\r\rRomanization: gu-ten tahk");
  EXPECT_EQ(BoldOf(Text()), 0);
  EXPECT_EQ(Text(input_.edit()), L"source text");

  // An empty romanization adds neither label nor breaks, even with the setting on.
  record.data.clear();
  windows::ShowResult(panes_, &record, false, context_);
  EXPECT_EQ(Text(), L"Guten Tag");
}

TEST_F(MainPanesTest, AnErrorSpeaksTheInterfaceLanguageWithoutRomanization) {
  context_.readPhonetically = true;
  context_.interfaceLanguage = kHebrew;
  TranslationRecord failed = Failure(1, L"the service failed");
  EXPECT_TRUE(windows::ShowResult(panes_, &failed, false, context_));
  EXPECT_EQ(Text(), L"the service failed");
  // The record's target is German, but a failure is shown in the interface language.
  EXPECT_EQ(pane_.edit().GetLanguage(), kHebrew);
  EXPECT_EQ(pane_.RightToLeft(0, -1), 1);
  EXPECT_EQ(Text(input_.edit()), L"old input");
}

TEST_F(MainPanesTest, NoResultClearsEveryPaneAndGivesTheInputTheFocus) {
  ::SetForegroundWindow(pane_.window().hwnd());
  ::SetFocus(pane_.editWindow());
  // Service 0 means that no service produced the record, so it counts as no result in spite of its
  // text.
  TranslationRecord unassigned = Result(0, L"nothing");
  EXPECT_FALSE(windows::ShowResult(panes_, &unassigned, true, context_));
  EXPECT_TRUE(input_.edit().IsEmpty());
  EXPECT_TRUE(pane_.edit().IsEmpty());
  EXPECT_TRUE(back_.edit().IsEmpty());
  // The focus was put on the output pane at the start, so finding it here proves that the call
  // moved it.
  EXPECT_EQ(::GetFocus(), input_.editWindow());

  input_.edit().SetText(L"typed", kLanguageEnglish);
  EXPECT_FALSE(windows::ShowResult(panes_, nullptr, true, context_));
  EXPECT_TRUE(input_.edit().IsEmpty());
}

TEST_F(MainPanesTest, AHistoryEntryWithOneResultShowsItPlainAndOneWithSeveralWithHeaders) {
  HistoryEntry entry(L"Hello");
  // The trailing space tells the two forms apart: a lone result is shown untrimmed, while several
  // are trimmed under their headers.
  entry.results.push_back(Result(1, L"Hallo "));
  windows::ShowHistoryItem(panes_, entry, context_);
  EXPECT_EQ(Text(input_.edit()), L"Hello");
  EXPECT_EQ(input_.edit().GetLanguage(), kLanguageEnglish);
  EXPECT_EQ(Text(), L"Hallo ");
  EXPECT_EQ(pane_.edit().GetLanguage(), kGerman);
  EXPECT_TRUE(back_.edit().IsEmpty());

  entry.results.push_back(Result(2, L" \x05e9\x05dc\x05d5\x05dd", kLanguageEnglish, kHebrew));
  windows::ShowHistoryItem(panes_, entry, context_);
  EXPECT_EQ(Text(),
            L"[Alpha > English to German]\rHallo\r\r[Beta > English to Hebrew]\r"
            L"\x05e9\x05dc\x05d5\x05dd");
  EXPECT_EQ(BoldOf(L"[Alpha > English to German]"), 1);
  EXPECT_EQ(BoldOf(L"[Beta > English to Hebrew]"), 1);
  EXPECT_EQ(BoldOf(L"\rHallo\r\r"), 0);
  // Here the trimming works on copies, unlike AppendMultiServiceResult, which trims the record it
  // is given.
  EXPECT_EQ(entry.results[0].translation, L"Hallo ");  // the stored entry stays as it was

  // An entry without results still shows its source text and empties the output left by the
  // previous entry.
  HistoryEntry empty(L"nothing kept");
  windows::ShowHistoryItem(panes_, empty, context_);
  EXPECT_EQ(Text(input_.edit()), L"nothing kept");
  EXPECT_TRUE(pane_.edit().IsEmpty());
}

}  // namespace
