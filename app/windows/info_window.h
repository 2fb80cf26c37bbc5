// A small modal, resizable, always-on-top dialog showing a caption and a
// longer read-only text, whose web addresses are links, above an "OK" button.
#pragma once

#include <windows.h>

#include <string>

#include "platform/gui/dialog.h"
#include "ui/controls/rich_edit_ctrl.h"
#include "ui/layout/layout_manager.h"

class UrlLauncher;

namespace windows {

// The end codes of InfoWindow::DoModal.
constexpr INT_PTR kInfoClosedWithOk = 1;
constexpr INT_PTR kInfoCancelled = 8;

class InfoWindow : public wingui::Dialog, public layout::LayoutManager<InfoWindow> {
 public:
  // The icon, when given, becomes the dialog's small icon; it stays the caller's.
  InfoWindow(std::wstring caption, std::wstring text, HICON icon = nullptr);
  ~InfoWindow() override;

  // 1 after OK, 8 after Cancel, Esc or the close box, -1 when the dialog
  // could not be started.
  INT_PTR DoModal(HWND owner);

  SIZE GetMinSize() override;
  void OnLayout() override {}

  // Links go through the launcher; null puts the system's own back.
  void SetUrlLauncher(UrlLauncher* launcher);
  controls::RichEditCtrl& text_box() { return textBox_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  void OnDestroy() override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void SetBodyText();

  std::wstring caption_;
  std::wstring text_;
  HICON icon_;
  controls::RichEditCtrl textBox_;
  UrlLauncher* launcher_ = nullptr;
};

}  // namespace windows
