// The program started as real processes: the single-instance rule, several
// instances on request, and the exit command.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application_window.h"
#include "tests/app/fake_first_instance.h"
#include "tests/support/test_paths.h"

namespace {

constexpr DWORD kStartLimitMs = 60000;

class Process {
 public:
  explicit Process(const std::wstring& arguments) {
    std::wstring exe = testing_support::ProgramFolder() + L"\\Verbalynx.exe";
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup = {sizeof(startup)};
    if (::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                         &startup, &info_)) {
      ::CloseHandle(info_.hThread);
      info_.hThread = nullptr;
    }
  }
  ~Process() {
    if (!info_.hProcess) return;
    if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT)
      ::TerminateProcess(info_.hProcess, 1);
    ::CloseHandle(info_.hProcess);
  }
  bool started() const { return info_.hProcess != nullptr; }

  // Waits for the exit while this thread's messages are dispatched; the exit
  // code, or -1 when the process is still running after the limit.
  long WaitForExit(DWORD limitMs = kStartLimitMs) {
    DWORD start = ::GetTickCount();
    for (;;) {
      DWORD elapsed = ::GetTickCount() - start;
      if (elapsed >= limitMs) return -1;
      DWORD wait =
          ::MsgWaitForMultipleObjects(1, &info_.hProcess, FALSE, limitMs - elapsed, QS_ALLINPUT);
      if (wait == WAIT_OBJECT_0) break;
      MSG msg;
      while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    }
    DWORD code = 0;
    ::GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
  }
  bool running() const { return ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT; }
  long ExitCode() const {
    DWORD code = 0;
    ::GetExitCodeProcess(info_.hProcess, &code);
    return static_cast<long>(code);
  }

  // The process's application window once it exists, or null after the limit.
  HWND WaitForApplicationWindow() {
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < kStartLimitMs && running()) {
      if (HWND window = FindOwnWindow()) return window;
      ::Sleep(50);
    }
    return nullptr;
  }

 private:
  struct Search {
    DWORD pid;
    HWND found;
  };
  static BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (pid == s->pid && std::wstring(name) == windows::kApplicationWindowClass) {
      s->found = hwnd;
      return FALSE;
    }
    return TRUE;
  }
  HWND FindOwnWindow() const {
    Search search = {info_.dwProcessId, nullptr};
    ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  PROCESS_INFORMATION info_ = {};
};

TEST(ProcessTest, SecondStartAsksTheFirstToShowItsWindowAndExits) {
  app_tests::FakeFirstInstance first(true, true);
  Process second(L"");
  ASSERT_TRUE(second.started());
  // No dispatch while waiting: the posted command stays in the queue.
  DWORD start = ::GetTickCount();
  while (second.running() && ::GetTickCount() - start < kStartLimitMs) ::Sleep(20);
  ASSERT_FALSE(second.running());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_EQ(first.PostedCommands(), std::vector<WPARAM>{windows::kCommandShowMainWindow});
}

TEST(ProcessTest, SecondStartWhileTheFirstHasNoWindowExitsQuietly) {
  app_tests::FakeFirstInstance first(true, false);
  Process second(L"/startup-show");
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.WaitForExit(), 0);
}

TEST(ProcessTest, RealSecondInstanceLeavesTheFirstRunningAndExitEndsIt) {
  Process first(L"");
  ASSERT_TRUE(first.started());
  HWND window = first.WaitForApplicationWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(::IsWindowVisible(window));

  Process second(L"");
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(first.running());
  // A show request before the services are loaded is kept, not fatal.
  ::PostMessageW(window, WM_COMMAND, windows::kCommandShowMainWindow, 0);

  DWORD_PTR answer = 0;
  ASSERT_TRUE(
      ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, kStartLimitMs, &answer));
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  EXPECT_TRUE(first.running());

  ::PostMessageW(window, WM_COMMAND, windows::kCommandExit, 0);
  EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(ProcessTest, AllowMultipleInstancesRunsTwo) {
  Process first(L"");
  ASSERT_TRUE(first.started());
  HWND firstWindow = first.WaitForApplicationWindow();
  ASSERT_NE(firstWindow, nullptr);
  Process second(L"--Allow-Multiple-Instances");
  HWND secondWindow = second.WaitForApplicationWindow();
  ASSERT_NE(secondWindow, nullptr);
  EXPECT_NE(firstWindow, secondWindow);
  EXPECT_TRUE(first.running());

  ::PostMessageW(secondWindow, WM_COMMAND, windows::kCommandExit, 0);
  ::PostMessageW(firstWindow, WM_COMMAND, windows::kCommandExit, 0);
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(first.WaitForExit(), 0);
}

}  // namespace
