/*
 * Runs the exceptions page in an options window with the editor replaced by a queue of answers,
 * and checks how rows, stored lists and change codes follow from the user's actions. There are two
 * stored lists, one for each mode: GetEntries(true) belongs to the mode that disables programs and
 * GetEntries(false) to the mode that enables them. Add, Modify and Delete touch only the visible
 * rows until Apply writes them to the list of the chosen mode. Options must be set before Open,
 * which fills the page from them.
 */
#include "app/windows/options/page_exceptions.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "app/windows/options/page_appearance.h"
#include "app/windows/options/page_services.h"
#include "app/windows/options/page_updates.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/options/services_test_host.h"

namespace {

using options_tests::Log;
using options_tests::PageHost;

// Each entry goes to row texts and back without loss: {"mstsc.exe", ""} shows "* All Windows *" in
// its second column, and that text turns into an empty class again.
TEST(ExceptionRowsTest, EmptyPartsShowAsPlaceholdersAndOnlyTheyReadBackEmpty) {
  struct Case {
    ExceptionEntry entry;
    const wchar_t* program;
    const wchar_t* windowClass;
  } cases[] = {{{L"", L"Shell_TrayWnd"}, L"* All Programs *", L"Shell_TrayWnd"},
               {{L"mstsc.exe", L""}, L"mstsc.exe", L"* All Windows *"},
               {{L"a.exe", L"B"}, L"a.exe", L"B"}};
  for (const Case& c : cases) {
    const windows::ExceptionRowTexts row = windows::ExceptionToRow(c.entry);
    EXPECT_EQ(row.program, c.program);
    EXPECT_EQ(row.windowClass, c.windowClass);
    const ExceptionEntry back = windows::ExceptionFromRow(row);
    EXPECT_EQ(back.program, c.entry.program);
    EXPECT_EQ(back.windowClass, c.entry.windowClass);
  }
  // Exactly the placeholder: anything else is a name.
  const ExceptionEntry lookalike =
      windows::ExceptionFromRow({L"* all programs *", L" * All Windows *"});
  EXPECT_EQ(lookalike.program, L"* all programs *");
  EXPECT_EQ(lookalike.windowClass, L" * All Windows *");
}

// Answers the editor's runs from a script: OK with the entry given, or
// Cancel for an answer without one.
class ScriptedPageExceptions : public windows::PageExceptions {
 public:
  struct Answer {
    bool ok;
    ExceptionEntry entry;
  };
  std::deque<Answer> answers;
  // The entries as the page handed them over, one for each run of the editor, including runs that
  // end in Cancel.
  std::vector<ExceptionEntry> shown;

 protected:
  bool RunEditor(ExceptionEntry& entry) override {
    // Recorded first, because an OK answer overwrites the entry below.
    shown.push_back(entry);
    // With the script used up the editor acts as if cancelled, so an extra run changes no row.
    if (answers.empty()) return false;
    Answer answer = answers.front();
    answers.pop_front();
    if (answer.ok) entry = answer.entry;
    return answer.ok;
  }
};

class ExceptionsPageTest : public ::testing::Test {
 protected:
  void Open() {
    auto page = std::make_unique<ScriptedPageExceptions>();
    // The host owns the page after the move; this pointer serves the helpers below.
    page_ = page.get();
    ASSERT_TRUE(host_.Open(std::move(page), 15, L"Exceptions"));
  }
  HWND List() const { return page_->list(); }
  HWND Item(int id) const { return ::GetDlgItem(page_->hwnd(), id); }
  int Count() const { return ListView_GetItemCount(List()); }
  std::wstring Text(int row, int column) const {
    wchar_t text[260] = {};
    ListView_GetItemText(List(), row, column, text, 260);
    return text;
  }
  void Select(int row) const {
    // The second pair of flags is the mask that says which state bits to set; the check state and
    // the others stay as they are.
    ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  void ChooseMode(int index) const {
    // Selecting by message gives the parent no notification, so CBN_SELCHANGE is sent as well to
    // make the page swap its rows.
    HWND combo = Item(IDC_EXCEPTIONS_MODE);
    ::SendMessageW(combo, CB_SETCURSEL, index, 0);
    ::SendMessageW(page_->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_EXCEPTIONS_MODE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo));
  }
  void Press(int id) const { PageHost::Click(Item(id)); }
  const ExceptionList& Stored() const { return GetOptions().exceptions; }

  Log log_;
  // Declared after the log it refers to, so the host is destroyed first.
  PageHost host_{log_};
  ScriptedPageExceptions* page_ = nullptr;
};

TEST_F(ExceptionsPageTest, OpensWithTheStoredModeAndItsEntries) {
  GetOptions().exceptions.SetBuiltInDefaults();
  Open();
  HWND modes = Item(IDC_EXCEPTIONS_MODE);
  ASSERT_EQ(::SendMessageW(modes, CB_GETCOUNT, 0, 0), 2);
  // Index 0 is the disabling mode, which is why the rows are compared with GetEntries(true) below.
  EXPECT_EQ(::SendMessageW(modes, CB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(::IsWindowEnabled(Item(IDC_EXCEPTIONS_SMART)));
  const auto& entries = Stored().GetEntries(true);
  ASSERT_EQ(Count(), static_cast<int>(entries.size()));
  int allPrograms = 0;
  // Each comparison adds 0 or 1, so the sum is the number of rows with an empty program part.
  for (int i = 0; i < Count(); ++i) allPrograms += Text(i, 0) == L"* All Programs *";
  EXPECT_EQ(allPrograms, 7);
  EXPECT_EQ(Text(Count() - 1, 0), L"mstsc.exe");
  EXPECT_EQ(Text(Count() - 1, 1), L"* All Windows *");
  // Filling the list on opening must not count as an edit.
  EXPECT_FALSE(host_.ApplyEnabled());
}

TEST_F(ExceptionsPageTest, EditsGoThroughTheEditorAndApplyStoresEachEntryOnce) {
  GetOptions().exceptions.Clear();
  Open();
  // Four presses use up four answers: two equal rows are added, the blank entry is refused and the
  // last run is cancelled, so two rows remain.
  page_->answers = {{true, {L"a.exe", L""}},
                    {true, {L"a.exe", L""}},
                    {true, {L"", L""}},  // OK on blank fields adds nothing
                    {false, {}}};
  for (int i = 0; i < 4; ++i) Press(IDC_EXCEPTIONS_ADD);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Text(1, 1), L"* All Windows *");
  EXPECT_TRUE(host_.ApplyEnabled());

  host_.Press(windows::kOptionsApply);
  // Equal rows may stand in the list, but storing keeps one. The page goes on showing both, which
  // is why one row is still left after Modify empties the other.
  ASSERT_EQ(Stored().GetEntries(true).size(), 1u);
  EXPECT_EQ(Stored().GetEntries(true)[0].program, L"a.exe");
  EXPECT_EQ(log_, (Log{"changed 5"}));

  // Modify hands the row's entry, placeholders read back as empty parts.
  log_.clear();
  Select(0);
  // The row's entry has an empty class, so the editor gets "" and not the placeholder text; the
  // new entry then replaces the row in place.
  page_->answers = {{true, {L"", L"Edit"}}};
  Press(IDC_EXCEPTIONS_MODIFY);
  EXPECT_EQ(page_->shown.back().program, L"a.exe");
  EXPECT_EQ(page_->shown.back().windowClass, L"");
  EXPECT_EQ(Text(0, 0), L"* All Programs *");
  EXPECT_EQ(Text(0, 1), L"Edit");

  // Emptied by Modify: the row goes as with Delete.
  page_->answers = {{true, {L"", L""}}};
  Press(IDC_EXCEPTIONS_MODIFY);
  EXPECT_EQ(Count(), 1);
  Select(0);
  Press(IDC_EXCEPTIONS_DELETE);
  EXPECT_EQ(Count(), 0);
  host_.Press(windows::kOptionsApply);
  EXPECT_TRUE(Stored().GetEntries(true).empty());
  // The log was cleared after the first Apply, so this is one code for all the edits made since.
  EXPECT_EQ(log_, (Log{"changed 5"}));
}

TEST_F(ExceptionsPageTest, SwitchingTheModeShowsItsStoredListAndDropsUnappliedEdits) {
  // A reference to the live options, so the checks after Apply see what the page has written.
  ExceptionList& stored = GetOptions().exceptions;
  stored.Clear();
  // The last argument chooses the list: true for the disabling mode, false for the enabling one.
  stored.Add(L"d.exe", L"", true);
  stored.Add(L"e.exe", L"", false);
  Open();
  page_->answers = {{true, {L"new.exe", L""}}};
  Press(IDC_EXCEPTIONS_ADD);
  ASSERT_EQ(Count(), 2);

  ChooseMode(1);  // "Enabled for these programs:"
  // Smart detection is offered only in the disabling mode, so its box goes grey together with the
  // switch.
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Text(0, 0), L"e.exe");
  EXPECT_FALSE(::IsWindowEnabled(Item(IDC_EXCEPTIONS_SMART)));
  ChooseMode(0);
  ASSERT_EQ(Count(), 1) << "the added row was never applied";
  EXPECT_EQ(Text(0, 0), L"d.exe");

  ChooseMode(1);
  host_.Press(windows::kOptionsApply);
  // Apply stores the mode along with the rows, and the list of the mode not shown keeps its entry.
  EXPECT_FALSE(stored.IsDisabledMode());
  EXPECT_EQ(stored.GetEntries(false).size(), 1u);
  EXPECT_EQ(stored.GetEntries(true).size(), 1u);
  EXPECT_EQ(log_, (Log{"changed 5"}));
}

TEST_F(ExceptionsPageTest, SmartDetectionAloneIsWrittenWithoutCodeFive) {
  GetOptions().use_smart_detection = false;
  Open();
  Press(IDC_EXCEPTIONS_SMART);
  host_.Press(windows::kOptionsApply);
  EXPECT_TRUE(GetOptions().use_smart_detection);
  // Code 5 stands for a change to the entries or the mode; the smart detection setting is written
  // without it.
  EXPECT_TRUE(log_.empty());
}

TEST_F(ExceptionsPageTest, DeleteKeyAndDoubleClickActOnTheRow) {
  GetOptions().exceptions.Clear();
  GetOptions().exceptions.Add(L"a.exe", L"", true);
  GetOptions().exceptions.Add(L"b.exe", L"", true);
  Open();
  NMITEMACTIVATE activate{};
  activate.hdr.hwndFrom = List();
  activate.hdr.idFrom = IDC_EXCEPTIONS_LIST;
  activate.hdr.code = NM_DBLCLK;
  // A list view reports -1 when the double-click lands outside the rows.
  activate.iItem = -1;
  ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_EXCEPTIONS_LIST,
                 reinterpret_cast<LPARAM>(&activate));
  EXPECT_TRUE(page_->shown.empty()) << "a double-click on no row does nothing";
  activate.iItem = 1;
  ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_EXCEPTIONS_LIST,
                 reinterpret_cast<LPARAM>(&activate));
  // The script is empty, so this run ends as Cancel and the row stays for the Delete check below.
  ASSERT_EQ(page_->shown.size(), 1u);
  EXPECT_EQ(page_->shown[0].program, L"b.exe");

  // The key notification names no row, so the page has to go by the selection.
  Select(0);
  NMLVKEYDOWN key{};
  key.hdr.hwndFrom = List();
  key.hdr.idFrom = IDC_EXCEPTIONS_LIST;
  key.hdr.code = LVN_KEYDOWN;
  key.wVKey = VK_DELETE;
  ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_EXCEPTIONS_LIST, reinterpret_cast<LPARAM>(&key));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(Text(0, 0), L"b.exe");
}

}  // namespace

namespace {

TEST_F(ExceptionsPageTest, ALanguageChangeKeepsTheModeTheUserChose) {
  Open();
  ChooseMode(1);
  // The texts of the mode box are filled in again for the new language. Its two items must be
  // replaced, not added to, and the choice set again, or the box would name one mode above the
  // rows of the other.
  host_.window().BroadcastToPages(WM_PAGE_LOCALE_CHANGED, 0, 0);
  EXPECT_EQ(::SendMessageW(Item(IDC_EXCEPTIONS_MODE), CB_GETCURSEL, 0, 0), 1)
      << "the rows shown are still the other mode's";
  EXPECT_EQ(::SendMessageW(Item(IDC_EXCEPTIONS_MODE), CB_GETCOUNT, 0, 0), 2);
}

TEST(OptionsPagesTest, ServicesAppearanceExceptionsAndUpdatesHaveTheirSlots) {
  // Pages are found by position, so moving one in the list breaks this test. The cast gives null
  // when a slot holds another type of page.
  auto pages = windows::CreateOptionsPages();
  EXPECT_NE(dynamic_cast<windows::PageServices*>(pages[3].page.get()), nullptr);
  EXPECT_NE(dynamic_cast<windows::PageAppearance*>(pages[5].page.get()), nullptr);
  EXPECT_NE(dynamic_cast<windows::PageExceptions*>(pages[6].page.get()), nullptr);
  EXPECT_NE(dynamic_cast<windows::PageUpdates*>(pages[8].page.get()), nullptr);
}

}  // namespace
