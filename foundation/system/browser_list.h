// The web browsers installed on the machine, as the system registers them
// under "StartMenuInternet".
#pragma once

#include <windows.h>

#include <string>
#include <unordered_map>

struct BrowserInfo {
  // The name of the browser's registry key, which the settings store.
  std::wstring key;
  std::wstring displayName;
  std::wstring programPath;
};

class BrowserList {
 public:
  // Reads the browsers of the machine, then those of the user, which replace
  // machine entries of the same key.
  void Fill();
  // The same below other roots standing for the machine and the user.
  void Fill(HKEY machineRoot, HKEY userRoot);

  // Null when no browser has the key.
  const BrowserInfo* Find(const std::wstring& key) const;
  // Empty when no browser has the key.
  std::wstring GetDisplayName(const std::wstring& key) const;
  std::wstring GetProgramPath(const std::wstring& key) const;

  const std::unordered_map<std::wstring, BrowserInfo>& browsers() const { return browsers_; }

 private:
  void AddBrowsersOf(HKEY root);

  std::unordered_map<std::wstring, BrowserInfo> browsers_;
};

// The process-wide list, filled on first use.
BrowserList& GetBrowserList();

// The key of the system's default browser: the user's choice, else the machine's.
bool GetDefaultBrowserName(std::wstring& name);
bool GetDefaultBrowserName(HKEY userRoot, HKEY machineRoot, std::wstring& name);

// The program that opens links in the browser of the key; the path of an
// existing file, or the program's first argument when the command is a
// command line; empty when no existing file is named.
std::wstring BrowserProgramFromCommand(const std::wstring& command);
