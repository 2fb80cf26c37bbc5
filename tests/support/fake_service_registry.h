// A registry of services for tests: records added by hand, kept in the order
// added (that is its registry order), and a count of the notices it would
// have sent to its observers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/service_registry/service_registry.h"

namespace testing_support {

class FakeServiceRegistry : public ServiceRegistry {
 public:
  // Adds a script service with those capabilities; the registry counts as
  // loaded from the first one on.
  void Add(ServiceId id, uint32_t capabilities);
  // The same with the display name given ("Service <id>" otherwise).
  void Add(ServiceId id, uint32_t capabilities, const std::wstring& name);
  // A record of its own making (an offline dictionary, a script with an
  // information text); the registry keeps it.
  const ServiceInfo* AddRecord(std::unique_ptr<ServiceInfo> record);
  // Forgets the record, as removing an offline dictionary does.
  void Remove(const ServiceInfo* service);
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  // Sets an active list directly, without checks or notices.
  void SetActive(int kind, const ServiceIdList& ids) { MutableActive(kind) = ids; }
  const ServiceIdList& Active(int kind) const {
    return kind == kTranslationServices ? active_translation_ : active_dictionary_;
  }
  int notices(int kind) const { return notices_[kind == kTranslationServices ? 0 : 1]; }

  bool AreServicesLoaded() const override { return loaded_; }
  bool HasService(ServiceId id) const override { return Find(id) != nullptr; }
  size_t GetAllServices(std::vector<const ServiceInfo*>& services) const override;
  size_t GetActiveServices(ServiceIdList& ids, int kind) const override;
  size_t SetActiveServices(const ServiceIdList& ids, int kind) override;
  bool SelectService(ServiceId id, int kind) override;
  size_t GetServicesWithCapability(uint32_t mask, ServiceIdList& order,
                                   std::vector<const ServiceInfo*>& services) const override;

 private:
  const ServiceInfo* Find(ServiceId id) const;
  ServiceIdList& MutableActive(int kind) {
    return kind == kTranslationServices ? active_translation_ : active_dictionary_;
  }

  std::vector<std::unique_ptr<ServiceInfo>> services_;
  ServiceIdList active_translation_;
  ServiceIdList active_dictionary_;
  int notices_[2] = {0, 0};
  bool loaded_ = false;
};

}  // namespace testing_support
