// The updates page: the automatic check switch, the state of a check or an
// installation, the release notes of an available update, and "Check now"
// or "Install" in one place. The check runs in the application window, the
// installation in a job of the page's.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/update/update_info.h"
#include "app/windows/options/page.h"
#include "app/windows/options/page_updates_job.h"
#include "resources/resource.h"
#include "ui/controls/rich_edit_ctrl.h"
#include "ui/progress/progress_window.h"

namespace windows {

// What the page's text box says.
enum UpdateStatus : int {
  kUpdateStatusNone = 0,
  kUpdateStatusUpToDate = 1,
  kUpdateStatusReleaseNotes = 2,
  kUpdateStatusInstalling = 3,
  kUpdateStatusInstallerStarted = 4,
  kUpdateStatusFailed = 5,
  kUpdateStatusChecking = 6,
  kUpdateStatusServerUnavailable = 7,
};

// The text of a status other than the release notes; empty for those
// without one.
std::wstring UpdateStatusText(int status);

// The release notes as runs of text, each bold or not: a bold heading per
// release, the newest first, followed by its change log.
using TextRuns = std::vector<std::pair<std::wstring, bool>>;
TextRuns ReleaseNotes(const UpdateInfo& info);

class PageUpdates : public Page<IDD_PAGE_UPDATES> {
 public:
  void OnInit() override;
  void OnDestroy() override;
  void OnCommand(HWND control, UINT code, WPARAM wparam) override;
  void OnApply() override;

  int status() const { return status_; }
  bool progress_shown() const { return progress_.IsWindow(); }
  HWND progress() const { return progress_.hwnd(); }
  controls::RichEditCtrl& text_box() { return textBox_; }

 protected:
  bool OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // What the install job runs: the update code's download, digest check and
  // start. The job may outlive the page, so it gets its own copy.
  virtual UpdateInstallJob::Installer MakeInstaller() const;
  // Hands the job to the system's thread pool.
  virtual bool QueueInstallJob(std::unique_ptr<UpdateInstallJob> job);

 private:
  void UpdateButtons();
  void SetStatus(int status);
  void ShowProgress();
  void HideProgress();
  void Install();

  controls::RichEditCtrl textBox_;
  ProgressWindow<kProgressChild> progress_;
  int status_ = kUpdateStatusNone;
  bool installing_ = false;
};

}  // namespace windows
