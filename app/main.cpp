#include <windows.h>

#include "app/entry_point.h"
#include "app/process_objects.h"

// Before the entry point: every process-wide object, in its order.
static const bool g_processObjectsBuilt = (app::BuildProcessObjects(), true);

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  return app::RunEntryPoint(::GetCommandLineW(), app::DefaultEntrySteps());
}
