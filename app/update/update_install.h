// Downloading the new version's installer, checking it against the digest of
// the update information, saving it in a folder of its own in the temporary
// folder and starting it.
#pragma once

#include <string>

#include "app/update/update_info.h"
#include "foundation/text/byte_array.h"

// The installer's folder in the temporary folder.
constexpr wchar_t kInstallerFolderName[] = L"{D9C2F97D-0D01-4215-B19D-82C5A653BCF9}";

// How the saved installer is started; tests put a recorder in its place so
// that nothing is ever run.
class InstallerLauncher {
 public:
  virtual ~InstallerLauncher() = default;
  virtual bool Open(const std::wstring& file, const std::wstring& parameters);
  // Tried when a normal start fails.
  virtual bool OpenElevated(const std::wstring& file, const std::wstring& parameters);
};

// Where the installer goes and what it is told.
struct InstallerSetup {
  std::wstring tempFolder;
  bool portable = false;
  std::wstring programFolder;

  // The user's temporary folder and this copy of the program; false when
  // there is no usable temporary folder.
  static bool FromSystem(InstallerSetup& setup);
};

// The installer folder inside the temporary folder; false when it does not fit.
bool GetInstallerFolder(const std::wstring& tempFolder, std::wstring& folder);
// "Verbalynx.<version>.exe" in the folder. A version that could lead out of
// the folder or is no plain file-name part gives none.
bool GetInstallerPath(const std::wstring& folder, const std::wstring& version, std::wstring& path);
// What the installer is started with: nothing, or for a portable copy the
// silent portable install into its own folder.
std::wstring InstallerArguments(bool portable, const std::wstring& programFolder);

// Tries the download links in order; the bytes of the first whose MD5 digest
// equals the information's (compared without case).
bool DownloadInstaller(const UpdateInfo& info, ByteArray& bytes);

// Download, check, save and start; false when no update is available or any
// step fails. The program does not exit: the installer closes it.
bool DownloadAndRunUpdate();
bool DownloadAndRunUpdate(const InstallerSetup& setup, InstallerLauncher& launcher);

// Removes the installer folder with everything in it, when it exists.
void DeleteInstallerFolder();
void DeleteInstallerFolder(const std::wstring& tempFolder);
