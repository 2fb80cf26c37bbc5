/*
 * Checks how the service buttons, the language lists and the service web page follow the options
 * and the service registry. One group of tests runs against a fake registry with four fixed
 * services, where order, disabling and activation can be set directly. The other registers small
 * generated scripts with the real factory, because language support and page addresses come from
 * running a script. Both groups change process-wide state, so their fixtures point the options at
 * the right registry first and undo their changes afterwards. The controls under test are real
 * windows, held by a hidden parent.
 */
#include "app/windows/service_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/options.h"
#include "foundation/system/shell.h"
#include "services/script/common_script.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/popup_test_services.h"
#include "tests/support/fake_service_registry.h"
#include "ui/controls/buttons_control.h"
#include "ui/controls/languages_combo.h"

namespace {

constexpr LanguageId kSpanish = 50;

// A hidden top-level window to hold the controls under test.
class HostWindow {
 public:
  HostWindow() {
    hwnd_ = ::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }
  // Destroying the parent also destroys its child windows, which is how the combo boxes from
  // MakeCombo are released.
  ~HostWindow() { ::DestroyWindow(hwnd_); }
  HWND hwnd() const { return hwnd_; }

  // The height of 300 includes the drop-down list, as usual for this kind of combo box. The caller
  // gets a bare handle that is valid as long as the host lives.
  HWND MakeCombo() const {
    return ::CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0,
                             200, 300, hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  }

 private:
  HWND hwnd_ = nullptr;
};

// Reduces the checked buttons to their ids, so that a test can compare selection and order in one
// expectation.
std::vector<int> CheckedIds(const controls::ButtonsControl& strip) {
  std::vector<controls::ButtonInfo*> checked;
  strip.GetCheckedButtons(checked);
  std::vector<int> ids;
  for (const controls::ButtonInfo* button : checked) ids.push_back(button->id);
  return ids;
}

class ServiceBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetOptions().SetDefaults();
    // The options now refer to a member of this fixture. The registry offers 3, 5 and 9 for
    // translation and 3, 7 and 9 as dictionaries.
    GetOptions().SetServiceRegistry(&registry_);
    registry_.Add(3, kCapabilityTranslate | kCapabilityDictionary, L"Three");
    registry_.Add(5, kCapabilityTranslate, L"Five");
    registry_.Add(7, kCapabilityDictionary, L"Seven");
    registry_.Add(9, kCapabilityTranslate | kCapabilityDictionary, L"Nine");
  }
  void TearDown() override {
    // Has to happen before registry_ is destroyed with the fixture, or the options would keep
    // referring to an object that is gone.
    GetOptions().SetServiceRegistry(&GetServicesFactory());
    GetOptions().SetDefaults();
  }

  testing_support::FakeServiceRegistry registry_;
  HostWindow host_;
};

TEST_F(ServiceBarsTest, EnabledServicesFollowTheUserOrderAndLeaveOutDisabledOnes) {
  Options& options = GetOptions();
  options.services_order = {9, 5};
  options.dictionaries_order = {7};
  options.disabled_services = {5};
  options.disabled_dictionaries = {3};

  ServiceIdList services;
  // The user's order {9, 5} comes first and loses the disabled 5. The unlisted 3 then follows,
  // which gives {9, 3}.
  EXPECT_EQ(windows::GetEnabledServices(services, false), 2u);
  EXPECT_EQ(services, (ServiceIdList{9, 3}));
  // True asks for dictionaries: 7 is listed, 3 is disabled and 9 follows, so {7, 9}. The same list
  // is passed again, which also shows that old contents are replaced rather than added to.
  EXPECT_EQ(windows::GetEnabledServices(services, true), 2u);
  EXPECT_EQ(services, (ServiceIdList{7, 9}));
  // The stored order itself is not rewritten by asking.
  EXPECT_EQ(options.services_order, (ServiceIdList{9, 5}));
}

TEST_F(ServiceBarsTest, DictionaryBarHasNoButtonForADisabledServiceEvenWhenActive) {
  GetOptions().disabled_dictionaries = {9};
  // 9 is active and disabled at once. Disabling wins: it gets no button, and 7 is the one left
  // checked.
  registry_.SetActive(kDictionaryServices, {9, 7});

  controls::ButtonsControl strip;
  windows::FillServiceButtons(strip, host_.hwnd(), kCapabilityDictionary);
  ASSERT_TRUE(strip.IsWindow());
  EXPECT_EQ(::GetParent(strip.hwnd()), host_.hwnd());
  ASSERT_EQ(strip.GetButtonCount(), 2);
  EXPECT_EQ(strip.GetButtonAt(0)->id, 3);
  EXPECT_EQ(strip.GetButtonAt(0)->text, L"Three");
  EXPECT_EQ(strip.GetButtonAt(0)->tooltip, L"Three");
  EXPECT_EQ(strip.GetButtonAt(1)->id, 7);
  EXPECT_EQ(CheckedIds(strip), (std::vector<int>{7}));

  // A refill replaces the buttons rather than adding to them.
  HWND window = strip.hwnd();
  windows::FillServiceButtons(strip, host_.hwnd(), kCapabilityDictionary);
  EXPECT_EQ(strip.hwnd(), window);
  EXPECT_EQ(strip.GetButtonCount(), 2);
}

TEST_F(ServiceBarsTest, CheckActiveServicesChecksExactlyTheActiveOnes) {
  registry_.SetActive(kTranslationServices, {5, 9});
  controls::ButtonsControl strip;
  windows::FillServiceButtons(strip, host_.hwnd(), kCapabilityTranslate);
  ASSERT_EQ(strip.GetButtonCount(), 3);
  EXPECT_EQ(CheckedIds(strip), (std::vector<int>{5, 9}));

  // Changing the registry does not touch the strip by itself. CheckActiveServices carries the
  // change over, unchecking 5 and 9 as well as checking 3, and the expected 1 matches the number
  // of active services.
  registry_.SetActive(kTranslationServices, {3});
  EXPECT_EQ(windows::CheckActiveServices(strip, kTranslationServices), 1u);
  EXPECT_EQ(CheckedIds(strip), (std::vector<int>{3}));

  // A single-choice bar (the popup's) keeps one checked button.
  strip.SetMode(controls::kSingleSelection);
  registry_.SetActive(kTranslationServices, {5});
  EXPECT_EQ(windows::CheckActiveServices(strip, kTranslationServices), 1u);
  EXPECT_EQ(CheckedIds(strip), (std::vector<int>{5}));
}

TEST_F(ServiceBarsTest, StoringTheSameCheckedButtonsAgainReportsNoChange) {
  registry_.SetActive(kTranslationServices, {3});
  controls::ButtonsControl strip;
  windows::FillServiceButtons(strip, host_.hwnd(), kCapabilityTranslate);
  // The strip was filled from the registry, so both hold {3} and nothing needs storing. The result
  // 0 means no change, not an empty selection.
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 0u);

  // Adds 9 to the checked 3. The result 2 is the size of the new active list, not the number of
  // services added.
  strip.CheckButton(9);
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 2u);
  // In bar order, not in the order of the clicks.
  EXPECT_EQ(registry_.Active(kTranslationServices), (ServiceIdList{3, 9}));
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 0u);
  // Three calls to StoreCheckedServices, one notice: the two that changed nothing told nobody.
  EXPECT_EQ(registry_.notices(kTranslationServices), 1);
}

TEST_F(ServiceBarsTest, LanguageComboLeavesOutDisabledLanguagesAndKeepsTheSelection) {
  GetOptions().DisableLanguage(kSpanish);
  HWND window = host_.MakeCombo();
  controls::LanguagesComboSimple combo(window);

  windows::FillLanguagesCombo(combo, false, false, false);
  // One less than the 72 languages listed when none is disabled.
  EXPECT_EQ(combo.GetCount(), 71);
  for (int i = 0; i < combo.GetCount(); ++i) ASSERT_NE(combo.GetId(i), kSpanish);

  // The refill puts the automatic entry at index 0 and so shifts the languages by one. The
  // selection is restored by language id, as keeping the old index would land on a neighbour.
  combo.SelectId(kLanguageRussian);
  windows::FillLanguagesCombo(combo, true, false, false);
  EXPECT_EQ(combo.GetCount(), 72);
  EXPECT_EQ(combo.GetId(0), kLanguageAutoDetect);
  std::wstring text;
  combo.GetItemText(text, 0);
  EXPECT_EQ(text, L"Auto-Detect");
  EXPECT_EQ(combo.GetId(combo.GetCurSel()), kLanguageRussian);
}

TEST_F(ServiceBarsTest, AutomaticEntryCanNameTheDetectionPair) {
  GetOptions().language_first = kLanguageEnglish;
  GetOptions().language_second = kLanguageRussian;
  controls::LanguagesComboSimple combo(host_.MakeCombo());
  // The third argument adds the two languages from the options to the automatic entry's text,
  // first language before second.
  windows::FillLanguagesCombo(combo, true, true, false);
  std::wstring text;
  ASSERT_TRUE(combo.GetItemText(text, 0));
  EXPECT_EQ(text, L"Auto-Detect (English-Russian)");
}

// Script services in the process-wide registry, so their scripts really load.
class ServiceScriptsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetOptions().SetDefaults();
    GetOptions().SetServiceRegistry(&GetServicesFactory());
    // A minimal common script, in place before the tests register their own. It is shared by the
    // service scripts, so one change here affects all of them.
    GetCommonScriptText() = L"function addOption(name, value) {}\n";
  }
  void TearDown() override {
    // The factory outlives the fixture, so services registered by one test would otherwise still
    // be there for the next.
    app_windows_tests::UnregisterTestServices();
    GetCommonScriptText().clear();
    GetOptions().SetDefaults();
  }

  // Knows English and Russian only; its page link is whatever it is given.
  static bool RegisterLinkService(ServiceId id, const std::wstring& link) {
    // Link is inserted as a script expression, not as text. A fixed address must bring its own
    // quotes, while an expression may use the parameters text, source, target and dictionary. The
    // "-1" from codeFromLanguage marks a language the service does not know.
    const std::wstring script =
        L"function serviceHeader() { return {id: " + std::to_wstring(id) +
        L", name: \"Linked\", info: \"test\", capabilities: 9}; }\n"
        L"function codeFromLanguage(id) { return id == 17 ? \"en\" : id == 46 ? \"ru\" : \"-1\"; "
        L"}\n"
        L"function serviceLink(text, source, target, dictionary) { return " +
        link + L"; }\n";
    return GetServicesFactory().RegisterScriptService(L"C:\\nowhere", script);
  }

  HostWindow host_;
};

// Both ways of opening write to one list, so an empty list proves that neither was used. Success
// is reported each time, so a false from OpenServiceWebPage cannot stem from this launcher.
class RecordingLauncher : public UrlLauncher {
 public:
  bool OpenWithProgram(const std::wstring& program, const std::wstring& parameters) override {
    opened.push_back(parameters);
    return true;
  }
  bool OpenWithSystem(const std::wstring& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::wstring> opened;
};

TEST_F(ServiceScriptsTest, LanguagesTheActiveServiceLacksAreFlagged) {
  ASSERT_TRUE(RegisterLinkService(41, L"\"\""));
  ASSERT_GT(GetServicesFactory().SetActiveServices({41}, kTranslationServices), 0u);

  controls::LanguagesComboControl combo;
  ASSERT_TRUE(combo.Attach(host_.MakeCombo()));
  windows::FillLanguagesCombo(combo, true, false, true);
  // The 72 languages and the automatic entry. Unsupported ones stay in the list and are merely
  // flagged.
  ASSERT_EQ(combo.GetCount(), 73);
  int supported = 0;
  for (int i = 0; i < combo.GetCount(); ++i) {
    // The qualified name picks the base class's GetItemData. Its value holds both the language and
    // the support flag, so it goes through the two helpers instead of being compared with an id.
    const LPARAM data = combo.ComboBox::GetItemData(i);
    if (!controls::IsItemSupported(data)) continue;
    ++supported;
    const LanguageId id = controls::LanguageOfItem(data);
    EXPECT_TRUE(id == kLanguageAutoDetect || id == kLanguageEnglish || id == kLanguageRussian)
        << id;
  }
  // Automatic, English and Russian. The loop alone would also pass if no item were supported, so
  // the count is needed.
  EXPECT_EQ(supported, 3);
}

TEST_F(ServiceScriptsTest, NothingIsFlaggedWhenTheScriptDoesNotLoad) {
  // Registered and activated while the common script is still valid, so that loading for the fill
  // below is what fails.
  ASSERT_TRUE(RegisterLinkService(42, L"\"\""));
  ASSERT_GT(GetServicesFactory().SetActiveServices({42}, kTranslationServices), 0u);
  // Breaks every script from here on.
  GetCommonScriptText() = L"this is not script (\n";

  controls::LanguagesComboControl combo;
  ASSERT_TRUE(combo.Attach(host_.MakeCombo()));
  // When the script cannot say which languages it knows, the list treats them all as supported
  // instead of flagging every one.
  windows::FillLanguagesCombo(combo, false, false, true);
  ASSERT_EQ(combo.GetCount(), 72);
  for (int i = 0; i < combo.GetCount(); ++i)
    EXPECT_TRUE(controls::IsItemSupported(combo.ComboBox::GetItemData(i))) << i;
}

TEST_F(ServiceScriptsTest, ServicePageOpensTheAddressTheScriptNames) {
  ASSERT_TRUE(RegisterLinkService(
      43,
      L"\"https://example.test/?q=\" + text + \"&s=\" + source + \"&t=\" + target + "
      L"\"&d=\" + dictionary"));
  RecordingLauncher launcher;
  // Source and target reach the script as language ids, so the address has s=17 and t=46 rather
  // than "en" and "ru". The final true becomes the script's dictionary argument.
  EXPECT_TRUE(
      windows::OpenServiceWebPage(L"word", 43, kLanguageEnglish, kLanguageRussian, true, launcher));
  EXPECT_EQ(launcher.opened,
            (std::vector<std::wstring>{L"https://example.test/?q=word&s=17&t=46&d=true"}));

  // Unknown services open nothing.
  EXPECT_FALSE(
      windows::OpenServiceWebPage(L"word", 99, kLanguageEnglish, kLanguageRussian, true, launcher));
  // The same launcher is used for the unknown id 99, so a count still at 1 shows that nothing was
  // added.
  EXPECT_EQ(launcher.opened.size(), 1u);
}

TEST_F(ServiceScriptsTest, ServicePageOpensNothingButWebAddresses) {
  struct Case {
    ServiceId id;
    const wchar_t* link;
  } cases[] = {
      {44, L"\"\""},
      {45, L"\"C:\\\\Windows\\\\notepad.exe\""},
      {46, L"\"file:///C:/Windows/notepad.exe\""},
  };
  RecordingLauncher launcher;
  // Each case has its own id, since the services registered in earlier rounds stay until TearDown.
  // The refusal must show twice: as the false result here and as the empty launcher after the
  // loop.
  for (const Case& c : cases) {
    ASSERT_TRUE(RegisterLinkService(c.id, c.link)) << c.id;
    EXPECT_FALSE(windows::OpenServiceWebPage(L"word", c.id, kLanguageEnglish, kLanguageRussian,
                                             false, launcher))
        << c.id;
  }
  EXPECT_TRUE(launcher.opened.empty());
}

}  // namespace
