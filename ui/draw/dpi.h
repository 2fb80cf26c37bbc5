// The DPI scale of the screen, computed once at start: every design size of a
// window or control is multiplied by it.
#pragma once

#include <windows.h>

namespace ui {

// The screen's horizontal pixels per inch (96 when the device reports 0),
// read once and kept.
int GetScreenDpi();
// GetScreenDpi() / 96.
float GetDpiScale();
// Computes the scale; the entry point calls it once before any window exists.
void InitDpiScale();

// The scale for a number of pixels per inch; 0 counts as 96.
float DpiScaleFor(int dpi);

// The design value times the scale, in single precision, rounded down.
int ScaleForDpi(int value);
int ScaleForDpi(int value, float scale);
// Width and height, each rounded down the same way.
SIZE ScaleSizeForDpi(int width, int height);
SIZE ScaleSizeForDpi(int width, int height, float scale);
// Icons keep 16 pixels up to a scale of 1.5, since the 16-pixel images stay
// sharper than a stretched copy; other sizes and scales use ScaleForDpi.
int ScaleIconSizeForDpi(int size);
int ScaleIconSizeForDpi(int size, float scale);

}  // namespace ui
