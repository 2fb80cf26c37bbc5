// Small windows for the framework tests: each records the messages it sees.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/gui/window.h"

namespace platform_tests {

constexpr wchar_t kRecordingClass[] = L"VerbalynxTest_Recording";

class RecordingWindow : public wingui::Window {
 public:
  static bool Register();
  HWND CreateTopLevel(bool visible = false);
  HWND CreateChild(HWND parent, UINT id);

  std::vector<UINT> messages;
  int finalMessages = 0;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override {
    messages.push_back(msg);
    return Window::ProcessMessage(msg, wparam, lparam, result);
  }
  void OnFinalMessage(HWND) override { ++finalMessages; }
};

// Pumps this thread's messages until none is left.
void PumpMessages();

}  // namespace platform_tests
