/*
 * Checks how an object attaches to a control and lets go of it, either through Detach or because
 * the control is destroyed. WM_APP serves as the probe: the answer 5 comes from the object, 0 from
 * the bare edit. One test adds and removes a foreign subclass above ours, the other lets two
 * objects compete for one control.
 */
#include "platform/gui/control_subclass.h"

#include <gtest/gtest.h>

#include "platform/gui/comctl_subclass.h"
#include "tests/platform/test_windows.h"

namespace {

class CountingSubclass : public wingui::ControlSubclass {
 public:
  int seen = 0;
  int finals = 0;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    if (msg == WM_APP) {
      ++seen;
      result = 5;
      return true;
    }
    return ControlSubclass::ProcessMessage(msg, wparam, lparam, result);
  }
  void OnFinalMessage(HWND) override { ++finals; }
};

// Counts the probe and passes everything on. The data value is the address of the caller's
// counter, which must live as long as this subclass is installed.
LRESULT CALLBACK PassThrough(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR data) {
  if (msg == WM_APP) ++*reinterpret_cast<int*>(data);
  return wingui::comctl::DefSubclassProc(hwnd, msg, wparam, lparam);
}

HWND CreateEdit(HWND parent) {
  return ::CreateWindowExW(0, L"Edit", L"text", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent,
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

TEST(SubclassTest, SurvivesAnotherSubclassBeingRemoved) {
  platform_tests::RecordingWindow parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  HWND edit = CreateEdit(parent.hwnd());
  ASSERT_NE(edit, nullptr);

  CountingSubclass ours;
  ASSERT_TRUE(ours.Attach(edit));
  // The skin's subclass comes and goes with id 100.
  int skinSeen = 0;
  ASSERT_TRUE(wingui::comctl::SetWindowSubclass(edit, PassThrough, 100,
                                                reinterpret_cast<DWORD_PTR>(&skinSeen)));
  // Procedure and id together name a subclass, so the removal repeats both.
  ASSERT_TRUE(wingui::comctl::RemoveWindowSubclass(edit, PassThrough, 100));

  EXPECT_EQ(::SendMessageW(edit, WM_APP, 0, 0), 5);
  EXPECT_EQ(ours.seen, 1);
  EXPECT_EQ(skinSeen, 0);
  // Everything else still reaches the edit itself.
  ::SetWindowTextW(edit, L"changed");
  wchar_t text[16] = {};
  ::GetWindowTextW(edit, text, 16);
  EXPECT_STREQ(text, L"changed");
  parent.Destroy();
  // Destroying the parent destroys the edit, and the object must be told exactly once.
  EXPECT_EQ(ours.finals, 1);
  EXPECT_FALSE(ours.attached());
}

TEST(SubclassTest, OneObjectPerControlAndDetachRestoresTheControl) {
  platform_tests::RecordingWindow parent;
  ASSERT_NE(parent.CreateTopLevel(), nullptr);
  HWND edit = CreateEdit(parent.hwnd());
  CountingSubclass first;
  CountingSubclass second;
  ASSERT_TRUE(first.Attach(edit));
  EXPECT_FALSE(second.Attach(edit));
  first.Detach();
  // The edit has no use for WM_APP and answers 0, which shows that the first object is out of the
  // way.
  EXPECT_EQ(::SendMessageW(edit, WM_APP, 0, 0), 0);
  EXPECT_EQ(first.seen, 0);
  EXPECT_TRUE(second.Attach(edit));
  EXPECT_EQ(::SendMessageW(edit, WM_APP, 0, 0), 5);
  parent.Destroy();
}

}  // namespace
