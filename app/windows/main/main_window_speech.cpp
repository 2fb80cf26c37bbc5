// Speech input into the main window's input pane: the button toggles it, the
// recognizer's messages fill the pane, and the level meter hangs below the
// button while it runs.
#include "app/windows/main/main_window.h"
#include "app/program_version.h"
#include "app/windows/text_update_guard.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "resources/resource.h"
#include "services/net/http_helpers.h"

namespace windows {

// Fills in only the first "%s" and does not scan the inserted text: "Speak %s" with "German" gives
// "Speak German". A pattern without the marker comes back unchanged, dropping the text.
std::wstring SubstituteText(const std::wstring& pattern, const std::wstring& text) {
  const size_t at = pattern.find(L"%s");
  if (at == std::wstring::npos) return pattern;
  return pattern.substr(0, at) + text + pattern.substr(at + 2);
}

// Prefers the selected source language and falls back to the speech language from the options when
// the first has no speech locale. The returned language always matches the code, which is still
// empty if the fallback has no locale either.
LanguageId MainWindow::GetSpeechLanguageCode(std::wstring& code) const {
  LanguageId language = kLanguageAutoDetect;
  if (source_.hwnd())
    language = const_cast<controls::LanguagesComboControl&>(source_).GetId(source_.GetCurSel());
  code = GetSpeechLocale(language);
  if (code.empty()) {
    language = GetOptions().language_speech_recognition;
    code = GetSpeechLocale(language);
  }
  return language;
}

std::wstring MainWindow::SpeechOnTooltip() const {
  std::wstring code;
  const LanguageId language = GetSpeechLanguageCode(code);
  return SubstituteText(GetLocalizedString(IDS_MAIN_SPEECH_ON_TIP), GetLanguageName(language));
}

void MainWindow::SetSpeechTooltip(const std::wstring& text) {
  // Kept even while the tooltip or button does not exist yet.
  speechTooltip_ = text;
  if (toolTip_.hwnd() && speechButton_.hwnd()) toolTip_.AddTool(speechButton_.hwnd(), text, true);
}

void MainWindow::ToggleSpeechInput() {
  if (!IsWindow() || !speech_) return;
  // Stopping never needs the network; only a start does.
  if (StopSpeechInput(false)) return;
  // A set networkAlive_ replaces the real network check.
  const bool alive = networkAlive_ ? networkAlive_() : IsNetworkAlive();
  if (!alive) {
    ::MessageBoxW(hwnd(), GetLocalizedString(IDS_ERROR_NO_NETWORK).c_str(), app::kProductName,
                  MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Has to follow the StopSpeechInput call above, which resets the tooltip to the "on" text even
  // when nothing was running.
  SetSpeechTooltip(GetLocalizedString(IDS_MAIN_SPEECH_OFF_TIP));
  speechButton_.SendMsg(BM_SETCHECK, BST_CHECKED);
  ::InvalidateRect(speechButton_.hwnd(), nullptr, FALSE);
  std::wstring code;
  GetSpeechLanguageCode(code);
  speech_->Start(hwnd(), code);
  level_.Create(hwnd());
  PlaceLevelWindow();
}

// Returns true only if the recognizer was told to stop, which is how ToggleSpeechInput tells a
// stop from a start. The level meter and tooltip are reset in either case; force skips the running
// check but not the one for a missing recognizer.
bool MainWindow::StopSpeechInput(bool force) {
  level_.Destroy();
  if (IsWindow()) SetSpeechTooltip(SpeechOnTooltip());
  if (!speech_ || (!force && !speech_->IsRunning())) return false;
  speech_->Stop();
  if (speechButton_.IsWindow()) {
    speechButton_.SendMsg(BM_SETCHECK, BST_UNCHECKED);
    ::InvalidateRect(speechButton_.hwnd(), nullptr, FALSE);
  }
  return true;
}

void MainWindow::OnSpeechText(WPARAM wparam) {
  // The message carries a heap string that this handler now owns, so it is freed on the early
  // return as well.
  std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(wparam));
  if (!text || !input_.hwnd()) return;
  input_.SetText(*text, source_.GetId(source_.GetCurSel()));
}

void MainWindow::OnSpeechError(WPARAM code, LPARAM detail) {
  // Other combinations of code and detail are ignored without a message.
  if (code == 3 && detail == 1)
    ::MessageBoxW(hwnd(), GetLocalizedString(IDS_MAIN_NO_MICROPHONE).c_str(), app::kProductName,
                  MB_OK | MB_ICONINFORMATION);
}

// Texts still in the queue own their strings, and those would leak if the window went away first.
// Call this while the window exists and on its own thread, since PeekMessageW sees only the
// calling thread's queue.
void MainWindow::FreeQueuedSpeechTexts() {
  HWND window = hwnd();
  // A null window would make PeekMessageW take messages for any window of the thread.
  if (!window) return;
  MSG msg;
  while (::PeekMessageW(&msg, window, WM_SPEECH_TEXT, WM_SPEECH_TEXT, PM_REMOVE))
    delete reinterpret_cast<std::wstring*>(msg.wParam);
}

}  // namespace windows
