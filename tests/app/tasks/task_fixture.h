// Test services on a loopback server registered in the process-wide
// registry, a window of the test thread that records the task reports it
// gets, and a worker-like thread that runs one task while the test thread
// answers.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/worker/task.h"
#include "foundation/service_registry/service_info.h"
#include "services/script/translation_record.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_paths.h"

namespace task_testing {

// One message as the window saw it, with a copy of the record it carried.
struct Report {
  UINT message = 0;
  int32_t state = -1;
  bool hasRecord = false;
  TranslationRecord record;
  windows::tasks::Task* task = nullptr;
};

class ReportWindow {
 public:
  ReportWindow();
  ReportWindow(const ReportWindow&) = delete;
  ReportWindow& operator=(const ReportWindow&) = delete;
  ~ReportWindow();

  HWND hwnd() const { return hwnd_; }
  void Destroy();

  std::vector<Report> reports;
  // The reply to each task report (0 go on); default always 0.
  std::function<LRESULT(const Report&)> answer;
  // What the task's own fields say, read while the task still lives.
  std::function<void(const Report&)> onReport;

  // The states of the reports, in order.
  std::vector<int32_t> States() const;
  std::vector<UINT> Messages() const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;
};

// Runs Prepare and Execute on a thread of its own with a COM apartment, as
// the worker does, while this thread dispatches the task's sends.
void RunTask(std::unique_ptr<windows::tasks::Task> task, TranslationRecord& record);

// The query parameter's value, %-decoded ASCII.
std::string QueryValue(const std::string& path, const std::string& name);

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes these the active services of the kind.
  void Activate(const ServiceIdList& ids, int kind);
  // A dictionary of these headwords (article text: "about WORD") registered
  // as an offline dictionary; its id.
  ServiceId AddOfflineDictionary(const std::vector<std::string>& headwords);
  size_t RequestsTo(const std::string& path) const;

  testing_support::LoopbackServer server_;
  testing_support::TempFolder folder_;
  ReportWindow window_;
  TranslationRecord record_;
  // Texts the fake translators know: "<id>:<text>" → translation.
  std::map<std::string, std::string> known_;
  // The language the detection answers with.
  std::string detected_ = "en";
};

}  // namespace task_testing
