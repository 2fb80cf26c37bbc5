// Told when a user-interface language pack has been loaded, so that a window
// applies its texts again.
#pragma once

#include "foundation/base/observer.h"

namespace common {

class LocaleObserver : public base::Observer {
 public:
  virtual void OnLocaleChanged() = 0;
};

}  // namespace common
