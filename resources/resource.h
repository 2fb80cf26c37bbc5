// Resource identifiers of the program. Numbers are fixed: language packs and
// stored settings refer to them.
#pragma once

#define IDI_MAIN 132
#define IDI_DICTIONARY_DEFAULT 187

// Tray menu commands that other instances and windows send to the application window.
#define ID_TRAY_EXIT 32776
#define ID_TRAY_SHOW_MAIN 32777

#define IDS_PRODUCT_NAME 101
#define IDS_ROMANIZATION 186
