// Recognises the text of an image through the OCR web API. The provider
// itself comes with the OCR tasks; the application run creates one and keeps
// it for the run.
#pragma once

namespace common {

class OcrSpaceProvider {
 public:
  OcrSpaceProvider() = default;
  OcrSpaceProvider(const OcrSpaceProvider&) = delete;
  OcrSpaceProvider& operator=(const OcrSpaceProvider&) = delete;
  ~OcrSpaceProvider() = default;
};

// Valid only while the application runs.
OcrSpaceProvider* GetOcrProvider();
void SetOcrProvider(OcrSpaceProvider* provider);

}  // namespace common
