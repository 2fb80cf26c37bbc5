/*
 * Registers services for tests by building a minimal script that contains just a header function.
 */
#include "tests/app/windows/popup_test_services.h"

#include "services/script/services_factory.h"

namespace app_windows_tests {

bool RegisterTestService(ServiceId id, const std::wstring& name, uint32_t capabilities) {
  // The name is pasted into a script string unescaped, so it must hold no quote or backslash.
  const std::wstring script = L"function serviceHeader() { return {id: " + std::to_wstring(id) +
                              L", name: \"" + name + L"\", info: \"test\", capabilities: " +
                              std::to_wstring(capabilities) + L"}; }";
  return GetServicesFactory().RegisterScriptService(L"C:\\nowhere", script);
}

void UnregisterTestServices() { GetServicesFactory().UnloadServices(); }

}  // namespace app_windows_tests
