/*
 * Runs one spell check at a time on a background thread. Check prepares the text on the caller's
 * thread and starts the thread; Run then has CheckText post the text to the service and fill the
 * results, and tells the window. No lock guards the text and the results: Check refuses to touch
 * them while the thread runs.
 */
#include "services/providers/spell_provider.h"

#include "foundation/text/encoding.h"
#include "foundation/window_messages.h"
#include "services/net/http_helpers.h"
#include "services/net/url.h"
#include "services/providers/provider_endpoints.h"

namespace common {

namespace {

constexpr wchar_t kCheckPath[] = L"/services/spellservice.json/checkText";
constexpr wchar_t kCheckHeaders[] =
    L"Accept-Encoding: gzip,deflate\r\nAccept-Charset: utf-8\r\n"
    L"Content-Type: application/x-www-form-urlencoded\r\n";

std::wstring JoinLineBreaks(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // "a\r\nb" has 4 characters and becomes "a\rb" with 3, so the positions in the reply refer to
    // the shorter text. A lone \r or \n stays.
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
      out += L'\r';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

SpellProvider::~SpellProvider() {
  // The thread writes to the results, so it must end before they are freed.
  thread_.Join();
  ClearSpellErrors(results_);
}

void SpellProvider::Run() {
  CheckText(text_, results_);
  ::PostMessageW(window_, WM_SPELL_CHECKED, 0, 0);
}

void SpellProvider::Check(HWND window, const std::wstring& text) {
  if (!::IsWindow(window) || thread_.IsRunning()) return;
  ClearSpellErrors(results_);
  window_ = window;
  text_ = JoinLineBreaks(text);
  // With empty text the old findings are gone, but no thread starts and no message is posted.
  if (!text_.empty()) thread_.Start(this);
}

SpellYandexProvider::~SpellYandexProvider() { WaitForCheck(); }

void SpellYandexProvider::CheckText(const std::wstring& text, SpellErrorList& results) {
  if (!IsProviderNetworkAlive()) return;
  std::string utf8;
  if (!WideToUtf8(text, utf8)) return;
  std::string form = "text=" + UrlEncode(utf8, true);
  ByteArray body(form.begin(), form.end());
  std::wstring reply;
  if (!HttpPostTextUtf8(kCheckPath, GetProviderEndpoints().spellCheckHost, kCheckHeaders, body,
                        reply))
    return;
  ParseSpellReply(reply, text.size(), results);
}

}  // namespace common
