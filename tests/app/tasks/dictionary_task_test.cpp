// The dictionary look-up: detection of the source language, online
// dictionaries (with the translating retry of one of them) and offline
// dictionaries with their near-miss search.
#include "app/tasks/dictionary_task.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/tasks/task_fixture.h"

namespace {

using task_testing::Report;
using task_testing::RunTask;
using task_testing::TaskTest;
using namespace windows::tasks;

using States = std::vector<int32_t>;

bool Contains(const std::wstring& text, const std::wstring& part) {
  return text.find(part) != std::wstring::npos;
}

TEST_F(TaskTest, DictionaryDetectsTheSourceAndTakesTheDictionaryLanguage) {
  // CODES in the fixture's common script maps "de" to 23, the source that the third report must
  // show.
  detected_ = "de";
  window_.onReport = [](const Report& report) {
    // The field has to be read inside the callback: RunTask destroys the task before it returns,
    // so the task pointer kept in each stored report must not be followed afterwards.
    EXPECT_TRUE(static_cast<TaskDictionary*>(report.task)->addToHistory());
  };
  // No languages are passed, so the source comes from detection. The expected target 17 matches
  // language_dictionary from SetUp and not language_to, which is 23.
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"  Hund \n"),
          record_);

  EXPECT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  for (const Report& report : window_.reports) EXPECT_EQ(report.message, WM_TASK_DICTIONARY);
  // The begin and show reports carry the record too, with the text as taken.
  ASSERT_TRUE(window_.reports[0].hasRecord);
  ASSERT_TRUE(window_.reports[1].hasRecord);
  EXPECT_EQ(window_.reports[1].record.text, L"Hund");
  EXPECT_EQ(window_.reports[2].record.source, 23);
  EXPECT_EQ(window_.reports[2].record.target, 17);
  EXPECT_EQ(window_.reports[3].record.serviceId, 1);
  EXPECT_EQ(window_.reports[3].record.translation, L"d1(Hund)");

  // A detection that fails settles on English rather than looking up from
  // no language at all.
  detected_ = "xx";
  // "xx" is not in CODES, so the script's detection returns 0. The old reports are cleared because
  // the indices below count from the start of a run.
  window_.reports.clear();
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"Katze"), record_);
  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  EXPECT_EQ(window_.reports[2].record.source, 17);
  EXPECT_FALSE(window_.reports[3].record.IsError());
}

TEST_F(TaskTest, DictionaryEndsAfterShowingWithoutTextAndCutsLongTexts) {
  // Trimming leaves nothing of this text, so the run stops after state 1: no languages are settled
  // and no look-up follows.
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L" \t "), record_);
  EXPECT_EQ(window_.States(), (States{0, 1}));

  window_.reports.clear();
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, false,
                                           std::wstring(1500, L'a'), 17, 23),
          record_);
  ASSERT_GE(window_.reports.size(), 2u);
  // The 1500 characters must stay above kMaxTextLength, or this check no longer tests the cutting.
  EXPECT_EQ(window_.reports[1].record.text.size(), TaskDictionary::kMaxTextLength);
}

TEST_F(TaskTest, TranslatingDictionaryLooksUpTheTranslationWhenTheTextFails) {
  // Replaces service 1 as the only active dictionary; service 1 stays active for translation,
  // which the retry needs.
  Activate({14}, kDictionaryServices);
  // One map serves both routes. /14/dict has no "14:Haus" and answers 404, /1/translate turns
  // "Haus" into "house", and the second request to /14/dict finds "14:house". The hit is therefore
  // a look-up of an English word, which is why the source becomes 17.
  known_["1:Haus"] = "house";
  known_["14:house"] = "a building";
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"Haus", 23, 17),
          record_);

  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  const TranslationRecord& result = window_.reports[3].record;
  EXPECT_EQ(result.serviceId, 14);
  EXPECT_EQ(result.text, L"house");
  EXPECT_EQ(result.source, 17);
  EXPECT_EQ(result.translation, L"a building");
  EXPECT_FALSE(result.IsError());
}

TEST_F(TaskTest, DictionaryThatFindsNothingOnlineStaysSilent) {
  // Service 14 comes first and answers 404 for "zzz"; service 1 then answers "d1(zzz)". Only one
  // state 3 is expected, so the miss of 14 must not produce a report of its own.
  Activate({14, 1}, kDictionaryServices);
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"zzz", 17, 17),
          record_);
  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  EXPECT_EQ(window_.reports[3].record.serviceId, 1);
  // Same languages: no translation is tried.
  EXPECT_EQ(RequestsTo("/1/translate"), 0u);
}

TEST_F(TaskTest, OfflineDictionaryFallsBackToShorterBeginnings) {
  const ServiceId id =
      AddOfflineDictionary({"walk", "walkabout", "walker", "walkie-talkie", "walkway", "wall"});
  Activate({id}, kDictionaryServices);
  // Set explicitly because this option decides whether shorter beginnings are tried at all.
  GetOptions().dictionary_exact_search = false;
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"walking", 17, 23),
          record_);

  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  const std::wstring& html = window_.reports[3].record.translation;
  EXPECT_EQ(window_.reports[3].record.serviceId, static_cast<int>(id));
  // "walki" finds only a headword that is too long; "walk" finds the rest,
  // of which the first three in key order are kept.
  EXPECT_TRUE(Contains(html, L"about walkabout"));
  EXPECT_TRUE(Contains(html, L"about walker"));
  // A check for "about walk" would prove nothing about the headword "walk", since "about
  // walkabout" contains the same characters.
  EXPECT_FALSE(Contains(html, L"about walkway"));
  EXPECT_FALSE(Contains(html, L"about walkie-talkie"));
  EXPECT_FALSE(Contains(html, L"about wall"));

  // In exact mode the near misses are not looked for.
  GetOptions().dictionary_exact_search = true;
  window_.reports.clear();
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"walking", 17, 23),
          record_);
  // State 3 is missing: a word without an entry yields no result report, and the run goes straight
  // to its end.
  EXPECT_EQ(window_.States(), (States{0, 1, 2, 4}));
}

TEST_F(TaskTest, OfflineDictionaryExactHitAndOneThatCannotBeOpened) {
  const ServiceId id = AddOfflineDictionary({"apple", "apricot"});
  Activate({id}, kDictionaryServices);
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"apricot", 17, 23),
          record_);
  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  EXPECT_TRUE(Contains(window_.reports[3].record.translation, L"about apricot"));
  EXPECT_FALSE(Contains(window_.reports[3].record.translation, L"about apple"));

  // The name must match the file that AddOfflineDictionary writes. The dictionary stays registered
  // and active, so the next run still tries to open it.
  ASSERT_TRUE(::DeleteFileW(folder_.Child(L"Words.xdxf").c_str()));
  window_.reports.clear();
  RunTask(std::make_unique<TaskDictionary>(window_.hwnd(), kTextGiven, true, L"apricot", 17, 23),
          record_);
  // Unlike a word that is not found, a dictionary that cannot be opened does send state 3, with
  // the error as its translation.
  ASSERT_EQ(window_.States(), (States{0, 1, 2, 3, 4}));
  EXPECT_TRUE(window_.reports[3].record.IsError());
  EXPECT_EQ(window_.reports[3].record.translation, L"Unknown error.");
}

}  // namespace
