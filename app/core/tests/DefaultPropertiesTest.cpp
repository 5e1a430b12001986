/*
 * Checks what applyDefaultProperties writes into the property store: which properties, in which
 * order, and with what types and values. The function takes only the memory size, so the fixture
 * installs an empty scoped store for it to fill, and the tests then read that store's slots. One
 * test records the order through the store's change events; the others look closer at the memory
 * threshold, the background colours and the palette. The locale fixture matters because the colour
 * names come from the string table of the current language.
 */
#include "app/core/DefaultProperties.h"

#include "app/core/cPropertyStore.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "ui/overlay/cColorPalette.h"

#include "core/math/Color4.h"
#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <vector>

namespace Lumivor {
namespace {

using Color3f = zemMath::Color3<float>;
using Color4b = zemMath::Color4<unsigned char>;

// Equal in type and value, for the value types the defaults use.
testing::AssertionResult sameValue(const std::any& actual, const std::any& expected) {
    // The types are compared first because the casts of actual below are by value and would throw
    // on a mismatch. It also keeps an int 0 from passing for a bool false.
    if (actual.type() != expected.type())
        return testing::AssertionFailure() << "holds " << actual.type().name() << ", not "
                                           << expected.type().name();
    // Stays false for a type that has no branch below, so a default of a new type fails until a
    // comparison is added for it.
    bool equal = false;
    if (const bool* value = std::any_cast<bool>(&expected)) equal = *value == std::any_cast<bool>(actual);
    else if (const int* value = std::any_cast<int>(&expected)) equal = *value == std::any_cast<int>(actual);
    else if (const auto* value = std::any_cast<zemCore::cString>(&expected))
        equal = *value == std::any_cast<zemCore::cString>(actual);
    else if (const auto* value = std::any_cast<Color3f>(&expected)) equal = *value == std::any_cast<Color3f>(actual);
    else if (const auto* value = std::any_cast<Color4b>(&expected)) equal = *value == std::any_cast<Color4b>(actual);
    return equal ? testing::AssertionSuccess() : testing::AssertionFailure() << "another value";
}

// An empty value means that only the property's place in the order is checked. The three rows that
// use it, the background choices, the palette list and the current palette, have their contents
// checked in the later tests.
struct sDefault {
    KVRProperty property;
    std::any value;
};

class cDefaultPropertiesTest : public zemTest::cLocaleFixture {
protected:
    // Must be declared before store, which is bound to the object inside it; members are
    // initialised in the order of declaration.
    LumivorTest::cScopedPropertyStore mScope;
    cPropertyStore& store = mScope.store();
};

TEST_F(cDefaultPropertiesTest, WritesTheDefaultsInOrder) {
    std::vector<KVRProperty> order;
    // The handlers have to be in place before the defaults are applied, as they hear only later
    // writes. Properties with a number above 70 are not listened to, so the bound must grow with
    // the enumeration for their writes to be noticed.
    for (int id = 0; id <= 70; ++id)
        store.getEvent(KVRProperty(id)).addHandler([&](KVRProperty property, std::any) { order.push_back(property); });
    // 16 billion bytes lies above the 12 billion threshold, which is why the table expects
    // unloadDatasetOnSwitch to be false.
    applyDefaultProperties(16'000'000'000);

    // The values of the product's defaults, in the order they are written.
    const std::vector<sDefault> defaults{
        {KVRProperty::MainAreaIndex, 0},
        {KVRProperty::LessonIndex, zemCore::cString(LUMIVOR_TEST_HOME_PAGE)},
        {KVRProperty::PlanesOffAtStart, false},
        {KVRProperty::ThumbnailsEnabled, true},
        {KVRProperty::BackgroundColor, Color3f(0, 0, 0)},
        {KVRProperty::BackgroundColorChoices, {}},
        {KVRProperty::ColorPalettes, {}},
        {KVRProperty::ColorPalette, {}},
        {KVRProperty::HighlightColor, Color4b(0, 0, 0, 0)},
        {KVRProperty::loadAllDatasetsOnStartup, false},
        {KVRProperty::unloadDatasetOnSwitch, false},
        {KVRProperty::ExportImages, true},
        {KVRProperty::Stereo, false},
        {KVRProperty::StateSharing, true},
        {KVRProperty::pronunciations, true},
        {KVRProperty::DisableUpdates, false},
        {KVRProperty::DisableHideCheck, true},
        {KVRProperty::DebugOptions, false},
        {KVRProperty::TableGestures, false},
        {KVRProperty::Belcaro, false},
        {KVRProperty::Fullscreen, false},
        {KVRProperty::PinsEnabled, true},
        {KVRProperty::TableLayout, true},
    };
    // An assertion that ends the test, because the loop indexes order by the table's length. It
    // also catches a default that was added without a row here.
    ASSERT_EQ(order.size(), defaults.size());
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        SCOPED_TRACE(static_cast<int>(defaults[i].property));
        EXPECT_EQ(order[i], defaults[i].property);
        if (defaults[i].value.has_value())
            EXPECT_TRUE(sameValue(store.valueSlot(defaults[i].property), defaults[i].value));
    }
    // This property gets no default, so its slot must still be empty rather than hold false.
    EXPECT_FALSE(store.valueSlot(KVRProperty::ForceUpdateCheck).has_value());
}

TEST_F(cDefaultPropertiesTest, UnloadsDatasetsOnSwitchOnlyBelowTwelveBillionBytes) {
    // The rows sit on both sides of the limit and on it: exactly 12,000,000,000 bytes already
    // counts as enough. They share one store, so the second row also shows that applying the
    // defaults again replaces the true left by the first.
    const struct {
        std::uint64_t memory;
        bool unload;
    } rows[]{{11'999'999'999, true}, {12'000'000'000, false}, {12'000'000'001, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.memory);
        applyDefaultProperties(row.memory);
        EXPECT_EQ(store.getBool(KVRProperty::unloadDatasetOnSwitch), row.unload);
    }
}

TEST_F(cDefaultPropertiesTest, BackgroundChoicesAreTheSixNamedColours) {
    applyDefaultProperties(0);
    // The cast to a reference throws if the slot holds another type, so the list must be stored as
    // exactly BackgroundColorChoiceList.
    const auto& choices = std::any_cast<const BackgroundColorChoiceList&>(store.valueSlot(KVRProperty::BackgroundColorChoices));
    // Colours as bytes / 255; names from the English string table.
    const BackgroundColorChoiceList expected{
        {Color3f(0, 0, 0), zemCore::cString(u"Black")},
        {Color3f(0.2f, 0.2f, 0.2f), zemCore::cString(u"Dark Gray")},
        {Color3f(179 / 255.0f, 179 / 255.0f, 179 / 255.0f), zemCore::cString(u"Light Gray")},
        {Color3f(1, 1, 1), zemCore::cString(u"White")},
        {Color3f(70 / 255.0f, 108 / 255.0f, 128 / 255.0f), zemCore::cString(u"Blue")},
        {Color3f(70 / 255.0f, 128 / 255.0f, 123 / 255.0f), zemCore::cString(u"Green")},
    };
    // Compares the whole list, so the order of the choices counts as well as each colour and name.
    // Dark Gray's 0.2 is the byte 51, as 51 / 255 = 0.2.
    EXPECT_EQ(choices, expected);
}

TEST_F(cDefaultPropertiesTest, BackgroundChoicesTakeTheInterfaceLanguage) {
    // The language is switched before the list is made, since the names are looked up at that
    // moment. Index 3 is the entry called White in English.
    setCurrentCode(u"ja");
    const BackgroundColorChoiceList choices = makeBackgroundColorChoices();
    EXPECT_EQ(choices[3].second, zemCore::cString(u"白"));
}

TEST_F(cDefaultPropertiesTest, PaletteIsTheFirstOfTheDefaultPalettes) {
    applyDefaultProperties(0);
    using Palettes = std::vector<std::shared_ptr<zemUI::cColorPalette>>;
    const auto& palettes = std::any_cast<const Palettes&>(store.valueSlot(KVRProperty::ColorPalettes));
    ASSERT_EQ(palettes.size(), 1u);
    // Compares shared pointers, so the current palette must be the very object at the front of the
    // list, not a copy with the same colours.
    EXPECT_EQ(std::any_cast<std::shared_ptr<zemUI::cColorPalette>>(store.valueSlot(KVRProperty::ColorPalette)),
              palettes.front());
    EXPECT_EQ(palettes.front()->getName(), zemCore::cString(u"Default Colors"));
    const std::vector<Color4b> colors = palettes.front()->getColors();
    // Guards the index below; the first, sixth and last of the twelve colours then stand as
    // samples for the rest.
    ASSERT_EQ(colors.size(), 12u);
    EXPECT_EQ(colors.front(), Color4b(0, 192, 199, 255));
    EXPECT_EQ(colors[5], Color4b(71, 226, 111, 255));
    EXPECT_EQ(colors.back(), Color4b(155, 236, 84, 255));
}

}  // namespace
}  // namespace Lumivor
