/*
 * Checks the order in which message filters are asked, how the filter list behaves when it
 * changes, and how the message loop ends. Each test filter pushes its own address to a log owned
 * by the test, so the log shows who was asked and in which order. The list behind
 * GetMessageFilters() outlives a single test and holds pointers to filters on the stack, so a test
 * that adds to it must take its filters off before it returns.
 */
#include "app/message_loop.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Filter : public common::MessageFilter {
 public:
  Filter(std::vector<Filter*>& log, UINT consumes) : log_(log), consumes_(consumes) {}
  bool PreTranslateMessage(MSG& msg) override {
    // Keeps ordinary window and system messages out of the log when the real loop runs.
    if (msg.message < WM_APP) return false;
    log_.push_back(this);
    if (removeSelf) RemoveMessageFilter(this);
    return msg.message == consumes_;
  }
  bool removeSelf = false;

 private:
  std::vector<Filter*>& log_;
  UINT consumes_;
};

MSG AppMessage(UINT msg) {
  MSG m = {};
  m.message = msg;
  return m;
}

TEST(MessageFilterTest, LastAddedIsAskedFirstAndConsumingStopsTheWalk) {
  std::vector<Filter*> log;
  Filter first(log, WM_APP + 1);
  Filter second(log, WM_APP + 2);
  ASSERT_TRUE(AddMessageFilter(&first));
  ASSERT_TRUE(AddMessageFilter(&second));

  MSG m = AppMessage(WM_APP + 2);
  EXPECT_TRUE(PreTranslateWithFilters(m));
  EXPECT_EQ(log, std::vector<Filter*>{&second});

  log.clear();
  m = AppMessage(WM_APP + 1);
  EXPECT_TRUE(PreTranslateWithFilters(m));
  EXPECT_EQ(log, (std::vector<Filter*>{&second, &first}));

  log.clear();
  m = AppMessage(WM_APP + 3);
  EXPECT_FALSE(PreTranslateWithFilters(m));
  EXPECT_EQ(log.size(), 2u);

  EXPECT_TRUE(RemoveMessageFilter(&second));
  EXPECT_FALSE(RemoveMessageFilter(&second));
  EXPECT_TRUE(RemoveMessageFilter(&first));
  EXPECT_EQ(GetMessageFilters().count(), 0u);
}

TEST(MessageFilterTest, AFilterThatRemovesItselfDuringItsCall) {
  std::vector<Filter*> log;
  // A consumes value of 0 matches nothing, because messages below WM_APP have already returned
  // false; the walk therefore runs to its end.
  Filter a(log, 0), b(log, 0), c(log, 0);
  AddMessageFilter(&a);
  AddMessageFilter(&b);
  AddMessageFilter(&c);
  c.removeSelf = true;
  b.removeSelf = true;
  MSG m = AppMessage(WM_APP);
  EXPECT_FALSE(PreTranslateWithFilters(m));
  EXPECT_EQ(log, (std::vector<Filter*>{&c, &b, &a}));
  EXPECT_EQ(GetMessageFilters().count(), 1u);
  RemoveMessageFilter(&a);
}

TEST(MessageFilterTest, TheListGrowsAndKeepsDuplicates) {
  MessageFilterList list;
  std::vector<Filter*> log;
  Filter f(log, 0);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(list.Add(&f));
  EXPECT_EQ(list.count(), 9u);
  EXPECT_TRUE(list.Remove(&f));
  EXPECT_EQ(list.count(), 8u);
  // Remove takes out one of the nine equal pointers, so index 8 is now past the end and reads as
  // null.
  EXPECT_EQ(list.at(8), nullptr);
}

TEST(MessageLoopTest, QuitEndsTheLoopWithItsCodeAndUnconsumedMessagesAreDispatched) {
  std::vector<Filter*> log;
  Filter consumer(log, WM_APP + 5);
  AddMessageFilter(&consumer);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 5, 0, 0);
  ::PostThreadMessageW(::GetCurrentThreadId(), WM_APP + 6, 0, 0);
  ::PostQuitMessage(0);
  // WM_QUIT is handed out only once the posted messages are gone, so the filter sees both of them
  // first.
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_EQ(log.size(), 2u);
  ::PostQuitMessage(17);
  EXPECT_EQ(RunMessageLoop(), 17);
  RemoveMessageFilter(&consumer);
}

}  // namespace
