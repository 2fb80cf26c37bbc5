/*
 * Holds one process-wide string, created empty on first use; callers share it by reference.
 */
#include "services/script/common_script.h"

std::wstring& GetCommonScriptText() {
  static std::wstring text;
  return text;
}
