// The frame of every options page: a modeless child dialog of the options
// window that reads the settings when it is created and writes them back
// only when the options window tells it to apply.
#pragma once

#include <windows.h>

#include <string>

#include "platform/gui/dialog.h"
#include "ui/controls/tool_tip.h"

namespace windows {

class PageBase : public wingui::Dialog {
 public:
  explicit PageBase(int templateId) : Dialog(templateId) {}
  ~PageBase() override;

  // The window that hears WM_OPTIONS_CHANGED; set before the page is created.
  void SetApplicationWindow(HWND window) { applicationWindow_ = window; }
  HWND application_window() const { return applicationWindow_; }
  HWND tooltip_window() const { return toolTip_.hwnd(); }

  // Handlers of the frame, called in this order of messages.
  virtual void OnInit() = 0;
  void OnDestroy() override {}
  // The control, its notification code and the wParam as the page got it.
  virtual void OnCommand(HWND control, UINT code, WPARAM wparam) {}
  virtual void OnNotify(NMHDR& header) {}
  virtual void OnContextMenu(POINT screen) {}
  virtual void OnApply() = 0;
  virtual void OnCancel() {}
  virtual void OnLocaleChanged() {}

  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  // Enables Apply even while the options window ignores control changes.
  void SetModified();
  // Brackets changes made by program (false, then true) so they leave Apply
  // as it was.
  void TrackChanges(bool track);
  void NotifyOptionsChanged(WPARAM code);
  bool AddTooltip(int id, const std::wstring& text, bool updateOnly = false);

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // The page's own messages, after the frame's and before the dialog
  // manager's; true when handled.
  virtual bool OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    return false;
  }

 private:
  void SendToParent(UINT msg, WPARAM wparam, LPARAM lparam) const;

  HWND applicationWindow_ = nullptr;
  controls::ToolTip toolTip_;
};

// A page over its dialog resource.
template <int TemplateId>
class Page : public PageBase {
 public:
  static constexpr int kTemplateId = TemplateId;
  Page() : PageBase(TemplateId) {}
};

}  // namespace windows
