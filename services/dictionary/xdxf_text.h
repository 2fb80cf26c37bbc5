// Text rules of XDXF files: how a headword becomes an index key, and how an
// article is prepared for display.
#pragma once

#include <string>
#include <string_view>

namespace dictionary {

// Lower-cases with the invariant locale and linguistic casing into the
// output; the text unchanged when the platform maps nothing.
void LowerCaseKey(std::wstring_view text, std::wstring& lower);

// Decodes the five character entities. Each entity found at an "&" is
// replaced throughout the text, so one replacement can complete an entity
// that an earlier "&" left behind.
void DecodeXdxfEntities(std::wstring& text);

// Removes the optional-part, superscript and subscript tags, keeping their
// content.
void RemoveKeyTags(std::wstring& text);

// The index key of a headword given as UTF-8 bytes: decoded, lower-cased,
// entities decoded and the tags above removed. Uses the scratch buffer.
void MakeHeadwordKey(std::string_view utf8, std::wstring& key, std::wstring& scratch);

// The article with white space trimmed at both ends and each line feed
// written as a "<br/>" element.
std::wstring ArticleWithLineBreaks(std::wstring_view article);

// The same, for showing as HTML without a stylesheet: the text escaped first,
// so a dictionary file cannot put markup into the page.
std::wstring EscapedArticleWithLineBreaks(std::wstring_view article);

}  // namespace dictionary
