#include "app/update/update_info.h"

UpdateInfo& GetUpdateInfo() {
  static UpdateInfo info;
  return info;
}
