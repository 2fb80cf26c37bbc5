/*
 * Keeps a list view and the row model rows_ in step, with the same index naming the same service
 * in both. FillRows builds the model from the registry and the options, WriteRow copies a row to
 * the list, and OnItemChanged takes the user's ticks back into the model. ready_ is lowered during
 * program writes so that their notifications are not taken for the user's ticks. Moves and ticks
 * wait in the model for OnApply, while removing a dictionary or finishing an import changes model
 * and list at once.
 */
#include "app/windows/options/page_services.h"

#include <commctrl.h>

#include <vector>

#include "app/windows/info_window.h"
#include "app/windows/menus/service_info_menu.h"
#include "foundation/settings/options.h"
#include "foundation/system/icons.h"
#include "foundation/window_messages.h"
#include "platform/gui/window_util.h"
#include "services/script/services_factory.h"
#include "ui/draw/dpi.h"
#include "ui/theme/color_theme.h"

namespace windows {
namespace {

constexpr int kTranslationGroupId = 1;
constexpr int kDictionaryGroupId = 2;

void SetButtonIcon(HWND page, int id, int iconId) {
  if (HICON icon = LoadIconById(iconId, ui::ScaleIconSizeForDpi(16)))
    ::SendDlgItemMessageW(page, id, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
}

void InsertGroup(HWND list, int id, const wchar_t* header) {
  LVGROUP group = {};
  group.cbSize = sizeof(group);
  group.mask = LVGF_HEADER | LVGF_GROUPID;
  group.pszHeader = const_cast<wchar_t*>(header);
  group.iGroupId = id;
  // -1 appends, so the groups appear in the order of the calls.
  ListView_InsertGroup(list, -1, &group);
}

// The rows hold borrowed service pointers, and a tick is the inverse of the options' disabled flag
// for this kind.
std::vector<ServiceRow> RowsOfKind(ServiceRegistry& registry, Options& options, int kind) {
  std::vector<const ServiceInfo*> services;
  registry.GetServicesWithCapability(CapabilityOfKind(kind), options.ServicesOrder(kind), services);
  std::vector<ServiceRow> rows;
  for (const ServiceInfo* service : services)
    rows.push_back({service, !options.IsServiceDisabled(service->GetId(), kind)});
  return rows;
}

}  // namespace

void PageServices::OnInit() {
  list_ = GetItem(IDC_SERVICES_LIST);
  ready_ = false;
  SetButtonIcon(hwnd(), IDC_SERVICES_UP, IDI_MOVE_UP);
  SetButtonIcon(hwnd(), IDC_SERVICES_DOWN, IDI_MOVE_DOWN);

  LVCOLUMNW column = {};
  column.mask = LVCF_WIDTH;
  // Leaving room for the vertical scroll bar keeps its appearance from calling up a horizontal
  // one.
  column.cx = wingui::GetClientRect(list_).right - ::GetSystemMetrics(SM_CXVSCROLL);
  ListView_InsertColumn(list_, 0, &column);
  // The group names are the program's own, in every language.
  InsertGroup(list_, kTranslationGroupId, L"Translation");
  InsertGroup(list_, kDictionaryGroupId, L"Dictionary");
  ListView_EnableGroupView(list_, TRUE);

  FillRows();
  ready_ = true;
  UpdateButtons();

  // An import may already be running when the page opens, and the page would then have missed its
  // start message.
  if (::SendMessageW(application_window(), WM_QUERY_DICTIONARY_IMPORT, 0, 0)) ShowImportProgress();
}

void PageServices::FillRows() {
  Options& options = GetOptions();
  ServiceRegistry& registry = options.GetServiceRegistry();
  std::vector<ServiceRow> translation = RowsOfKind(registry, options, kTranslationServices);
  std::vector<ServiceRow> dictionary = RowsOfKind(registry, options, kDictionaryServices);
  rows_.Reset(std::move(translation), std::move(dictionary));

  // The icons come before the rows, because WriteRow asks icons_ for the image index.
  icons_.Build(registry);
  ListView_SetImageList(list_, icons_.GetHandle(), LVSIL_SMALL);
  // Check boxes have to be on before WriteRow sets the first tick.
  ListView_SetExtendedListViewStyleEx(list_, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                                      LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  ListView_DeleteAllItems(list_);
  for (int i = 0; i < rows_.count(); ++i) WriteRow(i, true);
}

void PageServices::WriteRow(int index, bool insert) {
  // The old value is restored at the end, not simply true, so that calls from FillRows during
  // OnInit leave ready_ false until the whole list is filled.
  const bool wasReady = ready_;
  ready_ = false;
  const ServiceRow& row = rows_.row(index);
  LVITEMW item = {};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_GROUPID;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(row.service ? row.service->GetName().c_str() : L"");
  item.iImage = row.service ? icons_.GetIndex(row.service->GetId()) : 0;
  item.lParam = reinterpret_cast<LPARAM>(row.service);
  item.iGroupId = rows_.Group(index) == ServiceRows::kTranslationGroup ? kTranslationGroupId
                                                                       : kDictionaryGroupId;
  if (insert)
    ListView_InsertItem(list_, &item);
  else
    ListView_SetItem(list_, &item);
  // Setting the tick makes the list send LVN_ITEMCHANGED before the call returns, which is why
  // ready_ is still false here.
  ListView_SetCheckState(list_, index, row.checked ? TRUE : FALSE);
  ready_ = wasReady;
}

int PageServices::Selected() const {
  return list_ ? ListView_GetNextItem(list_, -1, LVNI_SELECTED) : -1;
}

// Null when nothing is selected. The upper bound also covers a list that is briefly longer than
// the model, as in RemoveDictionary.
const ServiceInfo* PageServices::SelectedService() const {
  const int selected = Selected();
  return selected >= 0 && selected < rows_.count() ? rows_.row(selected).service : nullptr;
}

// Without a selection the index is -1, for which CanMove is false and the service null, so all
// three buttons go grey.
void PageServices::UpdateButtons() {
  const int selected = Selected();
  const ServiceInfo* service = SelectedService();
  ::EnableWindow(GetItem(IDC_SERVICES_UP), rows_.CanMove(selected, true));
  ::EnableWindow(GetItem(IDC_SERVICES_DOWN), rows_.CanMove(selected, false));
  ::EnableWindow(GetItem(IDC_SERVICES_REMOVE_DICTIONARY),
                 service && service->GetKind() == ServiceInfo::kOfflineDictionary);
}

void PageServices::OnNotify(NMHDR& header) {
  if (header.hwndFrom != list_) return;
  if (header.code == LVN_ITEMCHANGED) {
    OnItemChanged(reinterpret_cast<const NMLISTVIEW&>(header));
  } else if (header.code == NM_DBLCLK) {
    // iItem is -1 for a double click beside the rows.
    const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
    if (activate.iItem >= 0 && activate.iItem < rows_.count() && rows_.row(activate.iItem).service)
      ShowServiceInfo(*rows_.row(activate.iItem).service);
  }
}

void PageServices::OnItemChanged(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return;
  // Old and new state are joined so that both gaining and losing the selection refresh the
  // buttons.
  if ((change.uOldState | change.uNewState) & LVIS_SELECTED) UpdateButtons();
  if (!ready_ || change.iItem < 0 || change.iItem >= rows_.count()) return;
  // The list reports every state change, selections too; only a tick that
  // differs from the row's is the user's.
  const bool checked = ListView_GetCheckState(list_, change.iItem) != FALSE;
  if (checked == rows_.row(change.iItem).checked) return;
  // Clearing the only tick of a group is refused: the model stays ticked, and WriteRow puts the
  // tick back in the list.
  if (!rows_.SetChecked(change.iItem, checked)) WriteRow(change.iItem, false);
}

void PageServices::OnContextMenu(POINT screen) {
  const ServiceInfo* service = SelectedService();
  if (!service) return;
  POINT client = screen;
  ::ScreenToClient(list_, &client);
  // The menu opens only for a point inside the list's client area, and its commands act on the
  // selected row, not on the row under the point.
  const RECT area = wingui::GetClientRect(list_);
  if (!::PtInRect(&area, client)) return;
  ServiceInfoMenu menu;
  menu.Show(hwnd(), service->GetKind() == ServiceInfo::kOfflineDictionary, screen.x, screen.y);
}

void PageServices::OnCommand(HWND control, UINT code, WPARAM wparam) {
  switch (LOWORD(wparam)) {
    case IDC_SERVICES_UP:
    case IDC_SERVICES_DOWN:
      if (code == BN_CLICKED) MoveSelected(LOWORD(wparam) == IDC_SERVICES_UP);
      break;
    case IDC_SERVICES_ADD_DICTIONARY:
      // Posted, so this handler returns before the application window acts on the request.
      if (code == BN_CLICKED) ::PostMessageW(application_window(), WM_ADD_DICTIONARY, 0, 0);
      break;
    case IDC_SERVICES_REMOVE_DICTIONARY:
      if (code == BN_CLICKED) RemoveDictionary();
      break;
    case ID_SERVICE_INFO_REMOVE:
      // Menu commands arrive without a control handle, which tells them apart from control
      // notifications.
      if (!control) RemoveDictionary();
      break;
    case ID_SERVICE_INFO_ABOUT:
      if (!control) {
        if (const ServiceInfo* service = SelectedService()) ShowServiceInfo(*service);
      }
      break;
    default:
      break;
  }
}

void PageServices::MoveSelected(bool up) {
  const int selected = Selected();
  const int target = rows_.Move(selected, up);
  if (target < 0) return;
  // The model has swapped the contents of two rows, so both list rows are rewritten in place and
  // the selection then follows the service to its new index.
  WriteRow(selected, false);
  WriteRow(target, false);
  ListView_SetItemState(list_, target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(list_, target, FALSE);
  UpdateButtons();
}

void PageServices::RemoveDictionary() {
  const int selected = Selected();
  const ServiceInfo* service = SelectedService();
  // The menu command ends up here too, so the kind is checked again rather than left to the greyed
  // button.
  if (!service || service->GetKind() != ServiceInfo::kOfflineDictionary) return;
  // The record is gone once the removal succeeded; a failed removal keeps
  // the row, since the dictionary is still registered and listed.
  if (!RemoveOfflineDictionary(service)) return;
  // The model shrinks before the list, and ready_ stays false until both agree, so that
  // notifications from the deletion cannot be read as ticks. From here on only the index is used,
  // not the service pointer.
  const bool wasReady = ready_;
  ready_ = false;
  rows_.Remove(selected);
  ListView_DeleteItem(list_, selected);
  ready_ = wasReady;
  UpdateButtons();
  NotifyOptionsChanged(kOptionsChangedServices);
}

bool PageServices::RemoveOfflineDictionary(const ServiceInfo* service) {
  return GetServicesFactory().RemoveOfflineDictionary(service);
}

void PageServices::ShowServiceInfo(const ServiceInfo& service) {
  InfoWindow info(service.GetName(), service.GetInfo(), service.GetIcon());
  info.DoModal(::GetActiveWindow());
}

void PageServices::ShowImportProgress() {
  // A repeated call reuses the strip, a child two pixels high just below the list.
  if (!progress_.IsWindow()) {
    const RECT list = wingui::GetChildRect(list_);
    const RECT strip{list.left, list.bottom, list.right, list.bottom + 2};
    progress_.SetColors(theme::GetColorTheme()->GetEditColors(theme::kStateNormal).Back(),
                        ::GetSysColor(COLOR_HIGHLIGHT));
    progress_.Create(hwnd(), strip);
  }
  if (progress_.IsWindow()) ::ShowWindow(progress_.hwnd(), SW_SHOWNA);
  ::EnableWindow(GetItem(IDC_SERVICES_ADD_DICTIONARY), FALSE);
}

void PageServices::HideImportProgress() {
  ::EnableWindow(GetItem(IDC_SERVICES_ADD_DICTIONARY), TRUE);
  if (progress_.IsWindow()) progress_.Destroy();
}

void PageServices::OnImportFinished(const ServiceInfo* service) {
  // A null service brings no row to add, and one already listed is not added twice; in both cases
  // only the progress is hidden.
  bool listed = false;
  for (int i = 0; service && i < rows_.count(); ++i) listed |= rows_.row(i).service == service;
  if (service && !listed) {
    Options& options = GetOptions();
    // The new service needs its icon, so the image list is rebuilt, and the existing rows are
    // written again below to take their image indexes from it.
    icons_.Build(options.GetServiceRegistry());
    ListView_SetImageList(list_, icons_.GetHandle(), LVSIL_SMALL);
    // Filling in the new row is no change of the user's.
    TrackChanges(false);
    for (int i = 0; i < rows_.count(); ++i) WriteRow(i, false);
    // The dictionary group ends the model, so the new index equals the list's old row count and
    // the insert shifts no other row.
    const int index = rows_.AppendDictionary(
        {service, !options.IsServiceDisabled(service->GetId(), kDictionaryServices)});
    WriteRow(index, true);
    TrackChanges(true);
    UpdateButtons();
  }
  HideImportProgress();
}

bool PageServices::OnPageMessage(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
  switch (msg) {
    case WM_DICTIONARY_IMPORT_STARTED:
      ShowImportProgress();
      break;
    case WM_DICTIONARY_IMPORT_FINISHED:
      OnImportFinished(reinterpret_cast<const ServiceInfo*>(wparam));
      break;
    default:
      return false;
  }
  // Only handled messages set the result; false leaves any other message to the caller.
  result = 0;
  return true;
}

void PageServices::OnApply() {
  if (rows_.Apply(GetOptions())) NotifyOptionsChanged(kOptionsChangedServices);
}

void PageServices::OnDestroy() {
  HideImportProgress();
  ready_ = false;
  // The list lets go of the image list before icons_ destroys it, so it is not left drawing with a
  // dead handle.
  if (list_) ListView_SetImageList(list_, nullptr, LVSIL_SMALL);
  icons_.Destroy();
  // With a null handle Selected gives -1 and no longer queries the window.
  list_ = nullptr;
}

}  // namespace windows
