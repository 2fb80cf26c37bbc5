/*
 * Checks the hot-key page of the options dialog, from the mapping of list rows to settings slots
 * up to editing, clearing and applying keys. A page subclass answers the key dialog from preset
 * values, so no modal window opens during a test. The fixture sends the list's notifications
 * straight to the page; edits stay in the page's rows until Apply writes them to the global
 * options. Stored keys must be set before the page opens, because the rows are filled then.
 */
#include "app/windows/options/page_hot_keys.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/windows/options_pages/general_pages_fixture.h"

namespace {

using general_pages_tests::GeneralPagesTest;
using windows::PageHotkeys;

TEST(PageHotKeysRules, RowsMapToTheirSettingsSlots) {
  const HotKeyIndex expected[] = {
      kHotKeyMainWindow,
      kHotKeyPopupWindow,
      kHotKeyDictionary,
      kHotKeyHistory,
      kHotKeyKeyboard,
      kHotKeyListenText,
      kHotKeyCopyTranslation,
      kHotKeyReplaceSelection,
      kHotKeySwitchMouseMode,
      kHotKeyTranslateClipboard,
      kHotKeyTranslateClipboardInMainWindow,
      kHotKeyTranslateClipboardInPopupWindow,
      kHotKeyDictionaryClipboard,
      kHotKeyConvertTextLayout,
      kHotKeyListenTranslation,
      kHotKeyTextRecognition,
      kHotKeySpeechInput,
  };
  // Ties this table to the page's row count, so a row added there without an entry here stops the
  // build.
  static_assert(std::size(expected) == windows::kHotKeyRowCount);
  for (int row = 0; row < windows::kHotKeyRowCount; ++row)
    EXPECT_EQ(windows::HotKeyRowSlot(row), expected[row]) << row;
  // Rows outside 0 to 16 give kHotKeyCount, which is no slot, so callers can tell a bad row from a
  // real one.
  EXPECT_EQ(windows::HotKeyRowSlot(17), kHotKeyCount);
  EXPECT_EQ(windows::HotKeyRowSlot(-1), kHotKeyCount);
}

// Answers the hot-key dialog with a value of the test's choosing.
class ScriptedHotkeysPage : public PageHotkeys {
 public:
  bool answer = true;
  HotKey chosen;
  HotKey askedWith;
  std::wstring askedFor;
  int asked = 0;

 protected:
  // Records what the page passed in, then plays the user. On a cancel, out is left untouched, so
  // the page has to go by the return value.
  bool AskForHotKey(HotKey current, const std::wstring& name, HotKey& out) override {
    ++asked;
    askedWith = current;
    askedFor = name;
    if (answer) out = chosen;
    return answer;
  }
};

class PageHotKeysTest : public GeneralPagesTest {
 protected:
  ScriptedHotkeysPage& OpenHotKeys() {
    return Open(std::make_unique<ScriptedHotkeysPage>(), PageHotkeys::kWindowId);
  }
  HWND List() const { return Item(IDC_HOT_KEYS_LIST); }
  std::wstring Cell(int row, int column) const {
    wchar_t text[128] = {};
    ListView_GetItemText(List(), row, column, text, 128);
    return text;
  }
  // Sends the notification the list would send, without moving the mouse. Row -1 is what a list
  // view reports for a click beside its items.
  void DoubleClick(int row) const {
    NMITEMACTIVATE activate{};
    activate.hdr.hwndFrom = List();
    activate.hdr.idFrom = IDC_HOT_KEYS_LIST;
    activate.hdr.code = NM_DBLCLK;
    activate.iItem = row;
    ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_HOT_KEYS_LIST,
                   reinterpret_cast<LPARAM>(&activate));
  }
  // The key notification names no row, so the page has to look up the selected one itself.
  void PressDelete() const {
    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = List();
    key.hdr.idFrom = IDC_HOT_KEYS_LIST;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_HOT_KEYS_LIST, reinterpret_cast<LPARAM>(&key));
  }
  void SelectRow(int row) const {
    ListView_SetItemState(List(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
};

TEST_F(PageHotKeysTest, ListsTheSeventeenRowsInTheirOrderWithTheStoredKeys) {
  Options& options = GetOptions();
  options.hot_keys[kHotKeyConvertTextLayout].SetValue(0x0341);
  options.hot_keys[kHotKeyListenTranslation].SetValue(0x0242);
  OpenHotKeys();
  ASSERT_EQ(ListView_GetItemCount(List()), 17);
  EXPECT_EQ(Cell(0, 0), L"Show main window");
  EXPECT_EQ(Cell(0, 1), options.hot_keys[kHotKeyMainWindow].ToString());
  EXPECT_EQ(Cell(6, 0), L"Copy translation to clipboard");
  EXPECT_EQ(Cell(13, 0), L"Convert text layout");
  EXPECT_EQ(Cell(13, 1), HotKey(0x0341).ToString());
  EXPECT_EQ(Cell(14, 0), L"Listen to selected text translation");
  EXPECT_EQ(Cell(16, 0), L"Speech input");
  EXPECT_EQ(Cell(3, 1), L"");  // none
  EXPECT_TRUE(ListView_GetExtendedListViewStyle(List()) & LVS_EX_FULLROWSELECT);

  RECT client{};
  ::GetClientRect(List(), &client);
  // The division comes before the doubling: a client width of 200 gives 66 and 132, not 133.
  // Together the columns never exceed the client width.
  EXPECT_EQ(ListView_GetColumnWidth(List(), 0), 2 * (client.right / 3));
  EXPECT_EQ(ListView_GetColumnWidth(List(), 1), client.right / 3);
}

TEST_F(PageHotKeysTest, EditingARowSetsItsKeyAndApplyWritesItsOwnSlot) {
  ScriptedHotkeysPage& page = OpenHotKeys();
  EXPECT_EQ(Apply(), std::vector<int>{});  // nothing changed

  page.chosen = HotKey(0x0654);  // Ctrl+Shift+T
  DoubleClick(13);
  EXPECT_EQ(page.asked, 1);
  EXPECT_EQ(page.askedFor, L"Convert text layout");
  EXPECT_EQ(Cell(13, 1), HotKey(0x0654).ToString());
  EXPECT_TRUE(ApplyEnabled());

  // A second edit in the neighbouring row before a single Apply shows that pending keys are kept
  // per row and each reaches its own slot.
  page.chosen = HotKey(0x0255);
  DoubleClick(14);
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedHotKeys});
  const Options& options = GetOptions();
  EXPECT_EQ(options.hot_keys[kHotKeyConvertTextLayout].GetValue(), 0x0654);
  EXPECT_EQ(options.hot_keys[kHotKeyListenTranslation].GetValue(), 0x0255);
  EXPECT_EQ(options.hot_keys[kHotKeyCopyTranslation].GetValue(), 0);
  EXPECT_EQ(Apply(), std::vector<int>{});
}

TEST_F(PageHotKeysTest, CancelOrADoubleBitAloneLeavesNoKey) {
  ScriptedHotkeysPage& page = OpenHotKeys();
  // Apply is switched off first so that a later enabled state can only come from the edit under
  // test.
  DisableApply();
  page.answer = false;
  DoubleClick(1);
  EXPECT_EQ(page.askedWith.GetValue(), GetOptions().hot_keys[kHotKeyPopupWindow].GetValue());
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_EQ(Cell(1, 1), GetOptions().hot_keys[kHotKeyPopupWindow].ToString());

  page.answer = true;
  // The double bit without a key counts as no key at all: the cell goes empty and 0 is stored.
  page.chosen = HotKey(HotKey::kDoubleBit);
  DoubleClick(1);
  EXPECT_EQ(Cell(1, 1), L"");
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedHotKeys});
  EXPECT_EQ(GetOptions().hot_keys[kHotKeyPopupWindow].GetValue(), 0);

  // A double click beside the rows asks nothing.
  DoubleClick(-1);
  // The two calls are the cancelled and the accepted one; the click on row -1 added none.
  EXPECT_EQ(page.asked, 2);
}

TEST_F(PageHotKeysTest, DeleteClearsTheSelectedRowOnly) {
  OpenHotKeys();
  DisableApply();
  PressDelete();  // no row selected
  EXPECT_FALSE(ApplyEnabled());
  EXPECT_EQ(Apply(), std::vector<int>{});

  SelectRow(2);
  // Selecting the row is kept apart from the key press, so only the deletion can enable Apply
  // here.
  DisableApply();
  PressDelete();
  EXPECT_EQ(Cell(2, 1), L"");
  EXPECT_TRUE(ApplyEnabled());
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedHotKeys});
  EXPECT_EQ(GetOptions().hot_keys[kHotKeyDictionary].GetValue(), 0);
  EXPECT_NE(GetOptions().hot_keys[kHotKeyMainWindow].GetValue(), 0);
}

TEST_F(PageHotKeysTest, TheSwitchGreysTheListAndIsWrittenWithTheRows) {
  OpenHotKeys();
  EXPECT_TRUE(::IsWindowEnabled(List()));
  Click(IDC_HOT_KEYS_ENABLE);
  EXPECT_FALSE(::IsWindowEnabled(List()));
  EXPECT_EQ(Apply(), std::vector<int>{kOptionsChangedHotKeys});
  EXPECT_FALSE(GetOptions().enable_hot_keys);
  // Greying the list does not clear its keys; Apply still writes the rows as they are.
  EXPECT_EQ(GetOptions().hot_keys[kHotKeyMainWindow].GetValue(), 0x8200);
}

TEST_F(PageHotKeysTest, ALanguageChangeRenamesTheRowsFromTheStoredKeys) {
  ScriptedHotkeysPage& page = OpenHotKeys();
  // This edit is never applied. The language change fills the rows again from the options, so the
  // pending key is dropped and the stored one returns.
  page.chosen = HotKey(0x0241);
  DoubleClick(0);
  ASSERT_TRUE(GetLanguagePack().Parse(
      LR"({"Windows": [{"Id": 16, "Controls": [[1165, [[0, "Hauptfenster zeigen"]]]]}]})"));
  EXPECT_EQ(Cell(0, 0), L"Hauptfenster zeigen");
  // The pack names row 0 only; the other rows fall back to their built-in names.
  EXPECT_EQ(Cell(1, 0), L"Show popup window");
  EXPECT_EQ(Cell(0, 1), GetOptions().hot_keys[kHotKeyMainWindow].ToString());
}

}  // namespace
