// The screen-capture window: a darkened photograph of the whole virtual
// screen, taken as it opens, over which the user picks an area (by dragging,
// by clicking a window or with the keys) to recognise its text, translate
// it, or copy, save and edit the picture.
#pragma once

#include <windows.h>

#include <string>

#include "app/windows/screen_capture/screen_capture_menu.h"
#include "foundation/languages/language_table.h"
#include "platform/gui/window.h"
#include "platform/win/unique_handle.h"
#include "ui/controls/buttons_simple_control.h"
#include "ui/window/window_base.h"

namespace windows {

constexpr wchar_t kScreenCaptureClass[] = L"Verbalynx_ScreenCaptureWindow";

enum CaptureState : int {
  kCaptureIdle = 0,
  kCaptureDrawing = 1,
  kCaptureMoving = 2,
  kCaptureResizing = 3,
};

// The bar's buttons.
enum CaptureButton : int {
  kCaptureButtonLanguage = 0,
  kCaptureButtonTranslate = 1,
  kCaptureButtonCopyText = 2,
  kCaptureButtonClose = 3,
};

// The save dialog: the path goes in as the proposed name and comes out as
// the chosen one, the filter index likewise. Tests put their own in.
using SaveImageDialog = bool (*)(HWND owner, const wchar_t* filter, DWORD& filterIndex,
                                 std::wstring& path);
void SetSaveImageDialogForTesting(SaveImageDialog dialog);
// Opens a saved picture for editing; tests record the path instead.
using ImageEditor = bool (*)(const std::wstring& path);
void SetImageEditorForTesting(ImageEditor editor);

// The path with the extension of the save filter (1 PNG, 2 JPEG, 3 BMP,
// any other PNG) unless it has it already, and the image format to write.
std::wstring SaveImagePathFor(const std::wstring& chosen, DWORD filterIndex, int& format);

class ScreenCaptureWindow : public WindowBase<wingui::Window> {
 public:
  ScreenCaptureWindow();
  ~ScreenCaptureWindow() override;

  bool ShowCustom() override { return true; }

  // The actions of the keys, the bar and the context menu.
  void Translate();
  void CopyText();
  void CopyImage();
  void SaveImage();
  void EditImage();
  void SelectAll();
  void ClearSelection();
  void SetOcrLanguage(LanguageId language);

  // A new bitmap of the chosen area (the whole photograph when nothing is
  // chosen) that the caller owns; null without a photograph.
  HBITMAP CreateAreaBitmap() const;

  int state() const { return state_; }
  int activeHandle() const { return handle_; }
  const RECT& selection() const { return selection_; }
  const RECT& hover() const { return hover_; }
  const RECT& screen() const { return screen_; }
  LanguageId ocrLanguage() const { return ocrLanguage_; }
  bool hasPhotograph() const { return photograph_.get() != nullptr; }
  controls::ButtonsSimpleControl& bar() { return bar_; }
  int gap() const { return gap_; }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  LRESULT OnCreate(CREATESTRUCTW& create) override;
  void OnDestroy() override;
  void OnPaint() override;
  LRESULT OnEraseBackground(HDC) override { return 1; }
  void OnKeyDown(UINT key, LPARAM flags) override;
  void OnMouseMove(UINT keys, POINT client) override;
  void OnLButtonDown(UINT keys, POINT client) override;
  void OnLButtonUp(UINT keys, POINT client) override;
  void OnRButtonUp(UINT keys, POINT client) override;

 private:
  bool PreparePhotograph();
  void ReleaseSurfaces();
  void CreateBar();
  void PlaceBar();
  void Repaint() const;
  bool SetCursorForPoint() const;
  void PaintBarBackground(HDC dc, const RECT& area) const;
  void PaintInto(HDC dc) const;
  void UpdateHover(POINT client);
  void RunCommand(UINT command);
  void ShowLanguageMenu();
  // The area task for the worker, unless it is busy; closes on success.
  template <class T>
  void RunOcrTask();
  // The chosen path, after the picture was written there.
  bool SaveAreaToFile(std::wstring& path);
  RECT Bounds() const;
  // The selection as it is drawn now: normalised and, while moving, offset
  // by the pointer's way so far.
  RECT CurrentSelection() const;

  HDC windowDc_ = nullptr;
  platform::MemoryDc backDc_;
  platform::Bitmap backBitmap_;
  HGDIOBJ backOld_ = nullptr;
  platform::MemoryDc darkDc_;
  platform::Bitmap darkBitmap_;
  HGDIOBJ darkOld_ = nullptr;
  platform::MemoryDc plainDc_;
  HGDIOBJ plainOld_ = nullptr;
  platform::Bitmap photograph_;
  // In screen coordinates; the window's client area maps onto it.
  RECT screen_{};

  int state_ = kCaptureIdle;
  int handle_ = 0;
  RECT selection_{};
  RECT hover_{};
  POINT press_{};
  POINT current_{};
  LanguageId ocrLanguage_ = kLanguageEnglish;
  bool menuOpen_ = false;
  int gap_ = 6;
  int handleHalf_ = 3;
  int labelPadding_ = 4;

  controls::ButtonsSimpleControl bar_;
  platform::Icon icons_[3];
};

}  // namespace windows
