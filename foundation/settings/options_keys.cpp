/*
 * Holds the table that ties the settings' fields to their places in the JSON file.
 * Options::SetDefaults, LoadFrom and SaveTo walk it from top to bottom and call a row's reset,
 * load or save function, passing the row itself so that the function finds its name and numbers.
 * Templates make the rows of plain fields; fields with rules of their own have hand-written rows.
 * Loading starts from the defaults, so a load function that finds no usable member can simply
 * leave its field alone. Row order matters, because some defaults and fallbacks are copied from
 * fields that earlier rows set.
 */
#include "foundation/settings/options_keys.h"

#include <cstring>
#include <iterator>
#include <memory>

#include "foundation/codec/hex.h"
#include "foundation/languages/keyboard_layouts.h"
#include "foundation/languages/language_table.h"
#include "foundation/service_registry/service_registry.h"
#include "foundation/settings/id_list.h"
#include "foundation/settings/options.h"
#include "foundation/settings/options_json.h"
#include "foundation/settings/proxy_password.h"

namespace settings {

namespace {

// This is the language Windows itself was installed with, which can differ from the display
// language the current user has chosen.
LanguageId SystemUiLanguage() { return LanguageFromLangId(::GetSystemDefaultUILanguage()); }

// True only when the text is a whole record's worth of hexadecimal.
bool DecodePlacement(const std::wstring& text, WINDOWPLACEMENT& placement) {
  // The count goes in as the room in the record and is compared again afterwards. A text that
  // decodes to fewer bytes is refused, since the rest of the caller's record would be left
  // uninitialised.
  size_t count = sizeof(placement);
  return HexToBytes(text, reinterpret_cast<uint8_t*>(&placement), &count) &&
         count == sizeof(placement);
}

// The field a chain of member pointers leads to (the proxy record's members
// sit one level down).
template <auto M, auto... Rest, class T>
auto& Field(T& object) {
  // Each step follows one member pointer and recurses with the rest: Field<&O::proxy, &P::port>(o)
  // goes to o.proxy and then to its port. Because the result is auto&, a const Options gives a
  // const field, so the save functions can use the same template.
  if constexpr (sizeof...(Rest) == 0)
    return object.*M;
  else
    return Field<Rest...>(object.*M);
}

// Reset, load and save are plain function pointers, so the lambdas given here can't capture
// anything. That is why the default, the bounds and the fallback travel in the row and are read
// back through k. The arguments are not in the order of the record: value comes first among the
// numbers here but last in the braces, which must follow the declaration of OptionKey.
constexpr OptionKey Key(const wchar_t* group, const wchar_t* name,
                        void (*reset)(Options&, const OptionKey&),
                        void (*load)(Options&, const json::Object&, const OptionKey&,
                                     const LoadContext&),
                        ValuePtr (*save)(const Options&, const OptionKey&, const SaveContext&),
                        int value = 0, int low = 0, int high = 0, int fallback = 0) {
  return {group, name, reset, load, save, low, high, fallback, value};
}

// Booleans, taken as read.
template <auto... Ms>
constexpr OptionKey Bool(const wchar_t* group, const wchar_t* name, bool value) {
  // The default is carried as an int, true as 1 and false as 0, and the reset function turns it
  // back with the comparison.
  return Key(
      group, name, [](Options& o, const OptionKey& k) { Field<Ms...>(o) = k.value != 0; },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        // The result is ignored on purpose: a missing member or one that is no boolean leaves the
        // default in place.
        ReadBool(g, k.name, Field<Ms...>(o));
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        return MakeBool(Field<Ms...>(o));
      },
      value);
}

// Integers taken as read.
template <auto... Ms>
constexpr OptionKey Int(const wchar_t* group, const wchar_t* name, int value) {
  // No range is applied, which lets -1 through as the default of the splitter positions and the
  // page index. A field that needs bounds takes Ranged or Clamped instead.
  return Key(
      group, name, [](Options& o, const OptionKey& k) { Field<Ms...>(o) = k.value; },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        ReadInt(g, k.name, Field<Ms...>(o));
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        return MakeInt(Field<Ms...>(o));
      },
      value);
}

// Integers kept when they lie in low..high and replaced by the fallback
// otherwise; a missing key keeps the default.
template <auto... Ms>
constexpr OptionKey Ranged(const wchar_t* group, const wchar_t* name, int value, int low, int high,
                           int fallback) {
  // The default and the fallback are separate numbers, since a missing key and a bad value may
  // need different answers. With the bounds 2 and 73 and the fallback 17, as for LanguageKeyboard,
  // 2 and 73 are kept while 1 and 74 both become 17.
  return Key(
      group, name, [](Options& o, const OptionKey& k) { Field<Ms...>(o) = k.value; },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        int read;
        if (ReadInt(g, k.name, read))
          Field<Ms...>(o) = read >= k.low && read <= k.high ? read : k.fallback;
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        return MakeInt(Field<Ms...>(o));
      },
      value, low, high, fallback);
}

// Integers pulled into low..high.
template <auto... Ms>
constexpr OptionKey Clamped(const wchar_t* group, const wchar_t* name, int value, int low,
                            int high) {
  // Unlike Ranged, a number outside the bounds moves to the nearer one, so a size that is too
  // large stays large. For TextSize with 8 and 72, a stored 5 becomes 8, 100 becomes 72 and 12
  // stays.
  return Key(
      group, name, [](Options& o, const OptionKey& k) { Field<Ms...>(o) = k.value; },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        int read;
        if (ReadInt(g, k.name, read))
          Field<Ms...>(o) = read < k.low ? k.low : read > k.high ? k.high : read;
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        return MakeInt(Field<Ms...>(o));
      },
      value, low, high);
}

// Texts taken as read; empty by default.
template <auto... Ms>
constexpr OptionKey Text(const wchar_t* group, const wchar_t* name) {
  return Key(
      group, name, [](Options& o, const OptionKey&) { Field<Ms...>(o).clear(); },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        // The field is read into directly, since ReadText leaves it untouched when the member is
        // missing or no text.
        ReadText(g, k.name, Field<Ms...>(o));
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        return MakeText(Field<Ms...>(o));
      });
}

// Texts that the defaults leave alone: the kept contents of the panes and
// the last folders and filters used.
template <auto... Ms>
constexpr OptionKey KeptText(const wchar_t* group, const wchar_t* name) {
  OptionKey key = Text<Ms...>(group, name);
  // SetDefaults skips rows without a reset function. LoadFrom begins with SetDefaults, so when the
  // file lacks the key, the text already in memory survives the load as well.
  key.reset = nullptr;
  return key;
}

// The id lists with what they are written through: every id the registry
// does not know is left out, unless the registry cannot tell yet.
ValuePtr MakeIdList(const ServiceIdList& ids, const SaveContext& context) {
  // Ids 1, 5 and 99 with a registry that doesn't know 99 are written as [1, 5]; with a null
  // registry all three are written. Filtering against a registry that isn't loaded yet would wipe
  // the user's lists at the next save.
  auto array = NewArray();
  for (ServiceId id : ids)
    if (!context.registry || context.registry->HasService(id))
      PushValue(*array, MakeInt(static_cast<int>(id)));
  return ValuePtr(std::move(array));
}

// The saved active lists: non-zero ids in file order without repeats, never
// empty (the key's value is the id put in when nothing is left).
template <auto M>
constexpr OptionKey ActiveList(const wchar_t* name, ServiceId fallback) {
  // The fallback becomes the row's value and so serves twice: as the default list of one id and as
  // the replacement for an empty result. A file with [0, 5, 5, 3] gives 5 and 3, while [0] or []
  // gives the fallback alone.
  return Key(
      L"General", name,
      [](Options& o, const OptionKey& k) { o.*M = {static_cast<ServiceId>(k.value)}; },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        const json::Array* array;
        if (!ReadArray(g, k.name, array)) return;
        ServiceIdList& ids = o.*M;
        // The default is dropped only once an array has been found; a missing or unsuitable member
        // has returned above and keeps it.
        ids.clear();
        ForEachInt(*array, [&](int id) {
          if (id != 0) AddIdOnce(ids, static_cast<ServiceId>(id));
        });
        // This also covers a file whose list was saved empty because the registry knew none of its
        // ids.
        if (ids.empty()) ids.push_back(static_cast<ServiceId>(k.value));
      },
      [](const Options& o, const OptionKey&, const SaveContext& c) { return MakeIdList(o.*M, c); },
      static_cast<int>(fallback));
}

// The lists of disabled services: each id added once to what is there.
template <auto M>
constexpr OptionKey DisabledList(const wchar_t* name) {
  // The null group places the list at the root of the file. Loading adds without clearing, so it
  // relies on the reset that LoadFrom runs first; otherwise ids from an earlier load would remain.
  return Key(
      nullptr, name, [](Options& o, const OptionKey&) { (o.*M).clear(); },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        const json::Array* array;
        if (ReadArray(g, k.name, array))
          ForEachInt(*array, [&](int id) { AddIdOnce(o.*M, static_cast<ServiceId>(id)); });
      },
      [](const Options& o, const OptionKey&, const SaveContext& c) { return MakeIdList(o.*M, c); });
}

// OrderList takes the address and length of these arrays as template arguments, because its
// functions can't capture them. They must therefore stay objects with static storage, not locals
// or temporaries.
const ServiceId kDefaultServicesOrder[] = {1, 5, 12, 13, 11};
const ServiceId kDefaultDictionariesOrder[] = {10, 19, 20, 14};

// The user's order of services: a list in the file replaces the default.
template <auto M, const ServiceId* Default, size_t Count>
constexpr OptionKey OrderList(const wchar_t* name) {
  // Ids are taken in file order as they stand, with no test for repeats or zero. An empty array
  // gives an empty order, whereas a missing member or one that is no array keeps the default.
  return Key(
      nullptr, name, [](Options& o, const OptionKey&) { (o.*M).assign(Default, Default + Count); },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        const json::Array* array;
        if (!ReadArray(g, k.name, array)) return;
        (o.*M).clear();
        ForEachInt(*array, [&](int id) { (o.*M).push_back(static_cast<ServiceId>(id)); });
      },
      [](const Options& o, const OptionKey&, const SaveContext& c) { return MakeIdList(o.*M, c); });
}

// Three 4-byte numbers, two points of 8 bytes and a rectangle of 16 make 44 bytes, stored as 88
// hexadecimal digits. The assertion stops a build whose record would no longer match the files
// already written.
constexpr size_t kPlacementSize = sizeof(WINDOWPLACEMENT);
static_assert(kPlacementSize == 44, "the stored placement is the 32-bit record");

// A placement counts only as a whole record that says its own size: a
// shorter or longer one, or one claiming another length, would hand the
// windows a record that is not one.
bool IsValidPlacement(const WINDOWPLACEMENT& placement) {
  // A zeroed record has the length 0 and fails here, so the same test also tells an unset
  // placement from a real one.
  return placement.length == kPlacementSize;
}

template <auto M>
constexpr OptionKey Placement(const wchar_t* name) {
  // Reset zeroes the whole record, which marks the placement as unset until a valid one is loaded
  // or the program fills it in.
  return Key(
      L"General", name,
      [](Options& o, const OptionKey&) { std::memset(&(o.*M), 0, kPlacementSize); },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        std::wstring text;
        if (!ReadText(g, k.name, text)) return;
        // Decoding goes into a local copy, so a text that turns out wrong halfway leaves the field
        // unset instead of half filled.
        WINDOWPLACEMENT placement;
        if (DecodePlacement(text, placement) && IsValidPlacement(placement)) o.*M = placement;
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        const WINDOWPLACEMENT& placement = o.*M;
        // An unset placement is written as an empty text, not as 88 zeros.
        return MakeText(
            IsValidPlacement(placement)
                ? BytesToUpperHex(reinterpret_cast<const uint8_t*>(&placement), kPlacementSize)
                : std::wstring());
      });
}

template <int Index>
constexpr OptionKey HotKeyValue(const wchar_t* name, int value) {
  // The value uses the packed form of HotKey. The default 0x0251 is modifier 2 (Ctrl) with key
  // 0x51, shown as Ctrl + Q; 0x8200 is the double flag with Ctrl and no key, a double press of
  // Ctrl; 0 means no hot key.
  return Key(
      L"HotKeys", name,
      [](Options& o, const OptionKey& k) {
        o.hot_keys[Index].SetValue(static_cast<uint16_t>(k.value));
      },
      [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
        int read;
        // Only the low 16 bits count, so 33280 and -32256 both give 0x8200. The save function
        // writes the unsigned form, 33280.
        if (ReadInt(g, k.name, read))
          o.hot_keys[Index].SetValue(static_cast<uint16_t>(read & 0xFFFF));
      },
      [](const Options& o, const OptionKey&, const SaveContext&) {
        return MakeInt(o.hot_keys[Index].GetValue());
      },
      value);
}

// "LocaleFoderName" (spelt as older versions wrote it); files older still
// hold the language id under "LanguageUI".
const OptionKey kLocaleFolderKey = Key(
    L"General", L"LocaleFoderName",
    [](Options& o, const OptionKey&) {
      o.locale_folder_name = GetLanguageName(SystemUiLanguage());
    },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      // The older key is consulted only when the new one is absent. If the new member is there but
      // is no text, the default stays and "LanguageUI" is not tried.
      if (HasMember(g, k.name)) {
        ReadText(g, k.name, o.locale_folder_name);
        return;
      }
      int legacy;
      // The id is tested before it is turned into a name. Saving writes the name alone, so a file
      // with the old id is converted by its next save.
      if (ReadInt(g, L"LanguageUI", legacy) && IsLanguage(legacy))
        o.locale_folder_name = GetLanguageName(legacy);
    },
    [](const Options& o, const OptionKey&, const SaveContext&) {
      return MakeText(o.locale_folder_name);
    });

// The pair of automatic detection is checked as a pair: when either half is
// not a language both are set again.
const OptionKey kLanguageFirstKey = Key(
    L"AutoDetection", L"LanguageFirst",
    [](Options& o, const OptionKey&) { DefaultLanguagePair(o.language_first, o.language_second); },
    [](Options& o, const json::Object& g, const OptionKey&, const LoadContext&) {
      // Both halves are read in this one row, because the check needs them together. A valid first
      // language beside an invalid second one is replaced too, so the result is either wholly the
      // file's pair or wholly the default one.
      ReadInt(g, L"LanguageFirst", o.language_first);
      ReadInt(g, L"LanguageSecond", o.language_second);
      if (!IsLanguage(o.language_first) || !IsLanguage(o.language_second))
        DefaultLanguagePair(o.language_first, o.language_second);
    },
    [](const Options& o, const OptionKey&, const SaveContext&) {
      return MakeInt(o.language_first);
    });

// This row exists for saving; the row above resets and loads both halves. The reset may be null
// because SetDefaults tests for it, but LoadFrom calls load without a test, so an empty function
// must stand here.
const OptionKey kLanguageSecondKey = Key(
    L"AutoDetection", L"LanguageSecond", nullptr,
    [](Options&, const json::Object&, const OptionKey&, const LoadContext&) {},
    [](const Options& o, const OptionKey&, const SaveContext&) {
      return MakeInt(o.language_second);
    });

// The default is copied from language_first, so this row has to come after kLanguageFirstKey in
// the table.
const OptionKey kSpeechLanguageKey = Key(
    L"AutoDetection", L"LanguageSpeechRecognition",
    [](Options& o, const OptionKey&) { o.language_speech_recognition = o.language_first; },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      int read;
      // By now language_first holds what the file gave, so an id that is no language becomes the
      // user's own first language. A missing key instead keeps the copy made at reset, which is
      // the default first language.
      if (ReadInt(g, k.name, read))
        o.language_speech_recognition = IsLanguage(read) ? read : o.language_first;
    },
    [](const Options& o, const OptionKey&, const SaveContext&) {
      return MakeInt(o.language_speech_recognition);
    });

const OptionKey kPasswordKey = Key(
    L"Proxy", L"Password",
    [](Options& o, const OptionKey&) {
      o.proxy.password.clear();
      o.proxy.stored_password.clear();
    },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      std::wstring stored;
      if (!ReadText(g, k.name, stored)) return;
      // The password is kept both decoded and as it was stored, because saving needs the two
      // together. Whoever changes the password sets only the decoded one.
      o.proxy.password = DecodeStoredPassword(stored);
      o.proxy.stored_password = stored;
    },
    [](const Options& o, const OptionKey&, const SaveContext&) {
      // The stored form is updated even though the Options is const, so that it matches what this
      // save writes and can be handed in again at the next.
      o.proxy.stored_password = StoredPasswordForSave(o.proxy.password, o.proxy.stored_password);
      return MakeText(o.proxy.stored_password);
    });

// The popup's opacity: one byte, and never so low that the popup vanishes.
const OptionKey kTransparencyKey = Key(
    L"Appearance", L"Transparency",
    [](Options& o, const OptionKey& k) { o.transparency = static_cast<uint8_t>(k.value); },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      int read;
      if (!ReadInt(g, k.name, read)) return;
      // Only the low byte is used, and the limit is tested after the cut: 300 becomes 44 and
      // stays, while 256 becomes 0 and so ends as 255. Values of 0 to 24 turn fully opaque rather
      // than being raised to 25.
      uint8_t alpha = static_cast<uint8_t>(read & 0xFF);
      o.transparency = alpha < 25 ? 255 : alpha;
    },
    [](const Options& o, const OptionKey&, const SaveContext&) { return MakeInt(o.transparency); },
    217);

// The exception list. The defaults are the built-in entries only; the older
// "Exceptions.json" is imported just when the file holds no readable list,
// so imported entries are never replaced by the built-in ones.
const OptionKey kExceptionsKey = Key(
    nullptr, L"Exceptions", [](Options& o, const OptionKey&) { o.exceptions.SetBuiltInDefaults(); },
    [](Options& o, const json::Object& root, const OptionKey& k, const LoadContext& c) {
      // With a null group the row is given the root itself. Find may return null for a missing
      // list, so the pointer goes to ReadJson unchecked and its answer decides.
      if (!o.exceptions.ReadJson(root.Find(k.name)))
        o.exceptions.SetDefaults(c.legacy_exceptions_path);
    },
    [](const Options& o, const OptionKey&, const SaveContext&) -> ValuePtr {
      // The lambda names ValuePtr as its return type because ToJson returns a pointer to an
      // Object; a deduced type would not fit the row's save function.
      return o.exceptions.ToJson();
    });

const OptionKey kPreferredDomainKey = Key(
    L"Advanced", L"PreferredDomain",
    [](Options& o, const OptionKey&) { o.preferred_domain = L"com"; },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      // As with the locale folder, the old name counts only when the new one is absent, so in a
      // file with both the new one wins.
      if (HasMember(g, k.name))
        ReadText(g, k.name, o.preferred_domain);
      else
        ReadText(g, L"GoogleDomain", o.preferred_domain);
    },
    [](const Options& o, const OptionKey&, const SaveContext&) {
      return MakeText(o.preferred_domain);
    });

// The user's own key of the OCR service, a secret like the proxy password.
// Older files hold it in the clear; the next save protects it.
const OptionKey kOcrApiKey = Key(
    L"Advanced", L"OcrApiKey",
    [](Options& o, const OptionKey&) {
      o.ocr_api_key.clear();
      o.ocr_api_key_stored.clear();
    },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      std::wstring stored;
      if (!ReadText(g, k.name, stored)) return;
      o.ocr_api_key = DecodeStoredSecret(stored);
      // The stored form is kept exactly as read, to be written again should encoding fail at the
      // next save.
      o.ocr_api_key_stored = stored;
    },
    [](const Options& o, const OptionKey&, const SaveContext&) {
      // When the system can't protect the key, the stored form stays rather
      // than losing the key or writing it in the clear.
      if (o.ocr_api_key.empty()) {
        // Without this, a key the user has removed would return to the file through its old stored
        // form.
        o.ocr_api_key_stored.clear();
      } else {
        std::wstring stored = EncodeStoredPassword(o.ocr_api_key);
        if (!stored.empty()) o.ocr_api_key_stored = std::move(stored);
      }
      return MakeText(o.ocr_api_key_stored);
    });

const OptionKey kDisabledLanguagesKey = Key(
    nullptr, L"DisabledLanguages",
    [](Options& o, const OptionKey&) { o.disabled_languages.clear(); },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      const json::Array* array;
      // The ids go through DisableLanguage rather than straight into the vector, so that a file is
      // held to the same rules as other callers of that method.
      if (ReadArray(g, k.name, array)) ForEachInt(*array, [&](int id) { o.DisableLanguage(id); });
    },
    [](const Options& o, const OptionKey&, const SaveContext&) -> ValuePtr {
      auto array = NewArray();
      for (int id : o.disabled_languages) PushValue(*array, MakeInt(id));
      return array;
    });

// The default pairs are the two default languages of automatic detection,
// each way round.
const OptionKey kLanguagePairsKey = Key(
    nullptr, L"LanguagePairs",
    [](Options& o, const OptionKey&) {
      // The defaults of automatic detection are set by now.
      o.language_pairs = {{o.language_first, o.language_second},
                          {o.language_second, o.language_first}};
    },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      const json::Array* array;
      // Without a list in the file the pairs stay those made at reset, from the default languages
      // and not from the pair this file may have set for automatic detection.
      if (!ReadArray(g, k.name, array)) return;
      o.language_pairs.clear();
      // Pairs are appended in file order without a check of the ids or for repeats. An empty array
      // leaves no pairs at all.
      ForEachIntPair(*array, [&](int first, int second) {
        o.language_pairs.push_back({first, second});
      });
    },
    [](const Options& o, const OptionKey&, const SaveContext&) -> ValuePtr {
      auto array = NewArray();
      for (const LanguagePair& pair : o.language_pairs) {
        auto element = NewArray();
        PushValue(*element, MakeInt(pair.first));
        PushValue(*element, MakeInt(pair.second));
        PushValue(*array, std::move(element));
      }
      return array;
    });

const OptionKey kOfflineDictionariesKey = Key(
    nullptr, L"OfflineDictionaries",
    [](Options& o, const OptionKey&) { o.offline_dictionaries.clear(); },
    [](Options& o, const json::Object& g, const OptionKey& k, const LoadContext&) {
      const json::Array* array;
      // Paths are appended as they stand, placeholder included, to the list that the reset has
      // emptied; saving writes them back unchanged.
      if (ReadArray(g, k.name, array))
        ForEachText(*array,
                    [&](const std::wstring& path) { o.offline_dictionaries.push_back(path); });
    },
    [](const Options& o, const OptionKey&, const SaveContext&) -> ValuePtr {
      auto array = NewArray();
      for (const std::wstring& path : o.offline_dictionaries) PushValue(*array, MakeText(path));
      return array;
    });

// "LanguageDictionary" starts as the system's own language but falls back to
// English.
const OptionKey kDictionaryLanguageKey = [] {
  // The default has to be asked of the system at run time and can't be a number in the row, so the
  // row is made as usual and its reset replaced. Loading still follows Ranged: a missing key keeps
  // the system's language, while a stored 1 or 74 becomes 17.
  OptionKey key =
      Ranged<&Options::language_dictionary>(L"General", L"LanguageDictionary", 17, 2, 73, 17);
  key.reset = [](Options& o, const OptionKey&) { o.language_dictionary = SystemUiLanguage(); };
  return key;
}();

using O = Options;
using P = ProxySettings;

// The rows defined above are copied in, so they must stay ahead of the table: objects in one
// source file are initialised in order of definition. kLanguageFirstKey must precede
// kSpeechLanguageKey and kLanguagePairsKey, which copy its languages at reset. The numbers after a
// name are the default, then low, high and fallback for Ranged, or low and high for Clamped. Group
// and key names are the file format; a renamed one no longer finds the value a user has saved.
const OptionKey kKeys[] = {
    ActiveList<&O::active_services>(L"ActiveServices", 1),
    ActiveList<&O::active_dictionary_services>(L"ActiveDictionaryServices", 10),
    Placement<&O::main_window_placement>(L"WindowMainPlacement"),
    Placement<&O::popup_window_placement>(L"WindowPopupPlacement"),
    Placement<&O::dictionary_window_placement>(L"WindowDictionaryPlacement"),
    Placement<&O::options_window_placement>(L"WindowOptionsPlacement"),
    Placement<&O::keyboard_window_placement>(L"WindowKeyboardPlacement"),
    Placement<&O::history_window_placement>(L"WindowHistoryPlacement"),
    Bool<&O::main_window_show_on_load>(L"General", L"MainWindowShowOnLoad", true),
    Int<&O::main_window_startup_action>(L"General", L"MainWindowStartupAction", 0),
    Bool<&O::minimize_to_tray_on_minimize>(L"General", L"MinimizeToTrayOnMinimize", false),
    Bool<&O::minimize_to_tray_on_close>(L"General", L"MinimizeToTrayOnClose", true),
    kLocaleFolderKey,
    Ranged<&O::language_from>(L"General", L"LanguageFrom", 1, 1, 73, 1),
    Ranged<&O::language_to>(L"General", L"LanguageTo", 1, 1, 73, 1),
    Ranged<&O::language_keyboard>(L"General", L"LanguageKeyboard", 17, 2, 73, 17),
    kDictionaryLanguageKey,
    Ranged<&O::mouse_mode>(L"General", L"MouseMode", 0, 0, 2, 0),
    Bool<&O::mouse_mode_on>(L"General", L"MouseModeOn", false),
    Text<&O::font_name>(L"General", L"FontName"),
    Clamped<&O::text_size>(L"General", L"TextSize", 9, 8, 72),
    Bool<&O::instant_translation>(L"General", L"InstantTranslation", false),
    Bool<&O::back_translation>(L"General", L"BackTranslation", false),
    Int<&O::back_translation_splitter_pos>(L"General", L"BackTranslationSplitterPos", -1),
    Int<&O::mid_splitter_pos>(L"General", L"MidSplitterPos", -1),
    Bool<&O::read_phonetically>(L"General", L"ReadPhonetically", false),
    Bool<&O::clear_on_drag_drop>(L"General", L"ClearOnDragDrop", true),
    Bool<&O::auto_cleanup_of_translation>(L"General", L"AutoCleanupOfTranslation", false),
    Bool<&O::show_top_pane>(L"General", L"ShowTopPane", true),
    Bool<&O::show_middle_pane>(L"General", L"ShowMiddlePane", true),
    Bool<&O::show_services_pane>(L"General", L"ShowServicesPane", true),
    Bool<&O::spell_checking>(L"General", L"SpellChecking", true),
    Bool<&O::use_smart_detection>(L"General", L"UseSmartDetection", true),
    Bool<&O::enable_history>(L"General", L"EnableHistory", true),
    Bool<&O::clear_history_on_exit>(L"General", L"ClearHistoryOnExit", false),
    Bool<&O::expand_history_items>(L"General", L"ExpandHistoryItems", false),
    Bool<&O::always_detect_language>(L"General", L"AlwaysDetectLanguage", false),

    Bool<&O::save_contents_on_exit>(L"Contents", L"SaveOnExit", true),
    KeptText<&O::edit_source>(L"Contents", L"EditSource"),
    KeptText<&O::edit_translation>(L"Contents", L"EditTranslation"),
    KeptText<&O::edit_back_translation>(L"Contents", L"EditBackTranslation"),

    Bool<&O::dictionary_show_services_pane>(L"Dictionary", L"ShowServicesPane", true),
    Bool<&O::dictionary_exact_search>(L"Dictionary", L"DictionaryExactSearch", true),

    kLanguageFirstKey,
    kLanguageSecondKey,
    kSpeechLanguageKey,

    Int<&O::timeout>(L"Internet", L"Timeout", 10000),

    Ranged<&O::proxy, &P::mode>(L"Proxy", L"ProxyType", 0, 0, 3, 0),
    Text<&O::proxy, &P::host>(L"Proxy", L"Host"),
    Ranged<&O::proxy, &P::port>(L"Proxy", L"Port", 0, 0, 0x7FFFFFFF, 0),
    Text<&O::proxy, &P::user>(L"Proxy", L"Username"),
    kPasswordKey,
    Ranged<&O::proxy, &P::scheme>(L"Proxy", L"Scheme", 0, 0, 7, 0),

    Bool<&O::enable_hot_keys>(L"HotKeys", L"EnableHotKeys", true),
    HotKeyValue<kHotKeyMainWindow>(L"HotKeyMainWindow", 0x8200),
    HotKeyValue<kHotKeyPopupWindow>(L"HotKeyPopupWindow", 0x0251),
    HotKeyValue<kHotKeyDictionary>(L"HotKeyDictionary", 0x0651),
    HotKeyValue<kHotKeyHistory>(L"HotKeyHistory", 0),
    HotKeyValue<kHotKeyKeyboard>(L"HotKeyKeyboard", 0),
    HotKeyValue<kHotKeyListenText>(L"HotKeyListenText", 0x0245),
    HotKeyValue<kHotKeyListenTranslation>(L"HotKeyListenTranslation", 0),
    HotKeyValue<kHotKeyCopyTranslation>(L"HotKeyCopyTranslation", 0),
    HotKeyValue<kHotKeyConvertTextLayout>(L"HotKeyConvertTextLayout", 0),
    HotKeyValue<kHotKeyReplaceSelection>(L"HotKeyReplaceSelection", 0),
    HotKeyValue<kHotKeySwitchMouseMode>(L"HotKeySwitchMouseMode", 0),
    HotKeyValue<kHotKeyTranslateClipboard>(L"HotKeyTranslateClipboard", 0),
    HotKeyValue<kHotKeyTranslateClipboardInMainWindow>(L"HotKeyTranslateClipboardInMainWindow", 0),
    HotKeyValue<kHotKeyTranslateClipboardInPopupWindow>(L"HotKeyTranslateClipboardInPopupWindow",
                                                        0),
    HotKeyValue<kHotKeyDictionaryClipboard>(L"HotKeyDictionaryClipboard", 0),
    HotKeyValue<kHotKeyTextRecognition>(L"HotKeyTextRecognition", 0),
    HotKeyValue<kHotKeySpeechInput>(L"HotKeySpeechInput", 0),

    Bool<&O::enable_window_style>(L"Appearance", L"EnableWindowStyle", false),
    Text<&O::theme_name>(L"Appearance", L"ThemeName"),
    Bool<&O::popup_auto_size>(L"Appearance", L"PopupAutoSize", true),
    Bool<&O::popup_auto_pos>(L"Appearance", L"PopupAutoPos", true),
    Bool<&O::popup_auto_focus>(L"Appearance", L"PopupAutoFocus", false),
    Bool<&O::popup_pin_when_dragging>(L"Appearance", L"PopupPinWhenDragging", true),
    Int<&O::popup_timeout>(L"Appearance", L"PopupTimeout", 5),
    Int<&O::color_back>(L"Appearance", L"ColorBack", 15790320),
    Int<&O::color_text>(L"Appearance", L"ColorText", 0),
    Int<&O::color_frame>(L"Appearance", L"ColorFrame", 8023133),
    kTransparencyKey,
    Ranged<&O::popup_window_frame_thickness>(L"Appearance", L"PopupWindowFrameThickness", 2, 0, 8,
                                             2),
    Int<&O::popup_icons>(L"Appearance", L"PopupIcons", 0x1E),

    kExceptionsKey,

    Text<&O::default_browser_id>(L"Advanced", L"DefaultBrowserId"),
    Ranged<&O::copy_action>(L"Advanced", L"CopyAction", 0, 0, 1, 0),
    Ranged<&O::layout_indicator>(L"Advanced", L"LayoutIndicator", 0, 0, 2, 0),
    kPreferredDomainKey,
    Bool<&O::enable_gui_translation>(L"Advanced", L"EnableGuiTranslation", false),
    Bool<&O::enable_slower_listening>(L"Advanced", L"EnableSlowerListening", true),
    Bool<&O::remove_line_breaks>(L"Advanced", L"RemoveLineBreaks", false),
    Bool<&O::enable_mouse_mode_on_ctrl>(L"Advanced", L"EnableMouseModeOnCtrl", false),
    Bool<&O::switch_mouse_mode_on_tray_click>(L"Advanced", L"SwitchMouseModeOnTrayClick", true),
    kOcrApiKey,

    KeptText<&O::save_history_path>(L"Application", L"SaveHistoryPath"),
    KeptText<&O::history_filter>(L"Application", L"HistoryFilter"),
    Bool<&O::history_filter_favorites>(L"Application", L"HistoryFilterFavorites", false),
    Int<&O::options_page_index>(L"Application", L"OptionsPageIndex", -1),

    DisabledList<&O::disabled_services>(L"DisabledServices"),
    DisabledList<&O::disabled_dictionaries>(L"DisabledDictionaries"),
    kDisabledLanguagesKey,
    OrderList<&O::services_order, kDefaultServicesOrder, std::size(kDefaultServicesOrder)>(
        L"ServicesOrder"),
    OrderList<&O::dictionaries_order, kDefaultDictionariesOrder,
              std::size(kDefaultDictionariesOrder)>(L"DictionariesOrder"),
    kLanguagePairsKey,
    kOfflineDictionariesKey,

    Bool<&O::check_for_updates>(L"Update", L"CheckForUpdates", false),
    Int<&O::ocr_language>(L"Ocr", L"OcrLanguage", 17),
    KeptText<&O::save_image_path>(L"Ocr", L"SaveImagePath"),
};

}  // namespace

// The table lives as long as the program, so callers borrow the pointer and must not free it;
// count is overwritten with the number of rows.
const OptionKey* GetOptionKeys(size_t& count) {
  count = std::size(kKeys);
  return kKeys;
}

}  // namespace settings
