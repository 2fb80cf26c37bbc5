// The main window's tests: a stand-in for the application window that
// answers the idle query and records the tasks and commands it is sent, a
// fake speech input, and a fixture that opens the window over them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/windows/main/main_window.h"
#include "app/worker/task.h"
#include "platform/gui/window.h"
#include "foundation/service_registry/service_info.h"

namespace main_window_tests {

class FakeApplicationWindow : public wingui::Window {
 public:
  ~FakeApplicationWindow() override { Destroy(); }
  HWND Create();

  bool idle = true;
  std::vector<std::unique_ptr<windows::tasks::Task>> tasks;
  std::vector<UINT> commands;

  // The last task when it is of the kind, else null.
  template <class T>
  T* LastTask() const {
    return tasks.empty() ? nullptr : dynamic_cast<T*>(tasks.back().get());
  }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

class FakeSpeechInput : public windows::SpeechInput {
 public:
  struct Calls {
    int starts = 0;
    int stops = 0;
    std::wstring language;
    HWND target = nullptr;
    bool running = false;
  };
  explicit FakeSpeechInput(Calls& calls) : calls_(calls) {}
  void Start(HWND target, const std::wstring& language) override {
    ++calls_.starts;
    calls_.target = target;
    calls_.language = language;
    calls_.running = true;
  }
  void Stop() override {
    ++calls_.stops;
    calls_.running = false;
  }
  bool IsRunning() const override { return calls_.running; }

 private:
  Calls& calls_;
};

bool RegisterTestService(ServiceId id, const std::wstring& name, uint32_t capabilities);

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the window over the fake application window.
  void Open();
  void Activate(const ServiceIdList& ids);
  RECT Rect(HWND child) const;
  RECT Rect(int id) const;
  // A change of the input text as the user makes it.
  void Type(const std::wstring& text);
  void TypeInto(controls::RichEditCtrl& pane, const std::wstring& text);
  // Sends the command as a menu or accelerator does.
  void Command(UINT id);
  // Pumps for the milliseconds.
  void Wait(DWORD ms);

  FakeApplicationWindow application;
  windows::MainWindow window;
  FakeSpeechInput::Calls speech;
};

// Writes a picture of the window to the folder in VERBALYNX_SCREENSHOT_DIR,
// when that is set.
void SaveScreenshot(HWND window, const std::wstring& name);

}  // namespace main_window_tests
