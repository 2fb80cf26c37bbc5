// Where the online providers send their requests. The program runs with the
// defaults; tests point them at a server of their own.
#pragma once

#include <string>

namespace common {

struct ProviderEndpoints {
  // Scheme and host (and port) of each service; the paths are fixed.
  std::wstring spellCheckHost = L"https://speller.yandex.net";
  std::wstring suggestHost = L"https://suggestqueries.google.com";
  std::wstring ocrApiUrl = L"https://api.ocr.space/parse/image";
};

// Read by the providers' threads; changed only while no provider runs.
const ProviderEndpoints& GetProviderEndpoints();
void SetProviderEndpoints(const ProviderEndpoints& endpoints);

// Whether the system reports a network connection. Tests stand in for the
// system's answer; null restores it.
using ProviderNetworkCheck = bool (*)();
bool IsProviderNetworkAlive();
void SetProviderNetworkCheck(ProviderNetworkCheck check);

}  // namespace common
