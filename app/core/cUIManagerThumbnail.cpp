// The UI manager's bookmark thumbnails: the current layout's views drawn
// into the frame picture of its thumbnail template.

#include "app/core/LayoutThumbnail.h"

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

#include <array>
#include <string>
#include <utility>

namespace Lumivor {

namespace {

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

// The pixel in red, green, blue, alpha order, whatever the 8-bit image's
// channel order and row order; opaque without alpha.
std::array<std::uint8_t, 4> rgbaAt(const zemImaging::cImage& image, std::uint32_t x, std::uint32_t row) {
    using zemImaging::PixelFormat;
    const std::uint32_t y = image.rowOrder() == zemImaging::RowOrder::BottomUp ? image.height() - 1 - row : row;
    std::array<std::uint8_t, 8> bytes{};
    image.getPixel(x, y, bytes.data());
    switch (image.pixelFormat()) {
    case PixelFormat::RGB: return {bytes[0], bytes[1], bytes[2], 255};
    case PixelFormat::BGR: return {bytes[2], bytes[1], bytes[0], 255};
    case PixelFormat::RGBA: return {bytes[0], bytes[1], bytes[2], bytes[3]};
    case PixelFormat::BGRA: return {bytes[2], bytes[1], bytes[0], bytes[3]};
    case PixelFormat::GreyAlpha: return {bytes[0], bytes[0], bytes[0], bytes[1]};
    default: return {bytes[0], bytes[0], bytes[0], 255};
    }
}

// The frame as 8-bit RGBA, top row first, every pixel opaque.
std::shared_ptr<zemImaging::cImage> opaqueCopy(const zemImaging::cImage& picture) {
    auto frame = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown, picture.size(),
                                                      zemImaging::PixelFormat::RGBA, zemImaging::componentType8Bit);
    for (std::uint32_t row = 0; row < picture.height(); ++row)
        for (std::uint32_t x = 0; x < picture.width(); ++x) {
            std::array<std::uint8_t, 4> pixel = rgbaAt(picture, x, row);
            pixel[3] = 255;
            frame->setPixel(x, row, pixel.data());
        }
    return frame;
}

json11::Json readDescription(const zemCore::cString& name) {
    const std::shared_ptr<zemIO::cInputStream> stream = zemIO::openResourceStream(name, zemCore::cLocale());
    if (!stream) return {};
    std::string text;
    std::array<unsigned char, 4096> buffer{};
    for (std::size_t read; (read = stream->read(buffer.data(), buffer.size())) > 0;)
        text.append(reinterpret_cast<const char*>(buffer.data()), read);
    std::string error;
    const json11::Json description = json11::Json::parse(text, error);
    return error.empty() ? description : json11::Json();
}

}  // namespace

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
    const auto datasets = cPropertyStore::instance().getDatasetManager(KVRProperty::DatasetManager);
    const bool prosection = datasets && datasets->getActiveProsection();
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
        if (c && focused && expandedAxial && d != l) name += "_axial";
    }
    return name;
}

std::shared_ptr<zemImaging::cImage> cUIManager::createThumbnail() {
    if (!cPropertyStore::instance().getBool(KVRProperty::ThumbnailsEnabled)) return nullptr;
    const zemCore::cString name = getThumbnailTemplateName();
    if (name.isEmpty()) return nullptr;
    const zemCore::cString pictureName = name + zemCore::cString(u".png");
    const json11::Json description = readDescription(name + zemCore::cString(u".json"));
    if (!description.is_object() || !zemIO::resourceExists(pictureName, zemCore::cLocale())) return nullptr;
    const std::unique_ptr<zemImaging::cImage> picture = zemImaging::cImage::loadResource(pictureName, zemCore::cLocale());
    if (!picture) return nullptr;

    const bool axes = areAxesVisible();
    setAxesVisible(false);
    const std::shared_ptr<zemImaging::cImage> frame = opaqueCopy(*picture);
    cApplicationParts& parts = getApplicationParts();
    const auto crossSectionView = [this, &parts](std::int32_t key) -> std::shared_ptr<zemUI::cGraphicsView3D> {
        const Area area = getCrossSectionArea(key);
        return area ? parts.getCrossSectionView(*area) : nullptr;
    };
    const std::pair<const char*, std::shared_ptr<zemUI::cGraphicsView3D>> slots[] = {
        {"dissection", modelSceneView()},       {"axial", crossSectionView(2)},    {"coronal", crossSectionView(3)},
        {"sagittal", crossSectionView(4)},      {"auxAxial", crossSectionView(5)}, {"auxCoronal", crossSectionView(6)},
        {"auxSagittal", crossSectionView(7)},   {"sagittal", prosectionSceneView()}};
    for (const auto& [slot, view] : slots) drawTemplateSlot(*frame, description[slot], view);
    setAxesVisible(axes);
    return frame;
}

std::shared_ptr<zemImaging::cImage> makeLayoutThumbnail() {
    const auto manager = cPropertyStore::instance().getUIManager(KVRProperty::UIManager);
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
    const std::unique_ptr<zemImaging::cImage> drawn = view->renderImage({width, height}, &transparent);
    if (!drawn) return;
    const int top = static_cast<int>(frame.height()) - y - height;
    for (std::uint32_t row = 0; row < drawn->height(); ++row) {
        const int frameRow = top + static_cast<int>(row);
        if (frameRow < 0 || frameRow >= static_cast<int>(frame.height())) continue;
        for (std::uint32_t column = 0; column < drawn->width(); ++column) {
            const int frameColumn = x + static_cast<int>(column);
            if (frameColumn < 0 || frameColumn >= static_cast<int>(frame.width())) continue;
            const std::array<std::uint8_t, 4> pixel = rgbaAt(*drawn, column, row);
            frame.setPixel(static_cast<std::uint32_t>(frameColumn), static_cast<std::uint32_t>(frameRow), pixel.data());
        }
    }
}

}  // namespace Lumivor
