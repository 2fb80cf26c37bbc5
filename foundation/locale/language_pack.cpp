/*
 * Reads a language pack from JSON into maps keyed by id and serves the user-interface texts from
 * them. Load empties the pack, finds the file and hands its text to Parse, which copies what it
 * needs out of the JSON tree, frees the tree and then tells the observers. The free functions work
 * on one process-wide pack and add the fallbacks, while the pack's own Find methods report only
 * what the pack holds. Malformed entries are skipped one by one, so a faulty entry costs its own
 * text and not the whole pack.
 */
#include "foundation/locale/language_pack.h"

#include "foundation/base/observer.h"
#include "foundation/json/array.h"
#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/text/text_file.h"

namespace {

// Window and menu ids the program has.
constexpr int kLastWindowId = 18;
// Parse accepts ids from 1 up to this one; a menu numbered 0 or 11 is dropped.
constexpr int kLastMenuId = 10;
// The dictionary window's text for a search without results.
constexpr int kDictionaryWindowId = 5;
// A key in that window's own strings, not in the pack-wide ones.
constexpr unsigned kNoResultsStringId = 10;

// Reads the [id, text] pairs of an array into the map; elements of another
// form are skipped and a later id replaces an earlier one.
void ReadTextPairs(const json::Array* pairs, std::unordered_map<unsigned, std::wstring>& map) {
  // A null array leaves the map as it is.
  if (!pairs) return;
  for (size_t i = 0; i < pairs->Count(); ++i) {
    json::Array* pair = nullptr;
    int id;
    std::wstring text;
    if (!pairs->GetArray(i, &pair) || pair->Count() != 2 || !pair->GetInt(0, &id) ||
        !pair->GetString(1, &text))
      continue;
    // Look-ups use unsigned ids, so a negative id is stored under its wrapped value: -1 becomes
    // 4294967295.
    map[static_cast<unsigned>(id)] = std::move(text);
  }
}

// A control's value as the pack keeps it: a text, or the [index, text] pairs
// of its items; null for anything else.
std::unique_ptr<json::Value> CloneLocaleControlValue(const json::Value* value) {
  // The copy is needed because the value passed in belongs to the JSON tree, which Parse frees
  // before anyone looks up a text.
  std::wstring text;
  if (value->GetString(&text)) return std::make_unique<json::String>(text);
  const json::Array* items = nullptr;
  if (!value->GetArray(&items)) return nullptr;
  auto copy = std::make_unique<json::Array>();
  for (size_t i = 0; i < items->Count(); ++i) {
    json::Array* pair = nullptr;
    int index;
    if (!items->GetArray(i, &pair) || pair->Count() != 2 || !pair->GetInt(0, &index)) continue;
    std::wstring item_text;
    // The result isn't tested, so the pair is kept even when its second element is no text.
    // GetLocalizedControlItemText passes over an empty text in favour of the default.
    pair->GetString(1, &item_text);
    auto element = std::make_unique<json::Array>();
    element->Push(new json::Integer(index));
    element->Push(new json::String(item_text));
    copy->Push(element.release());
  }
  return copy;
}

// The program's own string resource; false when it has none with that id.
bool LoadResourceString(unsigned id, std::wstring& text) {
  const wchar_t* resource = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource itself in place of
  // copying it. That text need not end in a null character, so the returned length sets its end.
  int length =
      ::LoadStringW(::GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&resource), 0);
  if (length <= 0 || !resource) return false;
  text.assign(resource, static_cast<size_t>(length));
  return true;
}

std::wstring DefaultText(const wchar_t* default_text) {
  return default_text ? std::wstring(default_text) : std::wstring();
}

}  // namespace

// Defined here because the header only declares json::Value, and destroying the controls map needs
// the full type.
LanguagePackWindow::LanguagePackWindow() = default;
LanguagePackWindow::~LanguagePackWindow() = default;

LanguagePack::LanguagePack() = default;
LanguagePack::~LanguagePack() = default;

// The observers stay registered, so they still hear about the next pack; clearing by itself tells
// nobody.
void LanguagePack::Clear() {
  folder_.clear();
  author_.clear();
  language_name_.clear();
  native_name_.clear();
  language_code_.clear();
  strings_.clear();
  windows_.clear();
  menus_.clear();
}

bool LanguagePack::Load(const std::wstring& folder) {
  // Parse adds to what is there and keeps windows and menus already present, so without this the
  // old pack's entries would win over the new ones.
  Clear();
  std::wstring dir, text;
  if (!GetLocaleDir(folder, dir) || !ReadTextFile(CombinePath(dir, L"lang.json"), text))
    return false;
  if (!Parse(text)) return false;
  folder_ = folder;
  return true;
}

bool LanguagePack::Parse(const std::wstring& text) {
  std::unique_ptr<json::Value> root(json::Parse(text));
  json::Object* pack = nullptr;
  // Up to here no member has been touched. From here on a missing section is simply passed over,
  // and the result is true.
  if (!root || !root->GetObject(&pack)) return false;

  pack->GetString(L"Author", &author_);
  pack->GetString(L"LanguageName", &language_name_);
  pack->GetString(L"LanguageNativeName", &native_name_);
  pack->GetString(L"LanguageCode", &language_code_);

  json::Array* array = nullptr;
  if (pack->GetArray(L"Strings", &array)) ReadTextPairs(array, strings_);

  if (pack->GetArray(L"Windows", &array)) {
    for (size_t i = 0; i < array->Count(); ++i) {
      json::Object* window = nullptr;
      int id;
      // The first entry of an id wins.
      if (!array->GetObject(i, &window) || !window->GetInt(L"Id", &id) || id < 1 ||
          id > kLastWindowId || windows_.count(id))
        continue;
      auto entry = std::make_unique<LanguagePackWindow>();
      window->GetString(L"Caption", &entry->caption);
      json::Array* controls = nullptr;
      if (window->GetArray(L"Controls", &controls)) {
        for (size_t c = 0; c < controls->Count(); ++c) {
          json::Array* pair = nullptr;
          int control_id;
          if (!controls->GetArray(c, &pair) || pair->Count() != 2 || !pair->GetInt(0, &control_id))
            continue;
          // A value that is neither a text nor an array is left out, so its control falls back to
          // the default. For a repeated control id the last usable value stays, unlike for
          // windows.
          if (auto value = CloneLocaleControlValue(pair->GetAt(1)))
            entry->controls[control_id] = std::move(value);
        }
      }
      json::Array* strings = nullptr;
      if (window->GetArray(L"Strings", &strings)) ReadTextPairs(strings, entry->strings);
      windows_[id] = std::move(entry);
    }
  }

  if (pack->GetArray(L"Menus", &array)) {
    for (size_t i = 0; i < array->Count(); ++i) {
      json::Object* menu = nullptr;
      int id;
      if (!array->GetObject(i, &menu) || !menu->GetInt(L"Id", &id) || id < 1 || id > kLastMenuId ||
          menus_.count(id))
        continue;
      auto items = std::make_unique<std::unordered_map<unsigned, std::wstring>>();
      json::Array* pairs = nullptr;
      if (menu->GetArray(L"Items", &pairs)) ReadTextPairs(pairs, *items);
      menus_[id] = std::move(items);
    }
  }

  // The pointers taken from the tree, such as pack and array, are invalid after this; the maps
  // hold only copies.
  root.reset();
  // A copy, so that an observer may remove itself while it is told.
  std::vector<common::LocaleObserver*> observers = observers_;
  for (common::LocaleObserver* observer : observers) observer->OnLocaleChanged();
  return true;
}

bool LanguagePack::FindString(unsigned id, std::wstring& text) const {
  auto it = strings_.find(id);
  if (it == strings_.end()) return false;
  text = it->second;
  return true;
}

// The pack keeps ownership; the pointer is valid until the pack is next cleared or loaded.
const LanguagePackWindow* LanguagePack::FindWindow(int window_id) const {
  auto it = windows_.find(window_id);
  return it == windows_.end() ? nullptr : it->second.get();
}

bool LanguagePack::FindMenuItem(int menu_id, unsigned item_id, std::wstring& text) const {
  auto menu = menus_.find(menu_id);
  if (menu == menus_.end()) return false;
  auto item = menu->second->find(item_id);
  if (item == menu->second->end()) return false;
  text = item->second;
  return true;
}

// Only the pointer is kept, so an observer has to be removed before it is destroyed.
void LanguagePack::AddObserver(common::LocaleObserver* observer) {
  base::AddObserver(observers_, observer);
}

void LanguagePack::RemoveObserver(common::LocaleObserver* observer) {
  base::RemoveObserver(observers_, observer);
}

LanguagePack& GetLanguagePack() {
  static LanguagePack pack;
  return pack;
}

std::wstring GetUiLanguageCode() { return GetLanguagePack().GetLanguageCode(); }

// An empty text in the pack counts as found and ends the search. An id of 1200 known to neither
// source gives "1200".
std::wstring GetLocalizedString(unsigned id) {
  std::wstring text;
  if (GetLanguagePack().FindString(id, text) || LoadResourceString(id, text)) return text;
  return std::to_wstring(id);
}

std::wstring GetLocalizedWindowCaption(int window_id, const wchar_t* default_text) {
  const LanguagePackWindow* window = GetLanguagePack().FindWindow(window_id);
  return window ? window->caption : DefaultText(default_text);
}

std::wstring GetLocalizedControlText(int window_id, int control_id, const wchar_t* default_text) {
  const LanguagePackWindow* window = GetLanguagePack().FindWindow(window_id);
  if (window) {
    auto it = window->controls.find(control_id);
    std::wstring text;
    // A control stored as a list of items fails GetString and gets the default.
    if (it != window->controls.end() && it->second->GetString(&text)) return text;
  }
  return DefaultText(default_text);
}

std::wstring GetLocalizedControlItemText(int window_id, int control_id, int item,
                                         const wchar_t* default_text) {
  const LanguagePackWindow* window = GetLanguagePack().FindWindow(window_id);
  if (window) {
    auto it = window->controls.find(control_id);
    json::Array* items = nullptr;
    if (it != window->controls.end() && it->second->GetArray(&items)) {
      // Matches the stored index, not the position: in [[2,"Fast"],[0,"Slow"]] item 0 finds
      // "Slow". The first match decides, even if its text is empty.
      for (size_t i = 0; i < items->Count(); ++i) {
        json::Array* pair = nullptr;
        int index;
        std::wstring text;
        if (items->GetArray(i, &pair) && pair->GetInt(0, &index) && index == item) {
          if (pair->GetString(1, &text) && !text.empty()) return text;
          break;
        }
      }
    }
  }
  return DefaultText(default_text);
}

std::wstring GetNoResultsText() {
  const LanguagePackWindow* window = GetLanguagePack().FindWindow(kDictionaryWindowId);
  if (window) {
    auto it = window->strings.find(kNoResultsStringId);
    if (it != window->strings.end()) return it->second;
  }
  return L"No results found for '%s'.";
}

std::wstring GetLocalizedMenuItemText(int menu_id, unsigned item_id, const wchar_t* default_text) {
  std::wstring text;
  if (GetLanguagePack().FindMenuItem(menu_id, item_id, text)) return text;
  // Any default that isn't null ends the search, even an empty one.
  if (default_text) return default_text;
  if (LoadResourceString(item_id, text)) return text;
  return std::to_wstring(item_id);
}

bool HasLocalizedHelp() {
  std::wstring dir;
  return GetLocaleDir(GetLanguagePack().GetFolder(), dir) &&
         FileExists(CombinePath(dir, L"help.txt"));
}

bool LocalizeDialog(HWND dialog, int window_id) {
  if (!::IsWindow(dialog)) return false;
  const LanguagePackWindow* window = GetLanguagePack().FindWindow(window_id);
  if (!window) return false;
  if (!window->caption.empty()) ::SetWindowTextW(dialog, window->caption.c_str());
  for (const auto& [control_id, value] : window->controls) {
    std::wstring text;
    // Lists of items are not applied here; they are fetched through GetLocalizedControlItemText.
    if (!value->GetString(&text)) continue;
    // Ids the dialog lacks are ignored. Unlike the caption, an empty text is applied and blanks
    // the item.
    if (HWND item = ::GetDlgItem(dialog, control_id)) ::SetWindowTextW(item, text.c_str());
  }
  return true;
}
