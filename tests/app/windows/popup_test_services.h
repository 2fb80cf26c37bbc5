// Script services registered in the process-wide registry for the popup
// tests: only their headers matter here.
#pragma once

#include <string>

#include "foundation/service_registry/service_info.h"

namespace app_windows_tests {

// Registers a service with the id, name and capability bits; true on success.
bool RegisterTestService(ServiceId id, const std::wstring& name, uint32_t capabilities);
// Forgets every registered service and both active lists.
void UnregisterTestServices();

}  // namespace app_windows_tests
