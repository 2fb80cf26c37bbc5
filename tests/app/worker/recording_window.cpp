/*
 * Keeps an invisible window whose procedure logs what reaches it: worker statuses and task reports
 * go into the object's vectors, and other messages fall to the default procedure. The object's
 * address travels through the creation parameter into the window's user data, where later messages
 * find it.
 */
#include "tests/app/worker/recording_window.h"

#include "foundation/window_messages.h"

namespace app_tests {
namespace {

constexpr wchar_t kClassName[] = L"VerbalynxTestRecordingWindow";

// Proc reads wparam as a TaskNotification pointer for whatever passes here, so a message with
// another payload must stay excluded.
bool IsTaskReport(UINT msg) {
  return msg >= WM_TASK_TRANSLATE_SINGLE && msg <= WM_TASK_BACK_MULTI &&
         msg != WM_SHOW_SERVICE_ERROR && msg != WM_SHOW_ICONS && msg != WM_RENDER_HISTORY_ITEM;
}

}  // namespace

RecordingWindow::RecordingWindow() {
  WNDCLASSEXW wc = {sizeof(wc)};
  wc.lpfnWndProc = Proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);  // fails harmlessly when registered already
  hwnd_ = ::CreateWindowExW(0, kClassName, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, this);
}

RecordingWindow::~RecordingWindow() { Destroy(); }

// Clearing the handle lets the destructor follow an explicit call without destroying twice.
void RecordingWindow::Destroy() {
  if (hwnd_) ::DestroyWindow(hwnd_);
  hwnd_ = nullptr;
}

LRESULT CALLBACK RecordingWindow::Proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<RecordingWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  // The hook runs before the message is recorded, so it sees the vectors without it.
  if (self->onMessage) self->onMessage(msg, wparam);
  if (msg == WM_WORKER_STATUS) {
    self->statuses.push_back({wparam, lparam, ::InSendMessage() != FALSE});
    return 0;
  }
  if (IsTaskReport(msg)) {
    // Copied, so that a test can inspect the report after the sending call has returned.
    self->reports.push_back(*reinterpret_cast<const TaskNotification*>(wparam));
    return self->reportAnswer;
  }
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

void PrintTo(const StatusSeen& status, std::ostream* out) {
  *out << (status.sent ? "sent " : "posted ") << status.code << "/" << status.lparam;
}

}  // namespace app_tests
