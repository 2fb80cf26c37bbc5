/*
 * Checks how Options combines the user's order and disabled lists with the registry of services.
 * GetServicesOrder only answers which services to use and leaves the registry's active list alone,
 * while DeactivateDisabledServices does change that list. The other methods edit the lists in
 * Options itself. Translation and dictionary services have separate lists throughout, so an id
 * disabled for one kind can still be used for the other.
 */
#include <gtest/gtest.h>

#include "foundation/settings/options.h"
#include "tests/support/fake_service_registry.h"

namespace {

using testing_support::FakeServiceRegistry;

class ServiceListsTest : public ::testing::Test {
 protected:
  void SetUp() override { options_.SetServiceRegistry(&registry_); }
  FakeServiceRegistry registry_;
  Options options_;
};

TEST_F(ServiceListsTest, DisabledListsHoldEachIdOnce) {
  options_.DisableService(5, kTranslationServices);
  options_.DisableService(5, kTranslationServices);
  options_.DisableService(7, kDictionaryServices);
  EXPECT_EQ(ServiceIdList({5}), options_.disabled_services);
  EXPECT_EQ(ServiceIdList({7}), options_.disabled_dictionaries);
  // Starts at a value that is neither an index nor the -1 of a failed search, so a call that does
  // not set it would show.
  int index = -2;
  EXPECT_TRUE(options_.IsServiceDisabled(5, kTranslationServices, index));
  EXPECT_EQ(0, index);
  EXPECT_FALSE(options_.IsServiceDisabled(5, kDictionaryServices, index));
  EXPECT_EQ(-1, index);
  // Every kind but 0 is the dictionary services.
  EXPECT_TRUE(options_.IsServiceDisabled(7, 3));
  EXPECT_TRUE(options_.EnableService(5, kTranslationServices));
  // The second call finds nothing, which also proves that disabling the service twice stored it
  // once.
  EXPECT_FALSE(options_.EnableService(5, kTranslationServices));

  options_.DisableLanguage(46);
  options_.DisableLanguage(23);
  options_.DisableLanguage(46);
  EXPECT_EQ(std::vector<int>({46, 23}), options_.disabled_languages);
  EXPECT_TRUE(options_.IsLanguageDisabled(23, index));
  EXPECT_EQ(1, index);
  EXPECT_TRUE(options_.EnableLanguage(46));
  EXPECT_FALSE(options_.EnableLanguage(46));
  EXPECT_FALSE(options_.IsLanguageDisabled(46));
}

// The lists that go in, the order expected out, and the active list that the registry must hold
// afterwards.
struct OrderCase {
  const char* name;
  ServiceIdList order;
  ServiceIdList active;
  ServiceIdList disabled;
  ServiceIdList expected;
  ServiceIdList active_after;
};

TEST_F(ServiceListsTest, ServicesOrderFollowsTheUserOrder) {
  for (ServiceId id : {1, 5, 7, 12}) registry_.Add(id, kCapabilityTranslate);
  // Service 30 has no translation capability, so it must not turn up in any answer below.
  registry_.Add(30, kCapabilityDictionary);
  // The answer takes active services in the user's order, then the remaining active ones. In the
  // first case 1 and 12 come from the order, 5 is skipped as inactive, and 7 follows. If all
  // active ones are disabled, a single usable service is looked for, first in the order and then
  // in the registry: with 12 disabled and 99 unknown, the registry gives 1.
  const OrderCase cases[] = {
      {"ordered first, the rest in active order",
       {1, 5, 12},
       {12, 7, 1},
       {},
       {1, 12, 7},
       {12, 7, 1}},
      {"disabled left out", {1, 5, 12}, {12, 7, 1}, {12}, {1, 7}, {12, 7, 1}},
      {"empty order", {}, {7, 5}, {}, {7, 5}, {7, 5}},
      // The fallback is answered, not made active: the worker asks as well,
      // and only the UI thread changes the registry.
      {"all disabled: first usable of the order", {12, 5}, {12}, {12}, {5}, {12}},
      {"order has nothing usable: first usable of the registry", {12, 99}, {12}, {12}, {1}, {12}},
      {"the only usable is already alone", {12}, {5}, {5, 1, 7}, {12}, {5}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    options_.services_order = c.order;
    options_.disabled_services = c.disabled;
    registry_.SetActive(kTranslationServices, c.active);
    // The old content must be replaced, not added to.
    ServiceIdList out = {42};
    options_.GetServicesOrder(out, kTranslationServices);
    EXPECT_EQ(c.expected, out);
    EXPECT_EQ(c.active_after, registry_.Active(kTranslationServices));
  }
}

TEST_F(ServiceListsTest, ServicesOrderWithNothingUsableIsZero) {
  registry_.Add(30, kCapabilityDictionary);
  registry_.Add(1, kCapabilityTranslate);
  options_.disabled_services = {1};
  registry_.SetActive(kTranslationServices, {1});
  ServiceIdList out;
  options_.GetServicesOrder(out, kTranslationServices);
  // A caller gets one id of 0 and not an empty list when no service can be used.
  EXPECT_EQ(ServiceIdList({0}), out);

  // A dictionary kind selects by its own capability.
  options_.dictionaries_order = {1, 30};
  registry_.SetActive(kDictionaryServices, {});
  options_.GetServicesOrder(out, kDictionaryServices);
  // Service 1 is first in the order but is no dictionary, so the answer is 30, although no
  // dictionary is active.
  EXPECT_EQ(ServiceIdList({30}), out);
  EXPECT_EQ(ServiceIdList({}), registry_.Active(kDictionaryServices));
}

TEST_F(ServiceListsTest, DeactivateDisabledServices) {
  for (ServiceId id : {1, 5, 7}) registry_.Add(id, kCapabilityTranslate | kCapabilityDictionary);
  registry_.SetActive(kTranslationServices, {1, 5, 7});
  registry_.SetActive(kDictionaryServices, {5, 7});
  options_.disabled_services = {5};
  options_.disabled_dictionaries = {5, 7};
  options_.DeactivateDisabledServices();
  EXPECT_EQ(ServiceIdList({1, 7}), registry_.Active(kTranslationServices));
  // Listeners are told once for the whole change, not once for each service removed.
  EXPECT_EQ(1, registry_.notices(kTranslationServices));
  // Nothing would be left: the first usable one becomes the only active one.
  EXPECT_EQ(ServiceIdList({1}), registry_.Active(kDictionaryServices));
  EXPECT_EQ(1, registry_.notices(kDictionaryServices));
}

// Id 9 stands first, last, alone and twice in the lists. Of the two in the disabled list one
// remains, so a single call clears an id only from lists without repeats.
TEST_F(ServiceListsTest, RemoveServiceFromListsTakesOneOccurrenceOfEach) {
  options_.disabled_services = {9, 9};
  options_.disabled_dictionaries = {9};
  options_.services_order = {1, 9};
  options_.dictionaries_order = {9, 10};
  options_.active_services = {9};
  options_.active_dictionary_services = {10, 9};
  options_.RemoveServiceFromLists(9);
  EXPECT_EQ(ServiceIdList({9}), options_.disabled_services);
  EXPECT_EQ(ServiceIdList(), options_.disabled_dictionaries);
  EXPECT_EQ(ServiceIdList({1}), options_.services_order);
  EXPECT_EQ(ServiceIdList({10}), options_.dictionaries_order);
  EXPECT_EQ(ServiceIdList(), options_.active_services);
  EXPECT_EQ(ServiceIdList({10}), options_.active_dictionary_services);
}

}  // namespace
