/*
 * Builds a map of browsers from the registry and answers lookups by key name. Fill empties the map
 * and runs AddBrowsersOf for the machine root and then the user root. Each launch command is
 * reduced to a program path, and a browser whose program file does not exist is left out.
 * GetBrowserList hands out one shared list, while GetDefaultBrowserName bypasses it and reads the
 * registry on each call.
 */
#include "foundation/system/browser_list.h"

#include "foundation/command_line.h"
#include "foundation/paths/path_util.h"
#include "foundation/system/registry.h"

namespace {

const wchar_t kClientsKey[] = L"Software\\Clients\\StartMenuInternet";
const wchar_t kClientsKeyWow[] = L"Software\\WOW6432Node\\Clients\\StartMenuInternet";

}  // namespace

std::wstring BrowserProgramFromCommand(const std::wstring& command) {
  // The whole text is tried as a path before parsing, so an unquoted path with blanks and no
  // arguments is taken as it stands.
  if (FileExists(command)) return command;
  CommandLine split;
  split.Parse(command);
  const std::wstring& program = split.GetProgramPath();
  return FileExists(program) ? program : std::wstring();
}

void BrowserList::AddBrowsersOf(HKEY root) {
  platform::RegKey clients;
  // The two lists are not merged: the native one is opened only when the WOW6432Node one cannot
  // be.
  if (!OpenRegistryKey(root, kClientsKeyWow, KEY_READ, clients) &&
      !OpenRegistryKey(root, kClientsKey, KEY_READ, clients))
    return;
  for (DWORD index = 0;; ++index) {
    wchar_t name[MAX_PATH + 1] = {};
    // RegEnumKeyExW overwrites the length with the name's length without its zero, so the full
    // buffer size is set anew on each pass.
    DWORD length = MAX_PATH + 1;
    LONG result =
        ::RegEnumKeyExW(clients.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
    // A name that does not fit the buffer is skipped, and the loop still moves on to the next
    // index.
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    BrowserInfo browser;
    browser.key.assign(name, length);
    // The browser's own key always sits below the native path, whichever of
    // the two lists named it.
    std::wstring browserKey = std::wstring(kClientsKey) + L"\\" + browser.key;
    // A missing display name leaves the field empty and keeps the browser; a missing command drops
    // it.
    ReadRegistryString(root, browserKey.c_str(), nullptr, browser.displayName);
    std::wstring command;
    if (!ReadRegistryString(root, (browserKey + L"\\shell\\open\\command").c_str(), nullptr,
                            command))
      continue;
    browser.programPath = BrowserProgramFromCommand(command);
    if (browser.programPath.empty()) continue;
    std::wstring key = browser.key;
    browsers_[key] = std::move(browser);
  }
}

void BrowserList::Fill(HKEY machineRoot, HKEY userRoot) {
  browsers_.clear();
  AddBrowsersOf(machineRoot);
  AddBrowsersOf(userRoot);
}

void BrowserList::Fill() { Fill(HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER); }

const BrowserInfo* BrowserList::Find(const std::wstring& key) const {
  auto it = browsers_.find(key);
  return it == browsers_.end() ? nullptr : &it->second;
}

std::wstring BrowserList::GetDisplayName(const std::wstring& key) const {
  const BrowserInfo* browser = Find(key);
  return browser ? browser->displayName : std::wstring();
}

std::wstring BrowserList::GetProgramPath(const std::wstring& key) const {
  const BrowserInfo* browser = Find(key);
  return browser ? browser->programPath : std::wstring();
}

BrowserList& GetBrowserList() {
  static BrowserList list;
  // The comma expression runs Fill inside the initialisation of a static, which C++ performs once
  // even when threads make the first call together.
  static const bool filled = (list.Fill(), true);
  (void)filled;
  return list;
}

bool GetDefaultBrowserName(HKEY userRoot, HKEY machineRoot, std::wstring& name) {
  return ReadRegistryString(userRoot, kClientsKey, nullptr, name) ||
         ReadRegistryString(machineRoot, kClientsKey, nullptr, name);
}

bool GetDefaultBrowserName(std::wstring& name) {
  return GetDefaultBrowserName(HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, name);
}
