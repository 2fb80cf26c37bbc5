// The history window: the translation history as a tree of texts and their
// results, narrowed by a filter box and a favourites switch, with a context
// menu that opens, copies, deletes or reads rows aloud, "Clear", and "Save
// as..." through the export plug-ins. It follows every change of the history.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/message_loop.h"
#include "app/windows/history/history_save_as.h"
#include "app/windows/history/history_tree.h"
#include "app/windows/service_icon_list.h"
#include "foundation/base/history_observer.h"
#include "foundation/locale/locale_observer.h"
#include "platform/gui/dialog.h"
#include "ui/controls/buttons_edit_control.h"
#include "ui/layout/layout_manager.h"
#include "ui/window/topmost_window.h"
#include "ui/window/window_base.h"

namespace windows {

class HistoryWindow : public WindowBase<wingui::Dialog>,
                      public layout::LayoutManager<HistoryWindow>,
                      public common::HistoryObserver,
                      public common::LocaleObserver,
                      public common::MessageFilter,
                      public ui::TopmostWindow<HistoryWindow> {
 public:
  HistoryWindow();
  ~HistoryWindow() override;

  using WindowBase<wingui::Dialog>::hwnd;

  // Stores the filter, the favourites switch and the placement in the options.
  void SaveState();

  void OnEntryAdded(HistoryEntry* entry) override;
  void OnEntryRemoved(HistoryEntry* entry) override;
  void OnEntryUpdated(HistoryEntry* entry) override;
  void OnHistoryCleared() override;
  void OnCurrentEntryChanged(HistoryEntry* entry) override;
  void OnFavoriteChanged(HistoryEntry* entry) override;
  void OnLocaleChanged() override;
  bool PreTranslateMessage(MSG& msg) override;
  SIZE GetMinSize() override;

  // Lists the tree again from the history, the filter and the switch.
  void FillTree();

  // The export plug-ins come from this folder instead of the program's
  // (empty puts the program's back), and the save dialog from this one
  // (null puts the system's back).
  void SetExportPluginFolder(const std::wstring& folder) { pluginFolder_ = folder; }
  void SetSaveDialog(HistorySaveDialog* dialog) { saveDialog_ = dialog ? dialog : &systemDialog_; }

  HistoryTree& tree() { return tree_; }
  const ServiceIconList& icons() const { return icons_; }
  controls::ButtonsEditControl& filter_box() { return filterBox_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnDestroy() override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  LRESULT OnNotify(int id, NMHDR& header) override;
  void OnContextMenu(HWND window, POINT screen) override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  std::vector<std::wstring> ListExportPlugins() const;
  void AddLayoutRules();
  // The row's entry while it is in the history, else null.
  HistoryEntry* LiveEntry(HTREEITEM item) const;
  void OnMenuCommand(UINT id);
  void Open(HTREEITEM item);
  void Listen(HTREEITEM item);
  void SaveAs();
  void Remove(HTREEITEM item);
  bool OnTreeNotify(NMHDR& header, LRESULT& result);
  void OnGetInfoTip(NMTVGETINFOTIPW& tip);
  // The row under the pointer with the hit-test flags.
  HTREEITEM HitTestAtCursor(UINT& flags) const;

  HistoryTree tree_;
  ServiceIconList icons_;
  controls::ButtonsEditControl filterBox_;
  HistorySaveDialog systemDialog_;
  HistorySaveDialog* saveDialog_ = &systemDialog_;
  std::wstring pluginFolder_;
  // Off while the window puts its stored state into its controls.
  bool ready_ = false;
  bool observing_ = false;
};

}  // namespace windows
