#include "host/system/uiSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using host::UIColorType;

constexpr UIColorType kAccentKinds[] = {UIColorType::AccentDark3, UIColorType::AccentDark2, UIColorType::AccentDark1,
                                        UIColorType::AccentLight1, UIColorType::AccentLight2, UIColorType::AccentLight3};

host::sUIColor readColor(UIColorType type, std::int32_t expectedResult = 0) {
    std::shared_ptr<host::cUISettings> settings;
    EXPECT_EQ(host::activateUISettings(settings), 0);
    host::sUIColor color{1, 2, 3, 4};
    EXPECT_EQ(settings->getColorValue(type, color), expectedResult);
    return color;
}

TEST(hostUISettingsTest, AnswersSixDistinctOpaqueAccentShades) {
    std::set<std::tuple<int, int, int>> shades;
    for (UIColorType type : kAccentKinds) {
        const host::sUIColor color = readColor(type);
        EXPECT_EQ(color.alpha, 255);
        shades.insert({color.red, color.green, color.blue});
        EXPECT_GT(color.blue, color.red) << "a blue family";
    }
    EXPECT_EQ(shades.size(), 6u);
    for (UIColorType other : {UIColorType::Background, UIColorType::Accent, UIColorType::Complement})
        EXPECT_EQ(readColor(other, host::uiSettingsNotImplemented), (host::sUIColor{1, 2, 3, 4}))
            << static_cast<int>(other);
}

TEST(hostUISettingsTest, TestsChangeTheShadesAndTheActivation) {
    const host::sUIColor before = readColor(UIColorType::AccentLight2);
    host::setAccentColor(UIColorType::AccentLight2, {10, 20, 30, 128});
    host::setAccentColor(UIColorType::Accent, {1, 1, 1, 1});
    EXPECT_EQ(readColor(UIColorType::AccentLight2), (host::sUIColor{10, 20, 30, 128}));
    host::resetAccentColors();
    EXPECT_EQ(readColor(UIColorType::AccentLight2), before);

    EXPECT_FALSE(host::setUISettingsActivation([](std::shared_ptr<host::cUISettings>&) { return -5; }));
    std::shared_ptr<host::cUISettings> settings;
    EXPECT_EQ(host::activateUISettings(settings), -5);
    EXPECT_FALSE(settings);
    EXPECT_TRUE(host::setUISettingsActivation(nullptr)) << "the fake was in place";
    EXPECT_EQ(host::activateUISettings(settings), 0);
    EXPECT_TRUE(settings);
}

}  // namespace
