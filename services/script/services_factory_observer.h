// Told by the registry when one of its active lists changed.
#pragma once

#include "foundation/base/observer.h"

namespace services {

class ServicesFactoryObserver : public base::Observer {
 public:
  // kind 0: the translation services; any other kind: the dictionary services.
  virtual void OnServicesChanged(int kind) = 0;
};

}  // namespace services
