/*
 * Writes the starting values of the application properties and builds the two colour lists among
 * them. The function without arguments measures the physical memory and hands it to the overload
 * that does the writing, where it decides a single property. A call overwrites whatever the store
 * holds under these ids, so it has to run before anything that adjusts them.
 */
#include "app/core/DefaultProperties.h"

#include "app/core/cPropertyStore.h"

#include "ui/overlay/cColorPalette.h"

#include "core/SystemInformation.h"
#include "core/math/Color4.h"
#include "core/text/LocalizedString.h"

namespace Lumivor {

namespace {

// Below this much physical memory a dataset switched away from is unloaded.
constexpr std::uint64_t kUnloadBelowMemoryBytes = 12'000'000'000;

}  // namespace

// The names are looked up during the call and stored as text, so the interface language has to be
// set before, and a later change of language needs a new list.
BackgroundColorChoiceList makeBackgroundColorChoices() {
    using zemCore::getLocalizedString;
    using Color = zemMath::Color3<float>;
    // Components run from 0 to 1, so 8-bit values are divided by 255: 179 becomes about 0.70. The
    // string ids do not follow the order of the list; white stands fourth but has the lowest id,
    // 769.
    return {
        {Color(0.0f, 0.0f, 0.0f), getLocalizedString(770)},
        {Color(0.2f, 0.2f, 0.2f), getLocalizedString(771)},
        {Color(179.0f / 255.0f, 179.0f / 255.0f, 179.0f / 255.0f), getLocalizedString(772)},
        {Color(1.0f, 1.0f, 1.0f), getLocalizedString(769)},
        {Color(70.0f / 255.0f, 108.0f / 255.0f, 128.0f / 255.0f), getLocalizedString(773)},
        {Color(70.0f / 255.0f, 128.0f / 255.0f, 123.0f / 255.0f), getLocalizedString(774)},
    };
}

// Each call makes a new palette object, so two calls do not share later changes to their colours.
std::vector<std::shared_ptr<zemUI::cColorPalette>> makeDefaultColorPalettes() {
    using Color = zemMath::Color4<unsigned char>;
    auto palette = std::make_shared<zemUI::cColorPalette>(zemCore::cString(u"Default Colors"));
    palette->setColors({
        Color(0, 192, 199, 255),
        Color(81, 68, 211, 255),
        Color(232, 135, 26, 255),
        Color(218, 52, 144, 255),
        Color(144, 137, 250, 255),
        Color(71, 226, 111, 255),
        Color(39, 128, 235, 255),
        Color(111, 56, 177, 255),
        Color(223, 191, 3, 255),
        Color(203, 111, 16, 255),
        Color(38, 141, 108, 255),
        Color(155, 236, 84, 255),
    });
    return {palette};
}

void applyDefaultProperties() {
    applyDefaultProperties(zemCore::totalPhysicalMemory());
}

void applyDefaultProperties(std::uint64_t physicalMemoryBytes) {
    // The type of each value written below has to be the one its readers ask for. MainAreaIndex,
    // for example, is read as an int, and a float stored there would make that read throw
    // std::bad_any_cast.
    cPropertyStore& store = cPropertyStore::instance();
    store.setValue(KVRProperty::MainAreaIndex, 0);
    store.setValue(KVRProperty::LessonIndex, zemCore::cString(LUMIVOR_HOME_PAGE));
    store.setValue(KVRProperty::PlanesOffAtStart, false);
    store.setValue(KVRProperty::ThumbnailsEnabled, true);
    store.setValue(KVRProperty::BackgroundColor, zemMath::Color3<float>(0.0f, 0.0f, 0.0f));
    store.setValue(KVRProperty::BackgroundColorChoices, makeBackgroundColorChoices());
    const auto palettes = makeDefaultColorPalettes();
    store.setValue(KVRProperty::ColorPalettes, palettes);
    // The current palette is the same object as the first of the list, so a change made through
    // one is seen through the other. front() relies on the list having at least one entry.
    store.setValue(KVRProperty::ColorPalette, palettes.front());
    store.setValue(KVRProperty::HighlightColor, zemMath::Color4<unsigned char>(0, 0, 0, 0));
    store.setValue(KVRProperty::loadAllDatasetsOnStartup, false);
    // The comparison is strict: 8,589,934,592 bytes (8 GiB) give true, while exactly
    // 12,000,000,000 and 17,179,869,184 bytes (16 GiB) give false.
    store.setValue(KVRProperty::unloadDatasetOnSwitch, physicalMemoryBytes < kUnloadBelowMemoryBytes);
    store.setValue(KVRProperty::ExportImages, true);
    store.setValue(KVRProperty::Stereo, false);
    store.setValue(KVRProperty::StateSharing, true);
    store.setValue(KVRProperty::pronunciations, true);
    store.setValue(KVRProperty::DisableUpdates, false);
    store.setValue(KVRProperty::DisableHideCheck, true);
    store.setValue(KVRProperty::DebugOptions, false);
    store.setValue(KVRProperty::TableGestures, false);
    store.setValue(KVRProperty::Belcaro, false);
    store.setValue(KVRProperty::Fullscreen, false);
    store.setValue(KVRProperty::PinsEnabled, true);
    store.setValue(KVRProperty::TableLayout, true);
}

}  // namespace Lumivor
