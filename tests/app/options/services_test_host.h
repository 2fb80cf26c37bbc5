// What the tests of the services, appearance, exceptions and updates pages
// share: one real page inside a real options window over a stand-in for the
// application window, and a registry of services with records of both kinds.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/windows/options/options_window.h"
#include "foundation/service_registry/service_registry.h"
#include "tests/app/options/options_test_support.h"
#include "tests/support/fake_service_registry.h"
#include "tests/support/test_paths.h"

namespace options_tests {

// The test registry with records of both kinds.
class RecordRegistry : public testing_support::FakeServiceRegistry {
 public:
  const ServiceInfo* AddScript(ServiceId id, uint32_t capabilities, const std::wstring& name);
  const ServiceInfo* AddDictionary(ServiceId id, const std::wstring& name);
};

// A fresh data folder and default settings; Open shows an options window
// with the one page.
class PageHost {
 public:
  explicit PageHost(Log& log);
  ~PageHost();

  bool Open(std::unique_ptr<windows::PageBase> page, int windowId, const wchar_t* caption);
  void Close();

  windows::OptionsWindow& window() { return *window_; }
  HWND app() const { return app_.hwnd(); }
  HWND Item(HWND page, int id) const { return ::GetDlgItem(page, id); }
  bool ApplyEnabled() const;
  void DisableApply() const;
  // OK, Apply or Cancel of the options window.
  void Press(int id) const;
  // A click on a page's button, as the user gives it.
  static void Click(HWND button);

 private:
  testing_support::TempFolder data_;
  Log& log_;
  ApplicationStandIn app_;
  std::unique_ptr<windows::OptionsWindow> window_;
};

}  // namespace options_tests
