/*
 * Checks what appsUseLightTheme answers for different registry contents and that it keeps its
 * first answer. Each case sets up a scoped registry, optionally writes the value, and then asks.
 * The expected results read against the function's name: true stands for dark.
 */
#include "ui/input/AppsUseLightTheme.h"

#include "ui/testing/ScopedDesktopRegistry.h"

#include <gtest/gtest.h>

namespace {

using zemUITest::cScopedDesktopRegistry;

// True means the dark mode: the answers of the shell's query, by what the
// registry holds.
TEST(AppsUseLightThemeTest, AnswersDarkForZeroOrAMissingKeyAndLightOtherwise) {
    struct sCase {
        const char* what;
        bool systemValues;
        std::uint32_t type;
        std::vector<std::uint8_t> data;  // none: the value is not set
        bool dark;
    };
    // The bytes are little-endian: {0, 1, 0, 0} is 256, whose lowest byte is 0, so this row fails
    // if only that byte is tested. The rows with a wrong type or length expect light, unlike the
    // missing key.
    const sCase cases[] = {
        {"the desktop's own value (1)", true, host::REG_NONE, {}, false},
        {"no key at all", false, host::REG_NONE, {}, true},
        {"the value 0", true, host::REG_DWORD, {0, 0, 0, 0}, true},
        {"the value 1", true, host::REG_DWORD, {1, 0, 0, 0}, false},
        {"a value above 255", true, host::REG_DWORD, {0, 1, 0, 0}, false},
        {"a value that is no DWORD", true, host::REG_SZ, {'0', 0}, false},
        {"a DWORD of three bytes", true, host::REG_DWORD, {0, 0, 0}, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        cScopedDesktopRegistry desktop(c.systemValues);
        // Rows without data leave the registry as the constructor made it, with or without the
        // system values.
        if (!c.data.empty()) desktop.setAppsMode(c.type, c.data);
        EXPECT_EQ(zemUI::appsUseLightTheme(), c.dark);
    }
}

TEST(AppsUseLightThemeTest, ReadsOncePerProcessUntilForgotten) {
    cScopedDesktopRegistry desktop;
    desktop.setAppsUseLightTheme(false);
    EXPECT_TRUE(zemUI::appsUseLightTheme());
    // The registry now says light, but the answer stays dark until forgetAppsUseLightTheme drops
    // it.
    desktop.setAppsUseLightTheme(true);
    EXPECT_TRUE(zemUI::appsUseLightTheme()) << "the first answer is kept";
    zemUI::forgetAppsUseLightTheme();
    EXPECT_FALSE(zemUI::appsUseLightTheme());
}

}  // namespace
