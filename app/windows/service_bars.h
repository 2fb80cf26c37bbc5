// The strips of service buttons that the popup, main and dictionary windows
// share: the enabled services of a kind as buttons, the checked ones being
// that kind's active services, and the service's own web page for a text.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/languages/language_table.h"
#include "services/script/service_info.h"

namespace controls {
class ButtonsControl;
}

namespace windows {

// The services with the capability (8 dictionaries, else translation) in
// the stored order of their kind, without the kind's disabled ones.
size_t GetEnabledServices(ServiceIdList& out, bool dictionaries);

// Rebuilds the strip (created as a child of the parent when it has no
// window yet) with one button per enabled service of the capability, then
// checks the active ones.
void FillServiceButtons(controls::ButtonsControl& strip, HWND parent, uint32_t capability);

// Checks exactly the buttons of the kind's active services; their count.
size_t CheckActiveServices(controls::ButtonsControl& strip, int kind);

// Makes the checked buttons the kind's active services: the new count when
// the active list changed, 0 when it did not.
size_t StoreCheckedServices(const controls::ButtonsControl& strip, int kind);

// Opens the service's web page for the text in the user's browser; nothing
// when the service is unknown or names no page.
void OpenServiceWebPage(const std::wstring& text, ServiceId service, LanguageId source,
                        LanguageId target, bool dictionary);

}  // namespace windows
