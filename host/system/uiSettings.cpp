#include "host/system/uiSettings.h"

#include <array>
#include <mutex>

namespace host {
namespace {

// AccentDark3, AccentDark2, AccentDark1, AccentLight1, AccentLight2,
// AccentLight3 (accentIndex). Contrast against white falls from
// 6.5 (AccentDark3) to 2.7 (AccentLight3) and against a #202020 window rises
// from 2.5 to 6.0: the shades each theme leans on most (AccentLight1 in the
// light one, AccentDark1 in the dark one) keep above 3.5 on their backgrounds.
constexpr std::array<sUIColor, 6> kDefaultAccents = {{
    {24, 92, 178, 255},   // AccentDark3
    {30, 106, 196, 255},  // AccentDark2
    {38, 120, 214, 255},  // AccentDark1
    {52, 134, 226, 255},  // AccentLight1
    {70, 146, 232, 255},  // AccentLight2
    {92, 160, 236, 255},  // AccentLight3
}};

std::mutex gSettingsLock;
std::array<sUIColor, 6> gAccents = kDefaultAccents;
UISettingsActivation gActivation;

bool isAccent(UIColorType type) {
    return type >= UIColorType::AccentDark3 && type <= UIColorType::AccentLight3 && type != UIColorType::Accent;
}

// The position of an accent kind in the tables: the kinds 2 to 4 and 6 to 8.
std::size_t accentIndex(UIColorType type) {
    const auto number = static_cast<std::size_t>(type);
    return number < static_cast<std::size_t>(UIColorType::Accent) ? number - 2 : number - 3;
}

// Reads the shades when asked, so that a change reaches objects made before it.
class cPlatformUISettings final : public cUISettings {
public:
    std::int32_t getColorValue(UIColorType type, sUIColor& color) const override {
        if (!isAccent(type)) return uiSettingsNotImplemented;
        std::lock_guard lock(gSettingsLock);
        color = gAccents[accentIndex(type)];
        return 0;
    }
};

// The activation factory of the class.
class cPlatformUISettingsFactory {
public:
    std::shared_ptr<cUISettings> activateInstance() const { return std::make_shared<cPlatformUISettings>(); }
};

}  // namespace

std::int32_t activateUISettings(std::shared_ptr<cUISettings>& settings) {
    UISettingsActivation activation;
    {
        std::lock_guard lock(gSettingsLock);
        activation = gActivation;
    }
    if (activation) {
        settings.reset();
        return activation(settings);
    }
    static const cPlatformUISettingsFactory factory;
    settings = factory.activateInstance();
    return 0;
}

UISettingsActivation setUISettingsActivation(UISettingsActivation activation) {
    std::lock_guard lock(gSettingsLock);
    std::swap(gActivation, activation);
    return activation;
}

void setAccentColor(UIColorType type, const sUIColor& color) {
    if (!isAccent(type)) return;
    std::lock_guard lock(gSettingsLock);
    gAccents[accentIndex(type)] = color;
}

void resetAccentColors() {
    std::lock_guard lock(gSettingsLock);
    gAccents = kDefaultAccents;
}

}  // namespace host
