#include "platform/win32/widgets/cNativeImageButton.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <cmath>
#include <utility>

namespace zemUI {

namespace {

using zemGraphics::Alignment;

constexpr Color4<float> kMarkColor{0.15f, 0.15f, 0.15f, 1};

// Where image and label go inside their block.
struct sBlock {
    Rectangle<float> image;
    Rectangle<float> label;
    Dimension2<float> size;
};

sBlock placeBlock(TextLocation location, Dimension2<float> image, Dimension2<float> label, float gap) {
    const bool hasImage = image.width > 0 && image.height > 0;
    const bool hasLabel = location != TextLocation::ImageOnly && label.width > 0 && label.height > 0;
    if (!hasLabel) label = {0, 0};
    if (!hasImage) image = {0, 0};
    // The gap separates two things; one alone takes none.
    if (!hasImage || !hasLabel) gap = 0;
    sBlock block;
    switch (location) {
        case TextLocation::Below:
        case TextLocation::Above: {
            block.size = {std::max(image.width, label.width), image.height + gap + label.height};
            const float imageX = (block.size.width - image.width) / 2;
            const float labelX = (block.size.width - label.width) / 2;
            const bool labelFirst = location == TextLocation::Above;
            block.image = {imageX, labelFirst ? label.height + gap : 0, image.width, image.height};
            block.label = {labelX, labelFirst ? 0 : image.height + gap, label.width, label.height};
            break;
        }
        case TextLocation::Left:
        case TextLocation::Right:
        case TextLocation::ImageOnly:
        default: {
            block.size = {image.width + gap + label.width, std::max(image.height, label.height)};
            const float imageY = (block.size.height - image.height) / 2;
            const float labelY = (block.size.height - label.height) / 2;
            const bool labelFirst = location == TextLocation::Left;
            block.image = {labelFirst ? label.width + gap : 0, imageY, image.width, image.height};
            block.label = {labelFirst ? 0 : image.width + gap, labelY, label.width, label.height};
            break;
        }
    }
    return block;
}

// A dotted rectangle: every other pixel of its edge, in pixels.
void drawDottedRectangle(zemGraphics::cGraphics2D& canvas, int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    for (int x = left; x <= right; x += 2) {
        canvas.fillRectangle(x, top, 1, 1);
        canvas.fillRectangle(x, bottom, 1, 1);
    }
    for (int y = top; y <= bottom; y += 2) {
        canvas.fillRectangle(left, y, 1, 1);
        canvas.fillRectangle(right, y, 1, 1);
    }
}

// A filled triangle pointing down, in pixels: its top edge from (left, top)
// to (left + 7, top), its tip at (left + 3, top + 4), below the edge's
// middle; rows of whole pixels keep it sharp.
void drawDropDownMark(zemGraphics::cGraphics2D& canvas, int left, int top) {
    for (int row = 0; row < 4; ++row) canvas.fillRectangle(left + row, top + row, 7 - 2 * row, 1);
}

// a + b held within int's range.
int saturatingAdd(int a, int b) {
    const auto sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

cNativeImageButton::cNativeImageButton(std::shared_ptr<cImageButton> button)
    : cNativeImageButton(std::move(button), ClickResponse::ActionPerformed) {}

cNativeImageButton::cNativeImageButton(std::shared_ptr<cImageButton> button, ClickResponse response)
    : cNativeOwnerDrawnButton(button, response), mImageButton(button) {
    if (!button) return;
    const auto join = mButtonEvents.joining(button, this);
    join(button->imageSetChanged, &cNativeImageButton::onImageSetChanged);
    join(button->textLocationChanged, &cNativeImageButton::onTextLocationChanged);
    join(button->imageTextGapChanged, &cNativeImageButton::onImageTextGapChanged);
    join(button->showsFocusRectChanged, &cNativeImageButton::onFlagChanged);
    join(button->showsMenuIndicatorChanged, &cNativeImageButton::onFlagChanged);
    updatePreferredSize();
}

cNativeImageButton::~cNativeImageButton() {
    mButtonEvents.disconnectAll();
}

std::shared_ptr<zemImaging::cImage> cNativeImageButton::stateImage(cImageSet& set, const sButtonState& state) const {
    const int wanted = !state.enabled ? kDisabled : state.pressed ? kPressed : state.hot ? kHot : kNormal;
    if (auto image = set.image(wanted)) return image;
    return set.image(kNormal);
}

void cNativeImageButton::drawThemed(host::HWND window, host::HTHEME, const host::DRAWITEMSTRUCT& item,
                                    const sButtonDrawState& state) {
    drawClassic(window, item, state);
}

void cNativeImageButton::drawClassic(host::HWND, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) {
    paintButton(canvas(), logicalSize(item), paintState(state));
}

void cNativeImageButton::paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size,
                                     const sButtonState& state) {
    auto button = getImageButton();
    if (!button) return;
    paintBackground(canvas, size);

    std::shared_ptr<zemImaging::cImage> image;
    if (auto set = button->getImageSet()) image = stateImage(*set, state);
    const Dimension2<float> imageSize =
        image ? Dimension2<float>(static_cast<float>(image->width()), static_cast<float>(image->height()))
              : Dimension2<float>(0, 0);
    const TextLocation location = button->getTextLocation();
    Dimension2<float> labelSize{0, 0};
    if (location != TextLocation::ImageOnly) {
        const Dimension2<int> measured = measureLabel(canvas);
        labelSize = {static_cast<float>(measured.width), static_cast<float>(measured.height)};
    }
    const sBlock block = placeBlock(location, imageSize, labelSize, static_cast<float>(button->getImageTextGap()));
    const float x = std::floor((size.width - block.size.width) / 2);
    const float y = std::floor((size.height - block.size.height) / 2);
    if (image)
        canvas.drawImage(*image, static_cast<int>(x + block.image.x), static_cast<int>(y + block.image.y),
                         static_cast<int>(block.image.width), static_cast<int>(block.image.height), 1.0f);
    if (block.label.width > 0)
        drawLabel(canvas, {x + block.label.x, y + block.label.y, block.label.width + 1, block.label.height + 1},
                  Alignment(Alignment::Left | Alignment::Top), labelColor(state.hot, state.pressed, !state.enabled));

    // The focus rectangle and the mark are placed in pixels.
    const bool focusRect = state.focused && button->showsFocusRect();
    if (!focusRect && !button->showsMenuIndicator()) return;
    const float scale = canvas.getScale();
    const int width = static_cast<int>(std::lround(size.width * scale));
    const int height = static_cast<int>(std::lround(size.height * scale));
    canvas.setScale(1.0f);
    canvas.setColor(kMarkColor);
    if (focusRect) drawDottedRectangle(canvas, 3, 3, width - 4, height - 4);
    if (button->showsMenuIndicator()) {
        const int imageBottom =
            image ? static_cast<int>(std::lround((y + block.image.y + block.image.height) * scale)) : height / 2 + 2;
        canvas.setColor({0, 0, 0, 1});
        drawDropDownMark(canvas, width - 7, imageBottom - 4);
    }
    canvas.setScale(scale);
}

void cNativeImageButton::updatePreferredSize() {
    auto button = getImageButton();
    if (!button || !getNativeWindow()) return;
    const bool hasLabel = !button->getText().isEmpty();
    if (hasLabel) cNativeButton::updatePreferredSize();
    auto set = button->getImageSet();
    const Dimension2<int> image = set ? set->size() : Dimension2<int>{0, 0};
    const bool hasImage = image.width > 0 || image.height > 0;
    const TextLocation location = button->getTextLocation();
    const int spacing = button->getImageTextGap();
    if (hasImage && (!hasLabel || location == TextLocation::ImageOnly)) {
        const Dimension2<int> minimum =
            button->isSizeToImage() ? image : Dimension2<int>{image.width + 8, image.height + 8};
        setNativeMinimumSize(minimum);
        button->setPreferredSize(minimum);
        return;
    }
    if (!hasImage && hasLabel) return;
    const Dimension2<int> minimum = getNativeMinimumSize();
    const Dimension2<int> maximum = getNativeMaximumSize();
    switch (location) {
        case TextLocation::Left:
        case TextLocation::Right: {
            setNativeMaximumSize({maximum.width, std::max(maximum.height, image.height + 10)});
            const Dimension2<int> wider{saturatingAdd(minimum.width, spacing + image.width), minimum.height};
            setNativeMinimumSize(wider);
            // The label's wish already spans the minimum; the image and the
            // gap come on top of it once more.
            button->setPreferredSize({saturatingAdd(wider.width, spacing + image.width), wider.height});
            break;
        }
        case TextLocation::Above:
        case TextLocation::Below: {
            const int extra = spacing + image.height;
            setNativeMaximumSize({maximum.width, saturatingAdd(maximum.height, extra)});
            const Dimension2<int> taller{std::max(minimum.width, image.width + 10),
                                         saturatingAdd(minimum.height, extra)};
            setNativeMinimumSize(taller);
            button->setPreferredSize(taller);
            break;
        }
        default:
            break;
    }
}

void cNativeImageButton::onImageSetChanged(std::shared_ptr<cImageSet>) {
    updatePreferredSize();
    repaint();
}

void cNativeImageButton::onTextLocationChanged(TextLocation) {
    updatePreferredSize();
    repaint();
}

void cNativeImageButton::onImageTextGapChanged(int) {
    updatePreferredSize();
    repaint();
}

void cNativeImageButton::onFlagChanged(bool) { repaint(); }

}  // namespace zemUI
