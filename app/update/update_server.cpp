/*
 * Keeps the one settings object, created with its defaults on first use.
 */
#include "app/update/update_server.h"

UpdateServerSettings& GetUpdateServerSettings() {
  static UpdateServerSettings settings;
  return settings;
}
