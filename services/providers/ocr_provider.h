// Recognition of the text of an image by an online service. The OCR tasks
// run it on the worker thread, one at a time; the result text holds the
// recognised text, or after a failure the message to show.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "foundation/base/runnable.h"
#include "foundation/languages/language_table.h"

namespace common {

class OcrProvider : public base::Runnable {
 public:
  OcrProvider() = default;
  OcrProvider(const OcrProvider&) = delete;
  OcrProvider& operator=(const OcrProvider&) = delete;
  ~OcrProvider() override = default;

  // Recognition is called directly through RunOcr; running the provider on a
  // thread of its own does nothing.
  void Run() override {}
  virtual bool Recognize(HBITMAP bitmap, LanguageId language, std::wstring& text) = 0;
  // The languages offered, in menu order.
  virtual void GetSupportedLanguages(std::vector<LanguageId>& languages) = 0;

  std::wstring& resultText() { return resultText_; }
  const std::wstring& resultText() const { return resultText_; }

 private:
  std::wstring resultText_;
};

// Empties the result text and recognises the bitmap into it. An empty answer
// becomes the "No data returned." message and false; otherwise the text is
// trimmed and the recognition's answer returned.
bool RunOcr(OcrProvider* provider, HBITMAP bitmap, LanguageId language);

}  // namespace common
