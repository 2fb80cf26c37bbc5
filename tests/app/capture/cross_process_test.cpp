// The keys and the clipboard reach an edit control of another process.
#include <gtest/gtest.h>

#include <string>

#include "app/capture/clipboard_window.h"
#include "app/capture/text_capture.h"
#include "tests/app/capture/capture_fixture.h"
#include "tests/support/test_paths.h"

using namespace capture_test;

namespace {

// Carries the event name and the output path to the peer as "name|path".
constexpr wchar_t kPeerVariable[] = L"VERBALYNX_CAPTURE_PEER";
constexpr DWORD kPeerLimitMs = 30000;

// Both processes must build the same names. The base is the parent's process id, so two runs at
// the same time do not share events.
std::wstring EventName(const std::wstring& base, const wchar_t* what) {
  return L"Local\\VerbalynxCapturePeer" + base + what;
}

// Only ever run by the test below, in a process of its own: it shows a
// focused edit with its text selected until told to write the text out.
TEST(CaptureAcrossProcesses, DISABLED_EditPeer) {
  wchar_t value[MAX_PATH] = {};
  ASSERT_NE(0u, ::GetEnvironmentVariableW(kPeerVariable, value, MAX_PATH));
  std::wstring config(value);
  // The name is only digits, so the first bar is the separator.
  const size_t bar = config.find(L'|');
  ASSERT_NE(std::wstring::npos, bar);
  const std::wstring name = config.substr(0, bar);
  const std::wstring output = config.substr(bar + 1);

  // The events are opened, not created, so the parent must have made them before it starts this
  // process.
  HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, EventName(name, L"Ready").c_str());
  HANDLE finish = ::OpenEventW(SYNCHRONIZE, FALSE, EventName(name, L"Finish").c_str());
  ASSERT_TRUE(ready && finish);
  FocusedEdit edit;
  ASSERT_TRUE(edit.focused());
  edit.SetText(L"text of another program");
  edit.Select(0, -1);
  ::SetEvent(ready);
  const DWORD start = ::GetTickCount();
  // Wakes on input as well as on the event, and every 50 ms. The edit belongs to this thread, so
  // the simulated keys take effect only while its messages are dispatched here.
  while (::MsgWaitForMultipleObjects(1, &finish, FALSE, 50, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // Ends the peer when the parent never signals. The unsigned difference stays right when the
    // tick count wraps.
    ASSERT_LT(::GetTickCount() - start, kPeerLimitMs);
  }
  std::wstring text = edit.Text();
  EXPECT_TRUE(testing_support::WriteFileBytes(
      output, std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)));
  ::CloseHandle(ready);
  ::CloseHandle(finish);
}

TEST(CaptureAcrossProcesses, CopiesAndPastesInAnotherProgram) {
  ASSERT_TRUE(GetClipboardWindow().hwnd());
  ASSERT_TRUE(PutOnClipboard({{CF_UNICODETEXT, TextBytes(L"previous")}}));
  testing_support::TempFolder folder;
  const std::wstring output = folder.Child(L"peer.txt");
  const std::wstring name = std::to_wstring(::GetCurrentProcessId());
  // Manual-reset events stay signaled, so it does not matter which side reaches its wait first.
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, EventName(name, L"Ready").c_str());
  HANDLE finish = ::CreateEventW(nullptr, TRUE, FALSE, EventName(name, L"Finish").c_str());
  ASSERT_TRUE(ready && finish);

  wchar_t exe[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // The path is quoted because it may contain spaces. CreateProcessW may write into the command
  // line, so it needs this modifiable string.
  std::wstring command = L"\"" + std::wstring(exe) +
                         L"\" --gtest_also_run_disabled_tests"
                         L" --gtest_filter=CaptureAcrossProcesses.DISABLED_EditPeer";
  ::SetEnvironmentVariableW(kPeerVariable, (name + L"|" + output).c_str());
  STARTUPINFOW startup = {sizeof(startup)};
  PROCESS_INFORMATION process = {};
  // The null environment makes the child inherit this process's variables, so the variable must be
  // set before this call and can be removed right after it.
  const bool started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process) != FALSE;
  ::SetEnvironmentVariableW(kPeerVariable, nullptr);
  ASSERT_TRUE(started);
  ::CloseHandle(process.hThread);

  // The process handle is in the wait too, so a peer that exits early ends it at once instead of
  // using up the 30 seconds.
  HANDLE waits[2] = {ready, process.hProcess};
  const bool peerReady = ::WaitForMultipleObjects(2, waits, FALSE, kPeerLimitMs) == WAIT_OBJECT_0;
  EXPECT_TRUE(peerReady) << "the peer did not get the keyboard focus";
  if (peerReady) {
    // As on the worker thread, while this thread owns the clipboard window.
    std::wstring text;
    bool captured = false;
    bool replaced = false;
    EXPECT_TRUE(RunWhilePumping([&] {
      captured = CaptureSelectedText(text, true);
      replaced = ReplaceSelectionText(L"pasted");
    }));
    EXPECT_TRUE(captured);
    EXPECT_EQ(L"text of another program", text);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(L"previous", ReadClipboardText());
  }
  ::SetEvent(finish);
  // The peer writes its file after the finish event, so its exit is awaited before the file is
  // read. Its exit code brings failures inside the peer back to this test.
  EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(process.hProcess, kPeerLimitMs));
  DWORD exitCode = 1;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  EXPECT_EQ(0u, exitCode);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(ready);
  ::CloseHandle(finish);

  if (peerReady) {
    std::string bytes;
    ASSERT_TRUE(testing_support::ReadFileBytes(output, bytes));
    // The file holds bare UTF-16 units without a terminator, so "pasted" is 12 bytes and gives 6
    // characters.
    EXPECT_EQ(L"pasted", std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()),
                                      bytes.size() / sizeof(wchar_t)));
  }
  EmptyTheClipboard();
}

}  // namespace
