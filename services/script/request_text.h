// Text rules applied around a request: short one-line texts and their
// results, and joining the lines of a wrapped text before it is sent.
#pragma once

#include <string>

class TranslationRecord;

// At most 64 characters and no CR LF pair.
bool IsShortSingleLine(const std::wstring& text);
// For a short one-line source, keeps only the first part of a result made of
// parts separated by an empty line; true when the translation was cut.
// With keepSpace a trailing space of the source is carried over.
bool TrimResultForShortText(std::wstring& translation, const std::wstring& source, bool keepSpace);
// Joins lines wrapped inside a sentence with one space; breaks after the end
// of a sentence and at either end of the text stay.
void RemoveLineBreaks(TranslationRecord& record);
