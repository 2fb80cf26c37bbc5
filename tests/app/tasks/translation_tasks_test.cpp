// The tasks that show translations: the shared translation step, the error
// texts and the order of the reports that the main window and the popup get.
#include "app/tasks/translation_tasks.h"

#include <gtest/gtest.h>

#include "app/capture/clipboard.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/tasks/task_fixture.h"

namespace {

using task_testing::Report;
using task_testing::RunTask;
using task_testing::TaskTest;
using namespace windows::tasks;

using States = std::vector<int32_t>;

TEST(ServiceErrorTextTest, CodesGiveTheirMessagesAndOthersTheUnknownOne) {
  // The last three rows are codes without a message of their own, among them 2 and 16, which lie
  // just outside the listed 3 to 15.
  const struct {
    int code;
    const wchar_t* text;
  } cases[] = {
      {3, L"Cannot establish Internet connection."},
      {4, L"Unable to establish Internet connection"},
      {5, L"No data returned (timeout while sending data)."},
      {6, L"No data returned."},
      {11, L"Script service error."},
      {12, L"Can't detect language. Please choose it manually."},
      {13, L"Service doesn't support source language."},
      {14, L"Service doesn't support destination language."},
      {15, L"Service initialization error."},
      {2, L"Unknown error."},
      {16, L"Unknown error."},
      {0, L"Unknown error."},
  };
  for (const auto& c : cases) EXPECT_EQ(GetServiceErrorText(c.code), c.text) << c.code;
}

TEST_F(TaskTest, TranslateRecordAnswersFalseOnlyWithoutTextOrTranslator) {
  TranslationRecord record;
  // The record has no text yet, and that alone is enough for a refusal.
  EXPECT_FALSE(TranslateRecord(record, 0));
  record.text = L"word";
  EXPECT_FALSE(TranslateRecord(record, 99));  // unknown
  EXPECT_FALSE(TranslateRecord(record, 14));  // a dictionary only
  // The refusals come before any network traffic: neither the empty text nor the two unusable
  // services caused a request.
  EXPECT_EQ(server_.RequestCount(), 0u);

  // Fills in the source and target that the service is asked for, here en and de, so it has to
  // come before the translation.
  SetRequestLanguages(record);
  ASSERT_TRUE(TranslateRecord(record, 0));
  // Service 0 names no particular service. The record comes back with the number of the one that
  // was used, here 1.
  EXPECT_EQ(record.serviceId, 1);
  EXPECT_EQ(record.translation, L"t1(en>de:word)");
  EXPECT_FALSE(record.IsError());
}

TEST_F(TaskTest, FailedServicesLeaveTheirErrorTextAsTheResult) {
  const struct {
    ServiceId service;
    const wchar_t* text;
  } cases[] = {
      {3, L"Script service error."},
      {4, L"No data returned (timeout while sending data)."},
  };
  for (const auto& c : cases) {
    TranslationRecord record;
    record.text = L"word";
    SetRequestLanguages(record);
    // The answer is true although the service fails: it says that a translation was attempted.
    // IsError tells whether it worked, and the message sits in the translation field, where a
    // caller would look for the result.
    ASSERT_TRUE(TranslateRecord(record, c.service));
    EXPECT_TRUE(record.IsError());
    EXPECT_EQ(record.serviceId, static_cast<int>(c.service));
    EXPECT_EQ(record.translation, c.text);
  }
}

TEST_F(TaskTest, TranslateRecordJoinsWrappedLinesWhenAsked) {
  GetOptions().remove_line_breaks = true;
  TranslationRecord record;
  record.text = L"one\r\ntwo";
  SetRequestLanguages(record);
  ASSERT_TRUE(TranslateRecord(record, 1));
  // The test service echoes the text it was sent, so the blank between the words shows that the
  // lines were joined before the request.
  EXPECT_EQ(record.translation, L"t1(en>de:one two)");
}

TEST_F(TaskTest, PopupWithTwoServicesGetsEachResultAfterOneRequest) {
  // The order of activation is the order of the results: service 2 reports before service 1,
  // whatever their numbers.
  Activate({2, 1}, kTranslationServices);
  ASSERT_TRUE(SetClipboardText(L"  hello "));
  RunTask(std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromClipboard, kPopupHotKey),
          record_);

  // States 0, 1 and 2 come once, then a 3 for each service, then the closing 4. With two services
  // the results are therefore reports 3 and 4.
  EXPECT_EQ(window_.States(), (States{0, 1, 2, 3, 3, 4}));
  for (UINT message : window_.Messages()) EXPECT_EQ(message, WM_TASK_POPUP_MULTI);
  ASSERT_EQ(window_.reports.size(), 6u);
  EXPECT_EQ(window_.reports[3].record.serviceId, 2);
  // Text from the clipboard is sent as it is, with its two leading blanks and its trailing one.
  EXPECT_EQ(window_.reports[3].record.translation, L"t2(en>de:  hello )");
  EXPECT_EQ(window_.reports[4].record.serviceId, 1);
  EXPECT_EQ(window_.reports[4].record.translation, L"t1(en>de:  hello )");
}

TEST_F(TaskTest, PopupWithOneServiceReadsTheSourceAloudAfterTheEnd) {
  static std::wstring spoken;
  static LanguageId spokenLanguage;
  spoken.clear();
  SetSpeakerForTesting([](const std::wstring& text, LanguageId language, ServiceId service) {
    spoken = text;
    spokenLanguage = language;
    return true;
  });
  record_.text = L"left by the last task";
  RunTask(std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromRecord,
                                                kPopupMouseSelection, 5, 6, true),
          record_);

  EXPECT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  for (UINT message : window_.Messages()) EXPECT_EQ(message, WM_TASK_POPUP_SINGLE);
  // What is read is the text the popup was asked about, in its source language 17, and not the
  // translation.
  EXPECT_EQ(spoken, L"left by the last task");
  EXPECT_EQ(spokenLanguage, 17);
}

TEST_F(TaskTest, PopupStopsAtTheFirstRefusalAndReportsNothingWithoutText) {
  Activate({1, 2}, kTranslationServices);
  // The window's answer steers the task: zero lets it go on, anything else ends it. Here only the
  // first result is refused.
  window_.answer = [](const Report& report) { return report.state == TASK_RESULT ? 1 : 0; };
  record_.text = L"text";
  RunTask(std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromRecord, kPopupHotKey),
          record_);
  // The states break off at 3, without the closing 4. Service 2 got no request, so each service is
  // asked only after the window has accepted the result before it.
  EXPECT_EQ(window_.States(), (States{0, 1, 2, 3}));
  EXPECT_EQ(RequestsTo("/2/translate"), 0u);

  window_.reports.clear();
  // With an empty record the task ends before state 0, so the window never hears of it.
  record_.text.clear();
  RunTask(std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromRecord, kPopupHotKey),
          record_);
  EXPECT_TRUE(window_.reports.empty());
}

TEST_F(TaskTest, PopupTakesTheTextUnderThePointerOnlyForHotKeys) {
  GetOptions().enable_gui_translation = true;
  // The capture fails on purpose, which leaves the text under the pointer as the only source.
  SetSelectionCaptureForTesting([](std::wstring& text, bool trim) { return false; });
  SetAccessibleTextSourceForTesting([](std::wstring& text) {
    text = L" OK button ";
    return true;
  });
  // The hot key falls back to that text. Its blanks are trimmed, so " OK button " is shown as "OK
  // button".
  RunTask(std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromSelection, kPopupHotKey),
          record_);
  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  EXPECT_EQ(window_.reports[3].record.text, L"OK button");

  window_.reports.clear();
  // The same failed capture after a mouse selection ends the task with no report, because the
  // fallback is not taken.
  RunTask(std::make_unique<TaskShowPopupWindow>(window_.hwnd(), kTextFromSelection,
                                                kPopupMouseSelection, 1, 2),
          record_);
  EXPECT_TRUE(window_.reports.empty());

  // Switched off, the text under the pointer is never read.
  GetOptions().enable_gui_translation = false;
  // Starts with old text to show that a refusal also empties the output.
  std::wstring text = L"stale";
  EXPECT_FALSE(GetAccessibleTextAtCursor(text));
  EXPECT_TRUE(text.empty());
}

TEST_F(TaskTest, MainWindowGetsEachResultWithItsBackTranslation) {
  GetOptions().back_translation = true;
  Activate({1, 2}, kTranslationServices);
  RunTask(std::make_unique<TaskShowMainWindow>(window_.hwnd(), kTextGiven, L" cat\r\n"), record_);

  // Each service sends two reports in state 3, its translation and then the way back. The two
  // pairs take places 3 to 6, between the three opening states and the closing one.
  EXPECT_EQ(window_.States(), (States{0, 1, 2, 3, 3, 3, 3, 4}));
  EXPECT_EQ(window_.Messages(),
            (std::vector<UINT>{WM_TASK_MAIN_MULTI, WM_TASK_MAIN_MULTI, WM_TASK_MAIN_MULTI,
                               WM_TASK_MAIN_MULTI, WM_TASK_BACK_MULTI, WM_TASK_MAIN_MULTI,
                               WM_TASK_BACK_MULTI, WM_TASK_MAIN_MULTI}));
  ASSERT_EQ(window_.reports.size(), 8u);
  // The blank and the line break around the given text are already gone by the third report,
  // before any service is asked.
  EXPECT_EQ(window_.reports[2].record.text, L"cat");
  // The back translation has a record of its own with the two sides exchanged: its text is the
  // translation "t2(en>de:cat)", and its languages run from 23 to 17. Report 6 is the one for
  // service 2.
  const TranslationRecord& back = window_.reports[6].record;
  EXPECT_EQ(back.serviceId, 2);
  EXPECT_EQ(back.text, L"t2(en>de:cat)");
  EXPECT_EQ(back.source, 23);
  EXPECT_EQ(back.target, 17);
  EXPECT_EQ(back.translation, L"t2(de>en:t2(en>de:cat))");
}

TEST_F(TaskTest, AnErrorResultIsNeverTranslatedBack) {
  GetOptions().back_translation = true;
  // Service 3 fails every translation.
  Activate({3, 2}, kTranslationServices);
  RunTask(std::make_unique<TaskShowMainWindow>(window_.hwnd(), kTextGiven, L"cat"), record_);
  // There are seven messages instead of eight: service 3 sends its error at place 3 and no way
  // back, while service 2 still sends both, at places 4 and 5.
  EXPECT_EQ(window_.Messages(),
            (std::vector<UINT>{WM_TASK_MAIN_MULTI, WM_TASK_MAIN_MULTI, WM_TASK_MAIN_MULTI,
                               WM_TASK_MAIN_MULTI, WM_TASK_MAIN_MULTI, WM_TASK_BACK_MULTI,
                               WM_TASK_MAIN_MULTI}));
  ASSERT_EQ(window_.reports.size(), 7u);
  EXPECT_TRUE(window_.reports[3].record.IsError());
  EXPECT_EQ(window_.reports[5].record.serviceId, 2);

  window_.reports.clear();
  Activate({3}, kTranslationServices);
  // The same rule holds for the other main window task, whose last argument asks for a back
  // translation. The failure of service 3 alone keeps it from being sent.
  RunTask(std::make_unique<TaskTranslateInMainWindow>(window_.hwnd(), L"bird", 17, 21, true, true),
          record_);
  for (UINT message : window_.Messages()) EXPECT_NE(message, WM_TASK_BACK_SINGLE);
}

TEST_F(TaskTest, MainWindowWithOneServiceAndAnEmptyRequest) {
  // The 46 replaces the source language, so the service is asked for ru>de. The target stays as it
  // was.
  RunTask(std::make_unique<TaskShowMainWindow>(window_.hwnd(), kTextGiven, L"dog", 46), record_);
  EXPECT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  for (UINT message : window_.Messages()) EXPECT_EQ(message, WM_TASK_MAIN_SINGLE);
  EXPECT_EQ(window_.reports[3].record.translation, L"t1(ru>de:dog)");

  // The window shows the empty request, and nothing is translated.
  window_.reports.clear();
  RunTask(std::make_unique<TaskShowMainWindow>(window_.hwnd(), kTextGiven, L"  "), record_);
  // Blanks alone are trimmed to nothing. The task goes as far as state 2 and stops there, without
  // a result or the closing 4.
  EXPECT_EQ(window_.States(), (States{0, 1, 2}));
}

TEST_F(TaskTest, TranslateInMainWindowSkipsTheWindowStatesWithOneService) {
  RunTask(
      std::make_unique<TaskTranslateInMainWindow>(window_.hwnd(), L" bird ", 17, 21, true, true),
      record_);
  // One service goes straight from 0 to the results: its translation, then the way back, then 4.
  // The given languages 17 and 21 make the request en>fr.
  EXPECT_EQ(window_.States(), (States{0, 3, 3, 4}));
  EXPECT_EQ(window_.Messages(),
            (std::vector<UINT>{WM_TASK_TRANSLATE_SINGLE, WM_TASK_TRANSLATE_SINGLE,
                               WM_TASK_BACK_SINGLE, WM_TASK_TRANSLATE_SINGLE}));
  EXPECT_EQ(window_.reports[1].record.translation, L"t1(en>fr:bird)");

  window_.reports.clear();
  Activate({2, 1}, kTranslationServices);
  // The cast holds because the only task run while this handler is set is of that type. The flag
  // is read during the report, while the task still exists.
  window_.onReport = [](const Report& report) {
    EXPECT_TRUE(static_cast<TaskTranslateInMainWindow*>(report.task)->flag());
  };
  RunTask(std::make_unique<TaskTranslateInMainWindow>(window_.hwnd(), L"bird", 17, 21, true, false),
          record_);
  // With two services state 2 is sent as well, though 1 is still left out. The last argument is
  // false this time, so each service sends one result and no way back.
  EXPECT_EQ(window_.States(), (States{0, 2, 3, 3, 4}));
  for (UINT message : window_.Messages()) EXPECT_EQ(message, WM_TASK_TRANSLATE_MULTI);
}

TEST_F(TaskTest, AutoBackTranslationTranslatesTheEditedTranslationBack) {
  // The record stands for a finished translation. The task takes the service and the languages
  // from it, but the text to translate comes from its own argument.
  record_.serviceId = 1;
  record_.text = L"house";
  record_.source = 17;
  record_.target = 23;
  record_.translation = L"Haus";
  RunTask(std::make_unique<TaskAutoBackTranslation>(window_.hwnd(), L" Hause\r\n"), record_);

  // This task sends a single message of its own and goes through no sequence of states.
  ASSERT_EQ(window_.reports.size(), 1u);
  EXPECT_EQ(window_.reports[0].message, WM_AUTO_BACK_TRANSLATION);
  ASSERT_TRUE(window_.reports[0].hasRecord);
  const TranslationRecord& back = window_.reports[0].record;
  // The trimmed edit "Hause" was sent, not the "Haus" that the record still held, and the
  // languages are exchanged.
  EXPECT_EQ(back.text, L"Hause");
  EXPECT_EQ(back.source, 23);
  EXPECT_EQ(back.target, 17);
  EXPECT_EQ(back.translation, L"t1(de>en:Hause)");
}

TEST_F(TaskTest, ATargetThatIsGoneGetsNothing) {
  // The handle is copied first, since the task must be given the value of a window that no longer
  // exists.
  HWND gone = window_.hwnd();
  window_.Destroy();
  record_.text = L"text";
  RunTask(std::make_unique<TaskShowPopupWindow>(gone, kTextFromRecord, kPopupHotKey), record_);
  // A destroyed window cannot record reports, so the missing request is the evidence that the task
  // gave up before translating.
  EXPECT_EQ(RequestsTo("/1/translate"), 0u);
}

}  // namespace
