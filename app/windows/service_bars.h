// The language combos and service bars that the main, popup, dictionary and
// languages windows share: which languages a combo offers and which service
// buttons a bar shows, and the bar's checked buttons as the active services.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/languages/language_table.h"
#include "foundation/service_registry/service_info.h"

class UrlLauncher;

namespace controls {
class ButtonsControl;
class LanguagesComboSimple;
}  // namespace controls

namespace windows {

// Refills the combo with the languages not disabled in the settings and
// selects the language that was selected before. With the automatic entry
// first; that entry names the two detection languages when asked to. With
// flagUnsupported the languages the first active translation service cannot
// handle are marked so.
void FillLanguagesCombo(controls::LanguagesComboSimple& combo, bool withAutoDetect,
                        bool autoNamesPair, bool flagUnsupported);

// The services of a kind that the user has not disabled, in the user's order
// of that kind and then the registry's; returns the count.
size_t GetEnabledServices(ServiceIdList& out, bool dictionaries);

// Rebuilds the bar (creating it under the parent first when needed) with one
// button per enabled service of the capability (kCapabilityTranslate or
// kCapabilityDictionary), the active ones checked.
void FillServiceButtons(controls::ButtonsControl& strip, HWND parent, uint32_t capability);

// Checks exactly the buttons of the kind's active services; returns how many
// services are active.
size_t CheckActiveServices(controls::ButtonsControl& strip, int kind);

// Makes the checked buttons, in bar order, the kind's active services; the
// new count when the active list changed, 0 when it did not.
size_t StoreCheckedServices(const controls::ButtonsControl& strip, int kind);

// Opens the service's own page for the text in the browser of the settings;
// nothing happens for an unknown service or when the service names no page.
// True when a page was opened.
bool OpenServiceWebPage(const std::wstring& text, ServiceId id, LanguageId source,
                        LanguageId target, bool dictionary);
bool OpenServiceWebPage(const std::wstring& text, ServiceId id, LanguageId source,
                        LanguageId target, bool dictionary, UrlLauncher& launcher);

}  // namespace windows
