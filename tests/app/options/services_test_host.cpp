#include "tests/app/options/services_test_host.h"

#include <algorithm>

#include "foundation/locale/language_pack.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "services/script/services_factory.h"
#include "tests/support/message_pump.h"

namespace options_tests {

const ServiceInfo* RecordRegistry::AddScript(ServiceId id, uint32_t capabilities,
                                             const std::wstring& name) {
  return AddRecord(std::make_unique<ServiceInfo>(ServiceInfo::kScriptService, id, name,
                                                 L"About " + name, capabilities, L""));
}

const ServiceInfo* RecordRegistry::AddDictionary(ServiceId id, const std::wstring& name) {
  return AddRecord(std::make_unique<ServiceInfo>(ServiceInfo::kOfflineDictionary, id, name, L"",
                                                 kCapabilityDictionary, L"C:\\d.xdxf"));
}

PageHost::PageHost(Log& log) : log_(log), app_(log) {
  SetDataDirForTesting(data_.path());
  GetOptions().SetDefaults();
  app_.Create();
}

PageHost::~PageHost() {
  Close();
  GetLanguagePack().Clear();
  GetOptions().SetServiceRegistry(&GetServicesFactory());
  GetOptions().SetDefaults();
  SetDataDirForTesting(L"");
}

bool PageHost::Open(std::unique_ptr<windows::PageBase> page, int windowId, const wchar_t* caption) {
  std::vector<windows::OptionsPageEntry> pages;
  pages.push_back(Entry(std::move(page), windowId, caption));
  window_ = std::make_unique<windows::OptionsWindow>(std::move(pages));
  const bool shown = window_->Show(app_.hwnd());
  testing_support::PumpPending();
  // Cleared after the pump, so entries logged by messages posted during opening go too and a test
  // sees just what its own actions log.
  log_.clear();
  // The window can show although its page was not created, so both are checked.
  return shown && window_->pages()[0].page->IsWindow();
}

void PageHost::Close() {
  // Does nothing to a window already closed, so a test may call this before the destructor does.
  if (window_) window_->Close();
  window_.reset();
  testing_support::PumpPending();
}

bool PageHost::ApplyEnabled() const {
  return ::IsWindowEnabled(::GetDlgItem(window_->hwnd(), windows::kOptionsApply)) != FALSE;
}

void PageHost::DisableApply() const {
  ::EnableWindow(::GetDlgItem(window_->hwnd(), windows::kOptionsApply), FALSE);
}

void PageHost::Press(int id) const {
  HWND dialog = window_->hwnd();
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void PageHost::Click(HWND button) { ::SendMessageW(button, BM_CLICK, 0, 0); }

}  // namespace options_tests
