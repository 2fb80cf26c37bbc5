/*
 * Shows the state of an update check or installation in a text box and offers one of two buttons
 * that share one place. Clicks only start work: a check is requested from the application window,
 * an installation is queued as a job. Progress comes back through OnPageMessage, where a wparam of
 * 0 marks the start and another value the end. SetStatus records the state and writes the text,
 * UpdateButtons picks the visible button, and installing_ blocks a second installation until the
 * end message or a failed queueing clears it.
 */
#include "app/windows/options/page_updates.h"

#include <richedit.h>

#include "app/program_version.h"
#include "app/update/update_install.h"
#include "foundation/languages/language_table.h"
#include "foundation/locale/language_pack.h"
#include "foundation/locale/localized_format.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"

namespace windows {
namespace {

constexpr wchar_t kParagraph[] = L"\r\n\r\n";
constexpr int kTextMargin = 4;

void AppendRelease(TextRuns& runs, const std::wstring& version, const std::wstring& date,
                   const std::wstring& changeLog) {
  // Version 2.1 gives a bold heading of the product name, "v2.1" and the date in brackets, then a
  // blank line before the plain change log.
  runs.emplace_back(
      std::wstring(app::kProductName) + L" v" + version + L" (" + date + L")" + kParagraph, true);
  runs.emplace_back(changeLog, false);
}

}  // namespace

std::wstring UpdateStatusText(int status) {
  switch (status) {
    case kUpdateStatusUpToDate:
      return FormatLocalizedText(GetLocalizedString(IDS_UP_TO_DATE), {app::kProductName});
    case kUpdateStatusInstalling:
      return GetLocalizedString(IDS_INSTALLING_UPDATE);
    case kUpdateStatusFailed:
      return GetLocalizedString(IDS_UPDATE_FAILED);
    case kUpdateStatusChecking:
      return GetLocalizedString(IDS_CHECKING_FOR_UPDATES);
    case kUpdateStatusServerUnavailable:
      return GetLocalizedString(IDS_UPDATE_SERVER_UNAVAILABLE);
    // kUpdateStatusNone, kUpdateStatusReleaseNotes and kUpdateStatusInstallerStarted end here.
    default:
      return std::wstring();
  }
}

TextRuns ReleaseNotes(const UpdateInfo& info) {
  TextRuns runs;
  AppendRelease(runs, info.version, info.date, info.changeLog);
  for (const UpdateRelease& release : info.olderReleases) {
    // The break goes before each older release, so none trails after the last one.
    runs.emplace_back(kParagraph, false);
    AppendRelease(runs, release.version, release.date, release.changeLog);
  }
  return runs;
}

void PageUpdates::OnInit() {
  SetChecked(IDC_UPDATES_AUTO_CHECK, GetOptions().check_for_updates);
  // The install button takes over the check button's rectangle, since UpdateButtons shows only one
  // of them at a time.
  const RECT place = wingui::GetChildRect(GetItem(IDC_UPDATES_CHECK_NOW));
  ::SetWindowPos(GetItem(IDC_UPDATES_INSTALL), nullptr, place.left, place.top,
                 place.right - place.left, place.bottom - place.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  // Has to come before SetStatus, which writes no text until the box is attached.
  textBox_.SubclassWindow(GetItem(IDC_UPDATES_TEXT));
  // The notes would otherwise touch the box's border.
  const int margin = ui::ScaleForDpi(kTextMargin);
  ::SendMessageW(textBox_.hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                 MAKELONG(margin, margin));
  UpdateButtons();
  SetStatus(IsUpdateAvailable() ? kUpdateStatusReleaseNotes : kUpdateStatusNone);
}

void PageUpdates::UpdateButtons() {
  const bool available = IsUpdateAvailable();
  ::ShowWindow(GetItem(IDC_UPDATES_CHECK_NOW), available ? SW_HIDE : SW_SHOWNA);
  ::ShowWindow(GetItem(IDC_UPDATES_INSTALL), available ? SW_SHOWNA : SW_HIDE);
}

void PageUpdates::SetStatus(int status) {
  // Recorded even when there is no box to write to, so status() still tells the latest state.
  status_ = status;
  if (!textBox_.attached()) return;
  if (status == kUpdateStatusReleaseNotes) {
    // AppendText adds to what is there, so the old text has to go first.
    textBox_.Clear();
    for (const auto& [text, bold] : ReleaseNotes(GetUpdateInfo())) textBox_.AppendText(text, bold);
    return;
  }
  // A right-to-left interface language gives right-to-left text.
  textBox_.SetText(UpdateStatusText(status), LanguageFromName(GetLanguagePack().GetLanguageName()));
}

void PageUpdates::ShowProgress() {
  // A second call finds the strip in place and only shows it again and greys the buttons.
  if (!progress_.IsWindow()) {
    const RECT box = wingui::GetChildRect(GetItem(IDC_UPDATES_TEXT));
    progress_.SetColors(theme::GetColorTheme()->GetEditColors(theme::kStateNormal).Back(),
                        ::GetSysColor(COLOR_HIGHLIGHT));
    progress_.Create(hwnd(), RECT{box.left, box.bottom, box.right, box.bottom + 2});
  }
  if (progress_.IsWindow()) ::ShowWindow(progress_.hwnd(), SW_SHOWNA);
  ::EnableWindow(GetItem(IDC_UPDATES_CHECK_NOW), FALSE);
  ::EnableWindow(GetItem(IDC_UPDATES_INSTALL), FALSE);
}

void PageUpdates::HideProgress() {
  // Both buttons are enabled because UpdateButtons decides separately which one is visible; the
  // hidden one cannot be clicked.
  if (progress_.IsWindow()) progress_.Destroy();
  ::EnableWindow(GetItem(IDC_UPDATES_CHECK_NOW), TRUE);
  ::EnableWindow(GetItem(IDC_UPDATES_INSTALL), TRUE);
}

void PageUpdates::OnCommand(HWND control, UINT code, WPARAM wparam) {
  if (code != BN_CLICKED) return;
  switch (LOWORD(wparam)) {
    case IDC_UPDATES_CHECK_NOW:
      ::SendMessageW(application_window(), WM_CHECK_FOR_UPDATES, 0, 0);
      break;
    case IDC_UPDATES_INSTALL:
      Install();
      break;
    default:
      break;
  }
}

void PageUpdates::Install() {
  // Both buttons go grey at once, and nothing starts while a job is under
  // way, so one click starts one download.
  if (installing_) return;
  installing_ = true;
  ::EnableWindow(GetItem(IDC_UPDATES_CHECK_NOW), FALSE);
  ::EnableWindow(GetItem(IDC_UPDATES_INSTALL), FALSE);
  // A job that was not queued posts no end message, so the waiting state is undone here.
  if (!QueueInstallJob(std::make_unique<UpdateInstallJob>(hwnd(), MakeInstaller()))) {
    installing_ = false;
    HideProgress();
    SetStatus(kUpdateStatusFailed);
  }
}

UpdateInstallJob::Installer PageUpdates::MakeInstaller() const {
  // Only the update code's own download runs: it starts nothing but the
  // file whose digest matched the update information.
  return [] { return DownloadAndRunUpdate(); };
}

bool PageUpdates::QueueInstallJob(std::unique_ptr<UpdateInstallJob> job) {
  // Ownership passes to Queue, which deletes the job itself if the pool refuses it.
  return UpdateInstallJob::Queue(std::move(job));
}

bool PageUpdates::OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  if (msg == WM_UPDATE_INSTALL_STATE) {
    if (wparam == 0) {
      SetStatus(kUpdateStatusInstalling);
      ShowProgress();
    } else {
      installing_ = false;
      HideProgress();
      UpdateButtons();
      // Any value but the installer-started one counts as a failure. The started status has no
      // text of its own, so the box is emptied.
      SetStatus(lparam == kUpdateStatusInstallerStarted ? kUpdateStatusInstallerStarted
                                                        : kUpdateStatusFailed);
    }
  } else if (msg == WM_UPDATE_CHECK_STATE) {
    if (wparam == 0) {
      SetStatus(kUpdateStatusChecking);
      ShowProgress();
    } else {
      // Any lparam but 1 keeps this status. With 1, IsUpdateAvailable is asked after the check and
      // decides between the release notes and the up-to-date text.
      int status = kUpdateStatusServerUnavailable;
      if (lparam == 1)
        status = IsUpdateAvailable() ? kUpdateStatusReleaseNotes : kUpdateStatusUpToDate;
      HideProgress();
      UpdateButtons();
      SetStatus(status);
    }
  } else {
    return false;
  }
  result = 0;
  return true;
}

// The tick is only stored; unlike a change of languages or services, it sends no notification.
void PageUpdates::OnApply() { GetOptions().check_for_updates = IsChecked(IDC_UPDATES_AUTO_CHECK); }

void PageUpdates::OnDestroy() {
  // The buttons go away with the page, so the strip is destroyed directly instead of through
  // HideProgress, which would enable them.
  if (progress_.IsWindow()) progress_.Destroy();
  textBox_.UnsubclassWindow();
}

}  // namespace windows
