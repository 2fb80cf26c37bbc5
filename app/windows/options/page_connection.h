// The third options page: the time-out of web requests and the proxy.
#pragma once

#include <optional>
#include <string>

#include "app/windows/options/page.h"
#include "resources/resource.h"
#include "ui/controls/combo_box.h"

namespace windows {

// The port to store for the port edit's text: its number, 0 when it is no
// number, 8080 in place of anything from 65536 up.
int ProxyPortFromText(const std::wstring& text);

// The time-out to store in milliseconds: the selected item's seconds, or
// the stored value while no item is selected (a stored time-out that no
// item offers is kept).
int TimeoutToApply(std::optional<std::wstring> selectedText, int stored);

class PageInternet : public Page<IDD_PAGE_CONNECTION> {
 public:
  static constexpr int kWindowId = 11;
  static constexpr int kManualProxy = 2;

  void OnInit() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnApply() override;
  void OnLocaleChanged() override;

 private:
  void EnableManualFields(bool enable);

  controls::ComboBox timeouts_;
  controls::ComboBox modes_;
  controls::ComboBox schemes_;
};

}  // namespace windows
