#include "services/script/services_factory.h"

ServicesFactory& GetServicesFactory() {
  static ServicesFactory factory;
  return factory;
}
