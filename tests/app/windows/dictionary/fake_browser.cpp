/*
 * Lets a test check what a window asks of its page and browser without rendering anything. Page
 * operations each add a short entry to one list, so their order can be compared, and those with a
 * result report success. The browser part owns a real edit control, which Create makes, SetRect
 * moves and Destroy removes.
 */
#include "tests/app/windows/dictionary/fake_browser.h"

#include <algorithm>

namespace dictionary_tests {

bool FakePage::Reload() {
  calls.push_back(L"reload");
  // The call list is kept across reloads, so a test can follow several look-ups in it.
  content.clear();
  return true;
}

bool FakePage::WaitUntilLoaded() {
  calls.push_back(L"wait");
  return true;
}

bool FakePage::SetBodyBackground(const std::wstring& color) {
  calls.push_back(L"background");
  return true;
}

bool FakePage::AddStyleSheet(const std::wstring& css) {
  calls.push_back(L"style");
  return true;
}

bool FakePage::AppendContent(const std::wstring& html) {
  calls.push_back(L"append");
  content += html;
  return true;
}

bool FakePage::CallScript(const std::wstring& function,
                          const std::vector<platform::Variant>& arguments) {
  std::wstring call = function + L"(";
  // The card calls carry the id first; the menu item's name and icon are
  // left out to keep the record short.
  if (!arguments.empty()) {
    std::wstring first;
    arguments[0].ToString(first);
    call += first;
  }
  calls.push_back(call + L")");
  return true;
}

void FakePage::CloseDocument() { calls.push_back(L"close"); }

bool FakeBrowser::Create(HWND parent) {
  window_ = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE, 0,
                              0, 10, 10, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  return window_ != nullptr;
}

void FakeBrowser::Destroy() {
  // Destroying a parent also destroys its children, so the handle may already be dead here.
  if (window_ && ::IsWindow(window_)) ::DestroyWindow(window_);
  window_ = nullptr;
}

void FakeBrowser::SetRect(const RECT& placed) {
  rect = placed;
  if (window_)
    ::MoveWindow(window_, placed.left, placed.top, placed.right - placed.left,
                 placed.bottom - placed.top, FALSE);
}

bool FakeBrowser::TranslateAccelerator(MSG& msg) {
  if (msg.message != WM_KEYDOWN) return false;
  offeredKeys.push_back(msg.wParam);
  // A key is recorded whether or not it is then reported as handled.
  return std::find(ownKeys.begin(), ownKeys.end(), msg.wParam) != ownKeys.end();
}

}  // namespace dictionary_tests
