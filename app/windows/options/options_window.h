// The options dialog: the list of pages on the left, the selected page to
// its right, and OK, Cancel and Apply, which make every page apply or drop
// its changes in list order before "Options.json" is written.
#pragma once

#include <windows.h>

#include <vector>

#include "app/message_loop.h"
#include "app/windows/options/options_pages.h"
#include "foundation/locale/locale_observer.h"
#include "platform/gui/dialog.h"
#include "resources/resource.h"
#include "ui/window/window_base.h"

namespace windows {

constexpr int kOptionsDialog = IDD_OPTIONS;
constexpr int kOptionsWindowId = 2;
constexpr int kOptionsPageList = IDC_OPTIONS_PAGE_LIST;
constexpr int kOptionsApply = IDC_OPTIONS_APPLY;
// The updates page's "Check now" acts at once and changes no setting.
constexpr int kOptionsCheckNow = 1190;

class OptionsWindow : public WindowBase<wingui::Dialog>,
                      public common::LocaleObserver,
                      public common::MessageFilter {
 public:
  OptionsWindow();
  // Pages of the caller's choosing, in list order.
  explicit OptionsWindow(std::vector<OptionsPageEntry> pages);
  ~OptionsWindow() override;

  // An index outside the list selects the first page.
  void SelectPage(int index);
  void BroadcastToPages(UINT msg, WPARAM wparam, LPARAM lparam);
  // The placement and the selected page into the settings; nothing while
  // the dialog does not exist.
  void SaveState();

  void OnLocaleChanged() override;
  bool PreTranslateMessage(MSG& msg) override;

  HWND page_list() const { return pageList_; }
  bool tracking_changes() const { return trackChanges_; }
  const std::vector<OptionsPageEntry>& pages() const { return pages_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnDestroy() override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  LRESULT OnNotify(int id, NMHDR& header) override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void PlaceInitially();
  void CreatePages();
  void PlacePage(HWND page) const;
  void AddPageToList(const OptionsPageEntry& entry);
  void TrackCommand(UINT code, HWND control);
  void Apply(bool close);
  void EnableApply(bool enable) const;

  std::vector<OptionsPageEntry> pages_;
  HWND pageList_ = nullptr;
  bool trackChanges_ = false;
};

}  // namespace windows
