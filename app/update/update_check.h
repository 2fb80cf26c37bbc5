// Asking the update server whether a newer version exists.
#pragma once

#include <string>

#include "app/update/update_info.h"

// Reads the server's reply. True when the check worked: with an update in
// the information, or none when the reply lists no download links at all.
// False for a reply that is no JSON object, an empty list of links or a
// missing field of the new version; the information is then left empty.
bool ParseUpdateReply(const std::wstring& body, UpdateInfo& info);

// Job thread: clears the process-wide information, asks the server and, when
// the reply names a new version, stores it. The answer is that of the check.
bool CheckForUpdates();
