/*
 * Builds the two texts of the about window from plain input, without touching a window. The
 * credits come from reading the language pack in each subfolder of the locales folder and adding
 * the fixed library notices. The version line is chosen by comparing the server's answer with the
 * program's version.
 */
#include "app/windows/about/about_texts.h"

#include <windows.h>

#include "app/program_version.h"
#include "foundation/locale/language_pack.h"
#include "foundation/locale/localized_format.h"
#include "foundation/text/string_util.h"
#include "foundation/text/text_file.h"

namespace windows {
namespace {

constexpr unsigned kUpdateServerUnavailable = 180;
constexpr unsigned kNewVersionAvailable = 181;
constexpr unsigned kUpToDate = 182;
// Longer answers are an error page rather than a version.
constexpr size_t kLongestVersion = 16;

// What the program is built with and ships inside itself; secure connections
// use the system's own TLS (Schannel) through libcurl.
constexpr wchar_t kLibraries[] =
    L"THIRD-PARTY SOFTWARE COMPONENTS\n\n"
    L"libcurl\nURL transfer library, used under the curl license\nhttps://curl.se/\n\n"
    L"zlib\nData compression library, used under the zlib license\nhttps://zlib.net/\n\n"
    L"FLAC\nFree Lossless Audio Codec (libFLAC), used under the Xiph.Org BSD license\n"
    L"https://xiph.org/flac/\n\n"
    L"Secure Channel\nThe TLS implementation of Windows, used through libcurl";

bool FolderExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  // A plain file of that name does not count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ReadPack(const std::wstring& file, LanguagePack& pack) {
  std::wstring text;
  return ReadTextFile(file, text) && pack.Parse(text);
}

// A missing folder gives an empty text without the heading; a folder without a readable pack gives
// the heading alone.
std::wstring Translations(const std::wstring& localesFolder) {
  if (localesFolder.empty() || !FolderExists(localesFolder)) return L"";
  std::wstring text = L"TRANSLATIONS";
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((localesFolder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return text;
  do {
    // In this loop, continue goes on to the FindNextFileW condition, so a skipped entry still
    // moves the search forward.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    LanguagePack pack;
    if (!ReadPack(localesFolder + L"\\" + name + L"\\lang.json", pack)) continue;
    // The language's own name is preferred; the other stands in when the pack has none.
    const std::wstring& language =
        pack.GetNativeName().empty() ? pack.GetLanguageName() : pack.GetNativeName();
    // The author text is a comma-separated list, and each name gets its own line.
    text += L"\n\n" + language + L"\n" + JoinStrings(SplitString(pack.GetAuthor(), L","), L"\n");
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return text;
}

}  // namespace

std::wstring BuildCreditsText(const std::wstring& localesFolder) {
  // The blank lines stay even when there are no translations.
  return Translations(localesFolder) + std::wstring(7, L'\n') + kLibraries;
}

std::wstring FormatVersionLine(const std::wstring& answer, const std::wstring& programVersion) {
  // An answer of 16 characters is still taken as a version; one of 17 is not.
  if (answer.empty() || answer.size() > kLongestVersion)
    return GetLocalizedString(kUpdateServerUnavailable);
  // The texts are compared for equality, not by order, so any other version gives the link.
  if (answer == programVersion)
    return FormatLocalizedText(GetLocalizedString(kUpToDate), {app::kProductName});
  // The tags make the text a link, whose click arrives in AboutWindow::OnNotify.
  return L"<a>" + FormatLocalizedText(GetLocalizedString(kNewVersionAvailable), {answer}) + L"</a>";
}

}  // namespace windows
