/*
 * Keeps a heap record per skinned control in its subclass data and updates it from mouse messages.
 * Lookup and removal need the procedure given at install, since it and the shared id together name
 * the subclass. Whether hover looks different is decided once at install, so a theme change needs
 * another install.
 */
#include "ui/skin/hover_skin.h"

#include "platform/gui/comctl_subclass.h"
#include "ui/draw/draw_util.h"
#include "ui/theme/color_theme.h"

namespace skin {

HoverRecord* HoverRecordOf(HWND window, SUBCLASSPROC proc) {
  DWORD_PTR data = 0;
  if (!wingui::comctl::GetWindowSubclass(window, proc, kSkinSubclassId, &data)) return nullptr;
  return reinterpret_cast<HoverRecord*>(data);
}

bool InstallHoverSkin(HWND window, SUBCLASSPROC proc) {
  // Setting the same procedure and id again would only overwrite the data pointer and leak the old
  // record.
  RemoveHoverSkin(window, proc);
  theme::ColorTheme& current = *theme::GetColorTheme();
  auto* record = new HoverRecord;
  const theme::ButtonColors normal = current.GetButtonColors(theme::kStateNormal);
  record->hoverDiffers = !(current.GetButtonColors(theme::kStateHover) == normal);
  if (!wingui::comctl::SetWindowSubclass(window, proc, kSkinSubclassId,
                                         reinterpret_cast<DWORD_PTR>(record))) {
    delete record;
    return false;
  }
  return true;
}

void RemoveHoverSkin(HWND window, SUBCLASSPROC proc) {
  HoverRecord* record = HoverRecordOf(window, proc);
  if (!record) return;
  // Detached first, so that no message can reach the procedure with a freed record.
  wingui::comctl::RemoveWindowSubclass(window, proc, kSkinSubclassId);
  delete record;
}

void TrackHover(HWND window, UINT msg, HoverRecord& record) {
  if (msg == WM_MOUSEMOVE) {
    if (record.hoverDiffers && !record.hovering) {
      record.hovering = true;
      ::InvalidateRect(window, nullptr, FALSE);
      ui::TrackMouseLeave(window, false);
    }
  } else if (msg == WM_MOUSELEAVE) {
    record.hovering = false;
    ::InvalidateRect(window, nullptr, FALSE);
  }
}

std::wstring WindowTextOf(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = ::GetWindowTextW(window, text.data(), length + 1);
  // The length asked for beforehand may exceed the real text, so the copied count decides: 4
  // characters take a buffer of 5, and the resize to 4 drops the null.
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

}  // namespace skin
