// What the suggestion list of a text box asks for the completions of the
// text typed so far. Providers run on the list's fetch thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace controls {

struct Suggestion {
  std::wstring text;
  // Not owned; null for the online completions.
  HICON icon = nullptr;
};

using SuggestionList = std::vector<Suggestion>;

class ISuggestionsProvider {
 public:
  virtual ~ISuggestionsProvider() = default;
  // Appends to the list; true when it is not empty afterwards. The context is
  // the list control's own number, passed through.
  virtual bool GetSuggestions(const std::wstring& text, int context, SuggestionList& out) = 0;
  // On the UI thread, just before the fetch thread calls GetSuggestions for
  // the text: where a source copies what the UI thread may change meanwhile.
  virtual void BeginRequest(const std::wstring& text, int context) {}
};

}  // namespace controls
