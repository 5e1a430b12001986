/*
 * Turns cursor ids into native cursor handles, from a map of custom cursors first and the system's
 * standard ones second. A lookup registers a hand cursor if it is asked for, then follows the id's
 * alias, then searches the map. Pictures are scaled to the primary monitor's DPI once, at
 * registration, so a later DPI change does not alter a cursor already kept. Entries are never
 * removed from the map, which owns the cursors behind the handles given out.
 */
#include "platform/win32/WindowCursors.h"

#include "ui/input/cCustomMouseCursor.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "canvas/image/resampleBilinear.h"
#include "core/cExceptionBase.h"

#include "host/window/cursors.h"
#include "host/window/monitors.h"

#include <cmath>
#include <map>

namespace zemUI {

namespace {

constexpr MouseCursor kOpenHand = 3;
constexpr MouseCursor kClosedHand = 4;

std::map<MouseCursor, std::unique_ptr<cCustomMouseCursor>>& customCursors() {
    static std::map<MouseCursor, std::unique_ptr<cCustomMouseCursor>> cursors;
    return cursors;
}

std::uintptr_t standardCursor(MouseCursor id) {
    switch (id) {
        case 1: return host::IDC_ARROW;
        case 2: return host::IDC_HAND;
        case 3:
        case 4: return host::IDC_SIZEALL;
        case 5: return host::IDC_SIZENS;
        case 6: return host::IDC_SIZEWE;
        case 7: return host::IDC_WAIT;
        case 8: return host::IDC_IBEAM;
        case 9: return host::IDC_CROSS;
        default: return 0;
    }
}

// The early return spares loading the picture again on every lookup. A failed load is not
// remembered, so the next request for that hand tries once more.
void registerHand(MouseCursor id) {
    if (customCursors().contains(id)) return;
    bool is2x = false;
    std::shared_ptr<zemImaging::cImage> picture;
    try {
        picture = zemImaging::loadResourceImagePreferring2x(id == kOpenHand ? u"OpenHand" : u"ClosedHand", is2x);
    } catch (const zemCore::cExceptionBase&) {
        // Without its picture the hand falls back to the standard cursor.
        return;
    }
    if (is2x) picture->setPixelSpacing({0.5f, 0.5f});
    registerCustomCursor(id, std::move(picture), {0, 0});
}

// Sizes round to the nearest pixel: 33 wide at 0.75 is 24.75 and becomes 25. The image comes back
// unscaled when a side would be 0, when its components are not 8-bit, or when its rows carry
// padding, since the pixel blocks passed on hold no row stride.
std::shared_ptr<zemImaging::cImage> resampled(const std::shared_ptr<zemImaging::cImage>& image, float factor) {
    const zemMath::Dimension2<int> size = image->dimensions();
    const auto width = static_cast<unsigned>(std::floor(static_cast<float>(size.width) * factor + 0.5f));
    const auto height = static_cast<unsigned>(std::floor(static_cast<float>(size.height) * factor + 0.5f));
    const std::uint32_t channels = zemImaging::channelsOfFormat(image->pixelFormat());
    if (width == 0 || height == 0 || image->componentType() != zemImaging::componentType8Bit ||
        image->rowBytes() != static_cast<std::uint32_t>(size.width) * channels)
        return image;
    auto scaled = std::make_shared<zemImaging::cImage>(image->rowOrder(), zemMath::Dimension2<unsigned>{width, height},
                                                       image->pixelFormat(), image->componentType());
    const zemImaging::sPixelBlock from{static_cast<std::uint32_t>(size.width), static_cast<std::uint32_t>(size.height),
                                       channels};
    const zemImaging::sPixelBlock to{width, height, channels};
    zemImaging::resampleBilinear(
        scaled->data(), to, {0, 0, static_cast<float>(width), static_cast<float>(height)}, image->data(), from,
        {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)});
    return scaled;
}

}  // namespace

std::uintptr_t windowCursorFor(MouseCursor id) {
    if (id == kOpenHand || id == kClosedHand) registerHand(id);
    const auto& types = mouseCursorTypes();
    // The alias is followed one step only, and from here on the id is the alias's: a type with
    // aliasId 2 shows whatever is registered under 2, else the standard hand.
    if (const auto type = types.find(id); type != types.end() && type->second && type->second->aliasId != 0)
        id = type->second->aliasId;
    const auto& cursors = customCursors();
    if (const auto found = cursors.find(id); found != cursors.end()) return found->second->handle();
    return standardCursor(id);
}

void registerCustomCursor(MouseCursor id, std::shared_ptr<zemImaging::cImage> image,
                          const zemMath::Point2<int>& hotPoint) {
    auto& cursors = customCursors();
    if (cursors.contains(id) || !image) return;
    const float dpi = static_cast<float>(
        host::getDpiForMonitor(host::monitorFromPoint(host::POINT{0, 0}, host::MONITOR_DEFAULTTOPRIMARY)));
    // Rounding to 64ths gives values a float holds exactly, so the comparison with 1 below is
    // reliable. A spacing of 0.5 at 144 DPI gives 0.75; a spacing of 1 at 96 DPI gives 1 and skips
    // the resampling.
    const float factor = std::round(image->pixelSpacing().x * dpi / 96.0f * 64.0f) / 64.0f;
    if (factor != 1.0f) image = resampled(image, factor);
    auto cursor = std::make_unique<cCustomMouseCursor>(image, hotPoint);
    if (cursor->handle() != 0) cursors.emplace(id, std::move(cursor));
}

}  // namespace zemUI
