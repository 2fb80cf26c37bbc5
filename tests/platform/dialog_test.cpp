/*
 * Runs one dialog template through wingui::Dialog in three ways: modeless, modal, and as a child
 * made from a copy with another style. TestDialog records the messages, the init parameter and the
 * button presses, from which the tests check order and routing. The ids below must match a dialog
 * template in the test program's resources.
 */
#include "platform/gui/dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gui/window_util.h"
#include "tests/platform/test_windows.h"

namespace {

constexpr int kTestDialog = 200;
constexpr int kTestEdit = 201;
constexpr int kTestButton = 202;

class TestDialog : public wingui::Dialog {
 public:
  TestDialog() : Dialog(kTestDialog) {}
  std::vector<UINT> messages;
  LPARAM initParam = 0;
  int pressed = 0;
  // Makes the dialog press its own button and end with 77, so that DoModal returns without a user.
  bool endOnPress = false;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    messages.push_back(msg);
    if (msg == WM_APP) {
      result = 42;  // goes back through DWLP_MSGRESULT
      return true;
    }
    return Dialog::ProcessMessage(msg, wparam, lparam, result);
  }
  bool OnInitDialog(HWND focus, LPARAM param) override {
    initParam = param;
    wingui::SetText(GetItem(kTestEdit), L"initial");
    // Posted, not sent: the command waits in the queue, so EndDialog is not called while
    // WM_INITDIALOG is still being handled.
    if (endOnPress) ::PostMessageW(hwnd(), WM_COMMAND, MAKEWPARAM(kTestButton, BN_CLICKED), 0);
    return true;
  }
  void OnCommand(UINT code, UINT id, HWND control) override {
    if (id == kTestButton) {
      ++pressed;
      if (endOnPress) EndDialog(77);
      return;
    }
    // Gives back commands with other ids, which would otherwise count as handled here.
    SetHandled(false);
  }
};

// Gives messages.size() when the message never came, so an absent message sorts after every
// recorded one.
size_t IndexOf(const std::vector<UINT>& messages, UINT msg) {
  return static_cast<size_t>(std::find(messages.begin(), messages.end(), msg) - messages.begin());
}

TEST(DialogTest, ModelessDialogFromTemplateSeesSetFontFirst) {
  TestDialog dialog;
  HWND hwnd = dialog.Create(nullptr, 1234);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(dialog.initParam, 1234);
  size_t font = IndexOf(dialog.messages, WM_SETFONT);
  size_t init = IndexOf(dialog.messages, WM_INITDIALOG);
  ASSERT_LT(init, dialog.messages.size());
  // Since init is known to be a real position, this also proves that WM_SETFONT came at all: a
  // missing one would give size().
  EXPECT_LT(font, init);
  EXPECT_EQ(wingui::GetText(dialog.GetItem(kTestEdit)), L"initial");
  EXPECT_TRUE(wingui::HasClassName(hwnd, L"#32770"));

  EXPECT_EQ(::SendMessageW(hwnd, WM_APP, 0, 0), 42);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(kTestButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(dialog.GetItem(kTestButton)));
  EXPECT_EQ(dialog.pressed, 1);

  EXPECT_TRUE(dialog.EndDialog(0));  // modeless: destroys it
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

TEST(DialogTest, ModalDialogReturnsTheResultOfEndDialog) {
  TestDialog dialog;
  dialog.endOnPress = true;
  EXPECT_EQ(dialog.DoModal(nullptr, 5), 77);
  EXPECT_EQ(dialog.pressed, 1);
  EXPECT_EQ(dialog.initParam, 5);
  EXPECT_EQ(dialog.hwnd(), nullptr);
}

// A child dialog inside a window, built from the same template with its
// style changed in memory.
TEST(DialogTest, ChildDialogFromAnInMemoryTemplate) {
  HRSRC resource = ::FindResourceW(nullptr, MAKEINTRESOURCEW(kTestDialog), RT_DIALOG);
  ASSERT_NE(resource, nullptr);
  DWORD size = ::SizeofResource(nullptr, resource);
  const void* data = ::LockResource(::LoadResource(nullptr, resource));
  // The resource itself is read-only memory, so the style is changed in a copy. It lies at offset
  // 12, after fields of 2 + 2 + 4 + 4 bytes.
  std::vector<BYTE> bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  // DLGTEMPLATEEX: version, signature, help id, extended style, style.
  DWORD* style = reinterpret_cast<DWORD*>(bytes.data() + 12);
  *style = (*style & ~(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_SYSMENU)) | WS_CHILD | WS_VISIBLE;

  platform_tests::RecordingWindow parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  TestDialog child;
  HWND hwnd =
      child.CreateIndirect(parent.hwnd(), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), 9);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(::GetParent(hwnd), parent.hwnd());
  EXPECT_EQ(child.initParam, 9);
  // Destroying a parent window destroys its children too, so the child object must notice the loss
  // of a window it did not close itself.
  parent.Destroy();
  EXPECT_EQ(child.hwnd(), nullptr);
}

}  // namespace
