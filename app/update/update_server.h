// Where the update check and the installer download go.
#pragma once

#include <string>

struct UpdateServerSettings {
  // Scheme and host of the update server. HTTPS, so that the reply, and with
  // it the digest that guards the installer, comes from the server that the
  // certificate check authenticates.
  std::wstring server = L"https://www.verbalynx.com";
  // Scheme and host of the cloud disk's API that resolves public links.
  std::wstring cloudDiskApi = L"https://cloud-api.yandex.net";
};

// Read by the job threads; changed only before they start (tests point it
// at a server of their own).
UpdateServerSettings& GetUpdateServerSettings();
