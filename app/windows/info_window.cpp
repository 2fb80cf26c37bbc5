#include "app/windows/info_window.h"

#include <richedit.h>

#include "foundation/window_messages.h"
#include "platform/gui/mixin.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "ui/draw/dpi.h"
#include "ui/layout/layout_rule.h"
#include "ui/skin/skin.h"

namespace windows {
namespace {

constexpr int kTextMarginPixels = 7;

// The text box's class comes from this library. The program loads it at
// start; the failure message of a start that went wrong early needs it too.
void LoadRichEditLibrary() {
  static HMODULE library = ::LoadLibraryW(L"msftedit.dll");
  (void)library;
}

layout::RulePtr Ratio(double ratio) { return std::make_unique<layout::LayoutRatioRule>(ratio); }

}  // namespace

InfoWindow::InfoWindow(std::wstring caption, std::wstring text, HICON icon)
    : Dialog(IDD_INFO), caption_(std::move(caption)), text_(std::move(text)), icon_(icon) {}

InfoWindow::~InfoWindow() = default;

INT_PTR InfoWindow::DoModal(HWND owner) {
  LoadRichEditLibrary();
  return Dialog::DoModal(owner);
}

SIZE InfoWindow::GetMinSize() { return ui::ScaleSizeForDpi(300, 200); }

void InfoWindow::SetUrlLauncher(UrlLauncher* launcher) {
  launcher_ = launcher;
  textBox_.SetUrlLauncher(launcher);
}

bool InfoWindow::OnInitDialog(HWND focus, LPARAM param) {
  wingui::SetText(hwnd(), caption_);
  if (icon_) SendMsg(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));

  textBox_.SubclassWindow(GetItem(IDC_INFO_TEXT));
  textBox_.SetUrlLauncher(launcher_);
  ::SendMessageW(textBox_.hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(kTextMarginPixels, kTextMarginPixels));
  SetBodyText();

  skin::ApplySkin(hwnd());

  // The text grows with the dialog; the button keeps its size in the corner.
  AddControl(IDC_INFO_TEXT, Ratio(0.0), Ratio(0.0), Ratio(1.0), Ratio(1.0));
  AddControl(IDOK, nullptr, nullptr, Ratio(1.0), Ratio(1.0));

  ::SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  return true;
}

void InfoWindow::SetBodyText() {
  // Set as a whole rather than through the text object model, so that the
  // control looks for web addresses in it.
  SETTEXTEX how{ST_DEFAULT, 1200};
  ::SendMessageW(textBox_.hwnd(), EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                 reinterpret_cast<LPARAM>(text_.c_str()));
}

void InfoWindow::OnCommand(UINT code, UINT id, HWND control) {
  if (id == IDOK)
    EndDialog(kInfoClosedWithOk);
  else if (id == IDCANCEL)
    EndDialog(kInfoCancelled);
  else
    SetHandled(false);
}

void InfoWindow::OnDestroy() {
  skin::RemoveSkin(hwnd());
  textBox_.UnsubclassWindow();
  Clear();
}

bool InfoWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (wingui::ChainMixins<layout::LayoutManager<InfoWindow>>(*this, msg, wparam, lparam, result))
    return true;
  if (msg == WM_EDIT_ESCAPE) {
    EndDialog(kInfoCancelled);
    result = 0;
    return true;
  }
  return Dialog::ProcessMessage(msg, wparam, lparam, result);
}

}  // namespace windows
