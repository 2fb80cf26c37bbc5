#include "app/windows/edit_request_text.h"

#include "app/tasks/task_steps.h"
#include "ui/controls/rich_edit_ctrl.h"

namespace windows {

bool ReadEditRequestText(WPARAM edit, std::wstring& text, LanguageId& language) {
  const auto* control = reinterpret_cast<const controls::RichEditCtrl*>(edit);
  // The request was posted; the edit may have gone with its window since.
  if (!controls::RichEditCtrl::IsLive(control)) return false;
  control->GetSelectedText(text);
  tasks::TrimText(text);
  if (text.empty()) {
    control->GetText(text);
    tasks::TrimText(text);
  }
  language = control->GetLanguage();
  return true;
}

}  // namespace windows
