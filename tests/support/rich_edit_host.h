// A visible top-level window holding a real "RichEdit50W" child bound to
// a controls::RichEditCtrl, with readers of what the control really holds:
// character and paragraph formats and the RTF that it streams out.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "ui/controls/rich_edit_ctrl.h"

namespace testing_support {

struct HostMessage {
  UINT msg;
  WPARAM wparam;
  LPARAM lparam;
};

// Reflects child notifications (the framework does that for unhandled ones)
// and records the program's own messages and the edit's change notices.
class RichEditHostWindow : public wingui::Window {
 public:
  std::vector<HostMessage> messages;
  int changeNotices = 0;
  // Runs for every change notice of an edit.
  std::function<void()> onChange;
  int Count(UINT msg) const;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

class RichEditHost {
 public:
  // The control class of msftedit.dll, loaded once.
  static bool LoadRichEdit();

  // A derived control may stand in for the plain one.
  explicit RichEditHost(DWORD editStyle = 0,
                        std::unique_ptr<controls::RichEditCtrl> edit = nullptr);
  ~RichEditHost();

  RichEditHostWindow& window() { return *window_; }
  const RichEditHostWindow& window() const { return *window_; }
  controls::RichEditCtrl& edit() { return *edit_; }
  HWND editWindow() const { return editWindow_; }
  bool ok() const { return editWindow_ != nullptr && edit_->attached(); }

  // The weight of every character of the text as the control streams it out
  // in RTF: '1' bold, '0' not, one per character and paragraph mark.
  std::string BoldMask() const;
  // Of a range (end -1: the end): 1 all bold, 0 none bold, -1 mixed, -2 outside.
  int Bold(int start, int end) const;
  // 1 every paragraph of the range right to left, 0 none, -1 mixed.
  int RightToLeft(int start, int end) const;
  // The whole text as the control streams it out in RTF.
  std::string StreamOutRtf() const;
  // The text through the plain window-text path.
  std::wstring WindowText() const;

 private:
  RichEditHostWindow* window_;
  std::unique_ptr<controls::RichEditCtrl> edit_;
  HWND editWindow_ = nullptr;
};

}  // namespace testing_support
