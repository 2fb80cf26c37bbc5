// Opening files and links, elevated starts and the common file dialogs.
#pragma once

#include <windows.h>

#include <string>

// Opens the file with the verb ("open" when null) without error dialogs.
bool ShellOpen(const std::wstring& file, const std::wstring& parameters,
               const wchar_t* verb = nullptr);
// Starts the file as administrator, owned by the active window.
bool RunElevated(const std::wstring& file, const std::wstring& parameters);

// Only web addresses are opened: anything else could name a local program
// that the system's handler would start.
bool IsWebUrl(const std::wstring& url);

// How a link is opened; tests put a recorder in its place.
class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // Starts the browser program with the parameters.
  virtual bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters);
  // Hands the address to the system's handler of its scheme.
  virtual bool OpenWithSystem(const std::wstring& url);
};

// Opens the web address in the browser program when it exists and starts,
// else through the system's handler.
bool OpenUrl(const std::wstring& browserPath, const std::wstring& url);
bool OpenUrl(const std::wstring& browserPath, const std::wstring& url, UrlLauncher& launcher);

// The filter is the dialog's list of description and pattern pairs, each
// ending in a zero, the whole list in two zeros.
bool ShowOpenFileDialog(HWND owner, const wchar_t* filter, const std::wstring& initialFolder,
                        std::wstring& path);
// The path comes in as the proposed file name; the filter index goes in and out.
bool ShowSaveFileDialog(HWND owner, const wchar_t* filter, DWORD& filterIndex, std::wstring& path);
