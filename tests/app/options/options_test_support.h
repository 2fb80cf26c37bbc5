// What the options tests share: a page of their own that writes what it is
// told into a log, and a stand-in for the application window that logs the
// change codes it hears.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/windows/options/options_pages.h"
#include "app/windows/options/page.h"
#include "platform/gui/window.h"
#include "tests/app/options/test_pages.h"

namespace options_tests {

using Log = std::vector<std::string>;

class LoggingPage : public windows::Page<IDD_TEST_PAGE> {
 public:
  // A change code below 0 sends none on apply.
  LoggingPage(std::string name, Log& log, int changeCode = -1)
      : name_(std::move(name)), log_(log), changeCode_(changeCode) {}

  void OnInit() override;
  void OnApply() override;
  void OnCancel() override { log_.push_back("cancel " + name_); }
  void OnLocaleChanged() override { log_.push_back("locale " + name_); }
  void OnDestroy() override { log_.push_back("destroy " + name_); }

  // Sets the edit's text by program, bracketed as pages do.
  void SetEditTextQuietly(const wchar_t* text);

 private:
  std::string name_;
  Log& log_;
  int changeCode_;
};

class MissingPage : public windows::Page<IDD_TEST_MISSING_PAGE> {
 public:
  void OnInit() override {}
  void OnApply() override {}
};

class ApplicationStandIn : public wingui::Window {
 public:
  explicit ApplicationStandIn(Log& log) : log_(log) {}
  ~ApplicationStandIn() override { Destroy(); }
  HWND Create();
  // Set to the settings file: each change code then logs whether it exists.
  std::wstring watchedFile;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  Log& log_;
};

windows::OptionsPageEntry Entry(std::unique_ptr<windows::PageBase> page, int windowId,
                                const wchar_t* caption);

}  // namespace options_tests
