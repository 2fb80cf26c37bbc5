// "Save as..." of the history window: the save dialog offers the export
// plug-ins as file types, and the chosen plug-in writes the whole history.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace windows {

// What the export asks of the user; tests answer in its place.
class HistorySaveDialog {
 public:
  virtual ~HistorySaveDialog() = default;
  // The path comes in as the proposed name; the 1-based file type goes in
  // and out. False when the user cancelled.
  virtual bool Ask(HWND owner, const std::wstring& filter, DWORD& fileType, std::wstring& path);
  // The dialog asked about the name the user typed; a file under the name
  // that the plug-in's extension made of it is asked about here.
  virtual bool ConfirmReplace(HWND owner, const std::wstring& path);
  virtual void ReportFailure(HWND owner, const std::wstring& path);
};

// The name proposed first: the last one saved, else "History" in the data
// folder.
std::wstring ProposedHistoryExportPath();

// Runs the dialog and the export; with no plug-ins nothing happens. A
// failed export is reported and leaves no file of its own under the chosen
// name. True when a file was written.
bool SaveHistoryAs(HWND owner, const std::vector<std::wstring>& plugins, HistorySaveDialog& dialog);

}  // namespace windows
