// The fifth options page: the languages that the program's language lists
// offer; an unchecked one is left out of them.
#pragma once

#include "app/windows/options/page.h"
#include "resources/resource.h"

namespace windows {

class PageLanguages : public Page<IDD_PAGE_LANGUAGES> {
 public:
  void OnInit() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnApply() override;

  HWND list() const { return list_; }

 private:
  void FitColumnsToNames();

  HWND list_ = nullptr;
};

}  // namespace windows
