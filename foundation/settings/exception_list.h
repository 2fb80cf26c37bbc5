// The programs and windows in which text capture and the hot keys are
// switched off ("Disabled for these programs:"), or, in the other mode, the
// only ones in which they work ("Enabled for these programs:").
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/json/object.h"
#include "foundation/json/value.h"

// An empty part matches anything; never both parts empty.
struct ExceptionEntry {
  // The file name of the program, without folder.
  std::wstring program;
  std::wstring windowClass;
};

class ExceptionList {
 public:
  // Mode flags: true names the Disabled list, false the Enabled list.
  static constexpr bool kDisabled = true;
  static constexpr bool kEnabled = false;

  // Disabled mode; the older "Exceptions.json" of the data folder is taken
  // over when there is one, otherwise the built-in entries.
  void SetDefaults();
  // The same with the older file at the path.
  void SetDefaults(const std::wstring& legacyFilePath);
  // Disabled mode with the built-in entries only, whatever files exist.
  void SetBuiltInDefaults();

  // False for two empty parts or an entry already in that list (exact match).
  bool Add(const std::wstring& program, const std::wstring& windowClass, bool mode);
  bool Add(const std::wstring& program, const std::wstring& windowClass) {
    return Add(program, windowClass, disabledMode_);
  }
  bool Remove(const std::wstring& program, const std::wstring& windowClass, bool mode);
  bool Remove(const std::wstring& program, const std::wstring& windowClass) {
    return Remove(program, windowClass, disabledMode_);
  }
  // The index of the entry equal in both parts, or -1.
  int Find(const std::wstring& program, const std::wstring& windowClass, bool mode) const;
  void Clear(bool mode);
  void Clear();

  // Whether capture is off for the window in the current mode.
  bool IsExcluded(HWND window) const;
  // The popup test also excludes menus and other popups of the kinds that
  // draw into a shared or parent device context.
  bool IsExcludedInDisabledMode(HWND window, bool popupTest) const;
  bool IsExcludedInEnabledMode(HWND window) const;

  // The form of the settings file; false when the value is no object.
  bool ReadJson(const json::Value* value);
  std::unique_ptr<json::Object> ToJson() const;

  bool IsDisabledMode() const { return disabledMode_; }
  void SetDisabledMode(bool disabledMode) { disabledMode_ = disabledMode; }
  const std::vector<ExceptionEntry>& GetEntries(bool mode) const {
    return mode ? disabled_ : enabled_;
  }

 private:
  std::vector<ExceptionEntry>& List(bool mode) { return mode ? disabled_ : enabled_; }
  // Reads the older file; false when it held no list.
  bool ImportLegacyFile(const std::wstring& path);

  std::vector<ExceptionEntry> disabled_;
  std::vector<ExceptionEntry> enabled_;
  bool disabledMode_ = true;
};
