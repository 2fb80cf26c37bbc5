// Completions of a typed text from the online search-completion service.
#pragma once

#include <string>

#include "services/providers/suggestions_provider.h"

// Appends the service's completions of the text; true when the list is not
// empty afterwards.
bool FetchWebSuggestions(const std::wstring& text, controls::SuggestionList& out);

// The path and query asked for the text (the text's UTF-8 percent-encoded);
// false when the text cannot be converted.
bool BuildSuggestPath(const std::wstring& text, std::wstring& path);

// The completions in a reply, appended in order.
void ParseSuggestReply(const std::wstring& reply, controls::SuggestionList& out);

namespace common {

class GoogleSuggest : public controls::ISuggestionsProvider {
 public:
  bool GetSuggestions(const std::wstring& text, int context,
                      controls::SuggestionList& out) override;
};

}  // namespace common
