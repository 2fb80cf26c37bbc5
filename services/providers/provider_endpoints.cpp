/*
 * Keeps one process-wide set of endpoints and one replaceable network check for the providers to
 * consult.
 */
#include "services/providers/provider_endpoints.h"

#include "services/net/http_helpers.h"

namespace common {

namespace {

ProviderEndpoints& Endpoints() {
  static ProviderEndpoints endpoints;
  return endpoints;
}

bool SystemNetworkCheck() { return IsNetworkAlive(); }

ProviderNetworkCheck g_networkCheck = &SystemNetworkCheck;

}  // namespace

const ProviderEndpoints& GetProviderEndpoints() { return Endpoints(); }

void SetProviderEndpoints(const ProviderEndpoints& endpoints) { Endpoints() = endpoints; }

bool IsProviderNetworkAlive() { return g_networkCheck(); }

void SetProviderNetworkCheck(ProviderNetworkCheck check) {
  // Null selects the system's check, so IsProviderNetworkAlive has a function to call in either
  // case.
  g_networkCheck = check ? check : &SystemNetworkCheck;
}

}  // namespace common
