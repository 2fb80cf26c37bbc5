// What the last update check found: where the new version's installer can be
// downloaded, its digest and release notes, and the older releases.
#pragma once

#include <string>
#include <vector>

struct UpdateDownload {
  std::wstring link;
  // "yd": the link is a public key of the cloud disk, resolved before the
  // download; anything else: the link is the download address.
  std::wstring provider;
};

struct UpdateRelease {
  std::wstring version;
  std::wstring date;
  std::wstring changeLog;
};

struct UpdateInfo {
  std::vector<UpdateDownload> downloads;
  std::wstring version;
  std::wstring date;
  // Hexadecimal MD5 digest of the installer.
  std::wstring md5;
  std::wstring changeLog;
  std::vector<UpdateRelease> olderReleases;

  bool IsAvailable() const { return !downloads.empty() && !version.empty(); }
};

// The process-wide information. The update check replaces it on its own
// thread while the windows and the installer job read it, so it is handed
// out only as a copy.
UpdateInfo GetUpdateInfo();
void SetUpdateInfo(UpdateInfo info);
void ClearUpdateInfo();
bool IsUpdateAvailable();
