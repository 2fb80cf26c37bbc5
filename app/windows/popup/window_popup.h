// The translation popup: a small borderless window beside the pointer that
// shows the translation of captured text with a caption naming languages and
// service, a row of icon buttons (close, favourite, dictionary, listen, copy,
// replace) and, while the pointer rests on it, the strip of translation
// services. It is the result window of the popup tasks. Dragging it can pin
// it in place; otherwise it hides itself once the pointer has left.
#pragma once

#include <windows.h>

#include <string>

#include "app/message_loop.h"
#include "app/windows/popup/window_popup_base.h"
#include "app/worker/task_window_handler.h"
#include "foundation/base/history_observer.h"
#include "foundation/locale/locale_observer.h"
#include "foundation/service_registry/service_info.h"
#include "services/providers/text_player_observer.h"
#include "services/script/services_factory_observer.h"
#include "services/script/translation_record.h"
#include "ui/controls/buttons_control.h"
#include "ui/controls/icon_button_ctrl.h"
#include "ui/controls/rich_edit_ctrl.h"
#include "ui/controls/tool_tip.h"
#include "ui/layout/layout_manager.h"

namespace windows {

// Design sizes in pixels at 96 DPI.
constexpr int kPopupMinWidth = 200;
constexpr int kPopupMinHeight = 64;
constexpr int kPopupMaxAutoWidth = 600;
constexpr int kPopupMaxAutoHeight = 300;
constexpr int kPopupMargin = 2;
constexpr int kPopupIconCell = 18;
constexpr int kPopupServicesBarHeight = 18;
constexpr int kPopupServicesBarPadding = 6;

// The icon-button bits of "PopupIcons".
constexpr int kPopupIconDictionary = 2;
constexpr int kPopupIconListen = 4;
constexpr int kPopupIconCopy = 8;
constexpr int kPopupIconReplace = 16;

// The dictionary button's tooltip names at most this much of the text.
constexpr size_t kDictionaryTooltipChars = 24;

class WindowPopup : public WindowPopupBase,
                    public TaskWindowHandler,
                    public layout::LayoutManager<WindowPopup>,
                    public services::ServicesFactoryObserver,
                    public common::HistoryObserver,
                    public common::LocaleObserver,
                    public common::TextPlayerObserver,
                    public common::MessageFilter {
 public:
  WindowPopup();
  ~WindowPopup() override;

  // Task reports (UI thread, while the worker waits).
  void OnTaskShowWindow(HWND owner) override;
  void OnTaskRequest(const TaskNotification& notification) override;
  void OnTaskResult(const TaskNotification& notification) override;

  // Font, colours, which icons show, and the resting transparency.
  void ApplyAppearance();
  void EnableServicesBar(bool enable);
  // The bar's buttons again from the enabled translation services.
  void RefillServicesBar();
  // Repeats the current request with the current languages and services.
  void Retranslate();

  // Observers.
  void OnServicesChanged(int kind) override;
  void OnEntryAdded(HistoryEntry* entry) override;
  void OnEntryUpdated(HistoryEntry* entry) override;
  void OnFavoriteChanged(HistoryEntry* entry) override;
  void OnLocaleChanged() override;
  void OnPlaybackStarted() override;
  void OnPlaybackStopped() override;
  bool PreTranslateMessage(MSG& msg) override;

  // The layout manager's side.
  void OnLayout() override;
  SIZE GetMinSize() override;

  // The title drawn in the caption band for the record; false (the caption
  // stays as it was) when no translation service is active.
  bool FormatCaption(const TranslationRecord& record, std::wstring& caption) const;
  // Paints frame, caption band, line and caption text into the context.
  void Paint(HDC dc, const RECT& client);

  // Read by the tests and the application window.
  const TranslationRecord& request() const { return request_; }
  HWND sourceWindow() const { return sourceWindow_; }
  const std::wstring& caption() const { return caption_; }
  controls::RichEditCtrl& textPane() { return pane_; }
  controls::ButtonsControl& servicesBar() { return servicesBar_; }
  HWND closeButton() const { return close_.hwnd(); }
  HWND favoriteButton() const { return favorite_.hwnd(); }
  HWND dictionaryButton() const { return dictionary_.hwnd(); }
  HWND listenButton() const { return listen_.hwnd(); }
  HWND copyButton() const { return copy_.hwnd(); }
  HWND replaceButton() const { return replace_.hwnd(); }
  bool favoriteShown() const { return favoriteState_; }
  const std::wstring& dictionaryTooltip() const { return dictionaryTooltip_; }
  int frameThickness() const { return frame_; }
  int iconCell() const { return cell_; }
  int servicesBarHeight() const { return barHeight_; }

 protected:
  bool ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) override;
  void OnHoverStart() override { UpdateLayout(); }
  void OnHoverEnd() override { UpdateLayout(); }

 private:
  LRESULT OnCreateMessage();
  void OnDestroyMessage();
  LRESULT HitTest(POINT screen) const;
  void OnCaptionDoubleClick();
  // False for what is not the popup's own: the text pane's notices.
  bool OnCommandMessage(UINT id, HWND control);
  void ShowRecord(const TranslationRecord& record, int trigger);
  void AutoSize();
  SIZE MeasureText(const std::wstring& text);
  // The width of the caption's text in the caption font.
  int MeasureCaption() const;
  void UpdateFavoriteButton(bool favorite);
  void UpdateDictionaryTooltip();
  void UpdateTooltips(bool update);
  int CountRightIcons() const;
  bool ShowsIcon(int bit) const;
  void SelectAndRetranslate(ServiceId id);

  controls::ToolTip toolTip_;
  TranslationRecord request_;
  // The program window in front when the text was taken: Replace pastes into
  // it, and it gets the foreground back when a clicked popup goes.
  HWND sourceWindow_ = nullptr;
  controls::RichEditCtrl pane_;
  controls::ButtonsControl servicesBar_;
  controls::IconButtonCtrl close_;
  controls::IconButtonCtrl favorite_;
  controls::IconButtonCtrl dictionary_;
  controls::IconButtonCtrl listen_;
  controls::IconButtonCtrl copy_;
  controls::IconButtonCtrl replace_;
  std::wstring caption_;
  std::wstring dictionaryTooltip_;
  HACCEL accelerators_ = nullptr;
  bool headers_ = false;
  bool favoriteState_ = false;
  bool observing_ = false;

  // Pixels, computed at creation.
  int gripX_ = 0;
  int gripY_ = 0;
  SIZE minSize_{};
  int margin_ = 0;
  int maxWidth_ = 0;
  int maxHeight_ = 0;
  int minWidth_ = 0;
  int minHeight_ = 0;
  int cell_ = 0;
  int barHeight_ = 0;
  int frame_ = 0;
  int line_ = 1;
};

}  // namespace windows
