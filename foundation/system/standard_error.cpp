/*
 * Converts text to UTF-8 and hands it to the process's standard error handle in a single write.
 */
#include "foundation/system/standard_error.h"

#include <windows.h>

#include "foundation/text/encoding.h"

bool WriteToStandardError(const std::wstring& text) {
  HANDLE stream = ::GetStdHandle(STD_ERROR_HANDLE);
  if (!stream || stream == INVALID_HANDLE_VALUE) return false;
  const std::string bytes = ToUtf8(text);
  DWORD written = 0;
  // Writing fewer bytes than the text holds also counts as failure.
  return ::WriteFile(stream, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}
