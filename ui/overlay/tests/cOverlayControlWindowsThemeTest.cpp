/*
 * Builds the light and dark system themes from injected colours and compares them with one table
 * of expected values. Each theme reads the system colours and accent shades when it is
 * constructed; selectSystemTheme() keeps one instance for the app mode and makes it current, and
 * copySystemTheme() hands out separate copies. Instances, system colours, accent shades and the
 * current theme pointer are shared by the whole process, so the fixture saves or resets them
 * around each test. The last test makes the accent source fail and checks that nothing is left
 * half done.
 */
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "ui/testing/ScopedDesktopRegistry.h"

#include "core/cExceptionBase.h"

#include "host/gdi/gdi.h"
#include "host/system/uiSettings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zemMath::Color4;
using zemUI::cOverlayControlTheme;

// Injected system colours and accent shades: bytes in steps of 51, which are
// fifths, so that every expected value is a short decimal. The first light
// accent (1, 0.4, 0, 0.8) meets both limits when made lighter and darker, and
// the accents' own alpha shows through.
class cWindowsThemeTest : public testing::Test {
protected:
    void SetUp() override {
        // A theme built earlier would keep the colours of its own time, so it is dropped before
        // the injected ones are set.
        zemUI::forgetSystemThemes();
        mSavedTheme = zemUI::getCurrentTheme();
        mHighlight = host::getSysColor(host::COLOR_HIGHLIGHT);
        mHighlightText = host::getSysColor(host::COLOR_HIGHLIGHTTEXT);
        mButtonFace = host::getSysColor(host::COLOR_BTNFACE);
        // Divided by 255, the bytes give 0.2, 0.4 and 0.8, the expected highlight below.
        host::setSysColor(host::COLOR_HIGHLIGHT, host::rgb(51, 102, 204));
        host::setSysColor(host::COLOR_HIGHLIGHTTEXT, host::rgb(204, 153, 102));
        host::setSysColor(host::COLOR_BTNFACE, host::rgb(153, 204, 255));
        host::setAccentColor(host::UIColorType::AccentLight1, {255, 102, 0, 204});
        host::setAccentColor(host::UIColorType::AccentLight2, {0, 51, 102, 255});
        host::setAccentColor(host::UIColorType::AccentLight3, {102, 153, 204, 255});
        // The first dark accent carries alpha 102, which is 0.4, and its made shades must keep it.
        host::setAccentColor(host::UIColorType::AccentDark1, {204, 153, 51, 102});
        host::setAccentColor(host::UIColorType::AccentDark2, {153, 102, 51, 255});
        host::setAccentColor(host::UIColorType::AccentDark3, {255, 204, 0, 255});
    }
    void TearDown() override {
        // The built themes hold injected colours and must not reach the next test. The current
        // pointer then goes back to the saved theme instead of staying on one of them.
        zemUI::forgetSystemThemes();
        zemUI::setCurrentTheme(mSavedTheme);
        host::setUISettingsActivation(nullptr);
        // System colours are put back by hand, because the registry helper resets only the accent
        // shades.
        host::setSysColor(host::COLOR_HIGHLIGHT, mHighlight);
        host::setSysColor(host::COLOR_HIGHLIGHTTEXT, mHighlightText);
        host::setSysColor(host::COLOR_BTNFACE, mButtonFace);
    }

    // Also resets the accent shades at the end.
    zemUITest::cScopedDesktopRegistry mDesktop;

private:
    cOverlayControlTheme* mSavedTheme = nullptr;
    host::COLORREF mHighlight = 0;
    host::COLORREF mHighlightText = 0;
    host::COLORREF mButtonFace = 0;
};

// One id with its expected colour in each theme, so a single table serves both.
struct sThemeColorRow {
    int id;
    Color4<float> light;
    Color4<float> dark;
};

Color4<float> expectedGrey(float level) { return {level, level, level, 1}; }

// A few colours of both themes by id, one of each source: fixed greys that
// the dark theme turns around, the injected system colours, the first
// accent shade and the shades made 0.1 lighter and darker from it, the
// other two shades, and the fixed colours both themes share or the dark one
// replaces.
const Color4<float> kInjectedHighlight(0.2f, 0.4f, 0.8f, 1);
const Color4<float> kInjectedHighlightText(0.8f, 0.6f, 0.4f, 1);
const Color4<float> kInjectedButtonFace(0.6f, 0.8f, 1, 1);
const Color4<float> kLightAccent1(1, 0.4f, 0, 0.8f);
// Each channel gains 0.1 but stops at 1: red stays 1, green goes from 0.4 to 0.5 and blue from 0
// to 0.1. Alpha is left alone.
const Color4<float> kLightAccent1Lighter(1, 0.5f, 0.1f, 0.8f);
// The other limit: red drops to 0.9 and green to 0.3, while blue cannot go below 0.
const Color4<float> kLightAccent1Darker(0.9f, 0.3f, 0, 0.8f);
const Color4<float> kDarkAccent1(0.8f, 0.6f, 0.2f, 0.4f);
// No limit is met here: 0.8, 0.6 and 0.2 each rise by 0.1.
const Color4<float> kDarkAccent1Lighter(0.9f, 0.7f, 0.3f, 0.4f);
const Color4<float> kDarkAccent1Darker(0.7f, 0.5f, 0.1f, 0.4f);

// Ids 27 and 34 swap direction between the themes: 27 is the darker shade in light and the lighter
// one in dark, and 34 the reverse. Ids 22 and 24 come from the second and third accents, so 0, 51,
// 102 reads as 0, 0.2, 0.4. Id 5 is all zero in dark but still a stored colour; an absent id would
// read magenta.
const sThemeColorRow kWindowsThemeColors[] = {
    {0, expectedGrey(0), expectedGrey(1)},
    {2, expectedGrey(0.25f), expectedGrey(0.75f)},
    {4, kInjectedHighlightText, kInjectedHighlightText},
    {5, expectedGrey(1), {0, 0, 0, 0}},
    {7, kInjectedHighlight, kInjectedHighlight},
    {11, kLightAccent1, kDarkAccent1},
    {22, {0, 0.2f, 0.4f, 1}, {0.6f, 0.4f, 0.2f, 1}},
    {24, {0.4f, 0.6f, 0.8f, 1}, {1, 0.8f, 0, 1}},
    {27, kLightAccent1Darker, kDarkAccent1Lighter},
    {34, kLightAccent1Lighter, kDarkAccent1Darker},
    {44, {0.04f, 0.29f, 0.74f, 1}, {0.04f, 0.29f, 0.74f, 1}},
    {54, kInjectedButtonFace, expectedGrey(0.1255f)},
    {56, expectedGrey(0.9f), {0.239f, 0.239f, 0.251f, 1}},
};

// Ids with their metric values; there is one value each because both themes share them.
const std::pair<int, int> kWindowsThemeMetricRows[] = {{0, 2}, {2, 8}, {4, 12}, {15, 16}, {20, 16}};

// Compares with a small tolerance, since dividing bytes by 255 and adding or subtracting 0.1 do
// not give exact floats.
void expectColor(const cOverlayControlTheme& theme, int id, const Color4<float>& expected) {
    const Color4<float> actual = theme.getColor(id);
    EXPECT_NEAR(actual.red, expected.red, 1e-4f) << "colour " << id;
    EXPECT_NEAR(actual.green, expected.green, 1e-4f) << "colour " << id;
    EXPECT_NEAR(actual.blue, expected.blue, 1e-4f) << "colour " << id;
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-4f) << "colour " << id;
}

void expectWindowsTheme(const cOverlayControlTheme& theme, bool dark) {
    for (const sThemeColorRow& row : kWindowsThemeColors) expectColor(theme, row.id, dark ? row.dark : row.light);
    // Some ids are deliberately expected to be absent. The has-checks are needed because a lookup
    // always returns something.
    EXPECT_FALSE(theme.hasColor(40));
    EXPECT_EQ(theme.getColor(40), Color4<float>(1, 0, 1, 1));
    EXPECT_FALSE(theme.hasColor(58));
    for (const auto& [id, value] : kWindowsThemeMetricRows) EXPECT_EQ(theme.getMetric(id), value) << "metric " << id;
    EXPECT_FALSE(theme.hasMetric(13));
    EXPECT_FALSE(theme.hasMetric(21));
}

TEST_F(cWindowsThemeTest, BuildsBothThemesFromTheirSources) {
    {
        SCOPED_TRACE("light");
        // Constructing the class directly tests the colours alone, apart from the app mode and the
        // stored instance.
        expectWindowsTheme(zemUI::cOverlayControlWindowsTheme(), false);
    }
    {
        SCOPED_TRACE("dark");
        expectWindowsTheme(zemUI::cOverlayControlWindowsDarkTheme(), true);
    }
}

TEST_F(cWindowsThemeTest, SelectsTheInstanceOfTheAppModeOnce) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark apps" : "light apps");
        // Each pass starts without a built theme. The remembered app mode is dropped only after
        // the registry value changes, so that the selection reads the new one.
        zemUI::forgetSystemThemes();
        mDesktop.setAppsUseLightTheme(!dark);
        zemUI::forgetAppsUseLightTheme();
        zemUI::selectSystemTheme();
        cOverlayControlTheme* chosen = zemUI::getCurrentTheme();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(dynamic_cast<zemUI::cOverlayControlWindowsDarkTheme*>(chosen) != nullptr, dark);
        expectColor(*chosen, 0, expectedGrey(dark ? 1.0f : 0.0f));
        expectColor(*chosen, 54, dark ? expectedGrey(0.1255f) : kInjectedButtonFace);
        // Changes a source after the theme was built. Selecting again must return the same object
        // with the old highlight, which shows that nothing was read anew.
        host::setSysColor(host::COLOR_HIGHLIGHT, host::rgb(0, 0, 0));
        zemUI::selectSystemTheme();
        EXPECT_EQ(zemUI::getCurrentTheme(), chosen) << "one instance";
        SCOPED_TRACE("built once, with the colours of that moment");
        expectColor(*chosen, 7, kInjectedHighlight);
        // Put back for the next pass, which builds the dark theme from scratch and would otherwise
        // pick up black.
        host::setSysColor(host::COLOR_HIGHLIGHT, host::rgb(51, 102, 204));
    }
}

TEST_F(cWindowsThemeTest, CopiesAreNewAndIndependentOfTheInstance) {
    // Dark mode makes the class check below meaningful: a copy reduced to the base theme would
    // fail the cast.
    mDesktop.setAppsUseLightTheme(false);
    zemUI::selectSystemTheme();
    const std::shared_ptr<cOverlayControlTheme> first = zemUI::copySystemTheme();
    const std::shared_ptr<cOverlayControlTheme> second = zemUI::copySystemTheme();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first.get(), zemUI::getCurrentTheme());
    EXPECT_NE(dynamic_cast<zemUI::cOverlayControlWindowsDarkTheme*>(first.get()), nullptr) << "the instance's class";
    expectWindowsTheme(*first, true);
    // Id 0 is white in the dark theme, so a change leaking into the instance or the other copy
    // would show as red.
    first->setColor(0, {1, 0, 0, 1});
    expectColor(*zemUI::getCurrentTheme(), 0, expectedGrey(1));
    expectColor(*second, 0, expectedGrey(1));
}

// A fake settings object whose colour reads fail with a chosen code.
class cFailingUISettings : public host::cUISettings {
public:
    explicit cFailingUISettings(std::int32_t code) : mCode(code) {}
    // Reports failure through the return code alone and leaves the output colour unwritten.
    std::int32_t getColorValue(host::UIColorType, host::sUIColor&) const override { return mCode; }

private:
    std::int32_t mCode;
};

TEST_F(cWindowsThemeTest, AFailedAccentReadStoresNothingAndKeepsTheCurrentTheme) {
    cOverlayControlTheme previous;
    zemUI::setCurrentTheme(&previous);
    struct sCase {
        const char* what;
        host::UISettingsActivation activation;
        const char* code;
    };
    const sCase cases[] = {
        {"a colour read fails",
         [](std::shared_ptr<host::cUISettings>& settings) {
             // Activation itself succeeds by returning 0, so the failure comes later, from the
             // first colour read. The second case fails earlier and supplies no settings object.
             // The cast turns the code into a negative 32-bit value, while the message is expected
             // to show it as unsigned hex.
             settings = std::make_shared<cFailingUISettings>(static_cast<std::int32_t>(0x80070005u));
             return 0;
         },
         "HRESULT = 80070005"},
        {"the activation fails",
         [](std::shared_ptr<host::cUISettings>&) { return static_cast<std::int32_t>(0x80040154u); },
         "HRESULT = 80040154"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::setUISettingsActivation(c.activation);
        // Written out instead of using EXPECT_THROW because the message has to be inspected for
        // the code.
        try {
            zemUI::selectSystemTheme();
            ADD_FAILURE() << "no failure";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_TRUE(failure.message.contains(c.code)) << failure.message.utf8();
        }
        // The current theme may change only once the new one is completely built.
        EXPECT_EQ(zemUI::getCurrentTheme(), &previous);
        // The source is still failing, so a copy has to throw as well; a stored instance could
        // have been copied without reading any accents.
        EXPECT_THROW(zemUI::copySystemTheme(), zemCore::cExceptionBase) << "no instance was stored";
    }
    host::setUISettingsActivation(nullptr);
    // The same call works as soon as the source does, without forgetting anything first, so the
    // earlier failures are not remembered. It also moves the current pointer off the local theme
    // before that is destroyed.
    zemUI::selectSystemTheme();
    ASSERT_NE(zemUI::getCurrentTheme(), &previous);
    expectWindowsTheme(*zemUI::getCurrentTheme(), false);
}

}  // namespace
