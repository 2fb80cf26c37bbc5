/*
 * Gathers proposals in two stages: BeginRequest fills snapshot_ with what the fetch needs, then
 * GetSuggestions hands that copy to Collect. Collect goes through history, dictionaries and web in
 * turn and stops at the cap, so a full list spares the later searches. A later source does not
 * repeat a word already listed. Without a BeginRequest first, GetSuggestions would work on an
 * earlier or empty snapshot.
 */
#include "app/windows/dictionary/dictionary_suggestions.h"

#include <algorithm>

#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/text/string_util.h"
#include "resources/resource.h"
#include "services/dictionary/xdxf_dictionary.h"
#include "services/history/dictionary_history.h"
#include "services/providers/google_suggest.h"
#include "services/script/services_factory.h"

namespace windows {
namespace {

constexpr int kIconSize = 16;

bool IsListed(const controls::SuggestionList& list, const std::wstring& text) {
  return std::any_of(list.begin(), list.end(),
                     [&](const controls::Suggestion& item) { return item.text == text; });
}

}  // namespace

// The dictionary object lives for one call. When opening or the look-up fails, words is left
// untouched.
bool SearchOfflineDictionaryPrefix(const OfflineDictionarySource& source, const std::wstring& text,
                                   size_t max, std::vector<std::wstring>& words) {
  dictionary::XdxfDictionary dictionary;
  if (!dictionary.Open(source.path, source.indexPath)) return false;
  dictionary::DictionaryResults results;
  if (!dictionary.Lookup(text, max, false, results)) return false;
  for (const auto& result : results) words.push_back(result.headword);
  return true;
}

DictionarySuggestionsProvider::DictionarySuggestionsProvider(const DictionaryHistory& history)
    : history_(history),
      historyIcon_(LoadIconById(IDI_DICTIONARY_HISTORY, kIconSize)),
      dictionaryIcon_(LoadIconById(IDI_DICTIONARY_LOOKUP, kIconSize)),
      prefixSearch_(&SearchOfflineDictionaryPrefix),
      webCompletions_(&FetchWebSuggestions) {}

DictionarySuggestionsSnapshot DictionarySuggestionsProvider::TakeSnapshot() const {
  DictionarySuggestionsSnapshot snapshot;
  snapshot.history = history_.entries();
  snapshot.showAll = showAll_;
  // The service lists can stay empty here, because Collect returns after the history in this mode.
  if (snapshot.showAll) return snapshot;

  const ServicesFactory& services = GetServicesFactory();
  const Options& options = GetOptions();
  ServiceIdList active;
  services.GetActiveServices(active, kDictionaryServices);
  for (ServiceId id : active) {
    const ServiceInfo* service = services.FindService(id);
    if (!service || options.IsServiceDisabled(id, kDictionaryServices)) continue;
    if (service->GetKind() == ServiceInfo::kOfflineDictionary) {
      OfflineDictionarySource source;
      source.path = service->GetSource();
      if (DictionaryIndexPath(id, kDictionaryIndexFile, source.indexPath))
        snapshot.offline.push_back(std::move(source));
    } else {
      // One flag serves however many script services are active, so the web is asked once per
      // request.
      snapshot.webCompletions = true;
    }
  }
  return snapshot;
}

void DictionarySuggestionsProvider::BeginRequest(const std::wstring& text, int context) {
  snapshot_ = TakeSnapshot();
  // The whole history is listed once; the next request filters again.
  showAll_ = false;
}

bool DictionarySuggestionsProvider::GetSuggestions(const std::wstring& text, int context,
                                                   controls::SuggestionList& out) {
  return Collect(snapshot_, text, out);
}

bool DictionarySuggestionsProvider::Collect(const DictionarySuggestionsSnapshot& snapshot,
                                            const std::wstring& text,
                                            controls::SuggestionList& out) const {
  // The cap counts from here, so entries already in out do not use it up: with 3 present, full
  // turns true at 13.
  const size_t start = out.size();
  auto full = [&] { return out.size() - start >= kMaxSuggestions; };
  // The whole history when asked for it, else at most the cap of matches.
  for (auto entry = snapshot.history.rbegin();
       entry != snapshot.history.rend() && (snapshot.showAll || !full()); ++entry) {
    // The list is walked from its end, so the newest words come first. Case and accents are
    // ignored.
    if (snapshot.showAll || StartsWithText(*entry, text, NORM_IGNORECASE | NORM_IGNORENONSPACE))
      out.push_back(controls::Suggestion{*entry, historyIcon_});
  }
  if (snapshot.showAll) return out.size() > start;

  for (const OfflineDictionarySource& dictionary : snapshot.offline) {
    if (full()) break;
    std::vector<std::wstring> words;
    // Up to 20 words are requested for at most 10 places, which leaves spares for those already
    // listed. A dictionary that fails is passed over and the next one is tried.
    if (!prefixSearch_ || !prefixSearch_(dictionary, text, kOfflineMatches, words)) continue;
    for (const std::wstring& word : words) {
      if (full()) break;
      if (!IsListed(out, word)) out.push_back(controls::Suggestion{word, dictionaryIcon_});
    }
  }
  if (snapshot.webCompletions && !full() && webCompletions_) {
    controls::SuggestionList web;
    webCompletions_(text, web);
    for (controls::Suggestion& item : web) {
      if (full()) break;
      if (!IsListed(out, item.text)) out.push_back(std::move(item));
    }
  }
  // True only when this call added something, whatever out held before.
  return out.size() > start;
}

}  // namespace windows
