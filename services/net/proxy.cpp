#include "services/net/proxy.h"

ProxySettings& GetProxySettings() {
  static ProxySettings settings;
  return settings;
}

void SetProxySettings(const ProxySettings& settings) { GetProxySettings() = settings; }
