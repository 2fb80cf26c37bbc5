// The second options page: switches the global hot keys on and off and sets,
// changes or clears each of them in a list.
#pragma once

#include <string>

#include "app/windows/options/page.h"
#include "foundation/settings/hot_key.h"
#include "foundation/settings/options.h"
#include "resources/resource.h"

namespace windows {

constexpr int kHotKeyRowCount = kHotKeyCount;

// The settings slot that a row of the list edits: the rows follow the order
// users look for the actions in, not the order of the settings.
HotKeyIndex HotKeyRowSlot(int row);

class PageHotkeys : public Page<IDD_PAGE_HOT_KEYS> {
 public:
  static constexpr int kWindowId = 16;

  void OnInit() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnNotify(NMHDR& header) override;
  void OnApply() override;
  void OnLocaleChanged() override;

  HWND list() const { return list_; }
  // The row's action as the list shows it.
  static std::wstring RowName(int row);
  void SetRowHotKey(int row, HotKey value);

 protected:
  // Asks for a new value of the row's hot key; false when the user cancels.
  virtual bool AskForHotKey(HotKey current, const std::wstring& actionName, HotKey& chosen);

 private:
  bool ReadRowHotKey(int row, HotKey& value) const;
  void EditRow(int row);

  HWND list_ = nullptr;
};

}  // namespace windows
