#include "app/update/offline_dictionary_runnable.h"

#include "foundation/window_messages.h"
#include "services/script/services_factory.h"

namespace windows {

void OfflineDictionaryRunnable::Run() {
  // Sent, so the thread waits while the pages lock their controls and later
  // refresh them.
  ::SendMessageW(target_, WM_DICTIONARY_IMPORT_STARTED, 0, 0);
  const ServiceInfo* info = GetServicesFactory().RegisterOfflineDictionary(path_);
  ::SendMessageW(target_, WM_DICTIONARY_IMPORT_FINISHED, reinterpret_cast<WPARAM>(info), 0);
  delete this;
}

}  // namespace windows
