/*
 * Drives the translation popup through real Win32 windows and messages, with the test itself
 * playing the worker that reports a task. The fixture resets the shared options, history and
 * services, then RunTask sends begin, show, request, result and end reports straight to the
 * popup's notification handler. Tasks the popup starts in answer to clicks or commands land in the
 * request window's list, where the tests look them up by index and type. The tests share the
 * pointer, the clipboard and the foreground window with the desktop. One test also starts a second
 * process, to check that the popup leaves the focus with another program.
 */
#include "app/windows/popup/window_popup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/capture/clipboard.h"
#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/popup/popup_requests.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/popup_test_services.h"
#include "tests/app/windows/test_request_window.h"
#include "tests/support/message_pump.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"
#include "ui/window/window_placement.h"
#include "tests/support/contact_sheet.h"
#include "foundation/locale/language_pack.h"

namespace {

using app_windows_tests::TimerWasRunning;
using windows::WindowPopup;
using windows::tasks::TaskShowPopupWindow;

// Bit set for the popup_icons option, 30 in all. IconButtonsFollowTheSettingsAlongTheTop later
// sets 8 alone, which leaves the copy button.
constexpr int kAllIcons = 2 | 4 | 8 | 16;
const LanguageId kGerman = LanguageFromName(L"German");
// Where SetUp parks the pointer, so that the position an earlier test left behind has no
// influence. Tests that care about placement or hovering move it themselves.
constexpr POINT kAway{5, 500};

// What FakeStopper returns. It lives at file level because a plain function has no fixture to
// reach; SetUp puts it back to false. True means a reading was stopped, so a click on listen posts
// no new task.
bool stopperAnswer = false;
bool FakeStopper() { return stopperAnswer; }

// Builds a successful English to German result. The expected captions and headers rest on that
// pair; a test that wants a failure calls SetError on the record afterwards.
TranslationRecord Record(int service, const std::wstring& text, const std::wstring& translation) {
  TranslationRecord record;
  record.serviceId = service;
  record.text = text;
  record.source = kLanguageEnglish;
  record.target = kGerman;
  record.translation = translation;
  return record;
}

// Gives each test a closed popup, a request window to receive its tasks, three registered services
// with only service 1 active, and known options.
class WindowPopupTest : public ::testing::Test {
 protected:
  // The options, history and services are shared by the whole process, so what the tests depend on
  // is set again here. A failed ASSERT in SetUp makes the framework skip the test body, but
  // TearDown still runs.
  void SetUp() override {
    // The library registers the rich edit window class when it loads. Being static, the handle is
    // fetched once per process, and it is not released, so the class stays available for later
    // tests.
    static HMODULE richEdit = ::LoadLibraryW(L"msftedit.dll");
    ASSERT_NE(richEdit, nullptr);
    Options& options = GetOptions();
    options.popup_auto_size = true;
    options.popup_auto_pos = true;
    // Off by default here because automatic focus pins the popup, and a pinned popup runs no
    // auto-hide timer. Tests of the pinned state switch it on.
    options.popup_auto_focus = false;
    options.popup_pin_when_dragging = true;
    options.popup_timeout = 5;
    options.popup_icons = kAllIcons;
    options.popup_window_frame_thickness = 3;
    options.transparency = 200;
    options.enable_history = true;
    options.font_name = L"Tahoma";
    options.text_size = 10;
    // A zeroed placement has length 0, which marks it as not stored yet. Without this reset a
    // popup could start from the placement saved by the previous test.
    options.popup_window_placement = WINDOWPLACEMENT{};
    options.language_pairs.clear();
    options.language_from = kLanguageEnglish;
    options.language_to = kGerman;
    theme::SetColorTheme(nullptr, true);
    GetHistory().Clear(false);
    stopperAnswer = false;
    windows::SetReadingStopperForTesting(FakeStopper);
    ASSERT_TRUE(app_windows_tests::RegisterTestService(1, L"Alpha", 1 | 4));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(2, L"Beta", 1));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(3, L"Gamma", 1));
    options.services_order = {1, 2, 3};
    // Only service 1 starts active, though three are registered. Tests of several services call
    // Activate again before running a task.
    Activate({1});
    ASSERT_NE(request.Create(), nullptr);
    ASSERT_NE(app_windows_tests::SharedForegroundWindow(), nullptr);
    ::SetCursorPos(kAway.x, kAway.y);
  }
  // Closes the popup while its services are still registered, then takes out the fake stopper and
  // the test services. Options keep what the test wrote; SetUp overwrites the ones it names.
  void TearDown() override {
    popup.Close();
    windows::SetReadingStopperForTesting(nullptr);
    GetHistory().Clear(false);
    app_windows_tests::UnregisterTestServices();
  }

  void Activate(const ServiceIdList& ids) {
    GetServicesFactory().SetActiveServices(ids, kTranslationServices);
  }

  // Hands one report to the popup synchronously and returns its answer: 0 lets the task go on, 1
  // tells it to stop. The record stays null for states that carry no result.
  LRESULT Report(UINT message, int32_t state, windows::tasks::Task* task,
                 TranslationRecord* record = nullptr) {
    TaskNotification notification{message, task, state, record};
    return windows::HandleTaskNotification(&popup, popup.hwnd(), request.hwnd(), notification);
  }

  // A whole popup task as the worker reports it: one result per record.
  void RunTask(int trigger, std::vector<TranslationRecord> results, POINT anchor = {-11, -11}) {
    // The task lives on the stack, which works because Report returns only after the report is
    // handled. The default anchor matters just for triggers placed at the task's point, such as a
    // mouse selection.
    TaskShowPopupWindow task(request.hwnd(), windows::tasks::kTextFromRecord, trigger, anchor.x,
                             anchor.y);
    // Two or more records are reported as a multi-service task, one record as a single one. An
    // empty list would go out as single, with no request or result between show and end.
    const UINT message = results.size() >= 2 ? WM_TASK_POPUP_MULTI : WM_TASK_POPUP_SINGLE;
    // Read before the first report, because the show report creates the window. A popup left open
    // by an earlier call may already be visible, so the hidden check below applies to new ones
    // only.
    const bool existed = popup.IsWindow();
    // A failing ASSERT in this helper returns from the helper alone; the calling test carries on
    // with its own checks.
    ASSERT_EQ(Report(message, TASK_BEGIN, &task), 0);
    ASSERT_EQ(Report(message, TASK_SHOW_WINDOW, &task), 0);
    ASSERT_TRUE(popup.IsWindow());
    bool first = true;
    for (TranslationRecord& result : results) {
      if (first) {
        // A new popup stays hidden until its first result is there.
        if (!existed) {
          EXPECT_FALSE(::IsWindowVisible(popup.hwnd()));
        }
        // The request report is sent once for the whole task, with the first record, and the
        // results follow. Three records give one request and three results.
        ASSERT_EQ(Report(message, TASK_REQUEST, &task, &result), 0);
        first = false;
      }
      ASSERT_EQ(Report(message, TASK_RESULT, &task, &result), 0);
    }
    ASSERT_EQ(Report(message, TASK_END, &task), 0);
    // Lets posted messages run before the caller checks the window, since the reports themselves
    // cover only what is done synchronously.
    testing_support::PumpPending();
  }

  std::wstring PaneText() {
    std::wstring text;
    popup.textPane().GetText(text);
    return text;
  }
  // The pointer comes over the popup, as the hover mix-in sees it.
  void Hover() {
    // The real pointer moves first, so that code asking for its position finds it inside the
    // popup. The WM_SETCURSOR is then sent by hand instead of waiting for input; its low word is
    // the hit-test code and its high word the mouse message.
    const RECT rect = PopupRect();
    ::SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::SendMessageW(popup.hwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(popup.hwnd()),
                   MAKELPARAM(HTCAPTION, WM_MOUSEMOVE));
    testing_support::PumpPending();
  }
  RECT PopupRect() const { return wingui::GetWindowRect(popup.hwnd()); }
  SIZE PopupSize() const {
    const RECT rect = PopupRect();
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
  }
  // Sends the notification a button gives its parent. The control id is 0, so the popup has to
  // tell its buttons apart by the handle in lParam. The popup may be closed when this returns.
  void Click(HWND button) {
    ::SendMessageW(popup.hwnd(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                   reinterpret_cast<LPARAM>(button));
    testing_support::PumpPending();
  }
  // A high word of 1 marks the command as coming from an accelerator. The tests thus start at the
  // command id and leave out the translation of the key itself.
  void Command(UINT id) {
    ::SendMessageW(popup.hwnd(), WM_COMMAND, MAKEWPARAM(id, 1), 0);
    testing_support::PumpPending();
  }
  // Returns null both when fewer tasks were posted and when the task at that index has another
  // type, so one check for null covers both. The request window's list keeps ownership.
  template <class T>
  T* PostedTask(size_t index) {
    if (index >= request.tasks.size()) return nullptr;
    return dynamic_cast<T*>(request.tasks[index].get());
  }

  // Declared before the popup on purpose: members are destroyed in reverse order, so the popup
  // goes first while the window it posts to still exists.
  app_windows_tests::RequestWindow request;
  WindowPopup popup;
};

TEST_F(WindowPopupTest, OneServiceShowsItsTranslationNearThePointerWithoutActivation) {
  ::SetCursorPos(300, 250);
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  EXPECT_TRUE(::IsWindowVisible(popup.hwnd()));
  EXPECT_EQ(PaneText(), L"Haus");
  EXPECT_EQ(popup.caption(), L"English to German (Alpha)");
  EXPECT_EQ(popup.request().text, L"house");
  const int offset = windows::WindowPopupBase::CursorOffset();
  EXPECT_EQ(PopupRect().left, 300 + offset - 1);
  EXPECT_EQ(PopupRect().top, 250 + offset - 1);
  // The popup became visible, yet the foreground stays with the window SetUp put there.
  EXPECT_EQ(::GetForegroundWindow(), app_windows_tests::SharedForegroundWindow());
  EXPECT_TRUE(popup.autoHide());
  EXPECT_EQ(popup.autoHideDelay(), 5);
  EXPECT_TRUE(TimerWasRunning(popup.hwnd(), windows::kAutoHideTimer));
  // A successful result goes into the history; the favourite button offers to add it.
  ASSERT_NE(GetHistory().FindByText(L"house"), nullptr);
  EXPECT_FALSE(popup.favoriteShown());
  EXPECT_EQ(popup.dictionaryTooltip(), L"Dictionary search for 'house'");
  // The placement is kept for the next popup.
  EXPECT_EQ(GetOptions().popup_window_placement.length, sizeof(WINDOWPLACEMENT));
}

TEST_F(WindowPopupTest, SeveralServicesShowEveryResultUnderItsHeader) {
  Activate({1, 2, 3});
  // The second translation carries a blank at each end, which must be gone in the pane.
  RunTask(windows::tasks::kPopupHotKey,
          {Record(1, L"house", L"Haus"), Record(2, L"house", L" Gebaeude "),
           Record(3, L"house", L"Heim")});
  EXPECT_EQ(popup.caption(), L"Alpha, Beta, Gamma");
  // Each block is a header, one paragraph break and the trimmed text; an empty paragraph separates
  // the blocks. The pane gives paragraph breaks as a lone carriage return.
  EXPECT_EQ(PaneText(),
            L"[Alpha > English to German]\rHaus\r\r[Beta > English to German]\rGebaeude\r\r"
            L"[Gamma > English to German]\rHeim");
  ASSERT_NE(GetHistory().FindByText(L"house"), nullptr);
  // The three results share one source text, so they form a single history entry with three
  // results rather than three entries.
  EXPECT_EQ(GetHistory().FindByText(L"house")->results.size(), 3u);
}

TEST_F(WindowPopupTest, AnErrorIsShownAsItsMessageAndKeptOutOfTheHistory) {
  TranslationRecord error = Record(1, L"house", L"");
  error.SetError(L"No data returned.");
  RunTask(windows::tasks::kPopupHotKey, {error});
  // For a failed result the caption drops the language pair and marks the service's name instead.
  EXPECT_EQ(popup.caption(), L"Alpha <Error>");
  EXPECT_EQ(PaneText(), L"No data returned.");
  EXPECT_EQ(GetHistory().FindByText(L"house"), nullptr);

  // An unknown service leaves the caption empty.
  RunTask(windows::tasks::kPopupHotKey, {Record(99, L"house", L"Haus")});
  EXPECT_EQ(popup.caption(), L"");
}

TEST_F(WindowPopupTest, PlacedByTheTrigger) {
  // With automatic size off, the size the first task gives the popup can serve as the reference
  // for the repeat below.
  GetOptions().popup_auto_size = false;
  // A mouse selection anchors it at the task's point.
  RunTask(windows::tasks::kPopupMouseSelection, {Record(1, L"a", L"b")}, POINT{420, 330});
  EXPECT_EQ(PopupRect().left, 420);
  EXPECT_EQ(PopupRect().top, 330);
  const SIZE size = PopupSize();

  // A repeat in place (a service picked in its own bar) stays and keeps its size.
  ::SetCursorPos(100, 100);
  // The text is 801 characters long, far more than the first one, and the pointer is elsewhere. A
  // popup that was sized or placed anew would therefore fail the four checks.
  RunTask(windows::tasks::kPopupInPlace,
          {Record(1, L"a", std::wstring(400, L'x') + L" " + std::wstring(400, L'y'))});
  EXPECT_EQ(PopupRect().left, 420);
  EXPECT_EQ(PopupRect().top, 330);
  EXPECT_EQ(PopupSize().cx, size.cx);
  EXPECT_EQ(PopupSize().cy, size.cy);

  // Without automatic placement a hot key leaves it where it stood.
  GetOptions().popup_auto_pos = false;
  // The pointer still stands at 100, 100, so placing the popup beside it would move the left edge
  // away from 420.
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"c")});
  EXPECT_EQ(PopupRect().left, 420);

  // An unknown trigger fills the popup but does not show it.
  GetOptions().popup_auto_pos = true;
  // Closed first so that the next task has to create the window; one already on screen would say
  // nothing about whether this trigger shows it.
  popup.Close();
  RunTask(7, {Record(1, L"a", L"d")});
  EXPECT_FALSE(::IsWindowVisible(popup.hwnd()));
  EXPECT_EQ(PaneText(), L"d");
}

TEST_F(WindowPopupTest, AutomaticSizeStaysWithinItsBounds) {
  const int frame = ui::ScaleForDpi(3);
  const int minWidth = ui::ScaleForDpi(200), minHeight = ui::ScaleForDpi(64);
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  EXPECT_GE(PopupSize().cx, minWidth);
  EXPECT_GE(PopupSize().cy, minHeight);
  // A short translation keeps the popup narrow, but wide enough for its
  // caption line and the icons beside it.
  EXPECT_LT(PopupSize().cx, 2 * minWidth);
  {
    HDC dc = ::GetDC(popup.hwnd());
    // The caption must be measured in the dialog font, not in the font a fresh device context
    // starts with. The old font is selected back before the context is released.
    HGDIOBJ old = ::SelectObject(dc, theme::GetDialogFont());
    const std::wstring caption = L"English to German (Alpha)";
    SIZE text{};
    ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    ::SelectObject(dc, old);
    ::ReleaseDC(popup.hwnd(), dc);
    // Six icons share the line with the caption: close at the left and five at the right. 16 units
    // for each gives a lower bound for the width, not the exact one.
    const int icons = 6 * ui::ScaleForDpi(16);
    EXPECT_GE(PopupSize().cx, text.cx + icons + 2 * frame);
  }

  std::wstring longText;
  // 300 words of five characters make 1500 characters, enough to reach the largest height. Lines
  // break between words, so the widest one ends somewhat short of the limit; hence a range of 500
  // to 600 for the width but an exact 300 for the height.
  for (int i = 0; i < 300; ++i) longText += L"word ";
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", longText)});
  // The widest wrapped line decides the width.
  EXPECT_LE(PopupSize().cx, ui::ScaleForDpi(600));
  EXPECT_GT(PopupSize().cx, ui::ScaleForDpi(500));
  EXPECT_EQ(PopupSize().cy, ui::ScaleForDpi(300));
  const SIZE large = PopupSize();

  // Once a placement is stored, switching automatic size off keeps the size.
  GetOptions().popup_auto_size = false;
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  EXPECT_EQ(PopupSize().cx, large.cx);
  EXPECT_EQ(PopupSize().cy, large.cy);
}

// Relies on the zeroed placement from SetUp: with nothing stored, the popup is sized and placed
// although both options are off.
TEST_F(WindowPopupTest, TheVeryFirstPopupIsSizedAndCentredEvenWithoutAutoSize) {
  Options& options = GetOptions();
  options.popup_auto_size = false;
  options.popup_auto_pos = false;
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  EXPECT_GE(PopupSize().cx, ui::ScaleForDpi(200));
  EXPECT_LE(PopupSize().cx, ui::ScaleForDpi(600));
  const RECT work = app_windows_tests::PrimaryWorkArea();
  const RECT rect = PopupRect();
  // Centred when the placement was invalid; then resized from that corner.
  EXPECT_GT(rect.left, work.left + 100);
  EXPECT_GT(rect.top, work.top + 100);
}

TEST_F(WindowPopupTest, AutoFocusKeepsItOpenAndInPlace) {
  GetOptions().popup_auto_focus = true;
  ::SetCursorPos(300, 250);
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  EXPECT_TRUE(popup.IsPinned());
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), windows::kAutoHideTimer));
  const RECT before = PopupRect();
  ::SetCursorPos(600, 500);
  // The pointer has moved to 600, 500 in the meantime, so a popup placed again would show a new
  // corner. Being pinned, it takes the new text and stays.
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"c", L"d")});
  EXPECT_EQ(PopupRect().left, before.left);
  EXPECT_EQ(PopupRect().top, before.top);
  EXPECT_EQ(PaneText(), L"d");
}

TEST_F(WindowPopupTest, DraggingPinsItForGood) {
  ::SetCursorPos(300, 250);
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  ASSERT_FALSE(popup.IsPinned());
  ::SetWindowPos(popup.hwnd(), nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // No messages are pumped before this check: SetWindowPos sends the move messages before it
  // returns. The popup takes this move for a drag, and pinning stops its timer.
  EXPECT_TRUE(popup.IsPinned());
  EXPECT_FALSE(TimerWasRunning(popup.hwnd(), windows::kAutoHideTimer));
  const SIZE size = PopupSize();
  // One unbroken run of 2000 characters would call for another width if the popup still sized
  // itself.
  std::wstring longText(2000, L'x');
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"c", longText)});
  EXPECT_EQ(PopupRect().left, 500);
  EXPECT_EQ(PopupRect().top, 400);
  EXPECT_EQ(PopupSize().cx, size.cx);
  EXPECT_TRUE(popup.IsPinned());

  // Without the setting a move does not pin.
  popup.Close();
  // The pin outlasted the second task on the same window, so this part needs a new popup, which
  // starts unpinned.
  GetOptions().popup_pin_when_dragging = false;
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  ::SetWindowPos(popup.hwnd(), nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_FALSE(popup.IsPinned());
}

TEST_F(WindowPopupTest, TheServicesBarComesWithTheHoverWhenItHoldsSeveralServices) {
  Activate({1, 2});
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b"), Record(2, L"a", L"c")});
  HWND bar = popup.servicesBar().hwnd();
  ASSERT_NE(bar, nullptr);
  // The bar offers all three registered services though only two are active; being active shows as
  // a checked button, not as presence in the bar.
  EXPECT_EQ(popup.servicesBar().GetButtonCount(), 3);
  EXPECT_FALSE(::IsWindowVisible(bar));
  const RECT paneBefore = wingui::GetChildRect(popup.textPane().hwnd());

  Hover();
  EXPECT_TRUE(::IsWindowVisible(bar));
  const RECT client = wingui::GetClientRect(popup.hwnd());
  // The margin between the window's edge and its contents: the frame thickness plus 2 scaled
  // units. The icon buttons use the same margin.
  const int d = popup.frameThickness() + ui::ScaleForDpi(2);
  const RECT barRect = wingui::GetChildRect(bar);
  EXPECT_EQ(barRect.bottom, client.bottom - d);
  EXPECT_EQ(barRect.bottom - barRect.top, popup.servicesBarHeight());
  EXPECT_EQ(barRect.left, d);
  const RECT paneHovered = wingui::GetChildRect(popup.textPane().hwnd());
  // The bar takes its room from the bottom of the pane. The pane was measured before hovering so
  // that the difference must be exactly the bar's height.
  EXPECT_EQ(paneHovered.bottom, paneBefore.bottom - popup.servicesBarHeight());
  // The checked buttons are the active services.
  EXPECT_TRUE(popup.servicesBar().FindButton(1)->HasState(controls::kButtonSelected));
  EXPECT_TRUE(popup.servicesBar().FindButton(2)->HasState(controls::kButtonSelected));
  EXPECT_FALSE(popup.servicesBar().FindButton(3)->HasState(controls::kButtonSelected));

  ::SendMessageW(popup.hwnd(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(::IsWindowVisible(bar));

  // A bar of one service never shows.
  GetOptions().services_order = {1};
  GetOptions().DisableService(2, kTranslationServices);
  GetOptions().DisableService(3, kTranslationServices);
  popup.Close();
  Activate({1});
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  EXPECT_EQ(popup.servicesBar().GetButtonCount(), 1);
  Hover();
  EXPECT_FALSE(::IsWindowVisible(popup.servicesBar().hwnd()));
  // SetUp does not call EnableService, so the two services are enabled again here to keep the
  // change out of later tests.
  GetOptions().EnableService(2, kTranslationServices);
  GetOptions().EnableService(3, kTranslationServices);
}

TEST_F(WindowPopupTest, IconButtonsFollowTheSettingsAlongTheTop) {
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  const int s = popup.iconCell();
  const RECT client = wingui::GetClientRect(popup.hwnd());
  const int d = popup.frameThickness() + ui::ScaleForDpi(2);
  const RECT close = wingui::GetChildRect(popup.closeButton());
  EXPECT_EQ(close.left, d);
  EXPECT_EQ(close.top, d);
  EXPECT_EQ(close.right - close.left, s);
  // favourite, dictionary, listen, copy, replace, ending at the right.
  const HWND right[] = {popup.favoriteButton(), popup.dictionaryButton(), popup.listenButton(),
                        popup.copyButton(), popup.replaceButton()};
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(::IsWindowVisible(right[k])) << k;
    // Counts cells back from the right margin: for k = 0 the favourite button starts five cells
    // from it, for k = 4 the replace button starts one cell from it.
    EXPECT_EQ(wingui::GetChildRect(right[k]).left, client.right - d - s * (5 - k)) << k;
  }
  const RECT pane = wingui::GetChildRect(popup.textPane().hwnd());
  // The one extra pixel is the row of the separator line, which the painting test looks for at d +
  // s.
  EXPECT_EQ(pane.top, d + s + 1);

  // Only copy, and no history: copy alone at the right edge.
  Options& options = GetOptions();
  options.popup_icons = 8;
  options.enable_history = false;
  // Applies the changed options to the open popup. The remaining icon moves into the place at the
  // right edge, so hidden icons leave no gap.
  popup.ApplyAppearance();
  EXPECT_FALSE(::IsWindowVisible(popup.favoriteButton()));
  EXPECT_FALSE(::IsWindowVisible(popup.dictionaryButton()));
  EXPECT_FALSE(::IsWindowVisible(popup.listenButton()));
  EXPECT_FALSE(::IsWindowVisible(popup.replaceButton()));
  EXPECT_TRUE(::IsWindowVisible(popup.copyButton()));
  EXPECT_EQ(wingui::GetChildRect(popup.copyButton()).left, client.right - d - s);
}

TEST_F(WindowPopupTest, ButtonsStartTheirTasksOnlyWhenTheWorkerIsIdle) {
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  // Makes the request window report a busy worker. Commands given now are dropped, not queued:
  // once it is idle again, the first task in the list is the new dictionary lookup.
  request.idle = false;
  Click(popup.dictionaryButton());
  Click(popup.listenButton());
  Click(popup.replaceButton());
  Command(ID_POPUP_SERVICE_1);
  EXPECT_TRUE(request.tasks.empty());
  // Replace closes the popup when it succeeds, so the window still being there shows that the busy
  // check comes before the closing.
  EXPECT_TRUE(popup.IsWindow());

  request.idle = true;
  Click(popup.dictionaryButton());
  auto* lookup = PostedTask<windows::tasks::TaskDictionary>(0);
  ASSERT_NE(lookup, nullptr);
  EXPECT_TRUE(lookup->addToHistory());
  Click(popup.listenButton());
  EXPECT_NE(PostedTask<windows::tasks::TaskListenText>(1), nullptr);
  // While something is read aloud, listen stops it instead.
  stopperAnswer = true;
  Click(popup.listenButton());
  // Still the lookup and the first listen task; the third click found a reading to stop and posted
  // nothing.
  EXPECT_EQ(request.tasks.size(), 2u);

  Click(popup.replaceButton());
  EXPECT_FALSE(popup.IsWindow());
  EXPECT_NE(PostedTask<windows::tasks::TaskReplaceSelection>(2), nullptr);
  // The popup is gone by now, but the tasks it started name the request window as their target and
  // so can still report.
  for (const auto& task : request.tasks) EXPECT_EQ(task->target(), request.hwnd());
}

TEST_F(WindowPopupTest, FavouriteCopyCloseAndEscape) {
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  Click(popup.favoriteButton());
  EXPECT_TRUE(GetHistory().IsFavorite(L"house"));
  EXPECT_TRUE(popup.favoriteShown());
  // The button toggles: the first click added the favourite, this one removes it.
  Click(popup.favoriteButton());
  EXPECT_FALSE(popup.favoriteShown());

  // Copy puts the pane's text on the clipboard and, with auto-hide, closes.
  SetClipboardText(L"before");
  Click(popup.copyButton());
  std::wstring clipboard;
  ASSERT_TRUE(GetClipboardText(clipboard, 1000));
  EXPECT_EQ(clipboard, L"Haus");
  EXPECT_FALSE(popup.IsWindow());

  // Each way of closing needs a popup of its own, as the one before it has just been closed.
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  Click(popup.closeButton());
  EXPECT_FALSE(popup.IsWindow());

  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  Command(IDCANCEL);
  EXPECT_FALSE(popup.IsWindow());

  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  ::SendMessageW(popup.hwnd(), WM_EDIT_ESCAPE, 0, 0);
  EXPECT_FALSE(popup.IsWindow());
}

TEST_F(WindowPopupTest, KeysPickServicesAndLanguagePairsAndRepeatInPlace) {
  // Three services are active but the task brings two results, so the commands below must count
  // services, not results.
  Activate({1, 2, 3});
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b"), Record(2, L"a", L"c")});
  // Ctrl+7 with three services does nothing.
  Command(ID_POPUP_SERVICE_1 + 6);
  EXPECT_TRUE(request.tasks.empty());
  // Ctrl+2 makes the second the only service and repeats in place.
  Command(ID_POPUP_SERVICE_1 + 1);
  ServiceIdList active;
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, (ServiceIdList{2}));
  auto* repeat = PostedTask<TaskShowPopupWindow>(0);
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->trigger(), windows::tasks::kPopupInPlace);
  // The bar follows the registry.
  EXPECT_TRUE(popup.servicesBar().FindButton(2)->HasState(controls::kButtonSelected));
  EXPECT_FALSE(popup.servicesBar().FindButton(1)->HasState(controls::kButtonSelected));
  // Ctrl+Tab goes on to the next button.
  Command(ID_POPUP_NEXT_SERVICE);
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, (ServiceIdList{3}));
  // From the last button the step wraps round to the first: 2, then 3, then 1. With the Ctrl+2
  // command before, that makes three repeats.
  Command(ID_POPUP_NEXT_SERVICE);
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, (ServiceIdList{1}));
  EXPECT_EQ(request.tasks.size(), 3u);

  Options& options = GetOptions();
  options.language_pairs = {LanguagePair{kLanguageEnglish, kLanguageRussian}};
  Command(ID_POPUP_LANGUAGE_PAIR_1 + 1);  // Ctrl+Shift+2 with one pair
  // The index lies past the end of the one-entry list, so the command is ignored and posts
  // nothing.
  EXPECT_EQ(request.tasks.size(), 3u);
  Command(ID_POPUP_LANGUAGE_PAIR_1);
  EXPECT_EQ(options.language_from, kLanguageEnglish);
  EXPECT_EQ(options.language_to, kLanguageRussian);
  Command(ID_POPUP_DETECT_LANGUAGES);
  EXPECT_EQ(options.language_from, kLanguageAutoDetect);
  EXPECT_EQ(options.language_to, kLanguageAutoDetect);
  // Picking the pair and detecting languages each repeat the translation, which takes the count
  // from three to five.
  EXPECT_EQ(request.tasks.size(), 5u);

  // Picking in the bar stores the checked services and repeats in place.
  controls::ButtonsControl& bar = popup.servicesBar();
  // Checking the button in code does not tell the popup, so the bar's message is sent by hand.
  // Service 1 was still checked from the last Ctrl+Tab, which makes the new list 1 and 3.
  bar.CheckButton(3);
  ::SendMessageW(popup.hwnd(), WM_SERVICES_CHECKED, reinterpret_cast<WPARAM>(bar.hwnd()), 0);
  testing_support::PumpPending();
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, (ServiceIdList{1, 3}));
  EXPECT_EQ(request.tasks.size(), 6u);
  // Nothing checked is refused, and the bar shows the services still in force.
  bar.ClearSelection();
  ::SendMessageW(popup.hwnd(), WM_SERVICES_CHECKED, reinterpret_cast<WPARAM>(bar.hwnd()), 0);
  EXPECT_TRUE(bar.FindButton(1)->HasState(controls::kButtonSelected));
  EXPECT_TRUE(bar.FindButton(3)->HasState(controls::kButtonSelected));
}

TEST_F(WindowPopupTest, TheAcceleratorsComeFromTheResources) {
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  // A message of another window is none of the popup's business.
  MSG other{request.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_FALSE(popup.PreTranslateMessage(other));
  // Checks only that the table can be loaded from the running executable; no key is translated
  // through it here.
  EXPECT_NE(
      ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_POPUP_ACCELERATORS)),
      nullptr);
}

TEST_F(WindowPopupTest, CaptionDoubleClickOpensTheMainWindowAndCloses) {
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  ::SendMessageW(popup.hwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  testing_support::PumpPending();
  EXPECT_NE(PostedTask<windows::tasks::TaskShowMainWindow>(0), nullptr);
  EXPECT_FALSE(popup.IsWindow());

  // A pinned popup stays.
  GetOptions().popup_auto_focus = true;
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  ::SendMessageW(popup.hwnd(), WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(popup.IsWindow());
}

TEST_F(WindowPopupTest, EdgesResizeAndTheRestDrags) {
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  const RECT w = PopupRect();
  // The scroll bar metrics serve as the grip size: one pixel beyond it, on the left side, a point
  // already counts as caption and drags the popup.
  const int gx = ::GetSystemMetrics(SM_CXVSCROLL), gy = ::GetSystemMetrics(SM_CYHSCROLL);
  const int mx = (w.left + w.right) / 2, my = (w.top + w.bottom) / 2;
  // A point in screen coordinates, as WM_NCHITTEST takes them, and the code expected there. The
  // top edge has a narrower limit than the grip: with gy = 17 and a frame of 3, 18 < 5 is false
  // and the point is caption; with a frame of 20, 18 < 22 makes it HTTOP.
  struct Case {
    POINT at;
    LRESULT hit;
  } cases[] = {
      {{w.left + 1, w.top + 1}, HTTOPLEFT},
      {{w.right - 1, w.top + 1}, HTTOPRIGHT},
      {{w.left + 1, w.bottom - 1}, HTBOTTOMLEFT},
      {{w.right - 1, w.bottom - 1}, HTBOTTOMRIGHT},
      {{w.left + 1, my}, HTLEFT},
      {{w.right - 1, my}, HTRIGHT},
      {{mx, w.bottom - 1}, HTBOTTOM},
      {{mx, w.top + gy + 1}, gy + 1 < popup.frameThickness() + 2 ? HTTOP : HTCAPTION},
      {{w.left + gx + 1, my}, HTCAPTION},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(::SendMessageW(popup.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit)
        << c.at.x - w.left << "," << c.at.y - w.top;
  }
}

TEST_F(WindowPopupTest, PaintsFrameAndCaptionBandInThePopupColours) {
  Options& options = GetOptions();
  // Three colours that differ clearly, so that a single pixel tells frame from background.
  options.color_back = RGB(250, 250, 210);
  options.color_frame = RGB(10, 20, 200);
  options.color_text = RGB(0, 0, 0);
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"a", L"b")});
  const RECT client = wingui::GetClientRect(popup.hwnd());
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  // Made from the screen's context, because a new memory context holds a one-pixel monochrome
  // bitmap and one compatible with that would lose the colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  popup.Paint(memory, client);
  EXPECT_EQ(::GetPixel(memory, 0, 0), RGB(10, 20, 200));
  EXPECT_EQ(::GetPixel(memory, client.right - 1, client.bottom - 1), RGB(10, 20, 200));
  // One pixel in from the corner is background already: the drawn frame line is one pixel wide
  // although the frame thickness option is 3.
  EXPECT_EQ(::GetPixel(memory, 1, 1), RGB(250, 250, 210));
  EXPECT_EQ(::GetPixel(memory, 1, client.bottom - 2), RGB(250, 250, 210));
  // The line under the icon row reaches the frame colour in its middle.
  const int y = popup.frameThickness() + ui::ScaleForDpi(2) + popup.iconCell();
  EXPECT_EQ(::GetPixel(memory, client.right / 2, y), RGB(10, 20, 200));
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

TEST_F(WindowPopupTest, ALateReportAfterTheWindowWasClosedStopsTheTask) {
  TaskShowPopupWindow task(request.hwnd(), windows::tasks::kTextFromRecord,
                           windows::tasks::kPopupHotKey);
  TranslationRecord record = Record(1, L"a", L"b");
  ASSERT_EQ(Report(WM_TASK_POPUP_SINGLE, TASK_BEGIN, &task), 0);
  ASSERT_EQ(Report(WM_TASK_POPUP_SINGLE, TASK_SHOW_WINDOW, &task), 0);
  popup.Close();
  // The window existed when the task began and is gone at this report. The answer 1, where RunTask
  // expects 0, is what ends the task.
  EXPECT_EQ(Report(WM_TASK_POPUP_SINGLE, TASK_REQUEST, &task, &record), 1);
}

// Pictures for the contact sheet, with the German pack's texts: one service
// and several, the services bar and icons showing.
TEST_F(WindowPopupTest, ContactSheetInGerman) {
  if (testing_support::ContactSheetFolder().empty()) GTEST_SKIP() << "no picture folder";
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  ::SetCursorPos(300, 250);
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(popup.hwnd(), L"popup-de"));
  // The second picture needs a new popup with two active services, since the bar appears on
  // hovering only when it has more than one button.
  popup.Close();
  Activate({1, 2});
  RunTask(windows::tasks::kPopupHotKey,
          {Record(1, L"house", L"Haus"), Record(2, L"house", L"Gebäude")});
  Hover();
  EXPECT_TRUE(testing_support::SaveContactSheetPicture(popup.hwnd(), L"popup-services-de"));
  // The pack is shared by the process, and other tests expect English captions.
  GetLanguagePack().Clear();
}

}  // namespace

namespace {

// The program the user types into, in a process of its own.
class FocusHolder {
 public:
  // Starts the helper and polls for up to 20 seconds. window_ is set only once a window of that
  // very process is in front; after a failed start or a timeout it stays null and the test reports
  // Diagnosis.
  FocusHolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring exe(path);
    // Looks for the helper beside the test executable: from C:\t\a.exe the last separator is at
    // index 4, so the first five characters, C:\t\, are kept.
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"focus_holder.exe";
    // Quoted because the path may contain spaces. CreateProcessW needs a writable command line,
    // hence a string of its own instead of a literal.
    std::wstring command = L"\"" + exe + L"\"";
    STARTUPINFOW startup = {sizeof(startup)};
    if (!::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process_))
      return;
    ::CloseHandle(process_.hThread);
    const DWORD start = ::GetTickCount();
    // The unsigned difference stays right even when the tick count wraps to zero during the wait.
    while (!window_ && ::GetTickCount() - start < 20000) {
      HWND found = ::FindWindowW(L"Verbalynx_TestFocusHolder", nullptr);
      // The class name alone could also match a helper from another run, so the window must belong
      // to the process started here.
      if (found && Owns(found)) {
        // As a click on it would: the program in front is the one the user
        // works in, and this test's own windows are behind it.
        found_ = found;
        ::SetForegroundWindow(found);
        // Windows may refuse SetForegroundWindow, so the result is checked and the attempt
        // repeated on the next round, 20 ms later.
        if (HoldsForeground()) window_ = found;
      }
      testing_support::PumpPending();
      ::Sleep(20);
    }
  }
  // Posts the close request instead of sending it, so a helper that hangs cannot block here. After
  // five seconds without an exit the process is terminated, which also covers one whose window
  // never came to the front.
  ~FocusHolder() {
    if (!process_.hProcess) return;
    if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0)
      ::TerminateProcess(process_.hProcess, 1);
    ::CloseHandle(process_.hProcess);
  }
  HWND window() const { return window_; }
  // What went wrong when window() is null.
  std::string Diagnosis() const {
    char text[160];
    std::snprintf(text, sizeof(text), "started %d, window found %p, foreground %p",
                  process_.hProcess != nullptr, static_cast<void*>(found_),
                  static_cast<void*>(::GetForegroundWindow()));
    return text;
  }
  bool Owns(HWND window) const {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    return pid == process_.dwProcessId;
  }
  // Any window of the helper's process counts. The foreground window can be null for a moment
  // while activation changes hands.
  bool HoldsForeground() const {
    HWND front = ::GetForegroundWindow();
    return front && Owns(front);
  }

 private:
  PROCESS_INFORMATION process_ = {};
  HWND window_ = nullptr;
  // The last matching window seen, even if it never came to the front. Diagnosis uses it to tell a
  // missing window from a refused activation.
  HWND found_ = nullptr;
};

}  // namespace

TEST_F(WindowPopupTest, TheProgramInFrontKeepsTheFocusAndGetsTheReplacement) {
  // Must be in front before the popup appears, because the popup remembers the program it came
  // from as its source window.
  FocusHolder holder;
  ASSERT_NE(holder.window(), nullptr) << holder.Diagnosis();

  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"house", L"Haus")});
  ASSERT_TRUE(::IsWindowVisible(popup.hwnd()));
  EXPECT_TRUE(holder.HoldsForeground());
  popup.Close();
  EXPECT_TRUE(holder.HoldsForeground());

  // The second popup starts from the stored placement, which says topmost.
  ASSERT_NE(GetOptions().popup_window_placement.length, 0u);
  // Sets the flag by hand, so that the second popup goes through the topmost path. Becoming
  // topmost must not activate it.
  GetOptions().popup_window_placement.flags |= kPlacementTopmostFlag;
  RunTask(windows::tasks::kPopupHotKey, {Record(1, L"tree", L"Baum")});
  ASSERT_TRUE(::IsWindowVisible(popup.hwnd()));
  EXPECT_TRUE(holder.HoldsForeground());
  EXPECT_EQ(popup.sourceWindow(), holder.window());

  // A click on the popup makes it the foreground window; Replace gives the
  // foreground back to the program the text came from and pastes there only.
  ::SetForegroundWindow(popup.hwnd());
  testing_support::PumpPending();
  request.idle = true;
  Click(popup.replaceButton());
  EXPECT_FALSE(popup.IsWindow());
  auto* replace = PostedTask<windows::tasks::TaskReplaceSelection>(0);
  ASSERT_NE(replace, nullptr);
  EXPECT_EQ(replace->source(), holder.window());
  // The popup was the foreground window when Replace was clicked, so this holds only if the popup
  // handed the foreground back.
  EXPECT_TRUE(holder.HoldsForeground());
}

TEST(TaskReplaceSelectionTest, NothingIsTakenWhenAnotherWindowIsInFront) {
  HWND elsewhere = app_windows_tests::SharedForegroundWindow();
  ASSERT_NE(elsewhere, nullptr);
  // Created without WS_VISIBLE, so it is a valid window that is not in front. Naming it as the
  // source produces the mismatch under test.
  HWND source = ::CreateWindowExW(0, L"STATIC", L"source", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  windows::tasks::TaskReplaceSelection task(nullptr, source);
  TranslationRecord record;
  record.text = L"kept";
  // Called directly, without a worker or a target window. With another window in front than the
  // source, it must leave the record untouched.
  task.Prepare(record);
  // The text of the record stays as the last task left it; nothing is captured.
  EXPECT_EQ(record.text, L"kept");
  ::DestroyWindow(source);
}
