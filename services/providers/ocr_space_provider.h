// Recognises the text of an image through the OCR.space web API: the bitmap
// is saved as a PNG file in the temporary folder, uploaded as a multipart form
// and the text read out of the JSON reply. One provider lives for the whole
// run of the application.
#pragma once

#include <string>
#include <vector>

#include "services/providers/ocr_provider.h"

namespace common {

class OcrSpaceProvider : public OcrProvider {
 public:
  bool Recognize(HBITMAP bitmap, LanguageId language, std::wstring& text) override;
  void GetSupportedLanguages(std::vector<LanguageId>& languages) override;

  // The service's code of the language; "eng" for any it does not offer.
  static const wchar_t* LanguageCode(LanguageId language);
  // The key sent: the "OcrApiKey" option, or "OcrDefaultApiKey" when it is empty.
  static std::wstring ApiKey();
  // True with the text of the first parsed result; otherwise the text is
  // the error message of that result or of the reply, and the answer false.
  static bool ParseReply(const std::wstring& reply, std::wstring& text);

 private:
  bool Upload(HBITMAP bitmap, LanguageId language, std::wstring& reply);
};

void CreateOcrProvider();
// Valid only while the application runs.
OcrSpaceProvider* GetOcrProvider();
void DeleteOcrProvider();
// Lets the application (or a test) hand in a provider it owns; null clears.
void SetOcrProvider(OcrSpaceProvider* provider);

}  // namespace common
