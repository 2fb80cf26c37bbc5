// The one process-wide settings object, loaded from and saved to
// "Options.json" in the data folder. Every subsystem reads its fields
// directly; the UI thread changes them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/languages/language_table.h"
#include "foundation/service_registry/service_info.h"
#include "foundation/settings/broken_file_keeper.h"
#include "foundation/settings/exception_list.h"
#include "foundation/settings/hot_key.h"
#include "foundation/settings/proxy_settings.h"

class ServiceRegistry;

// One favourite pair of languages for automatic detection.
struct LanguagePair {
  LanguageId first = 0;
  LanguageId second = 0;
  bool operator==(const LanguagePair&) const = default;
};

// The hot keys of the settings, in their stored order.
enum HotKeyIndex {
  kHotKeyMainWindow,
  kHotKeyPopupWindow,
  kHotKeyDictionary,
  kHotKeyHistory,
  kHotKeyKeyboard,
  kHotKeyListenText,
  kHotKeyListenTranslation,
  kHotKeyConvertTextLayout,
  kHotKeyCopyTranslation,
  kHotKeyReplaceSelection,
  kHotKeySwitchMouseMode,
  kHotKeyTranslateClipboard,
  kHotKeyTranslateClipboardInMainWindow,
  kHotKeyTranslateClipboardInPopupWindow,
  kHotKeyDictionaryClipboard,
  kHotKeyTextRecognition,
  kHotKeySpeechInput,
  kHotKeyCount
};

class Options {
 public:
  Options();
  Options(const Options&) = delete;
  Options& operator=(const Options&) = delete;
  ~Options();

  void SetDefaults();
  // True when "Options.json" does not exist (first run; the defaults stay) or
  // was read; false when it exists but cannot be read or parsed.
  bool Load();
  bool Save();
  // The same with the file named; Load and Save use the data folder's file.
  bool LoadFrom(const std::wstring& path);
  bool SaveTo(const std::wstring& path);

  // The registry whose ids the settings check and whose active lists they
  // order, handed over by the start-up (tests give one of their own). Until
  // then, and after null, it is an empty one that knows no services yet.
  void SetServiceRegistry(ServiceRegistry* registry) { registry_ = registry; }
  ServiceRegistry& GetServiceRegistry() const;

  // Disabled services of a kind (0 translation, any other kind dictionary).
  void DisableService(ServiceId id, int kind);
  bool EnableService(ServiceId id, int kind);
  bool IsServiceDisabled(ServiceId id, int kind) const;
  bool IsServiceDisabled(ServiceId id, int kind, int& index) const;
  void DisableLanguage(LanguageId id);
  bool EnableLanguage(LanguageId id);
  bool IsLanguageDisabled(LanguageId id) const;
  bool IsLanguageDisabled(LanguageId id, int& index) const;
  // The registry's active services of a kind, in the user's order.
  void GetServicesOrder(ServiceIdList& out, int kind);
  // Takes the disabled services out of the registry's active lists.
  void DeactivateDisabledServices(int kind);
  void DeactivateDisabledServices();
  // Forgets a service that has gone (one occurrence in each list).
  void RemoveServiceFromLists(ServiceId id);
  // Keeps an imported dictionary's file in "OfflineDictionaries" (once, in
  // the stored form of its path).
  void AddOfflineDictionary(const std::wstring& path);
  // The program of the browser that "DefaultBrowserId" names among the
  // installed ones; empty (links go to the system) when there is none.
  std::wstring GetDefaultBrowserPath() const;

  // True when every bit of the mask is set in the popup's icon bar setting.
  bool HasPopupIcons(int mask) const { return (popup_icons & mask) == mask; }

  ServiceIdList& DisabledServices(int kind) {
    return kind == kTranslationServices ? disabled_services : disabled_dictionaries;
  }
  const ServiceIdList& DisabledServices(int kind) const {
    return kind == kTranslationServices ? disabled_services : disabled_dictionaries;
  }
  ServiceIdList& ServicesOrder(int kind) {
    return kind == kTranslationServices ? services_order : dictionaries_order;
  }
  const ServiceIdList& ServicesOrder(int kind) const {
    return kind == kTranslationServices ? services_order : dictionaries_order;
  }
  ServiceIdList& ActiveServices(int kind) {
    return kind == kTranslationServices ? active_services : active_dictionary_services;
  }

  // Active services as saved (the registry's lists are the ones in force).
  ServiceIdList active_services;
  ServiceIdList active_dictionary_services;

  // Window placements; an unset one is all zero.
  WINDOWPLACEMENT main_window_placement;
  WINDOWPLACEMENT popup_window_placement;
  WINDOWPLACEMENT dictionary_window_placement;
  WINDOWPLACEMENT options_window_placement;
  WINDOWPLACEMENT keyboard_window_placement;
  WINDOWPLACEMENT history_window_placement;

  // General.
  bool main_window_show_on_load;
  // 0 restore the previous state, 1 show the main window, 2 stay in the tray.
  int main_window_startup_action;
  bool minimize_to_tray_on_minimize;
  bool minimize_to_tray_on_close;
  std::wstring locale_folder_name;
  LanguageId language_from;
  LanguageId language_to;
  LanguageId language_keyboard;
  LanguageId language_dictionary;
  int mouse_mode;
  bool mouse_mode_on;
  std::wstring font_name;
  int text_size;
  bool instant_translation;
  bool back_translation;
  int back_translation_splitter_pos;
  int mid_splitter_pos;
  bool read_phonetically;
  bool clear_on_drag_drop;
  bool auto_cleanup_of_translation;
  bool show_top_pane;
  bool show_middle_pane;
  bool show_services_pane;
  bool spell_checking;
  bool use_smart_detection;
  bool enable_history;
  bool clear_history_on_exit;
  bool expand_history_items;
  bool always_detect_language;

  // Contents: the main window's three panes, kept across runs.
  bool save_contents_on_exit;
  std::wstring edit_source;
  std::wstring edit_translation;
  std::wstring edit_back_translation;

  // Dictionary window.
  bool dictionary_show_services_pane;
  bool dictionary_exact_search;

  // Automatic detection.
  LanguageId language_first;
  LanguageId language_second;
  LanguageId language_speech_recognition;

  // Milliseconds allowed for one web transfer.
  int timeout;

  ProxySettings proxy;

  bool enable_hot_keys;
  HotKey hot_keys[kHotKeyCount];

  // Appearance.
  bool enable_window_style;
  std::wstring theme_name;
  bool popup_auto_size;
  bool popup_auto_pos;
  bool popup_auto_focus;
  bool popup_pin_when_dragging;
  int popup_timeout;
  int color_back;
  int color_text;
  int color_frame;
  uint8_t transparency;
  int popup_window_frame_thickness;
  int popup_icons;

  ExceptionList exceptions;

  // Advanced.
  std::wstring default_browser_id;
  // 0 Ctrl+C, 1 Ctrl+Insert.
  int copy_action;
  int layout_indicator;
  std::wstring preferred_domain;
  bool enable_gui_translation;
  bool enable_slower_listening;
  bool remove_line_breaks;
  bool enable_mouse_mode_on_ctrl;
  bool switch_mouse_mode_on_tray_click;
  std::wstring ocr_api_key;
  // Its protected form as read or last written.
  mutable std::wstring ocr_api_key_stored;
  // Sent when ocr_api_key is empty: the program's built-in key, which the
  // settings file never holds.
  std::wstring ocr_default_api_key;

  // Application.
  std::wstring save_history_path;
  std::wstring history_filter;
  bool history_filter_favorites;
  int options_page_index;

  // Offline dictionaries, with the "{Dictionaries}" placeholder.
  std::vector<std::wstring> offline_dictionaries;

  bool check_for_updates;
  LanguageId ocr_language;
  std::wstring save_image_path;

  ServiceIdList services_order;
  ServiceIdList dictionaries_order;
  std::vector<LanguagePair> language_pairs;
  ServiceIdList disabled_services;
  ServiceIdList disabled_dictionaries;
  std::vector<LanguageId> disabled_languages;

 private:
  ServiceRegistry* registry_ = nullptr;
  // A file that did not read cleanly is kept beside at the next save.
  settings::BrokenFileKeeper broken_file_;
};

Options& GetOptions();
