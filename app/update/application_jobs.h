// The application window's two job threads, the update check and the
// dictionary import, and what the window does with their reports. The
// windows that show those reports (the options pages, the tray balloon, the
// dictionary window) exist only at times, so they are reached through
// JobReports.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/base/thread.h"

class ServiceInfo;

namespace windows {

class JobReports {
 public:
  virtual ~JobReports() = default;
  // To every page of the options window, when it exists.
  virtual void BroadcastToOptionsPages(UINT msg, WPARAM wparam, LPARAM lparam) = 0;
  // The tray balloon that announces a new version; clicking it opens the
  // updates page.
  virtual void ShowUpdateBalloon(const std::wstring& text) = 0;
  // A new offline dictionary: the dictionary window rebuilds its services
  // pane, when it exists.
  virtual void OnDictionaryAdded() = 0;
};

class ApplicationJobs {
 public:
  // The reports go to the object, the job threads' messages to the window.
  ApplicationJobs(JobReports& reports, HWND window) : reports_(reports), window_(window) {}
  ApplicationJobs(const ApplicationJobs&) = delete;
  ApplicationJobs& operator=(const ApplicationJobs&) = delete;

  void SetWindow(HWND window) { window_ = window; }

  // Nothing when it is silent and an update is known already, or while a
  // check runs; else the pages hear that a check started and it starts.
  void CheckForUpdates(bool silent);
  bool IsUpdateCheckRunning() const { return updateThread_.IsRunning(); }
  // WM_UPDATE_CHECKED.
  void OnUpdateChecked(WPARAM found, LPARAM silent);
  // The timer armed after the worker's first task: the installer of the
  // last run is removed and, when the settings ask for it, a silent check.
  void OnUpdateTimer();

  // Starts the import of an XDXF file unless a dictionary of that file is
  // registered already or another import runs; true when it started.
  bool StartDictionaryImport(const std::wstring& path);
  bool IsDictionaryImportRunning() const { return importThread_.IsRunning(); }
  // WM_DICTIONARY_IMPORT_STARTED and WM_DICTIONARY_IMPORT_FINISHED.
  void OnDictionaryImportStarted();
  // Waits for both job threads to end (at exit, before the process goes).
  void JoinThreads();
  void OnDictionaryImportFinished(const ServiceInfo* info);

 private:
  JobReports& reports_;
  HWND window_;
  // Neither is joined: a job that outlives the window only fails to report.
  base::Thread updateThread_;
  base::Thread importThread_;
};

}  // namespace windows
