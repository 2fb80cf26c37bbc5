/*
 * Adapts one menu resource to the clicked row: Fill walks the item table, giving each item that
 * suits the row its localized text and removing the others, and Show tracks the result as a popup.
 */
#include "app/windows/history/history_menu.h"

#include "foundation/locale/language_pack.h"
#include "resources/resource.h"

namespace windows {
namespace {

constexpr int kHistoryMenuTexts = 3;

struct Item {
  unsigned textId;
  UINT command;
  const wchar_t* text;
  // Shown for entries, for results, or both.
  bool entries;
  bool results;
};

constexpr Item kItems[] = {
    {10, ID_HISTORY_OPEN, L"Open", true, true},
    {15, ID_HISTORY_COPY_TEXT, L"Copy text", true, false},
    {20, ID_HISTORY_COPY_TRANSLATION, L"Copy translation", false, true},
    {30, ID_HISTORY_DELETE, L"Delete", true, false},
    {40, ID_HISTORY_LISTEN, L"Listen to text", true, true},
};

}  // namespace

bool HistoryMenu::Fill(bool forEntry) {
  if (!Load(IDR_HISTORY_MENU)) return false;
  const MenuText text(kHistoryMenuTexts);
  for (const Item& item : kItems) {
    if (forEntry ? item.entries : item.results)
      SetItemText(popup(), item.command, text(item.textId, item.text), false);
    else
      RemoveItem(item.command);
  }
  return true;
}

void HistoryMenu::Show(HWND owner, int x, int y, bool forEntry) {
  if (Fill(forEntry)) {
    ::TrackPopupMenu(popup(), TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
  }
  // Also reached when Fill failed. The next Show loads the resource anew, which brings back the
  // items removed for this row.
  Destroy();
}

}  // namespace windows
