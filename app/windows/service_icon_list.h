// The 16x16 icons of the registered services in one image list, with a map
// from service id to image index. The services page and the history window
// show the same icons through it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <utility>
#include <vector>

#include "foundation/service_registry/service_registry.h"

namespace windows {

class ServiceIconList {
 public:
  ServiceIconList() = default;
  ~ServiceIconList() { Destroy(); }
  ServiceIconList(const ServiceIconList&) = delete;
  ServiceIconList& operator=(const ServiceIconList&) = delete;

  // Takes every service of the registry (its icon, or the system's warning
  // icon when it has none), then the extra icons; true when the map is not
  // empty. The icons of the extras stay the caller's.
  bool Build(const ServiceRegistry& registry,
             const std::vector<std::pair<ServiceId, HICON>>& extras = {});
  // Builds from the process-wide registry.
  bool Build(const std::vector<std::pair<ServiceId, HICON>>& extras = {});
  void Destroy();

  // The image index of a service; 0 for an unknown id.
  int GetIndex(ServiceId id) const;
  HIMAGELIST GetHandle() const { return images_; }
  size_t GetCount() const { return indexes_.size(); }

 private:
  void Append(ServiceId id, HICON icon);

  HIMAGELIST images_ = nullptr;
  std::map<ServiceId, int> indexes_;
};

}  // namespace windows
