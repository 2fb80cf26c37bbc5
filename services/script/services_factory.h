// The registry of the services the program can use. The registry itself is
// filled in with the service scripts.
#pragma once

class ServicesFactory {
 public:
  ServicesFactory() = default;
  ServicesFactory(const ServicesFactory&) = delete;
  ServicesFactory& operator=(const ServicesFactory&) = delete;
  ~ServicesFactory() = default;
};

ServicesFactory& GetServicesFactory();
