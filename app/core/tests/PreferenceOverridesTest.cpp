/*
 * Checks how managed preferences are laid over the built-in property defaults. Each row of a case
 * table starts from a scoped property store, applies the defaults, then its JSON stores in list
 * order, and reads back a single property as a bool. The integer passed with a store decides which
 * keys take effect, so a key honoured under kind 0 can be ignored under kind 4. A separate test
 * walks the property ids to pin which of them have a preference key.
 */
#include "app/core/PreferenceOverrides.h"

#include "app/core/DefaultProperties.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "system/cPreferencesJSON.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace Lumivor {
namespace {

std::shared_ptr<zemUtilities::cPreferencesJSON> storeOf(const json11::Json::object& members) {
    return std::make_shared<zemUtilities::cPreferencesJSON>(json11::Json(members));
}

TEST(PreferenceOverridesTest, KeysAreThePropertyNamesOfThePresetProperties) {
    // Every id of the table; the fourteen presettable ones have their name as key.
    for (int id = 0; id <= 70; ++id) {
        const zemCore::cString key = preferenceKeyForProperty(KVRProperty(id));
        SCOPED_TRACE(id);
        // Ids 49 to 60 make twelve, and 67 and 68 bring them to fourteen; so 60 must give a key
        // while 61 and 66 must give an empty string.
        EXPECT_EQ(!key.isEmpty(), (id >= 49 && id <= 60) || id == 67 || id == 68);
    }
    EXPECT_EQ(preferenceKeyForProperty(KVRProperty::DisableHideCheck), zemCore::cString(u"DisableHideCheck"));
    EXPECT_EQ(preferenceKeyForProperty(KVRProperty::unloadDatasetOnSwitch), zemCore::cString(u"unloadDatasetOnSwitch"));
}

struct sApplied {
    json11::Json::object members;
    int kind;
};

struct sOverrideCase {
    const char* what;
    std::vector<sApplied> stores;
    KVRProperty property;
    bool expected;  // after the defaults (16 GB of memory) and the stores
};

class cManagedPreferencesTest : public testing::TestWithParam<sOverrideCase> {};

TEST_P(cManagedPreferencesTest, OverridesTheDefaults) {
    LumivorTest::cScopedPropertyStore scope;
    // The defaults must precede the stores: a row whose store lacks the key, or whose kind ignores
    // it, expects the default to show through, such as true for DisableHideCheck.
    applyDefaultProperties(16'000'000'000);
    for (const sApplied& applied : GetParam().stores) applyManagedPreferences(*storeOf(applied.members), applied.kind);
    EXPECT_EQ(scope.store().getBool(GetParam().property), GetParam().expected);
}

// Tests are named by position, Case0, Case1 and so on, because GoogleTest takes only letters,
// digits and underscores in a name; a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, cManagedPreferencesTest, testing::Values(
    sOverrideCase{"kind 0 inverts the hide check", {{{{"DisableHideCheck", true}}, 0}}, KVRProperty::DisableHideCheck, false},
    sOverrideCase{"kind 0 without the key", {{{{"Stereo", true}}, 0}}, KVRProperty::DisableHideCheck, true},
    sOverrideCase{"kind 0 presets export", {{{{"ExportImages", false}}, 0}}, KVRProperty::ExportImages, false},
    sOverrideCase{"kind 0 presets updates", {{{{"DisableUpdates", true}}, 0}}, KVRProperty::DisableUpdates, true},
    sOverrideCase{"a key that is no bool reads false", {{{{"DisableUpdates", "yes"}}, 0}}, KVRProperty::DisableUpdates, false},
    sOverrideCase{"kind 0 leaves dataset loading", {{{{"loadAllDatasetsOnStartup", true}}, 0}}, KVRProperty::loadAllDatasetsOnStartup, false},
    sOverrideCase{"kind 4 then kind 6, the later wins",
                  {{{{"loadAllDatasetsOnStartup", true}}, 4}, {{{"loadAllDatasetsOnStartup", false}}, 6}},
                  KVRProperty::loadAllDatasetsOnStartup, false},
    sOverrideCase{"kind 6 without the key keeps kind 4's",
                  {{{{"loadAllDatasetsOnStartup", true}}, 4}, {{}, 6}}, KVRProperty::loadAllDatasetsOnStartup, true},
    sOverrideCase{"kind 4 presets unloading", {{{{"unloadDatasetOnSwitch", true}}, 4}}, KVRProperty::unloadDatasetOnSwitch, true},
    sOverrideCase{"kind 4 leaves the hide check", {{{{"DisableHideCheck", true}}, 4}}, KVRProperty::DisableHideCheck, true},
    sOverrideCase{"kind 5 does nothing", {{{{"loadAllDatasetsOnStartup", true}}, 5}}, KVRProperty::loadAllDatasetsOnStartup, false}),
    [](const testing::TestParamInfo<sOverrideCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace Lumivor
