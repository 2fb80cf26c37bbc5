// The one process-wide registry of the services the program can use: the
// service scripts of the "Services" folder and the offline dictionaries the
// user added, with the two active lists and their observers.
//
// The worker fills it while the services load, the dictionary import adds to
// it and the UI thread changes the active lists, so every access takes its
// lock: shared for look-ups and copies, exclusive for changes. Observers are
// told outside the lock. Records stay valid until they are removed or the
// services are unloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/service_registry/service_registry.h"
#include "platform/win/reader_writer_lock.h"
#include "services/script/services_factory_observer.h"

class ServicesFactory : public ServiceRegistry {
 public:
  // The registry order is that of a hash map of this many buckets: ascending
  // id modulo the count, the most recently registered first within a bucket.
  static constexpr size_t kBucketCount = 17;

  ServicesFactory();
  ServicesFactory(const ServicesFactory&) = delete;
  ServicesFactory& operator=(const ServicesFactory&) = delete;
  ~ServicesFactory() override;

  // Loading and unloading (worker thread).
  bool LoadServices();
  void UnloadServices();
  bool ScanServiceScripts();
  bool RegisterScriptService(const std::wstring& folder, const std::wstring& script);
  void LoadOfflineDictionaries();
  // Registers the dictionary of the file (the record when one is registered
  // already); the settings' list of dictionaries is left to the caller
  // (Options::AddOfflineDictionary, on the UI thread).
  const ServiceInfo* RegisterOfflineDictionary(const std::wstring& path);
  bool RemoveOfflineDictionary(const ServiceInfo* info);

  // Look-ups.
  bool AreServicesLoaded() const override;
  bool HasService(ServiceId id) const override;
  const ServiceInfo* FindService(ServiceId id) const;
  bool GetServiceName(ServiceId id, std::wstring& name) const;
  size_t GetAllServices(std::vector<const ServiceInfo*>& services) const override;
  size_t GetActiveServices(ServiceIdList& ids, int kind) const override;
  bool IsActiveTranslationService(ServiceId id) const;
  const ServiceInfo* GetActiveTranslationService() const;
  const ServiceInfo* GetDefaultService() const;
  const ServiceInfo* GetListenService() const;
  size_t GetServicesWithCapability(uint32_t mask, ServiceIdList& order,
                                   std::vector<const ServiceInfo*>& services) const override;

  // Changing the active lists (UI thread).
  size_t SetActiveServices(const ServiceIdList& ids, int kind) override;
  bool SelectService(ServiceId id, int kind) override;

  void AddObserver(services::ServicesFactoryObserver* observer);
  void RemoveObserver(services::ServicesFactoryObserver* observer);

  // The folder scanned for service scripts; empty means the program's
  // "Services" folder. Tests point it at a folder of their own.
  void SetServicesFolderForTesting(const std::wstring& folder);

 private:
  using Bucket = std::vector<std::unique_ptr<ServiceInfo>>;

  const ServiceInfo* FindLocked(ServiceId id) const;
  // Adds the record unless its id is taken; the record registered under the
  // id is returned either way.
  const ServiceInfo* InsertLocked(std::unique_ptr<ServiceInfo> info);
  const ServiceInfo* FirstWithCapabilityLocked(uint32_t mask) const;
  ServiceIdList& ActiveLocked(int kind) {
    return kind == kTranslationServices ? active_translation_ : active_dictionary_;
  }
  const ServiceIdList& ActiveLocked(int kind) const {
    return kind == kTranslationServices ? active_translation_ : active_dictionary_;
  }
  void NotifyServicesChanged(int kind);

  mutable platform::ReaderWriterLock lock_;
  std::vector<services::ServicesFactoryObserver*> observers_;
  Bucket buckets_[kBucketCount];
  ServiceIdList active_translation_;
  ServiceIdList active_dictionary_;
  const ServiceInfo* default_service_ = nullptr;
  const ServiceInfo* default_listen_service_ = nullptr;
  bool loaded_ = false;
  std::wstring services_folder_;
};

ServicesFactory& GetServicesFactory();

// The registry id of an offline dictionary: its path with the "Dictionaries"
// folder written as the placeholder, hashed.
ServiceId OfflineDictionaryId(const std::wstring& path);

// Where the index (kind 0) or the cached icon (kind 1) of a dictionary id
// lives: the "Index" folder of "Dictionaries". False when it is unavailable.
constexpr int kDictionaryIndexFile = 0;
constexpr int kDictionaryIconFile = 1;
bool DictionaryIndexPath(ServiceId id, int kind, std::wstring& path);
