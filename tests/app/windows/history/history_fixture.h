// What the history window tests share: a stand-in for the application window
// that answers the idle query and keeps the tasks it is handed, test services
// for the icons and names, and a history window over the process-wide history.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/windows/history/history_window.h"
#include "app/worker/task.h"
#include "platform/gui/window.h"
#include "services/history/history.h"
#include "tests/support/test_paths.h"

namespace history_tests {

class RequestWindow : public wingui::Window {
 public:
  ~RequestWindow() override { Destroy(); }
  HWND Create();

  bool idle = true;
  std::vector<std::unique_ptr<windows::tasks::Task>> tasks;
  std::vector<WPARAM> rendered;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

// Answers the save dialog as told and keeps what it was shown.
class ScriptedSaveDialog : public windows::HistorySaveDialog {
 public:
  bool Ask(HWND owner, const std::wstring& filter, DWORD& fileType, std::wstring& path) override;
  bool ConfirmReplace(HWND owner, const std::wstring& path) override {
    replaceAsked.push_back(path);
    return replace;
  }
  void ReportFailure(HWND owner, const std::wstring& path) override { failures.push_back(path); }

  bool accept = true;
  // Empty keeps the proposed path.
  std::wstring answerPath;
  DWORD answerType = 1;
  std::wstring shownFilter;
  std::wstring proposedPath;
  DWORD proposedType = 0;
  int asked = 0;
  bool replace = true;
  std::vector<std::wstring> replaceAsked;
  std::vector<std::wstring> failures;
};

class HistoryWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A result of the service for the text, added to the process-wide history.
  static void AddResult(const std::wstring& text, ServiceId service,
                        const std::wstring& translation, LanguageId source = 17,
                        LanguageId target = 23);
  static HistoryEntry* Entry(const std::wstring& text) { return GetHistory().FindByText(text); }
  void Open();
  HWND hwnd() const { return window_.hwnd(); }
  HWND Item(int id) const { return ::GetDlgItem(window_.hwnd(), id); }
  void Command(UINT id, UINT code = 0);
  void SetFilter(const std::wstring& text);
  // The texts of the entry rows, top to bottom.
  std::vector<std::wstring> EntryRows();
  HTREEITEM FirstResultRow(const std::wstring& entryText);
  void Select(HTREEITEM item);
  std::wstring WritePlugin(const std::wstring& name, const std::string& code);

  testing_support::TempFolder data_;
  testing_support::TempFolder plugins_;
  RequestWindow request_;
  ScriptedSaveDialog dialog_;
  windows::HistoryWindow window_;
};

// A plug-in of the file type that writes each entry and result on a line.
std::string LinePlugin(const std::string& description, const std::string& extension);

}  // namespace history_tests
