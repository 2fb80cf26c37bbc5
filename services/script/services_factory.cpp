/*
 * Keeps the catalogue of services, filled from script folders and offline dictionaries, and the
 * lists of services active for each kind. LoadServices registers the scripts, then the
 * dictionaries, and then picks the first active services. The catalogue is a set of buckets chosen
 * by id modulo kBucketCount, and these buckets own the ServiceInfo objects whose plain pointers
 * are handed out. lock_ guards the shared state; methods ending in Locked take no lock themselves
 * and rely on the caller holding it. File access, engine work and observer calls happen with the
 * lock released.
 */
#include "services/script/services_factory.h"

#include <windows.h>
#include <shlwapi.h>

#include <algorithm>

#include "foundation/paths/data_folder.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/text/text_file.h"
#include "platform/com/variant.h"
#include "services/dictionary/xdxf_dictionary.h"
#include "services/script/active_script.h"
#include "services/script/common_script.h"
#include "services/script/dictionary_icon.h"
#include "services/script/script_arguments.h"
#include "services/script/service_objects.h"

namespace {

bool FolderExists(const std::wstring& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so a missing path would
  // pass as a folder without the first test.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void DeleteDictionaryFiles(ServiceId id) {
  std::wstring path;
  if (DictionaryIndexPath(id, kDictionaryIndexFile, path)) ::DeleteFileW(path.c_str());
  if (DictionaryIndexPath(id, kDictionaryIconFile, path)) ::DeleteFileW(path.c_str());
}

// Compares the text exactly, so the path has to be in the form in which the settings store it.
void RemovePath(std::vector<std::wstring>& paths, const std::wstring& path) {
  paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
}

}  // namespace

// Derives the id from the collapsed form of the path. The id names the index and icon files and
// appears in the settings lists, so a change to the hash or to the path form would cut existing
// dictionaries off from both.
ServiceId OfflineDictionaryId(const std::wstring& path) {
  std::wstring stored = CollapseDictionariesPath(path);
  uint8_t hash[4] = {};
  ::HashData(reinterpret_cast<BYTE*>(stored.data()),
             static_cast<DWORD>(stored.size() * sizeof(wchar_t)), hash, sizeof(hash));
  // The first byte is the lowest: bytes 12 34 56 78 in hex give the id 78563412.
  return static_cast<ServiceId>(hash[0]) | (static_cast<ServiceId>(hash[1]) << 8) |
         (static_cast<ServiceId>(hash[2]) << 16) | (static_cast<ServiceId>(hash[3]) << 24);
}

bool DictionaryIndexPath(ServiceId id, int kind, std::wstring& path) {
  std::wstring folder;
  if (!GetDictionaryIndexDir(folder)) return false;
  wchar_t name[16];
  // Eight hex digits with leading zeros, so id 0x1a2b gives 00001a2b.vdx or 00001a2b.ico; 16
  // characters leave room for the terminator.
  swprintf(name, 16, L"%08x", id);
  path = folder + L"\\" + name + (kind == kDictionaryIndexFile ? L".vdx" : L".ico");
  return true;
}

ServicesFactory::ServicesFactory() = default;

ServicesFactory::~ServicesFactory() = default;

void ServicesFactory::SetServicesFolderForTesting(const std::wstring& folder) {
  platform::ExclusiveLock hold(lock_);
  services_folder_ = folder;
}

// Succeeds only if there is at least one service for translation and one for dictionary look-up.
// The first active ones are found in bucket order, not in the order of loading. Their ids are
// appended to the lists, so loading again calls for UnloadServices first.
bool ServicesFactory::LoadServices() {
  if (!ScanServiceScripts()) return false;
  LoadOfflineDictionaries();
  platform::ExclusiveLock hold(lock_);
  const ServiceInfo* translation = FirstWithCapabilityLocked(kCapabilityTranslate);
  const ServiceInfo* dictionary = FirstWithCapabilityLocked(kCapabilityDictionary);
  if (translation) active_translation_.push_back(translation->GetId());
  if (dictionary) active_dictionary_.push_back(dictionary->GetId());
  loaded_ = translation && dictionary;
  return loaded_;
}

// Destroys the ServiceInfo objects, so pointers obtained earlier from FindService and the like
// must no longer be used. The two default pointers refer to the same objects and are reset with
// them. Observers and the services folder stay.
void ServicesFactory::UnloadServices() {
  platform::ExclusiveLock hold(lock_);
  for (Bucket& bucket : buckets_) bucket.clear();
  active_translation_.clear();
  active_dictionary_.clear();
  default_service_ = nullptr;
  default_listen_service_ = nullptr;
  loaded_ = false;
}

bool ServicesFactory::ScanServiceScripts() {
  std::wstring folder;
  {
    // Held just for the copy: RegisterScriptService takes the lock exclusively further down.
    platform::SharedLock hold(lock_);
    folder = services_folder_;
  }
  if (folder.empty() && !GetServicesDir(folder)) return false;
  if (!FolderExists(folder)) return false;
  std::wstring common;
  if (!ReadTextFile(folder + L"\\Common.js", common)) return false;
  // Must be set before the folders are scanned, since RegisterScriptService puts this text in
  // front of each service's script.
  GetCommonScriptText() = common;

  WIN32_FIND_DATAW found = {};
  platform::FindHandle find(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (find) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      const std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring service_folder = folder + L"\\" + name;
      std::wstring script;
      if (ReadTextFile(service_folder + L"\\Service.js", script))
        RegisterScriptService(service_folder, script);
    } while (::FindNextFileW(find.get(), &found));
  }
  // A folder whose script cannot be read or registered is passed over, but without service 1, the
  // default, the scan as a whole fails.
  return HasService(1);
}

// Runs the script in a temporary engine just to read its header, and stores the source text for
// later use by Script. On an early return the Icon object still owns the icon; release() hands it
// over to the ServiceInfo.
bool ServicesFactory::RegisterScriptService(const std::wstring& folder,
                                            const std::wstring& script) {
  base::ActiveScript host;
  if (!host.Load(GetCommonScriptText() + script, base::NamedItems())) return false;
  platform::Icon icon(LoadIconFromFile(folder + L"\\Service.ico"));

  base::ScriptArguments arguments;
  arguments.Text(L"PreferredDomain").Text(GetOptions().preferred_domain);
  platform::Variant ignored;
  // Published before serviceHeader is called, so the header can already depend on the preferred
  // domain.
  host.Call(L"addOption", arguments.get(), arguments.count(), ignored.put());

  platform::ComPtr<IDispatch> object;
  services::ServiceHeader header;
  if (!host.CallObject(L"serviceHeader", nullptr, 0, object) || !object ||
      !services::ReadServiceHeader(object.get(), header))
    return false;
  // The object belongs to the engine, so it is let go before the engine is closed.
  object.reset();
  host.Close();

  const ServiceId id = static_cast<ServiceId>(header.id);
  auto info = std::make_unique<ServiceInfo>(ServiceInfo::kScriptService, id, std::move(header.name),
                                            std::move(header.info), header.capabilities, script,
                                            icon.release());
  const ServiceInfo* record = info.get();
  platform::ExclusiveLock hold(lock_);
  // Getting back a different pointer means that the id was already taken and this service was not
  // added.
  if (InsertLocked(std::move(info)) != record) return false;
  if (id == 1) {
    default_service_ = record;
    default_listen_service_ = record;
  }
  return true;
}

// A dictionary that cannot be registered is dropped for good: its id leaves the service lists, its
// index and icon files are deleted, and its path is taken out of the settings after the loop.
void ServicesFactory::LoadOfflineDictionaries() {
  Options& options = GetOptions();
  const std::vector<std::wstring> paths = options.offline_dictionaries;
  std::vector<std::wstring> failed;
  for (const std::wstring& path : paths) {
    if (RegisterOfflineDictionary(path)) continue;
    const ServiceId id = OfflineDictionaryId(path);
    options.RemoveServiceFromLists(id);
    DeleteDictionaryFiles(id);
    failed.push_back(path);
  }
  for (const std::wstring& path : failed) RemovePath(options.offline_dictionaries, path);
}

// Returns the entry for the path, or null if the dictionary cannot be opened. One that is already
// registered is returned without opening its file.
const ServiceInfo* ServicesFactory::RegisterOfflineDictionary(const std::wstring& path) {
  const ServiceId id = OfflineDictionaryId(path);
  if (const ServiceInfo* existing = FindService(id)) return existing;

  std::wstring index_path;
  if (!DictionaryIndexPath(id, kDictionaryIndexFile, index_path)) return nullptr;
  const std::wstring full_path = ExpandDictionariesPath(path);
  dictionary::XdxfDictionary dictionary;
  if (!dictionary.Open(full_path, index_path)) return nullptr;
  // Icon path, title and description are all taken while the dictionary is open; the entry then
  // keeps the full path as its source.
  HICON icon = LoadOfflineDictionaryIcon(id, dictionary.icon_path());
  auto info = std::make_unique<ServiceInfo>(ServiceInfo::kOfflineDictionary, id, dictionary.title(),
                                            dictionary.description(), kCapabilityDictionary,
                                            full_path, icon);
  dictionary.Close();

  // The settings are the UI thread's: an import thread that registers a
  // dictionary leaves storing its path to the caller there.
  platform::ExclusiveLock hold(lock_);
  // The lock was free while the file was open, so another thread may have registered the same id
  // meanwhile. InsertLocked looks again and returns that entry instead.
  return InsertLocked(std::move(info));
}

// The info must still be alive, because its id is read to find the bucket. On success the object
// is destroyed before the function returns, so the caller's pointer must not be used afterwards.
bool ServicesFactory::RemoveOfflineDictionary(const ServiceInfo* info) {
  if (!info) return false;
  // Declared outside the locked block, so the object outlives its removal from the bucket and can
  // still supply the id and source for the clean-up below.
  std::unique_ptr<ServiceInfo> removed;
  {
    platform::ExclusiveLock hold(lock_);
    Bucket& bucket = buckets_[info->GetId() % kBucketCount];
    auto it = std::find_if(bucket.begin(), bucket.end(),
                           [&](const std::unique_ptr<ServiceInfo>& p) { return p.get() == info; });
    if (it == bucket.end() || info->GetKind() != ServiceInfo::kOfflineDictionary) return false;
    removed = std::move(*it);
    bucket.erase(it);
    auto& active = active_dictionary_;
    active.erase(std::remove(active.begin(), active.end(), removed->GetId()), active.end());
  }
  Options& options = GetOptions();
  options.RemoveServiceFromLists(removed->GetId());
  // The entry holds the expanded path but the settings hold the collapsed one, hence the
  // conversion back.
  RemovePath(options.offline_dictionaries, CollapseDictionariesPath(removed->GetSource()));
  DeleteDictionaryFiles(removed->GetId());
  return true;
}

bool ServicesFactory::AreServicesLoaded() const {
  platform::SharedLock hold(lock_);
  return loaded_;
}

const ServiceInfo* ServicesFactory::FindLocked(ServiceId id) const {
  for (const auto& info : buckets_[id % kBucketCount])
    if (info->GetId() == id) return info.get();
  return nullptr;
}

const ServiceInfo* ServicesFactory::InsertLocked(std::unique_ptr<ServiceInfo> info) {
  // The first service registered under an id wins.
  if (const ServiceInfo* existing = FindLocked(info->GetId())) return existing;
  Bucket& bucket = buckets_[info->GetId() % kBucketCount];
  // Goes to the front, so a walk through a bucket meets the newest entry first. The bucket holds
  // owning pointers, so shifting them leaves the addresses of the objects unchanged.
  bucket.insert(bucket.begin(), std::move(info));
  return bucket.front().get();
}

const ServiceInfo* ServicesFactory::FirstWithCapabilityLocked(uint32_t mask) const {
  for (const Bucket& bucket : buckets_)
    for (const auto& info : bucket)
      if (info->HasCapability(mask)) return info.get();
  return nullptr;
}

bool ServicesFactory::HasService(ServiceId id) const { return FindService(id) != nullptr; }

// The pointer outlives the lock; it stays valid until UnloadServices, or RemoveOfflineDictionary
// for that entry.
const ServiceInfo* ServicesFactory::FindService(ServiceId id) const {
  platform::SharedLock hold(lock_);
  return FindLocked(id);
}

bool ServicesFactory::GetServiceName(ServiceId id, std::wstring& name) const {
  platform::SharedLock hold(lock_);
  const ServiceInfo* info = FindLocked(id);
  if (!info) return false;
  name = info->GetName();
  return true;
}

size_t ServicesFactory::GetAllServices(std::vector<const ServiceInfo*>& services) const {
  services.clear();
  platform::SharedLock hold(lock_);
  for (const Bucket& bucket : buckets_)
    for (const auto& info : bucket) services.push_back(info.get());
  return services.size();
}

size_t ServicesFactory::GetActiveServices(ServiceIdList& ids, int kind) const {
  platform::SharedLock hold(lock_);
  ids = ActiveLocked(kind);
  return ids.size();
}

bool ServicesFactory::IsActiveTranslationService(ServiceId id) const {
  platform::SharedLock hold(lock_);
  return std::find(active_translation_.begin(), active_translation_.end(), id) !=
         active_translation_.end();
}

const ServiceInfo* ServicesFactory::GetActiveTranslationService() const {
  platform::SharedLock hold(lock_);
  return active_translation_.empty() ? nullptr : FindLocked(active_translation_.front());
}

const ServiceInfo* ServicesFactory::GetDefaultService() const {
  platform::SharedLock hold(lock_);
  return default_service_;
}

// Prefers the first active translation service if it can speak. Otherwise it returns service 1, or
// null when nothing is loaded.
const ServiceInfo* ServicesFactory::GetListenService() const {
  platform::SharedLock hold(lock_);
  const ServiceInfo* first =
      active_translation_.empty() ? nullptr : FindLocked(active_translation_.front());
  if (first && first->HasCapability(kCapabilityListen)) return first;
  return default_listen_service_;
}

// Uses order as the wanted sequence and rewrites it to match the result. Listed ids come first,
// without repeats or ids that are unknown or lack the capability; remaining capable services
// follow in bucket order. If 1 and 5 are capable and 9 is unknown, order 5, 9, 5 becomes 5, 1.
size_t ServicesFactory::GetServicesWithCapability(uint32_t mask, ServiceIdList& order,
                                                  std::vector<const ServiceInfo*>& services) const {
  services.clear();
  platform::SharedLock hold(lock_);
  auto listed = [&](const ServiceInfo* info) {
    return std::find(services.begin(), services.end(), info) != services.end();
  };
  for (ServiceId id : order) {
    const ServiceInfo* info = FindLocked(id);
    if (info && info->HasCapability(mask) && !listed(info)) services.push_back(info);
  }
  for (const Bucket& bucket : buckets_)
    for (const auto& info : bucket)
      if (info->HasCapability(mask) && !listed(info.get())) services.push_back(info.get());
  order.clear();
  for (const ServiceInfo* info : services) order.push_back(info->GetId());
  return services.size();
}

// Filters the ids before storing them: with 3 lacking the capability, 0, 7, 7, 3 becomes 7.
// Returns the new count, or 0 when nothing usable is left or the list is unchanged; in both cases
// the active list stays and observers hear nothing.
size_t ServicesFactory::SetActiveServices(const ServiceIdList& ids, int kind) {
  size_t count = 0;
  {
    platform::ExclusiveLock hold(lock_);
    const uint32_t capability = CapabilityOfKind(kind);
    ServiceIdList list;
    for (ServiceId id : ids) {
      if (id == 0 || std::find(list.begin(), list.end(), id) != list.end()) continue;
      const ServiceInfo* info = FindLocked(id);
      if (info && info->HasCapability(capability)) list.push_back(id);
    }
    ServiceIdList& active = ActiveLocked(kind);
    if (list.empty() || list == active) return 0;
    active.swap(list);
    count = active.size();
  }
  // Called after the block has released the exclusive lock, because NotifyServicesChanged takes
  // the lock itself.
  NotifyServicesChanged(kind);
  return count;
}

// Makes one service the only active one of its kind. Choosing 5 while 5 and 7 are active is a
// change and returns true; choosing it when it already stands alone returns false.
bool ServicesFactory::SelectService(ServiceId id, int kind) {
  {
    platform::ExclusiveLock hold(lock_);
    if (id == 0) return false;
    const ServiceInfo* info = FindLocked(id);
    if (!info || !info->HasCapability(CapabilityOfKind(kind))) return false;
    ServiceIdList& active = ActiveLocked(kind);
    if (active.size() == 1 && active.front() == id) return false;
    active.assign(1, id);
  }
  NotifyServicesChanged(kind);
  return true;
}

void ServicesFactory::AddObserver(services::ServicesFactoryObserver* observer) {
  platform::ExclusiveLock hold(lock_);
  base::AddObserver(observers_, observer);
}

void ServicesFactory::RemoveObserver(services::ServicesFactoryObserver* observer) {
  platform::ExclusiveLock hold(lock_);
  base::RemoveObserver(observers_, observer);
}

// Works on a copy of the list with the lock released, so an observer may call back into the
// factory, even to add or remove observers. One added during the round first hears of the next
// change.
void ServicesFactory::NotifyServicesChanged(int kind) {
  std::vector<services::ServicesFactoryObserver*> observers;
  {
    platform::SharedLock hold(lock_);
    observers = observers_;
  }
  for (services::ServicesFactoryObserver* observer : observers) observer->OnServicesChanged(kind);
}

ServicesFactory& GetServicesFactory() {
  // Created on the first call; C++ makes this initialization thread-safe.
  static ServicesFactory factory;
  return factory;
}
