// The search box's proposals: the look-up history first, then offline
// headwords, then web completions, at most ten, from a copy taken when the
// request starts.
#include "app/windows/dictionary/dictionary_suggestions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "services/history/dictionary_history.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/popup_test_services.h"
#include "tests/support/test_paths.h"

namespace {

using controls::Suggestion;
using controls::SuggestionList;
using windows::DictionarySuggestionsProvider;
using windows::DictionarySuggestionsSnapshot;
using windows::OfflineDictionarySource;

// Headwords by dictionary path; the search hands out all of them.
std::map<std::wstring, std::vector<std::wstring>> offlineWords;
// The limit passed to each offline search. One entry per call, so the size also tells how many
// dictionaries were asked.
std::vector<size_t> offlineMaxima;
std::vector<std::wstring> webWords;
int webRequests = 0;

// Records max but does not keep to it, and ignores the text, so the limit and the removal of
// repeats have to come from the provider. A path without words adds an empty entry to the map and
// answers false.
bool FakePrefix(const OfflineDictionarySource& dictionary, const std::wstring& text, size_t max,
                std::vector<std::wstring>& words) {
  offlineMaxima.push_back(max);
  const auto& found = offlineWords[dictionary.path];
  words.insert(words.end(), found.begin(), found.end());
  return !found.empty();
}

// Counts the call even when there are no words to give, so a test can tell "not asked" from "asked
// in vain".
bool FakeWeb(const std::wstring& text, SuggestionList& out) {
  ++webRequests;
  for (const std::wstring& word : webWords) out.push_back(Suggestion{word, nullptr});
  return !webWords.empty();
}

std::vector<std::wstring> Texts(const SuggestionList& list) {
  std::vector<std::wstring> texts;
  for (const Suggestion& item : list) texts.push_back(item.text);
  return texts;
}

class DictionarySuggestionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    offlineWords.clear();
    offlineMaxima.clear();
    webWords.clear();
    webRequests = 0;
    // The fakes are plain functions that answer from the globals above, so these are emptied
    // first, or one test's words would show up in the next.
    provider_.SetSearchesForTesting(&FakePrefix, &FakeWeb);
  }
  void AddHistory(std::initializer_list<const wchar_t*> words) {
    for (const wchar_t* word : words) history_.Add(word);
  }
  // One whole request. BeginRequest has to come first: it takes the copy that GetSuggestions
  // reads, and without it the answer would not see words added since.
  SuggestionList Ask(const std::wstring& text) {
    SuggestionList list;
    provider_.BeginRequest(text, 0);
    provider_.GetSuggestions(text, 0, list);
    return list;
  }

  DictionaryHistory history_;
  // Declared after history_, because members are built in this order and the provider is
  // constructed with it.
  DictionarySuggestionsProvider provider_{history_};
};

TEST_F(DictionarySuggestionsTest, HistoryMatchesIgnoreCaseAndAccentsNewestFirst) {
  // Of the six, "tea" does not match, "ca" is shorter than the text, and "scafe" holds it but not
  // at its start. Three are left, in reverse order of adding.
  AddHistory({L"caf\u00e9", L"Cafeteria", L"tea", L"ca", L"CAF\u00c9 AU LAIT", L"scafe"});
  const SuggestionList list = Ask(L"cafe");
  EXPECT_EQ(Texts(list),
            (std::vector<std::wstring>{L"CAF\u00c9 AU LAIT", L"Cafeteria", L"caf\u00e9"}));
  // Every one of them carries the history's icon.
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list[0].icon, nullptr);
  for (const Suggestion& item : list) EXPECT_EQ(item.icon, list[0].icon);
}

TEST_F(DictionarySuggestionsTest, ShowAllListsTheWholeHistoryOnceThenFiltersAgain) {
  for (int i = 0; i < 15; ++i) history_.Add(L"word" + std::to_wstring(i));
  history_.Add(L"other");

  // Must be set before the request. The text then filters nothing and the limit of ten does not
  // apply: 15 + 1 = 16 entries. The request uses the flag up, so the next one filters again.
  provider_.SetShowAll();
  const SuggestionList all = Ask(L"zzz");
  ASSERT_EQ(all.size(), 16u);
  EXPECT_EQ(all.front().text, L"other");
  EXPECT_EQ(all.back().text, L"word0");
  EXPECT_FALSE(provider_.showAll());
  EXPECT_EQ(webRequests, 0);

  const SuggestionList filtered = Ask(L"word1");
  EXPECT_EQ(Texts(filtered), (std::vector<std::wstring>{L"word14", L"word13", L"word12", L"word11",
                                                        L"word10", L"word1"}));
}

TEST_F(DictionarySuggestionsTest, OfflineAndWebWordsFillUpToTenWithoutRepeats) {
  DictionarySuggestionsSnapshot snapshot;
  // The oldest word stands first, so the proposals run backwards: bark, barn, bar.
  snapshot.history = {L"bar", L"barn", L"bark"};
  snapshot.offline = {OfflineDictionarySource{L"one.xdxf", L""},
                      OfflineDictionarySource{L"two.xdxf", L""}};
  snapshot.webCompletions = true;
  offlineWords[L"one.xdxf"] = {L"barn", L"baron", L"barrel"};
  offlineWords[L"two.xdxf"] = {L"baron", L"barge"};
  webWords = {L"bar", L"barbecue", L"barber"};

  SuggestionList list;
  ASSERT_TRUE(provider_.Collect(snapshot, L"bar", list));
  // Places 0 to 2 are history, 3 to 5 offline, 6 and 7 web. The second "barn", the second "baron"
  // and the web's "bar" are dropped, which leaves 3 + 3 + 2 = 8.
  EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"bark", L"barn", L"bar", L"baron", L"barrel",
                                                    L"barge", L"barbecue", L"barber"}));
  // Each dictionary is asked for more words than the list can take, so dropped repeats need not
  // leave it short.
  EXPECT_EQ(offlineMaxima, (std::vector<size_t>{20, 20}));
  // Offline words carry the dictionary icon, web words none.
  EXPECT_NE(list[3].icon, nullptr);
  EXPECT_NE(list[3].icon, list[0].icon);
  EXPECT_EQ(list[6].icon, nullptr);

  // Ten in all: a full list asks neither the next dictionary nor the web.
  offlineWords[L"one.xdxf"].clear();
  for (int i = 0; i < 12; ++i) offlineWords[L"one.xdxf"].push_back(L"bar" + std::to_wstring(i));
  webRequests = 0;
  offlineMaxima.clear();
  list.clear();
  ASSERT_TRUE(provider_.Collect(snapshot, L"bar", list));
  // Three history words and twelve offline ones would make 15. The list is full within the first
  // dictionary.
  EXPECT_EQ(list.size(), DictionarySuggestionsProvider::kMaxSuggestions);
  EXPECT_EQ(offlineMaxima.size(), 1u);
  EXPECT_EQ(webRequests, 0);

  // Without a script service among the dictionaries the web is not asked.
  snapshot.webCompletions = false;
  snapshot.offline.clear();
  list.clear();
  provider_.Collect(snapshot, L"bar", list);
  EXPECT_EQ(webRequests, 0);
  // What remains is the history alone.
  EXPECT_EQ(list.size(), 3u);
}

// A script service and an offline dictionary in the registry; the copy
// holds the enabled, active ones in order, and the real dictionary answers.
class DictionarySuggestionsSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetOptions().SetDefaults();
    SetDataDirForTesting(data_.path());
  }
  // Services, data folder and options are shared by the whole process, so each is put back for the
  // tests that follow.
  void TearDown() override {
    app_windows_tests::UnregisterTestServices();
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
  }
  testing_support::TempFolder data_;
  testing_support::TempFolder files_;
};

TEST_F(DictionarySuggestionsSourcesTest,
       TheCopyHoldsActiveEnabledDictionariesAndTheRealOneAnswers) {
  const std::wstring path = files_.Child(L"words.xdxf");
  // The literal is split after \x9f because a hex escape takes in all hex digits that follow, and
  // the "e" of the word would become part of it.
  ASSERT_TRUE(testing_support::WriteFileBytes(
      path,
      "<xdxf lang_from=\"DEU\" lang_to=\"ENG\">\n<full_name>Words</full_name>\n"
      "<ar><k>Strand</k>\nbeach</ar>\n<ar><k>Stra\xc3\x9f"
      "e</k>\nstreet</ar>\n"
      "<ar><k>Strom</k>\nstream</ar>\n<ar><k>Haus</k>\nhouse</ar>\n</xdxf>\n"));
  ServicesFactory& factory = GetServicesFactory();
  const ServiceInfo* offline = factory.RegisterOfflineDictionary(path);
  ASSERT_NE(offline, nullptr);
  ASSERT_TRUE(app_windows_tests::RegisterTestService(40, L"Online", kCapabilityDictionary));
  ASSERT_TRUE(app_windows_tests::RegisterTestService(41, L"Off", kCapabilityDictionary));
  // Service 40 is registered but not active, and 41 is active but disabled on the next line, so
  // each of them fails one of the two conditions for the copy.
  ASSERT_EQ(factory.SetActiveServices({offline->GetId(), 41}, kDictionaryServices), 2u);
  GetOptions().disabled_dictionaries = {41};

  DictionaryHistory history;
  history.Add(L"strudel");
  DictionarySuggestionsProvider provider(history);
  DictionarySuggestionsSnapshot snapshot = provider.TakeSnapshot();
  EXPECT_EQ(snapshot.history, std::vector<std::wstring>{L"strudel"});
  ASSERT_EQ(snapshot.offline.size(), 1u);
  EXPECT_EQ(snapshot.offline[0].path, path);
  // The only script service is disabled.
  EXPECT_FALSE(snapshot.webCompletions);

  SuggestionList list;
  provider.BeginRequest(L"str", 0);
  ASSERT_TRUE(provider.GetSuggestions(L"str", 0, list));
  std::vector<std::wstring> texts = Texts(list);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0], L"strudel");
  // Only the history word's first place is checked; the headwords may come in any order. Sorted by
  // code unit, "strand" precedes "straße" because n is below ß.
  std::sort(texts.begin() + 1, texts.end());
  // Headwords come as the index keeps them, lower-cased.
  EXPECT_EQ(texts[1], L"strand");
  EXPECT_EQ(texts[2], L"stra\u00dfe");
  EXPECT_EQ(texts[3], L"strom");

  // Service 41 stayed active all along, so enabling it is enough to bring the web completions in.
  GetOptions().disabled_dictionaries.clear();
  EXPECT_TRUE(provider.TakeSnapshot().webCompletions);
}

// A look-up changes the history on the UI thread after the request began;
// the fetch thread reads only what the request copied.
DWORD WINAPI FetchOnce(void* parameter) {
  auto* args = static_cast<std::pair<DictionarySuggestionsProvider*, SuggestionList*>*>(parameter);
  args->first->GetSuggestions(L"ca", 0, *args->second);
  return 0;
}

TEST_F(DictionarySuggestionsTest, AFetchReadsTheCopyWhileALookUpChangesTheHistory) {
  AddHistory({L"cat", L"car"});
  // Taken before the thread starts and before the history changes, so the answer is already
  // settled here.
  provider_.BeginRequest(L"ca", 0);
  SuggestionList list;
  // Both pointers lead to objects of this test that the thread uses, so the list may be read only
  // after the wait below.
  std::pair<DictionarySuggestionsProvider*, SuggestionList*> args{&provider_, &list};
  HANDLE thread = ::CreateThread(nullptr, 0, &FetchOnce, &args, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  for (int i = 0; i < 200; ++i) history_.Add(L"cab" + std::to_wstring(i));
  history_.Clear();
  ASSERT_EQ(::WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
  ::CloseHandle(thread);
  // The added "cab" words match "ca" as well, so a fetch from the live history could show them, or
  // nothing at all after Clear.
  EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"car", L"cat"}));
  // The next request copies the history as it is now.
  EXPECT_TRUE(Ask(L"ca").empty());
}

}  // namespace
