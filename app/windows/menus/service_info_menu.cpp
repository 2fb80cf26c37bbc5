/*
 * Prepares the menu from its resource for each showing, with texts from the language pack, and
 * tracks it for the owner window.
 */
#include "app/windows/menus/service_info_menu.h"

#include "foundation/locale/language_pack.h"
#include "resources/resource.h"

namespace windows {
namespace {

// The language pack keeps these texts with the dictionary window's menu.
constexpr int kServiceInfoMenuTexts = 8;

}  // namespace

bool ServiceInfoMenu::Fill(bool removable) {
  if (!Load(IDR_SERVICE_INFO_MENU)) return false;
  const MenuText text(kServiceInfoMenuTexts);
  SetItemText(popup(), ID_SERVICE_INFO_ABOUT, text(10, L"About dictionary"), false);
  SetItemText(popup(), ID_SERVICE_INFO_REMOVE, text(20, L"Remove dictionary"), false);
  if (!removable) RemoveItem(ID_SERVICE_INFO_REMOVE);
  return true;
}

void ServiceInfoMenu::Show(HWND owner, bool removable, int x, int y) {
  if (Fill(removable)) {
    ::TrackPopupMenu(popup(), TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
  }
  // Needed before the next showing: Load keeps a menu that is still there, and one that lost its
  // removal item would stay without it.
  Destroy();
}

}  // namespace windows
