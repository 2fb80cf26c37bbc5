// The drop-down list of proposals: fetched on its own thread, sized to its
// rows, kept inside the work area, and what it hands to its owner.
#include "ui/controls/suggestions_list_ctrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "foundation/window_messages.h"
#include "services/providers/google_suggest.h"
#include "services/providers/provider_endpoints.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_pump.h"
#include "tests/ui/controls/host_window.h"

namespace {

using controls::Suggestion;
using controls::SuggestionList;
using controls::SuggestionsListCtrl;
using testing_support::PumpUntil;

// Answers with a canned list; when gated, holds each answer until opened.
class CannedSource : public controls::ISuggestionsProvider {
 public:
  // A manual-reset event that starts signalled: answers pass straight through until Close, and
  // Open releases every waiter until the next Close.
  CannedSource() : gate_(::CreateEventW(nullptr, TRUE, TRUE, nullptr)) {}
  ~CannedSource() override {
    ::SetEvent(gate_);
    ::CloseHandle(gate_);
  }
  // The text is recorded before the wait, so a test can see that a fetch has begun while the gate
  // still holds it. answered rises only after the list has been copied. The wait gives up after 20
  // seconds, and an empty answer counts as no suggestions.
  bool GetSuggestions(const std::wstring& text, int context, SuggestionList& out) override {
    texts.push_back(text);
    contexts.push_back(context);
    ::WaitForSingleObject(gate_, 20000);
    out.insert(out.end(), answer.begin(), answer.end());
    ++answered;
    return !out.empty();
  }
  void Close() { ::ResetEvent(gate_); }
  void Open() { ::SetEvent(gate_); }

  // Read by the fetch, so the tests change it only while none is running.
  SuggestionList answer;
  std::vector<std::wstring> texts;
  std::vector<int> contexts;
  std::atomic<int> answered{0};

 private:
  HANDLE gate_;
};

SuggestionList Words(std::initializer_list<const wchar_t*> words) {
  SuggestionList list;
  for (const wchar_t* word : words) list.push_back(Suggestion{word, nullptr});
  return list;
}

// Thread routine that opens the gate after a delay, giving the UI thread time to get into its wait
// in Destroy.
DWORD WINAPI OpenLater(void* source) {
  ::Sleep(200);
  static_cast<CannedSource*>(source)->Open();
  return 0;
}

class SuggestionsListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner_.CreateHost(300, 100));
    ASSERT_TRUE(list_.Create(owner_.hwnd(), &source_, false));
    ASSERT_FALSE(list_.IsVisible());
  }

  // Asks and waits for the fetch to end and its messages to be handled.
  void Ask(const std::wstring& text, int x = 100, int y = 100, int width = 200) {
    // The context of 7 is what the first test expects the provider to receive.
    list_.Request(text, x, y, width, 7);
    ASSERT_TRUE(PumpUntil([&] { return !list_.IsFetching(); }));
    testing_support::PumpPending();
  }

  RECT PopupRect() const {
    RECT rect = {};
    ::GetWindowRect(list_.hwnd(), &rect);
    return rect;
  }
  // Asked of the list box itself, so the expected heights follow whatever font the system gives
  // it.
  int RowHeight() const {
    return static_cast<int>(::SendMessageW(list_.listHandle(), LB_GETITEMHEIGHT, 0, 0));
  }
  int Count() const {
    return static_cast<int>(::SendMessageW(list_.listHandle(), LB_GETCOUNT, 0, 0));
  }
  int Selected() const {
    return static_cast<int>(::SendMessageW(list_.listHandle(), LB_GETCURSEL, 0, 0));
  }
  controls_test::HostWindow owner_;
  CannedSource source_;
  // Declared after the owner and the source and so destroyed before them, while the provider its
  // fetch uses still exists.
  SuggestionsListCtrl list_;
  std::vector<std::wstring> chosenTexts_;
};

TEST_F(SuggestionsListTest, ShowsAtMostTenRowsAndPassesTextAndContext) {
  source_.answer = Words(
      {L"a1", L"a2", L"a3", L"a4", L"a5", L"a6", L"a7", L"a8", L"a9", L"a10", L"a11", L"a12"});
  Ask(L"a", 120, 140, 200);
  ASSERT_TRUE(list_.IsVisible());
  EXPECT_EQ(12, Count());
  RECT rect = PopupRect();
  EXPECT_EQ(120, rect.left);
  EXPECT_EQ(140, rect.top);
  EXPECT_EQ(200, rect.right - rect.left);
  // All 12 entries are in the list, but the height stops at ten rows: with rows of 16 it is 10 *
  // 16 + 2 = 162.
  EXPECT_EQ(10 * RowHeight() + 2, rect.bottom - rect.top);
  SCROLLINFO scroll = {sizeof(scroll), SIF_ALL};
  ASSERT_TRUE(::GetScrollInfo(list_.listHandle(), SB_VERT, &scroll));
  // The scroll range covers more rows than a page shows, so the last two can be reached by
  // scrolling.
  EXPECT_GT(scroll.nMax - scroll.nMin + 1, static_cast<int>(scroll.nPage));
  ASSERT_EQ(1u, source_.texts.size());
  EXPECT_EQ(L"a", source_.texts[0]);
  EXPECT_EQ(7, source_.contexts[0]);

  source_.answer = Words({L"only"});
  Ask(L"o");
  ASSERT_TRUE(list_.IsVisible());
  // A new answer replaces the old rows, and the popup shrinks from ten rows to one.
  EXPECT_EQ(1, Count());
  rect = PopupRect();
  EXPECT_EQ(RowHeight() + 2, rect.bottom - rect.top);
}

TEST_F(SuggestionsListTest, AnExactMatchIsPreselectedAndChosenByTheOwner) {
  // lparam points to the chosen text. It is copied into a string while the notice is being
  // handled, and the pointer is not kept.
  owner_.onNotice = [&](const controls_test::Notice& notice) {
    if (notice.msg == WM_SUGGESTION_CHOSEN)
      chosenTexts_.push_back(reinterpret_cast<const wchar_t*>(notice.lparam));
  };
  // "home" is neither the first entry nor the only one that begins with "hom", so row 1 can be
  // selected only by comparing the whole text.
  source_.answer = Words({L"house", L"home", L"hom"});
  Ask(L"home");
  EXPECT_EQ(1, Selected());
  EXPECT_TRUE(list_.ChooseSelected());
  ASSERT_EQ(1u, chosenTexts_.size());
  EXPECT_EQ(L"home", chosenTexts_[0]);

  // No exact match: nothing is selected and nothing is chosen.
  Ask(L"ho");
  EXPECT_TRUE(list_.IsVisible());
  // "ho" begins all three entries but equals none of them.
  EXPECT_EQ(LB_ERR, Selected());
  EXPECT_FALSE(list_.ChooseSelected());
  EXPECT_EQ(1u, chosenTexts_.size());

  // Enter and a double click in the list choose; Escape hides.
  ::SendMessageW(list_.listHandle(), LB_SETCURSEL, 2, 0);
  ::SendMessageW(list_.listHandle(), WM_KEYDOWN, VK_RETURN, 0);
  ::SendMessageW(list_.listHandle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  // One choice from ChooseSelected, one from Enter and one from the double click.
  ASSERT_EQ(3u, chosenTexts_.size());
  EXPECT_EQ(L"hom", chosenTexts_[1]);
  ::SendMessageW(list_.listHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(list_.IsVisible());
  // Hidden, the list chooses nothing.
  EXPECT_FALSE(list_.ChooseSelected());
}

TEST_F(SuggestionsListTest, AnEmptyAnswerHidesThePopup) {
  source_.answer = Words({L"x"});
  Ask(L"x");
  ASSERT_TRUE(list_.IsVisible());
  // The provider now returns false, and the popup must go away rather than keep showing the old
  // row.
  source_.answer.clear();
  Ask(L"xq");
  EXPECT_FALSE(list_.IsVisible());
}

TEST_F(SuggestionsListTest, ARequestDuringAFetchIsDroppedAndHideKeepsTheResultUnseen) {
  source_.answer = Words({L"first"});
  // Closed before the request, so the fetch is certain to be still running when the second request
  // and Hide arrive.
  source_.Close();
  list_.Request(L"fi", 100, 100, 200, 0);
  ASSERT_TRUE(PumpUntil([&] { return source_.texts.size() == 1; }));
  // This request is dropped, not queued: the provider still has only one text after the fetch
  // ends.
  list_.Request(L"fir", 100, 100, 200, 0);
  // Hiding does not cancel the fetch. Its result still arrives, but must not bring the popup back.
  list_.Hide();
  source_.Open();
  ASSERT_TRUE(PumpUntil([&] { return !list_.IsFetching(); }));
  testing_support::PumpPending();
  EXPECT_EQ(1u, source_.texts.size());
  EXPECT_FALSE(list_.IsVisible());

  // The next request after the fetch is taken again.
  Ask(L"fir");
  EXPECT_EQ(2u, source_.texts.size());
  EXPECT_TRUE(list_.IsVisible());
}

TEST_F(SuggestionsListTest, StaysInsideTheWorkAreaAndFitsTheLongestEntry) {
  RECT work = {};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  source_.answer = Words({L"a", L"b", L"c"});
  // At this place a width of 200 would stick out 150 to the right, and the rows would pass the
  // bottom. The popup is moved until its edges meet those of the work area.
  Ask(L"a", work.right - 50, work.bottom - 10, 200);
  RECT rect = PopupRect();
  EXPECT_EQ(work.right, rect.right);
  EXPECT_EQ(work.bottom, rect.bottom);

  // A width of -1 lets the longest entry decide how wide the popup becomes.
  Ask(L"a", 10, 10, -1);
  int narrow = PopupRect().right - PopupRect().left;
  source_.answer = Words({L"a", L"a much longer proposal than the others"});
  Ask(L"a", 10, 10, -1);
  int wide = PopupRect().right - PopupRect().left;
  EXPECT_GT(wide, narrow + 100);
  EXPECT_GT(narrow, ::GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(SuggestionsListTest, DestroyingThePopupWaitsForTheFetch) {
  source_.answer = Words({L"late"});
  source_.Close();
  list_.Request(L"la", 100, 100, 200, 0);
  // Makes sure that the fetch is inside the provider, held by the gate, before the popup is
  // destroyed.
  ASSERT_TRUE(PumpUntil([&] { return source_.texts.size() == 1; }));
  // Opened from another thread while the UI thread waits in WM_DESTROY.
  HANDLE opener = ::CreateThread(nullptr, 0, &OpenLater, &source_, 0, nullptr);
  // Blocks this thread until the fetch ends, so the thread that opens the gate has to be started
  // beforehand.
  list_.Destroy();
  EXPECT_FALSE(list_.IsFetching());
  // The provider had already finished its answer when Destroy returned.
  EXPECT_EQ(1, source_.answered.load());
  ::WaitForSingleObject(opener, 20000);
  ::CloseHandle(opener);
}

// Owner-drawn rows with the online completions of a peer on 127.0.0.1.
bool Online() { return true; }

TEST(SuggestionsListOnlineTest, FillsFromTheCompletionService) {
  testing_support::LoopbackServer server;
  ASSERT_TRUE(server.Start());
  // The reply holds the query first and then the array of completions, which gives the two rows
  // expected below.
  server.Route(
      "/complete/search",
      testing_support::Response::Text(200, R"(["tra",["translate","travel"]])", "text/javascript"));
  // The endpoints are shared by the whole process, so they are saved here and put back at the end
  // for the tests that follow.
  common::ProviderEndpoints saved = common::GetProviderEndpoints();
  common::ProviderEndpoints endpoints = saved;
  // The server's port is known only after Start, so the address is put together here.
  endpoints.suggestHost = L"http://127.0.0.1:" + std::to_wstring(server.port());
  common::SetProviderEndpoints(endpoints);
  common::SetProviderNetworkCheck(&Online);

  controls_test::HostWindow owner;
  ASSERT_TRUE(owner.CreateHost(300, 100));
  common::GoogleSuggest source;
  {
    // The inner scope destroys the list before the source goes and before the endpoints are
    // restored.
    SuggestionsListCtrl list;
    ASSERT_TRUE(list.Create(owner.hwnd(), &source, true));
    list.Request(L"tra", 50, 50, -1, 0);
    EXPECT_TRUE(PumpUntil([&] { return list.IsVisible(); }));
    EXPECT_EQ(2, static_cast<int>(::SendMessageW(list.listHandle(), LB_GETCOUNT, 0, 0)));
    // Owner-drawn rows are at least an icon high plus their padding.
    EXPECT_GE(static_cast<int>(::SendMessageW(list.listHandle(), LB_GETITEMHEIGHT, 0, 0)), 24);
    ::UpdateWindow(list.listHandle());
  }
  common::SetProviderNetworkCheck(nullptr);
  common::SetProviderEndpoints(saved);
}

}  // namespace
