// The dictionary window on a fake page: what it asks the worker for, what the
// look-up task's reports do to the search box, the history and the page, and
// its buttons, keys, links, menus and services pane.
#include "app/windows/dictionary/dictionary_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/dictionary/dictionary_menus.h"
#include "foundation/languages/language_table.h"
#include "foundation/paths/data_folder.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/window_messages.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/dictionary/fake_browser.h"
#include "tests/app/windows/popup_test_services.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_paths.h"
#include "ui/draw/dpi.h"
#include "tests/support/contact_sheet.h"
#include "foundation/locale/language_pack.h"

namespace {

using dictionary_tests::FakeBrowser;
using windows::DictionaryWindow;
using windows::tasks::Task;
using windows::tasks::TaskDictionary;

const LanguageId kGerman = LanguageFromName(L"German");
const LanguageId kFrench = LanguageFromName(L"French");

// The application window's side: idle answers, posted tasks and the
// commands and option requests that reach it.
class HubStandIn : public app_windows_tests::RequestWindow {
 public:
  // Kept in order of arrival, for tests to compare as whole lists.
  std::vector<WPARAM> optionPages;
  std::vector<UINT> commands;

 protected:
  // Takes only the two messages recorded here. All others, the idle query and posted tasks among
  // them, go on to RequestWindow.
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (msg == WM_SHOW_OPTIONS) {
      optionPages.push_back(wparam);
      result = 0;
      return true;
    }
    if (msg == WM_COMMAND) {
      // The low word is the command; the high word tells where it came from.
      commands.push_back(LOWORD(wparam));
      result = 0;
      return true;
    }
    return RequestWindow::ProcessMessage(msg, wparam, lparam, result);
  }
};

// The window with a fake page and menus that a test chooses from.
class TestDictionaryWindow : public DictionaryWindow {
 public:
  TestDictionaryWindow() : DictionaryWindow(std::make_unique<FakeBrowser>()) {}
  // The cast holds because the constructor hands over a FakeBrowser.
  FakeBrowser& fake() { return static_cast<FakeBrowser&>(browser()); }

  // The command the next menu returns, so it must be set before the menu opens. 0 stands for a
  // menu closed without a choice.
  UINT answer = 0;
  // The state of each item of the last menu, by command.
  std::vector<std::pair<UINT, UINT>> items;
  POINT menuAt{};

 protected:
  // Takes the place of the modal menu, which would wait for a user. It notes the items while the
  // menu handle is at hand and returns the prepared answer at once.
  UINT TrackMenu(HMENU menu, int x, int y, UINT flags) override {
    items.clear();
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      const UINT id = ::GetMenuItemID(menu, i);
      items.emplace_back(id, ::GetMenuState(menu, i, MF_BYPOSITION));
    }
    menuAt = POINT{x, y};
    return answer;
  }
};

// A missing command gives all bits set, so every flag reads as set and a check for a clear flag
// fails on it.
UINT StateOf(const std::vector<std::pair<UINT, UINT>>& items, UINT id) {
  for (const auto& item : items)
    if (item.first == id) return item.second;
  return ~0u;
}

// An answer as a service gives it. The bold markup lets a test find the text again in the page's
// content.
TranslationRecord Result(int service, const std::wstring& text) {
  TranslationRecord record;
  record.serviceId = service;
  record.text = text;
  record.source = kLanguageEnglish;
  record.target = kGerman;
  record.translation = L"<b>" + text + L"</b>";
  return record;
}

class DictionaryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Options& options = GetOptions();
    // Comes before the single settings, which it would otherwise overwrite.
    options.SetDefaults();
    SetDataDirForTesting(data_.path());
    options.enable_history = true;
    options.language_dictionary = kGerman;
    options.dictionary_show_services_pane = true;
    ASSERT_TRUE(app_windows_tests::RegisterTestService(10, L"Alpha", kCapabilityDictionary));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(11, L"Beta", kCapabilityDictionary));
    options.dictionaries_order = {10, 11};
    // Both services are registered, but only 10 is active: the pane gets two buttons, one of them
    // checked.
    GetServicesFactory().SetActiveServices({10}, kDictionaryServices);
    ASSERT_NE(hub_.Create(), nullptr);
  }
  void TearDown() override {
    // Closing the window in front would make Wine wait for it to go.
    app_windows_tests::SharedForegroundWindow();
    // Closing writes the language and the placement into the options, so the reset to defaults has
    // to come after it.
    window_.Close();
    app_windows_tests::UnregisterTestServices();
    SetDataDirForTesting(L"");
    GetOptions().SetDefaults();
  }

  void Open() {
    ASSERT_TRUE(window_.Show(hub_.hwnd()));
    ASSERT_TRUE(window_.IsWindow());
  }
  HWND Search() { return window_.searchBox().hwnd(); }
  void SetSearchText(const std::wstring& text) { ::SetWindowTextW(Search(), text.c_str()); }
  // Sent straight to the box, past PreTranslateMessage; tests of the filter call that themselves.
  // The 1 is the repeat count.
  void Key(WPARAM key) { ::SendMessageW(Search(), WM_KEYDOWN, key, 1); }
  // Stands for a click on a button of the search box. The message carries the button's own data,
  // so no mouse position is needed.
  void Button(int id) {
    ::SendMessageW(window_.hwnd(), WM_EDIT_BUTTON,
                   reinterpret_cast<WPARAM>(window_.searchBox().FindButton(id)), 0);
  }
  // The last task posted: a look-up and its text, languages and history flag.
  TaskDictionary* LastLookup() {
    // Tasks are posted to the application window.
    testing_support::PumpPending();
    if (hub_.tasks.empty()) return nullptr;
    // Null for a task of another kind. hub_.tasks keeps the ownership, so the pointer can still be
    // used for reports after later look-ups.
    return dynamic_cast<TaskDictionary*>(hub_.tasks.back().get());
  }
  // Counts tasks of all kinds since the start of the test, so a test that has already looked
  // something up compares with an earlier count.
  size_t TaskCount() {
    testing_support::PumpPending();
    return hub_.tasks.size();
  }
  // Shows which text and languages the task would work with. Each call fills a new record, so it
  // can be repeated for the same task.
  TranslationRecord Prepared(Task& task) {
    TranslationRecord record;
    task.Prepare(record);
    return record;
  }

  // Hands the window one state of a task, as the worker would. The record may be missing, as it is
  // at the end of a task.
  LRESULT Report(int32_t state, Task* task, TranslationRecord* record = nullptr) {
    TaskNotification notification{WM_TASK_DICTIONARY, task, state, record};
    return windows::HandleTaskNotification(&window_, window_.hwnd(), hub_.hwnd(), notification);
  }
  // The worker's run of the last posted look-up, with one answer per record.
  void RunLastLookup(std::vector<TranslationRecord> results = {}) {
    TaskDictionary* task = LastLookup();
    ASSERT_NE(task, nullptr);
    TranslationRecord record = Prepared(*task);
    // Each state has to be answered with 0, or the task would count as stopped. Without any
    // results the look-up still ends in order and leaves the no-results line on the page.
    ASSERT_EQ(Report(TASK_BEGIN, task, &record), 0);
    ASSERT_EQ(Report(TASK_SHOW_WINDOW, task, &record), 0);
    ASSERT_EQ(Report(TASK_REQUEST, task, &record), 0);
    for (TranslationRecord& result : results) ASSERT_EQ(Report(TASK_RESULT, task, &result), 0);
    ASSERT_EQ(Report(TASK_END, task), 0);
  }
  // A complete look-up that nobody answers. That is enough for the history, since a word is
  // entered by the time of TASK_REQUEST and needs no result.
  void LookUp(const std::wstring& text) {
    SetSearchText(text);
    Key(VK_RETURN);
    RunLastLookup();
  }
  // False for a missing button as well; where the difference matters, tests ask FindButton.
  bool Enabled(int id) {
    const controls::ButtonInfo* button = window_.searchBox().FindButton(id);
    return button && !button->HasState(controls::kButtonDisabled);
  }
  HICON LookupIcon() { return window_.searchBox().FindButton(windows::kSearchLookup)->icon; }

  testing_support::TempFolder data_;
  HubStandIn hub_;
  // Members are destroyed in reverse order, so the window goes before the application window it
  // posts to and the data folder it saves in.
  TestDictionaryWindow window_;
};

TEST_F(DictionaryWindowTest, OpensWithItsSearchBoxButtonsLanguagesAndPane) {
  Open();
  wchar_t caption[64] = {};
  ::GetWindowTextW(window_.hwnd(), caption, 64);
  EXPECT_STREQ(caption, L"Dictionary");
  // Languages without the automatic entry; the stored one selected.
  controls::LanguagesComboSimple& combo = window_.languageCombo();
  ASSERT_GT(combo.GetCount(), 60);
  // The automatic entry would make no sense as a target language, though look-ups use it as their
  // source.
  EXPECT_NE(combo.GetId(0), kLanguageAutoDetect);
  EXPECT_EQ(combo.GetId(combo.GetCurSel()), kGerman);

  controls::ButtonsEditControl& box = window_.searchBox();
  // Left is a spacer of 2 and two buttons of 14, right two buttons of 20: 30 and 40 pixels at 96
  // DPI. Each width is scaled by itself, since scaling the sum could round differently.
  EXPECT_EQ(box.GetSideWidth(controls::kButtonLeft), ui::ScaleForDpi(2) + 2 * ui::ScaleForDpi(14));
  EXPECT_EQ(box.GetSideWidth(controls::kButtonRight), 2 * ui::ScaleForDpi(20));
  EXPECT_FALSE(Enabled(windows::kSearchBack));
  EXPECT_FALSE(Enabled(windows::kSearchForward));
  EXPECT_TRUE(Enabled(windows::kSearchLookup));
  EXPECT_TRUE(Enabled(windows::kSearchHistory));
  EXPECT_EQ(LookupIcon(), LoadIconById(IDI_DICTIONARY_LOOKUP, 16));
  EXPECT_EQ(::GetFocus(), Search());

  // One pane button per enabled dictionary, the active one checked; the page
  // between the search box and the pane.
  controls::ButtonsControl& pane = window_.servicesPane();
  ASSERT_EQ(pane.GetButtonCount(), 2);
  EXPECT_TRUE(pane.FindButton(10)->HasState(controls::kButtonSelected));
  EXPECT_FALSE(pane.FindButton(11)->HasState(controls::kButtonSelected));
  // Window rectangles come in screen coordinates, so search and pane are mapped into the client
  // area, each RECT taken as two points. The page's rectangle is in client coordinates already.
  RECT client{}, search{}, paneRect{};
  ::GetClientRect(window_.hwnd(), &client);
  ::GetWindowRect(Search(), &search);
  ::MapWindowPoints(nullptr, window_.hwnd(), reinterpret_cast<POINT*>(&search), 2);
  ::GetWindowRect(pane.hwnd(), &paneRect);
  ::MapWindowPoints(nullptr, window_.hwnd(), reinterpret_cast<POINT*>(&paneRect), 2);
  const int margin = window_.margin();
  EXPECT_EQ(paneRect.bottom, client.bottom - margin);
  EXPECT_EQ(paneRect.bottom - paneRect.top, window_.paneHeight());
  const RECT& page = window_.fake().rect;
  EXPECT_EQ(page.left, margin);
  // One margin separates the page from each neighbour, so search box, page and pane fill the
  // height without overlap.
  EXPECT_EQ(page.top, search.bottom + margin);
  EXPECT_EQ(page.right, client.right - margin);
  EXPECT_EQ(page.bottom, paneRect.top - margin);
}

TEST_F(DictionaryWindowTest, EnterLooksTheTextUpThroughTheWorkerAndNothingWhenEmpty) {
  Open();
  // Tried with an empty box and then with blanks only; neither may post a task.
  Key(VK_RETURN);
  SetSearchText(L"   ");
  Key(VK_RETURN);
  EXPECT_EQ(TaskCount(), 0u);

  // No CBN_SELCHANGE is sent here, so the look-up itself has to read the language from the box and
  // store it in the options.
  window_.languageCombo().SelectId(kFrench);
  SetSearchText(L" Haus ");
  Key(VK_RETURN);
  TaskDictionary* task = LastLookup();
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->addToHistory());
  EXPECT_EQ(task->target(), hub_.hwnd());
  const TranslationRecord record = Prepared(*task);
  // The blanks around the word are trimmed before it reaches the task.
  EXPECT_EQ(record.text, L"Haus");
  EXPECT_EQ(record.source, kLanguageAutoDetect);
  EXPECT_EQ(record.target, kFrench);
  EXPECT_EQ(GetOptions().language_dictionary, kFrench);

  // A busy worker takes nothing.
  hub_.idle = false;
  Button(windows::kSearchLookup);
  // The count is still that of the first look-up.
  EXPECT_EQ(TaskCount(), 1u);
}

TEST_F(DictionaryWindowTest, TheReportsFillTheSearchBoxHistoryAndPage) {
  Open();
  SetSearchText(L"house");
  Key(VK_RETURN);
  TaskDictionary* task = LastLookup();
  ASSERT_NE(task, nullptr);
  TranslationRecord record = Prepared(*task);
  ASSERT_EQ(Report(TASK_BEGIN, task, &record), 0);
  ASSERT_EQ(Report(TASK_SHOW_WINDOW, task, &record), 0);
  // The request puts the word being looked up back into the box, over whatever was typed since.
  SetSearchText(L"typed meanwhile");
  ASSERT_EQ(Report(TASK_REQUEST, task, &record), 0);
  EXPECT_EQ(LookupIcon(), LoadIconById(IDI_DICTIONARY_BUSY, 16));
  EXPECT_EQ(window_.GetSearchText(), L"house");
  DWORD start = 1, end = 0;
  ::SendMessageW(Search(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  // The selection covers all five letters of "house", so the next key typed replaces the word.
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(window_.history().entries(), std::vector<std::wstring>{L"house"});

  // Two active dictionaries: each card is checked, the strip shown with two.
  GetServicesFactory().SetActiveServices({10, 11}, kDictionaryServices);
  TranslationRecord alpha = Result(10, L"house");
  TranslationRecord beta = Result(11, L"house");
  // A service's markup reaches the page only through the result filter.
  beta.translation = L"<script>alert(1)</script><b>house</b>";
  ASSERT_EQ(Report(TASK_RESULT, task, &alpha), 0);
  ASSERT_EQ(Report(TASK_RESULT, task, &beta), 0);
  ASSERT_EQ(Report(TASK_END, task), 0);
  EXPECT_EQ(LookupIcon(), LoadIconById(IDI_DICTIONARY_LOOKUP, 16));
  EXPECT_EQ(window_.page().cards(), (std::vector<ServiceId>{10, 11}));
  // Compared as a whole, so the order counts: the page is reloaded and waited for before it is
  // styled, each card's menu item and check follow its own append, and the navigation appears
  // once, after the second card.
  const std::vector<std::wstring> expected{L"reload",
                                           L"wait",
                                           L"background",
                                           L"style",
                                           L"append",
                                           L"appendMenuItem(10)",
                                           L"checkEntry(10)",
                                           L"append",
                                           L"appendMenuItem(11)",
                                           L"checkEntry(11)",
                                           L"showNavigation()",
                                           L"close"};
  EXPECT_EQ(window_.fake().fakePage().calls, expected);
  EXPECT_NE(window_.fake().fakePage().content.find(L"<b>house</b>"), std::wstring::npos);
  EXPECT_EQ(window_.fake().fakePage().content.find(L"<script"), std::wstring::npos);

  // Nobody answers: only the no-results line.
  SetSearchText(L"zzyzx");
  Key(VK_RETURN);
  RunLastLookup();
  EXPECT_TRUE(window_.page().cards().empty());
  const std::wstring& content = window_.fake().fakePage().content;
  EXPECT_NE(content.find(L"No results found for"), std::wstring::npos) << content;
  EXPECT_NE(content.find(L"zzyzx"), std::wstring::npos) << content;
}

TEST_F(DictionaryWindowTest, WithHistoryOffOnlyTheLookUpButtonAndNoClearing) {
  const std::wstring file = data_.Child(L"DictionaryHistory.json");
  // Written before the window opens: with the history off, opening has to empty the list and the
  // saved file too.
  ASSERT_TRUE(testing_support::WriteFileBytes(file, "[\"old\"]"));
  GetOptions().enable_history = false;
  Open();
  controls::ButtonsEditControl& box = window_.searchBox();
  EXPECT_NE(box.FindButton(windows::kSearchLookup), nullptr);
  for (int id : {windows::kSearchSpacer, windows::kSearchBack, windows::kSearchForward,
                 windows::kSearchHistory})
    EXPECT_EQ(box.FindButton(id), nullptr) << id;
  EXPECT_TRUE(window_.history().entries().empty());
  // The file must still be there and readable, only without the old word.
  std::string saved;
  ASSERT_TRUE(testing_support::ReadFileBytes(file, saved));
  EXPECT_EQ(saved.find("old"), std::string::npos);

  ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_DICTIONARY_MENU, BN_CLICKED), 0);
  EXPECT_TRUE(StateOf(window_.items, windows::kDictionaryClearHistory) & MF_GRAYED);
  // The look-up runs as usual but leaves no entry.
  LookUp(L"word");
  EXPECT_TRUE(window_.history().entries().empty());

  // History on again: the buttons come back.
  GetOptions().enable_history = true;
  // The window learns of the changed option through this call.
  window_.OnOptionsChanged(kOptionsChangedHistory);
  EXPECT_NE(box.FindButton(windows::kSearchBack), nullptr);
  EXPECT_NE(box.FindButton(windows::kSearchHistory), nullptr);
}

TEST_F(DictionaryWindowTest, HistoryButtonsFollowTheCursorTheTextAndTheWorker) {
  Open();
  LookUp(L"one");
  // A single entry equal to the text: nowhere to go back to.
  EXPECT_FALSE(Enabled(windows::kSearchBack));
  SetSearchText(L"two");
  // Nothing was looked up, but "one" now differs from the text, so it is a place to go back to.
  window_.UpdateHistoryButtons();
  EXPECT_TRUE(Enabled(windows::kSearchBack));
  LookUp(L"two");
  LookUp(L"three");
  EXPECT_TRUE(Enabled(windows::kSearchBack));
  // A new look-up ends at the newest entry, with nothing after it.
  EXPECT_FALSE(Enabled(windows::kSearchForward));

  Button(windows::kSearchBack);
  TaskDictionary* task = LastLookup();
  ASSERT_NE(task, nullptr);
  EXPECT_FALSE(task->addToHistory());
  // "three" is shown and is the newest entry, so one step back is "two".
  EXPECT_EQ(Prepared(*task).text, L"two");
  RunLastLookup();
  EXPECT_EQ(window_.GetSearchText(), L"two");
  // "three" now lies ahead.
  EXPECT_TRUE(Enabled(windows::kSearchForward));
  // Stepping does not change the history.
  EXPECT_EQ(window_.history().entries(), (std::vector<std::wstring>{L"one", L"two", L"three"}));

  // A busy worker disables both.
  hub_.idle = false;
  // hub_.idle is changed before this call, so an idle query made during it already gets the new
  // answer.
  window_.EnableServicesPane(false);
  EXPECT_FALSE(Enabled(windows::kSearchBack));
  EXPECT_FALSE(Enabled(windows::kSearchForward));
  EXPECT_FALSE(::IsWindowEnabled(window_.servicesPane().hwnd()));
  hub_.idle = true;
  window_.EnableServicesPane(true);
  EXPECT_TRUE(Enabled(windows::kSearchBack));
  EXPECT_TRUE(::IsWindowEnabled(window_.servicesPane().hwnd()));
}

TEST_F(DictionaryWindowTest, BackAndForwardAcrossACancelledLookUp) {
  Open();
  LookUp(L"one");
  LookUp(L"two");
  LookUp(L"three");
  // Three look-ups so far, so the expected count below is four: the one for "four", and none from
  // Back.
  const size_t before = TaskCount();

  // A look-up runs; Back only stops it and moves nowhere.
  SetSearchText(L"four");
  Key(VK_RETURN);
  TaskDictionary* running = LastLookup();
  TranslationRecord record = Prepared(*running);
  // Reported up to the request and no further, which leaves the look-up running.
  ASSERT_EQ(Report(TASK_BEGIN, running, &record), 0);
  ASSERT_EQ(Report(TASK_SHOW_WINDOW, running, &record), 0);
  ASSERT_EQ(Report(TASK_REQUEST, running, &record), 0);
  ASSERT_TRUE(window_.IsBusy());
  hub_.idle = false;  // the worker holds the task
  ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(ID_DICTIONARY_BACK, 0), 0);
  EXPECT_FALSE(window_.IsBusy());
  EXPECT_EQ(TaskCount(), before + 1);
  // The task is told to stop at its next report, and the button recovers.
  TranslationRecord late = Result(10, L"four");
  EXPECT_EQ(Report(TASK_RESULT, running, &late), 1);
  hub_.idle = true;
  EXPECT_EQ(LookupIcon(), LoadIconById(IDI_DICTIONARY_LOOKUP, 16));
  // "four" was entered at the request, so the cancelled look-up keeps its place in the history.
  EXPECT_EQ(window_.history().entries(),
            (std::vector<std::wstring>{L"one", L"two", L"three", L"four"}));

  // Back skips the shown word and walks the history one step at a time.
  ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(ID_DICTIONARY_BACK, 0), 0);
  // The newest entry equals the word in the box and is passed over, so the first step leads to
  // "three".
  EXPECT_EQ(Prepared(*LastLookup()).text, L"three");
  // Each step is run to its end before the next one, because Back during a running look-up would
  // only cancel it.
  RunLastLookup();
  ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(ID_DICTIONARY_BACK, 0), 0);
  EXPECT_EQ(Prepared(*LastLookup()).text, L"two");
  RunLastLookup();
  ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(ID_DICTIONARY_FORWARD, 0), 0);
  // From "two" one step forward is "three" again, and like Back it asks for no new entry.
  EXPECT_EQ(Prepared(*LastLookup()).text, L"three");
  EXPECT_FALSE(LastLookup()->addToHistory());
}

TEST_F(DictionaryWindowTest, TheLookUpButtonCancelsAndAnEmptyHotKeyLookUpLeavesNothingRunning) {
  Open();
  SetSearchText(L"word");
  Key(VK_RETURN);
  TaskDictionary* running = LastLookup();
  TranslationRecord record = Prepared(*running);
  ASSERT_EQ(Report(TASK_BEGIN, running, &record), 0);
  ASSERT_EQ(Report(TASK_SHOW_WINDOW, running, &record), 0);
  ASSERT_EQ(Report(TASK_REQUEST, running, &record), 0);
  hub_.idle = false;  // the worker holds the task
  // While a look-up runs the same button stops it, even with the worker busy, and posts no second
  // task.
  Button(windows::kSearchLookup);
  EXPECT_FALSE(window_.IsBusy());
  EXPECT_EQ(TaskCount(), 1u);
  // The end of a cancelled task is answered with 1 as well.
  EXPECT_EQ(Report(TASK_END, running), 1);
  hub_.idle = true;

  // The desktop's hot key: a task without text opens the window and ends
  // after showing it. The next Enter looks up at once.
  TaskDictionary empty(hub_.hwnd(), windows::tasks::kTextGiven, true, L"");
  TranslationRecord none = Prepared(empty);
  ASSERT_EQ(Report(TASK_BEGIN, &empty, &none), 0);
  // No request and no end follow. If the window counted as busy now, the next Enter would cancel
  // instead of looking up.
  ASSERT_EQ(Report(TASK_SHOW_WINDOW, &empty, &none), 0);
  SetSearchText(L"next");
  Key(VK_RETURN);
  // The tasks are "word" and "next". The empty one was reported directly and never posted, so it
  // does not count.
  ASSERT_EQ(TaskCount(), 2u);
  EXPECT_EQ(Prepared(*LastLookup()).text, L"next");
}

TEST_F(DictionaryWindowTest, InternalLinksLookUpWithoutTheHistory) {
  Open();
  LookUp(L"one");
  LookUp(L"two");
  Button(windows::kSearchBack);
  RunLastLookup();
  // Back has left the cursor on an entry; a cursor equal to the number of entries means that no
  // walk is under way.
  ASSERT_LT(window_.history().cursor(), window_.history().entries().size());
  const size_t before = TaskCount();

  // An ordinary web address must not start a look-up.
  const std::wstring web = L"https://example.test/word";
  ::SendMessageW(window_.hwnd(), WM_BROWSER_LINK, reinterpret_cast<WPARAM>(web.c_str()), 0);
  EXPECT_EQ(TaskCount(), before);

  // What follows the prefix is the text to look up.
  const std::wstring link = L"vxdp:tree";
  ::SendMessageW(window_.hwnd(), WM_BROWSER_LINK, reinterpret_cast<WPARAM>(link.c_str()), 0);
  ASSERT_EQ(TaskCount(), before + 1);
  EXPECT_FALSE(LastLookup()->addToHistory());
  EXPECT_EQ(Prepared(*LastLookup()).text, L"tree");
  // Following a link ends the walk through the history, although the word itself is not entered.
  EXPECT_EQ(window_.history().cursor(), window_.history().entries().size());
  RunLastLookup();
  EXPECT_EQ(window_.history().entries(), (std::vector<std::wstring>{L"one", L"two"}));
}

TEST_F(DictionaryWindowTest, ALanguageChangeLooksUpAgainOnlyForAnotherLanguage) {
  Open();
  SetSearchText(L"Baum");
  controls::LanguagesComboSimple& combo = window_.languageCombo();
  // Selecting by code does not raise CBN_SELCHANGE, so the notification is sent by hand, as a
  // user's choice would cause it.
  auto selectAndNotify = [&](LanguageId id) {
    combo.SelectId(id);
    ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_DICTIONARY_LANGUAGE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(combo.handle()));
  };
  // German is the stored language from SetUp, so choosing it is no change.
  selectAndNotify(kGerman);
  EXPECT_EQ(TaskCount(), 0u);
  selectAndNotify(kFrench);
  ASSERT_EQ(TaskCount(), 1u);
  EXPECT_EQ(Prepared(*LastLookup()).target, kFrench);
  EXPECT_EQ(GetOptions().language_dictionary, kFrench);
  // French was stored by the choice before, so the second one does nothing.
  selectAndNotify(kFrench);
  EXPECT_EQ(TaskCount(), 1u);
}

TEST_F(DictionaryWindowTest, RightClickAddsADictionaryLeftClickLeavesOneAndLooksUp) {
  Open();
  SetSearchText(L"Baum");
  controls::ButtonsControl& pane = window_.servicesPane();
  // Presses and releases in the middle of the button, in the pane's client coordinates. A failed
  // check in here leaves only this lambda, not the test.
  auto click = [&](int id, UINT down, UINT up) {
    RECT rect{};
    ASSERT_TRUE(pane.GetButtonRect(id, rect));
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessageW(pane.hwnd(), down, 0, point);
    ::SendMessageW(pane.hwnd(), up, 0, point);
  };
  ServiceIdList active;
  click(11, WM_RBUTTONDOWN, WM_RBUTTONUP);
  GetServicesFactory().GetActiveServices(active, kDictionaryServices);
  // The right button adds 11 beside 10 and starts nothing, so several dictionaries can be picked
  // before a look-up.
  EXPECT_EQ(active, (ServiceIdList{10, 11}));
  EXPECT_EQ(TaskCount(), 0u);

  click(11, WM_LBUTTONDOWN, WM_LBUTTONUP);
  GetServicesFactory().GetActiveServices(active, kDictionaryServices);
  // The left button leaves only the clicked dictionary active and looks the text in the box up at
  // once.
  EXPECT_EQ(active, ServiceIdList{11});
  ASSERT_EQ(TaskCount(), 1u);
  EXPECT_EQ(Prepared(*LastLookup()).text, L"Baum");

  // A change from elsewhere checks the pane's buttons again.
  GetServicesFactory().SetActiveServices({10}, kDictionaryServices);
  // The test calls nothing on the window here: the pane has to follow the change of the active
  // services by itself.
  EXPECT_TRUE(pane.FindButton(10)->HasState(controls::kButtonSelected));
  EXPECT_FALSE(pane.FindButton(11)->HasState(controls::kButtonSelected));
}

TEST_F(DictionaryWindowTest, TheMenuButtonsCommands) {
  Open();
  LookUp(L"one");
  HWND menuButton = window_.menuButton();
  // The answer is set first because the menu runs inside this SendMessage; when it returns, the
  // command has been carried out.
  auto choose = [&](UINT command) {
    window_.answer = command;
    ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_DICTIONARY_MENU, BN_CLICKED),
                   reinterpret_cast<LPARAM>(menuButton));
  };
  Options& options = GetOptions();
  // Set here so that the unchecked item below does not depend on the default.
  options.dictionary_exact_search = false;
  // Chooses nothing and only fills items with the states.
  choose(0);
  EXPECT_FALSE(StateOf(window_.items, windows::kDictionaryClearHistory) & MF_GRAYED);
  EXPECT_TRUE(StateOf(window_.items, windows::kDictionaryShowServicesPane) & MF_CHECKED);
  EXPECT_FALSE(StateOf(window_.items, windows::kDictionaryExactSearch) & MF_CHECKED);
  // Below the button, at its right edge.
  RECT button{};
  ::GetWindowRect(menuButton, &button);
  EXPECT_EQ(window_.menuAt.x, button.right);
  EXPECT_EQ(window_.menuAt.y, button.bottom);

  choose(windows::kDictionaryShowServicesPane);
  EXPECT_FALSE(options.dictionary_show_services_pane);
  EXPECT_FALSE(::IsWindowVisible(window_.servicesPane().hwnd()));
  // With the pane hidden the page ends two margins above the client's bottom edge; with it shown
  // it ends one margin above the pane.
  EXPECT_EQ(window_.fake().rect.bottom, [&] {
    RECT client{};
    ::GetClientRect(window_.hwnd(), &client);
    return client.bottom - 2 * window_.margin();
  }());
  // Ctrl+F3 does the same.
  ::SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(ID_DICTIONARY_SERVICES_PANE, 1), 0);
  EXPECT_TRUE(options.dictionary_show_services_pane);
  EXPECT_TRUE(::IsWindowVisible(window_.servicesPane().hwnd()));

  choose(windows::kDictionaryExactSearch);
  EXPECT_TRUE(options.dictionary_exact_search);
  choose(windows::kDictionaryOptions);
  // The window does not open the options itself but asks the application window to.
  EXPECT_EQ(hub_.optionPages, std::vector<WPARAM>{3});

  choose(windows::kDictionaryClearHistory);
  EXPECT_TRUE(window_.history().entries().empty());
  std::string saved;
  ASSERT_TRUE(testing_support::ReadFileBytes(data_.Child(L"DictionaryHistory.json"), saved));
  // Clearing is saved at once, before the window closes. The file stays, as a UTF-8 byte order
  // mark and an empty list.
  EXPECT_EQ(saved, "\xEF\xBB\xBF[]");
}

TEST_F(DictionaryWindowTest, ThePagesMenuActsOnTheTrimmedSelection) {
  Open();
  const LPARAM point = MAKELPARAM(300, 200);
  // Plays the page's report of a right click: wParam names the window under the pointer, for which
  // hub_ stands in, and lParam carries the position.
  auto rightClick = [&](UINT command) {
    window_.answer = command;
    ::SendMessageW(window_.hwnd(), WM_BROWSER_CONTEXTMENU, reinterpret_cast<WPARAM>(hub_.hwnd()),
                   point);
  };
  rightClick(0);
  EXPECT_EQ(window_.menuAt.x, 300);
  EXPECT_EQ(window_.menuAt.y, 200);
  // These four need a text, so they are grey while nothing is selected. Selecting all needs none.
  for (UINT id : {windows::kBrowserCopy, windows::kBrowserTranslate, windows::kBrowserSearch,
                  windows::kBrowserListen})
    EXPECT_TRUE(StateOf(window_.items, id) & MF_GRAYED) << id;
  EXPECT_FALSE(StateOf(window_.items, windows::kBrowserSelectAll) & MF_GRAYED);

  // Blanks and the line break around the selection have to be gone from the tasks below.
  window_.fake().selection = L"  Wald \r\n";
  rightClick(0);
  EXPECT_FALSE(StateOf(window_.items, windows::kBrowserCopy) & MF_GRAYED);
  rightClick(windows::kBrowserSearch);
  ASSERT_EQ(TaskCount(), 1u);
  // A search from the menu counts as a look-up of the user's and enters the history, unlike a link
  // inside the page.
  EXPECT_TRUE(LastLookup()->addToHistory());
  EXPECT_EQ(Prepared(*LastLookup()).text, L"Wald");

  rightClick(windows::kBrowserTranslate);
  ASSERT_EQ(TaskCount(), 2u);
  // Translating is another kind of task, so LastLookup would answer null here.
  auto* translate = dynamic_cast<windows::tasks::TaskShowMainWindow*>(hub_.tasks.back().get());
  ASSERT_NE(translate, nullptr);
  EXPECT_EQ(Prepared(*translate).text, L"Wald");

  // The browser's own commands go to the window under the pointer.
  rightClick(windows::kBrowserCopy);
  // Arrives at hub_ because rightClick passed its handle. Search and translate are not in the
  // list, since the window carried them out itself.
  EXPECT_EQ(hub_.commands, std::vector<UINT>{windows::kBrowserCopy});
}

TEST_F(DictionaryWindowTest, KeysGoThroughTheFilterToPageAccelerators) {
  Open();
  HWND page = window_.fake().GetBrowserWindow();
  // Calls the filter as the message loop would; true means that the message is used up and must
  // not be dispatched.
  auto filter = [&](HWND target, UINT message, WPARAM key) {
    MSG msg{target, message, key, 1};
    return window_.PreTranslateMessage(msg);
  };
  // Tab: from the box into the page, from the page to the languages.
  ::SetFocus(Search());
  EXPECT_TRUE(filter(Search(), WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(::GetFocus(), page);
  EXPECT_TRUE(filter(page, WM_KEYDOWN, VK_TAB));
  EXPECT_EQ(::GetFocus(), window_.languageCombo().handle());

  // The page's own handling comes first for its keys.
  window_.fake().ownKeys = {'C'};
  EXPECT_TRUE(filter(page, WM_KEYDOWN, 'C'));
  EXPECT_EQ(window_.fake().offeredKeys.back(), static_cast<WPARAM>('C'));
  const size_t offered = window_.fake().offeredKeys.size();
  filter(Search(), WM_KEYDOWN, 'C');
  // With the box as the target the page is not asked, so the count stays and the key remains the
  // box's.
  EXPECT_EQ(window_.fake().offeredKeys.size(), offered);

  // F11 switches to full screen; Escape leaves it, and then closes.
  EXPECT_TRUE(filter(Search(), WM_KEYDOWN, VK_F11));
  EXPECT_TRUE(window_.IsFullScreen());
  ::SendMessageW(window_.hwnd(), WM_COMMAND, IDCANCEL, 0);
  // The first Escape only leaves full screen, and the window stays open.
  EXPECT_FALSE(window_.IsFullScreen());
  EXPECT_TRUE(window_.IsWindow());
  // Enter and Escape in the box are the box's own, not the dialog's.
  EXPECT_FALSE(filter(Search(), WM_KEYDOWN, VK_RETURN));
  EXPECT_FALSE(filter(Search(), WM_KEYDOWN, VK_ESCAPE));
  Key(VK_ESCAPE);
  // The check comes after the queue is emptied, so a close that was only posted has happened too.
  testing_support::PumpPending();
  EXPECT_FALSE(window_.IsWindow());
  // Messages of other windows are left alone.
  EXPECT_FALSE(filter(hub_.hwnd(), WM_KEYDOWN, VK_F11));
}

TEST_F(DictionaryWindowTest, DownArrowListsTheWholeHistoryAndTheButtonToggles) {
  Open();
  LookUp(L"alpha");
  LookUp(L"beta");
  LookUp(L"gamma");
  SetSearchText(L"zzz");
  controls::SuggestionsListCtrl& list = window_.searchBox().suggestions();
  // Proposals are fetched in the background, so wait for the fetch and then deliver what it posted
  // before looking at the list.
  auto settle = [&] {
    ASSERT_TRUE(testing_support::PumpUntil([&] { return !list.IsFetching(); }));
    testing_support::PumpPending();
  };
  Key(VK_DOWN);
  settle();
  ASSERT_TRUE(list.IsVisible());
  // All three words are listed although "zzz" matches none of them: the arrow key asks for the
  // whole history.
  EXPECT_EQ(::SendMessageW(list.listHandle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_FALSE(window_.suggestions().showAll());

  // The list is open, so the first press closes it and the second opens it again.
  Button(windows::kSearchHistory);
  EXPECT_FALSE(list.IsVisible());
  Button(windows::kSearchHistory);
  settle();
  EXPECT_TRUE(list.IsVisible());
  // Moving the window closes the list.
  RECT rect{};
  ::GetWindowRect(window_.hwnd(), &rect);
  ::SetWindowPos(window_.hwnd(), nullptr, rect.left + 10, rect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(list.IsVisible());

  // A chosen proposal is looked up at once.
  const size_t before = TaskCount();
  const std::wstring chosen = L"beta";
  ::SendMessageW(Search(), WM_SUGGESTION_CHOSEN, 0, reinterpret_cast<LPARAM>(chosen.c_str()));
  ASSERT_EQ(TaskCount(), before + 1);
  EXPECT_EQ(Prepared(*LastLookup()).text, L"beta");
}

TEST_F(DictionaryWindowTest, PlacementAndLanguageAreKeptAcrossClosing) {
  Open();
  ::SetWindowPos(window_.hwnd(), nullptr, 40, 50, 500, 300, SWP_NOZORDER);
  // Selected without a notification, so it is the closing that has to store the language.
  window_.languageCombo().SelectId(kFrench);
  window_.Close();
  const Options& options = GetOptions();
  EXPECT_EQ(options.language_dictionary, kFrench);
  const RECT saved = options.dictionary_window_placement.rcNormalPosition;
  // rcNormalPosition is in workspace coordinates, which can be shifted against the screen's, so
  // only the size is compared.
  EXPECT_EQ(saved.right - saved.left, 500);
  EXPECT_EQ(saved.bottom - saved.top, 300);

  Open();
  RECT rect{};
  ::GetWindowRect(window_.hwnd(), &rect);
  EXPECT_EQ(rect.right - rect.left, 500);
  EXPECT_EQ(rect.bottom - rect.top, 300);
  controls::LanguagesComboSimple& combo = window_.languageCombo();
  EXPECT_EQ(combo.GetId(combo.GetCurSel()), kFrench);
}

TEST_F(DictionaryWindowTest, AReportForAClosedWindowStopsTheTask) {
  Open();
  SetSearchText(L"word");
  Key(VK_RETURN);
  TaskDictionary* task = LastLookup();
  TranslationRecord record = Prepared(*task);
  ASSERT_EQ(Report(TASK_BEGIN, task, &record), 0);
  ASSERT_EQ(Report(TASK_SHOW_WINDOW, task, &record), 0);
  // Closed between the show and the request, while the worker still holds the task.
  window_.Close();
  TranslationRecord result = Result(10, L"word");
  // Both reports are answered with 1 instead of reaching a window that is gone. The task is still
  // valid, as hub_.tasks owns it.
  EXPECT_EQ(Report(TASK_REQUEST, task, &record), 1);
  EXPECT_EQ(Report(TASK_RESULT, task, &result), 1);
  // The next look-up's show creates the window again, empty.
  Open();
  EXPECT_TRUE(window_.page().cards().empty());
}

// A picture for the contact sheet, with the German pack's texts.
TEST_F(DictionaryWindowTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  // Loaded before the window opens, so that its texts are made in German.
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  GetServicesFactory().SetActiveServices({10, 11}, kDictionaryServices);
  Open();
  LookUp(L"house");
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(window_.hwnd(), L"dictionary-de"));
  // The pack is process-wide, and tests after this one compare English texts such as the caption.
  GetLanguagePack().Clear();
}

}  // namespace
