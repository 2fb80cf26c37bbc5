// Saves the history a while after it changed, on a timer of the UI thread.
// The timer runs from the first change on; its first tick only arms it, so a
// change right after start-up waits for a second tick.
#pragma once

#include <windows.h>

#include "foundation/base/history_observer.h"

class History;

namespace common {

constexpr UINT kHistoryAutosaveTimerId = 5000;
constexpr UINT kHistoryAutosavePeriodMs = 180000;

class HistoryAutosaver : public HistoryObserver {
 public:
  // The history defaults to the process-wide one; there is one autosaver at
  // a time, since its timer carries no context of its own.
  explicit HistoryAutosaver(UINT periodMs = kHistoryAutosavePeriodMs);
  HistoryAutosaver(History& history, UINT periodMs);
  HistoryAutosaver(const HistoryAutosaver&) = delete;
  HistoryAutosaver& operator=(const HistoryAutosaver&) = delete;
  ~HistoryAutosaver() override;

  void OnEntryAdded(HistoryEntry* entry) override { OnChanged(); }
  void OnEntryRemoved(HistoryEntry* entry) override { OnChanged(); }
  void OnEntryUpdated(HistoryEntry* entry) override { OnChanged(); }

  // Kills the timer and leaves the history's observers.
  void Stop();

  bool HasTimer() const { return timer_ != 0; }
  static bool IsDirty();
  static bool IsArmed();

  // What every tick does: saves when the history changed and the timer was
  // already armed, then arms it.
  static void OnTimerTick();

 private:
  void OnChanged();
  static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

  History& history_;
  UINT period_;
  UINT_PTR timer_ = 0;
};

}  // namespace common
