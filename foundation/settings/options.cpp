#include "foundation/settings/options.h"

#include <memory>

#include "foundation/settings/options_json.h"
#include "foundation/settings/options_keys.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/settings/exception_list.h"
#include "foundation/service_registry/service_registry.h"

namespace {

// The OCR service's key for users who have none of their own.
const wchar_t kBuiltInOcrApiKey[] = L"4c97b73a6758cfc";

// The older program kept its exceptions in a file of their own beside the
// settings.
std::wstring LegacyExceptionsPath(const std::wstring& options_path) {
  size_t separator = options_path.find_last_of(L"\\/");
  std::wstring folder =
      separator == std::wstring::npos ? std::wstring() : options_path.substr(0, separator);
  return CombinePath(folder, L"Exceptions.json");
}

// The group object a key lives in; null when the file has none.
const json::Object* FindGroup(const json::Object& root, const settings::OptionKey& key) {
  if (!key.group) return &root;
  return FindObject(root, key.group);
}

// The registry of the settings until the start-up hands over the program's
// own: nothing is loaded yet, so nothing is known and nothing changes.
class NoServices : public ServiceRegistry {
 public:
  bool AreServicesLoaded() const override { return false; }
  bool HasService(ServiceId) const override { return false; }
  size_t GetAllServices(std::vector<const ServiceInfo*>& services) const override {
    services.clear();
    return 0;
  }
  size_t GetActiveServices(ServiceIdList& ids, int) const override {
    ids.clear();
    return 0;
  }
  size_t SetActiveServices(const ServiceIdList&, int) override { return 0; }
  bool SelectService(ServiceId, int) override { return false; }
  size_t GetServicesWithCapability(uint32_t, ServiceIdList& order,
                                   std::vector<const ServiceInfo*>& services) const override {
    order.clear();
    services.clear();
    return 0;
  }
};

}  // namespace

Options::Options() { SetDefaults(); }

Options::~Options() = default;

ServiceRegistry& Options::GetServiceRegistry() const {
  static NoServices no_services;
  return registry_ ? *registry_ : no_services;
}

void Options::SetDefaults() {
  size_t count;
  const settings::OptionKey* keys = settings::GetOptionKeys(count);
  for (size_t i = 0; i < count; ++i)
    if (keys[i].reset) keys[i].reset(*this, keys[i]);
  // The built-in key is never read from or written to the file, so a newer
  // program's key reaches users whose file an older one wrote.
  ocr_default_api_key = kBuiltInOcrApiKey;
}

bool Options::Load() {
  std::wstring path;
  if (!GetOptionsFilePath(path)) {
    SetDefaults();
    return false;
  }
  return LoadFrom(path);
}

bool Options::Save() {
  std::wstring path;
  return GetOptionsFilePath(path) && SaveTo(path);
}

bool Options::LoadFrom(const std::wstring& path) {
  SetDefaults();
  settings::LoadContext context;
  context.legacy_exceptions_path = LegacyExceptionsPath(path);
  std::unique_ptr<json::Value> root;
  if (broken_file_.Read(path, root) == settings::BrokenFileKeeper::ReadResult::kMissing) {
    // First run: no list of exceptions was ever written, so an older
    // program's list is taken over.
    exceptions.SetDefaults(context.legacy_exceptions_path);
    return true;
  }
  const json::Object* object = AsObject(root.get());
  if (!object) {
    broken_file_.MarkBroken();
    exceptions.SetDefaults(context.legacy_exceptions_path);
    return false;
  }
  size_t count;
  const settings::OptionKey* keys = settings::GetOptionKeys(count);
  for (size_t i = 0; i < count; ++i)
    if (const json::Object* group = FindGroup(*object, keys[i]))
      keys[i].load(*this, *group, keys[i], context);
  return true;
}

bool Options::SaveTo(const std::wstring& path) {
  // What the lenient reading stepped over must not vanish under the
  // defaults; a file that cannot be kept is not written over.
  if (!broken_file_.BeforeSave(path)) return false;

  settings::SaveContext context;
  const ServiceRegistry& registry = GetServiceRegistry();
  // Before the services are loaded the registry knows no id at all; the lists
  // are then written as they were read.
  if (registry.AreServicesLoaded()) context.registry = &registry;

  std::unique_ptr<json::Object> root = NewObject();
  size_t count;
  const settings::OptionKey* keys = settings::GetOptionKeys(count);
  for (size_t i = 0; i < count; ++i) {
    json::Object* group = keys[i].group ? GetOrAddObject(*root, keys[i].group) : root.get();
    SetMember(*group, keys[i].name, keys[i].save(*this, keys[i], context));
  }
  return WriteJsonFile(path, *root);
}

Options& GetOptions() {
  static Options options;
  return options;
}
