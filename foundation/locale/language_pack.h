// The user-interface texts of the chosen language: a "lang.json" in a folder
// under "Locales", looked up by string, window, control and menu ids, with
// the program's own English resources as the fallback.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/locale/locale_observer.h"

namespace json {
class Value;
}

// The texts of one window: its caption, its controls (a text, or an array of
// [item index, text] pairs for a list of items) and the texts it uses by id.
struct LanguagePackWindow {
  LanguagePackWindow();
  ~LanguagePackWindow();
  std::wstring caption;
  std::unordered_map<int, std::unique_ptr<json::Value>> controls;
  std::unordered_map<unsigned, std::wstring> strings;
};

class LanguagePack {
 public:
  LanguagePack();
  LanguagePack(const LanguagePack&) = delete;
  LanguagePack& operator=(const LanguagePack&) = delete;
  ~LanguagePack();

  // Clears the pack and reads "lang.json" from the named folder under
  // "Locales"; false when it cannot be read or parsed (the pack stays empty).
  bool Load(const std::wstring& folder);
  // Fills the pack from the text of a "lang.json" and tells the observers;
  // false (nothing changed, nobody told) when the text holds no object.
  bool Parse(const std::wstring& text);
  void Clear();

  const std::wstring& GetFolder() const { return folder_; }
  const std::wstring& GetAuthor() const { return author_; }
  const std::wstring& GetLanguageName() const { return language_name_; }
  const std::wstring& GetNativeName() const { return native_name_; }
  const std::wstring& GetLanguageCode() const { return language_code_; }

  // Look-ups of the pack alone; false when it has no such text.
  bool FindString(unsigned id, std::wstring& text) const;
  const LanguagePackWindow* FindWindow(int window_id) const;
  bool FindMenuItem(int menu_id, unsigned item_id, std::wstring& text) const;

  void AddObserver(common::LocaleObserver* observer);
  void RemoveObserver(common::LocaleObserver* observer);

 private:
  std::vector<common::LocaleObserver*> observers_;
  std::wstring folder_;
  std::wstring author_;
  std::wstring language_name_;
  std::wstring native_name_;
  std::wstring language_code_;
  std::unordered_map<unsigned, std::wstring> strings_;
  std::unordered_map<int, std::unique_ptr<LanguagePackWindow>> windows_;
  std::unordered_map<int, std::unique_ptr<std::unordered_map<unsigned, std::wstring>>> menus_;
};

LanguagePack& GetLanguagePack();

// The look-ups the windows make, on the process-wide pack. A missing default
// is an empty text.
std::wstring GetUiLanguageCode();
// The pack's string; else the program's string resource; else the id in digits.
std::wstring GetLocalizedString(unsigned id);
// The caption of the window's entry (also an empty one); else the default.
std::wstring GetLocalizedWindowCaption(int window_id, const wchar_t* default_text = nullptr);
std::wstring GetLocalizedControlText(int window_id, int control_id,
                                     const wchar_t* default_text = nullptr);
std::wstring GetLocalizedControlItemText(int window_id, int control_id, int item,
                                         const wchar_t* default_text = nullptr);
// A text with one "%s" for the searched word; fill it with FormatLocalizedText.
std::wstring GetNoResultsText();
// The menu's item text; else the default when one is given; else the
// program's string resource; else the id in digits.
std::wstring GetLocalizedMenuItemText(int menu_id, unsigned item_id,
                                      const wchar_t* default_text = nullptr);
// True when the current pack's folder holds a "help.txt".
bool HasLocalizedHelp();
// Sets the dialog's caption (unless the entry's is empty) and the texts of
// its items from the window's entry; false for no window or no entry.
bool LocalizeDialog(HWND dialog, int window_id);

// The texts of one menu.
class MenuText {
 public:
  explicit MenuText(int menu_id) : menu_id_(menu_id) {}
  std::wstring operator()(unsigned item_id, const wchar_t* default_text = nullptr) const {
    return GetLocalizedMenuItemText(menu_id_, item_id, default_text);
  }

 private:
  int menu_id_;
};
