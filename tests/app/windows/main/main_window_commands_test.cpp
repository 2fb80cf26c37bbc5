/*
 * Sends menu and key commands to the main window and checks their effects: changed options,
 * changed panes, or tasks and commands that reach a recording application window. The fixture
 * opens the window, types text and sends the commands; tests clear the recorded lists just before
 * the step they measure. Options, history and the service factory are shared by the whole process,
 * so a test sets what it needs instead of relying on what another left behind. The last test needs
 * no window and compares the accelerator table in the resources with a list written out by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/tasks/dictionary_task.h"
#include "app/tasks/history_item_task.h"
#include "app/tasks/translation_tasks.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/main/main_window_fixture.h"
#include "tests/support/message_pump.h"

namespace main_window_tests {
namespace {

// Looked up during static initialisation, before a fixture exists, so the lookup cannot depend on
// anything that a SetUp prepares.
const LanguageId kGerman = LanguageFromName(L"German");
const LanguageId kFrench = LanguageFromName(L"French");

std::wstring Text(const controls::RichEditCtrl& pane) {
  std::wstring text;
  pane.GetText(text);
  return text;
}

// Each option command flips its setting.
TEST_F(MainWindowTest, OptionCommandsFlipTheirSettings) {
  Open();
  Options& options = GetOptions();
  struct Case {
    UINT command;
    // A pointer to a member lets one loop read and check a different flag for each command.
    bool Options::*field;
  };
  // Where a menu item and a key have separate ids for one setting, both are listed. The second
  // flips the flag back, so show_top_pane, for example, ends as it began.
  const Case cases[] = {
      {ID_MAIN_SPELL_CHECKING, &Options::spell_checking},
      {ID_MAIN_INSTANT_TRANSLATION, &Options::instant_translation},
      {ID_MAIN_READ_PHONETICALLY, &Options::read_phonetically},
      {ID_MAIN_CLEAR_ON_DROP, &Options::clear_on_drag_drop},
      {ID_MAIN_AUTO_CLEANUP, &Options::auto_cleanup_of_translation},
      {ID_MAIN_SAVE_ON_EXIT, &Options::save_contents_on_exit},
      {ID_MAIN_MINIMIZE_TO_TRAY, &Options::minimize_to_tray_on_minimize},
      {ID_MAIN_CLOSE_TO_TRAY, &Options::minimize_to_tray_on_close},
      {ID_MAIN_BACK_TRANSLATION, &Options::back_translation},
      {ID_MAIN_BACK_TRANSLATION_KEY, &Options::back_translation},
      {ID_MAIN_SHOW_TOP_PANE, &Options::show_top_pane},
      {ID_MAIN_TOP_PANE_KEY, &Options::show_top_pane},
      {ID_MAIN_SHOW_MIDDLE_PANE, &Options::show_middle_pane},
      {ID_MAIN_MIDDLE_PANE_KEY, &Options::show_middle_pane},
      {ID_MAIN_SHOW_SERVICES_PANE, &Options::show_services_pane},
      {ID_MAIN_SERVICES_PANE_KEY, &Options::show_services_pane},
      {ID_MAIN_ALWAYS_DETECT, &Options::always_detect_language},
  };
  for (const Case& item : cases) {
    // Read just before the command, so the check holds whatever the default is and however often
    // the flag was flipped earlier in the loop.
    const bool before = options.*item.field;
    Command(item.command);
    EXPECT_EQ(options.*item.field, !before) << item.command;
  }
  // The setting must also have reached the open input pane, not only the options.
  EXPECT_TRUE(window.inputPane().HasSpellChecking() == options.spell_checking);
  // These commands set a value instead of flipping one: the tray command stores 2 whatever was
  // there before. Sending one twice would change nothing more.
  for (auto [command, action] : {std::pair{ID_MAIN_STARTUP_SHOW, 1},
                                 {ID_MAIN_STARTUP_TRAY, 2},
                                 {ID_MAIN_STARTUP_RESTORE, 0}}) {
    Command(command);
    EXPECT_EQ(options.main_window_startup_action, action);
  }
}

// Commands that the application window carries out.
TEST_F(MainWindowTest, WindowCommandsGoToTheApplicationWindow) {
  Open();
  // Several ids can lead to one application command, as a menu item and its key do for the
  // history. The look-up command belongs here only while no text is selected; with a selection it
  // posts a task, which TextCommands checks.
  const std::pair<UINT, UINT> cases[] = {
      {ID_MAIN_OPTIONS, ID_TRAY_OPTIONS},     {ID_MAIN_ABOUT, ID_TRAY_ABOUT},
      {ID_MAIN_EXIT, ID_TRAY_EXIT},           {ID_MAIN_HISTORY, ID_TRAY_HISTORY},
      {ID_MAIN_HISTORY_KEY, ID_TRAY_HISTORY}, {ID_MAIN_SHOW_FULL_HISTORY, ID_TRAY_HISTORY},
      {ID_MAIN_KEYBOARD, ID_TRAY_KEYBOARD},   {ID_MAIN_KEYBOARD_KEY, ID_TRAY_KEYBOARD},
      {ID_MAIN_LOOK_UP, ID_TRAY_DICTIONARY},  {ID_MAIN_DICTIONARY_1, ID_TRAY_DICTIONARY},
  };
  for (auto [command, expected] : cases) {
    // Cleared for each case, so a command that is forwarded twice fails the count and is not
    // hidden by earlier entries.
    application.commands.clear();
    Command(command);
    ASSERT_EQ(application.commands.size(), 1u) << command;
    EXPECT_EQ(application.commands[0], expected) << command;
  }
  // The history window needs the history.
  GetOptions().enable_history = false;
  application.commands.clear();
  Command(ID_MAIN_HISTORY_KEY);
  EXPECT_TRUE(application.commands.empty());
}

TEST_F(MainWindowTest, LanguageCommands) {
  Options& options = GetOptions();
  // The pair commands count from their first id, so the first id plus 1 means index 1 here, French
  // to English.
  options.language_pairs = {{kLanguageEnglish, kGerman}, {kFrench, kLanguageEnglish}};
  Open();
  Type(L"text");
  // Drops whatever opening and typing posted, so that what is found later comes from the commands.
  application.tasks.clear();

  Command(ID_MAIN_LANGUAGE_PAIR_1 + 1);
  EXPECT_EQ(options.language_from, kFrench);
  EXPECT_EQ(options.language_to, kLanguageEnglish);
  auto* quiet = application.LastTask<windows::tasks::TaskTranslateInMainWindow>();
  ASSERT_NE(quiet, nullptr);
  EXPECT_FALSE(quiet->flag());

  // Swapping translates nothing.
  application.tasks.clear();
  Command(ID_MAIN_SWAP_LANGUAGES);
  // The pair before was French to English, so the swap leaves English as the source and French as
  // the target. The combos are compared by language id, not by row.
  EXPECT_EQ(window.sourceCombo().GetId(window.sourceCombo().GetCurSel()), kLanguageEnglish);
  EXPECT_EQ(window.targetCombo().GetId(window.targetCombo().GetCurSel()), kFrench);
  EXPECT_TRUE(application.tasks.empty());

  Command(ID_MAIN_DETECT_LANGUAGES);
  EXPECT_EQ(options.language_from, kLanguageAutoDetect);
  EXPECT_EQ(options.language_to, kLanguageAutoDetect);
  EXPECT_EQ(application.tasks.size(), 1u);

  // Pair 3 does not exist; menu pair 0 does.
  Command(ID_MAIN_LANGUAGE_PAIR_1 + 2);
  // Index 2 lies past the two stored pairs, so the auto-detect choice of the step before must
  // still stand.
  EXPECT_EQ(options.language_from, kLanguageAutoDetect);
  // The menu has its own range of ids for the same list; its first one means index 0, English to
  // German.
  Command(ID_MAIN_PAIR_FIRST);
  EXPECT_EQ(options.language_from, kLanguageEnglish);
  EXPECT_EQ(options.language_to, kGerman);
}

TEST_F(MainWindowTest, ServiceSwitchCommands) {
  Open();
  Type(L"text");
  application.tasks.clear();
  // Starting from service 2, the next is 3 and the one after that is 1 again. The direct command
  // below counts from its first id, so plus 1 selects the second place, service 2.
  Activate({2});
  Command(ID_MAIN_NEXT_SERVICE);
  ServiceIdList active;
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, ServiceIdList({3}));
  // Changing the service with text in the input pane translates that text again, and only once.
  EXPECT_EQ(application.tasks.size(), 1u);
  Command(ID_MAIN_NEXT_SERVICE);
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, ServiceIdList({1})) << "wraps";
  Command(ID_MAIN_SERVICE_1 + 1);
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, ServiceIdList({2}));
  // Beyond the bar and while busy nothing changes.
  Command(ID_MAIN_SERVICE_1 + 5);
  // Set after the command for a place beyond the bar, so that one is refused for its index and the
  // next one only because the application is busy. The single read below covers both.
  application.idle = false;
  Command(ID_MAIN_PREVIOUS_SERVICE);
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, ServiceIdList({2}));
}

TEST_F(MainWindowTest, TextCommands) {
  Open();
  Type(L"hello");
  // The outer spaces show that the text is trimmed on its way to the input pane.
  window.outputPane().SetText(L"  hallo  ", kGerman);
  Command(ID_MAIN_TO_INPUT);
  EXPECT_EQ(Text(window.inputPane()), L"hallo");

  // A selection in the output pane is looked up into the dictionary language.
  GetOptions().language_dictionary = kFrench;
  ::SetFocus(window.outputPane().hwnd());
  window.outputPane().SetSelection(0, 4);
  application.commands.clear();
  Command(ID_MAIN_LOOK_UP);
  // The command that opens the dictionary window when nothing is selected now posts a task, and
  // the empty command list shows that it does not do both.
  auto* lookUp = application.LastTask<windows::tasks::TaskDictionary>();
  ASSERT_NE(lookUp, nullptr);
  EXPECT_TRUE(application.commands.empty());

  // Starting anew has to drop the stored results as well as the visible text of both panes.
  Command(ID_MAIN_NEW);
  EXPECT_TRUE(window.inputPane().IsEmpty());
  EXPECT_TRUE(window.outputPane().IsEmpty());
  EXPECT_TRUE(window.results().empty());

  // Without a help file the line names the file looked for.
  Command(ID_MAIN_HELP);
  // The help command writes its answer into the input pane, which the step before has emptied. The
  // text is checked in pieces because the version and the folder differ between builds and
  // machines.
  const std::wstring help = Text(window.inputPane());
  EXPECT_EQ(help.rfind(L"Verbalynx Version ", 0), 0u) << help;
  EXPECT_NE(help.find(L"Cannot find file: "), std::wstring::npos) << help;
  EXPECT_NE(help.find(L"\\Locales\\"), std::wstring::npos) << help;
  // The file name has 8 characters, so the path must end the text with no line break or other
  // words after it.
  EXPECT_EQ(help.substr(help.size() - 8), L"help.txt");

  Command(ID_MAIN_FULL_SCREEN);
  EXPECT_TRUE(window.fullScreen());
  // Escape leaves full screen first, then closes the window.
  Command(IDCANCEL);
  EXPECT_FALSE(window.fullScreen());
  EXPECT_TRUE(window.IsWindow());
  Command(IDCANCEL);
  EXPECT_FALSE(window.IsWindow());
}

TEST_F(MainWindowTest, HistoryNavigationPostsTheRenderingTask) {
  Open();
  History& history = GetHistory();
  for (const wchar_t* text : {L"one", L"two"}) {
    TranslationRecord record;
    record.serviceId = 1;
    record.text = text;
    record.translation = text;
    record.source = kLanguageEnglish;
    record.target = kGerman;
    history.Add(&record);
  }
  // Navigation starts from a reset position, so one step back reaches the newest record. "two" was
  // added last and is expected; "one" would mean that the first step skipped a record.
  history.Navigate(kHistoryReset);
  application.tasks.clear();
  Command(ID_MAIN_HISTORY_BACK);
  auto* render = application.LastTask<windows::tasks::TaskRenderHistoryItemInMainWindow>();
  ASSERT_NE(render, nullptr);
  ASSERT_NE(render->entry(), nullptr);
  EXPECT_EQ(render->entry()->text, L"two");
  // The task is addressed to the application window, not to the main window that received the
  // command.
  EXPECT_EQ(render->target(), application.hwnd());
}

TEST_F(MainWindowTest, SystemCloseAndMinimizeFollowTheTraySettings) {
  Options& options = GetOptions();
  options.minimize_to_tray_on_close = false;
  Open();
  ::SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  // Lets posted messages run before the result is checked, since closing may finish only after the
  // system command returns.
  testing_support::PumpPending();
  ASSERT_EQ(application.commands.size(), 1u);
  // Without the tray setting, closing asks the application to exit. The main window itself stays
  // open, and the next step uses it again.
  EXPECT_EQ(application.commands[0], static_cast<UINT>(ID_TRAY_EXIT));

  options.minimize_to_tray_on_close = true;
  ::SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  testing_support::PumpPending();
  EXPECT_FALSE(window.IsWindow());
  // Still the one command from the first close: going to the tray destroys the window and sends no
  // exit.
  EXPECT_EQ(application.commands.size(), 1u);

  options.minimize_to_tray_on_minimize = true;
  // The close above destroyed the window, so minimising needs a new one.
  Open();
  ::SendMessageW(window.hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  testing_support::PumpPending();
  EXPECT_FALSE(window.IsWindow());
  EXPECT_EQ(window.owner_window(), nullptr);
}

// The accelerator table as the resource holds it, against the keys the
// window and the popup answer.
TEST(MainWindowAcceleratorsTest, TableHoldsEveryKey) {
  HACCEL table =
      ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_ACCELERATORS));
  ASSERT_NE(table, nullptr);
  // Called without a buffer, the function returns the number of entries, which sizes the vector
  // for the second call.
  std::vector<ACCEL> entries(::CopyAcceleratorTableW(table, nullptr, 0));
  ::CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
  ::DestroyAcceleratorTable(table);
  // The command ids are plain numbers on purpose of the check: a changed id in the resources then
  // fails here, whereas a named constant would change along with it. Letters are virtual key codes
  // and so upper case.
  std::vector<ACCEL> expected = {
      {FVIRTKEY | FALT, VK_LEFT, 32873},
      {FVIRTKEY | FALT, VK_RIGHT, 32874},
      {FVIRTKEY | FCONTROL, VK_TAB, 32824},
      {FVIRTKEY | FCONTROL | FSHIFT, VK_TAB, 32831},
      {FVIRTKEY | FCONTROL, VK_RETURN, 32799},
      {FVIRTKEY | FCONTROL, 'N', 32800},
      {FVIRTKEY | FCONTROL, 'H', 32801},
      {FVIRTKEY | FCONTROL, 'K', 32802},
      {FVIRTKEY | FCONTROL, 'D', 32863},
      {FVIRTKEY | FCONTROL, 'B', 32892},
      {FVIRTKEY | FCONTROL, 'I', 32829},
      {FVIRTKEY | FCONTROL, VK_F1, 32882},
      {FVIRTKEY | FCONTROL, VK_F2, 32883},
      {FVIRTKEY | FCONTROL, VK_F3, 32884},
      {FVIRTKEY | FCONTROL, VK_UP, 32895},
      {FVIRTKEY | FSHIFT, VK_ESCAPE, 32843},
      {FVIRTKEY, VK_F11, 32923},
  };
  // The digits 1 to 9 come with three sets of modifiers, each with its own run of ids. For n = 2
  // the key is '3' and the ids are 32836, 32900 and 32853.
  for (WORD n = 0; n < 9; ++n) {
    expected.push_back(
        {FVIRTKEY | FCONTROL, static_cast<WORD>('1' + n), static_cast<WORD>(32834 + n)});
    expected.push_back(
        {FVIRTKEY | FCONTROL | FALT, static_cast<WORD>('1' + n), static_cast<WORD>(32898 + n)});
    expected.push_back(
        {FVIRTKEY | FCONTROL | FSHIFT, static_cast<WORD>('1' + n), static_cast<WORD>(32851 + n)});
  }
  // 17 single entries and 9 times 3 digit keys make 44. As the expected entries all differ, equal
  // sizes and a match for each one also prove that the table holds nothing else.
  ASSERT_EQ(entries.size(), 44u);
  ASSERT_EQ(expected.size(), 44u);
  for (const ACCEL& want : expected) {
    bool found = false;
    // The order of the table does not matter. Bit 0x80 is masked out because it is none of the
    // modifier or key type flags compared here.
    for (const ACCEL& have : entries)
      found |= (have.fVirt & ~0x80) == want.fVirt && have.key == want.key && have.cmd == want.cmd;
    EXPECT_TRUE(found) << want.cmd << " key " << want.key;
  }
}

}  // namespace
}  // namespace main_window_tests
