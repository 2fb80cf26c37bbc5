// The drop-down list of proposals under a text box. It asks its source on a
// thread of its own, so typing never waits for the network, then fills,
// sizes and shows itself from that thread by sending to its windows; the
// chosen row goes to the owner as WM_SUGGESTION_CHOSEN.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "foundation/base/runnable.h"
#include "foundation/base/thread.h"
#include "platform/gui/control_subclass.h"
#include "platform/gui/window.h"
#include "services/providers/suggestions_provider.h"
#include "ui/controls/list_box.h"

namespace controls {

constexpr wchar_t kSuggestionsListClass[] = L"Verbalynx_SuggestionsListCtrl";

// The inner list: double click, Enter and Escape act on the popup around it.
class ListBoxSuggestions : public wingui::ControlSubclass, public ListBox {
 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
};

class SuggestionsListCtrl : public wingui::Window, public base::Runnable {
 public:
  // At most this many rows are seen at once; more scroll.
  static constexpr int kVisibleRows = 10;

  SuggestionsListCtrl() = default;
  SuggestionsListCtrl(const SuggestionsListCtrl&) = delete;
  SuggestionsListCtrl& operator=(const SuggestionsListCtrl&) = delete;
  // Destroys the popup, which waits for a running fetch.
  ~SuggestionsListCtrl() override;

  // The source is not owned. Owner-drawn rows show the proposals' icons.
  bool Create(HWND owner, ISuggestionsProvider* source, bool ownerDrawn);
  bool Exists() const { return IsWindow(); }

  // Dropped while a fetch runs. A width of -1 fits the longest proposal. The
  // source hears of a request that goes ahead before its fetch starts.
  void Request(const std::wstring& text, int x, int y, int width, DWORD context);
  void Hide();
  bool IsVisible() const;
  // Hands the selected row to the owner; false when none is selected.
  bool ChooseSelected();
  // The popup or its list.
  bool IsOwnWindow(HWND window) const;
  void FocusList();
  LRESULT SendToList(UINT msg, WPARAM wparam, LPARAM lparam);

  HWND listHandle() const { return list_.hwnd(); }
  bool IsFetching() const { return thread_.IsRunning(); }

  void Run() override;

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;

 private:
  void Fill(const SuggestionList& suggestions);
  void LayoutList();
  void PaintFrame(HDC dc);
  void DrawRow(DRAWITEMSTRUCT& item);

  HWND owner_ = nullptr;
  ListBoxSuggestions list_;
  base::Thread thread_;
  ISuggestionsProvider* source_ = nullptr;
  std::wstring text_;
  int x_ = 0;
  int y_ = 0;
  int width_ = -1;
  DWORD context_ = 0;
  // Written on the UI thread, read by the fetch: a Hide during a fetch keeps
  // its result from showing.
  std::atomic<bool> wanted_{false};
  bool ownerDrawn_ = false;
  int inset_ = 1;
};

}  // namespace controls
