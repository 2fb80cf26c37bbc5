/*
 * Asks the update server for a newer version than the running one and stores what it names. The
 * reply text is parsed as JSON into a fresh record, which reaches the process-wide store only when
 * the whole reply was usable. Parsing is apart from the request, so it works on any text.
 */
#include "app/update/update_check.h"

#include <windows.h>

#include <memory>

#include "app/program_version.h"
#include "app/update/update_server.h"
#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "services/net/http_helpers.h"

namespace {

// A missing or non-text member reads as empty.
std::wstring StringMember(const json::Object& object, const wchar_t* key) {
  std::wstring text;
  if (!object.GetString(key, &text)) text.clear();
  return text;
}

void ReadOlderReleases(const json::Object& reply, UpdateInfo& info) {
  json::Array* old = nullptr;
  // Older releases are optional: without the list the new version still counts.
  if (!reply.GetArray(L"old", &old) || !old) return;
  for (size_t i = 0; i < old->Count(); ++i) {
    json::Object* release = nullptr;
    if (!old->GetObject(i, &release) || !release) continue;
    info.olderReleases.push_back({StringMember(*release, L"version"),
                                  StringMember(*release, L"date"),
                                  StringMember(*release, L"changelog")});
  }
}

}  // namespace

bool ParseUpdateReply(const std::wstring& body, UpdateInfo& info) {
  // Emptied first, so each failing return below leaves the caller an empty record.
  info = UpdateInfo();
  std::unique_ptr<json::Value> root = json::Parse(body);
  const json::Object* reply = nullptr;
  if (!root || !root->GetObject(&reply) || !reply) return false;

  json::Array* urls = nullptr;
  // A reply of {} is a check that worked and found nothing, while {"urls":[]} fails at the next
  // line.
  if (!reply->GetArray(L"urls", &urls) || !urls) return true;  // nothing newer
  if (urls->Count() == 0) return false;

  // Filled aside, so that a reply that fails half-way leaves nothing behind.
  UpdateInfo found;
  for (size_t i = 0; i < urls->Count(); ++i) {
    json::Object* entry = nullptr;
    // An entry that is no object is skipped; the reply fails only if none is left.
    if (!urls->GetObject(i, &entry) || !entry) continue;
    found.downloads.push_back({StringMember(*entry, L"href"), StringMember(*entry, L"provider")});
  }
  if (found.downloads.empty()) return false;
  // Unlike the members of a link, these four must be present, or the whole reply is refused.
  if (!reply->GetString(L"version", &found.version) || !reply->GetString(L"date", &found.date) ||
      !reply->GetString(L"md5", &found.md5) || !reply->GetString(L"changelog", &found.changeLog))
    return false;
  ReadOlderReleases(*reply, found);
  info = std::move(found);
  return true;
}

bool CheckForUpdates() {
  // Cleared before the request, so readers see no update during the check or after one that
  // failed.
  ClearUpdateInfo();
  std::wstring body;
  const std::wstring path = std::wstring(L"/update?v=") + app::kProgramVersion;
  if (!HttpGetText(path, GetUpdateServerSettings().server, L"", body, CP_UTF8, kHttpBypassCache))
    return false;
  UpdateInfo info;
  if (!ParseUpdateReply(body, info)) return false;
  // Also reached with an empty record when nothing is newer.
  SetUpdateInfo(std::move(info));
  return true;
}
