/*
 * Fetches the installer of the stored update, checks it, saves it and starts it. Each download
 * link is resolved to an address and tried in turn until the bytes match the expected MD5 digest;
 * only then is a file written to the installer folder and handed to the launcher. Deleting that
 * folder is a separate call, made later, because the installer runs from it. The functions that
 * take the folders as parameters do the work, and their short forms fill these in from the system.
 */
#include "app/update/update_install.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "app/program_version.h"
#include "app/update/update_server.h"
#include "foundation/codec/digest.h"
#include "foundation/codec/hex.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/system/shell.h"
#include "foundation/text/encoding.h"
#include "foundation/text/text_file.h"
#include "services/net/http_helpers.h"
#include "services/net/url.h"

namespace {

// An ordinal comparison does not depend on the user's locale. The lengths are passed along, so
// both texts are compared whole.
bool EqualsNoCase(const std::wstring& first, const std::wstring& second) {
  return ::CompareStringOrdinal(first.c_str(), static_cast<int>(first.size()), second.c_str(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

// A public link of the cloud disk becomes the address its API hands out.
bool ResolveCloudDiskLink(const std::wstring& publicKey, std::wstring& address) {
  // Encoded, so that a key holding "&" or "#" stays one query value instead
  // of adding parameters of its own.
  const std::string key = UrlEncode(ToUtf8(publicKey), false);
  // The key is widened character by character, which suits percent-encoded text because it is
  // plain ASCII. The fields parameter asks for the address alone.
  const std::wstring path = L"/v1/disk/public/resources/download?public_key=" +
                            std::wstring(key.begin(), key.end()) + L"&fields=href";
  std::wstring url;
  BuildRequestUrl(GetUpdateServerSettings().cloudDiskApi, url, path);
  std::wstring reply;
  if (!HttpGetTextByUrl(L"", url, reply)) return false;
  std::unique_ptr<json::Value> root = json::Parse(reply);
  const json::Object* object = nullptr;
  if (!root || !root->GetObject(&object) || !object) return false;
  return object->GetString(L"href", &address) && !address.empty();
}

bool ResolveDownloadAddress(const UpdateDownload& entry, std::wstring& address) {
  // Cleared first, so an address from an earlier link cannot pass for this one's.
  address.clear();
  if (EqualsNoCase(entry.provider, L"yd")) return ResolveCloudDiskLink(entry.link, address);
  address = entry.link;
  return !address.empty();
}

bool DownloadAddress(const std::wstring& address, ByteArray& bytes) {
  std::wstring host, path;
  bool isHttps = false;
  unsigned port = 0;
  if (!CrackUrl(address, host, path, isHttps, port)) return false;
  std::wstring base = (isHttps ? L"https://" : L"http://") + host;
  if (port != (isHttps ? 443u : 80u)) base += L":" + std::to_wstring(port);
  return HttpRequestCached(path, base, L"", bytes, kHttpBypassCache);
}

bool MatchesDigest(const ByteArray& bytes, const std::wstring& expected) {
  ByteArray digest;
  // An update without a digest fails here instead of passing unchecked.
  if (expected.empty() || !Md5Digest(bytes, digest)) return false;
  return EqualsNoCase(BytesToLowerHex(digest), expected);
}

// The version comes from the server's reply and becomes part of a file name. "1.2.3" passes; a
// text with a slash, a colon, a control character or two dots in a row does not, so the file stays
// in the installer folder.
bool IsPlainNamePart(const std::wstring& text) {
  if (text.empty() || text.find(L"..") != std::wstring::npos) return false;
  for (wchar_t c : text) {
    if (c < 0x20 || wcschr(L"\\/:*?\"<>|", c)) return false;
  }
  return true;
}

}  // namespace

bool InstallerLauncher::Open(const std::wstring& file, const std::wstring& parameters) {
  return ShellOpen(file, parameters, L"open");
}

bool InstallerLauncher::OpenElevated(const std::wstring& file, const std::wstring& parameters) {
  return RunElevated(file, parameters);
}

bool InstallerSetup::FromSystem(InstallerSetup& setup) {
  setup = InstallerSetup();
  if (!GetTempDir(setup.tempFolder)) return false;
  setup.portable = IsPortable();
  // The program's own folder is looked up only for a portable copy, as InstallerArguments uses it
  // for nothing else.
  if (setup.portable && !GetModuleDirPath(nullptr, setup.programFolder)) return false;
  return true;
}

bool GetInstallerFolder(const std::wstring& tempFolder, std::wstring& folder) {
  if (tempFolder.empty() || tempFolder.size() >= MAX_PATH) return false;
  // Built in a copy, so the caller's folder is unchanged when the name does not fit.
  std::wstring path = tempFolder;
  if (!PathAppendString(path, kInstallerFolderName)) return false;
  folder = std::move(path);
  return true;
}

bool GetInstallerPath(const std::wstring& folder, const std::wstring& version, std::wstring& path) {
  if (!IsPlainNamePart(version)) return false;
  std::wstring file = folder;
  if (!PathAppendString(file, std::wstring(app::kProductName) + L"." + version + L".exe"))
    return false;
  path = std::move(file);
  return true;
}

// A portable copy in C:\Tools gives "/P /D=C:\Tools".
std::wstring InstallerArguments(bool portable, const std::wstring& programFolder) {
  return portable ? L"/P /D=" + programFolder : std::wstring();
}

bool DownloadInstaller(const UpdateInfo& info, ByteArray& bytes) {
  for (const UpdateDownload& entry : info.downloads) {
    std::wstring address;
    // A download that does not match the digest is treated like a failed one.
    if (ResolveDownloadAddress(entry, address) && DownloadAddress(address, bytes) &&
        MatchesDigest(bytes, info.md5))
      return true;
  }
  // The buffer may still hold a download that failed the digest, so it is emptied before the
  // failure is reported.
  bytes.clear();
  return false;
}

bool DownloadAndRunUpdate(const InstallerSetup& setup, InstallerLauncher& launcher) {
  // One copy serves the whole run. A check that replaces the stored information meanwhile cannot
  // mix one version's digest with another's name.
  const UpdateInfo info = GetUpdateInfo();
  if (!info.IsAvailable()) return false;
  ByteArray bytes;
  if (!DownloadInstaller(info, bytes)) return false;
  std::wstring folder, file;
  if (!GetInstallerFolder(setup.tempFolder, folder) || !EnsureDirectory(folder)) return false;
  // The bytes are written only after DownloadInstaller has matched them to the digest.
  if (!GetInstallerPath(folder, info.version, file) || !WriteFileBytes(file, bytes)) return false;
  const std::wstring arguments = InstallerArguments(setup.portable, setup.programFolder);
  // The elevated start is tried only when the normal one reports failure, with the same file and
  // arguments.
  return launcher.Open(file, arguments) || launcher.OpenElevated(file, arguments);
}

bool DownloadAndRunUpdate() {
  InstallerSetup setup;
  if (!InstallerSetup::FromSystem(setup)) return false;
  InstallerLauncher launcher;
  return DownloadAndRunUpdate(setup, launcher);
}

void DeleteInstallerFolder(const std::wstring& tempFolder) {
  std::wstring folder;
  if (!GetInstallerFolder(tempFolder, folder) || !FileExists(folder)) return;
  // The shell wants a list of paths, each ending in a zero, the list in two.
  folder.push_back(L'\0');
  SHFILEOPSTRUCTW operation = {};
  operation.wFunc = FO_DELETE;
  // The zero pushed above ends the path, and the one that c_str() supplies ends the list.
  operation.pFrom = folder.c_str();
  // No progress, question or error box appears, as the update timer calls this unasked. A folder
  // that could not be removed stays for a later call.
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
  ::SHFileOperationW(&operation);
}

void DeleteInstallerFolder() {
  std::wstring tempFolder;
  if (GetTempDir(tempFolder)) DeleteInstallerFolder(tempFolder);
}
