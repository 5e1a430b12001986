/*
 * Builds the light and dark Windows themes from two static tables and a few colours read from the
 * system. Each table entry names either a fixed colour or a system source; a constructor first
 * reads the system colours, then resolves the entries into plain colours in the theme's own map.
 * One instance of each theme is kept in a function-local static and handed out by raw pointer as
 * the current theme or copied for a caller. Because colours are resolved at construction, new
 * system colours are seen only by a theme built afterwards.
 */
#include "ui/overlay/cOverlayControlWindowsTheme.h"

#include "ui/input/AppsUseLightTheme.h"

#include "core/cExceptionBase.h"

#include "host/gdi/gdi.h"
#include "host/system/uiSettings.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zemUI {

namespace {

using ThemeColor = zemMath::Color4<float>;

// Where a colour of a Windows theme comes from.
enum class WindowsThemeSource {
    Fixed,
    Highlight,
    HighlightText,
    ButtonFace,
    Accent1,
    // Accent1 with a step added to red, green and blue; the system is not asked for this shade.
    Accent1Lighter,
    Accent1Darker,
    Accent2,
    Accent3,
};

// One row of a theme table. The fixed colour counts only when the source is Fixed; for the other
// sources it stays at its default and is not read.
struct sWindowsThemeColor {
    OverlayThemeColorId id;
    WindowsThemeSource source;
    ThemeColor fixed;
};

// The colours a theme reads from the system when it is built.
struct sWindowsThemeSystemColors {
    ThemeColor highlight;
    ThemeColor highlightText;
    // Filled by the light theme only. The dark table has no ButtonFace entry, so one added there
    // would need the dark constructor to read this colour as well.
    ThemeColor buttonFace;
    ThemeColor accent1;
    ThemeColor accent2;
    ThemeColor accent3;
};

// Opaque unless an alpha is given; the dark table gives 0 for id 5, which makes that colour fully
// transparent.
sWindowsThemeColor themeFixed(OverlayThemeColorId id, float red, float green, float blue, float alpha = 1.0f) {
    return {id, WindowsThemeSource::Fixed, ThemeColor(red, green, blue, alpha)};
}

sWindowsThemeColor themeGrey(OverlayThemeColorId id, float level) { return themeFixed(id, level, level, level); }

sWindowsThemeColor themeFromSystem(OverlayThemeColorId id, WindowsThemeSource source) { return {id, source, {}}; }

const std::vector<sWindowsThemeColor>& lightThemeColors() {
    using S = WindowsThemeSource;
    // Built on the first call and kept. The rows hold sources rather than system colours, so the
    // table stays valid when forgetSystemThemes drops the themes built from it.
    static const std::vector<sWindowsThemeColor> colors = {
        themeGrey(0, 0), themeGrey(1, 0.5f), themeGrey(2, 0.25f), themeGrey(3, 0.6f), themeFromSystem(4, S::HighlightText), themeGrey(5, 1),
        themeGrey(6, 0), themeFromSystem(7, S::Highlight), themeGrey(8, 1), themeFixed(9, 0.8f, 0.9f, 1),
        themeFixed(10, 0.5f, 0.53f, 0.56f), themeFromSystem(11, S::Accent1), themeGrey(12, 0.75f), themeGrey(13, 0.94f),
        themeGrey(14, 0.52f), themeGrey(15, 0.35f), themeGrey(16, 0.3f), themeGrey(17, 0.35f), themeGrey(18, 0), themeGrey(19, 1),
        themeGrey(20, 0.98f), themeFromSystem(21, S::Accent1), themeFromSystem(22, S::Accent2), themeGrey(23, 0.92f),
        themeFromSystem(24, S::Accent3), themeFromSystem(25, S::Accent3), themeGrey(26, 0.96f), themeFromSystem(27, S::Accent1Darker),
        themeFromSystem(28, S::Accent2), themeGrey(29, 0.6f), themeGrey(30, 0), themeFromSystem(31, S::Accent1),
        themeFromSystem(32, S::Accent2), themeGrey(33, 0.25f), themeFromSystem(34, S::Accent1Lighter), themeFromSystem(35, S::Accent3),
        themeGrey(36, 0.35f), themeFromSystem(37, S::Accent1Lighter), themeFromSystem(38, S::Accent2), themeGrey(39, 0.55f),
        themeFromSystem(41, S::Accent1), themeFromSystem(42, S::Accent1Lighter), themeFromSystem(43, S::Accent1Darker),
        themeFixed(44, 0.04f, 0.29f, 0.74f), themeGrey(45, 0.65f), themeGrey(46, 0.25f), themeFixed(47, 0.37f, 0.83f, 0.97f),
        themeGrey(48, 0), themeGrey(49, 0.5f), themeGrey(50, 0), themeGrey(51, 1), themeFixed(52, 0.08f, 0.4f, 0.85f), themeGrey(53, 0.25f),
        themeFromSystem(54, S::ButtonFace), themeFromSystem(55, S::ButtonFace), themeGrey(56, 0.9f), themeGrey(57, 0.96f),
    };
    return colors;
}

const std::vector<sWindowsThemeColor>& darkThemeColors() {
    using S = WindowsThemeSource;
    // Holds the same ids as the light table. There is no fallback from one theme to the other: an
    // id added to only one table reads as magenta under the other theme. The shifted accents are
    // not simply mirrored: ids 27 and 34 swap lighter and darker between the themes, while 37, 42
    // and 43 shift the same way in both.
    static const std::vector<sWindowsThemeColor> colors = {
        themeGrey(0, 1), themeGrey(1, 0.5f), themeGrey(2, 0.75f), themeGrey(3, 0.4f), themeFromSystem(4, S::HighlightText),
        themeFixed(5, 0, 0, 0, 0), themeGrey(6, 1), themeFromSystem(7, S::Highlight), themeFixed(8, 0.16f, 0.18f, 0.2f),
        themeFixed(9, 0.45f, 0.45f, 0.45f, 0.8f), themeFixed(10, 0.5f, 0.53f, 0.56f), themeFromSystem(11, S::Accent1),
        themeGrey(12, 0.75f), themeGrey(13, 0.18f), themeGrey(14, 0.3f), themeGrey(15, 0.6f), themeGrey(16, 0.65f), themeGrey(17, 0.63f),
        themeGrey(18, 1), themeGrey(19, 0), themeGrey(20, 0.2f), themeFromSystem(21, S::Accent1), themeFromSystem(22, S::Accent2),
        themeGrey(23, 0.15f), themeFromSystem(24, S::Accent3), themeFromSystem(25, S::Accent3), themeGrey(26, 0.25f),
        themeFromSystem(27, S::Accent1Lighter), themeFromSystem(28, S::Accent2), themeGrey(29, 0.4f), themeGrey(30, 1),
        themeFromSystem(31, S::Accent1), themeFromSystem(32, S::Accent2), themeGrey(33, 0.75f), themeFromSystem(34, S::Accent1Darker),
        themeFromSystem(35, S::Accent3), themeGrey(36, 0.65f), themeFromSystem(37, S::Accent1Lighter), themeFromSystem(38, S::Accent2),
        themeGrey(39, 0.45f), themeFromSystem(41, S::Accent1), themeFromSystem(42, S::Accent1Lighter),
        themeFromSystem(43, S::Accent1Darker), themeFixed(44, 0.04f, 0.29f, 0.74f), themeGrey(45, 0.65f), themeGrey(46, 0.25f),
        themeFixed(47, 0.37f, 0.83f, 0.97f), themeGrey(48, 1), themeGrey(49, 0.5f), themeGrey(50, 1), themeGrey(51, 0),
        themeFixed(52, 0.08f, 0.4f, 0.85f), themeGrey(53, 0.75f), themeGrey(54, 0.1255f), themeGrey(55, 0.1255f),
        themeFixed(56, 0.239f, 0.239f, 0.251f), themeGrey(57, 0.1686f),
    };
    return colors;
}

// Both themes set the same numbers; metric 13 is never set.
constexpr std::pair<OverlayThemeMetricId, int> kWindowsThemeMetrics[] = {
    {0, 2},  {1, 2},  {2, 8},  {3, 10}, {4, 12},  {5, 12}, {6, 10}, {7, 2},  {8, 4},  {9, 2},
    {10, 6}, {11, 3}, {12, 8}, {14, 3}, {15, 16}, {16, 3}, {17, 5}, {18, 3}, {19, 3}, {20, 16},
};

// Red, green and blue moved by step and kept within 0 to 1; alpha unchanged.
ThemeColor shiftedThemeColor(const ThemeColor& color, float step) {
    // Each channel is clamped on its own, so a bright colour can change hue as well as lightness:
    // (0.95, 0.4, 0) moved by 0.1 becomes (1, 0.5, 0.1).
    auto channel = [step](float value) { return std::clamp(value + step, 0.0f, 1.0f); };
    return ThemeColor(channel(color.red), channel(color.green), channel(color.blue), color.alpha);
}

ThemeColor sysThemeColor(int index) {
    // A COLORREF carries no alpha, so the result is made opaque. Channels go from 0 to 255 into 0
    // to 1: 51 becomes 0.2.
    const host::COLORREF value = host::getSysColor(index);
    return ThemeColor(host::getRValue(value) / 255.0f, host::getGValue(value) / 255.0f,
                      host::getBValue(value) / 255.0f, 1.0f);
}

// The three accent shades of one theme, each keeping the alpha the settings
// report. The settings object lives only while the shades are read.
void readAccentColors(std::initializer_list<host::UIColorType> kinds, sWindowsThemeSystemColors& colors) {
    std::shared_ptr<host::cUISettings> settings;
    const std::int32_t activated = host::activateUISettings(settings);
    // Only 0 counts as success, and a missing object is refused even then, so settings can be used
    // below without another check.
    if (activated != 0 || !settings)
        throw zemCore::cExceptionBase(zemCore::cString::format(
            "Windows.UI.ViewManagement.UISettings cannot be activated. HRESULT = %08X",
            static_cast<std::uint32_t>(activated)));
    // The shades are stored in the order of kinds. There are three targets, so a caller may pass
    // at most three kinds; with fewer, the remaining accents keep their defaults.
    ThemeColor* targets[] = {&colors.accent1, &colors.accent2, &colors.accent3};
    std::size_t at = 0;
    for (host::UIColorType kind : kinds) {
        host::sUIColor color;
        const std::int32_t read = settings->getColorValue(kind, color);
        // A failure part way leaves some accents written, which does no harm: the struct is local
        // to the theme constructor, and that fails with the same exception.
        if (read != 0)
            throw zemCore::cExceptionBase(zemCore::cString::format(
                "The accent colour %d cannot be read. HRESULT = %08X", static_cast<int>(kind),
                static_cast<std::uint32_t>(read)));
        *targets[at++] = ThemeColor(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
    }
}

ThemeColor sourcedColor(const sWindowsThemeColor& entry, const sWindowsThemeSystemColors& system) {
    // A tenth of the full range, about 25 steps of 255.
    constexpr float kStep = 0.1f;
    switch (entry.source) {
        case WindowsThemeSource::Fixed: return entry.fixed;
        case WindowsThemeSource::Highlight: return system.highlight;
        case WindowsThemeSource::HighlightText: return system.highlightText;
        case WindowsThemeSource::ButtonFace: return system.buttonFace;
        case WindowsThemeSource::Accent1: return system.accent1;
        case WindowsThemeSource::Accent1Lighter: return shiftedThemeColor(system.accent1, kStep);
        case WindowsThemeSource::Accent1Darker: return shiftedThemeColor(system.accent1, -kStep);
        case WindowsThemeSource::Accent2: return system.accent2;
        case WindowsThemeSource::Accent3: return system.accent3;
    }
    // Every enumerator returns above; this is reached only by a value outside the enumeration.
    return entry.fixed;
}

void fillWindowsTheme(cOverlayControlTheme& theme, const std::vector<sWindowsThemeColor>& colors,
                      const sWindowsThemeSystemColors& system) {
    // Colours are stored resolved, so the theme keeps no link to the system values or to the
    // table.
    for (const sWindowsThemeColor& entry : colors) theme.setColor(entry.id, sourcedColor(entry, system));
    for (const auto& [id, value] : kWindowsThemeMetrics) theme.setMetric(id, value);
}

// Returns the owning pointer itself, by reference, so that callers can fill it on first use and
// reset it. It is empty until then.
std::unique_ptr<cOverlayControlWindowsTheme>& lightInstance() {
    static std::unique_ptr<cOverlayControlWindowsTheme> instance;
    return instance;
}

std::unique_ptr<cOverlayControlWindowsDarkTheme>& darkInstance() {
    static std::unique_ptr<cOverlayControlWindowsDarkTheme> instance;
    return instance;
}

// The instance of the user's app mode, built on first use.
cOverlayControlTheme& systemThemeInstance() {
    if (appsUseLightTheme()) {
        auto& dark = darkInstance();
        // The pointer is assigned only after the constructor has finished. If reading an accent
        // throws, it stays empty and the next call tries to build again.
        if (!dark) dark = std::make_unique<cOverlayControlWindowsDarkTheme>();
        return *dark;
    }
    auto& light = lightInstance();
    if (!light) light = std::make_unique<cOverlayControlWindowsTheme>();
    return *light;
}

}  // namespace

cOverlayControlWindowsTheme::cOverlayControlWindowsTheme() {
    sWindowsThemeSystemColors system;
    system.highlight = sysThemeColor(host::COLOR_HIGHLIGHT);
    system.highlightText = sysThemeColor(host::COLOR_HIGHLIGHTTEXT);
    system.buttonFace = sysThemeColor(host::COLOR_BTNFACE);
    // The accents have to be read before fillWindowsTheme, which copies them out of the struct at
    // once.
    readAccentColors({host::UIColorType::AccentLight1, host::UIColorType::AccentLight2, host::UIColorType::AccentLight3},
                     system);
    fillWindowsTheme(*this, lightThemeColors(), system);
}

cOverlayControlWindowsTheme::~cOverlayControlWindowsTheme() = default;

cOverlayControlWindowsDarkTheme::cOverlayControlWindowsDarkTheme() {
    sWindowsThemeSystemColors system;
    system.highlight = sysThemeColor(host::COLOR_HIGHLIGHT);
    system.highlightText = sysThemeColor(host::COLOR_HIGHLIGHTTEXT);
    readAccentColors({host::UIColorType::AccentDark1, host::UIColorType::AccentDark2, host::UIColorType::AccentDark3},
                     system);
    fillWindowsTheme(*this, darkThemeColors(), system);
}

cOverlayControlWindowsDarkTheme::~cOverlayControlWindowsDarkTheme() = default;

void selectSystemTheme() { setCurrentTheme(&systemThemeInstance()); }

std::shared_ptr<cOverlayControlTheme> copySystemTheme() {
    cOverlayControlTheme& instance = systemThemeInstance();
    // The instance comes back as the base class, and copying it as such would slice off the
    // derived class. The cast finds the real one; the dark theme is not derived from the light
    // one, so a failed cast leaves only the light theme for the static_cast below.
    if (auto* dark = dynamic_cast<cOverlayControlWindowsDarkTheme*>(&instance))
        return std::make_shared<cOverlayControlWindowsDarkTheme>(*dark);
    return std::make_shared<cOverlayControlWindowsTheme>(static_cast<cOverlayControlWindowsTheme&>(instance));
}

void forgetSystemThemes() {
    cOverlayControlTheme* current = getCurrentTheme();
    // This has to come before the resets, or the current theme would point to a destroyed object.
    // An instance not yet built compares as null, and with no current theme the call then just
    // sets null again. A current theme that is neither instance is left in place. Copies made by
    // copySystemTheme own their tables and are not affected.
    if (current == lightInstance().get() || current == darkInstance().get()) setCurrentTheme(nullptr);
    lightInstance().reset();
    darkInstance().reset();
}

}  // namespace zemUI
