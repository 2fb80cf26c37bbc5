/*
 * Exports the history to a file the user chooses. SaveHistoryAs proposes a path, lets the dialog
 * settle path and type, completes the extension, and has the chosen script write the file. The
 * file type is a one-based index into the plug-in list throughout.
 */
#include "app/windows/history/history_save_as.h"

#include "app/program_version.h"
#include "app/windows/history/history_texts.h"
#include "foundation/locale/language_pack.h"
#include "foundation/locale/localized_format.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "resources/resource.h"
#include "services/providers/history_export.h"
#include "services/providers/history_script.h"

namespace windows {

bool HistorySaveDialog::Ask(HWND owner, const std::wstring& filter, DWORD& fileType,
                            std::wstring& path) {
  return ShowSaveFileDialog(owner, filter.c_str(), fileType, path);
}

bool HistorySaveDialog::ConfirmReplace(HWND owner, const std::wstring& path) {
  const std::wstring text =
      FormatLocalizedText(GetLocalizedString(IDS_HISTORY_EXPORT_REPLACE), {path});
  return ::MessageBoxW(owner, text.c_str(), app::kProductName, MB_YESNO | MB_ICONWARNING) == IDYES;
}

void HistorySaveDialog::ReportFailure(HWND owner, const std::wstring& path) {
  const std::wstring text =
      FormatLocalizedText(GetLocalizedString(IDS_HISTORY_EXPORT_FAILED), {path});
  ::MessageBoxW(owner, text.c_str(), app::kProductName, MB_OK | MB_ICONINFORMATION);
}

std::wstring ProposedHistoryExportPath() {
  const std::wstring& saved = GetOptions().save_history_path;
  if (!saved.empty()) return saved;
  std::wstring path;
  return GetDataFilePath(L"History", false, path) ? path : std::wstring(L"History");
}

bool SaveHistoryAs(HWND owner, const std::vector<std::wstring>& plugins,
                   HistorySaveDialog& dialog) {
  if (plugins.empty()) return false;
  std::wstring path = ProposedHistoryExportPath();
  const std::wstring filter = BuildHistoryExportFilter(plugins);
  // Zero means that no script claims the extension. Otherwise the extension is cut off, since the
  // type finally chosen adds its own below.
  DWORD fileType = static_cast<DWORD>(FindHistoryScriptForExtension(plugins, path));
  if (fileType) path = RemoveExtension(path);
  if (!dialog.Ask(owner, filter, fileType, path)) return false;
  // Guards the index: with three plug-ins only 1 to 3 pass.
  if (fileType < 1 || fileType > plugins.size()) return false;

  const std::wstring& plugin = plugins[fileType - 1];
  plugins::HistoryScript script;
  if (script.Load(plugin)) {
    const std::wstring chosen = path;
    path = AppendExportExtension(chosen, script.FileExtension());
    // Asks only when the extension changed the name: "a" turned into "a.txt" may hit a file the
    // user never named.
    if (path != chosen && ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
        !dialog.ConfirmReplace(owner, path))
      return false;
  }
  // The plug-in writes into a file of its own first, so a failure leaves an
  // older file under the name as it was.
  const bool written = ExportHistoryWithScript(plugin, path);
  // Remembered even when the export failed, so the next attempt proposes the same path; the early
  // returns above leave the option alone.
  GetOptions().save_history_path = path;
  if (!written) dialog.ReportFailure(owner, path);
  return written;
}

}  // namespace windows
