// Pictures of every general options page, in English and with texts much
// longer than the English ones, at the display's DPI: a build artefact to
// look at, never compared.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/windows/options/page_advanced.h"
#include "app/windows/options/page_basics.h"
#include "app/windows/options/page_connection.h"
#include "app/windows/options/page_hot_keys.h"
#include "app/windows/options/page_languages.h"
#include "foundation/locale/language_pack.h"
#include "foundation/settings/options.h"
#include "tests/app/windows/options_pages/general_pages_fixture.h"
#include "tests/support/contact_sheet.h"
#include "tests/support/message_pump.h"
#include "ui/window/hot_key_window.h"

namespace {

using general_pages_tests::GeneralPagesTest;

// German texts, which run up to half again as long as the English ones.
const wchar_t kLongTexts[] =
    LR"({
  "LanguageName": "German", "LanguageNativeName": "Deutsch",
  "Windows": [
    {"Id": 2, "Caption": "Einstellungen", "Controls": [[1, "OK"], [2, "Abbrechen"], [1049, "Übernehmen"]]},
    {"Id": 10, "Caption": "Grundeinstellungen", "Controls": [
      [1046, "Allgemein"], [1045, "Zusammen mit Windows automatisch starten"],
      [1070, "Sprache der Benutzeroberfläche:"], [1075, "Schriftart der Textfelder:"],
      [1074, "Schriftgröße der Textfelder:"], [1063, "Sprachen der automatischen Erkennung"],
      [1068, "Erste Sprache der Erkennung:"], [1069, "Zweite Sprache der Erkennung:"],
      [1071, "Sprache der Spracheingabe:"], [1064, "Übersetzungsverlauf"],
      [1122, "Übersetzungsverlauf aktivieren"], [1124, "Übersetzungsverlauf beim Beenden löschen"],
      [1123, "Einträge im Verlaufsfenster ausgeklappt anzeigen"]]},
    {"Id": 16, "Caption": "Tastenkombinationen", "Controls": [
      [1118, "Globale Tastenkombinationen aktivieren"],
      [1165, [[0, "Hauptfenster anzeigen"], [1, "Popup-Fenster anzeigen"],
              [2, "Wörterbuchfenster anzeigen"], [3, "Verlaufsfenster anzeigen"],
              [4, "Bildschirmtastatur anzeigen"], [5, "Markierten Text vorlesen lassen"],
              [6, "Übersetzung in die Zwischenablage kopieren"], [7, "Markierten Text ersetzen"],
              [8, "Mausmodus ein- oder ausschalten"], [9, "Inhalt der Zwischenablage übersetzen"],
              [10, "Zwischenablage im Hauptfenster übersetzen"],
              [11, "Zwischenablage im Popup-Fenster übersetzen"],
              [12, "Wörterbuch mit dem Inhalt der Zwischenablage"],
              [13, "Tastaturbelegung des Textes umwandeln"],
              [14, "Übersetzung des markierten Textes vorlesen lassen"],
              [15, "Texterkennung auf dem Bildschirm"], [16, "Spracheingabe starten"]]]]},
    {"Id": 11, "Caption": "Verbindung", "Controls": [
      [1049, "Verbindung"], [1048, "Proxyserver"], [1084, "Zeitüberschreitung (Sekunden):"],
      [1135, [[0, "Proxy-Einstellungen des Systems verwenden"], [1, "Keinen Proxyserver verwenden"],
              [2, "Manuelle Proxy-Konfiguration"], [3, "Proxy-Einstellungen automatisch erkennen"]]],
      [1034, "Servername"], [1035, "Portnummer"], [1036, "Benutzername"], [1037, "Kennwort"]]},
    {"Id": 13, "Caption": "Sprachen", "Controls": [[1099, "Alle auswählen / Auswahl aufheben"]]},
    {"Id": 17, "Caption": "Erweitert", "Controls": [
      [1146, "Erweiterte Einstellungen"], [1151, "Links öffnen mit dem Browser:"],
      [1147, "Tastenkombination zum Kopieren:"], [1149, "Anzeige der Tastaturbelegung:"],
      [1157, "Domäne des Übersetzers:"],
      [1154, "Übersetzung der Benutzeroberfläche anderer Programme aktivieren"],
      [1159, "Vorlesen desselben Textes mit langsamerer Geschwindigkeit aktivieren"],
      [1160, "Zeilenumbrüche vor dem Übersetzen entfernen"], [1186, "Mausmodus"],
      [1155, "Mausmodus nur bei gedrückter Strg-Taste aktivieren"],
      [1156, "Klick auf das Symbol im Infobereich schaltet den Mausmodus um"],
      [1158, "API-Schlüssel"], [1195, "Schlüssel der OCR-API:"],
      [1197, "<A HREF=\"\">Hier kostenlos einen Schlüssel für die OCR-API registrieren</A>"]]}
  ]})";

// Ties a page's window id to the word that stands for it in the picture's file name.
struct SheetPage {
  const char* name;
  int windowId;
};
// Shoot uses the position in this array both as the index for SelectPage and to find the name, so
// the order has to match the add calls in OpenAll. With two rows swapped, each of those pages
// would be saved under the other's name.
constexpr SheetPage kSheetPages[] = {
    {"basics", 10}, {"hot-keys", 16}, {"connection", 11}, {"languages", 13}, {"advanced", 17}};

class GeneralPagesContactSheet : public GeneralPagesTest {
 protected:
  // Hosts all five pages in one window, where the fixture's OpenPage hosts a single one. It leaves
  // page_ null, so the helpers that reach controls through page_, such as Item, Click and Text,
  // cannot be used after it. Dialog works, because it asks window_.
  void OpenAll() {
    std::vector<windows::OptionsPageEntry> pages;
    auto add = [&](std::unique_ptr<windows::PageBase> page, int windowId) {
      windows::OptionsPageEntry entry;
      entry.page = std::move(page);
      entry.windowId = windowId;
      entry.caption = L"Page";
      pages.push_back(std::move(entry));
    };
    // These numbers repeat the "Id" values that kLongTexts gives the same pages, and the windowId
    // column of kSheetPages. Their order is the page index that Shoot counts through.
    add(std::make_unique<windows::PageBasics>(), 10);
    add(std::make_unique<windows::PageHotkeys>(), 16);
    add(std::make_unique<windows::PageInternet>(), 11);
    add(std::make_unique<windows::PageLanguages>(), 13);
    add(std::make_unique<windows::PageAdvanced>(), 17);
    window_ = std::make_unique<windows::OptionsWindow>(std::move(pages));
    ASSERT_TRUE(window_->Show(app_.hwnd()));
    // Messages left over from showing the window are handled before the first page is selected.
    testing_support::PumpPending();
  }
  // Saves one PNG for each page of the window that is already open. The suffix keeps the passes
  // apart: "-long" at 96 DPI gives options-basics-long-96.png for the first page.
  void Shoot(const std::wstring& suffix) {
    const std::wstring folder = general_pages_tests::ScreenshotFolder();
    // The skip returns from Shoot only and marks the test as skipped. The test body runs on, and
    // its later Shoot calls skip in the same way.
    if (folder.empty()) GTEST_SKIP() << "no build folder named";
    HDC screen = ::GetDC(nullptr);
    // The horizontal DPI of the screen goes into the file name, so pictures taken at different
    // display scalings lie side by side instead of overwriting each other.
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    for (int i = 0; i < static_cast<int>(std::size(kSheetPages)); ++i) {
      // The picture shows whatever the shared dialog has on the screen, so the page has to be
      // selected before the picture is taken.
      window_->SelectPage(i);
      // The names in kSheetPages are plain ASCII, so widening them character by character below
      // loses nothing.
      const std::string name = kSheetPages[i].name;
      const std::wstring file = folder + L"\\options-" + std::wstring(name.begin(), name.end()) +
                                suffix + L"-" + std::to_wstring(dpi) + L".png";
      // A non-fatal check, so a page whose picture fails does not stop the rest; the name in the
      // message tells which one it was.
      EXPECT_TRUE(general_pages_tests::SaveWindowPicture(Dialog(), file)) << name;
    }
  }
};

// Makes three passes over one open window, replacing the language pack under it between them. The
// English pass comes first, before the test loads any pack. The fixture's TearDown clears the pack
// and the options again.
TEST_F(GeneralPagesContactSheet, EveryPageInEnglishAndWithLongTexts) {
  Options& options = GetOptions();
  // The options are filled before OpenAll so that the pages find them when they are shown and
  // their fields are not pictured blank.
  options.proxy.mode = 2;
  options.proxy.host = L"proxy.example.org";
  options.proxy.port = 3128;
  options.proxy.user = L"someone";
  options.proxy.password = L"secret";
  options.ocr_api_key = L"K81234567888957";
  OpenAll();
  Shoot(L"");
  // A fatal check: if the texts did not parse, the "-long" pictures would not show them and would
  // mislead whoever looks at them.
  ASSERT_TRUE(GetLanguagePack().Parse(kLongTexts));
  Shoot(L"-long");
  // The last pass takes the German pack the program ships, in place of the texts written out
  // above.
  ASSERT_TRUE(testing_support::LoadShippedLanguagePack(L"German"));
  Shoot(L"-de");
}

// The hot-key dialog pictured from a timer of its own loop, then cancelled.
std::wstring g_dialogPicture;
// A timer callback gets no pointer of the caller's, so the path goes in and the result comes out
// through globals. It stays false when the dialog is not found or the picture cannot be saved.
bool g_dialogPictured = false;

// The timer is stopped first because SaveWindowPicture pumps messages and could otherwise let it
// fire again in the middle of a picture. It belongs to no window, so the id passed in is what
// identifies it.
void CALLBACK PictureHotKeyDialog(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  // "#32770" is the system's class for dialog boxes. The title has to stay the same as the one the
  // test gives to HotKeyWindow, or the dialog is not found.
  HWND dialog = ::FindWindowW(L"#32770", L"Listen to selected text translation");
  if (!dialog) return;
  // A failed save is only noted, and the dialog is cancelled all the same so that Run can return.
  // The cancel is posted, not sent, so this callback finishes before the dialog handles it.
  g_dialogPictured = general_pages_tests::SaveWindowPicture(dialog, g_dialogPicture);
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Run does not return until the dialog is closed, so the timer is set before it, and the dialog's
// own message loop then delivers the timer 300 ms later.
TEST(GeneralPagesContactSheetDialog, TheHotKeyDialog) {
  const std::wstring folder = general_pages_tests::ScreenshotFolder();
  if (folder.empty()) GTEST_SKIP() << "no build folder named";
  HDC screen = ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
  ::ReleaseDC(nullptr, screen);
  g_dialogPicture = folder + L"\\options-hot-key-dialog-" + std::to_wstring(dpi) + L".png";
  windows::HotKeyWindow dialog(HotKey(0x8653), L"Listen to selected text translation");
  ::SetTimer(nullptr, 0, 300, PictureHotKeyDialog);
  // The cancel result shows that the dialog was ended by the command the callback posted.
  EXPECT_EQ(dialog.Run(nullptr), windows::HotKeyWindow::kResultCancel);
  EXPECT_TRUE(g_dialogPictured);
}

}  // namespace
