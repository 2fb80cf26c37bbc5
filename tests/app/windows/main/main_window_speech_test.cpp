/*
 * Drives speech input through its button command and through the messages a recogniser would post,
 * with the fixture's fake recording each start and stop. The command works as a toggle, and the
 * tests follow its effects on the button, the level window and the input pane. Text travels as a
 * heap string whose ownership passes to the window with the message.
 */
#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "resources/resource.h"
#include "tests/app/windows/main/main_window_fixture.h"
#include "tests/support/message_pump.h"

namespace main_window_tests {
namespace {

const LanguageId kGerman = LanguageFromName(L"German");

bool Checked(HWND button) { return ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

TEST_F(MainWindowTest, SpeechInputRunsIntoTheInputPane) {
  Open();
  HWND button = ::GetDlgItem(window.hwnd(), IDC_MAIN_SPEECH);
  window.sourceCombo().SelectId(kGerman);
  Command(IDC_MAIN_SPEECH);
  EXPECT_EQ(speech.starts, 1);
  EXPECT_EQ(speech.target, window.hwnd());
  EXPECT_EQ(speech.language, GetSpeechLocale(kGerman));
  EXPECT_TRUE(Checked(button));
  EXPECT_TRUE(window.levelWindow().IsWindow());
  EXPECT_EQ(window.speechTooltip(), L"Turn off speech input");

  ::PostMessageW(window.hwnd(), WM_SPEECH_LEVEL, 150, static_cast<LPARAM>(-5));
  ::PostMessageW(window.hwnd(), WM_SPEECH_TEXT,
                 reinterpret_cast<WPARAM>(new std::wstring(L"guten Tag")), 0);
  testing_support::PumpPending();
  // Levels are limited to the range 0 to 100, so 150 becomes 100 and the noise of -5 becomes 0.
  EXPECT_EQ(window.levelWindow().volume(), 100);
  EXPECT_EQ(window.levelWindow().noise(), 0);
  std::wstring text;
  window.inputPane().GetText(text);
  EXPECT_EQ(text, L"guten Tag");

  ::PostMessageW(window.hwnd(), WM_SPEECH_END, 0, 0);
  testing_support::PumpPending();
  // The end message makes the window itself call Stop, which puts the button back and removes the
  // level window.
  EXPECT_EQ(speech.stops, 1);
  EXPECT_FALSE(Checked(button));
  EXPECT_FALSE(window.levelWindow().IsWindow());
}

TEST_F(MainWindowTest, SpeechInputStopsWithoutTheNetworkAndOnALanguageChange) {
  Open();
  HWND button = ::GetDlgItem(window.hwnd(), IDC_MAIN_SPEECH);
  Command(IDC_MAIN_SPEECH);
  ASSERT_TRUE(speech.running);
  // Stopping needs no network.
  window.SetNetworkTestForTesting([] { return false; });
  Command(IDC_MAIN_SPEECH);
  EXPECT_FALSE(speech.running);
  EXPECT_FALSE(Checked(button));

  // Starting does depend on the network test, so it has to succeed again first.
  window.SetNetworkTestForTesting([] { return true; });
  Command(IDC_MAIN_SPEECH);
  ASSERT_TRUE(speech.running);
  // A combo box sends no CBN_SELCHANGE when code changes its selection, so the notification of a
  // user's choice is sent by hand.
  window.sourceCombo().SelectId(kGerman);
  ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(IDC_MAIN_SOURCE_LANGUAGE, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(window.sourceCombo().hwnd()));
  EXPECT_FALSE(speech.running);
  EXPECT_FALSE(Checked(button));
}

TEST_F(MainWindowTest, QueuedSpeechTextGoesWithTheWindow) {
  Open();
  Command(IDC_MAIN_SPEECH);
  ::PostMessageW(window.hwnd(), WM_SPEECH_TEXT,
                 reinterpret_cast<WPARAM>(new std::wstring(L"left behind")), 0);
  // Closed before the text is dispatched: it is freed, not leaked nor shown.
  window.Close();
  testing_support::PumpPending();
  // Closing the window is enough to stop recognition, without an end message.
  EXPECT_FALSE(speech.running);
  EXPECT_FALSE(window.IsWindow());
}

TEST_F(MainWindowTest, SpeechTooltipSubstitutesTheLanguageAsText) {
  GetOptions().language_speech_recognition = kGerman;
  Open();
  // The packaged text names no language; the tip is the text itself.
  EXPECT_EQ(window.speechTooltip(), L"Turn on speech input");
  // Only the placeholder is replaced, and %d, %% and %n stay as written because the text is not
  // used as a printf format.
  EXPECT_EQ(windows::SubstituteText(L"Speak %s (%d%%) %n", L"German"), L"Speak German (%d%%) %n");
  // The inserted text is itself "%s" and must not be expanded again.
  EXPECT_EQ(windows::SubstituteText(L"%s and %s", L"%s"), L"%s and %s");
}

}  // namespace
}  // namespace main_window_tests
