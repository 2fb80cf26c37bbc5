// The program as it is shipped: without its debug information, which the
// loader would otherwise keep resident, and with a link to the symbols kept
// beside the build.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_paths.h"

namespace {

// The section names of a PE file; long names come from the COFF string table.
bool ReadSectionNames(const std::string& image, std::vector<std::string>& names) {
  if (image.size() < sizeof(IMAGE_DOS_HEADER)) return false;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image.data(), sizeof(dos));
  const size_t pe = static_cast<size_t>(dos.e_lfanew);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || pe + 4 + sizeof(IMAGE_FILE_HEADER) > image.size() ||
      std::memcmp(image.data() + pe, "PE\0\0", 4) != 0)
    return false;
  IMAGE_FILE_HEADER file;
  std::memcpy(&file, image.data() + pe + 4, sizeof(file));
  size_t at = pe + 4 + sizeof(file) + file.SizeOfOptionalHeader;
  const size_t strings = static_cast<size_t>(file.PointerToSymbolTable) +
                         static_cast<size_t>(file.NumberOfSymbols) * 18;
  for (WORD i = 0; i < file.NumberOfSections; ++i, at += sizeof(IMAGE_SECTION_HEADER)) {
    if (at + sizeof(IMAGE_SECTION_HEADER) > image.size()) return false;
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, image.data() + at, sizeof(section));
    std::string name(reinterpret_cast<const char*>(section.Name),
                     strnlen(reinterpret_cast<const char*>(section.Name), 8));
    if (!name.empty() && name[0] == '/' && file.PointerToSymbolTable) {
      const size_t offset = strings + std::stoul(name.substr(1));
      if (offset >= image.size()) return false;
      name = std::string(image.c_str() + offset);
    }
    names.push_back(name);
  }
  return true;
}

TEST(ShippedProgramTest, CarriesNoDebugInformationButLinksItsSymbols) {
  std::string image;
  ASSERT_TRUE(
      testing_support::ReadFileBytes(testing_support::ProgramFolder() + L"\\Verbalynx.exe", image));
  std::vector<std::string> names;
  ASSERT_TRUE(ReadSectionNames(image, names));
  ASSERT_FALSE(names.empty());
  bool linked = false;
  for (const std::string& name : names) {
    EXPECT_NE(0u, name.rfind(".debug", 0)) << name;
    if (name == ".gnu_debuglink") linked = true;
  }
  EXPECT_TRUE(linked);
  // The symbols themselves stay beside the build, outside the shipped folder.
  std::string symbols;
  ASSERT_TRUE(testing_support::ReadFileBytes(
      testing_support::ProgramFolder() + L"\\..\\symbols\\Verbalynx.exe.debug", symbols));
  std::vector<std::string> debugNames;
  ASSERT_TRUE(ReadSectionNames(symbols, debugNames));
  bool hasDebugInfo = false;
  for (const std::string& name : debugNames) hasDebugInfo = hasDebugInfo || name == ".debug_info";
  EXPECT_TRUE(hasDebugInfo);
}

}  // namespace
