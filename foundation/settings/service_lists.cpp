// The settings' lists of disabled services and languages and the user's
// order of services, combined with the registry's active lists.
#include "foundation/settings/id_list.h"
#include "foundation/settings/options.h"
#include "services/script/service_registry.h"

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

// Makes the first usable service of a kind the only active one; 0 when none
// could be selected.
ServiceId SelectFirstUsableService(const Options& options, ServiceRegistry& registry, int kind) {
  for (ServiceId id : options.ServicesOrder(kind))
    if (!options.IsServiceDisabled(id, kind) && registry.SelectService(id, kind)) return id;
  std::vector<const ServiceInfo*> services;
  registry.GetAllServices(services);
  for (const ServiceInfo* service : services) {
    ServiceId id = service->GetId();
    if (!options.IsServiceDisabled(id, kind) && registry.SelectService(id, kind)) return id;
  }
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
  if (out.empty()) out.push_back(SelectFirstUsableService(*this, registry, kind));
}

void Options::DeactivateDisabledServices(int kind) {
  ServiceRegistry& registry = GetServiceRegistry();
  ServiceIdList active, kept;
  registry.GetActiveServices(active, kind);
  for (ServiceId id : active)
    if (!IsServiceDisabled(id, kind)) kept.push_back(id);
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
