// What the settings and the windows ask of the registry of services. The
// program's registry implements it and the start-up hands it to the
// settings; tests hand Options a fake.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/service_registry/service_info.h"

class ServiceRegistry {
 public:
  virtual ~ServiceRegistry() = default;

  // True once the services have been loaded; until then the registry is empty
  // or half filled and says nothing about which ids exist.
  virtual bool AreServicesLoaded() const = 0;

  // True when a service with that id is registered.
  virtual bool HasService(ServiceId id) const = 0;

  // Every registered service, in the registry's own order; returns the count.
  virtual size_t GetAllServices(std::vector<const ServiceInfo*>& services) const = 0;

  // A copy of the active list of a kind (0 translation, any other kind
  // dictionary); returns the count.
  virtual size_t GetActiveServices(ServiceIdList& ids, int kind) const = 0;

  // Replaces the active list of a kind with those ids that are non-zero,
  // registered and capable of the kind, without duplicates. An empty result
  // or one equal to the current list changes nothing and returns 0;
  // otherwise the observers hear of it and the new count is returned.
  virtual size_t SetActiveServices(const ServiceIdList& ids, int kind) = 0;

  // Makes one service the only active one of its kind. False when the id is
  // 0 or unknown, lacks the kind's capability, or already is the only one.
  virtual bool SelectService(ServiceId id, int kind) = 0;

  // The services having every bit of the mask: first those named by the
  // order, in that order, then every other such service in registry order.
  // The order is rewritten with the ids of the result; returns the count.
  virtual size_t GetServicesWithCapability(uint32_t mask, ServiceIdList& order,
                                           std::vector<const ServiceInfo*>& services) const = 0;
};
