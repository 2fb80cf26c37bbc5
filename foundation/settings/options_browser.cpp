/*
 * Looks up the program of the browser chosen in the settings, without touching the browser list
 * when no id is set.
 */
#include "foundation/settings/options.h"
#include "foundation/system/browser_list.h"

std::wstring Options::GetDefaultBrowserPath() const {
  if (default_browser_id.empty()) return {};
  return GetBrowserList().GetProgramPath(default_browser_id);
}
