// Resource identifiers of the program. Numbers are fixed: language packs and
// stored settings refer to them.
#pragma once

#define IDI_MAIN 132
// The notification-area icon's other states.
#define IDI_MOUSE_MODE 138
#define IDI_DISABLED 199
#define IDI_DICTIONARY_DEFAULT 187

// The popup's icon buttons and the icon bar's cells.
#define IDI_POPUP_CLOSE 161
#define IDI_LISTEN 175
#define IDI_LISTEN_STOP 176
#define IDI_COPY 180
#define IDI_REPLACE 194
#define IDI_FAVORITE_OFF 202
#define IDI_FAVORITE_ON 203

// The languages window: favourite language pairs.
#define IDD_LANGUAGES 190
#define IDI_SWAP_LANGUAGES 168
#define IDI_MOVE_DOWN 182
#define IDI_MOVE_UP 183
#define IDC_LANGUAGE_SOURCE 1001
#define IDC_LANGUAGE_TARGET 1002
#define IDC_SWAP_LANGUAGES 1015
#define IDC_LANGUAGE_PAIRS 1089
#define IDC_ADD_PAIR 1149
#define IDC_REMOVE_PAIR 1151
#define IDC_REMOVE_ALL_PAIRS 1152
#define IDC_PAIR_UP 1156
#define IDC_PAIR_DOWN 1157

// The popup's keys: services and language pairs.
#define IDR_POPUP_ACCELERATORS 170
#define ID_POPUP_NEXT_SERVICE 32824
#define ID_POPUP_PREVIOUS_SERVICE 32831
#define ID_POPUP_SERVICE_1 32834
#define ID_POPUP_SERVICE_9 32842
#define ID_POPUP_DETECT_LANGUAGES 32843
#define ID_POPUP_LANGUAGE_PAIR_1 32851
#define ID_POPUP_LANGUAGE_PAIR_9 32859

// The dictionary window's page (an HTML resource, loaded by its number).
#define IDR_DICTIONARY_PAGE 192

// Tray menu commands that other instances and windows send to the application window.
#define ID_TRAY_EXIT 32776
#define ID_TRAY_SHOW_MAIN 32777

// The notification-area icon's menu and its other commands.
#define IDR_TRAY_MENU 131
#define ID_TRAY_ABOUT 32775
#define ID_TRAY_OPTIONS 32784
#define ID_TRAY_MOUSE_MODE_ICON 32792
#define ID_TRAY_MOUSE_MODE_TRANSLATION 32793
#define ID_TRAY_MOUSE_MODE_READ 32794
#define ID_TRAY_HISTORY 32803
#define ID_TRAY_KEYBOARD 32804
#define ID_TRAY_DICTIONARY 32822
#define ID_TRAY_MOUSE_MODE 32862
#define ID_TRAY_TEXT_RECOGNITION 32922
#define ID_TRAY_HOT_KEYS 32928

#define IDS_PRODUCT_NAME 101
#define IDS_ADD_TO_FAVORITES 201
#define IDS_REMOVE_FROM_FAVORITES 202

// Update notices.
#define IDS_UPDATE_AVAILABLE 181

// Messages for the result codes of the service operations.
#define IDS_ERROR_DETECTION 176
#define IDS_ERROR_SOURCE_LANGUAGE 177
#define IDS_ERROR_NO_CONNECTION 189
#define IDS_ERROR_TIMEOUT 190
#define IDS_ERROR_NO_DATA 191
#define IDS_ERROR_NOTHING_TO_TRANSLATE 192
#define IDS_ERROR_NO_CAPABILITY 193
#define IDS_ERROR_CANNOT_PLAY 194
#define IDS_ERROR_CANNOT_SPEAK 195
#define IDS_ERROR_SCRIPT 196
#define IDS_ERROR_UNKNOWN 197
#define IDS_ERROR_TARGET_LANGUAGE 198
#define IDS_ERROR_NO_NETWORK 204
#define IDS_ERROR_SERVICE_INIT 207

// Result rendering.
#define IDS_ROMANIZATION 186

// The virtual keyboard.
#define IDD_KEYBOARD 162
#define IDI_KEYBOARD 163
#define IDC_KEYBOARD_LANGUAGE 1064
#define IDC_KEYBOARD_FOCUS 1155
#define IDS_KEYBOARD_CAPTION 188

// The history window's icon, also on the dictionary window's history button.
#define IDI_HISTORY 165

// Options, information and about windows.
#define IDD_OPTIONS 154
#define IDC_OPTIONS_APPLY 1049
#define IDC_OPTIONS_PAGE_LIST 1078
#define IDD_INFO 204
#define IDC_INFO_TEXT 1182
#define IDD_ABOUT 133
#define IDC_ABOUT_CREDITS 1198
#define IDC_ABOUT_VERSION_LINE 1015
#define IDS_ABOUT_CAPTION 178
#define IDS_UPDATE_SERVER_UNAVAILABLE 180
#define IDS_UP_TO_DATE 182
#define IDS_CHECKING_FOR_UPDATES 183
#include "resource_main_window.h"
#include "resource_dictionary_window.h"
#include "resource_history_window.h"
#include "resource_options_pages_general.h"
#include "resource_options_pages_services.h"
