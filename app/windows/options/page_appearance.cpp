/*
 * Loads the popup's look and behaviour from the settings into the controls and stores them again
 * on Apply. List positions double as values for the timeout and the frame thickness, transparency
 * is converted between percent and opacity, and the icon buttons combine into one bit mask. The
 * theme choice also governs whether the colour buttons are enabled. Apply stores all values first
 * and then sends one notice, whose code tells whether the window style or theme changed.
 */
#include "app/windows/options/page_appearance.h"

#include <algorithm>
#include <vector>

#include "foundation/locale/language_pack.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "ui/controls/combo_box.h"
#include "ui/draw/dpi.h"

namespace windows {
namespace {

constexpr int kAppearanceWindowId = 14;
// "Disabled" plus 1 to 12, so the list index equals the number of seconds.
constexpr int kTimeoutItems = 13;
constexpr int kDefaultTimeoutIndex = 5;
// Thicknesses 0 to 8, again with the index equal to the value.
constexpr int kFrameItems = 9;
constexpr int kDefaultFrameIndex = 2;

struct IconButton {
  int id;
  int iconId;
  // Each button needs a bit of its own, because OnApply adds the bits up: copy and replace give 8
  // + 16 = 24.
  int bit;
  const wchar_t* tooltip;
};

constexpr IconButton kIconButtons[] = {
    {IDC_APPEARANCE_ICON_DICTIONARY, IDI_DICTIONARY_DEFAULT, 2, L"Show open dictionary icon"},
    {IDC_APPEARANCE_ICON_LISTEN, IDI_LISTEN, 4, L"Show listen to selected text icon"},
    {IDC_APPEARANCE_ICON_COPY, IDI_COPY, 8, L"Show copy text to clipboard icon"},
    {IDC_APPEARANCE_ICON_REPLACE, IDI_REPLACE, 16, L"Show replace selected text icon"},
};

struct CheckSetting {
  int id;
  bool Options::*value;
};

constexpr CheckSetting kChecks[] = {
    {IDC_APPEARANCE_AUTO_SIZE, &Options::popup_auto_size},
    {IDC_APPEARANCE_AUTO_POS, &Options::popup_auto_pos},
    {IDC_APPEARANCE_AUTO_FOCUS, &Options::popup_auto_focus},
    {IDC_APPEARANCE_PIN, &Options::popup_pin_when_dragging},
};

// Returns the file names without their extension, in the order the file system yields them. A
// missing folder or no match gives an empty list.
std::vector<std::wstring> ThemeNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  // Without this check the pattern would search the root of the current drive.
  if (folder.empty()) return names;
  WIN32_FIND_DATAW found = {};
  HANDLE find = ::FindFirstFileW((folder + L"\\*.json").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring name = found.cFileName;
    const size_t dot = name.rfind(L'.');
    // Cuts at the last dot, so "dark.blue.json" gives "dark.blue". A name with nothing before its
    // only dot is skipped.
    if (dot != std::wstring::npos && dot > 0) names.push_back(name.substr(0, dot));
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return names;
}

}  // namespace

// Opacity never falls below 25, so the popup cannot vanish entirely. For 30 percent, 30 * 255 /
// 100 is 76 and the result 179; 90 gives 26, and anything above gives 25.
uint8_t TransparencyPercentToOpacity(unsigned percent) {
  if (percent == 0) return 255;
  if (percent > 90) return 25;
  return static_cast<uint8_t>(255 - percent * 255 / 100);
}

// Undoes the conversion exactly for whole percents from 0 to 90: 179 * 100 / 255 is 70, which
// gives 30 again.
unsigned OpacityToTransparencyPercent(uint8_t opacity) {
  // The formula would give 91 for an opacity of 25, beyond the range the page shows.
  if (opacity <= 25) return 90;
  if (opacity == 255) return 0;
  return 100 - opacity * 100u / 255;
}

std::wstring PageAppearance::ThemesFolder() const {
  std::wstring folder;
  // An empty result makes ThemeNames return no themes, leaving just the built-in one.
  return GetThemeFilePath(nullptr, folder) ? folder : std::wstring();
}

void PageAppearance::OnInit() {
  const Options& options = GetOptions();
  SetChecked(IDC_APPEARANCE_WINDOW_STYLE, options.enable_window_style);
  for (const CheckSetting& check : kChecks) SetChecked(check.id, options.*check.value);

  controls::ComboBox timeout(GetItem(IDC_APPEARANCE_TIMEOUT));
  timeout.AddString(L"Disabled");
  for (int i = 1; i < kTimeoutItems; ++i) timeout.AddString(std::to_wstring(i));
  const int seconds = options.popup_timeout;
  // Values from 0 to 12 select their own index. A stored 30 selects index 5, and the next Apply
  // then stores 5.
  timeout.SetCurSel(seconds == 0                              ? 0
                    : seconds >= 1 && seconds < kTimeoutItems ? seconds
                                                              : kDefaultTimeoutIndex);
  ShowSecondsLabel();

  FillThemes();

  wingui::SetText(GetItem(IDC_APPEARANCE_TRANSPARENCY),
                  std::to_wstring(OpacityToTransparencyPercent(options.transparency)));

  controls::ComboBox frame(GetItem(IDC_APPEARANCE_FRAME));
  for (int i = 0; i < kFrameItems; ++i) frame.AddString(std::to_wstring(i));
  const int thickness = options.popup_window_frame_thickness;
  frame.SetCurSel(thickness >= 0 && thickness < kFrameItems ? thickness : kDefaultFrameIndex);

  for (const IconButton& button : kIconButtons) {
    if (HICON icon = LoadIconById(button.iconId, ui::ScaleIconSizeForDpi(16)))
      ::SendDlgItemMessageW(hwnd(), button.id, BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(icon));
    SetChecked(button.id, options.HasPopupIcons(button.bit));
  }
  SetIconTooltips(false);

  // The buttons are attached before their colours are set, and OnDestroy detaches them.
  colorBack_.Attach(GetItem(IDC_APPEARANCE_COLOR_BACK));
  colorText_.Attach(GetItem(IDC_APPEARANCE_COLOR_TEXT));
  colorFrame_.Attach(GetItem(IDC_APPEARANCE_COLOR_FRAME));
  colorBack_.SetColor(static_cast<COLORREF>(options.color_back));
  colorText_.SetColor(static_cast<COLORREF>(options.color_text));
  colorFrame_.SetColor(static_cast<COLORREF>(options.color_frame));
  EnableColorButtons();
}

void PageAppearance::FillThemes() {
  controls::ComboBox themes(GetItem(IDC_APPEARANCE_THEME));
  themes.AddString(kDefaultThemeText);
  for (const std::wstring& name : ThemeNames(ThemesFolder())) themes.AddString(name);
  const std::wstring& stored = GetOptions().theme_name;
  // If the stored theme's file is gone, the default entry is shown, and the next Apply clears the
  // stored name.
  if (stored.empty() || themes.SelectByText(stored) < 0) themes.SelectByText(kDefaultThemeText);
}

// Only the buttons are disabled under another theme; OnApply still stores their colours.
void PageAppearance::EnableColorButtons() {
  std::wstring theme;
  controls::ComboBox(GetItem(IDC_APPEARANCE_THEME)).GetItemText(theme);
  // The user's colours apply to the built-in theme only.
  const BOOL enable = theme == kDefaultThemeText ? TRUE : FALSE;
  for (int id : {IDC_APPEARANCE_COLOR_BACK, IDC_APPEARANCE_COLOR_TEXT, IDC_APPEARANCE_COLOR_FRAME})
    ::EnableWindow(GetItem(id), enable);
}

void PageAppearance::ShowSecondsLabel() {
  // Hidden for "Disabled" at index 0 and also for no selection, which is -1.
  const bool shown = controls::ComboBox(GetItem(IDC_APPEARANCE_TIMEOUT)).GetCurSel() > 0;
  ::ShowWindow(GetItem(IDC_APPEARANCE_SECONDS), shown ? SW_SHOWNA : SW_HIDE);
}

// The first call adds the tooltips. The call after Apply looks the texts up again, so they follow
// the language pack then in force.
void PageAppearance::SetIconTooltips(bool updateOnly) {
  for (const IconButton& button : kIconButtons)
    AddTooltip(button.id, GetLocalizedControlText(kAppearanceWindowId, button.id, button.tooltip),
               updateOnly);
}

void PageAppearance::OnCommand(HWND control, UINT code, WPARAM wparam) {
  if (code != CBN_SELCHANGE) return;
  // The low word of wparam is the control's id.
  if (LOWORD(wparam) == IDC_APPEARANCE_THEME) EnableColorButtons();
  if (LOWORD(wparam) == IDC_APPEARANCE_TIMEOUT) ShowSecondsLabel();
}

bool PageAppearance::OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg != WM_COLOR_CHANGED) return false;
  // This message is not forwarded to the options window as commands are, so the page has to report
  // the change itself.
  SetModified();
  result = 0;
  return true;
}

void PageAppearance::OnApply() {
  Options& options = GetOptions();
  const bool windowStyle = IsChecked(IDC_APPEARANCE_WINDOW_STYLE);
  // Compared before the setting is overwritten on the next line; afterwards the difference would
  // be lost.
  bool themeChanged = windowStyle != options.enable_window_style;
  options.enable_window_style = windowStyle;

  std::wstring theme;
  controls::ComboBox(GetItem(IDC_APPEARANCE_THEME)).GetItemText(theme);
  // The built-in theme is stored as an empty name, so its display text never reaches the settings.
  if (theme == kDefaultThemeText) theme.clear();
  if (theme != options.theme_name) {
    options.theme_name = theme;
    themeChanged = true;
  }

  for (const CheckSetting& check : kChecks) options.*check.value = IsChecked(check.id);
  // No selection gives -1, which is stored as 0, the disabled timeout.
  options.popup_timeout =
      std::max(0, controls::ComboBox(GetItem(IDC_APPEARANCE_TIMEOUT)).GetCurSel());

  options.color_back = static_cast<int>(colorBack_.GetColor());
  options.color_text = static_cast<int>(colorText_.GetColor());
  options.color_frame = static_cast<int>(colorFrame_.GetColor());

  BOOL translated = FALSE;
  UINT percent = ::GetDlgItemInt(hwnd(), IDC_APPEARANCE_TRANSPARENCY, &translated, FALSE);
  // Digits too many for a number are more than the most there is; an empty
  // edit is none.
  if (!translated)
    percent = wingui::GetText(GetItem(IDC_APPEARANCE_TRANSPARENCY)).empty() ? 0 : 100;
  // Shows the user the value that took effect: an entry of 150 is stored as opacity 25 and
  // rewritten as 90.
  options.transparency = TransparencyPercentToOpacity(percent);
  // Rewriting the edit sends a change notification, which would enable Apply again right after it
  // was disabled.
  TrackChanges(false);
  wingui::SetText(GetItem(IDC_APPEARANCE_TRANSPARENCY),
                  std::to_wstring(OpacityToTransparencyPercent(options.transparency)));
  TrackChanges(true);

  options.popup_window_frame_thickness =
      std::max(0, controls::ComboBox(GetItem(IDC_APPEARANCE_FRAME)).GetCurSel());

  // Built from zero, so unchecking a button removes its bit.
  int icons = 0;
  for (const IconButton& button : kIconButtons)
    if (IsChecked(button.id)) icons += button.bit;
  options.popup_icons = icons;

  // Sent after the settings are stored, since the receiver handles it at once and gets only a
  // code.
  NotifyOptionsChanged(themeChanged ? kOptionsChangedTheme : kOptionsChangedAppearance);
  SetIconTooltips(true);
}

// Runs while the button windows still exist, so they are released before they are destroyed.
void PageAppearance::OnDestroy() {
  colorBack_.Detach();
  colorText_.Detach();
  colorFrame_.Detach();
}

}  // namespace windows
