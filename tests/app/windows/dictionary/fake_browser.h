// The dictionary window's browser without a browser engine: a plain child
// window takes the page's place and keyboard focus, and the page records
// what the window writes into it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/windows/dictionary/dictionary_browser.h"

namespace dictionary_tests {

class FakePage : public windows::DictionaryPageView {
 public:
  bool Reload() override;
  bool WaitUntilLoaded() override;
  bool SetBodyBackground(const std::wstring& color) override;
  bool AddStyleSheet(const std::wstring& css) override;
  bool AppendContent(const std::wstring& html) override;
  bool CallScript(const std::wstring& function,
                  const std::vector<platform::Variant>& arguments) override;
  void CloseDocument() override;

  // "reload", "append", "fullEntry(7)", "close" and so on, in order.
  std::vector<std::wstring> calls;
  // What was appended since the last reload.
  std::wstring content;
};

class FakeBrowser : public windows::DictionaryBrowser {
 public:
  bool Create(HWND parent) override;
  void Destroy() override;
  bool IsCreated() const override { return window_ != nullptr; }
  void SetRect(const RECT& rect) override;
  void SetBrowserProgram(const std::wstring& path) override { program = path; }
  bool GetSelectedText(std::wstring& text) const override {
    text = selection;
    return true;
  }
  HWND GetBrowserWindow() const override { return window_; }
  bool TranslateAccelerator(MSG& msg) override;
  windows::DictionaryPageView& page() override { return page_; }

  FakePage& fakePage() { return page_; }
  RECT rect{};
  std::wstring program;
  std::wstring selection;
  // Keys that the page's own handling takes.
  std::vector<WPARAM> ownKeys;
  std::vector<WPARAM> offeredKeys;

 private:
  HWND window_ = nullptr;
  FakePage page_;
};

}  // namespace dictionary_tests
