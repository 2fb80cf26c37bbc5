#include "app/entry_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application_window.h"
#include "app/instance_mutex.h"
#include "foundation/command_line.h"
#include "tests/app/fake_first_instance.h"

namespace {

// The steps capture this object's address, so a Recorder must outlive the EntrySteps made from it.
struct Recorder {
  std::vector<std::string> steps;
  bool activate = false;
  bool com = true;
  int exitCode = 0;

  app::EntrySteps Steps() {
    app::EntrySteps s;
    s.activateRunningInstance = [this] {
      steps.push_back("activate");
      return activate;
    };
    s.enterCom = [this] {
      steps.push_back("com");
      return com;
    };
    s.leaveCom = [this] { steps.push_back("uncom"); };
    s.computeDpiScale = [this] { steps.push_back("dpi"); };
    s.runApplication = [this] {
      steps.push_back("run");
      return exitCode;
    };
    return s;
  }
};

TEST(EntryPointTest, AnotherInstanceEndsTheProcessBeforeCom) {
  Recorder recorder;
  recorder.activate = true;
  recorder.exitCode = 5;
  // The prepared exit code 5 must not appear, because the application step is never reached.
  EXPECT_EQ(app::RunEntryPoint(L"v.exe", recorder.Steps()), 0);
  EXPECT_EQ(recorder.steps, std::vector<std::string>{"activate"});
}

TEST(EntryPointTest, StepsRunInOrderAndComIsLeftOnlyWhenEntered) {
  Recorder recorder;
  recorder.exitCode = 3;
  EXPECT_EQ(app::RunEntryPoint(L"v.exe", recorder.Steps()), 3);
  EXPECT_EQ(recorder.steps, (std::vector<std::string>{"activate", "com", "dpi", "run", "uncom"}));

  Recorder failing;
  failing.com = false;
  app::RunEntryPoint(L"v.exe", failing.Steps());
  // A failed COM start does not stop the application, but it must not be balanced by a leave.
  EXPECT_EQ(failing.steps, (std::vector<std::string>{"activate", "com", "dpi", "run"}));
}

TEST(EntryPointTest, CommandLineIsAvailableWhileTheEntryPointRuns) {
  Recorder recorder;
  app::EntrySteps steps = recorder.Steps();
  bool seen = false;
  // Replaces one step only; the others still go to the recorder.
  steps.runApplication = [&] {
    seen = app::GetProcessCommandLine().HasOption(L"startup-show");
    return 0;
  };
  app::RunEntryPoint(L"v.exe /Startup-Show", steps);
  // Option names ignore case, so /Startup-Show is found as startup-show.
  EXPECT_TRUE(seen);
  EXPECT_FALSE(app::GetProcessCommandLine().HasOption(L"startup-show"));
}

TEST(SingleInstanceTest, ActivationRules) {
  InstanceMutex first;
  InstanceMutex second;  // the mutex exists now
  ASSERT_TRUE(second.existed());
  CommandLine plain;
  plain.Parse(L"v.exe");
  CommandLine multiple;
  multiple.Parse(L"v.exe /allow-multiple-instances");

  // No window yet: end without posting anything.
  EXPECT_TRUE(app::ActivateRunningInstance(plain, second));

  // Only the window is needed here, since the mutex is already held above.
  app_tests::FakeFirstInstance running(false, true);
  // False means that this process should go on by itself, and then nothing may be posted to the
  // other one.
  EXPECT_FALSE(app::ActivateRunningInstance(multiple, second));
  EXPECT_TRUE(running.PostedCommands().empty());
  EXPECT_TRUE(app::ActivateRunningInstance(plain, second));
  EXPECT_EQ(running.PostedCommands(), std::vector<WPARAM>{windows::kCommandShowMainWindow});
}

}  // namespace
