#include "services/script/services_factory.h"

size_t ServicesFactory::GetAllServices(std::vector<const ServiceInfo*>& services) const {
  services.clear();
  return 0;
}

size_t ServicesFactory::GetActiveServices(ServiceIdList& ids, int kind) const {
  ids.clear();
  return 0;
}

size_t ServicesFactory::GetServicesWithCapability(uint32_t mask, ServiceIdList& order,
                                                  std::vector<const ServiceInfo*>& services) const {
  order.clear();
  services.clear();
  return 0;
}

ServicesFactory& GetServicesFactory() {
  static ServicesFactory factory;
  return factory;
}
