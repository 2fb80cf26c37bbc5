/*
 * Prepares XDXF text for two uses: index keys and display. MakeHeadwordKey runs a headword through
 * a fixed chain, from UTF-8 to UTF-16, then lower case, then entities, then tags, with each step
 * working on the output of the one before. The two article functions share the trimming and differ
 * in whether markup is escaped.
 */
#include "services/dictionary/xdxf_text.h"

#include <windows.h>

#include "foundation/text/html_escape.h"

namespace dictionary {
namespace {

struct Entity {
  std::wstring_view text;
  wchar_t character;
};

constexpr Entity kEntities[] = {
    {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&#39;", L'\''},
};

void ReplaceAll(std::wstring& text, std::wstring_view what, wchar_t with) {
  std::wstring out;
  out.reserve(text.size());
  size_t from = 0;
  // The search resumes behind the replaced text, so a character just written is not examined again
  // in this pass.
  for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, from)) {
    out.append(text, from, at - from);
    out.push_back(with);
    from = at + what.size();
  }
  out.append(text, from, std::wstring::npos);
  text.swap(out);
}

constexpr std::wstring_view kKeyTags[] = {L"<opt>",  L"</opt>", L"<sup>",
                                          L"</sup>", L"<sub>",  L"</sub>"};

// Only these four characters are trimmed; a no-break space, for example, stays.
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

std::wstring_view Trim(std::wstring_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

// The input must not view the output string, which is resized before the input is read.
void LowerCaseKey(std::wstring_view text, std::wstring& lower) {
  const DWORD flags = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
  lower.resize(text.size());
  if (text.empty()) return;
  const int count = static_cast<int>(text.size());
  int written = ::LCMapStringW(LOCALE_INVARIANT, flags, text.data(), count, lower.data(), count);
  // The first call assumes that the length stays the same. Where the mapping needs more room, a
  // call without a buffer asks for the size and a third one does the work.
  if (written <= 0 && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    int needed = ::LCMapStringW(LOCALE_INVARIANT, flags, text.data(), count, nullptr, 0);
    if (needed > 0) {
      lower.resize(static_cast<size_t>(needed));
      written = ::LCMapStringW(LOCALE_INVARIANT, flags, text.data(), count, lower.data(), needed);
    }
  }
  if (written <= 0)
    lower.assign(text);
  else
    lower.resize(static_cast<size_t>(written));
}

void DecodeXdxfEntities(std::wstring& text) {
  for (size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 1)) {
    std::wstring_view here(std::wstring_view(text).substr(at));
    for (const Entity& entity : kEntities) {
      if (here.substr(0, entity.text.size()) == entity.text) {
        ReplaceAll(text, entity.text, entity.character);
        // Leaving the loop here is required: the view still refers to the buffer that ReplaceAll
        // has swapped out.
        break;
      }
    }
    // Replacing throughout can shorten the text in front of the position. In "&amp;lt; &lt;" the
    // first round gives "&lt; &lt;", the second, at index 5, gives "< <", and 5 is then past the
    // end.
    if (at >= text.size()) break;
  }
}

void RemoveKeyTags(std::wstring& text) {
  if (text.find(L'<') == std::wstring::npos) return;
  // One pass, in place: a tag is dropped as soon as its ">" is copied, so a
  // tag that closes up once an inner one is gone goes too, and the time is
  // linear in the length whatever the key holds.
  size_t out = 0;
  for (size_t in = 0; in < text.size(); ++in) {
    const wchar_t c = text[in];
    // The write index never passes the read index, so no unread character is overwritten.
    text[out++] = c;
    if (c != L'>') continue;
    const std::wstring_view written(text.data(), out);
    for (std::wstring_view tag : kKeyTags) {
      // The length test comes first, because the subtraction would wrap for a text shorter than
      // the tag.
      if (written.size() >= tag.size() && written.substr(out - tag.size()) == tag) {
        out -= tag.size();
        break;
      }
    }
  }
  text.resize(out);
}

void MakeHeadwordKey(std::string_view utf8, std::wstring& key, std::wstring& scratch) {
  // UTF-8 never takes fewer bytes than UTF-16 units, so one call suffices.
  scratch.resize(utf8.size());
  int written = utf8.empty()
                    ? 0
                    : ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                            scratch.data(), static_cast<int>(scratch.size()));
  scratch.resize(written > 0 ? static_cast<size_t>(written) : 0);
  // Lower-casing first lets upper-case tags and entities match the lower-case tables. Decoding
  // before tag removal means that tags written with entities are dropped too.
  LowerCaseKey(scratch, key);
  if (key.find(L'&') != std::wstring::npos) DecodeXdxfEntities(key);
  RemoveKeyTags(key);
}

std::wstring ArticleWithLineBreaks(std::wstring_view article) {
  return EscapeHtml(Trim(article), kLineFeedsAsBreaks);
}

std::wstring EscapedArticleWithLineBreaks(std::wstring_view article) {
  return EscapeHtml(Trim(article), kEscapeHtmlText | kLineFeedsAsBreaks);
}

}  // namespace dictionary
