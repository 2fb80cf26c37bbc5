// A message-only window of the test thread that stands in for the
// application window and the result windows: it keeps what reaches it and
// answers task reports as told.
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <vector>

#include "app/worker/task.h"

namespace app_tests {

struct StatusSeen {
  WPARAM code;
  LPARAM lparam;
  // Sent from another thread (the sender waited), not posted.
  bool sent;
  bool operator==(const StatusSeen&) const = default;
};
void PrintTo(const StatusSeen& status, std::ostream* out);

class RecordingWindow {
 public:
  RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;
  ~RecordingWindow();

  HWND hwnd() const { return hwnd_; }
  void Destroy();

  // WM_WORKER_STATUS as it arrived.
  std::vector<StatusSeen> statuses;
  // Copies of the task reports (the task messages' numbers).
  std::vector<TaskNotification> reports;
  // The reply to every task report.
  LRESULT reportAnswer = 0;
  // Runs for every message that reaches the window.
  std::function<void(UINT msg, WPARAM wparam)> onMessage;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  HWND hwnd_ = nullptr;
};

}  // namespace app_tests
