// One misspelt word that the spell-check service found, and the list of them
// that a check fills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace common {

struct SpellError {
  // UTF-16 indexes into the checked text; -1 when unset.
  int32_t start = -1;
  int32_t end = -1;
  bool hasSuggestions = false;
  std::vector<std::wstring> suggestions;
};

// The list owns its elements; ClearSpellErrors destroys them.
using SpellErrorList = std::vector<SpellError*>;

void ClearSpellErrors(SpellErrorList& errors);
// The first error whose range, both ends included, holds either position;
// null when none does.
SpellError* FindSpellErrorAt(const SpellErrorList& errors, int32_t first, int32_t second);

// Turns the service's reply into errors appended to the list. The text is the
// one that was checked: a finding that does not lie inside it is dropped.
void ParseSpellReply(const std::wstring& reply, size_t textLength, SpellErrorList& errors);

}  // namespace common
