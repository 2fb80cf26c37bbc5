/*
 * Builds, searches and frees the list of misspelt words. ParseSpellReply reads a JSON array and
 * skips each finding that lacks a field, has no suggested words or falls outside the text, while
 * the others are still taken. The list holds raw pointers, so it has to be emptied through
 * ClearSpellErrors.
 */
#include "services/providers/spell_error.h"

#include <memory>

#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"

namespace common {

void ClearSpellErrors(SpellErrorList& errors) {
  for (SpellError* error : errors) delete error;
  errors.clear();
}

SpellError* FindSpellErrorAt(const SpellErrorList& errors, int32_t first, int32_t second) {
  for (SpellError* error : errors) {
    auto holds = [error](int32_t position) {
      // The end counts too, so with a range of 3 to 7 a caret at 7, just behind the word, still
      // finds it.
      return position >= error->start && position <= error->end;
    };
    if (holds(first) || holds(second)) return error;
  }
  return nullptr;
}

void ParseSpellReply(const std::wstring& reply, size_t textLength, SpellErrorList& errors) {
  std::unique_ptr<json::Value> root = json::Parse(reply);
  const json::Array* findings = nullptr;
  if (!root || !root->GetArray(&findings)) return;
  for (const auto& element : findings->elements()) {
    const json::Object* finding = nullptr;
    if (!element->GetObject(&finding)) continue;
    int32_t pos = 0, len = 0;
    json::Array* words = nullptr;
    if (!finding->GetInt(L"pos", &pos) || !finding->GetInt(L"len", &len) ||
        !finding->GetArray(L"s", &words) || words->Count() == 0)
      continue;
    // The range marks text in the edit box, so a reply may not point outside
    // what was sent.
    if (pos < 0 || len < 0 || static_cast<uint64_t>(pos) + static_cast<uint64_t>(len) > textLength)
      continue;
    auto error = std::make_unique<SpellError>();
    error->start = pos;
    // The end lies one past the word: pos 4 and len 3 give 4 to 7, which a text of 7 characters
    // just allows.
    error->end = pos + len;
    for (const auto& word : words->elements()) {
      std::wstring text;
      if (word->GetString(&text)) error->suggestions.push_back(std::move(text));
    }
    error->hasSuggestions = !error->suggestions.empty();
    // From here the list owns the error; until then the unique_ptr would free it.
    errors.push_back(error.release());
  }
}

}  // namespace common
