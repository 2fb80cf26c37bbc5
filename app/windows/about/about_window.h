// The modeless About dialog: the product name and version in a band at the
// top, the credits scrolling below, and a line that tells, after an online
// check started when the dialog opens, whether a newer version exists.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

#include "app/message_loop.h"
#include "foundation/base/runnable.h"
#include "foundation/base/thread.h"
#include "foundation/locale/locale_observer.h"
#include "platform/gui/dialog.h"
#include "resources/resource.h"
#include "ui/controls/anim_text_ctrl.h"
#include "ui/window/window_base.h"

class UrlLauncher;

namespace windows {

class AboutWindow : public WindowBase<wingui::Dialog>,
                    public base::Runnable,
                    public common::LocaleObserver,
                    public common::MessageFilter {
 public:
  AboutWindow();
  ~AboutWindow() override;

  // The version check, on its own thread.
  void Run() override;
  void OnLocaleChanged() override;
  bool PreTranslateMessage(MSG& msg) override;

  // Links go through the launcher; null puts the system's own back.
  void SetUrlLauncher(UrlLauncher* launcher) { launcher_ = launcher; }
  std::wstring version_text() const;
  const controls::AnimTextCtrl& credits() const { return credits_; }

 protected:
  // Whether to ask the server at all; the system's own answer unless a test
  // gives another.
  virtual bool IsNetworkAvailable();

  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnDestroy() override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  LRESULT OnNotify(int id, NMHDR& header) override;
  void OnPaint() override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void ShowVersionResult();
  void PaintBand(HDC dc);

  mutable std::mutex versionLock_;
  std::wstring versionText_;
  base::Thread checkThread_;
  controls::AnimTextCtrl credits_;
  UrlLauncher* launcher_ = nullptr;
};

}  // namespace windows
