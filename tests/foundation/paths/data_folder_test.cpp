/*
 * Checks where the program keeps its data: the test for an installed copy, the {Dictionaries}
 * placeholder that stands for the dictionaries folder in a path, and the files and folders below
 * the data folder. The first two get their folders as arguments. The rest run in a fixture that
 * points the data folder, a setting shared by the whole process, into a temporary folder and
 * resets it after each test.
 */
#include "foundation/paths/data_folder.h"

#include <gtest/gtest.h>

#include "foundation/paths/path_util.h"
#include "foundation/system/icons.h"
#include "tests/support/test_paths.h"

namespace {

// Case does not matter in the comparison. A path still in quotes does not match, and an empty
// string on either side gives false.
TEST(DataFolder, InstalledWhenTheUninstallerLivesInTheProgramFolder) {
  const struct {
    const wchar_t* uninstall;
    const wchar_t* folder;
    bool installed;
  } cases[] = {
      {L"C:\\Program Files\\Verbalynx\\uninst.exe", L"C:\\Program Files\\Verbalynx", true},
      {L"c:\\program files\\VERBALYNX\\uninst.exe", L"C:\\Program Files\\Verbalynx", true},
      {L"\"C:\\Program Files\\Verbalynx\\uninst.exe\"", L"C:\\Program Files\\Verbalynx", false},
      {L"C:\\AB\\x.exe", L"C:\\A", true},
      {L"D:\\Verbalynx\\uninst.exe", L"C:\\Verbalynx", false},
      {L"C:\\Verb", L"C:\\Verbalynx", false},
      {L"", L"C:\\Verbalynx", false},
      {L"C:\\x.exe", L"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.installed, IsInstalledCopy(c.uninstall, c.folder)) << c.uninstall;
}

TEST(DataFolder, PlaceholderForTheDictionariesFolder) {
  const std::wstring dictionaries = L"C:\\Users\\u\\AppData\\Roaming\\Verbalynx\\Dictionaries";
  const struct {
    std::wstring path;
    std::wstring collapsed;
  } cases[] = {
      {dictionaries + L"\\Sub\\en-ru.xdxf", L"{Dictionaries}\\Sub\\en-ru.xdxf"},
      {L"c:\\users\\U\\appdata\\roaming\\verbalynx\\dictionaries\\a.xdxf",
       L"{Dictionaries}\\a.xdxf"},
      // The folder itself, a sibling with a longer name, and files elsewhere stay.
      {dictionaries, dictionaries},
      {dictionaries + L"\\", dictionaries + L"\\"},
      {dictionaries + L"2\\a.xdxf", dictionaries + L"2\\a.xdxf"},
      {L"D:\\Dictionaries\\a.xdxf", L"D:\\Dictionaries\\a.xdxf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.collapsed, CollapseDictionariesPath(c.path, dictionaries)) << c.path;
    if (c.collapsed != c.path) {
      // 14 is the length of L"{Dictionaries}", so L"{Dictionaries}\\a.xdxf" leaves L"\\a.xdxf".
      // The expanded text takes the folder's own spelling, so a path given in lower case comes
      // back with the folder's capitals.
      EXPECT_EQ(dictionaries + c.collapsed.substr(14),
                ExpandDictionariesPath(c.collapsed, dictionaries));
    }
  }
  // The placeholder is found in any case, but it has to be a whole component: with a letter right
  // after the brace the text stays as it is.
  EXPECT_EQ(dictionaries + L"\\a.xdxf",
            ExpandDictionariesPath(L"{DICTIONARIES}\\a.xdxf", dictionaries));
  EXPECT_EQ(L"{Dictionaries}x\\a", ExpandDictionariesPath(L"{Dictionaries}x\\a", dictionaries));
  EXPECT_EQ(L"C:\\a.xdxf", ExpandDictionariesPath(L"C:\\a.xdxf", dictionaries));
  // Unknown folder: both ways unchanged.
  EXPECT_EQ(dictionaries + L"\\a", CollapseDictionariesPath(dictionaries + L"\\a", L""));
  EXPECT_EQ(L"{Dictionaries}\\a", ExpandDictionariesPath(L"{Dictionaries}\\a", L""));
}

class DataFolderInTemp : public testing::Test {
 protected:
  void SetUp() override { SetDataDirForTesting(data_); }
  void TearDown() override { SetDataDirForTesting(L""); }

  testing_support::TempFolder folder_;
  // Declared after folder_ because its initializer uses it, and members are initialized in order
  // of declaration.
  std::wstring data_ = folder_.Child(L"Data");
};

TEST_F(DataFolderInTemp, FoldersAreCreatedWhenMissing) {
  std::wstring path;
  ASSERT_TRUE(GetDataDir(path));
  EXPECT_EQ(data_, path);
  EXPECT_TRUE(FileExists(data_));

  ASSERT_TRUE(GetOptionsFilePath(path));
  EXPECT_EQ(data_ + L"\\Options.json", path);
  ASSERT_TRUE(GetHistoryFilePath(path));
  EXPECT_EQ(data_ + L"\\History.json", path);
  ASSERT_TRUE(GetDictionaryHistoryFilePath(path));
  EXPECT_EQ(data_ + L"\\DictionaryHistory.json", path);
  ASSERT_TRUE(GetExceptionsFilePath(path));
  EXPECT_EQ(data_ + L"\\Exceptions.json", path);
  // Asking for the file's path does not create the file.
  EXPECT_FALSE(FileExists(path));

  ASSERT_TRUE(GetDataFilePath(L"Cache", true, path));
  EXPECT_TRUE(FileExists(data_ + L"\\Cache"));

  // Index lies two levels below the data folder, and one call is enough to have it created, parent
  // included.
  ASSERT_TRUE(GetDictionaryIndexDir(path));
  EXPECT_EQ(data_ + L"\\Dictionaries\\Index", path);
  EXPECT_TRUE(FileExists(path));
  ASSERT_TRUE(GetDictionariesDir(path));
  EXPECT_EQ(data_ + L"\\Dictionaries", path);

  // Without a folder argument both functions use the Dictionaries folder of the current data
  // folder.
  EXPECT_EQ(L"{Dictionaries}\\a.xdxf", CollapseDictionariesPath(data_ + L"\\Dictionaries\\a.xdxf"));
  EXPECT_EQ(data_ + L"\\Dictionaries\\a.xdxf", ExpandDictionariesPath(L"{Dictionaries}\\a.xdxf"));
}

TEST_F(DataFolderInTemp, DefaultDictionaryIconIsWrittenOnce) {
  std::wstring path;
  ASSERT_TRUE(GetDefaultDictionaryIconPath(path));
  EXPECT_EQ(data_ + L"\\Dictionaries\\Default.ico", path);
  HICON icon = LoadIconFromFile(path);
  ASSERT_NE(nullptr, icon);
  ::DestroyIcon(icon);

  // An icon already there is the user's and stays as it is.
  ASSERT_TRUE(testing_support::WriteFileBytes(path, "mine"));
  ASSERT_TRUE(GetDefaultDictionaryIconPath(path));
  std::string bytes;
  ASSERT_TRUE(testing_support::ReadFileBytes(path, bytes));
  EXPECT_EQ("mine", bytes);
}

TEST_F(DataFolderInTemp, NoFolderNoPaths) {
  // The parent of this data folder is missing too and is not created, so each getter below fails
  // and leaves the output string as it was.
  SetDataDirForTesting(folder_.Child(L"missing\\Data"));
  std::wstring path = L"unchanged";
  EXPECT_FALSE(GetDataDir(path));
  EXPECT_FALSE(GetOptionsFilePath(path));
  EXPECT_FALSE(GetDictionariesDir(path));
  EXPECT_EQ(L"unchanged", path);
  EXPECT_EQ(L"{Dictionaries}\\a", ExpandDictionariesPath(L"{Dictionaries}\\a"));
}

}  // namespace
