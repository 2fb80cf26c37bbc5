// What the last update check found. Filled in with the update checks.
#pragma once

#include <string>
#include <vector>

struct UpdateInfo {
  std::vector<std::wstring> downloads;
  std::wstring version;
  std::wstring date;
  std::wstring digest;
  std::wstring changeLog;
  std::vector<std::wstring> oldVersions;
};

UpdateInfo& GetUpdateInfo();
