/*
 * Decides for which windows the program stays out of the way, from pairs of program name and
 * window class. Two lists are kept side by side: in disabled mode windows on the disabled list are
 * excluded, in enabled mode all windows except those on the enabled list. IsExcluded picks the
 * test by the current mode. The lists are filled by the defaults, by an older exceptions file or
 * by ReadJson, and the entries all pass through Add, which keeps out empty pairs and duplicates.
 * ToJson writes the form that ReadJson takes.
 */
#include "foundation/settings/exception_list.h"

#include "foundation/json/array.h"
#include "foundation/json/parser.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/system/process_info.h"
#include "foundation/system/window_functions.h"
#include "foundation/text/text_file.h"

namespace {

// The class of the program's own hot-key field, where keys must always reach us.
const wchar_t kHotKeyFieldClass[] = L"Verbalynx_HotKeyControl";

bool EqualNoCase(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// An empty field matches anything: {"", "ListBox"} covers list boxes in every program,
// {"mstsc.exe", ""} every window of that program. One matching entry is enough.
bool Matches(const std::vector<ExceptionEntry>& entries, const std::wstring& program,
             const std::wstring& windowClass) {
  for (const ExceptionEntry& entry : entries) {
    if (!entry.program.empty() && !EqualNoCase(entry.program, program)) continue;
    if (!entry.windowClass.empty() && !EqualNoCase(entry.windowClass, windowClass)) continue;
    // With both fields empty the two tests above would let every window match, so such an entry is
    // passed over.
    if (entry.program.empty() && entry.windowClass.empty()) continue;
    return true;
  }
  return false;
}

// Pairs of texts [program, class]; anything else is skipped.
void ReadPairs(const json::Array& pairs, ExceptionList& list, bool mode) {
  for (const auto& element : pairs.elements()) {
    const json::Array* pair = nullptr;
    // A pair must have exactly two elements. One malformed element is skipped without losing the
    // rest of the list.
    if (!element->GetArray(&pair) || pair->Count() != 2) continue;
    std::wstring program, windowClass;
    pair->GetString(0, &program);
    pair->GetString(1, &windowClass);
    list.Add(program, windowClass, mode);
  }
}

// Keeps the order program, then class, which ReadPairs relies on.
std::unique_ptr<json::Array> WritePairs(const std::vector<ExceptionEntry>& entries) {
  auto pairs = std::make_unique<json::Array>();
  for (const ExceptionEntry& entry : entries) {
    auto pair = std::make_unique<json::Array>();
    pair->Push(std::make_unique<json::String>(entry.program));
    pair->Push(std::make_unique<json::String>(entry.windowClass));
    pairs->Push(std::move(pair));
  }
  return pairs;
}

}  // namespace

void ExceptionList::SetBuiltInDefaults() {
  disabledMode_ = true;
  // Empties both lists, so calling this again gives the same defaults and also drops the enabled
  // list.
  Clear();
  for (const wchar_t* windowClass : {L"SysListView32", L"SysTreeView32", L"ListBox", L"ScrollBar",
                                     L"ComboBox", L"msctls_hotkey32", L"ConsoleWindowClass"})
    Add(L"", windowClass, kDisabled);
  Add(L"mstsc.exe", L"", kDisabled);
}

// Replaces the disabled list with the content of an older file, which is used up by this. Once its
// text has been read the file is deleted, even if it turns out not to hold an array, so it is not
// tried again at the next start.
bool ExceptionList::ImportLegacyFile(const std::wstring& path) {
  std::wstring text;
  // A file that cannot be read now is left for a later start, so that a
  // passing lock does not lose the user's list.
  if (!ReadTextFile(path, text)) return false;
  std::unique_ptr<json::Value> root = json::Parse(text);
  ::DeleteFileW(path.c_str());
  const json::Array* pairs = nullptr;
  if (!root || !root->GetArray(&pairs)) return false;
  // Reached only with a valid array, so a failed import leaves the lists as they were. The enabled
  // list is not touched.
  Clear(kDisabled);
  ReadPairs(*pairs, *this, kDisabled);
  return true;
}

// The older file wins over the built-in entries and is not merged with them. An empty array in it
// therefore gives an empty disabled list.
void ExceptionList::SetDefaults(const std::wstring& legacyFilePath) {
  disabledMode_ = true;
  if (!legacyFilePath.empty() && FileExists(legacyFilePath) && ImportLegacyFile(legacyFilePath))
    return;
  SetBuiltInDefaults();
}

void ExceptionList::SetDefaults() {
  std::wstring legacy;
  // An empty path makes the other overload go straight to the built-in entries.
  if (!GetExceptionsFilePath(legacy)) legacy.clear();
  SetDefaults(legacy);
}

bool ExceptionList::Add(const std::wstring& program, const std::wstring& windowClass, bool mode) {
  if (program.empty() && windowClass.empty()) return false;
  // Find compares the exact text, so entries differing only in case are kept as two, although
  // Matches treats them alike.
  if (Find(program, windowClass, mode) >= 0) return false;
  List(mode).push_back({program, windowClass});
  return true;
}

bool ExceptionList::Remove(const std::wstring& program, const std::wstring& windowClass,
                           bool mode) {
  int index = Find(program, windowClass, mode);
  if (index < 0) return false;
  List(mode).erase(List(mode).begin() + index);
  return true;
}

// Here an empty field is plain text and not a wildcard: looking for {"", "ListBox"} finds only
// that very entry. The result is an index into the list of the mode, or -1.
int ExceptionList::Find(const std::wstring& program, const std::wstring& windowClass,
                        bool mode) const {
  const std::vector<ExceptionEntry>& entries = GetEntries(mode);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].program == program && entries[i].windowClass == windowClass)
      return static_cast<int>(i);
  return -1;
}

void ExceptionList::Clear(bool mode) { List(mode).clear(); }

void ExceptionList::Clear() {
  disabled_.clear();
  enabled_.clear();
}

bool ExceptionList::IsExcluded(HWND window) const {
  return disabledMode_ ? IsExcludedInDisabledMode(window, false) : IsExcludedInEnabledMode(window);
}

// A window that is null or whose class cannot be read is not excluded, as this mode excludes only
// what is listed. IsExcludedInEnabledMode answers the other way round.
bool ExceptionList::IsExcludedInDisabledMode(HWND window, bool popupTest) const {
  if (!window) return false;
  // The extra test is for callers that ask for it; IsExcluded does not. It excludes pop-up windows
  // whose class has its own, a shared or the parent's device context, whatever the list says.
  if (popupTest && disabledMode_) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD classStyle = static_cast<DWORD>(::GetClassLongPtrW(window, GCL_STYLE));
    if ((style & WS_POPUP) && (classStyle & (CS_OWNDC | CS_CLASSDC | CS_PARENTDC))) return true;
  }
  std::wstring windowClass;
  if (!GetWindowClassName(window, windowClass)) return false;
  // Comes before the list, so the hot-key field is excluded even with an empty list.
  if (EqualNoCase(windowClass, kHotKeyFieldClass)) return true;
  std::wstring program;
  GetWindowProcessName(window, program);
  // If the program name is empty, entries that name a program cannot match, while those with only
  // a class still can.
  return Matches(disabled_, program, windowClass);
}

// Whatever cannot be identified is excluded, since only listed windows are let through. The
// hot-key field is tested first so that not even an entry for it lets it through.
bool ExceptionList::IsExcludedInEnabledMode(HWND window) const {
  if (!window) return true;
  std::wstring windowClass;
  if (!GetWindowClassName(window, windowClass)) return true;
  if (EqualNoCase(windowClass, kHotKeyFieldClass)) return true;
  std::wstring program;
  GetWindowProcessName(window, program);
  return !Matches(enabled_, program, windowClass);
}

// A value that is not an object returns false before anything changes. Otherwise both lists are
// emptied first, so an array missing from the object leaves its list empty and no earlier entries
// remain.
bool ExceptionList::ReadJson(const json::Value* value) {
  const json::Object* object = nullptr;
  if (!value || !value->GetObject(&object)) return false;
  bool disabledMode = true;
  object->GetBool(L"DisabledMode", &disabledMode);
  disabledMode_ = disabledMode;
  Clear();
  json::Array* pairs = nullptr;
  if (object->GetArray(L"Disabled", &pairs)) ReadPairs(*pairs, *this, kDisabled);
  if (object->GetArray(L"Enabled", &pairs)) ReadPairs(*pairs, *this, kEnabled);
  return true;
}

// Both lists are written whatever the mode is, so switching modes does not lose the entries of the
// other one.
std::unique_ptr<json::Object> ExceptionList::ToJson() const {
  auto object = std::make_unique<json::Object>();
  object->Set(L"DisabledMode", std::make_unique<json::Boolean>(disabledMode_));
  object->Set(L"Disabled", WritePairs(disabled_));
  object->Set(L"Enabled", WritePairs(enabled_));
  return object;
}
