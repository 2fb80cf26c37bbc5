/*
 * Drives a live history window through the messages a user's actions would cause and compares the
 * tree rows with the history, the options and the tasks received. Changes flow both ways:
 * AddResult and other calls on the process-wide history must show up in the tree, and commands
 * sent to the window must reach the history. Tasks go to the fixture's request window, so tests
 * pump messages before counting them. The reading stopper, the language pack and the history
 * capacity are also shared by the process, and the tests that change them put them back
 * themselves.
 */
#include "app/windows/history/history_window.h"

#include <gtest/gtest.h>

#include "app/capture/clipboard.h"
#include "app/tasks/text_tasks.h"
#include "app/windows/history/history_menu.h"
#include "app/tasks/history_item_task.h"
#include "app/windows/popup/popup_requests.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/script/translation_record.h"
#include "tests/app/windows/history/history_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/contact_sheet.h"

namespace history_tests {
namespace {

using Rows = std::vector<std::wstring>;

// The stopper is a plain function pointer and can't capture, so the count lives outside the test.
int readingStops = 0;
bool CountStop() {
  ++readingStops;
  return false;
}

TEST_F(HistoryWindowTest, FollowsEveryChangeOfTheHistory) {
  // Added before opening, so this row comes from the first fill; the later ones come from change
  // notices.
  AddResult(L"one", 3, L"eins");
  Open();
  windows::HistoryTree& tree = window_.tree();
  const windows::ServiceIconList& icons = window_.icons();
  ASSERT_EQ(EntryRows(), (Rows{L"one"}));
  HTREEITEM one = tree.FindEntryItem(Entry(L"one"));
  EXPECT_TRUE(tree.IsBold(one));
  // A plain entry has a picture of its own, while a result carries the icon of its service.
  EXPECT_EQ(tree.GetItemImage(one), icons.GetIndex(windows::kPlainEntryImageId));
  HTREEITEM result = tree.GetFirstChild(one);
  EXPECT_EQ(tree.GetItemText(result), L"eins");
  EXPECT_FALSE(tree.IsBold(result));
  EXPECT_EQ(tree.GetItemImage(result), icons.GetIndex(3));
  EXPECT_NE(icons.GetIndex(3), icons.GetIndex(7));

  // Added, and selected as the newest.
  AddResult(L"two", 7, L"zwei");
  EXPECT_EQ(EntryRows(), (Rows{L"one", L"two"}));
  EXPECT_EQ(tree.GetSelection(), tree.FindEntryItem(Entry(L"two")));

  // A second result joins its entry; the same result again makes it the newest.
  AddResult(L"one", 7, L"ein");
  // A new result for an old entry leaves the order alone; repeating a known result, below, moves
  // the entry to the end.
  EXPECT_EQ(EntryRows(), (Rows{L"one", L"two"}));
  AddResult(L"one", 3, L"eins");
  EXPECT_EQ(EntryRows(), (Rows{L"two", L"one"}));
  // The row has moved, so its handle is looked up again.
  one = tree.FindEntryItem(Entry(L"one"));
  HTREEITEM second = tree.GetNextItem(tree.GetFirstChild(one));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(tree.GetItemText(second), L"ein");
  EXPECT_EQ(tree.GetItemImage(second), icons.GetIndex(7));

  GetHistory().ToggleFavorite(L"", Entry(L"two"));
  EXPECT_EQ(tree.GetItemImage(tree.FindEntryItem(Entry(L"two"))),
            icons.GetIndex(windows::kFavoriteEntryImageId));

  // Moving the history's own position must carry the selection along.
  GetHistory().Navigate(kHistorySetPosition, GetHistory().FindPosition(Entry(L"two")));
  EXPECT_EQ(tree.GetSelection(), tree.FindEntryItem(Entry(L"two")));

  GetHistory().Remove(Entry(L"two"));
  EXPECT_EQ(EntryRows(), (Rows{L"one"}));
  // The removed entry was the selected one, and no neighbour takes its place.
  EXPECT_EQ(tree.GetSelection(), nullptr);

  // Pushed out by the capacity.
  GetHistory().SetCapacity(1);
  // The history holds "one" and has room for one entry, so "three" drives it out and its row must
  // go too.
  AddResult(L"three", 3, L"drei");
  EXPECT_EQ(EntryRows(), (Rows{L"three"}));
  // The history is shared by the process and SetUp sets no capacity, so the limit of 1 could reach
  // later tests.
  GetHistory().SetCapacity(kDefaultHistoryCapacity);

  GetHistory().Clear(false);
  EXPECT_TRUE(EntryRows().empty());
}

TEST_F(HistoryWindowTest, FilterMatchesTextOrTranslationBlindToCase) {
  AddResult(L"Hello World", 3, L"Hallo Welt");
  AddResult(L"cat", 3, L"Katze");
  AddResult(L"dog", 7, L"Hund");
  Open();
  // The filters follow each other in one window, so the empty one also shows that hidden rows come
  // back in their old order.
  const struct {
    const wchar_t* filter;
    Rows rows;
  } cases[] = {
      {L"wor", {L"Hello World"}},
      {L"WOR", {L"Hello World"}},
      // Only in a translation.
      {L"atz", {L"cat"}},
      {L"HUN", {L"dog"}},
      {L"", {L"Hello World", L"cat", L"dog"}},
      {L"nothing", {}},
  };
  for (const auto& c : cases) {
    SetFilter(c.filter);
    EXPECT_EQ(EntryRows(), c.rows) << c.filter;
  }

  // A new entry that does not pass stays out.
  SetFilter(L"bird");
  AddResult(L"fish", 3, L"Fisch");
  EXPECT_TRUE(EntryRows().empty());

  // The filter box's button empties it.
  ::SendMessageW(hwnd(), WM_EDIT_BUTTON,
                 reinterpret_cast<WPARAM>(window_.filter_box().FindButton(IDC_HISTORY_FILTER)), 0);
  EXPECT_EQ(wingui::GetText(Item(IDC_HISTORY_FILTER)), L"");
  // The three first entries and "fish", which was added while the filter hid it.
  EXPECT_EQ(EntryRows().size(), 4u);
}

TEST_F(HistoryWindowTest, FavouritesSwitchShowsOnlyFavourites) {
  AddResult(L"plain", 3, L"schlicht");
  AddResult(L"liked", 3, L"gemocht");
  Open();
  ::CheckDlgButton(hwnd(), IDC_HISTORY_FAVORITES, BST_CHECKED);
  // Setting the check mark sends no notification, so the click is sent separately.
  Command(IDC_HISTORY_FAVORITES, BN_CLICKED);
  EXPECT_TRUE(EntryRows().empty());

  // The switch stays on while the flag changes, so the row has to come and go without another
  // click.
  GetHistory().ToggleFavorite(L"", Entry(L"liked"));
  EXPECT_EQ(EntryRows(), (Rows{L"liked"}));
  GetHistory().ToggleFavorite(L"", Entry(L"liked"));
  EXPECT_TRUE(EntryRows().empty());
}

TEST_F(HistoryWindowTest, ClearKeepsFavouritesTheFirstTime) {
  AddResult(L"plain", 3, L"schlicht");
  AddResult(L"liked", 3, L"gemocht");
  GetHistory().ToggleFavorite(L"", Entry(L"liked"));
  Open();
  Command(IDC_HISTORY_CLEAR, BN_CLICKED);
  EXPECT_EQ(EntryRows(), (Rows{L"liked"}));
  // Only favourites are left now, so the second press takes them as well.
  Command(IDC_HISTORY_CLEAR, BN_CLICKED);
  EXPECT_TRUE(EntryRows().empty());
  EXPECT_TRUE(GetHistory().IsEmpty());
}

TEST_F(HistoryWindowTest, LongTextsShowTheirFirst256Characters) {
  AddResult(std::wstring(300, L'a'), 3, std::wstring(100, L'b'));
  Open();
  // 300 characters shrink to 256 and three dots. The long translation belongs to the row below and
  // isn't listed here.
  EXPECT_EQ(EntryRows(), (Rows{std::wstring(256, L'a') + L"..."}));
}

TEST_F(HistoryWindowTest, DeleteKeyRemovesEntriesButNotResults) {
  AddResult(L"keep", 3, L"behalten");
  AddResult(L"drop", 3, L"fallen");
  Open();
  HWND tree = window_.tree().hwnd();
  // A result is selected first: the key must leave both its row and its entry alone.
  Select(FirstResultRow(L"keep"));
  ::SendMessageW(tree, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(EntryRows(), (Rows{L"keep", L"drop"}));
  EXPECT_EQ(GetHistory().GetCount(), 2u);

  Select(window_.tree().FindEntryItem(Entry(L"drop")));
  ::SendMessageW(tree, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(EntryRows(), (Rows{L"keep"}));
  EXPECT_EQ(Entry(L"drop"), nullptr);

  // The menu's Delete is for entries only as well.
  Select(FirstResultRow(L"keep"));
  // One entry remains from before, and with its result selected the command must not remove it.
  Command(ID_HISTORY_DELETE);
  EXPECT_EQ(GetHistory().GetCount(), 1u);
}

TEST_F(HistoryWindowTest, TooltipsOfEntriesAndResults) {
  AddResult(std::wstring(2000, L'e'), 3, L"Wort");
  Open();
  const std::wstring text(2000, L'e');
  // The lookup uses the full text, though the row shows a shortened one.
  HTREEITEM entry = window_.tree().FindEntryItem(Entry(text));
  // Sends the notification a tree sends when it wants a tooltip. The call is synchronous, so the
  // local buffer holds the answer on return; zeroed beforehand, it reads as empty if nothing was
  // written.
  auto tip = [&](HTREEITEM item) {
    wchar_t buffer[1024] = {};
    NMTVGETINFOTIPW info{};
    info.hdr.hwndFrom = window_.tree().hwnd();
    info.hdr.idFrom = IDC_HISTORY_TREE;
    info.hdr.code = TVN_GETINFOTIPW;
    info.pszText = buffer;
    // The size includes the closing null, which leaves 1023 characters for the text.
    info.cchTextMax = 1024;
    info.hItem = item;
    ::SendMessageW(hwnd(), WM_NOTIFY, IDC_HISTORY_TREE, reinterpret_cast<LPARAM>(&info));
    return std::wstring(buffer);
  };
  EXPECT_EQ(tip(entry), std::wstring(1023, L'e'));
  EXPECT_EQ(tip(window_.tree().GetFirstChild(entry)), L"[Third > English to German]\r\nWort");
}

TEST_F(HistoryWindowTest, CopiesTheTextOfAnEntryAndTheTranslationOfAResult) {
  AddResult(L"bank", 3, L"Ufer");
  Open();
  std::wstring copied;
  Select(window_.tree().FindEntryItem(Entry(L"bank")));
  Command(ID_HISTORY_COPY_TEXT);
  ASSERT_TRUE(GetClipboardText(copied, 0));
  EXPECT_EQ(copied, L"bank");
  // An entry has no translation of its own.
  Command(ID_HISTORY_COPY_TRANSLATION);
  ASSERT_TRUE(GetClipboardText(copied, 0));
  // The clipboard still holds the text copied before, so the command left it untouched.
  EXPECT_EQ(copied, L"bank");

  Select(FirstResultRow(L"bank"));
  Command(ID_HISTORY_COPY_TRANSLATION);
  ASSERT_TRUE(GetClipboardText(copied, 0));
  EXPECT_EQ(copied, L"Ufer");
}

TEST_F(HistoryWindowTest, OpenPostsTheEntryOnlyWhenTheWorkerIsIdle) {
  AddResult(L"first", 3, L"erste");
  AddResult(L"second", 3, L"zweite");
  Open();
  // The result row is selected, not the entry, to show that opening climbs to the parent.
  Select(FirstResultRow(L"first"));
  Command(ID_HISTORY_OPEN);
  // The task arrives as a message to the request window, so it is counted after the queue has run.
  testing_support::PumpPending();
  ASSERT_EQ(request_.tasks.size(), 1u);
  auto* task =
      dynamic_cast<windows::tasks::TaskRenderHistoryItemInMainWindow*>(request_.tasks[0].get());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->entry(), Entry(L"first")) << "a result opens its entry";
  EXPECT_EQ(task->target(), request_.hwnd());

  request_.idle = false;
  Command(ID_HISTORY_OPEN);
  testing_support::PumpPending();
  // Still the one task from before: a busy worker gets nothing.
  EXPECT_EQ(request_.tasks.size(), 1u);

  // The task only hands the pointer on; whoever renders it asks the history.
  TranslationRecord record;
  // Execute makes the request window record the entry's pointer as a number; no pumping is needed
  // in between.
  task->Execute(record);
  ASSERT_EQ(request_.rendered.size(), 1u);
  EXPECT_EQ(windows::FindRenderedHistoryEntry(request_.rendered[0]), Entry(L"first"));
  GetHistory().Remove(Entry(L"first"));
  // The number now points to a removed entry, so it has to be checked against the history and not
  // followed.
  EXPECT_EQ(windows::FindRenderedHistoryEntry(request_.rendered[0]), nullptr);
  EXPECT_EQ(windows::FindRenderedHistoryEntry(0), nullptr);
}

TEST_F(HistoryWindowTest, ListenStopsReadingThenPostsTheTextOfTheRow) {
  // Stands in for the real stopper and is taken out again below, before the checks can end the
  // test early.
  windows::SetReadingStopperForTesting(&CountStop);
  readingStops = 0;
  // A short text keeps only the first part of its result.
  AddResult(L"bank", 3, L"Bank\r\n\r\nUfer");
  Open();
  Select(FirstResultRow(L"bank"));
  Command(ID_HISTORY_LISTEN);
  Select(window_.tree().FindEntryItem(Entry(L"bank")));
  Command(ID_HISTORY_LISTEN);
  // The third command meets a busy worker.
  request_.idle = false;
  Command(ID_HISTORY_LISTEN);
  testing_support::PumpPending();
  windows::SetReadingStopperForTesting(nullptr);

  // Three commands stop the reading three times, busy or not, but just the two idle ones produce a
  // task.
  EXPECT_EQ(readingStops, 3);
  ASSERT_EQ(request_.tasks.size(), 2u);
  std::vector<std::wstring> texts;
  for (const auto& task : request_.tasks) {
    ASSERT_NE(dynamic_cast<windows::tasks::TaskListenText*>(task.get()), nullptr);
    TranslationRecord record;
    // Prepare puts the text to be read into the record, which is how it can be seen from outside.
    task->Prepare(record);
    texts.push_back(record.text);
  }
  // In the order of the commands: the result gives "Bank" without the part after the blank line,
  // the entry its own text.
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"Bank", L"bank"}));
}

TEST_F(HistoryWindowTest, ContextMenuOffersEachKindItsOwnItems) {
  auto commands = [](bool forEntry) {
    windows::HistoryMenu menu;
    std::vector<UINT> ids;
    // A menu that can't be filled yields an empty list, which then fails the comparison.
    if (!menu.Fill(forEntry)) return ids;
    for (int i = 0; i < ::GetMenuItemCount(menu.popup()); ++i) {
      const UINT id = ::GetMenuItemID(menu.popup(), i);
      // Separators have the id 0 and are passed over.
      if (id != 0) ids.push_back(id);
    }
    return ids;
  };
  EXPECT_EQ(commands(true), (std::vector<UINT>{ID_HISTORY_OPEN, ID_HISTORY_COPY_TEXT,
                                               ID_HISTORY_DELETE, ID_HISTORY_LISTEN}));
  EXPECT_EQ(commands(false),
            (std::vector<UINT>{ID_HISTORY_OPEN, ID_HISTORY_COPY_TRANSLATION, ID_HISTORY_LISTEN}));
}

TEST_F(HistoryWindowTest, TakesItsTextsFromTheLanguagePack) {
  // Opened before the pack is parsed, so the texts must change in a window that is already up.
  Open();
  ASSERT_TRUE(
      GetLanguagePack().Parse(LR"({
    "Strings": [[187, "Immer oben"]],
    "Windows": [{"Id": 3, "Caption": "Verlauf", "Controls": [[1067, "Leeren"]]}],
    "Menus": [{"Id": 3, "Items": [[10, "Zeigen"], [40, "Anhoeren"]]}]})"));
  EXPECT_EQ(wingui::GetText(hwnd()), L"Verlauf");
  EXPECT_EQ(wingui::GetText(Item(IDC_HISTORY_CLEAR)), L"Leeren");

  // The menu isn't really opened, so the message that comes before its display is sent by hand;
  // the 1 in the high word marks it as the window menu.
  HMENU system = ::GetSystemMenu(hwnd(), FALSE);
  ::SendMessageW(hwnd(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, 1));
  wchar_t text[64] = {};
  ::GetMenuStringW(system, ui::kTopmostCommand, text, 64, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"Immer oben");

  windows::HistoryMenu menu;
  ASSERT_TRUE(menu.Fill(false));
  ::GetMenuStringW(menu.popup(), ID_HISTORY_OPEN, text, 64, MF_BYCOMMAND);
  EXPECT_STREQ(text, L"Zeigen");
  ::GetMenuStringW(menu.popup(), ID_HISTORY_COPY_TRANSLATION, text, 64, MF_BYCOMMAND);
  // The pack has no text for this item, so the built-in English one stays.
  EXPECT_STREQ(text, L"Copy translation");
  // The pack is shared by the process and TearDown doesn't reset it.
  GetLanguagePack().Clear();
}

// Records whether a menu is up when the timer fires, and closes it.
bool menuWasShown = false;
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  // Thread 0 asks about the foreground thread, and the flag is set while that thread is in menu
  // mode.
  if (::GetGUIThreadInfo(0, &info) && (info.flags & GUI_INMENUMODE)) menuWasShown = true;
  ::EndMenu();
}

TEST_F(HistoryWindowTest, ARightClickOverARowSelectsItAndShowsTheMenu) {
  AddResult(L"first", 3, L"erste");
  AddResult(L"second", 3, L"zweite");
  Open();
  HWND tree = window_.tree().hwnd();
  HTREEITEM first = window_.tree().FindEntryItem(Entry(L"first"));
  RECT label{};
  // TRUE limits the rectangle to the label, so the points derived from it lie on the text and not
  // on the icon.
  ASSERT_TRUE(TreeView_GetItemRect(tree, first, &label, TRUE));
  auto rightClick = [&](POINT client) {
    menuWasShown = false;
    // A popup menu runs its own message loop and would hold the send below until it closes. The
    // timer fires inside that loop after 300 ms and ends the menu; if none appears, the timer is
    // removed unused.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 300, &CloseMenu);
    // The message carries screen coordinates, while the callers give points inside the tree.
    POINT screen = client;
    ::ClientToScreen(tree, &screen);
    ::SendMessageW(hwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree),
                   MAKELPARAM(screen.x, screen.y));
    ::KillTimer(nullptr, timer);
    return menuWasShown;
  };
  // Below every row: nothing.
  RECT client{};
  ::GetClientRect(tree, &client);
  // Two rows don't reach the bottom edge, so this point lies on empty ground.
  EXPECT_FALSE(rightClick(POINT{label.left + 2, client.bottom - 4}));
  // "second" was selected when it was added last, and a click beside the rows must not change
  // that.
  EXPECT_EQ(window_.tree().GetSelection(), window_.tree().FindEntryItem(Entry(L"second")));

  EXPECT_TRUE(rightClick(POINT{label.left + 2, (label.top + label.bottom) / 2}));
  EXPECT_EQ(window_.tree().GetSelection(), first);
}

// A posted click carries the pointer position that the tree reads back.
void ClickAt(HWND tree, POINT client, UINT down, UINT up) {
  POINT screen = client;
  ::ClientToScreen(tree, &screen);
  ::SetCursorPos(screen.x, screen.y);
  // Press and release are both queued before the pump runs, since a tree view waits inside its
  // button-down handling for a release or a drag.
  const LPARAM at = MAKELPARAM(client.x, client.y);
  ::PostMessageW(tree, down, MK_LBUTTON, at);
  ::PostMessageW(tree, up, 0, at);
  testing_support::PumpPending();
}

TEST_F(HistoryWindowTest, AClickOnTheIconTogglesTheFavouriteAndADoubleClickOpensAResult) {
  AddResult(L"star", 3, L"Stern");
  // The result row must be visible, or asking for its rectangle further down would fail.
  GetOptions().expand_history_items = true;
  Open();
  HWND tree = window_.tree().hwnd();
  HTREEITEM entry = window_.tree().FindEntryItem(Entry(L"star"));
  RECT label{};
  ASSERT_TRUE(TreeView_GetItemRect(tree, entry, &label, TRUE));
  // Eight pixels left of the label, at half the row's height, is on the icon.
  const POINT icon{label.left - 8, (label.top + label.bottom) / 2};
  POINT check = {icon.x, icon.y};
  ::ClientToScreen(tree, &check);
  ::SetCursorPos(check.x, check.y);
  POINT now{};
  ::GetCursorPos(&now);
  // Some sessions refuse to move the pointer; the clicks would then be judged at the wrong place,
  // so the test is skipped.
  if (now.x != check.x || now.y != check.y) GTEST_SKIP() << "the pointer cannot be moved here";

  ClickAt(tree, icon, WM_LBUTTONDOWN, WM_LBUTTONUP);
  EXPECT_TRUE(Entry(L"star")->favorite);
  ClickAt(tree, icon, WM_LBUTTONDOWN, WM_LBUTTONUP);
  EXPECT_FALSE(Entry(L"star")->favorite);
  // The label is no icon.
  const POINT text{label.left + 4, icon.y};
  ClickAt(tree, text, WM_LBUTTONDOWN, WM_LBUTTONUP);
  EXPECT_FALSE(Entry(L"star")->favorite);

  HTREEITEM result = window_.tree().GetFirstChild(entry);
  // The label rectangle is reused for the result row, while icon keeps the entry's point for the
  // clicks that follow.
  ASSERT_TRUE(TreeView_GetItemRect(tree, result, &label, TRUE));
  ClickAt(tree, POINT{label.left + 4, (label.top + label.bottom) / 2}, WM_LBUTTONDBLCLK,
          WM_LBUTTONUP);
  ASSERT_EQ(request_.tasks.size(), 1u);
  EXPECT_NE(
      dynamic_cast<windows::tasks::TaskRenderHistoryItemInMainWindow*>(request_.tasks[0].get()),
      nullptr);

  // With only favourites listed, the clicked row goes with its flag.
  ClickAt(tree, icon, WM_LBUTTONDOWN, WM_LBUTTONUP);
  ::CheckDlgButton(hwnd(), IDC_HISTORY_FAVORITES, BST_CHECKED);
  // The click before this set the flag again, so the entry passes the filter.
  Command(IDC_HISTORY_FAVORITES, BN_CLICKED);
  ASSERT_EQ(EntryRows(), (Rows{L"star"}));
  ClickAt(tree, icon, WM_LBUTTONDOWN, WM_LBUTTONUP);
  EXPECT_FALSE(Entry(L"star")->favorite);
  // The row disappears as a consequence of the click on it, so the window must cope with losing it
  // in the middle of its own handling.
  EXPECT_TRUE(EntryRows().empty());
}

TEST_F(HistoryWindowTest, KeepsFilterSwitchAndPlacementAcrossOpenings) {
  AddResult(L"liked", 3, L"gemocht");
  AddResult(L"other", 3, L"andere");
  GetHistory().ToggleFavorite(L"", Entry(L"liked"));
  Open();
  // Differs in case from "liked" and excludes "other", so the filter alone already leaves one row
  // after reopening.
  SetFilter(L"LIK");
  ::CheckDlgButton(hwnd(), IDC_HISTORY_FAVORITES, BST_CHECKED);
  ::SetWindowPos(hwnd(), nullptr, 40, 50, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
  // OK saves the history as well.
  Command(IDOK);
  EXPECT_FALSE(window_.IsWindow());
  const Options& options = GetOptions();
  // The text is stored as typed, not folded to one case.
  EXPECT_EQ(options.history_filter, L"LIK");
  EXPECT_TRUE(options.history_filter_favorites);
  // Zero would mean that no placement had been stored.
  EXPECT_EQ(options.history_window_placement.length, sizeof(WINDOWPLACEMENT));
  // A separate history reads the file, so this proves what is on disk and not what is in memory.
  History saved;
  ASSERT_TRUE(saved.LoadFrom(data_.Child(L"History.json")));
  // Both entries are saved, although the filter hid one of them.
  EXPECT_EQ(saved.GetCount(), 2u);

  Open();
  EXPECT_EQ(wingui::GetText(Item(IDC_HISTORY_FILTER)), L"LIK");
  EXPECT_EQ(::IsDlgButtonChecked(hwnd(), IDC_HISTORY_FAVORITES), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(EntryRows(), (Rows{L"liked"}));
  RECT rect{};
  ::GetWindowRect(hwnd(), &rect);
  // The width of 500 set before closing has come back.
  EXPECT_EQ(rect.right - rect.left, 500);

  // Smaller than its minimum it does not get.
  ::SetWindowPos(hwnd(), nullptr, 0, 0, 50, 40, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
  ::GetWindowRect(hwnd(), &rect);
  // 50 was asked for, but the window holds its lower limit.
  EXPECT_GE(rect.right - rect.left, 350);
}

// A picture for the contact sheet, with the German pack's texts.
TEST_F(HistoryWindowTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  // Loaded before opening, so the window is built with German texts from the start.
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  AddResult(L"house", 3, L"Haus");
  // A second service for the same text, so the picture shows an entry with two results.
  AddResult(L"house", 7, L"Gebäude");
  AddResult(L"The weather is fine today.", 3, L"Das Wetter ist heute schön.");
  Open();
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(hwnd(), L"history-de"));
  // Cleared here so that later tests see the built-in English texts.
  GetLanguagePack().Clear();
}

}  // namespace
}  // namespace history_tests
