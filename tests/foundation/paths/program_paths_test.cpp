/*
 * Checks the paths derived from the program's own location, the refusal of names that would lead
 * elsewhere, and the creation of temporary files. Expected paths are built from the folder of the
 * running test program, so the tests hold wherever it is placed.
 */
#include "foundation/paths/program_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "foundation/paths/path_util.h"

namespace {

std::wstring ProgramDir() {
  std::wstring folder;
  // A null module means the running executable.
  EXPECT_TRUE(GetModuleDirPath(nullptr, folder));
  return folder;
}

TEST(ProgramPaths, FoldersBesideTheProgram) {
  std::wstring file;
  ASSERT_TRUE(GetModuleFilePath(file));
  const std::wstring dir = ProgramDir();
  EXPECT_EQ(file, CombinePath(dir, GetFileNamePart(file)));

  std::wstring path;
  ASSERT_TRUE(GetServicesDir(path));
  EXPECT_EQ(dir + L"\\Services", path);
  ASSERT_TRUE(GetPluginsDir(path));
  EXPECT_EQ(dir + L"\\Plugins", path);
  ASSERT_TRUE(GetLocaleDir(L"English", path));
  EXPECT_EQ(dir + L"\\Locales\\English", path);
  ASSERT_TRUE(GetXdxfStylesheetPath(path));
  EXPECT_EQ(dir + L"\\Resources\\XdxfArticle.xslt", path);
  // A null name gives the Themes folder itself, while an empty name is refused in the next test.
  ASSERT_TRUE(GetThemeFilePath(nullptr, path));
  EXPECT_EQ(dir + L"\\Themes", path);
  ASSERT_TRUE(GetThemeFilePath(L"Dark", path));
  EXPECT_EQ(dir + L"\\Themes\\Dark.json", path);
}

// Names from the settings file never lead out of their folder.
TEST(ProgramPaths, SettingsNamesAreSingleFolderNames) {
  for (const wchar_t* name : {L"", L"..", L"..\\..\\Windows", L"a\\b", L"C:\\Windows", L"D:x"}) {
    // A refused name must leave the output as it was.
    std::wstring path = L"unchanged";
    EXPECT_FALSE(GetLocaleDir(name, path)) << name;
    EXPECT_FALSE(GetThemeFilePath(name, path)) << name;
    EXPECT_EQ(L"unchanged", path);
  }
}

TEST(ProgramPaths, TemporaryFiles) {
  std::wstring temp;
  ASSERT_TRUE(GetTempDir(temp));
  std::wstring first, second;
  ASSERT_TRUE(CreateTempFile(first));
  ASSERT_TRUE(CreateTempFile(temp, second));
  EXPECT_NE(first, second);
  for (const std::wstring& file : {first, second}) {
    // CreateTempFile does more than choose a name: the file is already on disk, with no content.
    EXPECT_TRUE(FileExists(file));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(0u, data.nFileSizeLow);
    ::DeleteFileW(file.c_str());
  }
  EXPECT_FALSE(CreateTempFile(L"Z:\\no\\such\\folder", first));
}

}  // namespace
