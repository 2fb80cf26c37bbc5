// The job that downloads and starts the installer for the updates page, on a
// thread of the system's pool. It reaches the page only by posting to its
// window, and does nothing once that window is gone.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

namespace windows {

class UpdateInstallJob {
 public:
  // The installer: download, check against the update's digest, save and
  // start; true when it started.
  using Installer = std::function<bool()>;

  UpdateInstallJob(HWND page, Installer installer)
      : page_(page), installer_(std::move(installer)) {}

  // Posts WM_UPDATE_INSTALL_STATE (0, 0), installs, then posts (1, 4) when
  // the installer started or (1, 5) when it failed; each step only while
  // the page's window exists.
  void Run();

  // Hands the job to the pool as a long-running item; false (and the job
  // is gone) when the pool refuses it.
  static bool Queue(std::unique_ptr<UpdateInstallJob> job);

 private:
  static DWORD WINAPI ThreadProc(void* context);

  HWND page_;
  Installer installer_;
};

}  // namespace windows
