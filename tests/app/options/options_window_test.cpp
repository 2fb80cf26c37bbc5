#include "app/windows/options/options_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/locale/language_pack.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "tests/app/options/options_test_support.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"

namespace {

using options_tests::ApplicationStandIn;
using options_tests::Entry;
using options_tests::Log;
using options_tests::LoggingPage;
using options_tests::MissingPage;
using windows::OptionsWindow;

class OptionsWindowTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes gtest skip the test body, so tests can count on a settings path and
  // an application window.
  void SetUp() override {
    // Redirected first, so that the settings path taken below lies in the temporary folder.
    SetDataDirForTesting(data_.path());
    GetOptions().SetDefaults();
    ASSERT_TRUE(GetOptionsFilePath(optionsFile_));
    ASSERT_NE(app_.Create(), nullptr);
  }
  void TearDown() override {
    // The window goes before the globals are reset: an open dialog follows language pack changes,
    // and closing one stores its page index in the options.
    window_.reset();
    GetLanguagePack().Clear();
    GetOptions().SetDefaults();
    SetDataDirForTesting(L"");
  }

  // Three logging pages (the first and last send change codes 3 and 4 on
  // apply) around one that cannot be created.
  OptionsWindow& Open() {
    std::vector<windows::OptionsPageEntry> pages;
    auto first = std::make_unique<LoggingPage>("first", log_, 3);
    auto second = std::make_unique<LoggingPage>("second", log_);
    auto last = std::make_unique<LoggingPage>("last", log_, 4);
    // Taken before the moves, which leave the unique_ptrs null. The window owns the pages from
    // then on, so these pointers are good only while it keeps them.
    first_ = first.get();
    second_ = second.get();
    pages.push_back(Entry(std::move(first), 10, L"First"));
    pages.push_back(Entry(std::move(second), 16, L"Second"));
    // The page that cannot be created still takes index 2, which puts "Last" at 3.
    pages.push_back(Entry(std::make_unique<MissingPage>(), 11, L"Missing"));
    pages.push_back(Entry(std::move(last), 12, L"Last"));
    window_ = std::make_unique<OptionsWindow>(std::move(pages));
    // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void.
    EXPECT_TRUE(window_->Show(app_.hwnd()));
    // Delivers what opening has posted before the log is cleared, so a test's log starts with its
    // own action.
    testing_support::PumpPending();
    log_.clear();
    return *window_;
  }

  // This and the helpers below need Open to have run; window_ is null until then.
  HWND Dialog() const { return window_->hwnd(); }
  HWND ApplyButton() const { return ::GetDlgItem(Dialog(), windows::kOptionsApply); }
  bool ApplyEnabled() const { return ::IsWindowEnabled(ApplyButton()) != FALSE; }
  // Acts on the control alone, so that the next step can be seen to enable it again.
  void DisableApply() const { ::EnableWindow(ApplyButton(), FALSE); }
  // Sends the command a click would cause straight to the dialog. It therefore arrives even when
  // the button is disabled, and its handling is over when this returns.
  void Press(int id) const {
    ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(Dialog(), id)));
  }
  HWND PageItem(int id) const { return ::GetDlgItem(first_->hwnd(), id); }
  int ListCount() const {
    return static_cast<int>(::SendMessageW(window_->page_list(), LB_GETCOUNT, 0, 0));
  }
  int ListSelection() const {
    return static_cast<int>(::SendMessageW(window_->page_list(), LB_GETCURSEL, 0, 0));
  }
  std::wstring ListText(int index) const {
    // LB_GETTEXT takes no buffer size, so captions in these tests must stay under 64 characters.
    // For a bad index nothing is copied and the result is empty.
    wchar_t text[64] = {};
    ::SendMessageW(window_->page_list(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Each list item carries its page's window as item data, null for a page that was not created. A
  // bad index gives LB_ERR, which is not null, so callers stay below ListCount().
  HWND ListPage(int index) const {
    return reinterpret_cast<HWND>(::SendMessageW(window_->page_list(), LB_GETITEMDATA, index, 0));
  }
  bool OptionsFileExists() const {
    return ::GetFileAttributesW(optionsFile_.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  testing_support::TempFolder data_;
  std::wstring optionsFile_;
  // Declared before app_, which keeps a reference to it. Members are destroyed in reverse order,
  // so the window goes first, then app_, and the log outlives both.
  Log log_;
  ApplicationStandIn app_{log_};
  std::unique_ptr<OptionsWindow> window_;
  // Not owned; they point into the pages held by window_.
  LoggingPage* first_ = nullptr;
  LoggingPage* second_ = nullptr;
};

// Position and window id are separate things: the stored page index counts positions, while a
// language pack finds a page by its id. Hot keys, for one, is at position 1 with id 16. Moving a
// page changes what a saved index opens.
TEST(OptionsPagesTest, TheProgramListsItsNinePagesInOrder) {
  auto pages = windows::CreateOptionsPages();
  // Fatal, because the loop below would read past both arrays if there were a tenth page.
  ASSERT_EQ(pages.size(), 9u);
  const wchar_t* captions[] = {L"Basics",     L"Hot keys",  L"Connection",
                               L"Services",   L"Languages", L"Appearance",
                               L"Exceptions", L"Advanced",  L"Updates"};
  const int windowIds[] = {10, 16, 11, 12, 13, 14, 15, 17, 18};
  for (size_t i = 0; i < pages.size(); ++i) {
    EXPECT_STREQ(pages[i].caption, captions[i]) << i;
    EXPECT_EQ(pages[i].windowId, windowIds[i]) << i;
  }
}

TEST_F(OptionsWindowTest, OpensWithEveryPageListedAndTheFirstShownBesideTheList) {
  Open();
  HWND dialog = Dialog();
  EXPECT_TRUE(::IsWindowVisible(dialog));
  EXPECT_EQ(wingui::GetText(dialog), L"Options");
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_TRUE(window_->tracking_changes());

  ASSERT_EQ(ListCount(), 4);
  EXPECT_EQ(ListText(0), L"First");
  EXPECT_EQ(ListText(2), L"Missing");
  EXPECT_EQ(ListPage(0), first_->hwnd());
  EXPECT_EQ(ListPage(2), nullptr);  // listed, though it could not be made
  EXPECT_EQ(ListSelection(), 0);    // "OptionsPageIndex" defaults to -1
  EXPECT_TRUE(::IsWindowVisible(first_->hwnd()));
  EXPECT_FALSE(::IsWindowVisible(second_->hwnd()));
  EXPECT_EQ(first_->application_window(), app_.hwnd());
  EXPECT_NE(first_->tooltip_window(), nullptr);

  RECT list = wingui::GetChildRect(window_->page_list());
  RECT client = wingui::GetClientRect(dialog);
  RECT page = wingui::GetChildRect(first_->hwnd());
  // The page starts 5 pixels right of the list and ends 5 before the client edge. With list.right
  // at 150 and client.right at 600 it spans 155 to 595, a width of 600 - 150 - 10 = 440.
  EXPECT_EQ(page.left, list.right + 5);
  EXPECT_EQ(page.top, list.top);
  EXPECT_EQ(page.right - page.left, client.right - list.right - 10);
  EXPECT_EQ(page.bottom - page.top, list.bottom - list.top);
}

TEST_F(OptionsWindowTest, SelectingAPageShowsOnlyThatOne) {
  Open();
  struct Case {
    int asked;
    // Indexes outside 0 to 3 fall back to the first page; 4 is the first one past the end. Index 2
    // is selected although it has no window, which leaves no page visible, and 99 then has to
    // bring the first one back.
    int selected;
  } cases[] = {{1, 1}, {-1, 0}, {4, 0}, {3, 3}, {2, 2}, {99, 0}};
  for (const Case& c : cases) {
    window_->SelectPage(c.asked);
    EXPECT_EQ(ListSelection(), c.selected) << c.asked;
    for (int i = 0; i < ListCount(); ++i) {
      // The missing page has no window whose visibility could match the selection.
      if (HWND page = ListPage(i)) {
        EXPECT_EQ(::IsWindowVisible(page) != FALSE, i == c.selected) << i;
      }
    }
  }
  // A click in the list does the same.
  ::SendMessageW(window_->page_list(), LB_SETCURSEL, 1, 0);
  ::SendMessageW(Dialog(), WM_COMMAND, MAKEWPARAM(windows::kOptionsPageList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window_->page_list()));
  // LB_SETCURSEL does not notify the parent, which is why LBN_SELCHANGE had to be sent by hand
  // above.
  EXPECT_TRUE(::IsWindowVisible(second_->hwnd()));
  EXPECT_FALSE(::IsWindowVisible(first_->hwnd()));
}

TEST_F(OptionsWindowTest, TheStoredPageIndexChoosesThePageShownFirst) {
  // Set between SetUp, which restores the defaults, and Open, which reads it.
  GetOptions().options_page_index = 3;
  Open();
  EXPECT_EQ(ListSelection(), 3);
}

TEST_F(OptionsWindowTest, ChangesOfTheUserInAPageEnableApply) {
  Open();
  HWND list = PageItem(IDC_TEST_LIST);
  struct Case {
    const char* what;
    std::function<void()> act;
    // Whether Apply must be enabled once act has run.
    bool enables;
  } cases[] = {
      {"typing in an edit", [&] { ::SetWindowTextW(PageItem(IDC_TEST_EDIT), L"typed"); }, true},
      {"ticking a check box", [&] { ::SendMessageW(PageItem(IDC_TEST_CHECK), BM_CLICK, 0, 0); },
       true},
      {"clicking a push button", [&] { ::SendMessageW(PageItem(IDC_TEST_PUSH), BM_CLICK, 0, 0); },
       true},
      {"clicking Check now", [&] { ::SendMessageW(PageItem(IDC_TEST_CHECK_NOW), BM_CLICK, 0, 0); },
       false},
      {"choosing a combo item",
       [&] {
         // CB_SETCURSEL sends no CBN_SELCHANGE either, so the page gets it by hand.
         HWND combo = PageItem(IDC_TEST_COMBO);
         ::SendMessageW(combo, CB_SETCURSEL, 1, 0);
         ::SendMessageW(first_->hwnd(), WM_COMMAND, MAKEWPARAM(IDC_TEST_COMBO, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(combo));
       },
       true},
      {"ticking a list row", [&] { ListView_SetCheckState(list, 1, TRUE); }, true},
      {"selecting a list row",
       [&] {
         // Sent as Windows sends it: only the selection bits.
         NMLISTVIEW change{};
         // Old and new state both have no check image bits here, so only selection and focus
         // differ.
         change.hdr.hwndFrom = list;
         change.hdr.idFrom = IDC_TEST_LIST;
         change.hdr.code = LVN_ITEMCHANGED;
         change.iItem = 0;
         change.uChanged = LVIF_STATE;
         change.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
         ::SendMessageW(first_->hwnd(), WM_NOTIFY, IDC_TEST_LIST,
                        reinterpret_cast<LPARAM>(&change));
       },
       false},
      {"selecting a checked list row",
       [&] {
         // Some list views send the row's check state along with a plain
         // selection; it did not change, so neither did any setting.
         NMLISTVIEW change{};
         change.hdr.hwndFrom = list;
         change.hdr.idFrom = IDC_TEST_LIST;
         change.hdr.code = LVN_ITEMCHANGED;
         change.iItem = 1;
         change.uChanged = LVIF_STATE;
         // State image 2 is the ticked box of a list view. It stands in both the old and the new
         // state, so a comparison of the image bits finds no change. Row 1 is the row ticked two
         // cases earlier.
         change.uOldState = INDEXTOSTATEIMAGEMASK(2);
         change.uNewState = INDEXTOSTATEIMAGEMASK(2) | LVIS_SELECTED | LVIS_FOCUSED;
         ::SendMessageW(first_->hwnd(), WM_NOTIFY, IDC_TEST_LIST,
                        reinterpret_cast<LPARAM>(&change));
       },
       false},
      {"an edit changed by program between TrackChanges",
       [&] { first_->SetEditTextQuietly(L"by program"); }, false},
      {"a page that says it was modified", [&] { first_->SetModified(); }, true},
  };
  for (const Case& c : cases) {
    // Without this, an Apply enabled by one case would hide a failure of the next, or make a case
    // that must not enable it fail.
    DisableApply();
    c.act();
    EXPECT_EQ(ApplyEnabled(), c.enables) << c.what;
  }
  // The quiet edit switched tracking off, and it must be on again afterwards.
  EXPECT_TRUE(window_->tracking_changes());
}

TEST_F(OptionsWindowTest, ModifiedEnablesApplyEvenWhileChangesAreNotTracked) {
  Open();
  // The click below still ticks the box; only its effect on Apply is held back. SetModified does
  // not look at tracking at all.
  first_->TrackChanges(false);
  ::SendMessageW(PageItem(IDC_TEST_CHECK), BM_CLICK, 0, 0);
  EXPECT_FALSE(ApplyEnabled());
  first_->SetModified();
  EXPECT_TRUE(ApplyEnabled());
  first_->TrackChanges(true);
}

TEST_F(OptionsWindowTest, OkAppliesThePagesInOrderThenClosesAndWritesTheFile) {
  Open();
  app_.watchedFile = optionsFile_;
  ::SetWindowPos(Dialog(), nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  window_->SelectPage(1);
  Press(IDOK);

  // Each page's change codes arrive before the next page applies, and all
  // before the file is written; the page that had nothing to apply sent none.
  Log expected = {"apply first",       "changed 3 unsaved", "apply second",   "apply last",
                  "changed 4 unsaved", "destroy first",     "destroy second", "destroy last"};
  EXPECT_EQ(log_, expected);
  EXPECT_FALSE(window_->IsWindow());
  ASSERT_TRUE(OptionsFileExists());

  // Read back from disk into a fresh object, since GetOptions() would show the values in memory
  // even if they had never been written.
  Options stored;
  ASSERT_TRUE(stored.LoadFrom(optionsFile_));
  EXPECT_EQ(stored.options_page_index, 1);
  EXPECT_EQ(stored.options_window_placement.length, sizeof(WINDOWPLACEMENT));
  EXPECT_EQ(stored.options_window_placement.rcNormalPosition.left, 40);
  EXPECT_EQ(stored.options_window_placement.rcNormalPosition.top, 30);
}

TEST_F(OptionsWindowTest, ApplyWritesTheFileEvenWithoutChangesAndKeepsTheDialog) {
  Open();
  // Enables Apply without editing a control, so that its disabling after the press can be seen.
  first_->SetModified();
  Press(windows::kOptionsApply);
  // No "unsaved" here because watchedFile is not set, and no "destroy" because the dialog stays
  // open.
  Log expected = {"apply first", "changed 3", "apply second", "apply last", "changed 4"};
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(window_->IsWindow());
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_TRUE(OptionsFileExists());
}

TEST_F(OptionsWindowTest, CancelTellsEveryPageAndWritesNothing) {
  Open();
  GetOptions().options_page_index = 77;  // stands for anything a page might hold
  window_->SelectPage(3);
  Press(IDCANCEL);
  // Every created page hears of the cancel before the first is destroyed, and there is neither an
  // apply nor a change code.
  Log expected = {"cancel first",  "cancel second",  "cancel last",
                  "destroy first", "destroy second", "destroy last"};
  EXPECT_EQ(log_, expected);
  EXPECT_FALSE(window_->IsWindow());
  EXPECT_FALSE(OptionsFileExists());
  // Closing still remembers where the dialog was for the next opening.
  EXPECT_EQ(GetOptions().options_page_index, 3);
}

TEST_F(OptionsWindowTest, EscapeInAPageActsAsCancel) {
  Open();
  MSG msg{};
  // The key goes to a control inside the page, not to the dialog, as it would with the focus in
  // the edit.
  msg.hwnd = PageItem(IDC_TEST_EDIT);
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_ESCAPE;
  msg.lParam = 1;
  EXPECT_TRUE(window_->PreTranslateMessage(msg));
  // Lets anything the key posted arrive before the dialog is looked at.
  testing_support::PumpPending();
  EXPECT_FALSE(window_->IsWindow());
  EXPECT_EQ(log_.front(), "cancel first");

  // Messages of other windows are not the dialog's to handle.
  msg.hwnd = app_.hwnd();
  EXPECT_FALSE(window_->PreTranslateMessage(msg));
}

TEST_F(OptionsWindowTest, ReopeningRestoresThePositionInsideTheWorkArea) {
  auto& options = GetOptions();
  options.options_window_placement = WINDOWPLACEMENT{};
  options.options_window_placement.length = sizeof(WINDOWPLACEMENT);
  // Only the corner is compared below; the 1 by 1 size is not.
  options.options_window_placement.rcNormalPosition = RECT{60, 70, 61, 71};
  Open();
  RECT rect = wingui::GetWindowRect(Dialog());
  EXPECT_EQ(rect.left, 60);
  EXPECT_EQ(rect.top, 70);
  // Closed before the next placement is set, because closing stores the dialog's place in these
  // same options and could overwrite it.
  window_.reset();

  RECT work{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  options.options_window_placement.rcNormalPosition =
      RECT{work.right + 500, work.bottom + 500, 0, 0};
  Open();
  rect = wingui::GetWindowRect(Dialog());
  // The dialog is pushed back until its far edges meet those of the work area. With a work area
  // ending at 1920, 1040 the stored corner is 2420, 1540, and the dialog must end at exactly 1920,
  // 1040.
  EXPECT_EQ(rect.right, work.right);
  EXPECT_EQ(rect.bottom, work.bottom);
}

TEST_F(OptionsWindowTest, ALanguageChangeRelocalizesTheDialogTheListAndThePages) {
  Open();
  // A selection other than the default, so that losing it while the list is relabelled would show.
  window_->SelectPage(1);
  // Parsing alone must update the open dialog. Ids 2, 10 and 16 are the dialog and the first two
  // pages, and the pairs under Controls name a control id and its text. Page 12 has no entry and
  // keeps its caption.
  ASSERT_TRUE(
      GetLanguagePack().Parse(LR"({
    "Windows": [
      {"Id": 2, "Caption": "Einstellungen", "Controls": [[1049, "Anwenden"]]},
      {"Id": 10, "Caption": "Erste", "Controls": [[101, "Pruefen"]]},
      {"Id": 16, "Caption": ""}
    ]})"));
  EXPECT_EQ(wingui::GetText(Dialog()), L"Einstellungen");
  EXPECT_EQ(wingui::GetText(ApplyButton()), L"Anwenden");
  EXPECT_EQ(wingui::GetText(PageItem(IDC_TEST_CHECK)), L"Pruefen");
  EXPECT_EQ(ListText(0), L"Erste");
  EXPECT_EQ(ListText(1), L"Second");  // an empty caption keeps the English one
  EXPECT_EQ(ListText(3), L"Last");
  EXPECT_EQ(ListPage(0), first_->hwnd());
  EXPECT_EQ(ListSelection(), 1);
  Log expected = {"locale first", "locale second", "locale last"};
  EXPECT_EQ(log_, expected);
}

TEST_F(OptionsWindowTest, BroadcastReachesEveryPageInListOrder) {
  Open();
  // The page without a window is passed over, and the broadcast by itself closes nothing, so no
  // "destroy" follows.
  window_->BroadcastToPages(WM_PAGE_CANCEL, 0, 0);
  Log expected = {"cancel first", "cancel second", "cancel last"};
  EXPECT_EQ(log_, expected);
}

TEST_F(OptionsWindowTest, SaveStateWithoutTheDialogLeavesTheSettingsAlone) {
  // Never shown, so it has no list to read a selection from, and the 5 set below must survive.
  OptionsWindow never(std::vector<windows::OptionsPageEntry>{});
  GetOptions().options_page_index = 5;
  never.SaveState();
  EXPECT_EQ(GetOptions().options_page_index, 5);
}

}  // namespace
