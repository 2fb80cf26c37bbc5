// The registry of the services the program can use. The registry itself is
// filled in with the service scripts; until then it is empty and answers
// every question as an empty registry does.
#pragma once

#include "services/script/service_registry.h"

class ServicesFactory : public ServiceRegistry {
 public:
  ServicesFactory() = default;
  ServicesFactory(const ServicesFactory&) = delete;
  ServicesFactory& operator=(const ServicesFactory&) = delete;
  ~ServicesFactory() override = default;

  bool AreServicesLoaded() const override { return false; }
  bool HasService(ServiceId id) const override { return false; }
  size_t GetAllServices(std::vector<const ServiceInfo*>& services) const override;
  size_t GetActiveServices(ServiceIdList& ids, int kind) const override;
  size_t SetActiveServices(const ServiceIdList& ids, int kind) override { return 0; }
  bool SelectService(ServiceId id, int kind) override { return false; }
  size_t GetServicesWithCapability(uint32_t mask, ServiceIdList& order,
                                   std::vector<const ServiceInfo*>& services) const override;

  // The service with id 1, which detects languages for the others.
  const ServiceInfo* GetDefaultService() const { return nullptr; }
};

ServicesFactory& GetServicesFactory();
