/*
 * Checks the list that decides which windows are excluded. An entry pairs a program name with a
 * window class, where an empty half matches anything, and entries live in two lists. In Disabled
 * mode a window is excluded when the Disabled list names it; in Enabled mode it is excluded unless
 * the Enabled list names it. The tests create real windows in their own process, so matching goes
 * through actual class and program names. The last tests cover the JSON form and the import of an
 * older file by SetDefaults.
 */
#include "foundation/settings/exception_list.h"

#include <gtest/gtest.h>

#include "foundation/json/array.h"
#include "foundation/json/parser.h"
#include "foundation/json/writer.h"
#include "foundation/paths/path_util.h"
#include "foundation/paths/program_paths.h"
#include "foundation/text/text_file.h"
#include "tests/support/test_paths.h"

namespace {

std::wstring OwnProgramName() {
  std::wstring file;
  GetModuleFilePath(file);
  return GetFileNamePart(file);
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towupper(c));
  return text;
}

// Turns entries into pairs, which can be compared with ==. True selects the Disabled list, false
// the Enabled one.
std::vector<std::pair<std::wstring, std::wstring>> Entries(const ExceptionList& list, bool mode) {
  std::vector<std::pair<std::wstring, std::wstring>> entries;
  for (const ExceptionEntry& e : list.GetEntries(mode))
    entries.emplace_back(e.program, e.windowClass);
  return entries;
}

const std::vector<std::pair<std::wstring, std::wstring>> kBuiltIn = {
    {L"", L"SysListView32"},      {L"", L"SysTreeView32"}, {L"", L"ListBox"},
    {L"", L"ScrollBar"},          {L"", L"ComboBox"},      {L"", L"msctls_hotkey32"},
    {L"", L"ConsoleWindowClass"}, {L"mstsc.exe", L""},
};

// Owns a window that is never shown and destroys it at the end of the scope. If creation fails the
// handle is null, so get() has to be checked before relying on it.
class Window {
 public:
  Window(const wchar_t* className, DWORD style = WS_POPUP)
      : window_(::CreateWindowExW(0, className, L"", style, 0, 0, 50, 50, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr)) {}
  ~Window() {
    if (window_) ::DestroyWindow(window_);
  }
  HWND get() const { return window_; }

 private:
  HWND window_;
};

// The result of registering is ignored; a failure shows up later as a null window handle.
const wchar_t* RegisterTestClass(const wchar_t* name, UINT style) {
  WNDCLASSW info = {};
  info.style = style;
  info.lpfnWndProc = ::DefWindowProcW;
  info.hInstance = ::GetModuleHandleW(nullptr);
  info.lpszClassName = name;
  ::RegisterClassW(&info);
  return name;
}

TEST(ExceptionList, AddFindRemoveAndClear) {
  ExceptionList list;
  // An entry with both halves empty names nothing and is refused.
  EXPECT_FALSE(list.Add(L"", L"", ExceptionList::kDisabled));
  EXPECT_TRUE(list.Add(L"notepad.exe", L"Edit", ExceptionList::kDisabled));
  EXPECT_FALSE(list.Add(L"notepad.exe", L"Edit", ExceptionList::kDisabled));
  // Entries differing only in case are different entries.
  EXPECT_TRUE(list.Add(L"Notepad.exe", L"Edit", ExceptionList::kDisabled));
  EXPECT_TRUE(list.Add(L"notepad.exe", L"Edit", ExceptionList::kEnabled));
  EXPECT_TRUE(list.Add(L"", L"Edit", ExceptionList::kEnabled));

  // Find returns the position within one list, counted from 0: notepad.exe was added first and
  // Notepad.exe second, so the answer is 1.
  EXPECT_EQ(1, list.Find(L"Notepad.exe", L"Edit", ExceptionList::kDisabled));
  EXPECT_EQ(-1, list.Find(L"notepad.exe", L"EDIT", ExceptionList::kDisabled));
  EXPECT_EQ(1, list.Find(L"", L"Edit", ExceptionList::kEnabled));

  // The short forms work on the current mode's list.
  list.SetDisabledMode(false);
  EXPECT_TRUE(list.Add(L"calc.exe", L""));
  EXPECT_EQ(2, list.Find(L"calc.exe", L"", ExceptionList::kEnabled));
  EXPECT_TRUE(list.Remove(L"", L"Edit"));
  EXPECT_FALSE(list.Remove(L"", L"Edit"));
  EXPECT_TRUE(list.Remove(L"notepad.exe", L"Edit", ExceptionList::kDisabled));
  EXPECT_EQ((decltype(Entries(list, true)){{L"Notepad.exe", L"Edit"}}), Entries(list, true));

  list.Clear(ExceptionList::kEnabled);
  EXPECT_TRUE(list.GetEntries(ExceptionList::kEnabled).empty());
  EXPECT_EQ(1u, list.GetEntries(ExceptionList::kDisabled).size());
  // Without an argument Clear also empties the Disabled list, although the current mode is
  // Enabled.
  list.Clear();
  EXPECT_TRUE(list.GetEntries(ExceptionList::kDisabled).empty());
}

TEST(ExceptionList, DisabledModeMatchesRealWindows) {
  Window combo(L"ComboBox", WS_POPUP | CBS_DROPDOWNLIST);
  Window edit(L"Edit");
  Window button(L"Button");
  ASSERT_TRUE(combo.get() && edit.get() && button.get());

  ExceptionList list;
  list.SetDefaults(L"");
  EXPECT_TRUE(list.IsDisabledMode());
  EXPECT_TRUE(list.IsExcluded(combo.get()));
  EXPECT_FALSE(list.IsExcluded(edit.get()));
  // A null window is not excluded in this mode; Enabled mode gives the opposite answer.
  EXPECT_FALSE(list.IsExcluded(nullptr));

  // Program and class together: only that program's windows of that class.
  list.Clear();
  ASSERT_TRUE(list.Add(OwnProgramName(), L"Edit", ExceptionList::kDisabled));
  EXPECT_TRUE(list.IsExcluded(edit.get()));
  EXPECT_FALSE(list.IsExcluded(button.get()));
  list.Clear();
  ASSERT_TRUE(list.Add(L"other.exe", L"Edit", ExceptionList::kDisabled));
  EXPECT_FALSE(list.IsExcluded(edit.get()));

  // The program alone, written in capitals: every window of it.
  list.Clear();
  ASSERT_TRUE(list.Add(Upper(OwnProgramName()), L"", ExceptionList::kDisabled));
  EXPECT_TRUE(list.IsExcluded(edit.get()));
  EXPECT_TRUE(list.IsExcluded(button.get()));

  // The class alone, in another case.
  list.Clear();
  ASSERT_TRUE(list.Add(L"", L"BUTTON", ExceptionList::kDisabled));
  EXPECT_TRUE(list.IsExcluded(button.get()));
  EXPECT_FALSE(list.IsExcluded(edit.get()));

  // The Enabled list does not count in this mode.
  list.Clear();
  ASSERT_TRUE(list.Add(L"", L"Edit", ExceptionList::kEnabled));
  EXPECT_FALSE(list.IsExcluded(edit.get()));
}

TEST(ExceptionList, EnabledModeExcludesAllButTheListedWindows) {
  Window edit(L"Edit");
  Window button(L"Button");
  ExceptionList list;
  list.Clear();
  list.SetDisabledMode(false);
  EXPECT_TRUE(list.IsExcluded(edit.get()));
  EXPECT_TRUE(list.IsExcluded(button.get()));
  EXPECT_TRUE(list.IsExcluded(nullptr));

  // Add without a mode goes to the Enabled list because that mode is current. The class is written
  // in lower case and still matches, so matching ignores case although Find does not.
  ASSERT_TRUE(list.Add(OwnProgramName(), L"edit"));
  EXPECT_FALSE(list.IsExcluded(edit.get()));
  EXPECT_TRUE(list.IsExcluded(button.get()));
  // Disabled entries do not count in this mode.
  ASSERT_TRUE(list.Add(L"", L"Button", ExceptionList::kDisabled));
  EXPECT_TRUE(list.IsExcluded(button.get()));
}

TEST(ExceptionList, OwnHotKeyFieldAndPopups) {
  Window field(RegisterTestClass(L"Verbalynx_HotKeyControl", 0));
  // Registers the class that the next window uses too, so it has to come first. The two windows
  // differ only in style: the default WS_POPUP here, WS_OVERLAPPED there.
  Window sharedDcPopup(RegisterTestClass(L"VerbalynxTest_ParentDcPopup", CS_PARENTDC));
  Window sharedDcChildStyle(L"VerbalynxTest_ParentDcPopup", WS_OVERLAPPED);
  ASSERT_TRUE(field.get() && sharedDcPopup.get() && sharedDcChildStyle.get());

  ExceptionList list;
  list.Clear();
  // The field is excluded with both lists empty, and naming its program in the Enabled list below
  // does not let it in.
  EXPECT_TRUE(list.IsExcludedInDisabledMode(field.get(), false));
  EXPECT_TRUE(list.IsExcludedInEnabledMode(field.get()));
  ASSERT_TRUE(list.Add(OwnProgramName(), L"", ExceptionList::kEnabled));
  EXPECT_TRUE(list.IsExcludedInEnabledMode(field.get()));

  // The popup is excluded with true as the second argument but not with false. A window of the
  // same class without WS_POPUP is not excluded even with true.
  EXPECT_TRUE(list.IsExcludedInDisabledMode(sharedDcPopup.get(), true));
  EXPECT_FALSE(list.IsExcludedInDisabledMode(sharedDcPopup.get(), false));
  EXPECT_FALSE(list.IsExcludedInDisabledMode(sharedDcChildStyle.get(), true));
  list.SetDisabledMode(false);
  // The same question now gets false, because the popup rule also depends on the current mode.
  EXPECT_FALSE(list.IsExcludedInDisabledMode(sharedDcPopup.get(), true));
}

TEST(ExceptionList, JsonFormReadsLenientlyAndWritesBack) {
  const wchar_t* text =
      LR"({"DisabledMode": false,
          "Disabled": [["a.exe", ""], ["", "Edit"], ["b.exe"], [1, 2], ["", ""], "c.exe",
                       ["d.exe", 5], ["e.exe", "X", "Y"]],
          "Enabled": [["f.exe", "Button"]]})";
  ExceptionList list;
  list.SetDefaults(L"");
  // Reading replaces the built-in entries set just before. An entry needs exactly two elements and
  // some text: ["b.exe"] and ["e.exe", "X", "Y"] have the wrong length, "c.exe" is no array, and
  // [1, 2] and ["", ""] come out empty. A number counts as an empty string, so ["d.exe", 5]
  // becomes d.exe with any class.
  ASSERT_TRUE(list.ReadJson(json::Parse(text).get()));
  EXPECT_FALSE(list.IsDisabledMode());
  EXPECT_EQ((decltype(Entries(list, true)){{L"a.exe", L""}, {L"", L"Edit"}, {L"d.exe", L""}}),
            Entries(list, true));
  EXPECT_EQ((decltype(Entries(list, true)){{L"f.exe", L"Button"}}), Entries(list, false));

  std::wstring written;
  auto json = list.ToJson();
  json::WriteCompact(json.get(), written);
  EXPECT_EQ(
      L"{\"DisabledMode\":false,\"Disabled\":[[\"a.exe\",\"\"],[\"\",\"Edit\"],[\"d.exe\",\"\"]],"
      L"\"Enabled\":[[\"f.exe\",\"Button\"]]}",
      written);

  ExceptionList copy;
  ASSERT_TRUE(copy.ReadJson(json.get()));
  EXPECT_EQ(Entries(list, true), Entries(copy, true));
  EXPECT_EQ(Entries(list, false), Entries(copy, false));

  // Missing members: Disabled mode and empty lists.
  ASSERT_TRUE(copy.ReadJson(json::Parse(L"{}").get()));
  EXPECT_TRUE(copy.IsDisabledMode());
  EXPECT_TRUE(copy.GetEntries(true).empty() && copy.GetEntries(false).empty());

  // Only an object is accepted at the top; an array or null gives false.
  EXPECT_FALSE(copy.ReadJson(json::Parse(L"[]").get()));
  EXPECT_FALSE(copy.ReadJson(nullptr));
}

class LegacyFile : public testing::Test {
 protected:
  std::wstring Path() const { return folder_.Child(L"Exceptions.json"); }
  testing_support::TempFolder folder_;
};

TEST_F(LegacyFile, ImportedIntoTheDisabledListAndDeleted) {
  // The older form is a bare array of pairs; ["x"] has one element and is dropped.
  ASSERT_TRUE(WriteTextFile(Path(), L"[[\"skype.exe\", \"\"], [\"\", \"TMyClass\"], [\"x\"]]"));
  ExceptionList list;
  list.Clear();
  ASSERT_TRUE(list.Add(L"kept.exe", L"", ExceptionList::kEnabled));
  list.SetDisabledMode(false);
  // The import switches to Disabled mode and fills that list, while the Enabled list keeps its
  // entry.
  list.SetDefaults(Path());
  EXPECT_TRUE(list.IsDisabledMode());
  EXPECT_EQ((decltype(Entries(list, true)){{L"skype.exe", L""}, {L"", L"TMyClass"}}),
            Entries(list, true));
  EXPECT_EQ((decltype(Entries(list, true)){{L"kept.exe", L""}}), Entries(list, false));
  EXPECT_FALSE(FileExists(Path()));
}

TEST_F(LegacyFile, UnusableFileIsDeletedAndTheBuiltInListUsed) {
  for (const std::string& bytes :
       {std::string("{\"not\": \"a list\"}"), std::string("garbage"), std::string()}) {
    ASSERT_TRUE(testing_support::WriteFileBytes(Path(), bytes));
    ExceptionList list;
    list.SetDefaults(Path());
    EXPECT_EQ(kBuiltIn, Entries(list, true)) << bytes;
    EXPECT_TRUE(list.GetEntries(false).empty());
    EXPECT_FALSE(FileExists(Path())) << bytes;
  }
  ExceptionList list;
  list.SetDefaults(folder_.Child(L"missing.json"));
  EXPECT_EQ(kBuiltIn, Entries(list, true));

  // The built-in list alone never looks at the older file.
  ASSERT_TRUE(WriteTextFile(Path(), L"[[\"skype.exe\", \"\"]]"));
  list.SetDisabledMode(false);
  list.SetBuiltInDefaults();
  EXPECT_TRUE(list.IsDisabledMode());
  EXPECT_EQ(kBuiltIn, Entries(list, true));
  EXPECT_TRUE(FileExists(Path()));
}

TEST_F(LegacyFile, FileThatCannotBeReadIsKept) {
  ASSERT_TRUE(WriteTextFile(Path(), L"[[\"skype.exe\", \"\"]]"));
  // Share mode 0 makes other attempts to open the file fail while this handle is held, so it must
  // stay open until SetDefaults has returned.
  HANDLE locked =
      ::CreateFileW(Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, locked);
  ExceptionList list;
  list.SetDefaults(Path());
  ::CloseHandle(locked);
  EXPECT_EQ(kBuiltIn, Entries(list, true));
  // A failed read says nothing about the content, so the file stays, unlike the unusable ones
  // above.
  EXPECT_TRUE(FileExists(Path()));
}

}  // namespace
