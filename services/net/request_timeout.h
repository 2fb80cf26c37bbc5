// The time allowed for one ordinary request, from the settings.
#pragma once

#include <cstdint>

uint32_t GetRequestTimeout();
