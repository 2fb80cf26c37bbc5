/*
 * Checks the services list at two levels. ServiceRows is the bare model: a translation group
 * followed by a dictionary group, with ticks and order that Apply compares with the options.
 * PageServices shows such rows in a list view, and its tests open it in a host window, tick,
 * select and click as a user would, then press Apply and read the options and the logged change
 * codes. A script service that can do both jobs has a row in each group, with a tick of its own.
 * Registry and options must be set before the page opens, since it fills its list from them.
 */
#include "app/windows/options/page_services.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/windows/menus/service_info_menu.h"
#include "foundation/settings/options.h"
#include "foundation/window_messages.h"
#include "tests/app/options/services_test_host.h"
#include "tests/support/message_pump.h"

namespace {

using options_tests::Log;
using options_tests::PageHost;
using options_tests::RecordRegistry;
using windows::ServiceRow;
using windows::ServiceRows;

// ---- the row model ----

class ServiceRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // All five services can do both jobs, so it is Fill alone that decides which group a row is
    // in. Services are numbered from 1, rows from 0.
    for (ServiceId id = 1; id <= 5; ++id)
      services_.push_back(registry_.AddScript(id, kCapabilityTranslate | kCapabilityDictionary,
                                              L"S" + std::to_wstring(id)));
  }
  // Translation rows 1 2 3, dictionary rows 4 5, with the ticks given.
  void Fill(std::vector<bool> ticks) {
    std::vector<ServiceRow> translation, dictionary;
    // Row i holds service i + 1; ticks must have five entries.
    for (int i = 0; i < 5; ++i)
      (i < 3 ? translation : dictionary).push_back({services_[i], ticks[i]});
    rows_.Reset(translation, dictionary);
  }
  std::vector<ServiceId> Ids() const {
    std::vector<ServiceId> ids;
    for (int i = 0; i < rows_.count(); ++i) ids.push_back(rows_.row(i).service->GetId());
    return ids;
  }

  // Declared first because services_ and rows_ point to its records.
  RecordRegistry registry_;
  std::vector<const ServiceInfo*> services_;
  ServiceRows rows_;
};

TEST_F(ServiceRowsTest, RowsMoveOnlyInsideTheirGroup) {
  struct Case {
    int index;
    bool up;
    // The row's index after the move, or -1 when it must stay. Moving row 3 down gives 4 and turns
    // 1 2 3 4 5 into 1 2 3 5 4.
    int target;
    std::vector<ServiceId> order;
  } cases[] = {
      {0, true, -1, {1, 2, 3, 4, 5}},                                    // first row of all
      {1, true, 0, {2, 1, 3, 4, 5}},   {2, false, -1, {1, 2, 3, 4, 5}},  // last translation row
      {3, true, -1, {1, 2, 3, 4, 5}},  // first dictionary row, a translation row above
      {3, false, 4, {1, 2, 3, 5, 4}},  {4, false, -1, {1, 2, 3, 4, 5}},  // last row of all
      {-1, true, -1, {1, 2, 3, 4, 5}},                                   // no selection
  };
  for (const Case& c : cases) {
    // Refilled for each case, which also clears the order-changed flag that an earlier successful
    // move left set.
    Fill({true, false, true, true, false});
    // Asked before Move, which changes the very rows the answer is about.
    EXPECT_EQ(rows_.CanMove(c.index, c.up), c.target >= 0) << c.index << c.up;
    EXPECT_EQ(rows_.Move(c.index, c.up), c.target) << c.index << c.up;
    EXPECT_EQ(Ids(), c.order) << c.index << c.up;
    EXPECT_EQ(rows_.order_changed(), c.target >= 0);
  }
  // The tick travels with its service.
  Fill({true, false, true, true, false});
  // Row 1, unticked, goes to row 0, and the ticked row it passes drops to 1.
  rows_.Move(1, true);
  EXPECT_FALSE(rows_.row(0).checked);
  EXPECT_TRUE(rows_.row(1).checked);
}

TEST_F(ServiceRowsTest, EachGroupKeepsOneTickedRow) {
  Fill({false, true, false, false, true});
  // Row 1 holds the only tick among rows 0 to 2 and row 4 the only one among rows 3 and 4. A
  // refused call returns false and leaves the tick as it was.
  EXPECT_FALSE(rows_.SetChecked(1, false)) << "the last translation tick";
  EXPECT_TRUE(rows_.row(1).checked);
  EXPECT_FALSE(rows_.SetChecked(4, false)) << "the last dictionary tick";
  EXPECT_TRUE(rows_.row(4).checked);
  EXPECT_TRUE(rows_.SetChecked(0, true));
  // Allowed now, because row 0 was ticked just before.
  EXPECT_TRUE(rows_.SetChecked(1, false));
  EXPECT_FALSE(rows_.row(1).checked);
  // There are only five rows; an index outside them is refused.
  EXPECT_FALSE(rows_.SetChecked(7, true));
}

TEST_F(ServiceRowsTest, ApplyWritesOnlyWhatDiffersFromTheSettings) {
  Options& options = GetOptions();
  options.SetDefaults();
  options.SetServiceRegistry(&registry_);
  struct Case {
    const char* name;
    std::vector<bool> ticks;
    bool move;
    // What Apply must return: whether it found anything different from the options.
    bool changed;
    ServiceIdList disabledServices;
    ServiceIdList disabledDictionaries;
  } cases[] = {
      {"nothing changed", {true, false, true, true, true}, false, false, {2}, {}},
      {"one unticked", {true, false, false, true, true}, false, true, {2, 3}, {}},
      {"one ticked again", {true, true, true, true, true}, false, true, {}, {}},
      {"a dictionary unticked", {true, false, true, true, false}, false, true, {2}, {5}},
      {"only moved", {true, false, true, true, true}, true, true, {2}, {}},
  };
  for (const Case& c : cases) {
    // Every case starts from the same settings with service 2 disabled, which matches ticks of
    // true, false, true. In "one unticked" rows 1 and 2 are both off, so the list grows from {2}
    // to {2, 3}.
    options.disabled_services = {2};
    options.disabled_dictionaries = {};
    options.services_order = {1, 2, 3};
    options.dictionaries_order = {4, 5};
    Fill(c.ticks);
    // Lifts service 5 above service 4. Both are ticked, so the order is the only difference Apply
    // can find.
    if (c.move) rows_.Move(4, true);
    EXPECT_EQ(rows_.Apply(options), c.changed) << c.name;
    EXPECT_EQ(options.disabled_services, c.disabledServices) << c.name;
    EXPECT_EQ(options.disabled_dictionaries, c.disabledDictionaries) << c.name;
    const ServiceIdList dictionaryOrder = c.move ? ServiceIdList{5, 4} : ServiceIdList{4, 5};
    EXPECT_EQ(options.dictionaries_order, dictionaryOrder) << c.name;
    // The move stays in the dictionary group, so the translation order is the same in all cases.
    EXPECT_EQ(options.services_order, (ServiceIdList{1, 2, 3})) << c.name;
  }
}

// ---- the page in the options window ----

class ScriptedPageServices : public windows::PageServices {
 public:
  explicit ScriptedPageServices(RecordRegistry& registry) : registry_(registry) {}
  bool removeSucceeds = true;
  std::vector<std::wstring> shownInfo;

 protected:
  // Takes the record out of the registry only when told to succeed. A false result must leave the
  // page's row in place.
  bool RemoveOfflineDictionary(const ServiceInfo* service) override {
    if (!removeSucceeds) return false;
    registry_.Remove(service);
    return true;
  }
  // Collects names instead of opening a window, so a test can see which rows were asked for.
  void ShowServiceInfo(const ServiceInfo& service) override {
    shownInfo.push_back(service.GetName());
  }

 private:
  RecordRegistry& registry_;
};

class ServicesPageTest : public ::testing::Test {
 protected:
  // Gives four rows by default: Alpha and Beta for translation, then Beta and Gamma for
  // dictionaries. Tests change the options between this and Open.
  void SetUp() override {
    registry_.AddScript(1, kCapabilityTranslate, L"Alpha");
    registry_.AddScript(2, kCapabilityTranslate | kCapabilityDictionary, L"Beta");
    registry_.AddDictionary(3, L"Gamma");
    GetOptions().SetServiceRegistry(&registry_);
  }

  void Open() {
    auto page = std::make_unique<ScriptedPageServices>(registry_);
    // Taken before the move; the host holds the page afterwards.
    page_ = page.get();
    // A failure here leaves only Open; the calling test goes on.
    ASSERT_TRUE(host_.Open(std::move(page), 12, L"Services"));
  }
  HWND List() const { return page_->list(); }
  HWND Item(int id) const { return ::GetDlgItem(page_->hwnd(), id); }
  int Count() const { return ListView_GetItemCount(List()); }
  std::wstring Text(int index) const {
    wchar_t text[64] = {};
    ListView_GetItemText(List(), index, 0, text, 64);
    return text;
  }
  const ServiceInfo* Service(int index) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    ListView_GetItem(List(), &item);
    // The row's lParam is its service. For a bad index the zeroed item makes this null.
    return reinterpret_cast<const ServiceInfo*>(item.lParam);
  }
  bool Checked(int index) const { return ListView_GetCheckState(List(), index) != FALSE; }
  // The list view sends its change notification before this returns, so the page's reaction can be
  // checked on the next line.
  void Tick(int index, bool checked) const {
    ListView_SetCheckState(List(), index, checked ? TRUE : FALSE);
  }
  void Select(int index) const {
    ListView_SetItemState(List(), index, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
  }
  bool Enabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }
  std::vector<std::string> Codes() const { return log_; }

  RecordRegistry registry_;
  // Must come before host_, which is built with it.
  Log log_;
  PageHost host_{log_};
  ScriptedPageServices* page_ = nullptr;
};

TEST_F(ServicesPageTest, ListsTranslationThenDictionaryServicesWithTheirTicks) {
  // Puts Beta above Alpha among the translation rows. Disabling dictionary 2 below unticks only
  // Beta's second row, as each group has its own list of disabled services.
  GetOptions().services_order = {2, 1};
  GetOptions().disabled_dictionaries = {2};
  Open();
  ASSERT_EQ(Count(), 4);
  const wchar_t* names[] = {L"Beta", L"Alpha", L"Beta", L"Gamma"};
  const bool ticks[] = {true, true, false, true};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(i), names[i]) << i;
    EXPECT_EQ(Checked(i), ticks[i]) << i;
  }
  EXPECT_EQ(page_->rows().translation_count(), 2);
  // Without a selected row there is nothing to move or remove.
  EXPECT_FALSE(Enabled(IDC_SERVICES_UP)) << "no selection";
  EXPECT_FALSE(Enabled(IDC_SERVICES_REMOVE_DICTIONARY));
  EXPECT_FALSE(host_.ApplyEnabled());
  EXPECT_FALSE(page_->import_progress_shown());
}

TEST_F(ServicesPageTest, UntickingTheLastTickedRowOfAGroupIsUndone) {
  GetOptions().disabled_services = {1};
  GetOptions().disabled_dictionaries = {2};
  Open();
  ASSERT_EQ(Text(1), L"Beta");
  Tick(1, false);  // the only ticked translation service
  EXPECT_TRUE(Checked(1));
  Tick(3, false);  // Gamma, the only ticked dictionary
  EXPECT_TRUE(Checked(3));
  // Alpha is ticked first, so that Beta's tick is no longer the last of its group.
  Tick(0, true);
  Tick(1, false);
  EXPECT_FALSE(Checked(1)) << "another translation service is ticked now";
  host_.Press(windows::kOptionsApply);
  // Alpha has left the list and Beta has entered it. The dictionary list still names Beta because
  // both attempts there changed nothing.
  EXPECT_EQ(GetOptions().disabled_services, (ServiceIdList{2}));
  EXPECT_EQ(GetOptions().disabled_dictionaries, (ServiceIdList{2}));
}

TEST_F(ServicesPageTest, ButtonsFollowTheSelectionsPlaceInItsGroup) {
  Open();
  struct Case {
    int row;
    bool up, down, remove;
  } cases[] = {{0, false, true, false},
               {1, true, false, false},
               {2, false, true, false},
               {3, true, false, true}};
  for (const Case& c : cases) {
    Select(c.row);
    EXPECT_EQ(Enabled(IDC_SERVICES_UP), c.up) << c.row;
    EXPECT_EQ(Enabled(IDC_SERVICES_DOWN), c.down) << c.row;
    EXPECT_EQ(Enabled(IDC_SERVICES_REMOVE_DICTIONARY), c.remove) << c.row;
  }
}

TEST_F(ServicesPageTest, MovingCarriesTheTickWithoutEnablingADisabledService) {
  // Gamma is the only ticked dictionary; moving it up puts the unticked
  // Beta where Gamma was, and neither may change its tick on the way.
  GetOptions().disabled_dictionaries = {2};
  GetOptions().dictionaries_order = {2, 3};
  Open();
  ASSERT_EQ(Text(3), L"Gamma");
  Select(3);
  host_.Click(Item(IDC_SERVICES_UP));
  EXPECT_EQ(Text(2), L"Gamma");
  EXPECT_TRUE(Checked(2));
  EXPECT_EQ(Text(3), L"Beta");
  EXPECT_FALSE(Checked(3));
  // The selection moves along with the row, so a second click on the button would act on the same
  // service.
  EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 2);
  EXPECT_EQ(Service(2)->GetName(), L"Gamma") << "the row carries its service";

  host_.Press(windows::kOptionsApply);
  // The order is written, while the disabled list still names Beta alone.
  EXPECT_EQ(GetOptions().dictionaries_order, (ServiceIdList{3, 2}));
  EXPECT_EQ(GetOptions().disabled_dictionaries, (ServiceIdList{2}));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"changed 7"}));
}

TEST_F(ServicesPageTest, ApplyWithoutChangesSendsNothing) {
  Open();
  // Selecting a row changes no setting, so the Apply that follows must not send a code.
  Select(1);
  host_.Press(windows::kOptionsApply);
  EXPECT_TRUE(Codes().empty());
  Tick(1, false);
  host_.Press(windows::kOptionsApply);
  EXPECT_EQ(GetOptions().disabled_services, (ServiceIdList{2}));
  // One entry after two presses: the code comes from the unticking alone.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"changed 7"}));
}

TEST_F(ServicesPageTest, RemovingADictionaryDeletesItsRowOnlyWhenTheRemovalWorked) {
  Open();
  // Row 3 is Gamma, the one real dictionary in the list.
  Select(3);
  page_->removeSucceeds = false;
  host_.Click(Item(IDC_SERVICES_REMOVE_DICTIONARY));
  EXPECT_EQ(Count(), 4);
  EXPECT_TRUE(Codes().empty());

  page_->removeSucceeds = true;
  host_.Click(Item(IDC_SERVICES_REMOVE_DICTIONARY));
  EXPECT_EQ(Count(), 3);
  // The model must lose the row together with the list view, or later indexes would name different
  // services in the two.
  EXPECT_EQ(page_->rows().count(), 3);
  // Sent by the removal itself; Apply was never pressed.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"changed 7"}));

  // A script service is never removed, not even by the menu's command.
  Select(2);
  ::SendMessageW(page_->hwnd(), WM_COMMAND, ID_SERVICE_INFO_REMOVE, 0);
  EXPECT_EQ(Count(), 3);
}

TEST_F(ServicesPageTest, ImportShowsTheStripAndASuccessAddsTheDictionary) {
  Open();
  HWND page = page_->hwnd();
  ::SendMessageW(page, WM_DICTIONARY_IMPORT_STARTED, 0, 0);
  ASSERT_TRUE(page_->import_progress_shown());
  EXPECT_FALSE(Enabled(IDC_SERVICES_ADD_DICTIONARY));
  RECT list{}, strip{};
  ::GetWindowRect(List(), &list);
  ::GetWindowRect(page_->import_progress(), &strip);
  // The strip begins where the list ends, is 2 pixels high and as wide as the list.
  EXPECT_EQ(strip.top, list.bottom);
  EXPECT_EQ(strip.bottom - strip.top, 2);
  EXPECT_EQ(strip.right - strip.left, list.right - list.left);

  ::SendMessageW(page, WM_DICTIONARY_IMPORT_FINISHED, 0, 0);
  // A null service in wparam reports a failed import. The strip goes and the Add button comes back
  // all the same.
  EXPECT_FALSE(page_->import_progress_shown());
  EXPECT_TRUE(Enabled(IDC_SERVICES_ADD_DICTIONARY));
  EXPECT_EQ(Count(), 4) << "a failure adds nothing";

  ::SendMessageW(page, WM_DICTIONARY_IMPORT_STARTED, 0, 0);
  // Registered before the finished message, which carries the pointer to the new record.
  const ServiceInfo* added = registry_.AddDictionary(9, L"Delta");
  ::SendMessageW(page, WM_DICTIONARY_IMPORT_FINISHED, reinterpret_cast<WPARAM>(added), 0);
  EXPECT_FALSE(page_->import_progress_shown());
  ASSERT_EQ(Count(), 5);
  // The new row goes to the end of the dictionary group, index 4 after the four there were, and is
  // ticked.
  EXPECT_EQ(Text(4), L"Delta");
  EXPECT_TRUE(Checked(4));
  EXPECT_FALSE(host_.ApplyEnabled()) << "the import is no change to apply";
  host_.Press(windows::kOptionsApply);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ServicesPageTest, DoubleClickShowsTheServicesInformation) {
  Open();
  NMITEMACTIVATE activate{};
  activate.hdr.hwndFrom = List();
  activate.hdr.idFrom = IDC_SERVICES_LIST;
  activate.hdr.code = NM_DBLCLK;
  activate.iItem = 1;
  ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_SERVICES_LIST, reinterpret_cast<LPARAM>(&activate));
  // A double click beside the rows arrives with index -1 and must show nothing, so the list below
  // has one name.
  activate.iItem = -1;
  ::SendMessageW(page_->hwnd(), WM_NOTIFY, IDC_SERVICES_LIST, reinterpret_cast<LPARAM>(&activate));
  EXPECT_EQ(page_->shownInfo, (std::vector<std::wstring>{L"Beta"}));
}

TEST(ServiceInfoMenuTest, OffersRemovalOnlyForADictionary) {
  for (bool removable : {false, true}) {
    windows::ServiceInfoMenu menu;
    ASSERT_TRUE(menu.Fill(removable));
    // The information command is present in both cases; removal is the second item.
    EXPECT_EQ(::GetMenuItemCount(menu.popup()), removable ? 2 : 1);
    wchar_t text[64] = {};
    ::GetMenuStringW(menu.popup(), ID_SERVICE_INFO_ABOUT, text, 64, MF_BYCOMMAND);
    EXPECT_STREQ(text, L"About dictionary");
  }
}

}  // namespace
