// What the dictionary window's search box proposes while the user types: the
// words looked up before, then headwords of the offline dictionaries, then
// the web's completions. The proposals are gathered on the suggestion list's
// fetch thread from a copy taken on the UI thread when the request starts,
// so the look-up history and the service lists, which the UI thread keeps
// changing, are never read from two threads.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "services/providers/suggestions_provider.h"

class DictionaryHistory;

namespace windows {

// One offline dictionary as the fetch thread opens it.
struct OfflineDictionarySource {
  std::wstring path;
  std::wstring indexPath;
};

// What one request reads, copied on the UI thread.
struct DictionarySuggestionsSnapshot {
  // The look-up history, oldest first.
  std::vector<std::wstring> history;
  // List the whole history once, without filtering.
  bool showAll = false;
  // The active, enabled offline dictionaries, in the user's order.
  std::vector<OfflineDictionarySource> offline;
  // An active, enabled dictionary service is a script service.
  bool webCompletions = false;
};

class DictionarySuggestionsProvider : public controls::ISuggestionsProvider {
 public:
  static constexpr size_t kMaxSuggestions = 10;
  static constexpr size_t kOfflineMatches = 20;

  // Appends at most max headwords that begin with the text.
  using PrefixSearch = bool (*)(const OfflineDictionarySource& dictionary, const std::wstring& text,
                                size_t max, std::vector<std::wstring>& words);
  using WebCompletions = bool (*)(const std::wstring& text, controls::SuggestionList& out);

  explicit DictionarySuggestionsProvider(const DictionaryHistory& history);

  // The next request lists the whole history; UI thread.
  void SetShowAll() { showAll_ = true; }
  bool showAll() const { return showAll_; }

  // UI thread: takes the copy the fetch reads and clears the show-all flag.
  void BeginRequest(const std::wstring& text, int context) override;
  // Fetch thread: reads only the copy.
  bool GetSuggestions(const std::wstring& text, int context,
                      controls::SuggestionList& out) override;

  // The proposals of a copy; what GetSuggestions runs.
  bool Collect(const DictionarySuggestionsSnapshot& snapshot, const std::wstring& text,
               controls::SuggestionList& out) const;
  // The copy of the history, the flag and the current service lists.
  DictionarySuggestionsSnapshot TakeSnapshot() const;

  void SetSearchesForTesting(PrefixSearch prefix, WebCompletions web) {
    prefixSearch_ = prefix;
    webCompletions_ = web;
  }

 private:
  const DictionaryHistory& history_;
  bool showAll_ = false;
  DictionarySuggestionsSnapshot snapshot_;
  HICON historyIcon_ = nullptr;
  HICON dictionaryIcon_ = nullptr;
  PrefixSearch prefixSearch_;
  WebCompletions webCompletions_;
};

// The headwords of an offline dictionary that begin with the text.
bool SearchOfflineDictionaryPrefix(const OfflineDictionarySource& dictionary,
                                   const std::wstring& text, size_t max,
                                   std::vector<std::wstring>& words);

}  // namespace windows
