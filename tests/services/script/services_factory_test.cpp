/*
 * Exercises the registry of services: loading scripts and offline dictionaries from disk, the
 * active lists for translation and dictionaries, observer notices, and importing or removing a
 * dictionary. The fixture points the data folder and the Services folder at temporary folders, so
 * LoadServices finds only what a test has written. Other tests skip the disk and register
 * generated headers directly. Factory and tests share the global options, which the fixture resets
 * before and after a test.
 */
#include "services/script/services_factory.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/image/image_file.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/system/gdiplus.h"
#include "foundation/text/encoding.h"
#include "tests/support/test_paths.h"

namespace {

using testing_support::TempFolder;
using testing_support::WriteFileBytes;

// Supplies the options object that generated headers read PreferredDomain from.
const char kCommon[] =
    "var options = {};\n"
    "function addOption(name, value) { options[name] = value; }\n";

// Builds the smallest script the factory accepts. In the capability bits, 1 means translating, 4
// listening and 8 dictionary lookup; several can be combined.
std::string Header(int id, const std::string& name, int capabilities) {
  return "function serviceHeader() { return { id: " + std::to_string(id) + ", name: \"" + name +
         "\", info: \"about \" + options.PreferredDomain, capabilities: " +
         std::to_string(capabilities) + " }; }\n";
}

std::wstring Wide(const std::string& text) {
  std::wstring wide;
  Utf8ToWide(text, wide);
  return wide;
}

// The order is kept, so tests can compare the registry's own order as well as its content.
std::vector<ServiceId> Ids(const std::vector<const ServiceInfo*>& services) {
  std::vector<ServiceId> ids;
  for (const ServiceInfo* info : services) ids.push_back(info->GetId());
  return ids;
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The full name and the description become the service's name and info text when the dictionary is
// registered.
std::string Xdxf(const std::string& title) {
  return "<xdxf lang_from=\"ENG\" lang_to=\"DEU\">\n<full_name>" + title +
         "</full_name>\n<description>About " + title +
         "</description>\n<ar><k>word</k>\ntext</ar>\n</xdxf>\n";
}

class CountingObserver : public services::ServicesFactoryObserver {
 public:
  // Slot 0 counts changes of the translation list and slot 1 changes of the dictionary list.
  void OnServicesChanged(int kind) override { notices[kind == 0 ? 0 : 1]++; }
  int notices[2] = {0, 0};
};

// A data folder, a "Services" folder and settings of the test's own.
class ServicesFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Defaults come first because they would overwrite the preferred domain set next.
    GetOptions().SetDefaults();
    GetOptions().preferred_domain = L"example.test";
    SetDataDirForTesting(data_.path());
    services_ = scratch_.Child(L"Services");
    ::CreateDirectoryW(services_.c_str(), nullptr);
    factory_.SetServicesFolderForTesting(services_);
  }
  void TearDown() override {
    // Services are unloaded while the test's data folder is still in force.
    factory_.UnloadServices();
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
  }

  void WriteCommon() { ASSERT_TRUE(WriteFileBytes(services_ + L"\\Common.js", kCommon)); }
  void WriteService(const std::wstring& folder, const std::string& script) {
    const std::wstring path = services_ + L"\\" + folder;
    ::CreateDirectoryW(path.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(path + L"\\Service.js", script));
  }
  bool Register(int id, const std::string& name, int capabilities) {
    return factory_.RegisterScriptService(scratch_.path(), Wide(Header(id, name, capabilities)));
  }
  std::wstring Dictionaries() {
    std::wstring folder;
    EXPECT_TRUE(GetDictionariesDir(folder));
    return folder;
  }
  std::wstring IndexFile(ServiceId id, int kind) {
    std::wstring path;
    EXPECT_TRUE(DictionaryIndexPath(id, kind, path));
    return path;
  }

  TempFolder data_;
  TempFolder scratch_;
  std::wstring services_;
  ServicesFactory factory_;
};

TEST_F(ServicesFactoryTest, LoadsScriptsAndDictionaries) {
  WriteCommon();
  WriteService(L"Default", Header(1, "Default", 1 | 2 | 4));
  WriteService(L"Five", Header(5, "Five", 1));
  WriteService(L"Online", Header(10, "Online", 8));
  // The services from here to the folder without a script are unusable: a syntax error, no header
  // function, no info, and an id that is not a number. They must be skipped without making the
  // whole load fail.
  WriteService(L"Broken", "function serviceHeader( {");
  WriteService(L"NoHeader", "var x = 1;");
  WriteService(L"NoInfo",
               "function serviceHeader() { return { id: 7, name: \"n\", capabilities: 1 }; }");
  WriteService(L"BadId",
               "function serviceHeader() { return { id: \"x\", name: \"n\", info: \"\", "
               "capabilities: 1 }; }");
  ::CreateDirectoryW((services_ + L"\\Empty").c_str(), nullptr);

  const std::wstring good = Dictionaries() + L"\\Good\\good.xdxf";
  ::CreateDirectoryW((Dictionaries() + L"\\Good").c_str(), nullptr);
  ASSERT_TRUE(WriteFileBytes(good, Xdxf("Good words")));
  // Settings store dictionaries with a placeholder for the folder, so an entry stays valid when
  // the data folder moves.
  const std::wstring stored_good = std::wstring(kDictionariesPlaceholder) + L"\\Good\\good.xdxf";
  const std::wstring stored_bad = std::wstring(kDictionariesPlaceholder) + L"\\missing.xdxf";
  const ServiceId bad_id = OfflineDictionaryId(stored_bad);
  // Index files left by a dictionary that no longer exists must be deleted together with its
  // settings entry.
  ASSERT_TRUE(WriteFileBytes(IndexFile(bad_id, kDictionaryIndexFile), "stale"));
  ASSERT_TRUE(WriteFileBytes(IndexFile(bad_id, kDictionaryIconFile), "stale"));
  Options& options = GetOptions();
  options.offline_dictionaries = {stored_bad, stored_good};
  // Id 10 is listed as disabled yet still expected among the loaded services, so being disabled
  // does not keep a service out of the registry.
  options.disabled_dictionaries = {bad_id, 10};

  ASSERT_TRUE(factory_.LoadServices());
  EXPECT_TRUE(factory_.AreServicesLoaded());

  const ServiceId good_id = OfflineDictionaryId(good);
  // The full path and the placeholder form must give the same id, or the settings would no longer
  // match the registered service.
  EXPECT_EQ(good_id, OfflineDictionaryId(stored_good));
  std::vector<const ServiceInfo*> all;
  factory_.GetAllServices(all);
  std::vector<ServiceId> ids = Ids(all);
  // The dictionary's id is a hash that varies its place in the registry, so both lists are sorted
  // before comparing.
  std::sort(ids.begin(), ids.end());
  std::vector<ServiceId> expected = {1, 5, 10, good_id};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(ids, expected);

  const ServiceInfo* one = factory_.FindService(1);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(factory_.GetDefaultService(), one);
  EXPECT_EQ(one->GetKind(), ServiceInfo::kScriptService);
  EXPECT_EQ(one->GetName(), L"Default");
  EXPECT_EQ(one->GetInfo(), L"about example.test");
  EXPECT_EQ(one->GetSource(), Wide(Header(1, "Default", 1 | 2 | 4)));

  const ServiceInfo* dictionary = factory_.FindService(good_id);
  ASSERT_NE(dictionary, nullptr);
  EXPECT_EQ(dictionary->GetKind(), ServiceInfo::kOfflineDictionary);
  EXPECT_EQ(dictionary->GetName(), L"Good words");
  EXPECT_EQ(dictionary->GetInfo(), L"About Good words");
  EXPECT_EQ(dictionary->GetCapabilities(), kCapabilityDictionary);
  EXPECT_EQ(dictionary->GetSource(), good);
  EXPECT_NE(dictionary->GetIcon(), nullptr);
  EXPECT_TRUE(Exists(IndexFile(good_id, kDictionaryIndexFile)));

  // The failing dictionary is gone from the settings with its files.
  EXPECT_EQ(options.offline_dictionaries, std::vector<std::wstring>{stored_good});
  // Only the failed dictionary's id leaves the list; the entry for 10 stays.
  EXPECT_EQ(options.disabled_dictionaries, ServiceIdList{10});
  EXPECT_FALSE(Exists(IndexFile(bad_id, kDictionaryIndexFile)));
  EXPECT_FALSE(Exists(IndexFile(bad_id, kDictionaryIconFile)));

  // The first capable service in registry order becomes active.
  ServiceIdList active;
  factory_.GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, ServiceIdList{1});
  factory_.GetActiveServices(active, kDictionaryServices);
  // The registry is walked by id modulo 17 and service 10 sits in bucket 10. A dictionary id of 20
  // falls into bucket 3 and comes first, while 33 falls into bucket 16 and leaves the place to 10.
  EXPECT_EQ(active, ServiceIdList{good_id % 17 < 10 ? good_id : 10});
}

TEST_F(ServicesFactoryTest, LoadingFailsWithoutTheBasics) {
  EXPECT_FALSE(factory_.LoadServices()) << "no Common.js";
  WriteCommon();
  WriteService(L"Five", Header(5, "Five", 8));
  EXPECT_FALSE(factory_.LoadServices()) << "no service with id 1";
  // Unloading drops whatever the failed attempt may have registered. An id that is still
  // registered would win over the header written next.
  factory_.UnloadServices();
  WriteService(L"One", Header(1, "One", 8));
  // A default service exists now, but it offers only dictionary lookup, and loading demands at
  // least one service that translates.
  EXPECT_FALSE(factory_.LoadServices()) << "nothing translates";
  EXPECT_FALSE(factory_.AreServicesLoaded());
  factory_.UnloadServices();
  WriteService(L"One", Header(1, "One", 1));
  EXPECT_TRUE(factory_.LoadServices());
  factory_.SetServicesFolderForTesting(scratch_.Child(L"Nowhere"));
  factory_.UnloadServices();
  EXPECT_FALSE(factory_.LoadServices()) << "no Services folder";
}

TEST_F(ServicesFactoryTest, RegistryOrderAndFirstRegisteredWins) {
  // 35, 1, 18 and 52 share a bucket, so do 2 and 19.
  for (int id : {35, 1, 18, 2, 52, 19})
    ASSERT_TRUE(Register(id, "s" + std::to_string(id), 1)) << id;
  // A second registration of an id is refused even when it offers more capabilities, and the first
  // one stays as it was.
  EXPECT_FALSE(Register(18, "again", 1 | 8));
  EXPECT_EQ(factory_.FindService(18)->GetName(), L"s18");
  std::wstring name;
  EXPECT_TRUE(factory_.GetServiceName(52, name));
  EXPECT_EQ(name, L"s52");
  EXPECT_FALSE(factory_.GetServiceName(3, name));

  std::vector<const ServiceInfo*> all;
  EXPECT_EQ(factory_.GetAllServices(all), 6u);
  // Buckets come in ascending order, and within a bucket the latest registration comes first.
  // Bucket 1 received 35, 1, 18 and 52 and is listed backwards, then bucket 2 gives 19 before 2.
  EXPECT_EQ(Ids(all), (std::vector<ServiceId>{52, 18, 1, 35, 19, 2}));
}

TEST_F(ServicesFactoryTest, ActiveListsAndObservers) {
  ASSERT_TRUE(Register(1, "one", 1 | 2 | 4));
  ASSERT_TRUE(Register(5, "five", 1));
  ASSERT_TRUE(Register(3, "three", 8));
  ASSERT_TRUE(Register(12, "twelve", 1 | 4));
  CountingObserver observer;
  factory_.AddObserver(&observer);

  // One id is left of five: the second 5 is a duplicate, 99 is not registered, 3 cannot translate
  // and 0 is no service.
  EXPECT_EQ(factory_.SetActiveServices({5, 5, 99, 3, 0}, kTranslationServices), 1u);
  EXPECT_EQ(observer.notices[0], 1);
  // Setting the same list again, or a list without a usable id, returns 0, keeps the current list
  // and sends no notice.
  EXPECT_EQ(factory_.SetActiveServices({5}, kTranslationServices), 0u);
  EXPECT_EQ(factory_.SetActiveServices({3}, kTranslationServices), 0u);
  EXPECT_EQ(observer.notices[0], 1);
  EXPECT_TRUE(factory_.IsActiveTranslationService(5));
  EXPECT_FALSE(factory_.IsActiveTranslationService(1));
  EXPECT_EQ(factory_.GetActiveTranslationService()->GetId(), 5u);
  // Five cannot listen: the default service does.
  EXPECT_EQ(factory_.GetListenService()->GetId(), 1u);

  // All four are refused: 5 is already active, 3 cannot translate, 0 is no id and 77 is not
  // registered.
  EXPECT_FALSE(factory_.SelectService(5, kTranslationServices));
  EXPECT_FALSE(factory_.SelectService(3, kTranslationServices));
  EXPECT_FALSE(factory_.SelectService(0, kTranslationServices));
  EXPECT_FALSE(factory_.SelectService(77, kDictionaryServices));
  EXPECT_EQ(observer.notices[0], 1);
  EXPECT_TRUE(factory_.SelectService(12, kTranslationServices));
  EXPECT_EQ(observer.notices[0], 2);
  // Twelve can listen itself, so the default service is no longer needed as a substitute.
  EXPECT_EQ(factory_.GetListenService()->GetId(), 12u);
  EXPECT_TRUE(factory_.SelectService(3, kDictionaryServices));
  EXPECT_EQ(observer.notices[1], 1);
  ServiceIdList active;
  EXPECT_EQ(factory_.GetActiveServices(active, kDictionaryServices), 1u);
  EXPECT_EQ(active, ServiceIdList{3});

  factory_.RemoveObserver(&observer);
  // The list still changes after the observer is removed, but its count stays at 2.
  EXPECT_EQ(factory_.SetActiveServices({1, 12}, kTranslationServices), 2u);
  EXPECT_EQ(observer.notices[0], 2);

  // The order is both input and output. The unknown 99 is dropped and 5, which translates but was
  // not listed, is added at the end.
  ServiceIdList order = {12, 99, 1};
  std::vector<const ServiceInfo*> services;
  EXPECT_EQ(factory_.GetServicesWithCapability(kCapabilityTranslate, order, services), 3u);
  EXPECT_EQ(order, (ServiceIdList{12, 1, 5}));
  EXPECT_EQ(Ids(services), order);
}

TEST_F(ServicesFactoryTest, ImportedDictionariesRegisterOnceAndAreRemoved) {
  TempFolder elsewhere;
  const std::wstring path = elsewhere.Child(L"words.xdxf");
  ASSERT_TRUE(WriteFileBytes(path, Xdxf("Imported")));
  // GDI+ must be started before a Bitmap can be created.
  ASSERT_TRUE(GetGdiplusSession().ok());
  {
    Gdiplus::Bitmap image(32, 32, PixelFormat32bppARGB);
    HBITMAP bitmap = nullptr;
    ASSERT_EQ(image.GetHBITMAP(Gdiplus::Color(255, 200, 0, 0), &bitmap), Gdiplus::Ok);
    // Placing an image beside the dictionary gives it an icon; registering must then leave an icon
    // file among the index files.
    ASSERT_TRUE(SaveBitmapToFile(kImagePng, bitmap, elsewhere.Child(L"icon16.png")));
    ::DeleteObject(bitmap);
  }
  const ServiceId id = OfflineDictionaryId(path);
  Options& options = GetOptions();
  options.dictionaries_order = {id, 10};

  const ServiceInfo* info = factory_.RegisterOfflineDictionary(path);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetId(), id);
  EXPECT_EQ(info->GetName(), L"Imported");
  EXPECT_NE(info->GetIcon(), nullptr);
  EXPECT_TRUE(Exists(IndexFile(id, kDictionaryIconFile)));
  // Registering leaves the settings to the caller.
  EXPECT_TRUE(options.offline_dictionaries.empty());
  options.AddOfflineDictionary(path);
  // Registering the same path again returns the existing service, and adding it to the settings
  // twice keeps one entry.
  EXPECT_EQ(factory_.RegisterOfflineDictionary(path), info);
  options.AddOfflineDictionary(path);
  EXPECT_EQ(options.offline_dictionaries, std::vector<std::wstring>{path});

  EXPECT_TRUE(factory_.SelectService(id, kDictionaryServices));
  // Removal has to clean up in several places: the registry, the active list, the stored paths and
  // order, and both index files. The unrelated id 10 stays in the order.
  EXPECT_TRUE(factory_.RemoveOfflineDictionary(info));
  EXPECT_FALSE(factory_.HasService(id));
  ServiceIdList active;
  EXPECT_EQ(factory_.GetActiveServices(active, kDictionaryServices), 0u);
  EXPECT_TRUE(options.offline_dictionaries.empty());
  EXPECT_EQ(options.dictionaries_order, ServiceIdList{10});
  EXPECT_FALSE(Exists(IndexFile(id, kDictionaryIndexFile)));
  EXPECT_FALSE(Exists(IndexFile(id, kDictionaryIconFile)));
  EXPECT_FALSE(factory_.RemoveOfflineDictionary(nullptr));

  // A script service is no dictionary to remove; a broken file registers nothing.
  ASSERT_TRUE(Register(4, "four", 8));
  EXPECT_FALSE(factory_.RemoveOfflineDictionary(factory_.FindService(4)));
  // The file now lacks the languages and the name, so it is refused and the settings stay
  // untouched.
  ASSERT_TRUE(WriteFileBytes(path, "<xdxf><ar><k>x</k></ar></xdxf>"));
  EXPECT_EQ(factory_.RegisterOfflineDictionary(path), nullptr);
  EXPECT_TRUE(options.offline_dictionaries.empty());
}

TEST(OfflineDictionaryIdTest, HashesTheStoredPath) {
  const std::wstring stored = L"{Dictionaries}\\a\\b.xdxf";
  uint8_t hash[4] = {};
  std::wstring bytes = stored;
  ::HashData(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size() * 2), hash, 4);
  // The hash covers the UTF-16 bytes of the stored path without a terminator. Its four bytes are
  // joined with the lowest first, so 01 02 03 04 gives 0x04030201. The last byte is widened before
  // the shift because shifting it as a signed int could overflow.
  EXPECT_EQ(OfflineDictionaryId(stored),
            static_cast<ServiceId>(hash[0] | (hash[1] << 8) | (hash[2] << 16) |
                                   (static_cast<ServiceId>(hash[3]) << 24)));
  EXPECT_NE(OfflineDictionaryId(stored), OfflineDictionaryId(L"{Dictionaries}\\a\\c.xdxf"));
}

}  // namespace
