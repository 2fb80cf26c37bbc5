#include "services/history/history_autosaver.h"

#include "services/history/history.h"

namespace common {

namespace {

// The timer procedure has only the timer's id to go by, so what it works on
// is process-wide.
bool g_dirty = false;
bool g_armed = false;
History* g_history = nullptr;

}  // namespace

HistoryAutosaver::HistoryAutosaver(UINT periodMs) : HistoryAutosaver(GetHistory(), periodMs) {}

HistoryAutosaver::HistoryAutosaver(History& history, UINT periodMs)
    : history_(history), period_(periodMs) {
  g_history = &history;
  g_dirty = false;
  g_armed = false;
}

HistoryAutosaver::~HistoryAutosaver() {
  Stop();
  if (g_history == &history_) g_history = nullptr;
}

void HistoryAutosaver::Stop() {
  if (timer_) {
    ::KillTimer(nullptr, timer_);
    timer_ = 0;
  }
  history_.RemoveObserver(this);
}

bool HistoryAutosaver::IsDirty() { return g_dirty; }

bool HistoryAutosaver::IsArmed() { return g_armed; }

void HistoryAutosaver::OnChanged() {
  // Without a window the system picks the id; the one asked for is a hint.
  if (!timer_) timer_ = ::SetTimer(nullptr, kHistoryAutosaveTimerId, period_, &TimerProc);
  g_dirty = true;
}

void HistoryAutosaver::OnTimerTick() {
  // A failed save keeps the change pending, so the next tick tries again.
  if (g_dirty && g_armed && g_history && g_history->Save()) g_dirty = false;
  g_armed = true;
}

void CALLBACK HistoryAutosaver::TimerProc(HWND, UINT, UINT_PTR, DWORD) { OnTimerTick(); }

}  // namespace common
