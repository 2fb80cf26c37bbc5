/*
 * Connects the settings and the service registry to the controls that show them: a language
 * drop-down, a strip of service buttons and the opening of a service's web page. A button carries
 * its service's id as its own, which lets checked buttons be turned back into services.
 * FillServiceButtons has to run before the check state can be shown or stored, and it finishes by
 * checking the active services itself. The functions keep no state between calls; what persists
 * lives in the options, the registry and the controls.
 */
#include "app/windows/service_bars.h"

#include <vector>

#include "foundation/service_registry/service_registry.h"
#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "services/script/script.h"
#include "ui/controls/buttons_control.h"
#include "ui/controls/languages_combo.h"

namespace windows {

namespace {

// Returns null when the registry does not list the id, so callers test the result before using it.
const ServiceInfo* FindService(ServiceRegistry& registry, ServiceId id) {
  std::vector<const ServiceInfo*> services;
  registry.GetAllServices(services);
  for (const ServiceInfo* service : services)
    if (service->GetId() == id) return service;
  return nullptr;
}

// With English first and German second, the pair form is the auto-detect name followed by "
// (English-German)".
std::wstring AutoDetectText(bool namesPair) {
  std::wstring text = GetLanguageName(kLanguageAutoDetect);
  if (!namesPair) return text;
  const Options& options = GetOptions();
  return text + L" (" + GetLanguageName(options.language_first) + L"-" +
         GetLanguageName(options.language_second) + L")";
}

// The value is compared whole, not as a bit mask: dictionary combined with another flag counts as
// translation.
int KindOfCapability(uint32_t capability) {
  return capability == kCapabilityDictionary ? kDictionaryServices : kTranslationServices;
}

}  // namespace

void FillLanguagesCombo(controls::LanguagesComboSimple& combo, bool withAutoDetect,
                        bool autoNamesPair, bool flagUnsupported) {
  const int selected = combo.GetCurSel();
  // Remembered by language id, since row numbers can shift when the list is rebuilt; this must be
  // read before the reset empties the combo.
  const LanguageId remembered = selected >= 0 ? combo.GetId(selected) : kLanguageUnknown;
  combo.ResetContent();

  if (withAutoDetect) combo.AddItem(AutoDetectText(autoNamesPair), kLanguageAutoDetect, true);

  services::Script script;
  bool flagging = false;
  if (flagUnsupported) {
    ServiceRegistry& registry = GetOptions().GetServiceRegistry();
    ServiceIdList active;
    registry.GetActiveServices(active, kTranslationServices);
    // Only the first active translation service decides which languages are flagged.
    const ServiceInfo* first = active.empty() ? nullptr : FindService(registry, active.front());
    // A service whose script does not load says nothing about its languages,
    // so none is flagged rather than every one.
    flagging = first && script.Load(first, false) == services::kServiceOk;
  }

  const Options& options = GetOptions();
  for (LanguageId id = kFirstLanguage; id <= kLastLanguage; ++id) {
    if (options.IsLanguageDisabled(id)) continue;
    // When not flagging, the test stops before the script, which may not be loaded then.
    combo.AddLanguage(id, !flagging || script.SupportsLanguage(id));
  }
  combo.SelectId(remembered);
}

size_t GetEnabledServices(ServiceIdList& out, bool dictionaries) {
  out.clear();
  const int kind = dictionaries ? kDictionaryServices : kTranslationServices;
  const Options& options = GetOptions();
  // The registry rewrites the order it is given; the stored one stays.
  ServiceIdList order = options.ServicesOrder(kind);
  std::vector<const ServiceInfo*> capable;
  options.GetServiceRegistry().GetServicesWithCapability(CapabilityOfKind(kind), order, capable);
  // Disabling is per kind, so a service switched off as a dictionary can still be listed for
  // translation. The registry's order is kept.
  for (const ServiceInfo* service : capable)
    if (!options.IsServiceDisabled(service->GetId(), kind)) out.push_back(service->GetId());
  return out.size();
}

void FillServiceButtons(controls::ButtonsControl& strip, HWND parent, uint32_t capability) {
  // The strip is created on first use with an empty rectangle, so it has no size until it is
  // placed.
  if (!strip.IsWindow() && !strip.Create(parent, RECT{0, 0, 0, 0})) return;
  strip.RemoveAllButtons();
  const int kind = KindOfCapability(capability);
  ServiceIdList ids;
  GetEnabledServices(ids, kind == kDictionaryServices);
  ServiceRegistry& registry = GetOptions().GetServiceRegistry();
  for (ServiceId id : ids) {
    const ServiceInfo* service = FindService(registry, id);
    if (!service) continue;
    strip.AddButton(static_cast<int>(id), service->GetName(), service->GetName(),
                    service->GetIcon());
  }
  CheckActiveServices(strip, kind);
  ::InvalidateRect(strip.hwnd(), nullptr, TRUE);
}

// Returns the number of non-zero active ids: 3, 0, 7 gives 2.
size_t CheckActiveServices(controls::ButtonsControl& strip, int kind) {
  ServiceIdList active;
  GetOptions().GetServicesOrder(active, kind);
  // Without this, services that are no longer active would stay checked.
  strip.ClearSelection();
  size_t count = 0;
  for (ServiceId id : active) {
    // No service could be made active at all.
    if (id == 0) continue;
    strip.CheckButton(static_cast<int>(id));
    ++count;
  }
  return count;
}

// Ids are gathered in strip order, not in the order of clicking. The result is the registry's own
// count, which need not equal the number of checked buttons.
size_t StoreCheckedServices(const controls::ButtonsControl& strip, int kind) {
  ServiceIdList ids;
  for (int i = 0; i < strip.GetButtonCount(); ++i) {
    const controls::ButtonInfo* button = strip.GetButtonAt(i);
    if (button->HasState(controls::kButtonSelected))
      ids.push_back(static_cast<ServiceId>(button->id));
  }
  return GetOptions().GetServiceRegistry().SetActiveServices(ids, kind);
}

bool OpenServiceWebPage(const std::wstring& text, ServiceId id, LanguageId source,
                        LanguageId target, bool dictionary, UrlLauncher& launcher) {
  const ServiceInfo* service = FindService(GetOptions().GetServiceRegistry(), id);
  if (!service) return false;
  services::Script script;
  if (script.Load(service, true) != services::kServiceOk) return false;
  std::wstring address;
  // Zero means success here, yet an empty address still counts as failure, so the launcher is
  // never reached without one.
  if (script.GetServiceLink(text, source, target, dictionary, address) != 0 || address.empty())
    return false;
  // The address comes from the script: OpenUrl opens web addresses only.
  return OpenUrl(GetOptions().GetDefaultBrowserPath(), address, launcher);
}

// Supplies a launcher that lives just for this call; the longer overload lets the caller pass its
// own.
bool OpenServiceWebPage(const std::wstring& text, ServiceId id, LanguageId source,
                        LanguageId target, bool dictionary) {
  UrlLauncher launcher;
  return OpenServiceWebPage(text, id, source, target, dictionary, launcher);
}

}  // namespace windows
