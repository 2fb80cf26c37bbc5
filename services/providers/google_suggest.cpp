/*
 * Fetches search completions for typed text and appends them to a suggestion list.
 * FetchWebSuggestions encodes the text into a request path, sends it with headers for the
 * interface language, and has ParseSuggestReply pick the strings out of the JSON answer. It uses
 * the connection pool and the response cache, so repeating a text in the same language can be
 * answered without a transfer.
 */
#include "services/providers/google_suggest.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <memory>

#include "foundation/json/array.h"
#include "foundation/json/parser.h"
#include "foundation/locale/language_pack.h"
#include "foundation/text/encoding.h"
#include "services/net/http_helpers.h"
#include "services/providers/provider_endpoints.h"

namespace {

constexpr wchar_t kSuggestPath[] = L"/complete/search?client=firefox&q=";
constexpr wchar_t kSuggestHeaders[] =
    L"Accept-Language: %ls;q=0.8,en-US;q=0.6,en;q=0.4\nAccept-Encoding: gzip,deflate\n"
    L"Accept-Charset: utf-8";

bool KeepsUnencoded(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero, so a zero byte has to be excluded first or it would go
  // into the path unencoded.
  return c != 0 && std::strchr("!()*,-./:_~", c) != nullptr;
}

std::wstring BuildHeaders() {
  std::wstring code = GetUiLanguageCode();
  // Large enough for any code: the array's size includes the terminator, and the three characters
  // of the placeholder are replaced by the code.
  std::wstring headers(std::size(kSuggestHeaders) + code.size(), L'\0');
  int written = std::swprintf(headers.data(), headers.size(), kSuggestHeaders, code.c_str());
  // Cuts off the unused zeros at the end. A failed conversion gives empty headers, and the request
  // is then sent without them.
  headers.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return headers;
}

}  // namespace

// Encodes the UTF-8 bytes, not the UTF-16 units: a space becomes %20 and U+00E9 becomes %C3%A9.
// False when the text cannot be converted, with path left unchanged.
bool BuildSuggestPath(const std::wstring& text, std::wstring& path) {
  std::string utf8;
  if (!WideToUtf8(text, utf8)) return false;
  static const wchar_t digits[] = L"0123456789ABCDEF";
  path = kSuggestPath;
  for (char raw : utf8) {
    auto c = static_cast<unsigned char>(raw);
    if (KeepsUnencoded(c)) {
      path += static_cast<wchar_t>(c);
    } else {
      path += L'%';
      path += digits[c >> 4];
      path += digits[c & 15];
    }
  }
  return true;
}

// Expects an array whose second element lists the completions, as in ["ca",["cat","car"]], which
// adds cat and car. A reply of another shape adds nothing, and elements that are not strings are
// skipped.
void ParseSuggestReply(const std::wstring& reply, controls::SuggestionList& out) {
  std::unique_ptr<json::Value> root = json::Parse(reply);
  const json::Array* top = nullptr;
  if (!root || !root->GetArray(&top)) return;
  json::Array* completions = nullptr;
  if (!top->GetArray(1, &completions)) return;
  for (const auto& element : completions->elements()) {
    controls::Suggestion suggestion;
    if (element->GetString(&suggestion.text)) out.push_back(std::move(suggestion));
  }
}

bool FetchWebSuggestions(const std::wstring& text, controls::SuggestionList& out) {
  std::wstring path;
  if (!BuildSuggestPath(text, path)) return false;
  std::wstring reply;
  if (HttpGetText(path, common::GetProviderEndpoints().suggestHost, BuildHeaders(), reply, CP_UTF8,
                  kHttpUsePool))
    ParseSuggestReply(reply, out);
  // Success is judged by the list, not the transfer, so a valid reply without completions is false
  // when out was empty before.
  return !out.empty();
}

namespace common {

bool GoogleSuggest::GetSuggestions(const std::wstring& text, int, controls::SuggestionList& out) {
  return FetchWebSuggestions(text, out);
}

}  // namespace common
