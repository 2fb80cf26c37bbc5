/*
 * Runs the update check and the dictionary import on a thread each and turns their answers into
 * calls on the reports object. A start method creates a job and hands it to its thread; the job
 * posts or sends window messages, and the matching handler passes the result on. Nothing but one
 * job of each kind runs at a time.
 */
#include "app/update/application_jobs.h"

#include "app/update/check_for_update_runnable.h"
#include "app/update/offline_dictionary_runnable.h"
#include "app/update/update_info.h"
#include "app/update/update_install.h"
#include "foundation/locale/language_pack.h"
#include "foundation/locale/localized_format.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "resources/resource.h"
#include "services/script/services_factory.h"

namespace windows {

void ApplicationJobs::CheckForUpdates(bool silent) {
  // A running check turns away any second one. A known update turns away only a silent check, so
  // one asked for openly still goes to the server.
  if ((silent && IsUpdateAvailable()) || updateThread_.IsRunning()) return;
  reports_.BroadcastToOptionsPages(WM_UPDATE_CHECK_STATE, 0, 0);
  auto* job = new CheckForUpdateRunnable(window_, silent);
  if (!updateThread_.Start(job)) {
    // A job deletes itself at the end of Run, so only one that never started is deleted here.
    delete job;
    // The pages were told that a check started; they hear that it failed.
    OnUpdateChecked(0, silent ? 1 : 0);
  }
}

void ApplicationJobs::OnUpdateChecked(WPARAM found, LPARAM silent) {
  if (found == 1 && silent == 1) {
    // A check also counts as found when the server lists nothing newer, so the stored information
    // decides whether there is a version to announce.
    const UpdateInfo info = GetUpdateInfo();
    if (info.IsAvailable())
      reports_.ShowUpdateBalloon(
          FormatLocalizedText(GetLocalizedString(IDS_UPDATE_AVAILABLE), {info.version}));
  }
  reports_.BroadcastToOptionsPages(WM_UPDATE_CHECK_STATE, 1, static_cast<LPARAM>(found));
}

void ApplicationJobs::OnUpdateTimer() {
  DeleteInstallerFolder();
  if (GetOptions().check_for_updates) CheckForUpdates(true);
}

bool ApplicationJobs::StartDictionaryImport(const std::wstring& path) {
  if (path.empty() || importThread_.IsRunning() ||
      GetServicesFactory().HasService(OfflineDictionaryId(path)))
    return false;
  auto* job = new OfflineDictionaryRunnable(window_, path);
  if (importThread_.Start(job)) return true;
  delete job;
  return false;
}

void ApplicationJobs::JoinThreads() {
  // Their reports are sent to the window: the joins dispatch meanwhile.
  importThread_.Join();
  updateThread_.Join();
}

void ApplicationJobs::OnDictionaryImportStarted() {
  reports_.BroadcastToOptionsPages(WM_DICTIONARY_IMPORT_STARTED, 0, 0);
}

void ApplicationJobs::OnDictionaryImportFinished(const ServiceInfo* info) {
  // The import thread changes no settings; its dictionary is kept from here.
  if (info) GetOptions().AddOfflineDictionary(info->GetSource());
  reports_.BroadcastToOptionsPages(WM_DICTIONARY_IMPORT_FINISHED, reinterpret_cast<WPARAM>(info),
                                   0);
  // Comes after the dictionary was added to the options and the pages were told.
  if (info) reports_.OnDictionaryAdded();
}

}  // namespace windows
