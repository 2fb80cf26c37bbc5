// The main window's arrangement: the pane switches, the layout rules by
// which the panes grow in proportion, the splitters and the small buttons
// that float over the panes' corners.
#include <algorithm>

#include "app/windows/main/main_window.h"
#include "app/windows/service_bars.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "foundation/service_registry/service_info.h"
#include "ui/layout/move_window.h"
#include "ui/theme/color_theme.h"

namespace windows {
namespace {

using layout::kEdgeBottom;
using layout::kEdgeLeft;
using layout::kEdgeRight;
using layout::kEdgeTop;
using layout::LayoutProportionalRule;
using layout::LayoutRatioRule;
using layout::LayoutRelativeRule;
using layout::RulePtr;

RulePtr Ratio(double ratio) { return std::make_unique<LayoutRatioRule>(ratio); }
RulePtr Follow(HWND other, int side, int offset = 0) {
  return std::make_unique<LayoutRelativeRule>(other, side, offset);
}
RulePtr Proportional(int origin) { return std::make_unique<LayoutProportionalRule>(origin); }

int Height(const RECT& rect) { return rect.bottom - rect.top; }

void SetRect(HWND child, const RECT& rect) {
  if (child) MoveWindowNoRedraw(child, rect);
}

constexpr int kMiddleRow[] = {IDC_MAIN_NEW,  IDC_MAIN_LANGUAGES_BUTTON, IDC_MAIN_SOURCE_LANGUAGE,
                              IDC_MAIN_SWAP, IDC_MAIN_TARGET_LANGUAGE,  IDC_MAIN_TRANSLATE};

}  // namespace

void MainWindow::CreateBars() {
  if (!servicesBar_.IsWindow()) servicesBar_.Create(hwnd(), RECT{0, 0, 0, 0}, kMainServicesBarId);
  if (!navigationBar_.IsWindow()) {
    // The bar ends where the link line begins in the dialog's design.
    const RECT linkLine = wingui::GetChildRect(links_);
    navigationWidth_ = std::max(0, static_cast<int>(linkLine.left) - 3 * gap_);
    navigationBar_.Create(hwnd(), RECT{0, 0, 0, 0}, kMainNavigationBarId);
    navigationBar_.SetPushMode();
  }
}

void MainWindow::CreateNavigationButtons() {
  navigationBar_.RemoveAllButtons();
  controls::ButtonInfo* back =
      navigationBar_.AddButton(kNavigationBack, L"", GetLocalizedString(IDS_MAIN_GO_BACK_TIP),
                               LoadIconById(IDI_HISTORY_BACK, 16));
  controls::ButtonInfo* forward =
      navigationBar_.AddButton(kNavigationForward, L"", GetLocalizedString(IDS_MAIN_GO_FORWARD_TIP),
                               LoadIconById(IDI_HISTORY_FORWARD, 16));
  if (back) back->hasMenu = true;
  if (forward) forward->hasMenu = true;
  ::InvalidateRect(navigationBar_.hwnd(), nullptr, TRUE);
}

void MainWindow::PlaceBars() {
  const RECT client = wingui::GetClientRect(hwnd());
  const bool services = GetOptions().show_services_pane;
  const int bottom = client.bottom - gap_;
  SetRect(servicesBar_.hwnd(),
          RECT{gap_, services ? bottom - barHeight_ : bottom, client.right - gap_, bottom});
  ::ShowWindow(servicesBar_.hwnd(), services ? SW_SHOWNA : SW_HIDE);
  const bool top = GetOptions().show_top_pane;
  SetRect(navigationBar_.hwnd(),
          RECT{gap_, gap_, gap_ + navigationWidth_, gap_ + (top ? barHeight_ : 0)});
}

void MainWindow::RefreshServices() {
  if (!IsWindow()) return;
  CreateBars();
  FillServiceButtons(servicesBar_, hwnd(), kCapabilityTranslate);
  PlaceBars();
  CreateNavigationButtons();
}

void MainWindow::EnableButtonBars(bool enable) {
  if (!IsWindow()) return;
  ::EnableWindow(servicesBar_.hwnd(), enable);
  ::EnableWindow(navigationBar_.hwnd(), enable);
  if (enable) UpdateHistoryNavigationBar();
}

void MainWindow::UpdateHistoryNavigationBar() {
  if (!IsWindow() || !navigationBar_.IsWindow()) return;
  const Options& options = GetOptions();
  ::ShowWindow(navigationBar_.hwnd(), options.enable_history ? SW_SHOWNA : SW_HIDE);
  const History& history = GetHistory();
  if (controls::ButtonInfo* back = navigationBar_.FindButton(kNavigationBack)) {
    if (history.CanGoBack())
      back->ClearState(controls::kButtonDisabled);
    else
      back->SetState(controls::kButtonDisabled);
  }
  if (controls::ButtonInfo* forward = navigationBar_.FindButton(kNavigationForward)) {
    if (history.CanGoForward())
      forward->ClearState(controls::kButtonDisabled);
    else
      forward->SetState(controls::kButtonDisabled);
  }
  ::InvalidateRect(navigationBar_.hwnd(), nullptr, TRUE);
}

void MainWindow::ApplyTopPane() {
  const bool shown = GetOptions().show_top_pane;
  ::ShowWindow(links_, shown ? SW_SHOWNA : SW_HIDE);
  PlaceBars();
  const RECT navigation = wingui::GetChildRect(navigationBar_.hwnd());
  RECT input = wingui::GetChildRect(input_.hwnd());
  input.top = navigation.bottom + (shown ? gap_ : 1);
  SetRect(input_.hwnd(), input);

  HWND menu = menuButton_.hwnd();
  RECT button = wingui::GetChildRect(menu);
  const int width = button.right - button.left;
  const int height = Height(button);
  if (shown) {
    wingui::ModifyStyleEx(menu, WS_EX_TRANSPARENT, 0);
    button = RECT{input.right - width, gap_, input.right, gap_ + height};
  } else {
    wingui::ModifyStyleEx(menu, 0, WS_EX_TRANSPARENT);
    const RECT listen = wingui::GetChildRect(listenInput_.hwnd());
    button =
        RECT{listen.left, input.top + 2 * gap_, listen.left + width, input.top + 2 * gap_ + height};
  }
  SetRect(menu, button);
  ColorFloatingButtons();
}

void MainWindow::ApplyMiddlePane() {
  const bool shown = GetOptions().show_middle_pane;
  if (shown) splitter1_.SetPosition(splitter1_.GetPosition());
  for (int id : kMiddleRow) ::ShowWindow(GetItem(id), shown ? SW_SHOWNA : SW_HIDE);
  RECT output = wingui::GetChildRect(output_.hwnd());
  output.top = shown ? wingui::GetChildRect(newButton_.hwnd()).bottom + gap_
                     : wingui::GetChildRect(splitter1_.hwnd()).bottom;
  output.bottom = std::max(output.bottom, output.top);
  SetRect(output_.hwnd(), output);
}

void MainWindow::ApplyServicesPane() {
  const Options& options = GetOptions();
  const bool shown = options.show_services_pane;
  if (shown) splitter1_.SetPosition(splitter1_.GetPosition());
  PlaceBars();
  if (shown && options.back_translation) {
    // The back pane keeps at least a bar's height where the room allows.
    const RECT bar = wingui::GetChildRect(servicesBar_.hwnd());
    const RECT splitter = wingui::GetChildRect(splitter2_.hwnd());
    const int wouldBe = bar.top - gap_ - splitter.bottom;
    if (wouldBe < barHeight_) splitter2_.MoveBy(wouldBe - barHeight_);
  }
}

void MainWindow::ApplyPaneSwitches() {
  ApplyTopPane();
  ApplyMiddlePane();
  ApplyServicesPane();
  SetupLayout();
  Relayout();
}

void MainWindow::SetPaneVisible(int pane, bool visible) {
  Options& options = GetOptions();
  switch (pane) {
    case kTopPane:
      options.show_top_pane = visible;
      if (IsWindow()) ApplyTopPane();
      break;
    case kMiddlePane:
      options.show_middle_pane = visible;
      if (IsWindow()) ApplyMiddlePane();
      break;
    case kServicesPane:
      options.show_services_pane = visible;
      if (IsWindow()) ApplyServicesPane();
      break;
    default:
      return;
  }
  if (!IsWindow()) return;
  SetupLayout();
  Relayout();
}

void MainWindow::TogglePane(int pane) {
  const Options& options = GetOptions();
  const bool now = pane == kTopPane      ? options.show_top_pane
                   : pane == kMiddlePane ? options.show_middle_pane
                                         : options.show_services_pane;
  SetPaneVisible(pane, !now);
}

void MainWindow::Relayout() {
  if (IsWindow()) UpdateLayout();
}

void MainWindow::SetupLayout() {
  if (!IsWindow()) return;
  const Options& options = GetOptions();
  Clear();
  const RECT client = wingui::GetClientRect(hwnd());
  HWND input = input_.hwnd();
  HWND output = output_.hwnd();
  HWND backPane = back_.hwnd();
  HWND services = servicesBar_.hwnd();
  const bool back = options.back_translation;
  int origin =
      Height(client) - Height(wingui::GetChildRect(input)) - Height(wingui::GetChildRect(output));
  if (back) origin -= Height(wingui::GetChildRect(backPane));

  if (options.enable_history)
    AddControl(links_, Follow(navigationBar_.hwnd(), kEdgeRight, 2 * gap_), nullptr, Ratio(1.0),
               nullptr);
  else
    AddControl(links_, Follow(input, kEdgeLeft, -gap_), nullptr, Ratio(1.0), nullptr);
  AddControl(menuButton_.hwnd(), nullptr, Ratio(0.0), Ratio(1.0), nullptr);
  AddControl(input, Ratio(0.0), Ratio(0.0), Ratio(1.0), Proportional(origin));
  AddControl(splitter1_.hwnd(), Ratio(0.0), Follow(input, kEdgeBottom), Ratio(1.0), nullptr);
  HWND splitter1 = splitter1_.hwnd();
  AddControl(newButton_.hwnd(), Ratio(0.0), Follow(splitter1, kEdgeBottom), nullptr, nullptr);
  AddControl(languagesButton_.hwnd(), Ratio(0.0), Follow(splitter1, kEdgeBottom), nullptr, nullptr);
  AddControl(source_.hwnd(), Ratio(0.0), Follow(splitter1, kEdgeBottom), Ratio(0.5), nullptr);
  AddControl(swapButton_.hwnd(), Ratio(0.5), Follow(splitter1, kEdgeBottom), nullptr, nullptr);
  AddControl(target_.hwnd(), Ratio(0.5), Follow(splitter1, kEdgeBottom), Ratio(1.0), nullptr);
  AddControl(translateButton_, nullptr, Follow(splitter1, kEdgeBottom), Ratio(1.0), nullptr);
  AddControl(services, Ratio(0.0), nullptr, Ratio(1.0), Ratio(1.0));

  HWND above = options.show_middle_pane ? newButton_.hwnd() : splitter1;
  const int aboveOffset = options.show_middle_pane ? gap_ : 0;
  HWND splitter2 = splitter2_.hwnd();
  if (back) {
    AddControl(output, Ratio(0.0), Follow(above, kEdgeBottom, aboveOffset), Ratio(1.0),
               Proportional(origin));
    AddControl(splitter2, Follow(input, kEdgeLeft), Follow(output, kEdgeBottom),
               Follow(input, kEdgeRight), nullptr);
    AddControl(backPane, Follow(input, kEdgeLeft), Follow(splitter2, kEdgeBottom),
               Follow(input, kEdgeRight), Follow(services, kEdgeTop, gap_));
  } else {
    AddControl(output, Follow(input, kEdgeLeft), Follow(above, kEdgeBottom, aboveOffset),
               Follow(input, kEdgeRight), Follow(services, kEdgeTop, gap_));
    AddControl(splitter2, Follow(input, kEdgeLeft), Follow(output, kEdgeBottom),
               Follow(input, kEdgeRight), nullptr);
    AddControl(backPane, Follow(input, kEdgeLeft), Follow(splitter2, kEdgeBottom),
               Follow(input, kEdgeRight), Follow(splitter2, kEdgeBottom));
  }
  AddControl(listenInput_.hwnd(), nullptr, nullptr, Ratio(1.0),
             Follow(input, kEdgeBottom, -inset_));
  AddControl(speechButton_.hwnd(), nullptr, nullptr, Ratio(1.0),
             Follow(input, kEdgeBottom, -inset_));
  AddControl(listenOutput_.hwnd(), nullptr, nullptr, Ratio(1.0),
             Follow(output, kEdgeBottom, -inset_));
  if (options.enable_history)
    AddControl(favoriteButton_.hwnd(), nullptr, nullptr, Ratio(1.0),
               Follow(input, kEdgeBottom, -inset_));
}

void MainWindow::ColorFloatingButtons() {
  // Over a pane the buttons take the pane's colour; in the top strip the face's.
  const COLORREF pane = theme::GetColorTheme()->GetEditColors(theme::kStateNormal).Back();
  for (controls::IconButtonCtrl* button :
       {&listenInput_, &listenOutput_, &speechButton_, &favoriteButton_})
    button->SetBackColor(pane);
  menuButton_.SetBackColor(GetOptions().show_top_pane ? theme::kNoColor : pane);
}

void MainWindow::FitSmallButtons(bool byHand) {
  if (!IsWindow()) return;
  const Options& options = GetOptions();
  struct Floating {
    HWND button;
    HWND pane;
    bool allowed;
    bool movable;
  };
  const Floating buttons[] = {
      {menuButton_.hwnd(), input_.hwnd(), true, false},
      {listenInput_.hwnd(), input_.hwnd(), true, true},
      {speechButton_.hwnd(), input_.hwnd(), true, true},
      {listenOutput_.hwnd(), output_.hwnd(), true, true},
      {favoriteButton_.hwnd(), input_.hwnd(),
       options.enable_history && favoriteExists_ && favoriteVisible_, true},
  };
  for (const Floating& item : buttons) {
    if (!item.button) continue;
    if (item.button == menuButton_.hwnd() && options.show_top_pane) {
      ::ShowWindow(item.button, SW_SHOWNA);
      continue;
    }
    const RECT pane = wingui::GetChildRect(item.pane);
    RECT button = wingui::GetChildRect(item.button);
    const int height = Height(button);
    const bool fits = Height(pane) >= 2 * inset_ + height && ::IsWindowVisible(item.pane);
    if (byHand && fits && item.movable) {
      ::OffsetRect(&button, 0, pane.bottom - inset_ - button.bottom);
      SetRect(item.button, button);
    }
    ::ShowWindow(item.button, fits && item.allowed ? SW_SHOWNA : SW_HIDE);
  }
  PlaceLevelWindow();
}

void MainWindow::OnInputSplitterMoving(int dy) {
  if (dy == 0) return;
  SendMsg(WM_SETREDRAW, FALSE);
  for (int id : kMiddleRow) OffsetControl(id, dy);
  RECT output = wingui::GetChildRect(output_.hwnd());
  if (!GetOptions().back_translation || dy < 0) {
    output.top = std::min(output.top + dy, output.bottom);
    SetRect(output_.hwnd(), output);
  } else {
    const int shrink = std::min(dy, static_cast<int>(Height(output)));
    output.top += shrink;
    const int rest = dy - shrink;
    if (rest > 0) {
      ::OffsetRect(&output, 0, rest);
      OffsetControl(splitter2_.hwnd(), rest);
      RECT backRect = wingui::GetChildRect(back_.hwnd());
      backRect.top = std::min(backRect.top + rest, backRect.bottom);
      SetRect(back_.hwnd(), backRect);
    }
    SetRect(output_.hwnd(), output);
  }
  SendMsg(WM_SETREDRAW, TRUE);
  ::RedrawWindow(hwnd(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void MainWindow::SetBackTranslation(bool on, bool fromCommand) {
  Options& options = GetOptions();
  if (!on && options.back_translation && IsWindow())
    options.back_translation_splitter_pos = splitter2_.GetPosition();
  options.back_translation = on;
  if (!IsWindow()) return;
  ::ShowWindow(splitter2_.hwnd(), on ? SW_SHOWNA : SW_HIDE);
  ::ShowWindow(back_.hwnd(), on ? SW_SHOWNA : SW_HIDE);
  if (on) {
    // From the collapsed arrangement: the back pane sits empty under the output.
    SetupLayout();
    Relayout();
    splitter2_.SetPosition(options.back_translation_splitter_pos);
    // A position kept from a larger window may leave the back pane a sliver.
    const int backHeight = Height(wingui::GetChildRect(back_.hwnd()));
    if (backHeight < barHeight_) splitter2_.MoveBy(backHeight - barHeight_);
    if (!options.edit_back_translation.empty()) {
      back_.SetText(options.edit_back_translation, kLanguageAutoDetect);
      options.edit_back_translation.clear();
    }
  } else {
    back_.Clear();
  }
  SetupLayout();
  Relayout();
  if (on && fromCommand && !output_.IsEmpty()) BackTranslate();
}

void MainWindow::OnBackgroundDoubleClick(POINT client) {
  const RECT input = wingui::GetChildRect(input_.hwnd());
  const RECT area = wingui::GetClientRect(hwnd());
  if (client.y < input.top)
    TogglePane(kTopPane);
  else if (client.y >= area.bottom - gap_)
    TogglePane(kServicesPane);
}

void MainWindow::OnEditPainted(HWND pane) {
  std::vector<HWND> over;
  if (pane == input_.hwnd()) {
    over = {listenInput_.hwnd(), speechButton_.hwnd(), favoriteButton_.hwnd()};
    if (!GetOptions().show_top_pane) over.push_back(menuButton_.hwnd());
  } else if (pane == output_.hwnd()) {
    over = {listenOutput_.hwnd()};
  }
  // The pane paints after this notice, so the buttons paint again after it.
  for (HWND button : over)
    if (button && ::IsWindowVisible(button)) ::InvalidateRect(button, nullptr, FALSE);
}

void MainWindow::PlaceLevelWindow() {
  if (!level_.IsWindow() || !speechButton_.IsWindow()) return;
  const RECT button = wingui::GetWindowRect(speechButton_.hwnd());
  level_.Place(button.right, button.bottom);
}

}  // namespace windows
