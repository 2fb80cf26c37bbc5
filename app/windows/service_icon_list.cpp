/*
 * Collects service icons in one image list and records the index each one gets under its service
 * id, so that a view can find an icon by id. Each Build first destroys the previous list, so a
 * handle or index taken before it no longer holds.
 */
#include "app/windows/service_icon_list.h"

#include "services/script/services_factory.h"
#include "ui/draw/dpi.h"

namespace windows {

bool ServiceIconList::Build(const ServiceRegistry& registry,
                            const std::vector<std::pair<ServiceId, HICON>>& extras) {
  Destroy();
  std::vector<const ServiceInfo*> services;
  registry.GetAllServices(services);
  const int size = ui::ScaleForDpi(16);
  const int count = static_cast<int>(services.size() + extras.size());
  // The initial size is at least 1, so a list is created even with nothing to add; Build then
  // still returns false, as the map stays empty.
  images_ = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, count > 0 ? count : 1, 0);
  if (!images_) return false;
  HICON warning = LoadIconW(nullptr, IDI_WARNING);
  for (const ServiceInfo* service : services) {
    Append(service->GetId(), service->GetIcon() ? service->GetIcon() : warning);
  }
  for (const auto& [id, icon] : extras) Append(id, icon ? icon : warning);
  return !indexes_.empty();
}

bool ServiceIconList::Build(const std::vector<std::pair<ServiceId, HICON>>& extras) {
  return Build(GetServicesFactory(), extras);
}

void ServiceIconList::Append(ServiceId id, HICON icon) {
  const int index = ImageList_AddIcon(images_, icon);
  // An id added twice keeps the index of its later icon, so an extra overrides a registered
  // service.
  if (index >= 0) indexes_[id] = index;
}

void ServiceIconList::Destroy() {
  if (images_) ImageList_Destroy(images_);
  images_ = nullptr;
  indexes_.clear();
}

int ServiceIconList::GetIndex(ServiceId id) const {
  const auto found = indexes_.find(id);
  return found == indexes_.end() ? 0 : found->second;
}

}  // namespace windows
