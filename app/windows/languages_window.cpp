/*
 * Edits the stored list of language pairs through a list box that repeats it row by row. The
 * handlers change the list in GetOptions() and the box in the same step, and they use the selected
 * row's number directly as an index into the stored vector, so both must keep the same order and
 * length. Buttons arrive in OnCommand, which hands each to one method; there is no separate save
 * or undo step.
 */
#include "app/windows/languages_window.h"

#include <algorithm>
#include <utility>

#include "app/windows/service_bars.h"
#include "foundation/system/icons.h"
#include "platform/gui/window_util.h"
#include "resources/resource.h"
#include "ui/skin/skin.h"

namespace windows {

namespace {

void SetButtonIcon(HWND button, int iconId) {
  if (HICON icon = LoadIconById(iconId, 16))
    ::SendMessageW(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

LanguagesWindow::LanguagesWindow() : Dialog(IDD_LANGUAGES) {}

std::wstring LanguagesWindow::PairText(const LanguagePair& pair) {
  return GetLanguageName(pair.first) + L" to " + GetLanguageName(pair.second);
}

bool LanguagesWindow::OnInitDialog(HWND, LPARAM) {
  source_.SetHandle(GetItem(IDC_LANGUAGE_SOURCE));
  target_.SetHandle(GetItem(IDC_LANGUAGE_TARGET));
  pairs_.SetHandle(GetItem(IDC_LANGUAGE_PAIRS));
  FillLanguagesCombo(source_, true, false, false);
  FillLanguagesCombo(target_, true, true, false);
  SetButtonIcon(GetItem(IDC_SWAP_LANGUAGES), IDI_SWAP_LANGUAGES);
  SetButtonIcon(GetItem(IDC_PAIR_UP), IDI_MOVE_UP);
  SetButtonIcon(GetItem(IDC_PAIR_DOWN), IDI_MOVE_DOWN);
  FillPairs();
  skin::ApplySkin(hwnd());
  wingui::CenterWindow(hwnd(), ::GetParent(hwnd()));
  return true;
}

void LanguagesWindow::OnCommand(UINT, UINT id, HWND) {
  switch (id) {
    case IDOK:
    case IDCANCEL:
      EndDialog(0);
      break;
    case IDC_SWAP_LANGUAGES:
      SwapLanguages();
      break;
    case IDC_ADD_PAIR:
      AddPair();
      break;
    case IDC_REMOVE_PAIR:
      RemovePair();
      break;
    case IDC_REMOVE_ALL_PAIRS:
      RemoveAllPairs();
      break;
    case IDC_PAIR_UP:
      MovePair(-1);
      break;
    case IDC_PAIR_DOWN:
      MovePair(1);
      break;
    default:
      // Ids not listed here are left to the default handling.
      SetHandled(false);
  }
}

void LanguagesWindow::FillPairs() {
  // Redrawing stays off while the rows are rebuilt, which avoids flicker. Turning it on again does
  // not repaint by itself, so the list is invalidated afterwards.
  HWND list = pairs_.handle();
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  pairs_.ResetContent();
  for (const LanguagePair& pair : GetOptions().language_pairs) pairs_.InsertString(PairText(pair));
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
}

void LanguagesWindow::SwapLanguages() {
  // Both ids are read before either combo changes; otherwise the second selection would only copy
  // the first.
  const LanguageId source = source_.GetId(source_.GetCurSel());
  const LanguageId target = target_.GetId(target_.GetCurSel());
  source_.SelectId(target);
  target_.SelectId(source);
}

void LanguagesWindow::AddPair() {
  const LanguagePair pair{source_.GetId(source_.GetCurSel()), target_.GetId(target_.GetCurSel())};
  // An empty combo gives no language at all.
  if (pair.first == kLanguageUnknown || pair.second == kLanguageUnknown) return;
  if (pair.first == pair.second) return;
  std::vector<LanguagePair>& stored = GetOptions().language_pairs;
  if (std::find(stored.begin(), stored.end(), pair) != stored.end()) return;
  pairs_.InsertString(PairText(pair));
  stored.push_back(pair);
}

void LanguagesWindow::RemovePair() {
  const int index = pairs_.GetCurSel();
  std::vector<LanguagePair>& stored = GetOptions().language_pairs;
  // With no row selected the index is negative, and erasing there would be undefined behaviour.
  if (index < 0 || index >= static_cast<int>(stored.size())) return;
  pairs_.DeleteString(index);
  stored.erase(stored.begin() + index);
}

void LanguagesWindow::RemoveAllPairs() {
  pairs_.ResetContent();
  GetOptions().language_pairs.clear();
}

void LanguagesWindow::MovePair(int step) {
  const int index = pairs_.GetCurSel();
  std::vector<LanguagePair>& stored = GetOptions().language_pairs;
  const int other = index + step;
  // Both ends are checked. With nothing selected, index -1 and step 1 give other 0, which alone
  // would pass as valid. With three pairs, moving row 2 down gives 3 and nothing happens.
  if (index < 0 || index >= static_cast<int>(stored.size())) return;
  if (other < 0 || other >= static_cast<int>(stored.size())) return;
  std::swap(stored[index], stored[other]);
  FillPairs();
  // FillPairs rebuilt the rows and dropped the selection; selecting the moved pair lets repeated
  // clicks carry it further.
  pairs_.SetCurSel(other);
}

}  // namespace windows
