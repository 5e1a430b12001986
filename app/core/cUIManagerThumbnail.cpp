// The UI manager's bookmark thumbnails: the current layout's views drawn
// into the frame picture of its thumbnail template.

#include "app/core/LayoutThumbnail.h"

#include "app/core/CoreManagers.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"
#include "app/core/cTouchViewTemplate.h"
#include "app/core/cUIManager.h"

#include "scenes/cCrossSectionView.h"

#include "volume/cDatasetManager.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include "ui/views/cGraphicsView3D.h"

#include "io/cInputStream.h"
#include "io/cResourceInputStreamProducer.h"

#include "core/cLocale.h"
#include "core/math/Color4.h"
#include "core/text/cString.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Lumivor {

namespace {

// A kind outside the list gives an empty string instead of null, so the name built from it is
// still valid text: a plain "ThumbnailTemplate".
const char16_t* kindName(std::int32_t kind) {
    switch (kind) {
    case 1: return u"full";
    case 2: return u"atlas";
    case 3: return u"classic";
    case 4: return u"crossSection";
    case 5: return u"3d";
    case 6: return u"touch";
    default: return u"";
    }
}

// A region of an 8-bit image as red, green, blue, alpha bytes, rows from
// the top whatever the image's row order and channel order; alpha 255 where
// the image has none, or everywhere when opaque.
std::vector<std::uint8_t> rgbaRegion(const zemImaging::cImage& image, std::uint32_t left, std::uint32_t top,
                                     std::uint32_t width, std::uint32_t height, bool opaque) {
    using zemImaging::PixelFormat;
    // Byte position of red, green, blue and alpha within one pixel; -1 means there is no alpha
    // byte to read. The starting values serve single-channel images: all three colours read byte
    // 0, which gives grey. A format without a case below is read the same way.
    std::array<int, 4> offsets{0, 0, 0, -1};
    switch (image.pixelFormat()) {
    case PixelFormat::RGB: offsets = {0, 1, 2, -1}; break;
    case PixelFormat::BGR: offsets = {2, 1, 0, -1}; break;
    case PixelFormat::RGBA: offsets = {0, 1, 2, 3}; break;
    case PixelFormat::BGRA: offsets = {2, 1, 0, 3}; break;
    case PixelFormat::GreyAlpha: offsets = {0, 0, 0, 1}; break;
    default: break;
    }
    if (opaque) offsets[3] = -1;
    const std::uint32_t step = image.bytesPerPixel();
    // Widening the first factor makes the whole product size_t arithmetic, so it can't wrap at 32
    // bits.
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    std::uint8_t* out = pixels.data();
    // Nothing is clipped here: the region must already lie inside the image, or the reads run past
    // its data.
    for (std::uint32_t row = top; row < top + height; ++row) {
        // In a bottom-up image the top row is stored last: with a height of 100, row 0 reads
        // stored row 99 and row 99 reads stored row 0.
        const std::uint32_t y = image.rowOrder() == zemImaging::RowOrder::BottomUp ? image.height() - 1 - row : row;
        // Stepping by rowBytes() instead of width times step skips any padding at the end of a
        // stored row.
        const std::uint8_t* in = image.data() + std::size_t{y} * image.rowBytes() + std::size_t{left} * step;
        for (std::uint32_t x = 0; x < width; ++x, in += step, out += 4) {
            out[0] = in[offsets[0]];
            out[1] = in[offsets[1]];
            out[2] = in[offsets[2]];
            out[3] = offsets[3] < 0 ? 255 : in[offsets[3]];
        }
    }
    return pixels;
}

// The frame as 8-bit RGBA, top row first, every pixel opaque.
std::shared_ptr<zemImaging::cImage> opaqueCopy(const zemImaging::cImage& picture) {
    const std::vector<std::uint8_t> pixels = rgbaRegion(picture, 0, 0, picture.width(), picture.height(), true);
    return std::make_shared<zemImaging::cImage>(picture.size(), zemImaging::PixelFormat::RGBA,
                                                zemImaging::componentType8Bit, pixels.data());
}

// Gives a null Json both when the resource can't be opened and when its text doesn't parse, so the
// caller needs just one is_object() test.
json11::Json readDescription(const zemCore::cString& name) {
    const std::shared_ptr<zemIO::cInputStream> stream = zemIO::openResourceStream(name, zemCore::cLocale());
    if (!stream) return {};
    std::string text;
    std::array<unsigned char, 4096> buffer{};
    // A read may fill part of the buffer, so only the bytes it reported are appended; a count of 0
    // ends the loop.
    for (std::size_t read; (read = stream->read(buffer.data(), buffer.size())) > 0;)
        text.append(reinterpret_cast<const char*>(buffer.data()), read);
    std::string error;
    const json11::Json description = json11::Json::parse(text, error);
    return error.empty() ? description : json11::Json();
}

}  // namespace

// Builds the base name shared by a template's picture and its description. Kinds other than touch
// stop at the first part, such as "atlasThumbnailTemplate". A touch template adds its view flags,
// layout name and expansion: with auxiliary and cross-section views and nothing expanded it gives
// "touchThumbnailTemplate-aux_" and then the layout name. The result must match the resource names
// exactly.
zemCore::cString cUIManager::getThumbnailTemplateName() const {
    const std::shared_ptr<cViewTemplate> current = getCurrentViewTemplate();
    if (!current) return {};
    zemCore::cString name(kindName(current->getKind()));
    name += "ThumbnailTemplate";
    const auto touch = std::dynamic_pointer_cast<cTouchViewTemplate>(current);
    if (!touch) return name;
    const TouchViewType flags = touch->getFlags();
    const bool a = (flags & kTouchAuxiliaryViews) != 0;
    const bool c = (flags & kTouchCrossSectionViews) != 0;
    const bool d = (flags & k3DTouchView) != 0;
    const bool l = (flags & kTouchLessonView) != 0;
    const auto datasets = datasetManager();
    const bool prosection = datasets && datasets->getActiveProsection();
    // An active prosection counts as an expanded view even when no view is expanded, but it rules
    // out the "_axial" ending below.
    const bool focused = prosection || cTouchViewTemplate::hasExpandedView();
    const bool expandedAxial =
        !prosection && cTouchViewTemplate::hasExpandedView() && cTouchViewTemplate::getExpandedView() == getAxialArea();

    name += "-";
    if (a && c) name += "aux";
    if (c || d || l) {
        if (a) name += "_";
        name += touchLayoutName(touch->getLayoutMode());
    }
    if (a || c) {
        if (focused) name += "_expanded";
        // On two bools != is an exclusive or: the ending needs exactly one of the 3D and lesson
        // views. With cross sections, the 3D view and the axial area expanded, the name ends in
        // "_expanded_axial"; with the lesson view as well it ends in "_expanded".
        if (c && focused && expandedAxial && d != l) name += "_axial";
    }
    return name;
}

// Every reason to give up is checked before the axes are touched, so a null result leaves the
// views as they were.
std::shared_ptr<zemImaging::cImage> cUIManager::createThumbnail() {
    if (!cPropertyStore::instance().getBool(KVRProperty::ThumbnailsEnabled)) return nullptr;
    const zemCore::cString name = getThumbnailTemplateName();
    if (name.isEmpty()) return nullptr;
    const zemCore::cString pictureName = name + zemCore::cString(u".png");
    const json11::Json description = readDescription(name + zemCore::cString(u".json"));
    if (!description.is_object() || !zemIO::resourceExists(pictureName, zemCore::cLocale())) return nullptr;
    const std::unique_ptr<zemImaging::cImage> picture = zemImaging::cImage::loadResource(pictureName, zemCore::cLocale());
    if (!picture) return nullptr;

    // The axes are hidden so that they don't show in the drawn views, and the earlier state is put
    // back after the last slot. A return added between the two calls would have to restore it too.
    const bool axes = areAxesVisible();
    setAxesVisible(false);
    const std::shared_ptr<zemImaging::cImage> frame = opaqueCopy(*picture);
    cApplicationParts& parts = getApplicationParts();
    const auto crossSectionView = [this, &parts](std::int32_t key) -> std::shared_ptr<zemUI::cGraphicsView3D> {
        const Area area = getCrossSectionArea(key);
        return area ? parts.getCrossSectionView(*area) : nullptr;
    };
    // Pairs each slot name in the description with the view that fills it. "sagittal" appears
    // twice, for the cross section and for the prosection; if both are visible, the prosection is
    // drawn later into the same rectangle.
    const std::pair<const char*, std::shared_ptr<zemUI::cGraphicsView3D>> slots[] = {
        {"dissection", modelSceneView()},       {"axial", crossSectionView(2)},    {"coronal", crossSectionView(3)},
        {"sagittal", crossSectionView(4)},      {"auxAxial", crossSectionView(5)}, {"auxCoronal", crossSectionView(6)},
        {"auxSagittal", crossSectionView(7)},   {"sagittal", prosectionSceneView()}};
    // A name the description lacks yields a null Json, whose numbers read as 0, so
    // drawTemplateSlot returns at its size test.
    for (const auto& [slot, view] : slots) drawTemplateSlot(*frame, description[slot], view);
    setAxesVisible(axes);
    return frame;
}

std::shared_ptr<zemImaging::cImage> makeLayoutThumbnail() {
    const auto manager = uiManager();
    return manager ? manager->createThumbnail() : nullptr;
}

void drawTemplateSlot(zemImaging::cImage& frame, const json11::Json& slot,
                      const std::shared_ptr<zemUI::cGraphicsView3D>& view) {
    if (!view || !view->isEffectivelyVisible()) return;
    const int x = slot["x"].int_value();
    const int y = slot["y"].int_value();
    const int width = slot["width"].int_value();
    const int height = slot["height"].int_value();
    if (width <= 0 || height <= 0) return;
    const zemMath::Color4<float> transparent(0.0f, 0.0f, 0.0f, 0.0f);
    // The view is rendered at the slot's own size, so nothing is scaled afterwards. The clear
    // background keeps alpha 0 wherever the view draws nothing.
    const std::unique_ptr<zemImaging::cImage> drawn = view->renderImage({width, height}, &transparent);
    if (!drawn) return;
    // The part of the drawn image that falls inside the frame.
    const int top = static_cast<int>(frame.height()) - y - height;
    // The slot's y counts up from the bottom of the frame while image rows count down: with a
    // frame 200 high, y 10 and height 50, top is 140. The limits below then cut off whatever lies
    // outside the frame.
    const int left = std::max(x, 0);
    const int first = std::max(top, 0);
    // Uses the size of the image that came back, not the size asked for, so a smaller result is
    // not read past its edge.
    const int right = std::min(x + static_cast<int>(drawn->width()), static_cast<int>(frame.width()));
    const int bottom = std::min(top + static_cast<int>(drawn->height()), static_cast<int>(frame.height()));
    if (left >= right || first >= bottom) return;
    const auto w = static_cast<std::uint32_t>(right - left);
    const auto h = static_cast<std::uint32_t>(bottom - first);
    // The source offset is the part cut off at the left and top. With x -5 and a drawn width of 40
    // in a frame 300 wide, left is 0 and right is 35, so 35 columns are taken from source column 5
    // on.
    const std::vector<std::uint8_t> pixels =
        rgbaRegion(*drawn, static_cast<std::uint32_t>(left - x), static_cast<std::uint32_t>(first - top), w, h, false);
    frame.writeRegion(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(first), w, h, pixels.data());
}

}  // namespace Lumivor
