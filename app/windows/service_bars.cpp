#include "app/windows/service_bars.h"

#include <vector>

#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "services/script/script.h"
#include "services/script/services_factory.h"
#include "ui/controls/buttons_control.h"

namespace windows {

size_t GetEnabledServices(ServiceIdList& out, bool dictionaries) {
  out.clear();
  const Options& options = GetOptions();
  const int kind = dictionaries ? kDictionaryServices : kTranslationServices;
  // The registry rewrites the order it is given; the stored one stays.
  ServiceIdList order = options.ServicesOrder(kind);
  std::vector<const ServiceInfo*> services;
  options.GetServiceRegistry().GetServicesWithCapability(CapabilityOfKind(kind), order, services);
  for (const ServiceInfo* service : services) {
    if (!options.IsServiceDisabled(service->GetId(), kind)) out.push_back(service->GetId());
  }
  return out.size();
}

void FillServiceButtons(controls::ButtonsControl& strip, HWND parent, uint32_t capability) {
  if (!strip.IsWindow() && !strip.Create(parent, RECT{0, 0, 0, 0})) return;
  strip.RemoveAllButtons();
  const bool dictionaries = capability == kCapabilityDictionary;
  ServiceIdList ids;
  GetEnabledServices(ids, dictionaries);
  ServicesFactory& factory = GetServicesFactory();
  for (ServiceId id : ids) {
    const ServiceInfo* service = factory.FindService(id);
    if (!service) continue;
    strip.AddButton(static_cast<int>(id), service->GetName(), service->GetName(),
                    service->GetIcon());
  }
  CheckActiveServices(strip, dictionaries ? kDictionaryServices : kTranslationServices);
  ::InvalidateRect(strip.hwnd(), nullptr, TRUE);
}

size_t CheckActiveServices(controls::ButtonsControl& strip, int kind) {
  ServiceIdList active;
  GetOptions().GetServicesOrder(active, kind);
  strip.ClearSelection();
  for (ServiceId id : active) strip.CheckButton(static_cast<int>(id));
  return active.size();
}

size_t StoreCheckedServices(const controls::ButtonsControl& strip, int kind) {
  std::vector<controls::ButtonInfo*> checked;
  strip.GetCheckedButtons(checked);
  ServiceIdList ids;
  for (const controls::ButtonInfo* button : checked)
    ids.push_back(static_cast<ServiceId>(button->id));
  return GetOptions().GetServiceRegistry().SetActiveServices(ids, kind);
}

void OpenServiceWebPage(const std::wstring& text, ServiceId id, LanguageId source,
                        LanguageId target, bool dictionary) {
  const ServiceInfo* service = GetServicesFactory().FindService(id);
  if (!service) return;
  services::Script script;
  if (script.Load(service, true) != 0) return;
  std::wstring address;
  if (script.GetServiceLink(text, source, target, dictionary, address) != 0 || address.empty())
    return;
  OpenUrl(GetOptions().GetDefaultBrowserPath(), address);
}

}  // namespace windows
