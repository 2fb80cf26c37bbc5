// Spell checking of a text box's contents by an online service: one check at
// a time on a thread of the provider's own, which posts WM_SPELL_CHECKED to
// the box when it is done. The box reads the results on its own thread, and
// only while no check runs.
#pragma once

#include <windows.h>

#include <string>

#include "foundation/base/runnable.h"
#include "foundation/base/thread.h"
#include "services/providers/spell_error.h"

namespace common {

class SpellProvider : public base::Runnable {
 public:
  SpellProvider() = default;
  SpellProvider(const SpellProvider&) = delete;
  SpellProvider& operator=(const SpellProvider&) = delete;
  // Waits for a running check, dispatching messages meanwhile.
  ~SpellProvider() override;

  void Run() override;
  virtual void CheckText(const std::wstring& text, SpellErrorList& results) = 0;
  // Starts a check unless the window is gone, a check still runs or there is
  // no text.
  virtual void Check(HWND window, const std::wstring& text);

  bool IsChecking() const { return thread_.IsRunning(); }
  const SpellErrorList& results() const { return results_; }
  // Drops the findings of the last check; only while no check runs.
  void ClearResults() {
    if (!IsChecking()) ClearSpellErrors(results_);
  }
  // The text as it was sent, line breaks as single carriage returns.
  const std::wstring& text() const { return text_; }
  // For a caller that waits for the end of a check without a window.
  bool Wait(DWORD milliseconds) const { return thread_.Wait(milliseconds); }

 protected:
  // The check calls CheckText of the most derived class, so each subclass
  // must wait in its own destructor, before its part of the object is gone.
  void WaitForCheck() { thread_.Join(); }

 private:
  SpellErrorList results_;
  HWND window_ = nullptr;
  base::Thread thread_;
  std::wstring text_;
};

class SpellYandexProvider : public SpellProvider {
 public:
  SpellYandexProvider() = default;
  ~SpellYandexProvider() override;
  void CheckText(const std::wstring& text, SpellErrorList& results) override;
};

}  // namespace common
