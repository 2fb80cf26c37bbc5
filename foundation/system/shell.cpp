/*
 * Starts programs and documents through ShellExecuteExW and wraps the common file dialogs. OpenUrl
 * accepts http and https addresses alone, tries the given browser and falls back to the system's
 * handler when that start fails. Both ways go through a UrlLauncher, whose virtual methods a
 * caller can replace by passing its own.
 */
#include "foundation/system/shell.h"

#include <commdlg.h>
#include <shellapi.h>

#include "foundation/command_line.h"
#include "foundation/paths/path_util.h"

namespace {

bool StartsWithAsciiNoCase(const std::wstring& text, const wchar_t* prefix) {
  size_t n = wcslen(prefix);
  // Shorter text must be refused first, since the comparison reads n characters from both sides.
  if (text.size() < n) return false;
  return ::CompareStringOrdinal(text.c_str(), static_cast<int>(n), prefix, static_cast<int>(n),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

bool ShellOpen(const std::wstring& file, const std::wstring& parameters, const wchar_t* verb) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // SEE_MASK_ASYNCOK lets the call return before the start has finished, so true does not prove
  // that the program is running.
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_ASYNCOK | SEE_MASK_NOZONECHECKS;
  info.lpVerb = verb ? verb : L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ::ShellExecuteExW(&info) != FALSE;
}

bool RunElevated(const std::wstring& file, const std::wstring& parameters) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.hwnd = ::GetActiveWindow();
  // The runas verb asks the user for consent, and a refusal makes the call return false. No flag
  // suppresses error dialogs here, unlike in ShellOpen.
  info.lpVerb = L"runas";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOW;
  return ::ShellExecuteExW(&info) != FALSE;
}

bool IsWebUrl(const std::wstring& url) {
  // The bare schemes are 7 and 8 characters long, so the size tests demand at least one character
  // after them.
  return (StartsWithAsciiNoCase(url, L"http://") && url.size() > 7) ||
         (StartsWithAsciiNoCase(url, L"https://") && url.size() > 8);
}

bool UrlLauncher::OpenWithProgram(const std::wstring& program, const std::wstring& parameters) {
  return ShellOpen(program, parameters);
}

bool UrlLauncher::OpenWithSystem(const std::wstring& url) {
  // The address is the document to open, so the shell picks the handler of
  // its scheme; it is never passed to a program that would run a file.
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOZONECHECKS;
  info.lpVerb = L"open";
  info.lpFile = url.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ::ShellExecuteExW(&info) != FALSE;
}

bool OpenUrl(const std::wstring& browserPath, const std::wstring& url, UrlLauncher& launcher) {
  // This test precedes both ways of opening, so a refused address reaches neither launcher method.
  if (!IsWebUrl(url)) return false;
  // One quoted argument, so an address with blanks or quotes cannot add
  // options of its own to the browser's command line.
  if (!browserPath.empty() && FileExists(browserPath) &&
      launcher.OpenWithProgram(browserPath, QuoteArgument(url)))
    return true;
  return launcher.OpenWithSystem(url);
}

bool OpenUrl(const std::wstring& browserPath, const std::wstring& url) {
  UrlLauncher launcher;
  return OpenUrl(browserPath, url, launcher);
}

bool ShowOpenFileDialog(HWND owner, const wchar_t* filter, const std::wstring& initialFolder,
                        std::wstring& path) {
  // The leading zero makes the dialog start without a proposed name. A cancelled dialog and an
  // error both give false and leave path unchanged.
  wchar_t file[MAX_PATH] = {};
  OPENFILENAMEW info = {};
  info.lStructSize = sizeof(info);
  info.hwndOwner = owner;
  info.lpstrFilter = filter;
  info.lpstrFile = file;
  info.nMaxFile = MAX_PATH;
  info.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  info.Flags = OFN_FILEMUSTEXIST;
  if (!::GetOpenFileNameW(&info)) return false;
  path = file;
  return true;
}

bool ShowSaveFileDialog(HWND owner, const wchar_t* filter, DWORD& filterIndex, std::wstring& path) {
  wchar_t file[MAX_PATH] = {};
  // copy adds no terminator, so at most 259 characters are taken and the last zero of the cleared
  // buffer remains.
  path.copy(file, MAX_PATH - 1);
  OPENFILENAMEW info = {};
  info.lStructSize = sizeof(info);
  info.hwndOwner = owner;
  info.lpstrFilter = filter;
  info.nFilterIndex = filterIndex;
  info.lpstrFile = file;
  info.nMaxFile = MAX_PATH;
  // OFN_NOCHANGEDIR keeps the process's current directory as it was, whichever folder the user
  // browses to.
  info.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  if (!::GetSaveFileNameW(&info)) return false;
  // The index counts from 1, and the user's choice goes back to the caller only when a file was
  // confirmed.
  filterIndex = info.nFilterIndex;
  path = file;
  return true;
}
