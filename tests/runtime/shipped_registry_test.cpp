// The shipped "Services" folder as the program's registry loads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "services/script/services_factory.h"
#include "tests/support/test_paths.h"

namespace runtime_tests {
namespace {

// Loads the real Services folder while the data folder is an empty temporary one and the options
// hold their defaults, so settings from the machine running the tests have no say. TearDown
// unloads the services before it resets the data folder and options that they were loaded under.
class ShippedRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetOptions().SetDefaults();
    SetDataDirForTesting(data_.path());
    factory_.SetServicesFolderForTesting(Services());
  }
  void TearDown() override {
    factory_.UnloadServices();
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
  }
  static std::wstring Services() { return testing_support::ProgramFolder() + L"\\Services"; }

  // Declared before factory_, so it is destroyed after it and the folder outlives the registry.
  testing_support::TempFolder data_;
  ServicesFactory factory_;
};

TEST_F(ShippedRegistryTest, LoadsWithTheDefaultServiceFirstAndADictionary) {
  ASSERT_TRUE(factory_.LoadServices());
  std::vector<const ServiceInfo*> all;
  // An ASSERT, because all[0] below needs at least one entry.
  ASSERT_GE(factory_.GetAllServices(all), 3u);
  EXPECT_EQ(all[0]->GetId(), 1u);
  // Compares pointers: the default must be the very object in the list, not an equal copy.
  EXPECT_EQ(factory_.GetDefaultService(), all[0]);

  ServiceIdList translation, dictionary;
  ASSERT_EQ(factory_.GetActiveServices(translation, kTranslationServices), 1u);
  EXPECT_EQ(translation[0], 1u);
  ASSERT_EQ(factory_.GetActiveServices(dictionary, kDictionaryServices), 1u);
  EXPECT_TRUE(factory_.FindService(dictionary[0])->HasCapability(kCapabilityDictionary));

  for (const ServiceInfo* service : all) {
    SCOPED_TRACE(std::to_string(service->GetId()));
    // A multiple of kBucketCount fails here, and so does an id of 0.
    EXPECT_NE(service->GetId() % ServicesFactory::kBucketCount, 0u);
    EXPECT_NE(service->GetIcon(), nullptr);
    EXPECT_FALSE(service->GetName().empty());
    EXPECT_FALSE(service->GetInfo().empty());
    // No shipped service reads aloud.
    EXPECT_FALSE(service->HasCapability(kCapabilityListen));
  }
}

TEST_F(ShippedRegistryTest, EveryServiceFolderHasAnIconOf16And32Pixels) {
  WIN32_FIND_DATAW found = {};
  HANDLE find = ::FindFirstFileW((Services() + L"\\*").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  int folders = 0;
  do {
    const std::wstring name = found.cFileName;
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..")
      continue;
    ++folders;
    const std::wstring icon = Services() + L"\\" + name + L"\\Service.ico";
    // Its own image for each size, so neither is scaled from the other.
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadFileBytes(icon, bytes)) << icon.c_str();
    // An icon file starts with a 6-byte header, whose last two bytes are read next.
    ASSERT_GE(bytes.size(), 6u);
    std::vector<int> sizes;
    // The image count, low byte first: bytes 2 and 0 give 2. The unsigned casts keep a byte of
    // 0x80 or more from turning negative.
    const int count = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5])
                                                                 << 8;
    // Each image has a 16-byte directory entry that begins with its width. The bound admits an
    // entry only if it lies wholly in the file: two entries need 6 + 32 = 38 bytes.
    for (int i = 0; i < count && 6 + 16 * (i + 1) <= static_cast<int>(bytes.size()); ++i)
      sizes.push_back(static_cast<unsigned char>(bytes[6 + 16 * i]));
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 16), sizes.end()) << icon.c_str();
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 32), sizes.end()) << icon.c_str();
    // Loading alone would prove little about the sizes, since LoadImageW scales the nearest image
    // to the size asked for; hence the directory check above. This part shows that the images
    // decode.
    for (int size : {16, 32}) {
      HICON handle = static_cast<HICON>(
          ::LoadImageW(nullptr, icon.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
      ASSERT_NE(handle, nullptr) << icon.c_str();
      // GetIconInfo makes new bitmaps for colour and mask, which the caller has to delete apart
      // from the icon.
      ICONINFO info = {};
      ASSERT_TRUE(::GetIconInfo(handle, &info));
      BITMAP bitmap = {};
      ::GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
      EXPECT_EQ(bitmap.bmWidth, size);
      EXPECT_EQ(bitmap.bmBitsPixel, 32);
      ::DeleteObject(info.hbmColor);
      ::DeleteObject(info.hbmMask);
      ::DestroyIcon(handle);
    }
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  // Keeps the test from passing on a folder where the loop checked nothing.
  EXPECT_GE(folders, 3);
}

}  // namespace
}  // namespace runtime_tests
