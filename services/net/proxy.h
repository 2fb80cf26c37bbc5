// The process-wide copy of the proxy settings that every transfer applies.
#pragma once

#include "foundation/settings/proxy_settings.h"

ProxySettings& GetProxySettings();
void SetProxySettings(const ProxySettings& settings);
