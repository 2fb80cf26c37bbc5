/*
 * Shows a translation in a frameless window: a caption row with icon buttons, a text pane below it
 * and a bar of services that appears on hover. A task's request stores its record in request_,
 * then sizes and places the window; results that follow are rendered into the pane. Translating,
 * listening, dictionary searches and replacing are posted as tasks to the request window, and only
 * while it is idle. Controls are made in WM_CREATE and torn down in WM_DESTROY; in between,
 * ApplyAppearance and OnLayout bring them in line with the settings, the theme and the size.
 */
#include "app/windows/popup/window_popup.h"

#include <richedit.h>

#include <algorithm>
#include <memory>

#include "app/capture/clipboard.h"
#include "app/tasks/dictionary_task.h"
#include "app/tasks/text_tasks.h"
#include "app/tasks/translation_tasks.h"
#include "app/windows/popup/popup_colors.h"
#include "app/windows/popup/popup_requests.h"
#include "app/windows/program_observers.h"
#include "app/windows/result_rendering.h"
#include "app/windows/service_bars.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/text/string_util.h"
#include "foundation/window_messages.h"
#include "platform/gui/module.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "services/history/history.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"
#include "ui/draw/dpi.h"
#include "ui/draw/draw_util.h"
#include "ui/theme/color_theme.h"
#include "ui/theme/ui_fonts.h"
#include "ui/window/window_placement.h"

namespace windows {
namespace {

// Where the language pack keeps the popup's button texts.
constexpr int kLocaleWindow = 6;
constexpr int kLocaleTooltips = 10;
constexpr int kDictionaryItem = 20;
constexpr int kListenItem = 30;
constexpr int kCopyItem = 40;
constexpr int kReplaceItem = 50;
constexpr wchar_t kDictionaryDefault[] = L"Dictionary search for";
constexpr wchar_t kListenDefault[] = L"Listen to selected text";
constexpr wchar_t kCopyDefault[] = L"Copy translation to clipboard";
constexpr wchar_t kReplaceDefault[] = L"Replace selected text";
constexpr wchar_t kMeasureFace[] = L"MS Shell Dlg 2";
constexpr wchar_t kErrorMarker[] = L"<Error>";

HICON SmallIcon(int id) { return LoadIconById(id, 16); }

// Returns the first colour that is set, or the button face when neither is, so the caller gets a
// colour it can paint with.
COLORREF FirstSet(COLORREF first, COLORREF second) {
  if (first != theme::kNoColor) return first;
  if (second != theme::kNoColor) return second;
  return ::GetSysColor(COLOR_BTNFACE);
}

std::wstring ServiceName(ServiceId id) {
  std::wstring name;
  GetServicesFactory().GetServiceName(id, name);
  return name;
}

// A window smaller than its margins gives negative sizes, which become 0 here; a control that was
// not created is skipped.
void Place(HWND child, int x, int y, int width, int height) {
  // The layout manager redraws the whole window afterwards.
  if (child) ::MoveWindow(child, x, y, std::max(width, 0), std::max(height, 0), FALSE);
}

}  // namespace

WindowPopup::WindowPopup() = default;

WindowPopup::~WindowPopup() {
  // The window goes while this object still handles its last messages.
  Close();
}

// A popup that is already open is kept, and with it its pin and its place.
void WindowPopup::OnTaskShowWindow(HWND owner) {
  if (!IsWindow()) Create(owner, 0);
}

void WindowPopup::OnTaskRequest(const TaskNotification& notification) {
  // The popup never takes the foreground when it shows, so the window in
  // front now is the one the text came from (unless it is one of ours).
  HWND front = ::GetForegroundWindow();
  DWORD process = 0;
  if (front) ::GetWindowThreadProcessId(front, &process);
  // With no window in front, or one of our own, the source remembered earlier stays.
  if (front && process != ::GetCurrentProcessId()) sourceWindow_ = front;
  const auto* record = static_cast<const TranslationRecord*>(notification.data);
  const auto* task = dynamic_cast<const tasks::TaskShowPopupWindow*>(notification.task);
  // Any other kind of task counts as in place. The mouse selection branch below can therefore use
  // task without a null check.
  const int trigger = task ? task->trigger() : tasks::kPopupInPlace;
  // Starts over with each request; the multi-service results that follow are appended with it.
  headers_ = false;
  if (record) ShowRecord(*record, trigger);
  ::InvalidateRect(hwnd(), nullptr, TRUE);
  // A pinned popup shows the new content where it stands.
  if (IsPinned()) return;

  const Options& options = GetOptions();
  const bool keep = options.popup_auto_focus;
  // An in-place request, or automatic placement turned off, passes no point. The hot key needs a
  // point near the cursor, and without one ShowAt is not called; a mouse selection brings its own
  // anchor in the task.
  if (!options.popup_auto_pos || trigger == tasks::kPopupInPlace) {
    ShowAt(std::nullopt, keep);
  } else if (trigger == tasks::kPopupHotKey) {
    POINT point{};
    if (GetPopupPointNearCursor(point, true)) ShowAt(point, keep);
  } else if (trigger == tasks::kPopupMouseSelection) {
    ShowAt(task->anchor(), keep);
  }
}

void WindowPopup::OnTaskResult(const TaskNotification& notification) {
  if (!notification.data || !pane_.hwnd()) return;
  // The worker's record lives only for the call; the rendering trims its copy.
  TranslationRecord record = *static_cast<const TranslationRecord*>(notification.data);
  const ResultRenderContext context = ResultRenderContext::Current();
  if (notification.message == WM_TASK_POPUP_SINGLE) {
    ShowSingleResult(record, pane_, context);
  } else if (notification.message == WM_TASK_POPUP_MULTI) {
    AppendMultiServiceResult(record, pane_, headers_, context);
  } else {
    return;
  }
  // An error goes through the same rendering as a translation but stays out of the history.
  if (!record.IsError() && GetOptions().enable_history) GetHistory().Add(&record);
}

void WindowPopup::ShowRecord(const TranslationRecord& record, int trigger) {
  // This copy outlives the task's record. The buttons, the caption, the tooltip and the history
  // notices all work from it until the next request.
  request_ = record;
  pane_.Clear();
  FormatCaption(request_, caption_);
  // A text already in the history brings its favourite mark along; an unknown one shows as not
  // marked.
  const HistoryEntry* entry = GetHistory().FindByText(request_.text);
  UpdateFavoriteButton(entry && entry->favorite);
  UpdateDictionaryTooltip();
  ::EnableWindow(listen_.hwnd(), GetServicesFactory().GetListenService() != nullptr);

  const Options& options = GetOptions();
  // A length of 0 means no placement has been stored yet, so the size is worked out whatever the
  // option, the pin or the trigger say.
  if ((options.popup_auto_size && !IsPinned() && trigger != tasks::kPopupInPlace) ||
      options.popup_window_placement.length == 0)
    AutoSize();
  SaveWindowPlacement(hwnd(), GetOptions().popup_window_placement);
}

void WindowPopup::AutoSize() {
  ServiceIdList active;
  const int services = static_cast<int>(GetServicesFactory().GetActiveServices(active, 0));
  std::wstring text = request_.translation;
  // With several services this one sample stands for each service's block: its height is counted
  // once per service below.
  if (services >= 2) {
    // Room for a header, the text and one spare line.
    text = FormatHistoryItemCaption(request_, ResultRenderContext::Current()) + L"\r" + text +
           L"\r" + L"0";
  }
  const SIZE measured = MeasureText(text);
  // Two frames and two margins are what OnLayout takes off the client area; the other two margins
  // match the inset of the caption text in Paint. With a frame of 1 and a margin of 4 this is 2 +
  // 16 = 18.
  const int extra = 2 * frame_ + 4 * margin_;
  // The caption line ("English to Russian (service)") must fit as well, or a
  // short translation leaves it cut.
  const int captionWidth =
      MeasureCaption() + extra + cell_ * ((close_.hwnd() ? 1 : 0) + CountRightIcons());
  // The cap comes last and wins over a long caption, which Paint then ends with an ellipsis. For a
  // text 300 wide, extra 18, a caption width of 260 and limits of 200 and 500, the result is 318.
  const int width = std::min(
      std::max({minWidth_, static_cast<int>(measured.cx) + extra, captionWidth}), maxWidth_);
  // The bar's height is reserved even while the bar is hidden, so hovering leaves room for the
  // text. Three services with blocks 40 high, a bar of 24, a cell of 20 and extra 18 make 120 + 24
  // + 20 + 18 = 182, before the limits.
  const int height = std::min(
      std::max(minHeight_, static_cast<int>(measured.cy) * services + barHeight_ + cell_ + extra),
      maxHeight_);
  SetWindowSize(hwnd(), width, height);
}

int WindowPopup::MeasureCaption() const {
  if (caption_.empty()) return 0;
  HDC dc = ::GetDC(hwnd());
  if (!dc) return 0;
  // Has to be the font Paint draws the caption with, or the width found here would not fit it.
  HGDIOBJ old = ::SelectObject(dc, theme::GetDialogFont());
  SIZE size{};
  ::GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &size);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd(), dc);
  return size.cx;
}

SIZE WindowPopup::MeasureText(const std::wstring& text) {
  // The text wraps at maxWidth_, and DrawTextW narrows the rectangle when the lines are shorter.
  // With an empty text, no pane or no DC it stays maxWidth_ wide and 0 high.
  RECT rect{0, 0, maxWidth_, 0};
  if (!text.empty() && pane_.hwnd()) {
    HDC dc = ::GetWindowDC(pane_.hwnd());
    if (dc) {
      // Turns points into pixels: 12 points at 96 dpi give -16. The negative sign asks for the
      // height of the characters rather than of the whole line cell.
      const int height = -::MulDiv(pane_.GetFontSize(), ::GetDeviceCaps(dc, LOGPIXELSY), 72);
      // Bold usually runs wider than the regular weight, so the estimate leans to the large side.
      HFONT font = ::CreateFontW(height, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH, kMeasureFace);
      HGDIOBJ old = ::SelectObject(dc, font);
      ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXTERNALLEADING | DT_NOCLIP);
      ::SelectObject(dc, old);
      ::DeleteObject(font);
      ::ReleaseDC(pane_.hwnd(), dc);
    }
  }
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

bool WindowPopup::FormatCaption(const TranslationRecord& record, std::wstring& caption) const {
  ServiceIdList active;
  ServicesFactory& factory = GetServicesFactory();
  // With no active service the caller's caption is left as it was; the other paths rewrite it.
  if (factory.GetActiveServices(active, 0) == 0) return false;
  // Several services share the popup, so the caption lists their names, separated by commas,
  // instead of one language pair.
  if (active.size() >= 2) {
    caption.clear();
    for (ServiceId id : active) {
      if (!caption.empty()) caption += L", ";
      caption += ServiceName(id);
    }
    return true;
  }
  caption.clear();
  // A record from a service the factory does not know leaves the caption empty, which still counts
  // as success.
  if (!factory.HasService(static_cast<ServiceId>(record.serviceId))) return true;
  const std::wstring name = ServiceName(static_cast<ServiceId>(record.serviceId));
  if (record.IsError())
    caption = name + L" " + kErrorMarker;
  else
    caption = GetLanguageName(record.source) + L" to " + GetLanguageName(record.target) + L" (" +
              name + L")";
  return true;
}

void WindowPopup::ApplyAppearance() {
  if (!IsWindow()) return;
  const Options& options = GetOptions();
  pane_.SetTextFont(options.font_name, options.text_size);
  const theme::ColorTheme& current = *theme::GetColorTheme();
  // The buttons must match the band Paint fills behind them, which has the caption colour. Under
  // the default theme that is the back colour; with a theme the fallback order is the same as in
  // GetPopupColors.
  COLORREF iconBack;
  if (current.IsDefault()) {
    pane_.SendMsg(EM_SETBKGNDCOLOR, 0, static_cast<COLORREF>(options.color_back));
    pane_.SetTextColor(static_cast<COLORREF>(options.color_text));
    servicesBar_.SetBackColor(static_cast<COLORREF>(options.color_back));
    servicesBar_.SetTextColor(static_cast<COLORREF>(options.color_text));
    servicesBar_.SetBorderColor(static_cast<COLORREF>(options.color_frame));
    iconBack = static_cast<COLORREF>(options.color_back);
  } else {
    const theme::EditColors& edit = current.GetEditColors(theme::kStateNormal);
    pane_.SendMsg(EM_SETBKGNDCOLOR, 0, edit.Back());
    pane_.SetTextColor(edit.Text);
    // The bar paints itself from the theme.
    servicesBar_.SetBackColor(theme::kNoColor);
    servicesBar_.SetTextColor(theme::kNoColor);
    servicesBar_.SetBorderColor(theme::kNoColor);
    const theme::WindowColors& window = current.GetWindowColors(theme::kStateNormal);
    iconBack = FirstSet(window.Caption, window.Back);
  }
  for (controls::IconButtonCtrl* button :
       {&close_, &favorite_, &dictionary_, &listen_, &copy_, &replace_})
    button->SetBackColor(iconBack);

  ::ShowWindow(favorite_.hwnd(), options.enable_history ? SW_SHOWNA : SW_HIDE);
  ::ShowWindow(dictionary_.hwnd(), ShowsIcon(kPopupIconDictionary) ? SW_SHOWNA : SW_HIDE);
  ::ShowWindow(listen_.hwnd(), ShowsIcon(kPopupIconListen) ? SW_SHOWNA : SW_HIDE);
  ::ShowWindow(copy_.hwnd(), ShowsIcon(kPopupIconCopy) ? SW_SHOWNA : SW_HIDE);
  ::ShowWindow(replace_.hwnd(), ShowsIcon(kPopupIconReplace) ? SW_SHOWNA : SW_HIDE);

  ::SetLayeredWindowAttributes(hwnd(), 0, options.transparency, LWA_ALPHA);
  // OnLayout closes the gaps between the icons, so showing or hiding one moves the others.
  UpdateLayout();
}

void WindowPopup::RefillServicesBar() {
  if (!IsWindow()) return;
  FillServiceButtons(servicesBar_, hwnd(), kCapabilityTranslate);
  // The number of buttons decides whether the bar may appear at all, so the layout is worked out
  // again.
  UpdateLayout();
}

void WindowPopup::EnableServicesBar(bool enable) {
  if (servicesBar_.IsWindow()) ::EnableWindow(servicesBar_.hwnd(), enable);
}

// Translates the record's text again with the present services and languages; a busy worker makes
// this do nothing. The in-place trigger keeps OnTaskRequest from picking a new position and, once
// a placement is stored, ShowRecord from resizing the window.
void WindowPopup::Retranslate() {
  HWND request = requestWindow();
  if (!IsRequestWindowIdle(request)) return;
  PostTaskTo(request, std::make_unique<tasks::TaskShowPopupWindow>(
                          request, tasks::kTextFromRecord, tasks::kPopupInPlace,
                          tasks::kPopupAnchorAtPointer, tasks::kPopupAnchorAtPointer, false));
}

void WindowPopup::OnServicesChanged(int kind) {
  // Any change of services ends a reading, while the bar follows only the translation services.
  GetTextPlayer().Stop();
  if (kind == kTranslationServices && servicesBar_.IsWindow()) {
    CheckActiveServices(servicesBar_, kTranslationServices);
    ::InvalidateRect(servicesBar_.hwnd(), nullptr, FALSE);
  }
}

void WindowPopup::OnEntryAdded(HistoryEntry*) { UpdateFavoriteButton(false); }

void WindowPopup::OnEntryUpdated(HistoryEntry* entry) {
  // Notices come for other texts too, so only an entry whose text matches the one on show, line
  // breaks aside, may change the button.
  if (entry && EqualsIgnoringLineBreaks(entry->text.c_str(), request_.text.c_str()))
    UpdateFavoriteButton(entry->favorite);
}

void WindowPopup::OnFavoriteChanged(HistoryEntry* entry) { OnEntryUpdated(entry); }

void WindowPopup::OnLocaleChanged() {
  if (!IsWindow()) return;
  const HistoryEntry* entry = GetHistory().FindByText(request_.text);
  // UpdateTooltips(true) leaves out the favourite and dictionary buttons, whose texts depend on
  // the record, so these two are refreshed by their own methods.
  UpdateFavoriteButton(entry && entry->favorite);
  UpdateDictionaryTooltip();
  UpdateTooltips(true);
}

void WindowPopup::OnPlaybackStarted() {
  // The player's threads may call: only posts and invalidation from here.
  HWND button = listen_.hwnd();
  if (!button) return;
  ::PostMessageW(button, BM_SETIMAGE, IMAGE_ICON,
                 reinterpret_cast<LPARAM>(SmallIcon(IDI_LISTEN_STOP)));
  ::InvalidateRect(button, nullptr, FALSE);
}

void WindowPopup::OnPlaybackStopped() {
  // Posted, as in OnPlaybackStarted, so that a player thread does not wait for the window's
  // thread.
  HWND button = listen_.hwnd();
  if (!button) return;
  ::PostMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(SmallIcon(IDI_LISTEN)));
  ::InvalidateRect(button, nullptr, FALSE);
}

bool WindowPopup::PreTranslateMessage(MSG& msg) {
  HWND window = hwnd();
  if (!window || (msg.hwnd != window && !::IsChild(window, msg.hwnd))) return false;
  // Accelerators come first, because IsDialogMessageW would take keys such as Tab, the arrows or
  // Esc for dialog navigation.
  if (accelerators_ && ::TranslateAcceleratorW(window, accelerators_, &msg)) return true;
  return ::IsDialogMessageW(window, &msg) != FALSE;
}

bool WindowPopup::ShowsIcon(int bit) const { return GetOptions().HasPopupIcons(bit); }

// Must count the same icons that OnLayout places: AutoSize and Paint keep one cell free for each
// of them.
int WindowPopup::CountRightIcons() const {
  int count = GetOptions().enable_history ? 1 : 0;
  for (int bit : {kPopupIconDictionary, kPopupIconListen, kPopupIconCopy, kPopupIconReplace})
    count += ShowsIcon(bit) ? 1 : 0;
  return count;
}

// The frame is added on both sides: with a frame of 2, a minimum width of 200 becomes 204.
SIZE WindowPopup::GetMinSize() { return SIZE{minSize_.cx + 2 * frame_, minSize_.cy + 2 * frame_}; }

void WindowPopup::OnLayout() {
  if (!pane_.hwnd()) return;
  const RECT client = wingui::GetClientRect(hwnd());
  RECT inner = client;
  ::InflateRect(&inner, -(frame_ + margin_), -(frame_ + margin_));
  const int s = cell_;
  const int width = inner.right - inner.left;
  // A single service leaves nothing to choose, so the bar stays hidden even on hover. When shown,
  // it takes its height from the pane.
  const bool barShown = IsHovering() && servicesBar_.GetButtonCount() > 1;
  if (barShown) {
    Place(servicesBar_.hwnd(), inner.left, inner.bottom - barHeight_, width, barHeight_);
    ::ShowWindow(servicesBar_.hwnd(), SW_SHOWNA);
  } else if (servicesBar_.hwnd()) {
    ::ShowWindow(servicesBar_.hwnd(), SW_HIDE);
  }
  // The pane starts below the icon row and the separator line. An inner height of 200 with a cell
  // of 20, a line of 1 and a bar of 24 leaves it 155.
  Place(pane_.hwnd(), inner.left, inner.top + s + line_, width,
        inner.bottom - inner.top - s - line_ - (barShown ? barHeight_ : 0));
  Place(close_.hwnd(), inner.left, inner.top, s, s);

  const Options& options = GetOptions();
  // Holds the favourite button and the four optional icons, so one more icon needs a larger array
  // and a place in CountRightIcons.
  HWND right[5];
  int count = 0;
  if (options.enable_history) right[count++] = favorite_.hwnd();
  if (ShowsIcon(kPopupIconDictionary)) right[count++] = dictionary_.hwnd();
  if (ShowsIcon(kPopupIconListen)) right[count++] = listen_.hwnd();
  if (ShowsIcon(kPopupIconCopy)) right[count++] = copy_.hwnd();
  if (ShowsIcon(kPopupIconReplace)) right[count++] = replace_.hwnd();
  // The icons are aligned to the right in the order collected. With three of them, a cell of 20
  // and a right edge at 300, they start at 240, 260 and 280.
  for (int k = 1; k <= count; ++k)
    Place(right[k - 1], inner.right - s * (count - k + 1), inner.top, s, s);
}

LRESULT WindowPopup::HitTest(POINT screen) const {
  const RECT window = wingui::GetWindowRect(hwnd());
  const bool left = screen.x < window.left + gripX_;
  const bool right = screen.x > window.right - gripX_;
  const bool top = screen.y < window.top + gripY_;
  const bool bottom = screen.y > window.bottom - gripY_;
  // Corners are tested before the edges, which would otherwise claim these points and allow sizing
  // in one direction only.
  if (top && left) return HTTOPLEFT;
  if (top && right) return HTTOPRIGHT;
  if (bottom && left) return HTBOTTOMLEFT;
  if (bottom && right) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  // The top edge is only as thick as frame and margin, not gripY_, so the rest of the caption row
  // still drags the window.
  if (screen.y < window.top + frame_ + margin_) return HTTOP;
  if (right) return HTRIGHT;
  if (bottom) return HTBOTTOM;
  // Anywhere else outside the children drags the frameless window.
  return HTCAPTION;
}

void WindowPopup::Paint(HDC dc, const RECT& client) {
  COLORREF back, captionColor, frame, text;
  GetPopupColors(back, captionColor, frame, text);
  const int d = frame_ + margin_;
  const int s = cell_;
  RECT inner = client;
  ::InflateRect(&inner, -d, -d);
  // Has to equal the top of the pane in OnLayout. With d at 5, a cell of 20 and a line of 1 it
  // lies 26 below the client's top.
  const int y1 = client.top + d + s + line_;

  // The band spares the cells of the icons on both sides, so the caption is not drawn beneath
  // them; without a visible close button it starts at the inner edge.
  RECT band{inner.left + (close_.hwnd() && ::IsWindowVisible(close_.hwnd()) ? s : 0), inner.top,
            inner.right - s * CountRightIcons(), inner.top + s};
  ui::FillSolidRect(dc, band, captionColor);

  // The margin: caption colour beside the icon row, back colour below it.
  ui::FillSolidRect(dc, client.left, client.top, client.left + d, y1, captionColor);
  ui::FillSolidRect(dc, client.left + d, client.top, client.right - d, client.top + d,
                    captionColor);
  ui::FillSolidRect(dc, client.right - d, client.top, client.right - 1, y1, captionColor);
  ui::FillSolidRect(dc, client.left, y1, client.left + d, client.bottom, back);
  ui::FillSolidRect(dc, client.right - d, y1, client.right, client.bottom, back);
  ui::FillSolidRect(dc, client.left + d, client.bottom - d, client.right - d, client.bottom, back);

  // The separator fades from the caption colour to the frame colour in the middle and back, which
  // takes two gradients that meet there.
  const int middle = (client.left + d + client.right - d) / 2;
  ui::GradientFillRect(dc, RECT{client.left + d, y1 - line_, middle, y1}, captionColor, frame,
                       true);
  ui::GradientFillRect(dc, RECT{middle, y1 - line_, client.right - d, y1}, frame, captionColor,
                       true);

  RECT textRect{band.left + margin_, band.top, band.right - margin_, band.bottom};
  ui::DrawColoredText(dc, caption_, textRect, theme::GetDialogFont(),
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX, text,
                      theme::kNoColor);
  // Drawn last, because the fills above reach the client's edges and would cover the frame.
  ui::FrameSolidRect(dc, client, frame);
}

void WindowPopup::UpdateFavoriteButton(bool favorite) {
  // Remembered even while the button does not exist. The icon shows the present state, whereas the
  // tooltip names what a click would do.
  favoriteState_ = favorite;
  if (!favorite_.hwnd()) return;
  favorite_.SetIcon(SmallIcon(favorite ? IDI_FAVORITE_ON : IDI_FAVORITE_OFF));
  toolTip_.AddTool(favorite_.hwnd(),
                   GetLocalizedString(favorite ? IDS_REMOVE_FROM_FAVORITES : IDS_ADD_TO_FAVORITES),
                   true);
}

void WindowPopup::UpdateDictionaryTooltip() {
  // Without a text the earlier tooltip stays. A long text is cut at kDictionaryTooltipChars and
  // gets three dots, so the tooltip can be that much longer than the limit.
  if (request_.text.empty()) return;
  std::wstring shown = request_.text;
  if (shown.size() > kDictionaryTooltipChars)
    shown = shown.substr(0, kDictionaryTooltipChars) + L"...";
  dictionaryTooltip_ = GetLocalizedControlItemText(kLocaleWindow, kLocaleTooltips, kDictionaryItem,
                                                   kDictionaryDefault) +
                       L" '" + shown + L"'";
  if (dictionary_.hwnd()) toolTip_.AddTool(dictionary_.hwnd(), dictionaryTooltip_, true);
}

// The first call must pass false, which registers the tools; later calls with true only replace
// texts. The favourite and dictionary texts are set here just once and then by their own update
// methods.
void WindowPopup::UpdateTooltips(bool update) {
  if (!update) {
    toolTip_.AddTool(favorite_.hwnd(), GetLocalizedString(IDS_ADD_TO_FAVORITES));
    dictionaryTooltip_ = kDictionaryDefault;
    toolTip_.AddTool(dictionary_.hwnd(), dictionaryTooltip_);
  }
  toolTip_.AddTool(
      listen_.hwnd(),
      GetLocalizedControlItemText(kLocaleWindow, kLocaleTooltips, kListenItem, kListenDefault),
      update);
  toolTip_.AddTool(
      copy_.hwnd(),
      GetLocalizedControlItemText(kLocaleWindow, kLocaleTooltips, kCopyItem, kCopyDefault), update);
  toolTip_.AddTool(
      replace_.hwnd(),
      GetLocalizedControlItemText(kLocaleWindow, kLocaleTooltips, kReplaceItem, kReplaceDefault),
      update);
}

void WindowPopup::SelectAndRetranslate(ServiceId id) {
  // The service is selected before the task is posted, so that the translation runs with the new
  // choice.
  GetServicesFactory().SelectService(id, kTranslationServices);
  Retranslate();
}

// HitTest reports the background as a caption, so a double click there arrives here. It asks for
// the main window with the record's text; an unpinned popup closes even when the worker was busy.
void WindowPopup::OnCaptionDoubleClick() {
  HWND request = requestWindow();
  if (IsRequestWindowIdle(request))
    PostTaskTo(request, std::make_unique<tasks::TaskShowMainWindow>(request, tasks::kTextFromRecord,
                                                                    std::wstring(), 0));
  if (!IsPinned()) Close();
}

bool WindowPopup::OnCommandMessage(UINT id, HWND control) {
  HWND request = requestWindow();
  Options& options = GetOptions();
  // A control handle means a notice from a child; accelerators and the Esc key come without one
  // and are told apart by id further down.
  if (control) {
    if (control == close_.hwnd()) {
      Close();
    } else if (control == favorite_.hwnd()) {
      GetHistory().ToggleFavorite(request_.text, nullptr);
    } else if (control == dictionary_.hwnd()) {
      if (IsRequestWindowIdle(request))
        PostTaskTo(request, std::make_unique<tasks::TaskDictionary>(
                                request, tasks::kTextGiven, true, request_.text, request_.source,
                                kLanguageAutoDetect));
    } else if (control == replace_.hwnd()) {
      // Checked before closing, or the popup would vanish without anything being replaced.
      if (!IsRequestWindowIdle(request)) return true;
      // Read before Close, which tears the window down.
      HWND source = sourceWindow_;
      // Closing gives the source program the foreground back before the paste.
      Close();
      ::Sleep(100);
      PostTaskTo(request, std::make_unique<tasks::TaskReplaceSelection>(request, source));
    } else if (control == copy_.hwnd()) {
      // Takes what the pane shows, so the appended answers of several services are copied
      // together.
      std::wstring text;
      pane_.GetText(text);
      SetClipboardText(text);
      if (autoHide()) Close();
    } else if (control == listen_.hwnd()) {
      // The button works as a switch: a click during a reading only stops it, and the next one
      // starts a new reading.
      if (StopReadingAloud()) return true;
      if (IsRequestWindowIdle(request))
        PostTaskTo(request,
                   std::make_unique<tasks::TaskListenText>(
                       request, tasks::kTextGiven, request_.text, kLanguageAutoDetect, false, 0));
    } else {
      // The text pane's notices go on to the framework.
      return false;
    }
    return true;
  }
  if (id == IDCANCEL) {
    Close();
  } else if (id == ID_POPUP_NEXT_SERVICE || id == ID_POPUP_PREVIOUS_SERVICE) {
    // Tested before the selection changes, or another service would be active while the pane still
    // shows the old one's translation.
    if (!IsRequestWindowIdle(request)) return true;
    if (const controls::ButtonInfo* button =
            servicesBar_.GetAdjacentButton(id == ID_POPUP_NEXT_SERVICE))
      SelectAndRetranslate(static_cast<ServiceId>(button->id));
  } else if (id >= ID_POPUP_SERVICE_1 && id <= ID_POPUP_SERVICE_9) {
    // The command ids must follow each other without gaps: ID_POPUP_SERVICE_1 + 2 gives n = 3,
    // which is the button at index 2. A number beyond the last button does nothing.
    const int n = static_cast<int>(id - ID_POPUP_SERVICE_1) + 1;
    if (!IsRequestWindowIdle(request) || servicesBar_.GetButtonCount() < n) return true;
    SelectAndRetranslate(static_cast<ServiceId>(servicesBar_.GetButtonAt(n - 1)->id));
  } else if (id == ID_POPUP_DETECT_LANGUAGES) {
    // Written to the shared options, so the choice outlasts this translation.
    options.language_from = kLanguageAutoDetect;
    options.language_to = kLanguageAutoDetect;
    Retranslate();
  } else if (id >= ID_POPUP_LANGUAGE_PAIR_1 && id <= ID_POPUP_LANGUAGE_PAIR_9) {
    const size_t n = id - ID_POPUP_LANGUAGE_PAIR_1 + 1;
    // With two stored pairs, the command for the third is accepted but changes nothing.
    if (n > options.language_pairs.size()) return true;
    options.language_from = options.language_pairs[n - 1].first;
    options.language_to = options.language_pairs[n - 1].second;
    Retranslate();
  }
  // Commands without a control are reported as handled even when no branch matched.
  return true;
}

LRESULT WindowPopup::OnCreateMessage() {
  Options& options = GetOptions();
  // These sizes are worked out once, at creation; a later change of the scaling or of the frame
  // option does not reach an open popup here.
  gripX_ = ::GetSystemMetrics(SM_CXVSCROLL);
  gripY_ = ::GetSystemMetrics(SM_CYHSCROLL);
  minSize_ = ui::ScaleSizeForDpi(kPopupMinWidth, kPopupMinHeight);
  margin_ = ui::ScaleForDpi(kPopupMargin);
  maxWidth_ = ui::ScaleForDpi(kPopupMaxAutoWidth);
  maxHeight_ = ui::ScaleForDpi(kPopupMaxAutoHeight);
  minWidth_ = ui::ScaleForDpi(kPopupMinWidth);
  minHeight_ = ui::ScaleForDpi(kPopupMinHeight);
  cell_ = ui::ScaleForDpi(kPopupIconCell);
  barHeight_ = ui::ScaleForDpi(kPopupServicesBarHeight) + ui::ScaleForDpi(kPopupServicesBarPadding);
  frame_ = ui::ScaleForDpi(options.popup_window_frame_thickness);
  line_ = 1;
  accelerators_ =
      ::LoadAcceleratorsW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_POPUP_ACCELERATORS));

  // The class exists only once the rich edit library is loaded; otherwise creation fails and the
  // popup goes on without a pane. ES_NOHIDESEL keeps a selection visible while a button has the
  // focus.
  HWND pane = ::CreateWindowExW(
      0, MSFTEDIT_CLASS, L"",
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL, 0, 0, 0, 0,
      hwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (pane) {
    ::SendMessageW(pane, WM_SETFONT, reinterpret_cast<WPARAM>(theme::GetDialogFont()), FALSE);
    pane_.SubclassWindow(pane);
  }

  // The controls start out empty, since OnLayout gives them their places.
  const RECT none{0, 0, 0, 0};
  close_.Create(hwnd(), none, 0);
  favorite_.Create(hwnd(), none, 0);
  dictionary_.Create(hwnd(), none, 0);
  listen_.Create(hwnd(), none, 0);
  copy_.Create(hwnd(), none, 0);
  replace_.Create(hwnd(), none, 0);
  close_.SetIcon(SmallIcon(IDI_POPUP_CLOSE));
  dictionary_.SetIcon(SmallIcon(IDI_DICTIONARY_DEFAULT));
  // A reading may already be running when the popup opens, so the icon follows the player's state.
  listen_.SetIcon(SmallIcon(GetTextPlayer().IsPlaying() ? IDI_LISTEN_STOP : IDI_LISTEN));
  copy_.SetIcon(SmallIcon(IDI_COPY));
  replace_.SetIcon(SmallIcon(IDI_REPLACE));

  toolTip_.CreateToolTipWindow(hwnd());
  // Registers the tools before UpdateFavoriteButton and OnLocaleChanged update them.
  UpdateTooltips(false);
  UpdateFavoriteButton(false);

  FillServiceButtons(servicesBar_, hwnd(), kCapabilityTranslate);

  setAutoHideDelay(options.popup_timeout);
  // A copy, because the stored placement must not take on SW_HIDE. The window gets its old size
  // and place but stays hidden until a request shows it.
  WINDOWPLACEMENT placement = options.popup_window_placement;
  placement.showCmd = SW_HIDE;
  RestoreWindowPlacement(hwnd(), &placement);

  // Keeps Paint's fills from running over the controls, which would flicker.
  wingui::ModifyStyle(hwnd(), 0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);

  // Comes after the controls are made, since it colours them and shows or hides them.
  ApplyAppearance();
  OnLocaleChanged();
  // Last, so that notices and filtered messages find a finished window.
  FollowProgramNotices(this, observing_, true);
  AddMessageFilter(this);
  return 0;
}

void WindowPopup::OnDestroyMessage() {
  // A click made the popup the foreground window; when it goes, the system
  // would pick some other window, not the program the text came from.
  HWND front = ::GetForegroundWindow();
  if (sourceWindow_ && ::IsWindow(sourceWindow_) &&
      (front == hwnd() || (front && ::GetAncestor(front, GA_ROOTOWNER) == hwnd())))
    ::SetForegroundWindow(sourceWindow_);
  // Undone before the controls go, so that no notice meets a popup that is half torn down.
  RemoveMessageFilter(this);
  FollowProgramNotices(this, observing_, false);
  if (HWND pane = pane_.hwnd()) {
    // The pane is released first, so its final messages no longer pass through pane_.
    pane_.UnsubclassWindow();
    ::DestroyWindow(pane);
  }
  servicesBar_.Destroy();
  for (controls::IconButtonCtrl* button :
       {&close_, &favorite_, &dictionary_, &listen_, &copy_, &replace_})
    button->Destroy();
  toolTip_.DestroyOwnedWindow();
  // During WM_DESTROY the window handle is still valid, so its placement can be read here for the
  // next popup.
  SaveWindowPlacement(hwnd(), GetOptions().popup_window_placement);
}

bool WindowPopup::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_CREATE:
      result = OnCreateMessage();
      return true;
    case WM_DESTROY:
      OnDestroyMessage();
      // Breaks instead of returning, so the base class sees the end of the window as well.
      break;
    case WM_NCHITTEST:
      // Monitors left of or above the primary one have negative coordinates: a low word of 0xFFF6
      // must be read as -10, not 65526.
      result =
          HitTest(POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))});
      return true;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd(), &paint);
      if (dc) Paint(dc, wingui::GetClientRect(hwnd()));
      ::EndPaint(hwnd(), &paint);
      result = 0;
      return true;
    }
    case WM_ERASEBKGND:
      // Says the background is erased, as Paint fills the client area itself; erasing it first
      // would flicker.
      result = 1;
      return true;
    case WM_NCLBUTTONDBLCLK:
      OnCaptionDoubleClick();
      result = 0;
      return true;
    case WM_SERVICE_CLICKED:
      // Only a click from this popup's own bar, with its button data, opens the service's page;
      // others go on to the base class.
      if (servicesBar_.hwnd() && reinterpret_cast<HWND>(wparam) == servicesBar_.hwnd() && lparam) {
        const auto* button = reinterpret_cast<const controls::ButtonInfo*>(lparam);
        OpenServiceWebPage(request_.text, static_cast<ServiceId>(button->id), request_.source,
                           request_.target, false);
        result = 0;
        return true;
      }
      break;
    case WM_SERVICES_CHECKED:
      // A selection the registry refuses (none checked) must not stay on
      // show while the old services keep translating.
      if (StoreCheckedServices(servicesBar_, kTranslationServices) == 0) {
        CheckActiveServices(servicesBar_, kTranslationServices);
        ::InvalidateRect(servicesBar_.hwnd(), nullptr, FALSE);
      }
      Retranslate();
      result = 0;
      return true;
    case WM_EDIT_ESCAPE:
      Close();
      result = 0;
      return true;
    case WM_COMMAND:
      if (OnCommandMessage(LOWORD(wparam), reinterpret_cast<HWND>(lparam))) {
        result = 0;
        return true;
      }
      break;
    case WM_MOVE:
      // Dragged away from where it was put, it stays there for good.
      if (GetOptions().popup_pin_when_dragging) SetAutoHide(false);
      break;
    default:
      break;
  }
  // Messages that left the switch go to the base class and, if it does not take them, to the
  // layout manager; they are then reported as not handled.
  if (WindowPopupBase::ProcessMessage(msg, wparam, lparam, result)) return true;
  LayoutManager::ProcessWindowMessage(hwnd(), msg, wparam, lparam, result);
  return false;
}

}  // namespace windows
