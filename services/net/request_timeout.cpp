/*
 * Converts the settings' time-out into a transfer limit; zero and negative values become 0, no
 * limit.
 */
#include "services/net/request_timeout.h"

#include "foundation/settings/options.h"

uint32_t GetRequestTimeout() {
  int timeout = GetOptions().timeout;
  return timeout > 0 ? static_cast<uint32_t>(timeout) : 0;
}
