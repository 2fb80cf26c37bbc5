// The main of every test program: a single-threaded COM apartment, the
// common controls and the settings on the registry of services, as the
// program itself has them.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "services/script/services_factory.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES |
                                                          ICC_LINK_CLASS | ICC_USEREX_CLASSES};
  ::InitCommonControlsEx(&controls);
  GetOptions().SetServiceRegistry(&GetServicesFactory());
  int result = RUN_ALL_TESTS();
  if (SUCCEEDED(com)) ::CoUninitialize();
  return result;
}
