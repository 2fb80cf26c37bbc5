// What the application window decides while it starts.
#include "app/startup_decisions.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/command_line.h"
#include "foundation/settings/options.h"

namespace {

using windows::StartupShowFacts;

// The program name goes in front because a real command line begins with it, before the arguments.
CommandLine Parsed(const std::wstring& arguments) {
  CommandLine commandLine;
  commandLine.Parse(L"Verbalynx.exe " + arguments);
  return commandLine;
}

TEST(StartupDecisionsTest, WhetherTheMainWindowOpens) {
  const struct {
    const wchar_t* arguments;
    StartupShowFacts facts;
    // The rows pit the rules against each other. A first run opens the window despite the
    // minimized switch, and the show switch beats the minimized one. Action 1 opens it unless
    // minimized is given, action 0 repeats the state at the last exit, and action 2 keeps it
    // hidden even if it was shown then. A show request wins over both action 2 and the minimized
    // switch.
    bool show;
  } cases[] = {
      // firstRun, startupAction, shownAtLastExit, showRequested
      {L"/startup-minimized", {true, 2, false, false}, true},
      {L"/startup-show /startup-minimized", {false, 2, false, false}, true},
      {L"", {false, 1, false, false}, true},
      {L"/startup-minimized", {false, 1, false, false}, false},
      {L"", {false, 0, true, false}, true},
      {L"", {false, 0, false, false}, false},
      {L"", {false, 2, true, false}, false},
      {L"/startup-minimized", {false, 2, false, true}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(windows::ShouldShowMainWindowAtStartup(Parsed(c.arguments), c.facts), c.show)
        << testing::PrintToString(std::wstring(c.arguments)) << " action " << c.facts.startupAction;
}

TEST(StartupDecisionsTest, DisabledLanguagesBecomeDetection) {
  Options options;
  options.language_from = 21;
  options.language_to = 23;
  // 23 is the target language and falls back to detection; 21 is not listed and stays; 46 is in
  // neither setting and changes nothing.
  options.disabled_languages = {23, 46};
  windows::ResetDisabledLanguages(options);
  EXPECT_EQ(options.language_from, 21);
  EXPECT_EQ(options.language_to, kLanguageAutoDetect);
}

TEST(StartupDecisionsTest, InitializationErrorNamesTheHelpPage) {
  const std::wstring text = windows::InitializationErrorText();
  const std::wstring head = L"Verbalynx initialization error. The program will be closed.\n\nhttp";
  // Just the beginning is compared, up to the start of the address, so the address itself may
  // change.
  EXPECT_EQ(text.substr(0, head.size()), head);
}

}  // namespace
