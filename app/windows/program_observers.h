// The program-wide notices that the main window and the popup both follow:
// the services, the history, the language pack and the text player.
#pragma once

#include "foundation/locale/language_pack.h"
#include "services/history/history.h"
#include "services/providers/text_player.h"
#include "services/script/services_factory.h"

namespace windows {

// Starts or stops following them; the flag keeps a window from being added
// twice or removed when it never was.
template <class Window>
void FollowProgramNotices(Window* window, bool& observing, bool on) {
  if (on == observing) return;
  if (on) {
    GetServicesFactory().AddObserver(window);
    GetHistory().AddObserver(window);
    GetLanguagePack().AddObserver(window);
    GetTextPlayer().AddObserver(window);
  } else {
    GetServicesFactory().RemoveObserver(window);
    GetHistory().RemoveObserver(window);
    GetLanguagePack().RemoveObserver(window);
    GetTextPlayer().RemoveObserver(window);
  }
  observing = on;
}

}  // namespace windows
