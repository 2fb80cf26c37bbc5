// The DPI scale of the screen, computed once at start: every design size of a
// window or control is multiplied by it.
#pragma once

namespace ui {

// The screen's horizontal pixels per inch (96 when the device reports 0),
// read once and kept.
int GetScreenDpi();
// GetScreenDpi() / 96.
float GetDpiScale();

}  // namespace ui
