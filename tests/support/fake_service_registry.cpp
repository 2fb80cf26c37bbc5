/*
 * Answers the questions a service registry gets from a list of records and two active lists, one
 * for translation and one for the other kind, without files or observers. Each accepted change of
 * an active list raises the notice count of its kind, which tests read back.
 */
#include "tests/support/fake_service_registry.h"

#include <algorithm>

namespace testing_support {

void FakeServiceRegistry::Add(ServiceId id, uint32_t capabilities) {
  Add(id, capabilities, L"Service " + std::to_wstring(id));
}

void FakeServiceRegistry::Add(ServiceId id, uint32_t capabilities, const std::wstring& name) {
  services_.push_back(
      std::make_unique<ServiceInfo>(ServiceInfo::kScriptService, id, name, L"", capabilities, L""));
  loaded_ = true;
}

// The returned pointer stays valid while further records are added, as the list holds owning
// pointers and only those move.
const ServiceInfo* FakeServiceRegistry::AddRecord(std::unique_ptr<ServiceInfo> record) {
  services_.push_back(std::move(record));
  loaded_ = true;
  return services_.back().get();
}

void FakeServiceRegistry::Remove(const ServiceInfo* service) {
  std::erase_if(services_, [&](const auto& record) { return record.get() == service; });
}

const ServiceInfo* FakeServiceRegistry::Find(ServiceId id) const {
  for (const auto& service : services_)
    if (service->GetId() == id) return service.get();
  return nullptr;
}

size_t FakeServiceRegistry::GetAllServices(std::vector<const ServiceInfo*>& services) const {
  services.clear();
  for (const auto& service : services_) services.push_back(service.get());
  return services.size();
}

size_t FakeServiceRegistry::GetActiveServices(ServiceIdList& ids, int kind) const {
  ids = Active(kind);
  return ids.size();
}

// Drops id 0, unknown ids, services without the capability and repeats, keeping the order: 5, 0,
// 5, 7 becomes 5, 7. An empty or unchanged result leaves the list alone, counts no notice and
// returns 0.
size_t FakeServiceRegistry::SetActiveServices(const ServiceIdList& ids, int kind) {
  ServiceIdList result;
  for (ServiceId id : ids) {
    const ServiceInfo* service = id ? Find(id) : nullptr;
    if (!service || !service->HasCapability(CapabilityOfKind(kind))) continue;
    if (std::find(result.begin(), result.end(), id) == result.end()) result.push_back(id);
  }
  if (result.empty() || result == Active(kind)) return 0;
  MutableActive(kind) = result;
  ++notices_[kind == kTranslationServices ? 0 : 1];
  return result.size();
}

bool FakeServiceRegistry::SelectService(ServiceId id, int kind) {
  const ServiceInfo* service = id ? Find(id) : nullptr;
  if (!service || !service->HasCapability(CapabilityOfKind(kind))) return false;
  ServiceIdList& active = MutableActive(kind);
  // Choosing the service that is already the sole active one is no change and raises no notice.
  if (active.size() == 1 && active[0] == id) return false;
  active = {id};
  ++notices_[kind == kTranslationServices ? 0 : 1];
  return true;
}

size_t FakeServiceRegistry::GetServicesWithCapability(
    uint32_t mask, ServiceIdList& order, std::vector<const ServiceInfo*>& services) const {
  services.clear();
  // The services named in order come first, the remaining ones follow in registry order, and order
  // is then rewritten to match. With services 1, 2, 3 and order 3, 9 the result is 3, 1, 2.
  for (ServiceId id : order) {
    const ServiceInfo* service = Find(id);
    if (service && service->HasCapability(mask) &&
        std::find(services.begin(), services.end(), service) == services.end())
      services.push_back(service);
  }
  for (const auto& service : services_)
    if (service->HasCapability(mask) &&
        std::find(services.begin(), services.end(), service.get()) == services.end())
      services.push_back(service.get());
  order.clear();
  for (const ServiceInfo* service : services) order.push_back(service->GetId());
  return services.size();
}

}  // namespace testing_support
