// What the tests of the general options pages share: a stand-in for the
// application window that records the change codes it hears, and the real
// options window hosting one page at a time over a data folder of its own.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/windows/options/options_window.h"
#include "app/windows/options/page.h"
#include "platform/gui/window.h"
#include "tests/support/test_paths.h"

namespace general_pages_tests {

class ChangeRecorder : public wingui::Window {
 public:
  ~ChangeRecorder() override { Destroy(); }
  HWND Create();
  std::vector<int> codes;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

class GeneralPagesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the options window with the page as its only page.
  template <class P>
  P& Open(std::unique_ptr<P> page, int windowId) {
    P* raw = page.get();
    OpenPage(std::move(page), windowId);
    return *raw;
  }
  void OpenPage(std::unique_ptr<windows::PageBase> page, int windowId);
  void Close();

  // Presses Apply; the codes heard during it.
  std::vector<int> Apply();
  bool ApplyEnabled() const;
  void DisableApply() const;

  HWND Dialog() const { return window_->hwnd(); }
  HWND Item(int id) const;
  // A click as the user makes it: the box toggles and tells its page.
  void Click(int id) const;
  // Chooses the combo item with the exact text and tells the page.
  bool ChooseText(int id, const std::wstring& text) const;
  std::wstring ComboText(int id) const;
  void SetText(int id, const std::wstring& text) const;
  std::wstring Text(int id) const;

  testing_support::TempFolder data_;
  ChangeRecorder app_;
  std::unique_ptr<windows::OptionsWindow> window_;
  windows::PageBase* page_ = nullptr;
};

// Writes the window's picture as a PNG file; the folder is made when missing.
bool SaveWindowPicture(HWND window, const std::wstring& path);
// Where the contact sheet goes: "screenshots" in the build folder.
std::wstring ScreenshotFolder();

}  // namespace general_pages_tests
