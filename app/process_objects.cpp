#include "app/process_objects.h"

#include "app/capture/clipboard_window.h"
#include "app/instance_mutex.h"
#include "app/message_loop.h"
#include "app/update/update_info.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "foundation/system/gdiplus.h"
#include "platform/gui/module.h"
#include "services/history/history.h"
#include "services/net/curl_global.h"
#include "services/net/curl_handle_pool.h"
#include "services/net/proxy.h"
#include "services/net/response_cache.h"
#include "services/providers/text_player.h"
#include "services/script/common_script.h"
#include "services/script/services_factory.h"
#include "ui/theme/color_theme.h"

namespace app {

void BuildProcessObjects() {
  // The window framework's module and class bookkeeping.
  wingui::InitializeModule();

  GetInstanceMutex();

  // The message-only owner of every clipboard opening.
  GetClipboardWindow();

  net::GetCurlGlobal();

  // The proxy settings every transfer reads.
  GetProxySettings();

  GetGdiplusSession();

  theme::GetCurrentTheme();

  GetLanguagePack();

  GetMessageFilters();

  GetOptions();

  GetResponseCache();

  // The settings check ids and order the active lists against it.
  GetOptions().SetServiceRegistry(&GetServicesFactory());

  // The shared "Common.js" text.
  GetCommonScriptText();

  GetTextPlayer();

  GetUpdateInfo();

  GetHistory();

  GetCurlHandlePool();
}

}  // namespace app
