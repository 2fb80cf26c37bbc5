// What the application window relays: task reports to their windows,
// rich-edit requests, the notice of a failed text recognition, and the
// popup's and busy indicator's small requests.
#include "app/application_window.h"

#include "app/program_links.h"
#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/edit_request_text.h"
#include "app/windows/info_notice.h"
#include "foundation/settings/options.h"
#include "services/providers/ocr_space_provider.h"
#include "services/providers/text_player.h"

namespace windows {

bool ApplicationWindow::GetEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language) {
  return ReadEditRequestText(edit, text, language);
}

// The worker takes no request while it is busy: the request is dropped, not queued, and the idle
// test comes first so that no text is read in vain.
void ApplicationWindow::OnEditTranslate(WPARAM edit) {
  if (!worker_.IsIdle()) return;
  std::wstring text;
  LanguageId language = 0;
  if (!GetEditRequestText(edit, text, language) || text.empty()) return;
  RunTask(new tasks::TaskShowMainWindow(hwnd(), tasks::kTextGiven, text, 0));
}

void ApplicationWindow::OnEditListen(WPARAM edit) {
  // The stop comes before every test, so it also happens when the text is empty or the worker is
  // busy. Moved below the returns, it would be skipped in those cases.
  GetTextPlayer().StopIfSpeaking();
  std::wstring text;
  LanguageId language = 0;
  if (!GetEditRequestText(edit, text, language) || text.empty()) return;
  if (!worker_.IsIdle()) return;
  RunTask(new tasks::TaskListenText(hwnd(), tasks::kTextGiven, text, language, false, 0));
}

void ApplicationWindow::OnEditLookup() {
  if (!worker_.IsIdle()) return;
  RunTask(new tasks::TaskDictionary(hwnd(), tasks::kTextFromSelection, true, L"",
                                    kLanguageAutoDetect, kLanguageAutoDetect));
}

void ApplicationWindow::ShowBusyIndicator() { busy_.Create(); }

// Keep this in step with the switch in RelayTaskNotification: a task message not listed here gets
// a null window, while that switch still falls back to the main window's handler.
HWND ApplicationWindow::TaskWindow(UINT msg) const {
  switch (msg) {
    case WM_TASK_POPUP_SINGLE:
    case WM_TASK_POPUP_MULTI:
      return popup_.hwnd();
    case WM_TASK_MAIN_SINGLE:
    case WM_TASK_MAIN_MULTI:
    case WM_TASK_BACK_SINGLE:
    case WM_TASK_BACK_MULTI:
      return main_.hwnd();
    case WM_TASK_DICTIONARY:
      return dictionary_.hwnd();
    default:
      return nullptr;
  }
}

bool ApplicationWindow::PopupHasFocus() const {
  if (!popup_.IsWindow()) return false;
  // GetFocus knows only the windows of the calling thread's message queue, so focus in another
  // program gives null and the answer is false. IsChild does not count a window as its own child,
  // hence the separate comparison with the popup.
  HWND focus = ::GetFocus();
  return focus && (focus == popup_.hwnd() || ::IsChild(popup_.hwnd(), focus));
}

void ApplicationWindow::ClosePopupForPressElsewhere() {
  if (popup_.IsWindow() && !popup_.IsHovering() && !popup_.IsPinned() && !IsMenuUnderCursor())
    popup_.Close();
}

void ApplicationWindow::HideBusyIndicator() {
  if (busy_.IsWindow()) busy_.Destroy();
}

void ApplicationWindow::ShowIconsAtCursor() { icons_.ShowAtCursor(hwnd()); }

// The steps for getting a key are added only when none is stored. With a key, the error "E" gives
// E, a blank line and the status page line.
std::wstring OcrErrorMessage(const std::wstring& error, bool hasApiKey) {
  std::wstring message = error + L"\n\nCheck API status page " + app::kOcrStatusPageUrl;
  if (!hasApiKey) {
    message += L"\n\nGet free OCR API key:\n1) Register here for your free OCR API key ";
    message += app::kOcrApiKeyPageUrl;
    message += L"\n2) Save your API key in: Options > Advanced > OCR API key";
  }
  return message;
}

// Without a provider the result is empty, which ShowOcrError takes as nothing to report.
std::wstring ApplicationWindow::LastOcrError() const {
  const common::OcrProvider* provider = common::GetOcrProvider();
  return provider ? provider->resultText() : std::wstring();
}

void ApplicationWindow::ShowOcrError() {
  const std::wstring error = LastOcrError();
  if (error.empty()) return;
  ShowInfoNotice(nullptr, OcrErrorMessage(error, !GetOptions().ocr_api_key.empty()));
}

LRESULT ApplicationWindow::RelayTaskNotification(UINT msg, WPARAM wparam) {
  TaskWindowHandler* handler = nullptr;
  switch (msg) {
    case WM_TASK_POPUP_SINGLE:
    case WM_TASK_POPUP_MULTI:
      handler = PopupTaskHandler();
      break;
    case WM_TASK_DICTIONARY:
      handler = DictionaryTaskHandler();
      break;
    default:
      handler = MainWindowTaskHandler();
      break;
  }
  // wparam is the address of a TaskNotification that is read in place, so it must stay alive until
  // this call returns. A null address or a missing handler ends here, before anything is
  // dereferenced.
  if (!handler || !wparam) return 1;
  return HandleTaskNotification(handler, TaskWindow(msg), hwnd(),
                                *reinterpret_cast<const TaskNotification*>(wparam));
}

// Hot keys, mouse mode and the enabled state.

}  // namespace windows
