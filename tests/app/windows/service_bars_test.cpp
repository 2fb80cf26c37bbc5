#include "app/windows/service_bars.h"

#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "services/script/services_factory.h"
#include "tests/app/windows/popup_test_services.h"
#include "tests/app/windows/test_request_window.h"
#include "ui/controls/buttons_control.h"

namespace {

class ServiceBarsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app_windows_tests::RegisterTestService(1, L"Alpha", 1));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(2, L"Beta", 1));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(3, L"Gamma", 1));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(4, L"Words", 8));
    ASSERT_TRUE(app_windows_tests::RegisterTestService(5, L"Lexicon", 8));
    Options& options = GetOptions();
    options.services_order = {3, 1, 2};
    options.dictionaries_order = {4, 5};
    ASSERT_NE(parent.Create(), nullptr);
  }
  void TearDown() override {
    GetOptions().EnableService(2, kTranslationServices);
    GetOptions().EnableService(5, kDictionaryServices);
    app_windows_tests::UnregisterTestServices();
  }

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (int i = 0; i < strip.GetButtonCount(); ++i) ids.push_back(strip.GetButtonAt(i)->id);
    return ids;
  }
  std::vector<int> Checked() const {
    std::vector<controls::ButtonInfo*> checked;
    strip.GetCheckedButtons(checked);
    std::vector<int> ids;
    for (auto* button : checked) ids.push_back(button->id);
    return ids;
  }

  app_windows_tests::RequestWindow parent;
  controls::ButtonsControl strip;
};

TEST_F(ServiceBarsTest, ButtonsForTheEnabledServicesInTheStoredOrderWithTheActiveOnesChecked) {
  GetOptions().DisableService(2, kTranslationServices);
  GetServicesFactory().SetActiveServices({1, 3}, kTranslationServices);
  windows::FillServiceButtons(strip, parent.hwnd(), kCapabilityTranslate);
  ASSERT_TRUE(strip.IsWindow());
  EXPECT_EQ(::GetParent(strip.hwnd()), parent.hwnd());
  EXPECT_EQ(Ids(), (std::vector<int>{3, 1}));
  EXPECT_EQ(strip.GetButtonAt(0)->text, L"Gamma");
  EXPECT_EQ(Checked(), (std::vector<int>{3, 1}));

  // A disabled dictionary gets no button, even while it is active.
  GetOptions().DisableService(5, kDictionaryServices);
  GetServicesFactory().SetActiveServices({4, 5}, kDictionaryServices);
  controls::ButtonsControl dictionaries;
  windows::FillServiceButtons(dictionaries, parent.hwnd(), kCapabilityDictionary);
  ASSERT_EQ(dictionaries.GetButtonCount(), 1);
  EXPECT_EQ(dictionaries.GetButtonAt(0)->id, 4);
}

TEST_F(ServiceBarsTest, StoringTheCheckedButtonsReportsOnlyAChange) {
  GetServicesFactory().SetActiveServices({1}, kTranslationServices);
  windows::FillServiceButtons(strip, parent.hwnd(), kCapabilityTranslate);
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 0u);
  strip.CheckButton(2);
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 2u);
  ServiceIdList active;
  GetServicesFactory().GetActiveServices(active, kTranslationServices);
  EXPECT_EQ(active, (ServiceIdList{1, 2}));
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 0u);

  // Nothing checked changes nothing; checking the active ones again restores the strip.
  strip.ClearSelection();
  EXPECT_EQ(windows::StoreCheckedServices(strip, kTranslationServices), 0u);
  EXPECT_EQ(windows::CheckActiveServices(strip, kTranslationServices), 2u);
  EXPECT_EQ(Checked(), (std::vector<int>{1, 2}));
}

}  // namespace
