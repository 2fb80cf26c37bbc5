// What the main window keeps in the settings across its closes and the
// program's runs: placement, languages, splitters and the pane texts.
#include "app/windows/main/main_window.h"
#include "app/tasks/task_steps.h"
#include "app/windows/text_update_guard.h"
#include "foundation/settings/options.h"
#include "services/history/history.h"
#include "ui/window/window_placement.h"

namespace windows {

// Each value is stored only if its control exists, so a partly built window leaves the earlier
// settings in place.
void MainWindow::SaveState() {
  if (!IsWindow()) return;
  Options& options = GetOptions();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  // A failed read keeps the last stored placement.
  if (SaveWindowPlacement(hwnd(), placement)) options.main_window_placement = placement;
  if (source_.hwnd()) options.language_from = source_.GetId(source_.GetCurSel());
  if (target_.hwnd()) options.language_to = target_.GetId(target_.GetCurSel());
  if (splitter1_.IsWindow()) options.mid_splitter_pos = splitter1_.GetPosition();
  if (options.save_contents_on_exit) {
    input_.GetText(options.edit_source);
    output_.GetText(options.edit_translation);
  }
  // With back translation off, its last splitter position and text stay as they were.
  if (options.back_translation) {
    if (splitter2_.IsWindow()) options.back_translation_splitter_pos = splitter2_.GetPosition();
    if (options.save_contents_on_exit) back_.GetText(options.edit_back_translation);
  }
}

void MainWindow::RestoreState() {
  // Lives until the function returns, so it covers both SetText calls below.
  TextUpdateScope guard;
  Options& options = GetOptions();
  source_.SelectId(options.language_from);
  target_.SelectId(options.language_to);
  input_.EnableSpellChecking(options.spell_checking);

  input_.SetText(options.edit_source, kLanguageAutoDetect);
  // The history lookup uses a trimmed copy, while the pane gets the text with its blanks. A blank
  // text or a disabled history skips the lookup and hides the favourite mark.
  std::wstring trimmed = options.edit_source;
  tasks::TrimText(trimmed);
  const HistoryEntry* entry =
      options.enable_history && !trimmed.empty() ? GetHistory().FindByText(trimmed) : nullptr;
  if (entry)
    ShowFavorite(entry->favorite);
  else
    HideFavorite();
  // The pane now holds the text. Left in the options, it would survive a later SaveState that
  // skips the texts because saving on exit is off, and come back at the next restore.
  options.edit_source.clear();

  output_.SetText(options.edit_translation, kLanguageAutoDetect);
  FormatHeaderLines(output_);
  options.edit_translation.clear();

  RestoreWindowPlacement(hwnd(), &options.main_window_placement);
  splitter1_.SetPosition(options.mid_splitter_pos);
  SetBackTranslation(options.back_translation);
}

}  // namespace windows
