#include "services/net/request_timeout.h"

// The settings' "Timeout" default, until the settings carry the value.
uint32_t GetRequestTimeout() { return 10000; }
