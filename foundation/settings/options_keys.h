// Every key of "Options.json" described once: its group, its name, its
// default, how a loaded value is accepted and how it is written. Defaults,
// loading and saving all walk this one table, so they cannot drift apart.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class Options;
class ServiceRegistry;

namespace json {
class Object;
class Value;
}  // namespace json

namespace settings {

// What a save needs beyond the options themselves.
struct SaveContext {
  // Null when the id lists are written as they stand (the services are not
  // loaded yet, so the registry cannot say which ids exist).
  const ServiceRegistry* registry = nullptr;
};

// What a load needs beyond the file's own values.
struct LoadContext {
  // The older program's list of exceptions, taken over when the file holds
  // no readable one.
  std::wstring legacy_exceptions_path;
};

struct OptionKey {
  // The group object the key lives in; null for a member of the root.
  const wchar_t* group;
  const wchar_t* name;
  // Sets the default; null for the keys whose field keeps what it holds.
  void (*reset)(Options& options, const OptionKey& key);
  // Called for every key of a group that is present in the file, whether the
  // key itself is there or not.
  void (*load)(Options& options, const json::Object& group, const OptionKey& key,
               const LoadContext& context);
  // The value to store under the key (owned by the caller).
  std::unique_ptr<json::Value> (*save)(const Options& options, const OptionKey& key,
                                       const SaveContext& context);
  // The range rule of an integer key: kept when low..high, else fallback.
  int low;
  int high;
  int fallback;
  // The default of a boolean or integer key.
  int value;
};

// The keys in the order they are read: General, Contents, Dictionary,
// AutoDetection, Internet, Proxy, HotKeys, Appearance, Exceptions, Advanced,
// Application, the lists of the root, Update, Ocr.
const OptionKey* GetOptionKeys(size_t& count);

}  // namespace settings
