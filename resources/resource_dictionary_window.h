// Resource ids of the dictionary window.
#pragma once

#define IDD_DICTIONARY 184
#define IDC_DICTIONARY_LANGUAGE 1142
#define IDC_DICTIONARY_SEARCH 1183
#define IDC_DICTIONARY_MENU 1187

// The keys of the window: back, forward, the services pane, full screen.
#define IDR_DICTIONARY_ACCELERATORS 207
#define ID_DICTIONARY_BACK 32873
#define ID_DICTIONARY_FORWARD 32874
#define ID_DICTIONARY_SERVICES_PANE 32884
#define ID_DICTIONARY_FULL_SCREEN 32923

// The search box's buttons and the menu button.
#define IDI_DICTIONARY_HISTORY 165
#define IDI_DICTIONARY_LOOKUP 188
#define IDI_DICTIONARY_BUSY 193
#define IDI_DICTIONARY_BACK 197
#define IDI_DICTIONARY_FORWARD 198
#define IDI_DICTIONARY_MENU 208
