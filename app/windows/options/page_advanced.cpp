/*
 * Fills the advanced page from the settings and writes its controls back on Apply. Browsers are
 * listed by display name but stored by key, so applying looks the name up again, while the copy
 * action and indicator are stored as list positions and the domain as text. Changes of browser and
 * indicator are announced to the application window, and a new domain starts a token fetch on a
 * separate thread.
 */
#include "app/windows/options/page_advanced.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "foundation/base/thread.h"
#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "services/script/tokens.h"

namespace windows {
namespace {

// The position in this array is what copy_action stores, so reordering the entries changes the
// meaning of saved settings. The same holds for kIndicators and layout_indicator.
constexpr const wchar_t* kCopyActions[] = {L"Ctrl + C", L"Ctrl + Insert"};
constexpr const wchar_t* kIndicators[] = {L"None", L"Language code", L"Language name"};
// Stored as text, so order matters only for the first entry, which is the fallback.
constexpr const wchar_t* kDomains[] = {L"com", L"cn"};
constexpr wchar_t kSignUpLink[] = L"<A HREF=\"\">Register here for free OCR API key</A>";

struct CheckSetting {
  int id;
  bool Options::*field;
};
// One table serves both OnInit and OnApply, so a switch added here is loaded and saved alike.
constexpr CheckSetting kChecks[] = {
    {IDC_ADVANCED_GUI_TRANSLATION, &Options::enable_gui_translation},
    {IDC_ADVANCED_SLOWER_LISTENING, &Options::enable_slower_listening},
    {IDC_ADVANCED_REMOVE_LINE_BREAKS, &Options::remove_line_breaks},
    {IDC_ADVANCED_MOUSE_MODE_ON_CTRL, &Options::enable_mouse_mode_on_ctrl},
    {IDC_ADVANCED_TRAY_CLICK_MOUSE_MODE, &Options::switch_mouse_mode_on_tray_click},
};

// The token fetch of a new domain, on a thread of its own that deletes the
// job when the fetch is over, so closing the dialog never waits for it.
class TokenRefreshJob : public base::Runnable {
 public:
  static void Start() {
    auto* job = new TokenRefreshJob;
    // If the thread does not start, Run never deletes the job, so it is deleted here. After a
    // successful start the job must not be touched, as it may already be gone.
    if (!job->thread_.Start(job)) delete job;
  }
  void Run() override {
    GetGoogleToken(true);
    // Has to stay the last statement, because thread_ and the other members go with the object.
    delete this;
  }

 private:
  base::Thread thread_;
};

}  // namespace

const BrowserList& PageAdvanced::Browsers() { return GetBrowserList(); }

bool PageAdvanced::DefaultBrowserKey(std::wstring& key) { return GetDefaultBrowserName(key); }

void PageAdvanced::RefreshToken() { TokenRefreshJob::Start(); }

void PageAdvanced::OnInit() {
  browsers_.SetHandle(GetItem(IDC_ADVANCED_BROWSER));
  copyActions_.SetHandle(GetItem(IDC_ADVANCED_COPY_ACTION));
  indicators_.SetHandle(GetItem(IDC_ADVANCED_LAYOUT_INDICATOR));
  domains_.SetHandle(GetItem(IDC_ADVANCED_DOMAIN));
  const Options& options = GetOptions();

  FillBrowsers();
  for (int i = 0; i < static_cast<int>(std::size(kCopyActions)); ++i)
    copyActions_.AddItem(kCopyActions[i], i);
  copyActions_.SetCurSel(options.copy_action);
  for (int i = 0; i < static_cast<int>(std::size(kIndicators)); ++i)
    indicators_.AddItem(kIndicators[i], i);
  indicators_.SetCurSel(options.layout_indicator);
  for (const wchar_t* domain : kDomains) domains_.AddString(domain);
  // A stored domain that is not listed shows as the first entry. With "de" stored the box shows
  // "com", and the next Apply stores "com" and fetches a token for it.
  if (options.preferred_domain.empty() || domains_.SelectByText(options.preferred_domain) < 0)
    domains_.SetCurSel(0);

  for (const CheckSetting& check : kChecks) SetChecked(check.id, options.*check.field);
  ::SetDlgItemTextW(hwnd(), IDC_ADVANCED_OCR_KEY, options.ocr_api_key.c_str());
  ::SetDlgItemTextW(hwnd(), IDC_ADVANCED_OCR_KEY_LINK, kSignUpLink);
}

// Selects the user's browser if it is still listed, otherwise the system default, and leaves the
// box unselected if neither can be found.
void PageAdvanced::FillBrowsers() {
  defaultBrowser_.clear();
  DefaultBrowserKey(defaultBrowser_);
  const BrowserList& list = Browsers();
  std::vector<std::wstring> names;
  for (const auto& [key, info] : list.browsers()) names.push_back(info.displayName);
  // The registry gives no order; the user finds a browser by its name.
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) browsers_.AddString(name);

  const std::wstring& chosen = GetOptions().default_browser_id;
  if (!chosen.empty() && browsers_.SelectByText(list.GetDisplayName(chosen)) >= 0) return;
  const std::wstring fallback = list.GetDisplayName(defaultBrowser_);
  if (!fallback.empty()) browsers_.SelectByText(fallback);
}

void PageAdvanced::OnNotify(NMHDR& header) {
  if (header.idFrom != IDC_ADVANCED_OCR_KEY_LINK) return;
  if (header.code != NM_CLICK && header.code != NM_RETURN) return;
  // Uses the browser from the settings, so a choice not yet applied has no effect here.
  OpenUrl(GetOptions().GetDefaultBrowserPath(), signUpUrl_);
}

// Finds the key for the shown name; if two browsers share a display name, the first in the map
// wins. With nothing shown, the setting stays and no notice is sent.
void PageAdvanced::ApplyBrowser() {
  std::wstring shown;
  browsers_.GetItemText(shown);
  if (shown.empty()) return;
  for (const auto& [key, info] : Browsers().browsers()) {
    if (info.displayName != shown) continue;
    // The system default is stored as an empty id, which FillBrowsers resolves afresh, so the
    // choice follows a later change of that default.
    GetOptions().default_browser_id = key == defaultBrowser_ ? std::wstring() : key;
    break;
  }
  NotifyOptionsChanged(kOptionsChangedBrowser);
}

void PageAdvanced::OnApply() {
  Options& options = GetOptions();
  ApplyBrowser();

  const LRESULT copyAction = copyActions_.GetItemData();
  // -1 means no selection, and the old value is kept.
  if (copyAction != -1) options.copy_action = static_cast<int>(copyAction);

  const LRESULT indicator = indicators_.GetItemData();
  // Only a real change is announced. The value is stored first, because the notice carries just a
  // code and is handled before the call returns.
  if (indicator != -1 && indicator != options.layout_indicator) {
    options.layout_indicator = static_cast<int>(indicator);
    NotifyOptionsChanged(kOptionsChangedLayoutIndicator);
  }

  std::wstring domain;
  domains_.GetItemText(domain);
  if (!domain.empty() && domain != options.preferred_domain) {
    // Must precede RefreshToken, which fetches for the domain in the settings.
    options.preferred_domain = domain;
    RefreshToken();
  }

  for (const CheckSetting& check : kChecks) options.*check.field = IsChecked(check.id);
  options.ocr_api_key = wingui::GetText(GetItem(IDC_ADVANCED_OCR_KEY));
}

}  // namespace windows
