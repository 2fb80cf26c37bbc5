#include "services/providers/ocr_space_provider.h"

namespace common {
namespace {
OcrSpaceProvider* g_provider = nullptr;
}

OcrSpaceProvider* GetOcrProvider() { return g_provider; }
void SetOcrProvider(OcrSpaceProvider* provider) { g_provider = provider; }

}  // namespace common
