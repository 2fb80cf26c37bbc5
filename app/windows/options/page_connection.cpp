/*
 * Moves the time-out and the proxy settings between the stored options and the page's controls.
 * OnInit binds the combo boxes and fills the two lists whose texts need no translation;
 * OnLocaleChanged fills the mode list and the edits, so both have to run before OnApply reads the
 * page. OnApply builds a full set of proxy settings, compares it with the stored one and sends one
 * notice for a change of the time-out, the proxy or both.
 */
#include "app/windows/options/page_connection.h"

#include <commctrl.h>

#include <climits>

#include "app/windows/options/page_number_text.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/windows_version.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"

namespace windows {
namespace {

// Shown in seconds but carried as item data in milliseconds, the unit of options.timeout: 15 is
// added with the data 15000.
constexpr int kTimeoutSeconds[] = {5, 10, 15, 30, 60, 120};

struct ProxyModeItem {
  int mode;
  const wchar_t* text;
};
// The list's order; the language pack numbers the texts by mode.
constexpr ProxyModeItem kProxyModes[] = {
    {1, L"No proxy"},
    {0, L"Use system proxy settings"},
    {3, L"Auto-detect proxy settings"},
    {2, L"Manual proxy configuration"},
};

struct SchemeItem {
  const wchar_t* text;
  int scheme;
};
// The first entry is also the fallback: OnInit selects index 0 when the stored scheme matches none
// of these.
constexpr SchemeItem kSchemes[] = {{L"HTTP", 0}, {L"SOCKS4", 4}, {L"SOCKS5", 5}};

struct ProxyEdit {
  int id;
  const wchar_t* cue;
};
// OnLocaleChanged pairs these with its array of values by position, so the order must stay host,
// port, user name, password.
constexpr ProxyEdit kProxyEdits[] = {
    {IDC_CONNECTION_HOST, L"Host"},
    {IDC_CONNECTION_PORT, L"Port"},
    {IDC_CONNECTION_USERNAME, L"Username"},
    {IDC_CONNECTION_PASSWORD, L"Password"},
};

std::optional<std::wstring> SelectedText(const controls::ComboBox& combo) {
  if (combo.GetCurSel() < 0) return std::nullopt;
  std::wstring text;
  if (!combo.GetItemText(text)) return std::nullopt;
  return text;
}

}  // namespace

int ProxyPortFromText(const std::wstring& text) {
  // The limit is one above the highest port, so a result of 65536 marks a number out of range:
  // "65535" is kept, while "70000" becomes 8080.
  const unsigned port = ParseLeadingNumber(text, 65536);
  return port >= 65536 ? 8080 : static_cast<int>(port);
}

int TimeoutToApply(std::optional<std::wstring> selectedText, int stored) {
  if (!selectedText) return stored;
  // INT_MAX / 1000 is 2147483, and 2147483 * 1000 = 2147483000 still fits an int.
  return static_cast<int>(ParseLeadingNumber(*selectedText, INT_MAX / 1000) * 1000);
}

void PageInternet::OnInit() {
  timeouts_.SetHandle(GetItem(IDC_CONNECTION_TIMEOUT));
  modes_.SetHandle(GetItem(IDC_CONNECTION_PROXY_MODE));
  schemes_.SetHandle(GetItem(IDC_CONNECTION_PROXY_SCHEME));
  const Options& options = GetOptions();
  for (int seconds : kTimeoutSeconds) timeouts_.AddItem(std::to_wstring(seconds), seconds * 1000);
  timeouts_.SelectByData(options.timeout);
  for (const SchemeItem& item : kSchemes) schemes_.AddItem(item.text, item.scheme);
  if (schemes_.SelectByData(options.proxy.scheme) < 0) schemes_.SetCurSel(0);
  // The mode list has no items yet at this point, so the stored mode decides.
  EnableManualFields(options.proxy.mode == kManualProxy);
}

void PageInternet::OnLocaleChanged() {
  const Options& options = GetOptions();
  modes_.ResetContent();
  for (const ProxyModeItem& item : kProxyModes)
    modes_.AddItem(
        GetLocalizedControlItemText(kWindowId, IDC_CONNECTION_PROXY_MODE, item.mode, item.text),
        item.mode);
  modes_.SelectByData(options.proxy.mode);

  // The null in second place stands for the port, which is a number and takes its text from the
  // string below.
  const std::wstring* values[] = {&options.proxy.host, nullptr, &options.proxy.user,
                                  &options.proxy.password};
  const std::wstring port = std::to_wstring(options.proxy.port);
  // Older systems draw the cue banner flush against the border.
  const wchar_t* lead = GetWindowsVersion() < kWindowsVista ? L" " : L"";
  for (size_t i = 0; i < std::size(kProxyEdits); ++i) {
    const ProxyEdit& edit = kProxyEdits[i];
    const std::wstring cue = lead + GetLocalizedControlText(kWindowId, edit.id, edit.cue);
    HWND window = GetItem(edit.id);
    ::SendMessageW(window, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(cue.c_str()));
    ::SetWindowTextW(window, values[i] ? values[i]->c_str() : port.c_str());
  }
}

void PageInternet::EnableManualFields(bool enable) {
  ::EnableWindow(schemes_.handle(), enable ? TRUE : FALSE);
  // The edits keep their text while greyed, and OnApply reads them in every mode, so the host and
  // port survive a switch away from the manual proxy.
  for (const ProxyEdit& edit : kProxyEdits) ::EnableWindow(GetItem(edit.id), enable ? TRUE : FALSE);
}

void PageInternet::OnCommand(HWND control, UINT code, WPARAM wparam) {
  // Selections made by program send no CBN_SELCHANGE, which is why OnInit sets the state of the
  // fields itself.
  if (code == CBN_SELCHANGE && control == modes_.handle())
    EnableManualFields(modes_.GetItemData() == kManualProxy);
}

void PageInternet::OnApply() {
  Options& options = GetOptions();
  bool changed = false;
  const int timeout = TimeoutToApply(SelectedText(timeouts_), options.timeout);
  if (timeout != options.timeout) {
    options.timeout = timeout;
    changed = true;
  }

  // Starting from a copy keeps the stored mode or scheme when its list has no selection (-1), and
  // leaves the stored settings untouched for the comparison below.
  ProxySettings proxy = options.proxy;
  const LRESULT mode = modes_.GetItemData();
  if (mode != -1) proxy.mode = static_cast<int>(mode);
  proxy.host = wingui::GetText(GetItem(IDC_CONNECTION_HOST));
  proxy.user = wingui::GetText(GetItem(IDC_CONNECTION_USERNAME));
  proxy.password = wingui::GetText(GetItem(IDC_CONNECTION_PASSWORD));
  proxy.port = ProxyPortFromText(wingui::GetText(GetItem(IDC_CONNECTION_PORT)));
  // The port is written back so that the edit shows the value in use, such as 8080 after a typed
  // 70000. SetWindowTextW makes the edit send EN_CHANGE, so tracking is off for that call.
  TrackChanges(false);
  ::SetWindowTextW(GetItem(IDC_CONNECTION_PORT), std::to_wstring(proxy.port).c_str());
  TrackChanges(true);
  const LRESULT scheme = schemes_.GetItemData();
  if (scheme != -1) proxy.scheme = static_cast<int>(scheme);

  const ProxySettings& stored = options.proxy;
  if (proxy.mode != stored.mode || proxy.port != stored.port || proxy.scheme != stored.scheme ||
      proxy.host != stored.host || proxy.user != stored.user || proxy.password != stored.password) {
    options.proxy = proxy;
    changed = true;
  }
  if (changed) NotifyOptionsChanged(kOptionsChangedProxy);
}

}  // namespace windows
