// Addresses of the program's own web pages.
#pragma once

namespace app {

// Named in the initialization error, so a user whose services fail to load
// knows where to look.
constexpr wchar_t kHelpPageUrl[] = L"https://www.verbalynx.com/help/";

}  // namespace app

namespace app {

// The OCR web API's pages, named when a text recognition fails.
constexpr wchar_t kOcrStatusPageUrl[] = L"https://status.ocr.space/";
constexpr wchar_t kOcrApiKeyPageUrl[] = L"https://ocr.space/ocrapi/freekey";

}  // namespace app
