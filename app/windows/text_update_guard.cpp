#include "app/windows/text_update_guard.h"

namespace windows {
namespace {
// UI thread only, so no lock.
int g_textUpdates = 0;
}  // namespace

void TextUpdateGuard::Raise() { ++g_textUpdates; }

void TextUpdateGuard::Lower() {
  if (g_textUpdates > 0) --g_textUpdates;
}

bool TextUpdateGuard::IsActive() { return g_textUpdates > 0; }

}  // namespace windows
