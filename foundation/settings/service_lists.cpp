// The settings' lists of disabled services and languages and the user's
// order of services, combined with the registry's active lists.
#include <algorithm>

#include "foundation/paths/data_folder.h"
#include "foundation/service_registry/service_registry.h"
#include "foundation/settings/id_list.h"
#include "foundation/settings/options.h"

void Options::DisableService(ServiceId id, int kind) { AddIdOnce(DisabledServices(kind), id); }

bool Options::EnableService(ServiceId id, int kind) { return RemoveId(DisabledServices(kind), id); }

bool Options::IsServiceDisabled(ServiceId id, int kind) const {
  return IndexOfId(DisabledServices(kind), id) >= 0;
}

bool Options::IsServiceDisabled(ServiceId id, int kind, int& index) const {
  index = IndexOfId(DisabledServices(kind), id);
  return index >= 0;
}

void Options::DisableLanguage(LanguageId id) { AddIdOnce(disabled_languages, id); }

bool Options::EnableLanguage(LanguageId id) { return RemoveId(disabled_languages, id); }

bool Options::IsLanguageDisabled(LanguageId id) const {
  return IndexOfId(disabled_languages, id) >= 0;
}

bool Options::IsLanguageDisabled(LanguageId id, int& index) const {
  index = IndexOfId(disabled_languages, id);
  return index >= 0;
}

namespace {

// The first service of a kind that is registered, capable of the kind and
// not disabled: the user's order first, then the registry's; 0 when none.
// Nothing is changed, so any thread may ask.
ServiceId FindFirstUsableService(const Options& options, const ServiceRegistry& registry,
                                 int kind) {
  std::vector<const ServiceInfo*> services;
  registry.GetAllServices(services);
  const uint32_t capability = CapabilityOfKind(kind);
  auto usable = [&](ServiceId id) {
    if (id == 0 || options.IsServiceDisabled(id, kind)) return false;
    for (const ServiceInfo* service : services)
      if (service->GetId() == id) return service->HasCapability(capability);
    return false;
  };
  for (ServiceId id : options.ServicesOrder(kind))
    if (usable(id)) return id;
  for (const ServiceInfo* service : services)
    if (usable(service->GetId())) return service->GetId();
  return 0;
}

}  // namespace

void Options::GetServicesOrder(ServiceIdList& out, int kind) {
  out.clear();
  ServiceRegistry& registry = GetServiceRegistry();
  ServiceIdList active;
  registry.GetActiveServices(active, kind);
  for (ServiceId id : ServicesOrder(kind)) {
    if (active.empty()) break;
    if (!IsServiceDisabled(id, kind) && RemoveId(active, id)) out.push_back(id);
  }
  for (ServiceId id : active)
    if (!IsServiceDisabled(id, kind)) out.push_back(id);
  // Every active service is disabled: the fallback is used without making it
  // active here, since the worker asks too and must not change the registry.
  if (out.empty()) out.push_back(FindFirstUsableService(*this, registry, kind));
}

void Options::DeactivateDisabledServices(int kind) {
  ServiceRegistry& registry = GetServiceRegistry();
  ServiceIdList active, kept;
  registry.GetActiveServices(active, kind);
  for (ServiceId id : active)
    if (!IsServiceDisabled(id, kind)) kept.push_back(id);
  // An empty list would leave the disabled ones in force.
  if (kept.empty()) {
    const ServiceId fallback = FindFirstUsableService(*this, registry, kind);
    if (fallback) registry.SelectService(fallback, kind);
    return;
  }
  registry.SetActiveServices(kept, kind);
}

void Options::DeactivateDisabledServices() {
  DeactivateDisabledServices(kTranslationServices);
  DeactivateDisabledServices(kDictionaryServices);
}

void Options::RemoveServiceFromLists(ServiceId id) {
  for (int kind : {kTranslationServices, kDictionaryServices}) {
    RemoveId(DisabledServices(kind), id);
    RemoveId(ServicesOrder(kind), id);
    RemoveId(ActiveServices(kind), id);
  }
}

void Options::AddOfflineDictionary(const std::wstring& path) {
  const std::wstring stored = CollapseDictionariesPath(path);
  if (std::find(offline_dictionaries.begin(), offline_dictionaries.end(), stored) ==
      offline_dictionaries.end())
    offline_dictionaries.push_back(stored);
}
