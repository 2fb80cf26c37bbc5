// The exceptions page: which mode the exception list is in, and the
// programs and windows of that mode's list, edited with the exception
// editor. A changed list or mode is written on Apply (code 5).
#pragma once

#include <windows.h>

#include "app/windows/options/exception_rows.h"
#include "app/windows/options/page.h"
#include "resources/resource.h"

namespace windows {

class PageExceptions : public Page<IDD_PAGE_EXCEPTIONS> {
 public:
  void OnInit() override;
  void OnDestroy() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnNotify(NMHDR& header) override;
  void OnApply() override;
  void OnLocaleChanged() override;

  HWND list() const { return list_; }
  bool changed() const { return changed_; }

 protected:
  // The exception editor, modal over the page; true after OK with the
  // entry as the user left it.
  virtual bool RunEditor(ExceptionEntry& entry);

 private:
  // The mode the list shows: true for "Disabled for these programs:".
  bool SelectedMode() const;
  void FillRows(bool mode);
  void AppendRow(const ExceptionEntry& entry);
  void WriteRow(int index, const ExceptionEntry& entry);
  ExceptionEntry ReadRow(int index) const;
  int Selected() const;
  void Add();
  void Modify(int index);
  void Delete(int index);
  void Edited();

  HWND list_ = nullptr;
  bool changed_ = false;
};

}  // namespace windows
