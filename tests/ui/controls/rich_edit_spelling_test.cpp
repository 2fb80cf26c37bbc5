// The rich edit's spelling marks, its own context menu and the completion
// of the word before the caret, against canned replies of a peer on
// 127.0.0.1.
#include <richedit.h>
#include <tom.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/window_messages.h"
#include "platform/com/bstr.h"
#include "services/providers/provider_endpoints.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_pump.h"
#include "tests/support/rich_edit_host.h"

namespace {

using testing_support::PumpUntil;
using testing_support::Response;

constexpr char kCheckPath[] = "/services/spellservice.json/checkText";
// "helo" has proposals, "wrld" none that is a word (the service leaves out
// findings whose list is empty).
constexpr char kTwoErrors[] =
    R"([{"code":1,"pos":0,"row":0,"col":0,"len":4,"word":"helo","s":["hello","help"]},)"
    R"({"code":1,"pos":5,"row":0,"col":5,"len":4,"word":"wrld","s":[0]}])";

// One call to MarkRange. An underline other than tomNone packs a style into its low byte and a
// second value above it: 0x0A08 splits into 0x08 and 0x0A.
struct Mark {
  int start, end;
  long underline;
};

// Records the underlines it is asked for: Wine's rich edit refuses every
// underline but none, so the control's own answer cannot be read back.
class MarkingEdit : public controls::RichEditCtrl {
 public:
  std::vector<Mark> marks;

 protected:
  // The call is noted before it is passed on, so the record holds even where the rich edit refuses
  // the underline.
  void MarkRange(int start, int end, long underline) override {
    marks.push_back({start, end, underline});
    RichEditCtrl::MarkRange(start, end, underline);
  }
};

struct MenuItem {
  UINT id;
  std::wstring text;
  bool greyed;
  bool separator;
};

// Copies a menu into plain values, because the tracker sees the handle only while the menu is open
// and the tests look at the items afterwards.
std::vector<MenuItem> ReadMenu(HMENU menu) {
  std::vector<MenuItem> items;
  int count = ::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW info = {sizeof(info)};
    info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    // GetMenuItemInfoW writes the text's length back into this field, so it is set anew for each
    // item. It is one less than the buffer, which keeps the text terminated.
    info.cch = 127;
    ::GetMenuItemInfoW(menu, i, TRUE, &info);
    items.push_back(
        {info.wID, text, (info.fState & MFS_GRAYED) != 0, (info.fType & MFT_SEPARATOR) != 0});
  }
  return items;
}

// The result points into the given vector and is valid only until that is reassigned, so tests
// look items up again after each OpenMenu. Null means the item is not in the menu, which some
// tests expect.
const MenuItem* FindItem(const std::vector<MenuItem>& items, UINT id) {
  for (const MenuItem& item : items)
    if (!item.separator && item.id == id) return &item;
  return nullptr;
}

void SetControlDown(bool down) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = down ? 0x80 : 0;
  keys[VK_LCONTROL] = down ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

// Reports a connection at all times, so the checks run on a machine without a network; their
// requests go to the loopback server anyway.
bool Online() { return true; }

// The fixture points the providers at a local server and replaces the menu's modal loop with a
// recorder. A test sets choice_, opens the menu, and the control acts as if the user had picked
// that command. Checks and fetches run in the background, so their outcome is awaited with
// PumpUntil.
class RichEditSpellingTest : public ::testing::Test {
 protected:
  // Handing the host a MarkingEdit is what makes the unchecked cast in edit() valid.
  RichEditSpellingTest() : host_(0, std::make_unique<MarkingEdit>()) {}

  void SetUp() override {
    ASSERT_TRUE(host_.ok());
    ASSERT_TRUE(server_.Start());
    // The endpoints are shared by the whole process, so they are kept here and put back in
    // TearDown.
    saved_ = common::GetProviderEndpoints();
    common::ProviderEndpoints endpoints = saved_;
    // Only the spelling and suggestion hosts are redirected; the other endpoints keep their
    // values.
    endpoints.spellCheckHost = server_.WideHost();
    endpoints.suggestHost = server_.WideHost();
    common::SetProviderEndpoints(endpoints);
    common::SetProviderNetworkCheck(&Online);
    SetControlDown(false);
    // Stands in for the user. It records the menu and where it was to open, then returns the
    // command id held in choice_ at that moment.
    edit().SetMenuTracker([this](HMENU menu, POINT screen) {
      menus_.push_back(ReadMenu(menu));
      points_.push_back(screen);
      return choice_;
    });
  }
  void TearDown() override {
    SetControlDown(false);
    // Checking and the list are stopped before the endpoints go back, so that no later request of
    // this test is aimed at the real services.
    edit().EnableSpellChecking(false);
    edit().HideSuggestions();
    common::SetProviderNetworkCheck(nullptr);
    common::SetProviderEndpoints(saved_);
  }

  MarkingEdit& edit() { return static_cast<MarkingEdit&>(host_.edit()); }
  HWND editWindow() const { return host_.editWindow(); }
  std::wstring Text() {
    std::wstring text;
    edit().GetText(text);
    return text;
  }
  void Select(int start, int end) { ::SendMessageW(editWindow(), EM_SETSEL, start, end); }
  // The marks drawn for the findings, without the clearing of the text.
  std::vector<Mark> Drawn() {
    std::vector<Mark> drawn;
    // Clearing is recorded as a mark too, with tomNone, so the raw list being non-empty does not
    // mean that a finding was drawn.
    for (const Mark& mark : edit().marks)
      if (mark.underline != tomNone) drawn.push_back(mark);
    return drawn;
  }
  void CheckNow(const std::string& reply) {
    // The reply is routed before checking is switched on, since that starts a request by itself.
    server_.Route(kCheckPath, Response::Text(200, reply, "application/json"));
    edit().SetText(L"helo wrld", kLanguageEnglish);
    edit().EnableSpellChecking(true);
    // The answer arrives through the message queue, so it must be pumped for. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    ASSERT_TRUE(PumpUntil([&] { return !Drawn().empty(); }));
  }
  // SendMessage returns after the tracker has run, so the last recorded menu is the one just
  // opened. The point is in screen coordinates.
  std::vector<MenuItem> OpenMenu() {
    ::SendMessageW(editWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editWindow()),
                   MAKELPARAM(200, 200));
    return menus_.empty() ? std::vector<MenuItem>{} : menus_.back();
  }

  testing_support::RichEditHost host_;
  testing_support::LoopbackServer server_;
  common::ProviderEndpoints saved_;
  std::vector<std::vector<MenuItem>> menus_;
  std::vector<POINT> points_;
  // 0 is a menu closed without a choice. The value stays in force for every later menu until a
  // test changes it.
  UINT choice_ = 0;
};

TEST_F(RichEditSpellingTest, MarksTheFindingsByWhetherTheyHaveProposals) {
  CheckNow(kTwoErrors);
  ASSERT_EQ(1u, server_.RequestCount());
  // The search stops before the space, so the test does not depend on how the request encodes it.
  EXPECT_NE(std::string::npos, server_.LastRequest().body.find("text=helo"));
  std::vector<Mark> drawn = Drawn();
  ASSERT_EQ(2u, drawn.size());
  // The range comes from the reply's "pos" and "len": 0 and 4 give 0 to 4, and 5 and 4 give 5 to 9
  // for the second word.
  EXPECT_EQ(0, drawn[0].start);
  EXPECT_EQ(4, drawn[0].end);
  EXPECT_EQ(0x08, drawn[0].underline & 0xFF);
  // Either of two values is accepted for a word with proposals, while one without must have
  // exactly 0x0A in that place.
  EXPECT_TRUE((drawn[0].underline >> 8) == 5 || (drawn[0].underline >> 8) == 6);
  EXPECT_EQ(5, drawn[1].start);
  EXPECT_EQ(9, drawn[1].end);
  EXPECT_EQ(0x0A08, drawn[1].underline);

  // Switching off takes the marks away.
  edit().marks.clear();
  edit().EnableSpellChecking(false);
  // The marks were emptied just before, so this one clearing call is all that switching off did.
  ASSERT_EQ(1u, edit().marks.size());
  EXPECT_EQ(tomNone, edit().marks[0].underline);
  EXPECT_FALSE(edit().HasSpellChecking());
}

TEST_F(RichEditSpellingTest, AChangeDuringACheckDropsItsResultsAndChecksAgain) {
  Response slow = Response::Text(200, kTwoErrors, "application/json");
  // The delay keeps the check running long enough for the text to change under it.
  slow.delayMs = 800;
  server_.Route(kCheckPath, slow);
  edit().SetText(L"helo wrld", kLanguageEnglish);
  edit().EnableSpellChecking(true);
  ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() == 1; }));
  // Makes sure the change below really falls inside the check; otherwise the test would pass
  // without exercising the case.
  ASSERT_TRUE(edit().spellProvider()->IsChecking());
  const std::string firstBody = server_.LastRequest().body;
  ::SetWindowTextW(editWindow(), L"helo wrld!");
  // The first answer arrives and is not drawn; a second check follows.
  ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() == 2; }));
  // The second request is already in, so the first answer has been dealt with, and no mark may
  // have come of it.
  EXPECT_TRUE(Drawn().empty());
  // The new request must carry the changed text, not repeat the old one.
  EXPECT_NE(firstBody, server_.LastRequest().body);
  ASSERT_TRUE(PumpUntil([&] { return !Drawn().empty(); }));
}

// Findings of a check that ran while the text changed belong to the old text:
// the menu leaves them out even once the check has ended.
TEST_F(RichEditSpellingTest, TheMenuOffersNoFindingsOfATextChangedDuringTheCheck) {
  Response slow = Response::Text(200, kTwoErrors, "application/json");
  slow.delayMs = 500;
  server_.Route(kCheckPath, slow);
  edit().SetText(L"helo wrld", kLanguageEnglish);
  edit().EnableSpellChecking(true);
  ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() == 1; }));
  ::SetWindowTextW(editWindow(), L"helo wrld!");
  // The check ends; its notice has not been handled yet.
  for (int i = 0; i < 500 && edit().spellProvider()->IsChecking(); ++i) ::Sleep(10);
  // The wait sleeps rather than pumps, for up to 500 times 10 ms. Pumping would deliver the notice
  // of the finished check and lose the very state under test.
  ASSERT_FALSE(edit().spellProvider()->IsChecking());
  // The stale findings are present, so leaving them out has to be the menu's own decision.
  ASSERT_FALSE(edit().spellProvider()->results().empty());
  Select(1, 1);
  // The tracker returns this id even if the menu does not list it. The unchanged text below
  // therefore shows that the command is refused as well, not just hidden.
  choice_ = 3100;
  std::vector<MenuItem> items = OpenMenu();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(3000u, items[0].id);
  EXPECT_EQ(L"helo wrld!", Text());
}

TEST_F(RichEditSpellingTest, TheMenuListsTheProposalsOfTheWordUnderTheCaret) {
  CheckNow(kTwoErrors);
  // Caret 2 lies inside "helo", which covers 0 to 4.
  Select(2, 2);
  std::vector<MenuItem> items = OpenMenu();
  ASSERT_GE(items.size(), 4u);
  // Proposals are numbered from 3100 in the order of the reply, and a separator parts them from
  // the ordinary items, which begin with 3000.
  EXPECT_EQ(3100u, items[0].id);
  EXPECT_EQ(L"hello", items[0].text);
  EXPECT_EQ(3101u, items[1].id);
  EXPECT_EQ(L"help", items[1].text);
  EXPECT_TRUE(items[2].separator);
  EXPECT_EQ(3000u, items[3].id);

  Select(9, 9);  // the end of "wrld" still counts
  items = OpenMenu();
  // A finding without proposals gets this placeholder item instead of one from the 3100 range.
  EXPECT_EQ(3099u, items[0].id);
  EXPECT_EQ(L"No suggestions", items[0].text);
  EXPECT_TRUE(items[1].separator);

  Select(0, 3);  // a selection offers no spelling items
  items = OpenMenu();
  EXPECT_EQ(3000u, items[0].id);
  EXPECT_EQ(nullptr, FindItem(items, 3099));
}

TEST_F(RichEditSpellingTest, AChosenProposalReplacesTheWordAndClearsTheMarks) {
  CheckNow(kTwoErrors);
  Select(1, 1);
  // Emptied so that the marks checked below stem from the replacement alone.
  edit().marks.clear();
  // The second proposal, "help". It has the 4 letters of "helo", so the caret is expected at 4,
  // right behind the new word.
  choice_ = 3101;
  OpenMenu();
  EXPECT_EQ(L"help wrld", Text());
  int start = 0, end = 0;
  edit().GetSelection(start, end);
  EXPECT_EQ(4, start);
  EXPECT_EQ(4, end);
  ASSERT_FALSE(edit().marks.empty());
  EXPECT_EQ(tomNone, edit().marks.back().underline);
  EXPECT_TRUE(Drawn().empty());
  // The findings of the old text are gone until the next check.
  EXPECT_TRUE(edit().spellProvider()->results().empty());
  // Replacing the word is itself a text change, so a second request must follow the one made by
  // CheckNow.
  ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() == 2; }));
}

void PutOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(::OpenClipboard(nullptr));
  ::EmptyClipboard();
  // After SetClipboardData succeeds the memory belongs to the clipboard, so it is not freed here.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::memcpy(::GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::SetClipboardData(CF_UNICODETEXT, memory);
  ::CloseClipboard();
}

// Findings point into the text that was checked; whatever replaces or clears
// it drops them and asks for a new check.
TEST_F(RichEditSpellingTest, EveryTextChangeDropsTheOldFindings) {
  // The last field is false where the change leaves the box empty, as there is then no text to
  // check.
  struct Case {
    const char* what;
    std::function<void()> change;
    bool checksAgain;
  } cases[] = {
      {"set text", [&] { edit().SetText(L"good text here", kLanguageEnglish); }, true},
      {"append", [&] { edit().AppendText(L" more", false); }, true},
      {"clear", [&] { edit().Clear(); }, false},
      {"drop",
       [&] {
         edit().SetClearOnDrop(true);
         ::SendMessageW(editWindow(), WM_EDIT_DROP, 0, 0);
       },
       false},
      {"cut all",
       [&] {
         // 3002 cuts the whole text, so unlike 3001 it needs no selection.
         choice_ = 3002;
         OpenMenu();
       },
       false},
      {"cut",
       [&] {
         // Cuts "helo " and leaves "wrld", so there is still text to check.
         Select(0, 5);
         choice_ = 3001;
         OpenMenu();
       },
       true},
      {"paste",
       [&] {
         PutOnClipboard(L"oh ");
         Select(0, 0);
         choice_ = 3005;
         OpenMenu();
       },
       true},
      {"undo",
       [&] {
         // A "!" is added at the end and undone again. The text is then letter for letter what was
         // checked, yet the findings must be gone and a new check made. The TRUE in the message is
         // what makes the insertion undoable.
         Select(9, 9);
         ::SendMessageW(editWindow(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"!"));
         choice_ = 3000;
         OpenMenu();
       },
       true},
  };
  for (const Case& c : cases) {
    CheckNow(kTwoErrors);
    // Taken after the first check has been answered, so only a request caused by the change can
    // exceed it.
    const size_t requests = server_.RequestCount();
    c.change();
    // Some changes work through a menu command. Without this reset, the menu opened below would
    // carry it out a second time.
    choice_ = 0;
    EXPECT_TRUE(edit().spellProvider()->results().empty()) << c.what;
    // With the old findings gone the menu offers no spelling items.
    Select(1, 1);
    std::vector<MenuItem> items = OpenMenu();
    ASSERT_FALSE(items.empty()) << c.what;
    EXPECT_EQ(3000u, items[0].id) << c.what;
    if (c.checksAgain) {
      EXPECT_TRUE(PumpUntil([&] { return server_.RequestCount() > requests; })) << c.what;
    }
    // Switching off lets CheckNow start afresh for the next case. The marks go too, because its
    // wait ends at the first drawn mark and an old one would end it at once.
    edit().EnableSpellChecking(false);
    edit().marks.clear();
  }
}

// A change that no path of the control saw (the text object model used
// directly) leaves the findings; a proposal then finds another word in its
// range and is refused.
TEST_F(RichEditSpellingTest, AProposalReplacesOnlyTheWordItWasMadeFor) {
  CheckNow(kTwoErrors);
  platform::ComPtr<ITextRange> range = edit().GetRange(0, 4);
  ASSERT_TRUE(range);
  CHARRANGE replaced = {0, 4};
  ::SendMessageW(editWindow(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&replaced));
  // "good" is as long as "helo", so the finding's range 0 to 4 still fits a whole word. Only
  // comparing the text itself can tell that the proposal no longer applies.
  platform::Bstr good(L"good");
  range->SetText(good.get());
  ASSERT_EQ(L"good wrld", Text());
  Select(1, 1);
  // The first proposal, "hello". Were it applied by range alone, the text would become "hello
  // wrld".
  choice_ = 3100;
  OpenMenu();
  EXPECT_EQ(L"good wrld", Text());
}

TEST_F(RichEditSpellingTest, TheTextItemsFollowTheTextAndTheSelection) {
  std::vector<MenuItem> items = OpenMenu();  // empty box
  // In an empty box these commands are shown but greyed, while 3002 and 3010 are left out
  // altogether.
  for (UINT id : {3001u, 3003u, 3006u, 3009u, 3011u}) {
    const MenuItem* item = FindItem(items, id);
    ASSERT_NE(nullptr, item) << id;
    EXPECT_TRUE(item->greyed) << id;
  }
  EXPECT_EQ(nullptr, FindItem(items, 3010));
  EXPECT_EQ(nullptr, FindItem(items, 3002));
  EXPECT_EQ(L"Undo", FindItem(items, 3000)->text);

  edit().SetText(L"some text", kLanguageEnglish);
  Select(3, 3);
  items = OpenMenu();
  // With text but no selection, 3002 and 3004 take the places of 3001 and 3003. The lookups are
  // asserted first because the text is read through the pointer.
  ASSERT_NE(nullptr, FindItem(items, 3002));
  ASSERT_NE(nullptr, FindItem(items, 3004));
  EXPECT_EQ(L"Cut all", FindItem(items, 3002)->text);
  EXPECT_EQ(nullptr, FindItem(items, 3001));
  EXPECT_EQ(nullptr, FindItem(items, 3003));
  EXPECT_FALSE(FindItem(items, 3009)->greyed);
  EXPECT_EQ(nullptr, FindItem(items, 3010));

  edit().SetText(L"  abcdefghijklmnopqrstuvwxyz & more  ", kLanguageEnglish);
  // An end of -1 selects everything up to the end of the text.
  Select(0, -1);
  items = OpenMenu();
  ASSERT_NE(nullptr, FindItem(items, 3001));
  ASSERT_NE(nullptr, FindItem(items, 3010));
  // The two leading spaces are dropped and the rest is cut after 24 characters, "a" to "x", with
  // dots added. The "&" lies beyond the cut.
  EXPECT_EQ(L"Search Dictionary for 'abcdefghijklmnopqrstuvwx...'", FindItem(items, 3010)->text);
  // Skips the two spaces and takes 5 characters, few enough to be shown whole.
  Select(2, 7);
  items = OpenMenu();
  EXPECT_EQ(L"Search Dictionary for 'abcde'", FindItem(items, 3010)->text);
}

TEST_F(RichEditSpellingTest, TheMenuOpensOncePerRightClickAndUnderTheSelectionFromKeys) {
  edit().SetText(L"one two", kLanguageEnglish);
  ::SendMessageW(editWindow(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  ::SendMessageW(editWindow(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  // Any further context menu message still in the queue is handled here, so a second menu would
  // show up in the count.
  testing_support::PumpPending();
  EXPECT_EQ(1u, menus_.size());

  // A position of -1, -1 is how the system marks a context menu asked for from the keyboard; the
  // control has to find a place itself.
  Select(0, 3);
  ::SendMessageW(editWindow(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(editWindow()),
                 MAKELPARAM(-1, -1));
  ASSERT_EQ(2u, menus_.size());
  POINTL at = {};
  ::SendMessageW(editWindow(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 3);
  POINT expected = {at.x, at.y};
  ::ClientToScreen(editWindow(), &expected);
  EXPECT_EQ(expected.x, points_.back().x);
  // The menu opens one line height and 5 pixels below the top of position 3, the end of the
  // selection, so it does not cover the selected words.
  EXPECT_EQ(expected.y + edit().GetLineHeight() + 5, points_.back().y);
}

// A stand-in for the application window: the menu's text commands go there.
class ApplicationStandIn {
 public:
  ApplicationStandIn() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    // The edit is never given this window's handle, so the class name is what lets it find the
    // window.
    wc.lpszClassName = L"Verbalynx_ApplicationWindow";
    ::RegisterClassW(&wc);
    // A top-level window of one pixel that is never shown; it exists only to own a message queue
    // entry.
    hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              wc.hInstance, nullptr);
  }
  ~ApplicationStandIn() { ::DestroyWindow(hwnd_); }
  // The posted message's wParam, or 0 when none came.
  WPARAM Take(UINT msg) {
    MSG message = {};
    // The commands are posted, so they wait in the queue. Taking one out keeps it from being
    // counted for a later command.
    if (!::PeekMessageW(&message, hwnd_, msg, msg, PM_REMOVE)) return 0;
    return message.wParam;
  }
  HWND hwnd() const { return hwnd_; }

 private:
  HWND hwnd_;
};

TEST_F(RichEditSpellingTest, TextCommandsArePostedToTheApplicationWindow) {
  ApplicationStandIn application;
  ASSERT_TRUE(application.hwnd());
  edit().SetText(L"word", kLanguageEnglish);
  Select(0, 4);
  // These messages carry the address of the control object, not its window handle.
  auto self = reinterpret_cast<WPARAM>(&edit());
  for (auto [id, msg] : {std::pair<UINT, UINT>{3009, WM_EDIT_TRANSLATE},
                         {3010, WM_EDIT_LOOKUP},
                         {3011, WM_EDIT_LISTEN}}) {
    choice_ = id;
    OpenMenu();
    EXPECT_EQ(self, application.Take(msg)) << id;
  }
  // 3006 selects the whole text: the caret at 2 becomes the selection 0 to 4.
  choice_ = 3006;
  Select(2, 2);
  OpenMenu();
  int start = -1, end = -1;
  edit().GetSelection(start, end);
  EXPECT_EQ(0, start);
  EXPECT_EQ(4, end);
}

// Word completion.

class RichEditCompletionTest : public RichEditSpellingTest {
 protected:
  void SetUp() override {
    // The base goes first, since it starts the server and redirects the suggestion host used
    // below.
    RichEditSpellingTest::SetUp();
    server_.Route("/complete/search",
                  Response::Text(200, R"(["wor",["world","work","wor"]])", "text/javascript"));
    edit().EnableWordCompletion();
  }
  void CtrlSpace() {
    // Ctrl is held only while the space is handled, so the keys sent afterwards arrive plain.
    SetControlDown(true);
    ::SendMessageW(editWindow(), WM_CHAR, L' ', 1);
    SetControlDown(false);
  }
};

TEST_F(RichEditCompletionTest, CtrlSpaceOffersCompletionsAndAChoiceReplacesTheWord) {
  edit().SetText(L"hello wor!", kLanguageEnglish);
  // "wor" covers 6 to 9, so caret 8 has "wo" before it and "r" behind it.
  Select(8, 8);  // inside "wor": the whole word is replaced
  CtrlSpace();
  ASSERT_TRUE(PumpUntil([&] { return edit().IsSuggestionsVisible(); }));
  // The space of the shortcut must not end up in the text.
  EXPECT_EQ(L"hello wor!", Text());
  ASSERT_EQ(1u, server_.RequestCount());
  EXPECT_NE(std::string::npos, server_.LastRequest().path.find("q=wo"));
  // "q=wo" is also found within "q=wor", so this second check is what proves that only the part
  // before the caret was sent.
  EXPECT_EQ(std::string::npos, server_.LastRequest().path.find("q=wor"));

  // Down moves in the list, Enter chooses.
  HWND list = edit().suggestions().listHandle();
  ::SendMessageW(editWindow(), WM_KEYDOWN, VK_DOWN, 1);
  // The first Down lands on entry 0, "world". The keys go to the edit, which passes them on to the
  // list while it is showing.
  EXPECT_EQ(0, static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)));
  ::SendMessageW(editWindow(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(L"hello world!", Text());
  EXPECT_FALSE(edit().IsSuggestionsVisible());
  int start = 0, end = 0;
  edit().GetSelection(start, end);
  // The word starts at 6 and "world" has 5 letters, so the caret lands at 11, before the "!".
  EXPECT_EQ(11, start);
  EXPECT_EQ(11, end);
}

TEST_F(RichEditCompletionTest, TheListHidesWhenTheEditLosesTheFocusScrollsOrIsResized) {
  edit().SetText(L"hello wor", kLanguageEnglish);
  // Places the caret behind "wor" and asks for the list again; each case below hides it and so
  // needs a new one.
  auto show = [&] {
    Select(9, 9);
    CtrlSpace();
    // The fetch thread ends just after the list shows; a request before
    // that would be ignored.
    return PumpUntil(
        [&] { return edit().IsSuggestionsVisible() && !edit().suggestions().IsFetching(); });
  };
  ASSERT_TRUE(show());
  // The focus going into the list keeps it.
  ::SendMessageW(editWindow(), WM_KILLFOCUS,
                 reinterpret_cast<WPARAM>(edit().suggestions().listHandle()), 0);
  EXPECT_TRUE(edit().IsSuggestionsVisible());
  // Focus is lost once to another window and once to none, where wParam is 0. Both must hide the
  // list, unlike the move into the list itself above.
  const struct {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
  } hiders[] = {
      {WM_KILLFOCUS, reinterpret_cast<WPARAM>(host_.window().hwnd()), 0},
      {WM_KILLFOCUS, 0, 0},
      {WM_VSCROLL, SB_LINEDOWN, 0},
      {WM_HSCROLL, SB_LINERIGHT, 0},
      {WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 40)},
  };
  for (const auto& hider : hiders) {
    ASSERT_TRUE(show()) << hider.msg;
    ::SendMessageW(editWindow(), hider.msg, hider.wparam, hider.lparam);
    EXPECT_FALSE(edit().IsSuggestionsVisible()) << hider.msg;
  }
}

TEST_F(RichEditCompletionTest, NothingIsAskedAtALineStartOrAfterASpaceOrPunctuation) {
  edit().SetText(L"one, two", kLanguageEnglish);
  // Caret 0 has nothing before it, 4 follows the comma and 5 the space, so in none of them is
  // there a word to complete.
  for (int caret : {0, 4, 5}) {
    Select(caret, caret);
    CtrlSpace();
  }
  // That nothing happens can only be shown by waiting. Messages are handled, a background request
  // gets 100 ms to reach the server, and whatever it brought is handled too.
  testing_support::PumpPending();
  ::Sleep(100);
  testing_support::PumpPending();
  EXPECT_EQ(0u, server_.RequestCount());
  EXPECT_FALSE(edit().IsSuggestionsVisible());
  EXPECT_EQ(L"one, two", Text());
}

}  // namespace
