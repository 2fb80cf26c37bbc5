// The exception editor: a small modal dialog in which one exception entry,
// a program file name and a window class name, is typed, picked from the
// running programs, chosen with a file dialog, or taken from any window on
// the screen with the window picker. Its texts are English only.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "app/windows/options/window_picker.h"
#include "foundation/settings/exception_list.h"
#include "platform/gui/dialog.h"
#include "resources/resource.h"

namespace windows {

constexpr INT_PTR kExceptionEditorOk = IDOK;
constexpr INT_PTR kExceptionEditorCancelled = 8;

// A running program for the drop-down list: its file name and first icon.
struct RunningProgram {
  std::wstring name;
  HICON icon = nullptr;
};

// The programs of the running processes, each file name once, in the order
// of the process list; those whose path cannot be read or that have no icon
// are left out. The caller destroys the icons.
std::vector<RunningProgram> ListRunningPrograms();

class ExceptionWindow : public wingui::Dialog {
 public:
  ExceptionWindow();
  explicit ExceptionWindow(ExceptionEntry entry);
  ~ExceptionWindow() override;

  // IDOK after OK, 8 after Cancel, Esc or the close box.
  INT_PTR DoModal(HWND owner);
  // Holds what the user typed after OK, trimmed.
  const ExceptionEntry& entry() const { return entry_; }

  HWND program_field() const;
  InfoCaptureButton& picker() { return picker_; }

 protected:
  bool OnInitDialog(HWND focus, LPARAM param) override;
  void OnCommand(UINT code, UINT id, HWND control) override;
  void OnDestroy() override;
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  // The open-file dialog for a program; tests answer it themselves.
  virtual bool ChooseProgramFile(std::wstring& path);

 private:
  void FillRunningPrograms();
  void SetProgramText(const std::wstring& text);
  std::wstring ProgramText() const;

  ExceptionEntry entry_;
  InfoCaptureButton picker_;
  HIMAGELIST images_ = nullptr;
};

}  // namespace windows
