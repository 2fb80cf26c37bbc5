// What the dictionary window needs of the embedded browser that shows its
// page: made and placed over the window, the page filled, the selection read
// and the keys offered. Links and the context menu come to the window as
// WM_BROWSER_LINK and WM_BROWSER_CONTEXTMENU.
#pragma once

#include <windows.h>

#include <string>

#include "app/windows/dictionary_page.h"
#include "ui/web/web_control.h"

namespace windows {

class DictionaryBrowser {
 public:
  virtual ~DictionaryBrowser() = default;

  // Creates the browser over the parent on a blank page; false without an
  // engine.
  virtual bool Create(HWND parent) = 0;
  virtual void Destroy() = 0;
  virtual bool IsCreated() const = 0;
  // Client coordinates of the parent.
  virtual void SetRect(const RECT& rect) = 0;
  // The program that opens web links; empty for the system's handler.
  virtual void SetBrowserProgram(const std::wstring& path) = 0;
  virtual bool GetSelectedText(std::wstring& text) const = 0;
  // The window with the page's keyboard input; null without one.
  virtual HWND GetBrowserWindow() const = 0;
  // True when the page's own key handling took the key.
  virtual bool TranslateAccelerator(MSG& msg) = 0;
  virtual DictionaryPageView& page() = 0;
};

// The system's web browser control.
class WebDictionaryBrowser : public DictionaryBrowser {
 public:
  WebDictionaryBrowser() : view_(control_) {}

  bool Create(HWND parent) override;
  void Destroy() override { control_.Destroy(); }
  bool IsCreated() const override { return control_.IsCreated(); }
  void SetRect(const RECT& rect) override { control_.SetRect(rect); }
  void SetBrowserProgram(const std::wstring& path) override { control_.SetBrowserProgram(path); }
  bool GetSelectedText(std::wstring& text) const override { return control_.GetSelectedText(text); }
  HWND GetBrowserWindow() const override { return control_.GetBrowserWindow(); }
  bool TranslateAccelerator(MSG& msg) override { return control_.TranslateBrowserAccelerator(msg); }
  DictionaryPageView& page() override { return view_; }

 private:
  controls::WebControl control_;
  WebPageView view_;
};

}  // namespace windows
