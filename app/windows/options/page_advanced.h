// The eighth options page: the browser for links, the copy keys, the
// keyboard-layout indicator, the translator domain, switches of text
// capture, reading aloud and mouse mode, and the user's OCR key.
#pragma once

#include <string>

#include "app/windows/options/page.h"
#include "foundation/system/browser_list.h"
#include "resources/resource.h"
#include "ui/controls/combo_box.h"

namespace windows {

class PageAdvanced : public Page<IDD_PAGE_ADVANCED> {
 public:
  static constexpr const wchar_t* kDefaultSignUpUrl = L"https://ocr.space/ocrapi/freekey";

  void OnInit() override;
  void OnNotify(NMHDR& header) override;
  void OnApply() override;

  // Where the link for a free OCR key leads.
  void SetSignUpUrl(std::wstring url) { signUpUrl_ = std::move(url); }

 protected:
  // The installed browsers and the key of the system's default one.
  virtual const BrowserList& Browsers();
  virtual bool DefaultBrowserKey(std::wstring& key);
  // Fetches the translator token for the domain now in the settings,
  // without making the dialog wait for the transfer.
  virtual void RefreshToken();

 private:
  void FillBrowsers();
  void ApplyBrowser();

  std::wstring defaultBrowser_;
  std::wstring signUpUrl_ = kDefaultSignUpUrl;
  controls::ComboBox browsers_;
  controls::ComboBox copyActions_;
  controls::ComboBox indicators_;
  controls::ComboBox domains_;
};

}  // namespace windows
