/*
 * Checks how Options reads, corrects and writes its JSON file. Most tests write a file or fill
 * options_, pass it through SaveTo and LoadFrom, and inspect loaded_ or the raw text. Whole
 * objects are compared through the key table, by the JSON that each key would save, so a key added
 * to the table is covered without a change to the helpers. The later tests deal with damaged
 * files: what can be read is used, and the first save must put the damaged file aside under the
 * added ending .bad before it writes a new one.
 */
#include "foundation/settings/options.h"

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/json/object.h"
#include "foundation/json/parser.h"
#include "foundation/json/writer.h"
#include "foundation/codec/hex.h"
#include "foundation/languages/keyboard_layouts.h"
#include "foundation/languages/language_table.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/path_util.h"
#include "foundation/settings/options_keys.h"
#include "foundation/text/text_file.h"
#include "tests/support/fake_service_registry.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::FakeServiceRegistry;
using testing_support::TempFolder;

// A placement record as the windows store it, in hexadecimal.
std::wstring PlacementHex(const WINDOWPLACEMENT& placement) {
  // Two digits stand for each byte, so the 44 bytes of a WINDOWPLACEMENT give 88 digits.
  return BytesToUpperHex(reinterpret_cast<const uint8_t*>(&placement), sizeof(placement));
}

// Starts from zeroes so that a byte comparison is exact. The length must equal the record size,
// because loading and saving treat a record with another length as unset.
WINDOWPLACEMENT SamplePlacement() {
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof(placement);
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = {10, 20, 410, 320};
  return placement;
}

// Each key of every group saved as compact JSON text, so that two objects
// can be compared key by key.
std::wstring SavedKey(const Options& options, const settings::OptionKey& key) {
  // Goes through the key's own save function, so values are compared after the rules that saving
  // applies, such as leaving out unknown service ids, and not as they stand in the object.
  std::wstring text;
  json::WriteCompact(key.save(options, key, settings::SaveContext()).get(), text);
  return text;
}

// Gives each test its own folder and two Options objects on one registry, one mostly to save from
// and one to load into. The registry is declared before them, so it is destroyed after the objects
// that were given its address.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Service 1 is the only one known at the start. A test that saves other service ids and wants
    // them back has to register them first.
    registry_.Add(1, kCapabilityTranslate | kCapabilityDetect);
    options_.SetServiceRegistry(&registry_);
    loaded_.SetServiceRegistry(&registry_);
  }
  std::wstring path() const { return folder_.Child(L"Options.json"); }
  // An ASSERT in a helper returns from the helper only. The test is marked as failed but goes on.
  void WriteOptions(const std::wstring& text) { ASSERT_TRUE(WriteTextFile(path(), text)); }
  // Every key of the two objects that saves differently.
  std::vector<std::wstring> DifferingKeys(const Options& a, const Options& b) {
    std::vector<std::wstring> keys;
    size_t count;
    const settings::OptionKey* table = settings::GetOptionKeys(count);
    // Equal objects give an empty list; otherwise the names come in table order, which makes a
    // failed comparison name the keys at fault.
    for (size_t i = 0; i < count; ++i)
      if (SavedKey(a, table[i]) != SavedKey(b, table[i])) keys.push_back(table[i].name);
    return keys;
  }

  TempFolder folder_;
  FakeServiceRegistry registry_;
  Options options_;
  Options loaded_;
};

// One file text and the check to run on the object loaded from it.
struct LoadCase {
  std::wstring file;
  std::function<void(const Options&)> check;
};

// Loads each file into the same object, so a value left over from the case before would show. For
// example, one case leaves the text size at 72 and the next, whose size has the wrong kind,
// expects the default 9.
TEST_F(OptionsTest, WrittenValuesLoadByTheirRules) {
  // The default pair is asked for at run time, because the test cannot assume which languages it
  // holds.
  LanguageId first, second;
  DefaultLanguagePair(first, second);
  const std::wstring placement = PlacementHex(SamplePlacement());
  WINDOWPLACEMENT wrong_length = SamplePlacement();
  wrong_length.length = 0;

  // Numbers out of range are either moved to the nearest limit or replaced by a default, depending
  // on the key. Where two keys feed one field, one has precedence: GoogleDomain "ru" is used
  // alone, but gives way to PreferredDomain "de".
  const LoadCase cases[] = {
      {LR"({"General": {"LanguageFrom": 0, "LanguageTo": 500}})",
       [](const Options& o) {
         EXPECT_EQ(1, o.language_from);
         EXPECT_EQ(1, o.language_to);
       }},
      {LR"({"General": {"LanguageFrom": 73, "LanguageTo": 2, "LanguageKeyboard": 1,
                        "LanguageDictionary": 74}})",
       [](const Options& o) {
         EXPECT_EQ(73, o.language_from);
         EXPECT_EQ(2, o.language_to);
         // The fallback differs by key: an unusable source or target language becomes 1, while the
         // keyboard and dictionary languages become 17. Here 1 is refused for the keyboard, though
         // it is the fallback for the source.
         EXPECT_EQ(17, o.language_keyboard);
         EXPECT_EQ(17, o.language_dictionary);
       }},
      {LR"({"General": {"TextSize": 3, "MouseMode": 3}, "Appearance": {"Transparency": 10,
           "PopupWindowFrameThickness": 9}})",
       [](const Options& o) {
         // The text size is held between 8 and 72, so 3 becomes 8 and 100 in the next case becomes
         // 72. The mouse mode and the frame thickness go back to a default instead.
         EXPECT_EQ(8, o.text_size);
         EXPECT_EQ(0, o.mouse_mode);
         EXPECT_EQ(255, o.transparency);
         EXPECT_EQ(2, o.popup_window_frame_thickness);
       }},
      {LR"({"General": {"TextSize": 100, "MouseMode": 2}, "Appearance": {"Transparency": 300,
           "PopupWindowFrameThickness": 0}})",
       [](const Options& o) {
         EXPECT_EQ(72, o.text_size);
         EXPECT_EQ(2, o.mouse_mode);
         // Only the low byte is kept, and the lower limit is tested after that: 300 - 256 = 44,
         // which is not below 25 and stays. The values 10 and 24 are below it and become 255.
         EXPECT_EQ(44, o.transparency);
         EXPECT_EQ(0, o.popup_window_frame_thickness);
       }},
      {LR"({"Appearance": {"Transparency": 24}, "General": {"TextSize": "12"}})",
       [](const Options& o) {
         EXPECT_EQ(255, o.transparency);
         EXPECT_EQ(9, o.text_size);  // another kind keeps the default
       }},
      {LR"({"Appearance": {"Transparency": 25}})",
       [](const Options& o) { EXPECT_EQ(25, o.transparency); }},
      {LR"({"Proxy": {"ProxyType": 4, "Port": -1, "Scheme": 8}})",
       [](const Options& o) {
         // Each proxy number is checked by itself. Mode 4 and scheme 8 lie just past the highest
         // values that the next case accepts, 3 and 7.
         EXPECT_EQ(0, o.proxy.mode);
         EXPECT_EQ(0, o.proxy.port);
         EXPECT_EQ(0, o.proxy.scheme);
       }},
      {LR"({"Proxy": {"ProxyType": 3, "Port": 8080, "Scheme": 7, "Host": "proxy.local"}})",
       [](const Options& o) {
         EXPECT_EQ(3, o.proxy.mode);
         EXPECT_EQ(8080, o.proxy.port);
         EXPECT_EQ(7, o.proxy.scheme);
         EXPECT_EQ(L"proxy.local", o.proxy.host);
       }},
      {LR"({"Advanced": {"CopyAction": 2, "LayoutIndicator": 3}})",
       [](const Options& o) {
         EXPECT_EQ(0, o.copy_action);
         EXPECT_EQ(0, o.layout_indicator);
       }},
      {LR"({"HotKeys": {"HotKeyPopupWindow": 65617, "HotKeyHistory": -1}})",
       [](const Options& o) {
         // Hot keys keep their low 16 bits: 65617 is 0x10051 and becomes 0x0051, and -1 becomes
         // 0xFFFF. The dictionary key is not in the file and holds its default.
         EXPECT_EQ(0x0051, o.hot_keys[kHotKeyPopupWindow].GetValue());
         EXPECT_EQ(0xFFFF, o.hot_keys[kHotKeyHistory].GetValue());
         EXPECT_EQ(0x0651, o.hot_keys[kHotKeyDictionary].GetValue());
       }},
      {LR"({"General": {"ActiveServices": [0, 5, 5], "ActiveDictionaryServices": [0]}})",
       [](const Options& o) {
         // Zeroes and repeats are dropped from the active lists. If nothing is left, as with [0],
         // the default list is used, so an active list does not load empty.
         EXPECT_EQ(ServiceIdList({5}), o.active_services);
         EXPECT_EQ(ServiceIdList({10}), o.active_dictionary_services);
       }},
      {LR"({"General": {"ActiveServices": [], "ActiveDictionaryServices": [14, "x", 10, 14]}})",
       [](const Options& o) {
         EXPECT_EQ(ServiceIdList({1}), o.active_services);
         EXPECT_EQ(ServiceIdList({14, 10}), o.active_dictionary_services);
       }},
      {LR"({"General": {"LanguageUI": 46}})",
       [](const Options& o) { EXPECT_EQ(L"Russian", o.locale_folder_name); }},
      {LR"({"General": {"LanguageUI": 1}})",
       [](const Options& o) {
         // A LanguageUI of 1 selects the system's interface language, so the expected name is
         // worked out at run time. In the case after this one a written LocaleFoderName wins over
         // LanguageUI: "Deutsch" is used although 46 alone would give "Russian".
         EXPECT_EQ(GetLanguageName(LanguageFromLangId(::GetSystemDefaultUILanguage())),
                   o.locale_folder_name);
       }},
      {LR"({"General": {"LanguageUI": 46, "LocaleFoderName": "Deutsch"}})",
       [](const Options& o) { EXPECT_EQ(L"Deutsch", o.locale_folder_name); }},
      {LR"({"Advanced": {"GoogleDomain": "ru"}})",
       [](const Options& o) { EXPECT_EQ(L"ru", o.preferred_domain); }},
      {LR"({"Advanced": {"GoogleDomain": "ru", "PreferredDomain": "de"}})",
       [](const Options& o) { EXPECT_EQ(L"de", o.preferred_domain); }},
      {LR"({"AutoDetection": {"LanguageFirst": 23, "LanguageSecond": 46,
                              "LanguageSpeechRecognition": 1}})",
       [](const Options& o) {
         EXPECT_EQ(23, o.language_first);
         EXPECT_EQ(46, o.language_second);
         // The speech language 1 is replaced by the first language loaded from this file, 23, and
         // not by the first language of the default pair.
         EXPECT_EQ(23, o.language_speech_recognition);
       }},
      {LR"({"AutoDetection": {"LanguageFirst": 23, "LanguageSecond": 0,
                              "LanguageSpeechRecognition": 46}})",
       [=](const Options& o) {
         // The two languages are valid only together: the 0 in the second also discards the usable
         // 23 in the first. The speech language is judged separately and keeps its 46.
         EXPECT_EQ(first, o.language_first);
         EXPECT_EQ(second, o.language_second);
         EXPECT_EQ(46, o.language_speech_recognition);
       }},
      {LR"({"Ocr": {"SaveImagePath": "C:\\shots"}})",
       [](const Options& o) {
         EXPECT_EQ(17, o.ocr_language);
         // The raw literal holds the JSON escape, two backslashes, which the parser turns into
         // one. The expected literal means one backslash as well.
         EXPECT_EQ(L"C:\\shots", o.save_image_path);
       }},
      {LR"({"DisabledServices": [3, 3, "x", 4], "DisabledLanguages": [5, 5, 6],
           "ServicesOrder": [7, 1, 7], "DictionariesOrder": [],
           "LanguagePairs": [[1, 2], [3], [4, "5"], [6, 7, 8], 9, [10, 11]],
           "OfflineDictionaries": ["{Dictionaries}\\a.xdxf", 3, "b.xdxf"]})",
       [](const Options& o) {
         // The disabled lists drop repeats and items of another kind. The order lists keep a
         // repeat, as in 7, 1, 7, and may be empty, unlike the active lists.
         EXPECT_EQ(ServiceIdList({3, 4}), o.disabled_services);
         EXPECT_EQ(std::vector<int>({5, 6}), o.disabled_languages);
         EXPECT_EQ(ServiceIdList({7, 1, 7}), o.services_order);
         EXPECT_EQ(ServiceIdList(), o.dictionaries_order);
         // Only arrays of exactly two numbers count as pairs. The one with a text item, those with
         // one or three items and the bare 9 are skipped without losing the pairs around them.
         EXPECT_EQ(std::vector<LanguagePair>({{1, 2}, {10, 11}}), o.language_pairs);
         // The {Dictionaries} prefix is kept as text and not turned into a folder on loading, so
         // it can be saved again unchanged.
         EXPECT_EQ(std::vector<std::wstring>({L"{Dictionaries}\\a.xdxf", L"b.xdxf"}),
                   o.offline_dictionaries);
       }},
      {L"{\"General\": {\"WindowMainPlacement\": \"" + placement.substr(0, 86) +
           L"\", \"WindowPopupPlacement\": \"" + placement + L"\", \"WindowHistoryPlacement\": \"" +
           PlacementHex(wrong_length) + L"\"}}",
       [](const Options& o) {
         WINDOWPLACEMENT expected = SamplePlacement();
         // 86 digits are 43 bytes, one short of the record, so nothing is taken. The history
         // record has the full size but a length field of 0 and is refused too.
         EXPECT_EQ(0u, o.main_window_placement.length);
         EXPECT_EQ(0, std::memcmp(&o.popup_window_placement, &expected, sizeof(expected)));
         EXPECT_EQ(0u, o.history_window_placement.length);
       }},
  };
  for (const LoadCase& c : cases) {
    // Narrowing character by character is enough here because the case files hold ASCII only.
    SCOPED_TRACE(testing::Message() << std::string(c.file.begin(), c.file.end()));
    WriteOptions(c.file);
    ASSERT_TRUE(loaded_.LoadFrom(path()));
    c.check(loaded_);
  }
}

TEST_F(OptionsTest, DefaultsAreWhatAFreshObjectHolds) {
  Options fresh;
  EXPECT_EQ(ServiceIdList({1}), fresh.active_services);
  EXPECT_EQ(ServiceIdList({10}), fresh.active_dictionary_services);
  EXPECT_EQ(ServiceIdList({1, 5, 12, 13, 11}), fresh.services_order);
  EXPECT_EQ(ServiceIdList({10, 19, 20, 14}), fresh.dictionaries_order);
  // The default pairs are the two default languages in both directions, compared with the object's
  // own fields since their values depend on the system.
  EXPECT_EQ(std::vector<LanguagePair>({{fresh.language_first, fresh.language_second},
                                       {fresh.language_second, fresh.language_first}}),
            fresh.language_pairs);
  EXPECT_EQ(fresh.language_first, fresh.language_speech_recognition);
  EXPECT_EQ(0x8200, fresh.hot_keys[kHotKeyMainWindow].GetValue());
  EXPECT_EQ(0x0245, fresh.hot_keys[kHotKeyListenText].GetValue());
  EXPECT_EQ(217, fresh.transparency);
  EXPECT_EQ(0, fresh.proxy.mode);
  EXPECT_EQ(0, fresh.proxy.port);
  EXPECT_EQ(10000, fresh.timeout);
  EXPECT_EQ(L"com", fresh.preferred_domain);
  EXPECT_EQ(0u, fresh.main_window_placement.length);
  EXPECT_TRUE(fresh.HasPopupIcons(0x1E));
  EXPECT_FALSE(fresh.HasPopupIcons(0x01));

  // The kept texts are not reset by the defaults; everything else is.
  fresh.edit_source = L"kept";
  fresh.text_size = 30;
  fresh.SetDefaults();
  EXPECT_EQ(L"kept", fresh.edit_source);
  EXPECT_EQ(9, fresh.text_size);
}

// Proves for the whole key table that what is saved is loaded again. Two checks work together:
// first each key must differ from its default, then the loaded object must match the saved one. A
// new key in the table makes the first check fail until it gets a value here.
TEST_F(OptionsTest, SaveAndLoadRoundTripEveryKey) {
  Options& o = options_;
  o.active_services = {1, 5};
  o.active_dictionary_services = {1};
  o.main_window_placement = SamplePlacement();
  o.popup_window_placement = SamplePlacement();
  o.dictionary_window_placement = SamplePlacement();
  o.options_window_placement = SamplePlacement();
  o.keyboard_window_placement = SamplePlacement();
  o.history_window_placement = SamplePlacement();
  o.history_window_placement.showCmd = SW_MAXIMIZE;
  o.main_window_show_on_load = false;
  o.main_window_startup_action = 2;
  o.minimize_to_tray_on_minimize = true;
  o.minimize_to_tray_on_close = false;
  o.locale_folder_name = L"Ελληνικά";
  o.language_from = 23;
  o.language_to = 46;
  o.language_keyboard = 46;
  o.language_dictionary = 23;
  o.mouse_mode = 1;
  o.mouse_mode_on = true;
  o.font_name = L"Tahoma";
  o.text_size = 14;
  o.instant_translation = true;
  o.back_translation = true;
  o.back_translation_splitter_pos = 120;
  o.mid_splitter_pos = 240;
  o.read_phonetically = true;
  o.clear_on_drag_drop = false;
  o.auto_cleanup_of_translation = true;
  o.show_top_pane = false;
  o.show_middle_pane = false;
  o.show_services_pane = false;
  o.spell_checking = false;
  o.use_smart_detection = false;
  o.enable_history = false;
  o.clear_history_on_exit = true;
  o.expand_history_items = true;
  o.always_detect_language = true;
  o.save_contents_on_exit = false;
  // Line ends, quotes, a tab and angle brackets must survive the JSON escaping; the two texts
  // after it add letters outside ASCII and a backslash.
  o.edit_source = L"line one\r\nline \"two\"\t<end>";
  o.edit_translation = L"Übersetzung";
  o.edit_back_translation = L"\\back/";
  o.dictionary_show_services_pane = false;
  o.dictionary_exact_search = false;
  o.language_first = 23;
  o.language_second = 21;
  o.language_speech_recognition = 21;
  o.timeout = 2500;
  o.proxy.mode = 2;
  o.proxy.host = L"proxy.example";
  o.proxy.port = 3128;
  o.proxy.user = L"user";
  o.proxy.password = L"pa$$ wörd";
  o.proxy.scheme = 5;
  o.enable_hot_keys = false;
  for (int i = 0; i < kHotKeyCount; ++i) o.hot_keys[i].SetValue(static_cast<uint16_t>(0x0241 + i));
  o.hot_keys[kHotKeyMainWindow].SetValue(0x8400);
  o.enable_window_style = true;
  o.theme_name = L"Dark";
  o.popup_auto_size = false;
  o.popup_auto_pos = false;
  o.popup_auto_focus = true;
  o.popup_pin_when_dragging = false;
  o.popup_timeout = 0;
  o.color_back = 0x102030;
  o.color_text = 0xFFFFFF;
  o.color_frame = 0x405060;
  o.transparency = 200;
  o.popup_window_frame_thickness = 8;
  o.popup_icons = 0x3;
  o.exceptions.SetDisabledMode(false);
  o.exceptions.Add(L"notepad.exe", L"Edit", ExceptionList::kEnabled);
  o.default_browser_id = L"firefox.exe";
  o.copy_action = 1;
  o.layout_indicator = 2;
  o.preferred_domain = L"co.uk";
  o.enable_gui_translation = true;
  o.enable_slower_listening = false;
  o.remove_line_breaks = true;
  o.enable_mouse_mode_on_ctrl = true;
  o.switch_mouse_mode_on_tray_click = false;
  o.ocr_api_key = L"key-123";
  o.ocr_default_api_key = L"0123456789abcde";
  o.save_history_path = L"C:\\history";
  o.history_filter = L"filter";
  o.history_filter_favorites = true;
  o.options_page_index = 4;
  o.offline_dictionaries = {L"{Dictionaries}\\one.xdxf", L"D:\\two.xdxf"};
  o.check_for_updates = true;
  o.ocr_language = 46;
  o.save_image_path = L"C:\\images";
  o.services_order = {5, 1};
  o.dictionaries_order = {1};
  o.language_pairs = {{23, 46}, {2, 73}, {46, 46}};
  o.disabled_services = {5};
  o.disabled_dictionaries = {1};
  o.disabled_languages = {4, 70};
  registry_.Add(5, kCapabilityTranslate);

  // Every key holds something other than its default, or the round trip
  // below could not tell a key that is never read.
  Options defaults;
  size_t count;
  settings::GetOptionKeys(count);
  EXPECT_EQ(count, DifferingKeys(o, defaults).size());

  ASSERT_TRUE(o.SaveTo(path()));
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  // The protected password differs at every save; the password itself must not.
  EXPECT_EQ(std::vector<std::wstring>({L"Password"}), DifferingKeys(o, loaded_));
  EXPECT_EQ(o.proxy.password, loaded_.proxy.password);
  std::wstring text;
  ASSERT_TRUE(ReadTextFile(path(), text));
  // The searched part is plain ASCII without characters that JSON escapes, so it would be found if
  // the password had been written in the clear.
  EXPECT_EQ(std::wstring::npos, text.find(L"pa$$"));

  // The file is UTF-8 with a byte-order mark, pretty-printed.
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadFileBytes(path(), bytes));
  // The ten bytes are three for the mark, one brace, two for the line end, three spaces of
  // indentation and the opening quote of the first name.
  EXPECT_EQ("\xEF\xBB\xBF{\r\n   \"", bytes.substr(0, 10));
}

// Id 77 is placed at the start, at the end and alone, so that the filter is tried at each position
// and may leave a list empty. The disabled languages are no service ids: their 77 passes
// unfiltered.
TEST_F(OptionsTest, SaveLeavesOutIdsTheRegistryDoesNotKnow) {
  registry_.Add(10, kCapabilityDictionary);
  options_.active_services = {1, 77};
  options_.active_dictionary_services = {77, 10};
  options_.disabled_services = {77};
  options_.disabled_dictionaries = {10, 77};
  options_.services_order = {77, 1};
  options_.dictionaries_order = {10, 77};
  options_.disabled_languages = {77};
  ASSERT_TRUE(options_.SaveTo(path()));
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_EQ(ServiceIdList({1}), loaded_.active_services);
  EXPECT_EQ(ServiceIdList({10}), loaded_.active_dictionary_services);
  EXPECT_EQ(ServiceIdList(), loaded_.disabled_services);
  EXPECT_EQ(ServiceIdList({10}), loaded_.disabled_dictionaries);
  EXPECT_EQ(ServiceIdList({1}), loaded_.services_order);
  EXPECT_EQ(ServiceIdList({10}), loaded_.dictionaries_order);
  EXPECT_EQ(std::vector<int>({77}), loaded_.disabled_languages);
}

// With an empty registry every id would count as unknown, and filtering would wipe the user's
// lists. Saving therefore writes them unfiltered. The second load uses a registry that knows only
// service 1 and still returns 12, 99 and 20, so the filter belongs to saving and not to loading.
TEST_F(OptionsTest, SaveBeforeTheServicesAreLoadedKeepsTheIdListsAsRead) {
  WriteOptions(
      LR"({"General": {"ActiveServices": [12, 1]}, "ServicesOrder": [12, 99],
                   "DisabledDictionaries": [20]})");
  FakeServiceRegistry empty;
  options_.SetServiceRegistry(&empty);
  ASSERT_TRUE(options_.LoadFrom(path()));
  ASSERT_TRUE(options_.SaveTo(path()));
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_EQ(ServiceIdList({12, 1}), loaded_.active_services);
  EXPECT_EQ(ServiceIdList({12, 99}), loaded_.services_order);
  EXPECT_EQ(ServiceIdList({20}), loaded_.disabled_dictionaries);
}

TEST_F(OptionsTest, UnsetOrBrokenPlacementsSaveAsEmptyText) {
  options_.main_window_placement = SamplePlacement();
  options_.popup_window_placement = SamplePlacement();
  options_.popup_window_placement.length = 200;  // never read past the record
  ASSERT_TRUE(options_.SaveTo(path()));
  std::wstring text;
  ASSERT_TRUE(ReadTextFile(path(), text));
  auto root = json::Parse(text);
  json::Object* object = nullptr;
  json::Object* general = nullptr;
  // These checks must stop the test, since the pointers used below are null until the calls
  // succeed.
  ASSERT_TRUE(root && root->GetObject(&object));
  ASSERT_TRUE(object->GetObject(L"General", &general));
  std::wstring main, popup, options;
  EXPECT_TRUE(general->GetString(L"WindowMainPlacement", &main));
  // A valid record is written in full, 44 bytes as 88 digits. The unset and the broken one keep
  // their keys with an empty text.
  EXPECT_EQ(88u, main.size());
  EXPECT_TRUE(general->GetString(L"WindowPopupPlacement", &popup));
  EXPECT_EQ(L"", popup);
  EXPECT_TRUE(general->GetString(L"WindowOptionsPlacement", &options));
  EXPECT_EQ(L"", options);
}

// The older list lies in Exceptions.json beside the options file. Loading takes it over when the
// options file has no usable list of its own, and then deletes it. That the file is still there,
// or gone, shows whether it was used.
TEST_F(OptionsTest, OlderExceptionsFileIsTakenOverOnlyWithoutAList) {
  const std::wstring legacy = folder_.Child(L"Exceptions.json");
  const std::string legacy_list = "[[\"old.exe\", \"\"], [\"\", \"OldClass\"]]";
  ASSERT_TRUE(testing_support::WriteFileBytes(legacy, legacy_list));

  // The defaults never read it.
  Options fresh;
  fresh.SetDefaults();
  EXPECT_TRUE(FileExists(legacy));

  // A file with its own list keeps that list and leaves the older file alone.
  WriteOptions(LR"({"Exceptions": {"DisabledMode": false, "Enabled": [["a.exe", "B"]]}})");
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_FALSE(loaded_.exceptions.IsDisabledMode());
  EXPECT_EQ(0, loaded_.exceptions.Find(L"a.exe", L"B", ExceptionList::kEnabled));
  EXPECT_TRUE(FileExists(legacy));

  // Without one the older list is taken over, and it survives a save.
  WriteOptions(LR"({"Exceptions": [1], "General": {}})");
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_FALSE(FileExists(legacy));
  EXPECT_EQ(0, loaded_.exceptions.Find(L"old.exe", L"", ExceptionList::kDisabled));
  // The order of the older file is kept: its second entry is found at index 1, and an empty
  // program or class name is a valid part of an entry.
  EXPECT_EQ(1, loaded_.exceptions.Find(L"", L"OldClass", ExceptionList::kDisabled));
  ASSERT_TRUE(loaded_.SaveTo(path()));
  ASSERT_TRUE(options_.LoadFrom(path()));
  EXPECT_EQ(2u, options_.exceptions.GetEntries(ExceptionList::kDisabled).size());
  EXPECT_EQ(0, options_.exceptions.Find(L"old.exe", L"", ExceptionList::kDisabled));

  // The first run takes it over as well.
  ASSERT_TRUE(testing_support::WriteFileBytes(legacy, legacy_list));
  ::DeleteFileW(path().c_str());
  // With the options file deleted, loading still succeeds and looks for the older list.
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_EQ(0, loaded_.exceptions.Find(L"old.exe", L"", ExceptionList::kDisabled));
  EXPECT_FALSE(FileExists(legacy));
}

TEST_F(OptionsTest, LoadAndSaveUseTheDataFolder) {
  SetDataDirForTesting(folder_.path());
  options_.text_size = 33;
  // EXPECT is used up to the reset below because a failed ASSERT would leave the test with the
  // data folder still redirected for the tests that follow.
  EXPECT_TRUE(options_.Save());
  EXPECT_TRUE(loaded_.Load());
  EXPECT_EQ(33, loaded_.text_size);
  SetDataDirForTesting(L"");
  std::wstring text;
  EXPECT_TRUE(ReadTextFile(path(), text));
}

TEST_F(OptionsTest, MissingFileIsTheFirstRun) {
  // A value other than the default shows that loading resets the object even when there is no file
  // to read.
  options_.text_size = 40;
  EXPECT_TRUE(options_.LoadFrom(path()));
  EXPECT_EQ(std::vector<std::wstring>(), DifferingKeys(options_, Options()));
}

// Covers texts whose top level is not an object: an array, a bare word, nothing and a string.
// Loading reports failure but leaves a usable object with the defaults.
TEST_F(OptionsTest, UnreadableFilesLoadTheDefaultsAndAreKeptBeside) {
  const wchar_t* broken[] = {L"[{\"General\": {\"TextSize\": 20}}]", L"nonsense", L"", L"\"text\""};
  for (const wchar_t* text : broken) {
    SCOPED_TRACE(testing::Message() << std::string(text, text + wcslen(text)));
    WriteOptions(text);
    ASSERT_TRUE(WriteTextFile(path() + L".bad", L"an older broken file"));
    options_.text_size = 40;
    EXPECT_FALSE(options_.LoadFrom(path()));
    EXPECT_EQ(std::vector<std::wstring>(), DifferingKeys(options_, Options()));

    // The first save keeps the broken file beside, replacing an older one.
    ASSERT_TRUE(options_.SaveTo(path()));
    std::wstring kept;
    ASSERT_TRUE(ReadTextFile(path() + L".bad", kept));
    EXPECT_EQ(text, kept);
    // The first save has replaced the broken file with one that loads. If the next save moved the
    // file aside again, this good file would overwrite the broken text in the copy.
    ASSERT_TRUE(loaded_.LoadFrom(path()));
    // Later saves leave it alone.
    ASSERT_TRUE(options_.SaveTo(path()));
    ASSERT_TRUE(ReadTextFile(path() + L".bad", kept));
    EXPECT_EQ(text, kept);
  }
}

TEST_F(OptionsTest, AFileWithASyntaxErrorIsKeptBesideAtTheFirstSave) {
  // The comma missing after "TextSize" ends both objects there: the rest of
  // the file is lost to the reading.
  const std::string original =
      "\xEF\xBB\xBF{\"General\": {\"TextSize\": 20 \"FontName\": \"Arial\"},\r\n"
      "\"Appearance\": {\"Transparency\": 100}}";
  ASSERT_TRUE(testing_support::WriteFileBytes(path(), original));
  // A syntax error after some readable values is still a successful load, unlike a file with no
  // object at all. The damage shows only at the next save.
  EXPECT_TRUE(options_.LoadFrom(path()));
  EXPECT_EQ(20, options_.text_size);
  EXPECT_EQ(L"", options_.font_name);
  EXPECT_EQ(Options().transparency, options_.transparency);

  ASSERT_TRUE(options_.SaveTo(path()));
  std::string kept;
  ASSERT_TRUE(testing_support::ReadFileBytes(path() + L".bad", kept));
  // Compared byte by byte: the copy is the damaged file itself, mark and all, not its readable
  // part written anew.
  EXPECT_EQ(original, kept);
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_EQ(20, loaded_.text_size);

  // A damaged file that cannot be kept beside is not written over.
  ASSERT_TRUE(testing_support::WriteFileBytes(path(), original));
  ::DeleteFileW((path() + L".bad").c_str());
  // A folder under the copy's name makes it impossible to put the damaged file there.
  ASSERT_TRUE(::CreateDirectoryW((path() + L".bad").c_str(), nullptr));
  EXPECT_TRUE(options_.LoadFrom(path()));
  EXPECT_FALSE(options_.SaveTo(path()));
  std::string unchanged;
  ASSERT_TRUE(testing_support::ReadFileBytes(path(), unchanged));
  EXPECT_EQ(original, unchanged);
  ::RemoveDirectoryW((path() + L".bad").c_str());
  // The failed save has not forgotten the damage: once the name is free, the same object keeps the
  // copy and then saves, with no new load.
  ASSERT_TRUE(options_.SaveTo(path()));
  ASSERT_TRUE(testing_support::ReadFileBytes(path() + L".bad", kept));
  EXPECT_EQ(original, kept);
  ASSERT_TRUE(loaded_.LoadFrom(path()));

  // The saved file reads cleanly: saving again leaves the copy alone.
  ASSERT_TRUE(WriteTextFile(path() + L".bad", L"the user's own"));
  ASSERT_TRUE(loaded_.SaveTo(path()));
  std::wstring text;
  ASSERT_TRUE(ReadTextFile(path() + L".bad", text));
  EXPECT_EQ(L"the user's own", text);
}

// The text stops before its last two closing braces, so the reader has to accept an object cut off
// at the end. Values of the wrong kind, and the Appearance group given as an array, leave the
// defaults in place.
TEST_F(OptionsTest, PartlyValidFileGivesItsValidParts) {
  WriteOptions(
      LR"({"General": {"TextSize": 20, "FontName": 5}, "Appearance": [1],
                   "HotKeys": {"EnableHotKeys": false, "HotKeyMainWindow": "x")");
  ASSERT_TRUE(loaded_.LoadFrom(path()));
  EXPECT_EQ(20, loaded_.text_size);
  EXPECT_EQ(L"", loaded_.font_name);
  EXPECT_EQ(217, loaded_.transparency);
  EXPECT_FALSE(loaded_.enable_hot_keys);
  EXPECT_EQ(0x8200, loaded_.hot_keys[kHotKeyMainWindow].GetValue());
}

}  // namespace
