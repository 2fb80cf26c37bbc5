/*
 * Shows the stored options and the state of the running system in the page's controls, and carries
 * the user's choices back on Apply. OnInit binds every control before the Fill methods run, since
 * those add the items and select the current choice in one pass. On Apply, the groups after the
 * startup switch each read their own controls, compare them with what is in force and announce a
 * change with a code of their own. The interface-language items carry raw pointers to packs owned
 * by packs_, so the packs have to outlive the items.
 */
#include "app/windows/options/page_basics.h"

#include <climits>

#include "app/windows/options/page_number_text.h"
#include "foundation/languages/language_table.h"
#include "foundation/paths/autostart.h"
#include "foundation/paths/data_folder.h"
#include "foundation/paths/program_paths.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"

namespace windows {

const int kTextSizes[16] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

namespace {

// The enumeration reports a font once for each character set it supports, so one face name can
// arrive several times; the exact search keeps it to one item. Each path returns 1 because zero
// would end the enumeration.
int CALLBACK AddFontFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param) {
  auto& combo = *reinterpret_cast<controls::ComboBox*>(param);
  const std::wstring name = font->lfFaceName;
  // Names with the at sign are the vertical forms of the fonts.
  if (name.empty() || name[0] == L'@') return 1;
  if (::SendMessageW(combo.handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(name.c_str())) != CB_ERR)
    return 1;
  combo.AddString(name);
  return 1;
}

// No selection and unreadable text both come back as nullopt, which lets TextSizeToApply keep the
// stored size instead of parsing an empty string.
std::optional<std::wstring> SelectedText(const controls::ComboBox& combo) {
  if (combo.GetCurSel() < 0) return std::nullopt;
  std::wstring text;
  if (!combo.GetItemText(text)) return std::nullopt;
  return text;
}

}  // namespace

// A pack named "German" with the native name "Deutsch" gives "German - Deutsch"; equal names are
// shown once. FillInterfaceLanguages uses this text both to add the items and to find the current
// pack among them, so both uses must keep the same format.
std::wstring LanguagePackDisplayText(const LanguagePack& pack) {
  std::wstring text = pack.GetLanguageName();
  const std::wstring& native = pack.GetNativeName();
  if (!native.empty() && native != text) text += L" - " + native;
  return text;
}

int TextSizeToApply(std::optional<std::wstring> selectedText, int stored) {
  if (!selectedText) return stored;
  // The limit INT_MAX is there so that the unsigned result fits the cast to int.
  return static_cast<int>(ParseLeadingNumber(*selectedText, INT_MAX));
}

void PageBasics::OnInit() {
  interfaceLanguages_.SetHandle(GetItem(IDC_BASICS_INTERFACE_LANGUAGE));
  fonts_.SetHandle(GetItem(IDC_BASICS_FONT_NAME));
  textSizes_.SetHandle(GetItem(IDC_BASICS_TEXT_SIZE));
  firstLanguage_.SetHandle(GetItem(IDC_BASICS_FIRST_LANGUAGE));
  secondLanguage_.SetHandle(GetItem(IDC_BASICS_SECOND_LANGUAGE));
  speechLanguage_.SetHandle(GetItem(IDC_BASICS_SPEECH_LANGUAGE));

  // In portable mode the box is greyed and cleared, and OnApply leaves the startup registration
  // alone. Otherwise the box shows what IsRunAtStartup reports, not a stored option.
  if (IsPortable()) {
    ::EnableWindow(GetItem(IDC_BASICS_START_WITH_WINDOWS), FALSE);
    SetChecked(IDC_BASICS_START_WITH_WINDOWS, false);
  } else {
    SetChecked(IDC_BASICS_START_WITH_WINDOWS, IsRunAtStartup());
  }
  FillInterfaceLanguages();
  FillFonts();
  FillTextSizes();
  FillLanguages();

  const Options& options = GetOptions();
  SetChecked(IDC_BASICS_ENABLE_HISTORY, options.enable_history);
  SetChecked(IDC_BASICS_CLEAR_HISTORY_ON_EXIT, options.clear_history_on_exit);
  SetChecked(IDC_BASICS_EXPAND_HISTORY_ITEMS, options.expand_history_items);
  // Has to follow the SetChecked calls, because it reads the state of the history box.
  EnableHistoryDetails();
}

void PageBasics::FillInterfaceLanguages() {
  std::wstring locales;
  if (!GetModuleDirPath(L"Locales", locales)) return;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((locales + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    // In a do-while loop, continue goes to the condition, so a skipped entry still moves the
    // search on and FindClose is still reached.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    auto pack = std::make_unique<LanguagePack>();
    if (!pack->Load(name)) continue;
    // The item stores the bare address of the pack. Moving the unique_ptr into packs_ keeps that
    // address, even when the vector grows. If the item cannot be added, the pack is freed at the
    // end of this pass.
    if (interfaceLanguages_.AddItem(LanguagePackDisplayText(*pack),
                                    reinterpret_cast<LPARAM>(pack.get())) < 0)
      continue;
    packs_.push_back(std::move(pack));
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  if (interfaceLanguages_.GetCount() > 0)
    interfaceLanguages_.SelectByText(LanguagePackDisplayText(GetLanguagePack()));
}

void PageBasics::FillFonts() {
  ::SendMessageW(fonts_.handle(), WM_SETREDRAW, FALSE, 0);
  fonts_.AddString(kDefaultFontItem);
  if (HDC screen = ::GetDC(nullptr)) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(screen, &wanted, AddFontFamily, reinterpret_cast<LPARAM>(&fonts_), 0);
    ::ReleaseDC(nullptr, screen);
  }
  const std::wstring& fontName = GetOptions().font_name;
  // An exact search keeps a stored "Arial" from landing on "Arial Black". An empty name and a name
  // missing from the list both end as CB_ERR, which is -1, and so select the default item.
  const int exact = fontName.empty()
                        ? CB_ERR
                        : static_cast<int>(::SendMessageW(
                              fonts_.handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(fontName.c_str())));
  if (exact >= 0)
    fonts_.SetCurSel(exact);
  else
    fonts_.SelectByText(kDefaultFontItem);
  ::SendMessageW(fonts_.handle(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(fonts_.handle(), nullptr, TRUE);
}

void PageBasics::FillTextSizes() {
  for (int size : kTextSizes) textSizes_.AddItem(std::to_wstring(size), size);
  // A stored 13 matches no item and leaves the box without a selection, which ApplyFont takes as a
  // sign to keep the 13.
  textSizes_.SelectByData(GetOptions().text_size);
}

void PageBasics::FillLanguages() {
  // Ids 2 to 73, both included, are offered for detection. The speech list takes only those with a
  // speech locale, so a position in it can mean another language than in the other two; compare
  // ids, not indexes.
  for (LanguageId id = 2; id <= 73; ++id) {
    firstLanguage_.AddLanguage(id, true);
    secondLanguage_.AddLanguage(id, true);
    if (HasSpeechLocale(id)) speechLanguage_.AddLanguage(id, true);
  }
  const Options& options = GetOptions();
  firstLanguage_.SelectId(options.language_first);
  secondLanguage_.SelectId(options.language_second);
  speechLanguage_.SelectId(options.language_speech_recognition);
}

// Greying a box leaves its check mark alone, and ApplyHistory stores both details even while
// history is off.
void PageBasics::EnableHistoryDetails() {
  const BOOL enable = IsChecked(IDC_BASICS_ENABLE_HISTORY) ? TRUE : FALSE;
  ::EnableWindow(GetItem(IDC_BASICS_CLEAR_HISTORY_ON_EXIT), enable);
  ::EnableWindow(GetItem(IDC_BASICS_EXPAND_HISTORY_ITEMS), enable);
}

void PageBasics::OnCommand(HWND control, UINT code, WPARAM wparam) {
  if (code == BN_CLICKED && LOWORD(wparam) == IDC_BASICS_ENABLE_HISTORY) EnableHistoryDetails();
}

void PageBasics::OnApply() {
  if (!IsPortable()) {
    const bool checked = IsChecked(IDC_BASICS_START_WITH_WINDOWS);
    // The registration is written only when the box differs from it.
    if (checked != IsRunAtStartup()) SetRunAtStartup(checked);
  }
  ApplyInterfaceLanguage();
  ApplyFont();
  ApplyLanguages();
  ApplyHistory();
}

void PageBasics::ApplyInterfaceLanguage() {
  if (interfaceLanguages_.GetCount() <= 0) return;
  const LRESULT data = interfaceLanguages_.GetItemData();
  // With nothing selected the data is -1 (CB_ERR), and 0 is no pack either; both must be turned
  // away before the cast to a pointer.
  if (data == -1 || data == 0) return;
  // This pack belongs to packs_ and is not the one in force, so its folder name stays valid while
  // the current pack is reloaded.
  const auto* chosen = reinterpret_cast<const LanguagePack*>(data);
  LanguagePack& current = GetLanguagePack();
  if (chosen->GetFolder() == current.GetFolder()) return;
  // A failed load would empty the pack in force, so the folder is tried on
  // a pack of its own first: a broken file leaves the language as it was.
  LanguagePack trial;
  if (!trial.Load(chosen->GetFolder())) return;
  // Loading tells every window of the new language before the next step.
  if (current.Load(chosen->GetFolder())) NotifyOptionsChanged(kOptionsChangedLocale);
}

void PageBasics::ApplyFont() {
  Options& options = GetOptions();
  bool changed = false;
  std::wstring font;
  fonts_.GetItemText(font);
  if (font != options.font_name) {
    // The default item is stored as an empty name, which FillFonts turns back into that item.
    options.font_name = font == kDefaultFontItem ? std::wstring() : font;
    changed = true;
  }
  const int size = TextSizeToApply(SelectedText(textSizes_), options.text_size);
  if (size != options.text_size) {
    options.text_size = size;
    changed = true;
  }
  if (changed) NotifyOptionsChanged(kOptionsChangedFont);
}

void PageBasics::ApplyLanguages() {
  Options& options = GetOptions();
  const LanguageId first = firstLanguage_.GetId(firstLanguage_.GetCurSel());
  const LanguageId second = secondLanguage_.GetId(secondLanguage_.GetCurSel());
  const LanguageId speech = speechLanguage_.GetId(speechLanguage_.GetCurSel());
  // The three ids are compared and stored as one set, so changing several of them sends a single
  // notice.
  if (first == options.language_first && second == options.language_second &&
      speech == options.language_speech_recognition)
    return;
  options.language_first = first;
  options.language_second = second;
  options.language_speech_recognition = speech;
  NotifyOptionsChanged(kOptionsChangedLanguages);
}

void PageBasics::ApplyHistory() {
  Options& options = GetOptions();
  const bool enable = IsChecked(IDC_BASICS_ENABLE_HISTORY);
  const bool clear = IsChecked(IDC_BASICS_CLEAR_HISTORY_ON_EXIT);
  const bool expand = IsChecked(IDC_BASICS_EXPAND_HISTORY_ITEMS);
  if (enable == options.enable_history && clear == options.clear_history_on_exit &&
      expand == options.expand_history_items)
    return;
  // All three values are stored before the notice goes out, so that whoever handles it finds the
  // new state in the options.
  options.enable_history = enable;
  options.clear_history_on_exit = clear;
  options.expand_history_items = expand;
  NotifyOptionsChanged(kOptionsChangedHistory);
}

void PageBasics::OnDestroy() {
  // The items go first, since packs_.clear() frees the packs they point at.
  interfaceLanguages_.ResetContent();
  packs_.clear();
}

}  // namespace windows
