/*
 * Runs the installer on a thread pool thread and posts its start and end to the page, so the
 * worker does not wait for the window's thread.
 */
#include "app/windows/options/page_updates_job.h"

#include "foundation/window_messages.h"

namespace windows {

void UpdateInstallJob::Run() {
  if (!::IsWindow(page_)) return;
  ::PostMessageW(page_, WM_UPDATE_INSTALL_STATE, 0, 0);
  // The options window may have closed while the item waited for a thread.
  if (!::IsWindow(page_) || !installer_) return;
  const bool started = installer_();
  // 4 and 5 are the page's kUpdateStatusInstallerStarted and kUpdateStatusFailed.
  if (::IsWindow(page_)) ::PostMessageW(page_, WM_UPDATE_INSTALL_STATE, 1, started ? 4 : 5);
}

DWORD WINAPI UpdateInstallJob::ThreadProc(void* context) {
  // Takes back the ownership that Queue released.
  std::unique_ptr<UpdateInstallJob> job(static_cast<UpdateInstallJob*>(context));
  job->Run();
  return 0;
}

bool UpdateInstallJob::Queue(std::unique_ptr<UpdateInstallJob> job) {
  if (!::QueueUserWorkItem(&UpdateInstallJob::ThreadProc, job.get(), WT_EXECUTELONGFUNCTION))
    return false;
  // Released only once queued: the pool thread now owns the job and may already have deleted it.
  job.release();
  return true;
}

}  // namespace windows
