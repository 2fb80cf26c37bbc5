/*
 * Builds an icon list from a fake registry of two services plus one extra icon, checks the
 * position each id maps to, then rebuilds, destroys and tries an empty registry.
 */
#include "app/windows/service_icon_list.h"

#include <gtest/gtest.h>

#include "tests/support/fake_service_registry.h"

namespace {

TEST(ServiceIconListTest, MapsEveryServiceThenTheExtrasAndAnswersZeroForUnknownIds) {
  testing_support::FakeServiceRegistry registry;
  registry.Add(3, kCapabilityTranslate);
  registry.Add(7, kCapabilityDictionary);
  windows::ServiceIconList icons;
  HICON extra = LoadIconW(nullptr, IDI_INFORMATION);
  ASSERT_TRUE(icons.Build(registry, {{1000, extra}}));
  EXPECT_EQ(icons.GetCount(), 3u);
  EXPECT_EQ(ImageList_GetImageCount(icons.GetHandle()), 3);
  // Positions follow the order of adding: services 3 and 7 take 0 and 1, and the extra id 1000
  // comes after them at 2.
  EXPECT_EQ(icons.GetIndex(3), 0);
  EXPECT_EQ(icons.GetIndex(7), 1);
  EXPECT_EQ(icons.GetIndex(1000), 2);
  // An unknown id gives 0, which is also the position of service 3, so the answer alone can't tell
  // the two apart.
  EXPECT_EQ(icons.GetIndex(42), 0);

  // A rebuild starts over rather than appending to the old list.
  ASSERT_TRUE(icons.Build(registry));
  EXPECT_EQ(ImageList_GetImageCount(icons.GetHandle()), 2);
  icons.Destroy();
  EXPECT_EQ(icons.GetHandle(), nullptr);
  EXPECT_EQ(icons.GetIndex(7), 0);
}

TEST(ServiceIconListTest, AnEmptyRegistryGivesAnEmptyMap) {
  testing_support::FakeServiceRegistry registry;
  windows::ServiceIconList icons;
  EXPECT_FALSE(icons.Build(registry));
  EXPECT_EQ(icons.GetCount(), 0u);
}

}  // namespace
