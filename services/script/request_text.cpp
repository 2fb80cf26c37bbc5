/*
 * Adjusts texts around a translation: one part shortens results for brief sources, the other joins
 * lines that were broken in mid-sentence. Both work in place on the caller's text.
 */
#include "services/script/request_text.h"

#include "services/script/translation_record.h"

namespace {

constexpr size_t kShortTextLength = 64;

bool EndsWithSpace(const std::wstring& text) { return !text.empty() && text.back() == L' '; }

bool KeepsBreakAfter(wchar_t c) {
  switch (c) {
    case L'.':
    case L':':
    case L';':
    case L'?':
    case L'!':
    case L'\r':
    case L'\n':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsShortSingleLine(const std::wstring& text) {
  // Only the pair of carriage return and line feed counts as a break; a lone line feed still
  // passes.
  return text.size() <= kShortTextLength && text.find(L"\r\n") == std::wstring::npos;
}

// For a short source, "house\r\n\r\nbuilding" is cut to "house". The return value reports the cut
// alone, not an added space.
bool TrimResultForShortText(std::wstring& translation, const std::wstring& source, bool keepSpace) {
  if (!IsShortSingleLine(source)) return false;
  bool cut = false;
  size_t emptyLine = translation.find(L"\r\n\r\n");
  if (emptyLine != std::wstring::npos) {
    translation.resize(emptyLine);
    cut = true;
  }
  if (keepSpace && !EndsWithSpace(translation) && EndsWithSpace(source)) translation += L' ';
  return cut;
}

void RemoveLineBreaks(TranslationRecord& record) {
  const std::wstring& text = record.text;
  std::wstring joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    bool isBreak = c == L'\r' || c == L'\n';
    if (!isBreak || i == 0 || i + 1 == text.size()) {
      // The first and last characters are copied even when they are breaks.
      joined += c;
    } else if (EndsWithSpace(joined)) {
      // Already separated.
    } else if (KeepsBreakAfter(text[i - 1])) {
      joined += c;
    } else {
      joined += L' ';
    }
  }
  record.text = std::move(joined);
}
