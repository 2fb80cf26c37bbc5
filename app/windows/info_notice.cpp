/*
 * Runs a modal message window with a fixed caption and returns once it is closed.
 */
#include "app/windows/info_notice.h"

#include "app/windows/info_window.h"
#include "foundation/system/icons.h"
#include "platform/win/unique_handle.h"
#include "resources/resource.h"

namespace windows {

void ShowInfoNotice(HWND owner, const std::wstring& text) {
  // Must outlive the dialog, which only borrows the handle.
  platform::Icon icon(LoadIconById(IDI_MAIN, 16));
  InfoWindow notice(L"Verbalynx", text, icon.get());
  notice.DoModal(owner ? owner : ::GetActiveWindow());
}

}  // namespace windows
