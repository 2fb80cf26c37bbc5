// The services page: every registered service in two groups, translation
// and dictionary, with a tick that enables it and an order the user changes
// with "up" and "down"; offline dictionaries are removed and imported here
// at once, while ticks and order wait for Apply.
#pragma once

#include <windows.h>

#include "app/windows/options/page.h"
#include "app/windows/options/page_services_rows.h"
#include "app/windows/service_icon_list.h"
#include "resources/resource.h"
#include "ui/progress/progress_window.h"

namespace windows {

class PageServices : public Page<IDD_PAGE_SERVICES> {
 public:
  PageServices() = default;
  ~PageServices() override = default;

  void OnInit() override;
  void OnDestroy() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnNotify(NMHDR& header) override;
  void OnContextMenu(POINT screen) override;
  void OnApply() override;

  const ServiceRows& rows() const { return rows_; }
  HWND list() const { return list_; }
  bool import_progress_shown() const { return progress_.IsWindow(); }
  HWND import_progress() const { return progress_.hwnd(); }

 protected:
  bool OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

  // The registry's removal; tests put their own in place.
  virtual bool RemoveOfflineDictionary(const ServiceInfo* service);
  // The information window, modal.
  virtual void ShowServiceInfo(const ServiceInfo& service);

 private:
  int Selected() const;
  const ServiceInfo* SelectedService() const;
  void FillRows();
  void InsertRow(int index);
  // Writes the model's row into the list without the one-checked rule or
  // the button updates firing half-way.
  void WriteRow(int index, bool insert);
  void UpdateButtons();
  void MoveSelected(bool up);
  void RemoveDictionary();
  void OnItemChanged(const NMLISTVIEW& change);
  void ShowImportProgress();
  void HideImportProgress();
  void OnImportFinished(const ServiceInfo* service);

  HWND list_ = nullptr;
  ServiceRows rows_;
  ServiceIconList icons_;
  ProgressWindow<kProgressChild> progress_;
  // False while the list is filled or rewritten by program.
  bool ready_ = false;
};

}  // namespace windows
