#pragma once

#include <cstdint>
#include <functional>
#include <memory>

// The Windows Runtime's UI settings (Windows.UI.ViewManagement.UISettings):
// the colours of the user's appearance, of which the program reads the six
// accent shades. This platform has no accent setting: the settings answer a
// blue family of our own, six distinct shades that read on light and on dark
// backgrounds alike, which tests may change. Any thread.
namespace host {

// The colour kinds, with the numbers of Windows.UI.ViewManagement.UIColorType.
enum class UIColorType : std::int32_t {
    Background = 0,
    Foreground = 1,
    AccentDark3 = 2,
    AccentDark2 = 3,
    AccentDark1 = 4,
    Accent = 5,
    AccentLight1 = 6,
    AccentLight2 = 7,
    AccentLight3 = 8,
    Complement = 9,
};

// A colour as Windows.UI.Color holds it: bytes 0 to 255, alpha 255 opaque.
struct sUIColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    bool operator==(const sUIColor&) const = default;
};

// Failure codes of the settings, with Windows' numbers.
inline constexpr std::int32_t uiSettingsNotImplemented = static_cast<std::int32_t>(0x80004001u);  // E_NOTIMPL

// One settings object, as an activation makes it.
class cUISettings {
public:
    virtual ~cUISettings() = default;

    // 0 (S_OK) with the colour, or a failure code with the colour left as it
    // was. The platform's settings answer the six accent shades and
    // uiSettingsNotImplemented for every other kind.
    [[nodiscard]] virtual std::int32_t getColorValue(UIColorType type, sUIColor& color) const = 0;
};

// Makes a settings object: 0 (S_OK) and the object, or the failing code and
// an empty pointer. The platform's activation factory is made by the first
// activation and kept for every later one.
[[nodiscard]] std::int32_t activateUISettings(std::shared_ptr<cUISettings>& settings);

// Tests replace the activation with their own (a fake whose activation or
// colour reads fail with a code of its choosing); an empty function brings
// back the platform's. Returns the previous replacement, empty when the
// platform's was in place.
using UISettingsActivation = std::function<std::int32_t(std::shared_ptr<cUISettings>&)>;
UISettingsActivation setUISettingsActivation(UISettingsActivation activation);

// The shade the platform's settings answer for an accent kind from now on;
// other kinds are ignored. resetAccentColors brings back the defaults.
void setAccentColor(UIColorType type, const sUIColor& color);
void resetAccentColors();

}  // namespace host
