/*
 * Builds three GDI fonts on first demand and hands out their raw handles from one static record,
 * which stays the owner. Each getter runs the creation step itself, so callers need no order of
 * calls. The dialog font, made first, doubles as the sign that creation has been done.
 */
#include "ui/theme/ui_fonts.h"

#include <cstddef>
#include <cwchar>

#include "foundation/system/windows_version.h"
#include "platform/win/unique_handle.h"

namespace theme {
namespace {

struct UiFonts {
  platform::Font dialog;
  platform::Font ui;
  platform::Font caption;
};

UiFonts& Fonts() {
  static UiFonts fonts;
  return fonts;
}

int CALLBACK StopAtFirstFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration, as one family is enough for an answer.
  return 0;
}

platform::Font MakeFont(int points, int dpi, BYTE quality, const wchar_t* face) {
  LOGFONTW font = {};
  // A negative height asks for character height without internal leading: at 96 dpi, 9 points give
  // -12 and 8 points give -11.
  font.lfHeight = -::MulDiv(points, dpi, 72);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfQuality = quality;
  // _TRUNCATE cuts an overlong name to fit instead of raising the runtime's invalid-parameter
  // handler.
  wcsncpy_s(font.lfFaceName, face, _TRUNCATE);
  return platform::Font(::CreateFontIndirectW(&font));
}

platform::Font MakeCaptionFont() {
  NONCLIENTMETRICSW metrics = {};
  // Systems before Vista refuse the record when it counts the padded border.
  metrics.cbSize = GetWindowsVersion() < kWindowsVista
                       ? static_cast<UINT>(offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth))
                       : static_cast<UINT>(sizeof(metrics));
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  metrics.lfCaptionFont.lfQuality = CLEARTYPE_QUALITY;
  return platform::Font(::CreateFontIndirectW(&metrics.lfCaptionFont));
}

}  // namespace

bool ScreenHasFontFamily(const wchar_t* face) {
  platform::WindowDc screen(nullptr);
  if (!screen) return false;
  LOGFONTW query = {};
  query.lfCharSet = DEFAULT_CHARSET;
  wcsncpy_s(query.lfFaceName, face, _TRUNCATE);
  bool found = false;
  ::EnumFontFamiliesExW(screen.get(), &query, StopAtFirstFamily, reinterpret_cast<LPARAM>(&found),
                        0);
  return found;
}

std::wstring ChooseUiFontFace(FontFamilyTest hasFamily) {
  static const wchar_t* const kPreferred[] = {L"Segoe UI", L"Arial Unicode", L"Arial Unicode MS",
                                              L"Lucida Sans Unicode"};
  for (const wchar_t* face : kPreferred) {
    if (hasFamily(face)) return face;
  }
  return L"Tahoma";
}

void CreateUiFonts() {
  UiFonts& fonts = Fonts();
  // If the dialog font could not be made, this stays false and the next call builds all three
  // again.
  if (fonts.dialog) return;
  platform::WindowDc screen(nullptr);
  int dpi = screen ? ::GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
  fonts.dialog = MakeFont(8, dpi, DEFAULT_QUALITY, L"MS Shell Dlg 2");
  fonts.ui = MakeFont(9, dpi, CLEARTYPE_QUALITY, ChooseUiFontFace(&ScreenHasFontFamily).c_str());
  fonts.caption = MakeCaptionFont();
}

HFONT GetDialogFont() {
  CreateUiFonts();
  return Fonts().dialog.get();
}

HFONT GetUiFont() {
  CreateUiFonts();
  return Fonts().ui.get();
}

HFONT GetCaptionFont() {
  CreateUiFonts();
  return Fonts().caption.get();
}

}  // namespace theme
