/*
 * Checks the helpers that join, split and compare paths and those that create, find and list files
 * and folders. The text helpers work on strings alone; the last test uses a temporary folder for
 * the ones that touch the disk. There the listing helpers refill one vector again and again, which
 * shows that old entries are dropped.
 */
#include "foundation/paths/path_util.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/test_paths.h"

namespace {

TEST(PathUtil, JoiningAndParts) {
  EXPECT_EQ(L"C:\\a\\b", CombinePath(L"C:\\a", L"b"));
  EXPECT_EQ(L"C:\\a\\b", CombinePath(L"C:\\a\\", L"\\b"));
  std::wstring path = L"C:\\a";
  // 300 more characters are too many for the append, which fails and leaves the path as it was.
  EXPECT_FALSE(PathAppendString(path, std::wstring(300, L'x')));
  EXPECT_EQ(L"C:\\a", path);

  EXPECT_EQ(L"file.tar.gz", GetFileNamePart(L"C:\\x\\file.tar.gz"));
  EXPECT_EQ(L".gz", GetPathExtension(L"C:\\x\\file.tar.gz"));
  // The dot belongs to a folder name, so the file has no extension.
  EXPECT_EQ(L"", GetPathExtension(L"C:\\x.y\\file"));
  path = L"C:\\x.y\\file.txt";
  RemovePathExtension(path);
  EXPECT_EQ(L"C:\\x.y\\file", path);
}

// The folder may be given with or without a trailing backslash, but Dictionaries2 is no part of
// Dictionaries, and an empty folder contains nothing. The rest is what follows the separator, or
// an empty string for the folder itself.
TEST(PathUtil, FolderPrefixEndsAtASeparator) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
    bool inside;
    const wchar_t* rest;
  } cases[] = {
      {L"C:\\Data\\Dictionaries\\a.xdxf", L"C:\\Data\\Dictionaries", true, L"a.xdxf"},
      {L"c:\\data\\DICTIONARIES\\a.xdxf", L"C:\\Data\\Dictionaries", true, L"a.xdxf"},
      {L"C:\\Data\\Dictionaries", L"C:\\Data\\Dictionaries", true, L""},
      {L"C:\\Data\\Dictionaries2\\a.xdxf", L"C:\\Data\\Dictionaries", false, L""},
      {L"C:\\Data\\Dictionaries\\a", L"C:\\Data\\Dictionaries\\", true, L"a"},
      {L"C:\\Data", L"C:\\Data\\Dictionaries", false, L""},
      {L"C:\\Data", L"", false, L""},
  };
  for (const auto& c : cases) {
    std::wstring rest;
    EXPECT_EQ(c.inside, PathIsInFolder(c.path, c.folder, &rest)) << c.path;
    if (c.inside) {
      EXPECT_EQ(c.rest, rest) << c.path;
    }
  }
}

TEST(PathUtil, SingleComponentNames) {
  for (const wchar_t* name : {L"English", L"Dark Blue", L"Português", L"a.b"})
    EXPECT_TRUE(IsSinglePathComponent(name)) << name;
  for (const wchar_t* name :
       {L"", L".", L"..", L"..\\Windows", L"a\\b", L"a/b", L"C:x", L"C:\\Windows", L"\\\\server"})
    EXPECT_FALSE(IsSinglePathComponent(name)) << name;
}

TEST(PathUtil, DirectoriesAndEnumeration) {
  testing_support::TempFolder folder;
  // This name has to vanish, since a listing replaces the vector's content. An empty folder is a
  // success with no names.
  std::vector<std::wstring> names = {L"stale"};
  EXPECT_TRUE(EnumerateFiles(folder.path(), L"", names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(EnumerateFolders(folder.path(), names));
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(EnumerateFiles(folder.Child(L"missing"), L"", names));

  ASSERT_TRUE(EnsureDirectory(folder.Child(L"sub")));
  EXPECT_TRUE(EnsureDirectory(folder.Child(L"sub")));
  // Only the last level is created, so a missing parent makes the call fail.
  EXPECT_FALSE(EnsureDirectory(folder.Child(L"x\\y")));
  ASSERT_TRUE(testing_support::WriteFileBytes(folder.Child(L"a.json"), "{}"));
  ASSERT_TRUE(testing_support::WriteFileBytes(folder.Child(L"b.txt"), "b"));
  EXPECT_FALSE(EnsureDirectory(folder.Child(L"a.json")));
  EXPECT_TRUE(FileExists(folder.Child(L"a.json")));
  EXPECT_TRUE(FileExists(folder.Child(L"sub")));
  EXPECT_FALSE(FileExists(folder.Child(L"c.txt")));
  EXPECT_FALSE(FileExists(L""));

  EXPECT_TRUE(EnumerateFiles(folder.path(), L"", names));
  // The order in which the system lists files is not fixed, so sort before comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::wstring>{L"a.json", L"b.txt"}), names);
  EXPECT_TRUE(EnumerateFiles(folder.path(), L"*.json", names));
  EXPECT_EQ(std::vector<std::wstring>{L"a.json"}, names);
  EXPECT_TRUE(EnumerateFiles(folder.path(), L"*.xml", names));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(EnumerateFolders(folder.path(), names));
  EXPECT_EQ(std::vector<std::wstring>{L"sub"}, names);
}

}  // namespace
