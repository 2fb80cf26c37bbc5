// The numbers of the program's own window messages, shared by every window,
// control and thread. Several numbers serve two unrelated pairs of windows;
// a receiver only ever sees one meaning.
#pragma once

#include <windows.h>

constexpr UINT WM_WINDOW_PICKED = 32774;  // window-picker button → exception editor
constexpr UINT WM_PAGE_APPLY = 32769;  // options window → every page
constexpr UINT WM_PAGE_CANCEL = 32770;  // options window → every page
constexpr UINT WM_PAGE_MODIFIED = 32771;  // page or its control → options window
constexpr UINT WM_PAGE_TRACK_CHANGES = 32772;  // page → options window
constexpr UINT WM_PAGE_LOCALE_CHANGED = 32773;  // options window → every page
constexpr UINT WM_MOUSE_SELECTION_DRAG = 32868;  // application window → itself (mouse mode)
constexpr UINT WM_COLOR_CHANGED = 32868;  // colour button → its parent page
constexpr UINT WM_UPDATE_INSTALL_STATE = 32868;  // installer job → updates page
constexpr UINT WM_MOUSE_SELECTION_DBLCLK = 32873;  // application window → itself
constexpr UINT WM_SPELL_CHECKED = 32883;  // spell-check job → rich edit
constexpr UINT WM_EDIT_PAINTED = 32888;  // rich edit → parent
constexpr UINT WM_EDIT_DROP = 32893;  // rich-edit drop callback → its edit
constexpr UINT WM_EDIT_TEXT_CHANGED = 32898;  // rich edit → parent
constexpr UINT WM_EDIT_ESCAPE = 32903;  // rich edit → parent
constexpr UINT WM_EDIT_TRANSLATE = 32908;  // rich-edit context menu → application window
constexpr UINT WM_EDIT_LISTEN = 32913;  // rich-edit context menu → application window
constexpr UINT WM_OPTIONS_CHANGED = 32928;  // options pages → application window
constexpr UINT WM_WORKER_STATUS = 32933;  // worker → application window
constexpr UINT WM_TRAY_NOTIFY = 32938;  // notification icon → application window
constexpr UINT WM_ADD_DICTIONARY = 32943;  // services page → application window
constexpr UINT WM_QUERY_DICTIONARY_IMPORT = 32948;  // services page → application window
constexpr UINT WM_DICTIONARY_IMPORT_STARTED = 32953;  // import job → application window → every options page
constexpr UINT WM_DICTIONARY_IMPORT_FINISHED = 32958;  // import job → application window → every options page
constexpr UINT WM_CHECK_FOR_UPDATES = 32968;  // updates page → application window
constexpr UINT WM_UPDATE_CHECK_STATE = 32978;  // application window → every options page
constexpr UINT WM_UPDATE_CHECKED = 32988;  // update-check job → application window
constexpr UINT WM_OCR_DONE = 32998;  // OCR provider job → its owner
constexpr UINT WM_OCR_FAILED = 33008;  // OCR tasks → application window
constexpr UINT WM_SHOW_PROGRESS = 33018;  // screen-capture window → application window
constexpr UINT WM_HOVER_START = 33021;  // hover mix-in → its own window
constexpr UINT WM_RUN_TASK = 33068;  // any window → application window
constexpr UINT WM_QUERY_IDLE = 33073;  // any window → application window
constexpr UINT WM_EDIT_LOOKUP = 33078;  // rich-edit context menu → application window
constexpr UINT WM_SHOW_OPTIONS = 33079;  // tray balloon, windows → application window
constexpr UINT WM_TASK_TRANSLATE_SINGLE = 33083;  // `windows::tasks::TaskTranslateInMainWindow` → main window
constexpr UINT WM_TASK_TRANSLATE_MULTI = 33088;  // same
constexpr UINT WM_SHOW_SERVICE_ERROR = 33093;  // text-to-speech player → application window
constexpr UINT WM_SHOW_ICONS = 33098;  // `windows::tasks::TaskShowIcons` → application window
constexpr UINT WM_TASK_MAIN_SINGLE = 33103;  // `windows::tasks::TaskShowMainWindow` → application window → main window
constexpr UINT WM_TASK_MAIN_MULTI = 33108;  // same
constexpr UINT WM_TASK_POPUP_SINGLE = 33113;  // `windows::tasks::TaskShowPopupWindow` → application window → popup
constexpr UINT WM_TASK_POPUP_MULTI = 33118;  // same
constexpr UINT WM_TASK_DICTIONARY = 33123;  // `windows::tasks::TaskDictionary` → application window → dictionary window
constexpr UINT WM_RENDER_HISTORY_ITEM = 33128;  // history-item task → application window
constexpr UINT WM_TASK_BACK_SINGLE = 33133;  // main-window tasks → (application window →) main window
constexpr UINT WM_TASK_BACK_MULTI = 33138;  // same
constexpr UINT WM_AUTO_BACK_TRANSLATION = 33143;  // `windows::tasks::TaskAutoBackTranslation` → main window
constexpr UINT WM_SPLITTER_DBLCLK = 33778;  // splitter → parent
constexpr UINT WM_SPLITTER_MOVING = 33788;  // splitter → parent
constexpr UINT WM_SPLITTER_MOVED = 33798;  // splitter → parent
constexpr UINT WM_SERVICES_CHECKED = 33878;  // button bar (selection modes) → parent
constexpr UINT WM_BUTTON_CLICKED = 33888;  // button bars → parent
constexpr UINT WM_SERVICE_CLICKED = 33898;  // button bar → parent
constexpr UINT WM_BUTTON_HELD = 33908;  // button bar → parent
constexpr UINT WM_SUGGESTION_CHOSEN = 33978;  // suggestion list → its owner
constexpr UINT WM_BROWSER_CONTEXTMENU = 34078;  // web control → owner
constexpr UINT WM_BROWSER_LINK = 34088;  // web control → owner
constexpr UINT WM_EDIT_BUTTON = 34178;  // edit with buttons → parent
constexpr UINT WM_EDIT_KEY = 34188;  // edit with buttons → parent
constexpr UINT WM_EDIT_TEXT_REPLACED = 34198;  // edit with buttons → parent
constexpr UINT WM_PAINT_BACKGROUND = 34278;  // simple button bar → parent
constexpr UINT WM_SPEECH_LEVEL = 35769;  // speech input → main window
constexpr UINT WM_SPEECH_TEXT = 35770;  // speech input → main window
constexpr UINT WM_SPEECH_END = 35771;  // speech input → main window
constexpr UINT WM_SPEECH_ERROR = 35772;  // speech input → main window

// Registered with RegisterWindowMessageW at run time.
constexpr wchar_t kTaskbarCreatedMessage[] = L"TaskbarCreated";
constexpr wchar_t kForegroundChangedMessage[] = L"{AE8FBFF9-A934-48BF-9F42-D6A9D28C3D27}";

// Change codes of WM_OPTIONS_CHANGED.
enum OptionsChange : WPARAM {
  kOptionsChangedLocale = 0,
  kOptionsChangedFont = 1,
  kOptionsChangedLanguages = 2,
  kOptionsChangedHistory = 3,
  kOptionsChangedProxy = 4,
  kOptionsChangedExceptions = 5,
  kOptionsChangedHotKeys = 6,
  kOptionsChangedServices = 7,
  kOptionsChangedLanguageList = 8,
  kOptionsChangedTheme = 9,
  kOptionsChangedAppearance = 10,
  kOptionsChangedBrowser = 11,
  kOptionsChangedLayoutIndicator = 12,
};
