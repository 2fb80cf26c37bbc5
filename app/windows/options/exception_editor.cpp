/*
 * Runs the dialog around entry_, which supplies the first texts of the fields and receives the
 * trimmed ones on OK. OnInitDialog fills the fields and the drop-down list of running programs;
 * after that typing, the file dialog and the window picker all write to the same two fields. The
 * dialog owns the image list that the combo box draws from, and OnDestroy detaches it before
 * freeing it.
 */
#include "app/windows/options/exception_editor.h"

#include <psapi.h>
#include <shellapi.h>

#include <algorithm>

#include "foundation/system/icons.h"
#include "foundation/system/process_info.h"
#include "foundation/system/shell.h"
#include "foundation/paths/path_util.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "ui/skin/skin.h"

namespace windows {
namespace {

// The most process ids one listing takes in; at four bytes each, the buffer is 4096 bytes.
constexpr DWORD kProcessRoom = 1024;

std::wstring Trimmed(const std::wstring& text) {
  const wchar_t* blanks = L" \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  // Text made only of blanks ends here, so npos never enters the sum below. For two spaces, "a b"
  // and a tab, first is 2 and the last is 4, giving 4 - 2 + 1 = 3 characters.
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::vector<RunningProgram> ListRunningPrograms() {
  std::vector<RunningProgram> programs;
  std::vector<DWORD> ids(kProcessRoom);
  DWORD bytes = 0;
  if (!::EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
    return programs;
  // The call reports bytes, not ids: 400 bytes are 100 processes, and the unused rest is cut off.
  ids.resize(bytes / sizeof(DWORD));
  for (DWORD id : ids) {
    std::wstring path;
    if (!GetProcessImagePath(id, path) || path.empty()) continue;
    std::wstring name = GetFileNamePart(path);
    if (name.empty() || std::any_of(programs.begin(), programs.end(),
                                    [&](const RunningProgram& p) { return p.name == name; }))
      continue;
    HICON icon = nullptr;
    // Only the small icon is asked for. A program without one is not recorded, so a later process
    // with the same file name still gets its chance.
    if (::ExtractIconExW(path.c_str(), 0, nullptr, &icon, 1) == 0 || !icon) continue;
    programs.push_back({std::move(name), icon});
  }
  return programs;
}

ExceptionWindow::ExceptionWindow() : Dialog(IDD_EXCEPTION) {}

ExceptionWindow::ExceptionWindow(ExceptionEntry entry)
    : Dialog(IDD_EXCEPTION), entry_(std::move(entry)) {}

ExceptionWindow::~ExceptionWindow() {
  // OnDestroy clears the handle, so this frees only a list that was left when OnDestroy did not
  // run.
  if (images_) ImageList_Destroy(images_);
}

INT_PTR ExceptionWindow::DoModal(HWND owner) {
  // The program field is an extended combo box, a class of its own.
  INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_USEREX_CLASSES};
  ::InitCommonControlsEx(&classes);
  return Dialog::DoModal(owner);
}

// The edit control inside the extended combo box, where the program text is set and read; null
// when it does not exist.
HWND ExceptionWindow::program_field() const {
  HWND combo = GetItem(IDC_EXCEPTION_PROGRAM);
  return reinterpret_cast<HWND>(::SendMessageW(combo, CBEM_GETEDITCONTROL, 0, 0));
}

void ExceptionWindow::SetProgramText(const std::wstring& text) {
  if (HWND edit = program_field()) wingui::SetText(edit, text);
}

std::wstring ExceptionWindow::ProgramText() const {
  HWND edit = program_field();
  return edit ? wingui::GetText(edit) : std::wstring();
}

bool ExceptionWindow::OnInitDialog(HWND focus, LPARAM param) {
  skin::ApplySkin(hwnd());
  SetProgramText(entry_.program);
  wingui::SetText(GetItem(IDC_EXCEPTION_CLASS), entry_.windowClass);
  if (HICON icon = LoadIconById(IDI_WINDOW_PICKER, 16))
    ::SendDlgItemMessageW(hwnd(), IDC_EXCEPTION_PICKER, BM_SETIMAGE, IMAGE_ICON,
                          reinterpret_cast<LPARAM>(icon));
  picker_.Attach(GetItem(IDC_EXCEPTION_PICKER));
  FillRunningPrograms();
  return true;
}

void ExceptionWindow::FillRunningPrograms() {
  std::vector<RunningProgram> programs = ListRunningPrograms();
  // Room for at least one image, so an empty program list still gives a valid size.
  images_ = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK,
                             static_cast<int>(std::max<size_t>(programs.size(), 1)), 0);
  if (images_) ImageList_SetBkColor(images_, ::GetSysColor(COLOR_WINDOW));
  std::vector<int> indexes;
  for (RunningProgram& program : programs) {
    // The image list keeps its own copy, so the icon can be destroyed at once. Indexes run
    // parallel to programs; -1 stands for no image.
    indexes.push_back(images_ ? ImageList_AddIcon(images_, program.icon) : -1);
    ::DestroyIcon(program.icon);
    program.icon = nullptr;
  }
  HWND combo = GetItem(IDC_EXCEPTION_PROGRAM);
  ::SendMessageW(combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  for (size_t i = 0; i < programs.size(); ++i) {
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
    // Adds at the end, which keeps the order of the process list.
    item.iItem = -1;
    item.pszText = const_cast<wchar_t*>(programs[i].name.c_str());
    item.iImage = item.iSelectedImage = indexes[i];
    ::SendMessageW(combo, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Filling the list must not replace what the entry brought.
  SetProgramText(entry_.program);
}

bool ExceptionWindow::ChooseProgramFile(std::wstring& path) {
  // Pairs of label and pattern, each ended by a null; the literal's own terminator supplies the
  // second null that closes the list.
  static constexpr wchar_t kFilter[] = L"Applications (*.exe)\0*.exe\0";
  return ShowOpenFileDialog(hwnd(), kFilter, L"", path);
}

void ExceptionWindow::OnCommand(UINT code, UINT id, HWND control) {
  switch (id) {
    case IDC_EXCEPTION_BROWSE: {
      std::wstring path;
      // Only the file name is kept: C:\Tools\app.exe becomes app.exe, the same form as the names
      // in the list.
      if (code == BN_CLICKED && ChooseProgramFile(path)) SetProgramText(GetFileNamePart(path));
      break;
    }
    case IDOK:
      entry_.program = Trimmed(ProgramText());
      entry_.windowClass = Trimmed(wingui::GetText(GetItem(IDC_EXCEPTION_CLASS)));
      EndDialog(kExceptionEditorOk);
      break;
    case IDCANCEL:
      // entry_ is not touched, so the caller still finds the values it passed in.
      EndDialog(kExceptionEditorCancelled);
      break;
    default:
      SetHandled(false);
      break;
  }
}

bool ExceptionWindow::ProcessMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  // lparam carries the program name and wparam the window class.
  if (msg == WM_WINDOW_PICKED) {
    // Both texts are the picker's, valid during the send; a missing one
    // leaves its field alone.
    if (lparam) SetProgramText(reinterpret_cast<const wchar_t*>(lparam));
    if (wparam)
      wingui::SetText(GetItem(IDC_EXCEPTION_CLASS), reinterpret_cast<const wchar_t*>(wparam));
    result = 0;
    return true;
  }
  return Dialog::ProcessMessage(msg, wparam, lparam, result);
}

void ExceptionWindow::OnDestroy() {
  // Closed during a drag: the frame and the cross go before the picker lets go.
  picker_.CancelPick();
  picker_.Detach();
  HWND combo = GetItem(IDC_EXCEPTION_PROGRAM);
  // The combo box must let go of the list before it is destroyed, as it only borrows the handle.
  if (combo) ::SendMessageW(combo, CBEM_SETIMAGELIST, 0, 0);
  if (images_) ImageList_Destroy(images_);
  images_ = nullptr;
  skin::RemoveSkin(hwnd());
}

}  // namespace windows
