// Saving the translation history through the export plug-ins: the list of
// usable plug-ins, the file types they offer to the save dialog, the plug-in
// of a chosen file name, and the export itself. Every step loads the
// plug-ins afresh.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "foundation/service_registry/service_info.h"

class History;

// The "*.js" files of the "History" folder of "Plugins" that load, in the
// order the folder lists them; false only when the program folder is unknown.
bool LoadHistoryExportScripts(std::vector<std::wstring>& paths);
// The same for a folder given.
bool LoadHistoryExportScriptsFrom(const std::wstring& folder, std::vector<std::wstring>& paths);

// "description (*.ext)", NUL, "*.ext", NUL for each plug-in and one more NUL
// at the end, within the save dialog's 1024 characters: the first plug-in
// that does not fit is left out with all that follow.
std::wstring BuildHistoryExportFilter(const std::vector<std::wstring>& paths);

// The 1-based position of the first plug-in whose extension is the file
// name's (blind to case); 0 when none is or the name has no extension.
size_t FindHistoryScriptForExtension(const std::vector<std::wstring>& paths,
                                     const std::wstring& fileName);

// The whole process-wide history through the plug-in, written to the path as
// UTF-8 with a byte-order mark; the result is whether the write succeeded.
bool ExportHistoryWithScript(const std::wstring& plugin, const std::wstring& path);

// The same for a given history, with the names of its services from the
// lookup (an unknown id gives an empty name).
using ServiceNameLookup = std::function<std::wstring(ServiceId)>;
bool ExportHistoryWithScript(const std::wstring& plugin, const History& history,
                             const ServiceNameLookup& serviceName, const std::wstring& path);
