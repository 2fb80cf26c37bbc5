// The program started as real processes from a scratch copy of its folder:
// the single-instance rule, several instances on request, the exit command
// and a start whose services fail to load.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application_window.h"
#include "foundation/settings/options.h"
#include "tests/app/fake_first_instance.h"
#include "tests/app/program_copy.h"
#include "tests/support/test_paths.h"

namespace {

constexpr DWORD kStartLimitMs = 60000;

class Process {
 public:
  // With a standard-error handle (inheritable), the program writes there.
  Process(const app_tests::ProgramCopy& program, const std::wstring& arguments,
          HANDLE standardError = nullptr) {
    const std::wstring exe = program.exe();
    std::wstring command = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup = {sizeof(startup)};
    if (standardError) {
      startup.dwFlags = STARTF_USESTDHANDLES;
      startup.hStdError = standardError;
    }
    if (::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, standardError != nullptr, 0,
                         nullptr, nullptr, &startup, &info_)) {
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
    return WaitForWindow(windows::kApplicationWindowClass, nullptr);
  }
  // A message box of the process with the caption, or null after the limit.
  HWND WaitForMessageBox(const wchar_t* caption, DWORD limitMs = kStartLimitMs) {
    return WaitForWindow(L"#32770", caption, limitMs);
  }

 private:
  struct Search {
    DWORD pid;
    const wchar_t* className;
    const wchar_t* caption;
    HWND found;
  };
  static BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hwnd, &pid);
    if (pid != s->pid) return TRUE;
    wchar_t name[64] = {};
    ::GetClassNameW(hwnd, name, 64);
    if (::lstrcmpiW(name, s->className) != 0) return TRUE;
    if (s->caption) {
      wchar_t text[64] = {};
      ::GetWindowTextW(hwnd, text, 64);
      if (std::wstring(text) != s->caption) return TRUE;
    }
    s->found = hwnd;
    return FALSE;
  }
  HWND WaitForWindow(const wchar_t* className, const wchar_t* caption,
                     DWORD limitMs = kStartLimitMs) {
    DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < limitMs && running()) {
      Search search = {info_.dwProcessId, className, caption, nullptr};
      ::EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
      if (search.found) return search.found;
      ::Sleep(50);
    }
    return nullptr;
  }

  PROCESS_INFORMATION info_ = {};
};

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A pipe for a started program's standard error: the program gets the write
// end, the test reads what it wrote once it has ended.
class StandardErrorPipe {
 public:
  StandardErrorPipe() {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    if (::CreatePipe(&read_, &write_, &inherit, 1 << 16))
      ::SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
  }
  ~StandardErrorPipe() {
    CloseWriteEnd();
    if (read_) ::CloseHandle(read_);
  }
  HANDLE WriteEnd() const { return write_; }
  // After the start: only the program holds the write end, so reading ends
  // when the program does.
  void CloseWriteEnd() {
    if (write_) ::CloseHandle(write_);
    write_ = nullptr;
  }
  std::string ReadAll() {
    std::string written;
    char buffer[512];
    DWORD got = 0;
    while (read_ && ::ReadFile(read_, buffer, sizeof(buffer), &got, nullptr) && got)
      written.append(buffer, got);
    return written;
  }

 private:
  HANDLE read_ = nullptr;
  HANDLE write_ = nullptr;
};

// Every start runs from a copy whose services load.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.ok()); }
  app_tests::ProgramCopy program_;
};

TEST_F(ProcessTest, SecondStartAsksTheFirstToShowItsWindowAndExits) {
  app_tests::FakeFirstInstance first(true, true);
  Process second(program_, L"");
  ASSERT_TRUE(second.started());
  // No dispatch while waiting: the posted command stays in the queue.
  DWORD start = ::GetTickCount();
  while (second.running() && ::GetTickCount() - start < kStartLimitMs) ::Sleep(20);
  ASSERT_FALSE(second.running());
  EXPECT_EQ(second.ExitCode(), 0);
  EXPECT_EQ(first.PostedCommands(), std::vector<WPARAM>{windows::kCommandShowMainWindow});
}

TEST_F(ProcessTest, SecondStartWhileTheFirstHasNoWindowExitsQuietly) {
  app_tests::FakeFirstInstance first(true, false);
  Process second(program_, L"/startup-show");
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.WaitForExit(), 0);
}

TEST_F(ProcessTest, RealSecondInstanceLeavesTheFirstRunningAndExitEndsIt) {
  Process first(program_, L"");
  ASSERT_TRUE(first.started());
  HWND window = first.WaitForApplicationWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(::IsWindowVisible(window));

  Process second(program_, L"");
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(first.running());
  // A show request before the services are loaded is kept, not fatal.
  ::PostMessageW(window, WM_COMMAND, windows::kCommandShowMainWindow, 0);

  DWORD_PTR answer = 0;
  ASSERT_TRUE(
      ::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, kStartLimitMs, &answer));
  EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
  EXPECT_TRUE(first.running());
  EXPECT_TRUE(Exists(program_.OptionsFile()));

  ::PostMessageW(window, WM_COMMAND, windows::kCommandExit, 0);
  EXPECT_EQ(first.WaitForExit(), 0);
}

TEST_F(ProcessTest, AllowMultipleInstancesRunsTwo) {
  Process first(program_, L"");
  ASSERT_TRUE(first.started());
  HWND firstWindow = first.WaitForApplicationWindow();
  ASSERT_NE(firstWindow, nullptr);
  Process second(program_, L"--Allow-Multiple-Instances");
  HWND secondWindow = second.WaitForApplicationWindow();
  ASSERT_NE(secondWindow, nullptr);
  EXPECT_NE(firstWindow, secondWindow);
  EXPECT_TRUE(first.running());

  ::PostMessageW(secondWindow, WM_COMMAND, windows::kCommandExit, 0);
  ::PostMessageW(firstWindow, WM_COMMAND, windows::kCommandExit, 0);
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_EQ(first.WaitForExit(), 0);
}

TEST(ProcessStartTest, ServicesThatFailToLoadEndTheProgramAfterANotice) {
  app_tests::ProgramCopy program(L"");
  ASSERT_TRUE(program.ok());
  StandardErrorPipe standardError;
  Process process(program, L"", standardError.WriteEnd());
  standardError.CloseWriteEnd();
  ASSERT_TRUE(process.started());
  HWND notice = process.WaitForMessageBox(windows::kProgramCaption);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(process.running());
  ::PostMessageW(notice, WM_COMMAND, IDOK, 0);
  EXPECT_EQ(process.WaitForExit(), 0);
  EXPECT_FALSE(Exists(program.OptionsFile()));

  // The terminal that started it hears of the failure as well.
  const std::string written = standardError.ReadAll();
  EXPECT_EQ(
      written.rfind(
          "Verbalynx: Verbalynx initialization error. The program will be closed.\n\nhttp", 0),
      0u)
      << written;
}

// The folder as it ships: its services load, so the program goes on to the
// tray instead of the initialization error. Once loaded it saves the lists
// the registry put in force, which is how the test sees that start-up ended.
TEST(ProcessStartTest, ShippedServicesLoadAndTheProgramRunsOn) {
  app_tests::ProgramCopy program{app_tests::ProgramCopy::ShippedServices{}};
  ASSERT_TRUE(program.ok());
  StandardErrorPipe standardError;
  Process process(program, L"", standardError.WriteEnd());
  standardError.CloseWriteEnd();
  ASSERT_TRUE(process.started());
  HWND window = process.WaitForApplicationWindow();
  ASSERT_NE(window, nullptr);

  bool loaded = false;
  DWORD start = ::GetTickCount();
  while (!loaded && process.running() && ::GetTickCount() - start < kStartLimitMs) {
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, kStartLimitMs,
                                      &answer));
    Options saved;
    loaded = saved.LoadFrom(program.OptionsFile()) && saved.active_services == ServiceIdList{1} &&
             saved.active_dictionary_services == ServiceIdList{3};
    if (!loaded) ::Sleep(200);
  }
  EXPECT_TRUE(loaded);
  ASSERT_TRUE(process.running());

  ::PostMessageW(window, WM_COMMAND, windows::kCommandExit, 0);
  EXPECT_EQ(process.WaitForExit(), 0);
  // A failed start says so on standard error as well as in its notice.
  const std::string written = standardError.ReadAll();
  EXPECT_EQ(written.find("initialization error"), std::string::npos) << written;
}

}  // namespace
